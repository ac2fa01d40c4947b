#include "core/batch.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/stepping.h"
#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

using testing_support::StartedMachine;

// A random key with custom rotors of one or two notches in the mix, as the catalogue allows.
MachineState RandomMachine(std::mt19937& random) {
    const auto pick = [&](int n) { return static_cast<int>(random() % n); };
    MachineState machine = StartedMachine();
    for (int c = 1; c <= 3; ++c) {
        std::array<int, 26> wiring{};
        for (int i = 0; i < 26; ++i) wiring[i] = i;
        std::shuffle(wiring.begin(), wiring.end(), random);
        std::string letters;
        for (int v : wiring) letters += static_cast<char>('A' + v);
        RotorWiring& rotor = machine.Catalogue.CustomRotors[c];
        rotor.Forward = DisplacementsFromWiring(letters);
        rotor.Inverse = InverseDisplacements(rotor.Forward);
        rotor.Notch1 = IndexToLetter(static_cast<LetterIndex>(pick(26)));
        rotor.Notch2 = pick(2) ? rotor.Notch1 : IndexToLetter(static_cast<LetterIndex>(pick(26)));
    }
    std::array<int, 8> numbers{1, 2, 3, 4, 5, 11, 12, 13};
    std::shuffle(numbers.begin(), numbers.end(), random);
    for (RotorSlot slot : kSlotsRightToLeft) {
        InstallRotor(machine, slot, numbers[ControlIndex(slot)], static_cast<LetterIndex>(pick(26)));
        machine.Position(slot) = static_cast<std::int16_t>(pick(26));
    }
    SelectReflector(machine, static_cast<std::int16_t>(pick(2)));
    std::array<int, 26> letters{};
    for (int i = 0; i < 26; ++i) letters[i] = i;
    std::shuffle(letters.begin(), letters.end(), random);
    for (int c = 0; c < pick(14); ++c) {
        machine.Plugboard[letters[2 * c]] = static_cast<LetterIndex>(letters[2 * c + 1]);
        machine.Plugboard[letters[2 * c + 1]] = static_cast<LetterIndex>(letters[2 * c]);
    }
    return machine;
}

TEST(EncipherBatch, MatchesTheOneLetterPathOnRandomKeys) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial) {
        MachineState one = RandomMachine(random);
        MachineState batch = one;
        std::vector<std::uint8_t> text(1500), expected(1500), got(1500);
        for (auto& letter : text) letter = static_cast<std::uint8_t>(random() % 26);
        for (std::size_t n = 0; n < text.size(); ++n) {
            expected[n] = static_cast<std::uint8_t>(EncipherIndex(one, text[n]));
        }
        int notified = 0;
        batch.PositionsChanged = [&] { ++notified; };
        EncipherBatch(batch, text.data(), got.data(), text.size());
        ASSERT_EQ(got, expected) << trial;
        for (RotorSlot slot : kSlotsRightToLeft) {
            ASSERT_EQ(batch.Position(slot), one.Position(slot)) << trial;
        }
        EXPECT_EQ(notified, 1);
    }
}

TEST(EncipherBatch, WorkedExample) {
    MachineState machine = StartedMachine();
    std::vector<std::uint8_t> text(5, 0), out(5);
    EncipherBatch(machine, text.data(), out.data(), text.size());
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 3, 25, 6, 14}));  // BDZGO
    EXPECT_EQ(machine.Position(RotorSlot::Right), 5);
}

}  // namespace
}  // namespace vexmal
