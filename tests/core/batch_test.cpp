/*
 * Checks the batch cipher against the one-letter path, which serves as the reference. Each
 * comparison starts two copies of one machine at the same positions, sends the same letters,
 * numbered 0 to 25, through both, and compares the output; several tests compare the final rotor
 * positions too. The random generators have fixed seeds, so a failing trial comes back in the next
 * run.
 */
#include "core/batch.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/models.h"
#include "core/stepping.h"
#include "support/machine_fixtures.h"
#include "support/model_fixtures.h"

namespace vexmal {
namespace {

using testing_support::Positions;
using testing_support::StartedMachine;

using testing_support::RandomMachine;

constexpr VectorKernel kKernels[] = {VectorKernel::Portable, VectorKernel::Ssse3,
                                     VectorKernel::Avx2};

// A random key of each model in turn, the window's custom rotors with any notches among them.
MachineState RandomKeyOfAnyModel(std::mt19937& random, int trial) {
    // Trials 0, 1 and 2 of every four take the three models in order, and the fourth a machine
    // from RandomMachine.
    if (trial % 4 == 3) return RandomMachine(random);
    const MachineModel models[] = {MachineModel::EnigmaI, MachineModel::M3, MachineModel::M4};
    MachineState machine = StartedMachine();
    ApplyModelKey(machine, testing_support::RandomKey(random, models[trial % 4]));
    return machine;
}

TEST(EncipherBatch, MatchesTheOneLetterPathOnRandomKeys) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial) {
        MachineState one = RandomMachine(random);
        // The copy is made before any letter is enciphered, since EncipherIndex moves the rotors
        // of the machine it is given.
        MachineState batch = one;
        std::vector<std::uint8_t> text(1500), expected(1500), got(1500);
        for (auto& letter : text) letter = static_cast<std::uint8_t>(random() % 26);
        for (std::size_t n = 0; n < text.size(); ++n) {
            expected[n] = static_cast<std::uint8_t>(EncipherIndex(one, text[n]));
        }
        int notified = 0;
        // Only the batch machine gets the listener. It must hear once for the whole text of 1500
        // letters.
        batch.PositionsChanged = [&] { ++notified; };
        EncipherBatch(batch, text.data(), got.data(), text.size());
        ASSERT_EQ(got, expected) << trial;
        for (RotorSlot slot : kSlotsRightToLeft) {
            ASSERT_EQ(batch.Position(slot), one.Position(slot)) << trial;
        }
        EXPECT_EQ(notified, 1);
    }
}

// Past 26 x 26 x 26 letters every pair of middle and left positions comes round again.
TEST(EncipherBatch, MatchesTheOneLetterPathAroundAWholeCycle) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 3; ++trial) {
        MachineState one = RandomMachine(random);
        MachineState batch = one;
        // More than twice 26 x 26 x 26 = 17,576, so whatever is kept per position is used again
        // after the rotors have come round.
        std::vector<std::uint8_t> text(40'000), expected(text.size()), got(text.size());
        for (auto& letter : text) letter = static_cast<std::uint8_t>(random() % 26);
        for (std::size_t n = 0; n < text.size(); ++n) {
            expected[n] = static_cast<std::uint8_t>(EncipherIndex(one, text[n]));
        }
        EncipherBatch(batch, text.data(), got.data(), text.size());
        ASSERT_EQ(got, expected) << trial;
    }
}

// The tables kept between calls follow every change of key: one machine takes the rotors, the
// reflector or the plugboard of one random key after another, with a short message between.
TEST(EncipherBatch, FollowsEachChangeOfKeyBetweenCalls) {
    std::mt19937 random(5);
    MachineState batch = RandomMachine(random);
    for (int trial = 0; trial < 400; ++trial) {
        const MachineState other = RandomMachine(random);
        switch (trial % 4) {
            case 0:
                for (RotorSlot slot : kSlotsRightToLeft) {
                    batch.SetInstalled(slot, other.Installed[ControlIndex(slot)]);
                }
                break;
            case 1:
                batch.SetReflectorTable(other.ReflectorTable);
                break;
            case 2:
                batch.SetPlugboard(other.Plugboard);
                break;
            default:
                break;  // the same key: the kept tables serve
        }
        // Copied after the change of key and before the batch runs, so both start alike. The batch
        // machine itself lives through all trials, and with it the tables that a change of key
        // must renew.
        MachineState one = batch;
        std::vector<std::uint8_t> text(1 + random() % 300);
        for (auto& letter : text) letter = static_cast<std::uint8_t>(random() % 26);
        std::vector<std::uint8_t> expected(text.size()), got(text.size());
        for (std::size_t n = 0; n < text.size(); ++n) {
            expected[n] = static_cast<std::uint8_t>(EncipherIndex(one, text[n]));
        }
        EncipherBatch(batch, text.data(), got.data(), text.size());
        ASSERT_EQ(got, expected) << trial;
        ASSERT_EQ(batch.Installed, one.Installed) << trial;
    }
}

// Each kernel this processor has against the one-letter path, on texts of lengths about a run
// (26 letters, 13 with two notches, one at a double step) and a register (16, 32) and odd tails,
// passed in one call or in pieces, and where they lie.
TEST(EncipherBatch, EveryKernelGivesTheOneLetterPathsLettersOnEveryModel) {
    EXPECT_TRUE(VectorKernelAvailable(VectorKernel::Portable));
    EXPECT_TRUE(VectorKernelAvailable(FastestVectorKernel()));
    const std::size_t lengths[] = {0,  1,  2,  13, 15, 16, 17, 25, 26,
                                   27, 31, 32, 33, 63, 64, 65, 700};
    std::mt19937 random(3);
    for (int trial = 0; trial < 400; ++trial) {
        const MachineState start = RandomKeyOfAnyModel(random, trial);
        // There are 17 lengths and four kinds of key, with no common factor, so the first 68
        // trials already pair each length with each kind. Later trials take 1 to 1500 letters.
        const std::size_t length = trial < 100 ? lengths[trial % std::size(lengths)]
                                               : 1 + random() % 1500;  // double steps included
        std::vector<std::uint8_t> text(length), expected(length);
        for (auto& letter : text) letter = static_cast<std::uint8_t>(random() % 26);
        MachineState one = start;
        for (std::size_t n = 0; n < length; ++n) {
            expected[n] = static_cast<std::uint8_t>(EncipherIndex(one, text[n]));
        }
        for (VectorKernel kernel : kKernels) {
            // A kernel that this processor lacks is passed over, as its instructions could not run
            // here.
            if (!VectorKernelAvailable(kernel)) continue;
            // Tells kernel and trial in one number: the last three digits are the trial, which
            // stays below 400, and the thousands are the kernel.
            const int way = static_cast<int>(kernel) * 1000 + trial;
            MachineState whole = start;
            std::vector<std::uint8_t> got(length);
            EncipherBatchWith(kernel, whole, text.data(), got.data(), length);
            ASSERT_EQ(got, expected) << way;
            ASSERT_EQ(Positions(whole), Positions(one)) << way;

            MachineState pieces = start;
            std::vector<std::uint8_t> inPlace = text;
            for (std::size_t n = 0; n < length;) {
                // Pieces have 0 to 89 letters, so a call may also get no letters; it must change
                // nothing, and the loop goes round again. Input and output are the same memory
                // here, so a kernel must not overwrite letters it has yet to read. The rotors have
                // to carry over from one piece to the next.
                const std::size_t piece = std::min<std::size_t>(length - n, random() % 90);
                EncipherBatchWith(kernel, pieces, inPlace.data() + n, inPlace.data() + n, piece);
                n += piece;
            }
            ASSERT_EQ(inPlace, expected) << way;
            ASSERT_EQ(Positions(pieces), Positions(one)) << way;
        }
    }
}

// A notch that is no capital letter is never met: the middle rotor stays, on either path.
TEST(EncipherBatch, RightRotorWithoutANotchNeverTurnsTheMiddleOne) {
    MachineState one = StartedMachine();
    RotorWiring& custom = one.Catalogue.CustomRotor(1);
    // The wiring is that of a built-in rotor; only the notches are replaced, by a sign and a small
    // letter.
    custom = one.Catalogue.BuiltinRotors[2];
    custom.Notch1 = "?";
    custom.Notch2 = "a";
    InstallRotor(one, RotorSlot::Right, kFirstCustomRotor, 0);
    std::vector<std::uint8_t> text(100), expected(text.size());
    for (std::size_t n = 0; n < text.size(); ++n) {
        text[n] = static_cast<std::uint8_t>(n % 26);
    }
    for (VectorKernel kernel : kKernels) {
        if (!VectorKernelAvailable(kernel)) continue;
        MachineState machine = one;
        MachineState batch = one;
        for (std::size_t n = 0; n < text.size(); ++n) {
            expected[n] = static_cast<std::uint8_t>(EncipherIndex(machine, text[n]));
        }
        // 100 letters are three full turns and 22 steps, which takes the right rotor from A to W.
        // With a working notch the middle rotor would have left A.
        EXPECT_EQ(Positions(machine), "AAW");
        std::vector<std::uint8_t> got(text.size());
        EncipherBatchWith(kernel, batch, text.data(), got.data(), text.size());
        EXPECT_EQ(got, expected) << static_cast<int>(kernel);
        EXPECT_EQ(Positions(batch), "AAW") << static_cast<int>(kernel);
    }
}

// Five times A gives the same BDZGO as typing aaaaa does in the console tests, and five steps
// leave the right rotor at 5, the letter F.
TEST(EncipherBatch, WorkedExample) {
    MachineState machine = StartedMachine();
    std::vector<std::uint8_t> text(5, 0), out(5);
    EncipherBatch(machine, text.data(), out.data(), text.size());
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 3, 25, 6, 14}));  // BDZGO
    EXPECT_EQ(machine.Position(RotorSlot::Right), 5);
}

}  // namespace
}  // namespace vexmal
