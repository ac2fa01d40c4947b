#include "core/batch.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/stepping.h"
#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

using testing_support::StartedMachine;

using testing_support::RandomMachine;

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

// Past 26 x 26 x 26 letters every pair of middle and left positions comes round again.
TEST(EncipherBatch, MatchesTheOneLetterPathAroundAWholeCycle) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 3; ++trial) {
        MachineState one = RandomMachine(random);
        MachineState batch = one;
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
                batch.Installed = other.Installed;
                break;
            case 1:
                batch.ReflectorTable = other.ReflectorTable;
                break;
            case 2:
                batch.Plugboard = other.Plugboard;
                break;
            default:
                break;  // the same key: the kept tables serve
        }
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

TEST(EncipherBatch, WorkedExample) {
    MachineState machine = StartedMachine();
    std::vector<std::uint8_t> text(5, 0), out(5);
    EncipherBatch(machine, text.data(), out.data(), text.size());
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 3, 25, 6, 14}));  // BDZGO
    EXPECT_EQ(machine.Position(RotorSlot::Right), 5);
}

}  // namespace
}  // namespace vexmal
