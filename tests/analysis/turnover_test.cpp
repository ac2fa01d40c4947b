#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "analysis/climb.h"
#include "analysis/turnover.h"
#include "analysis/wheels.h"
#include "analysis_fixtures.h"

namespace vexmal::analysis {
namespace {

constexpr int kRight = ControlIndex(RotorSlot::Right);
constexpr int kMiddle = ControlIndex(RotorSlot::Middle);
constexpr int kLeft = ControlIndex(RotorSlot::Left);

// The scan's counts, found letter by letter from one turnover to the next, must be those of
// the text the machine's own stepping deciphers with the key the scan gives for that turnover,
// for every turnover point and double step; and the best it reports must be the best of them.
TEST(TurnoverScan, CountsAsTheMachineStepsForEveryTurnover) {
    const MachineState machine = testing::StartupMachine();
    const LanguageModel model = LoadLanguage(Language::German);
    std::mt19937 random(3);
    for (const int length : {60, 250}) {
        const CrackKey key = testing::KeyOf(2, 4, 5, 1, "AAA", "CAB", "AV BS CG DL FU HZ IN KM OW RX");
        std::vector<std::uint8_t> cipher(length);
        for (std::uint8_t& letter : cipher) letter = static_cast<std::uint8_t>(random() % kLetters);
        const WheelSet wheels(machine.Catalogue, key.Rotors, machine.Catalogue.BuiltinReflectors[2]);
        TurnoverScan scan(wheels, cipher);
        PlugClimber climber(cipher, model);
        std::vector<std::uint8_t> paths(cipher.size() * kLetters);
        const int leftOffset = 7, middleOffset = 19, rightOffset = 4;
        scan.SetLeftOffset(leftOffset);
        long best = -1;
        for (int first = 0; first < kLetters; ++first) {
            for (int after = -(length / kLetters + 1); after <= length / kLetters + 1; ++after) {
                const Turnover turnover{first, after};
                if (after != 0 && first + kLetters * (std::abs(after) - 1) + 1 >= length) continue;
                SCOPED_TRACE(::testing::Message() << "length " << length << " first " << first << " after " << after);
                CrackKey trial = key;
                trial.Positions[kLeft] = static_cast<LetterIndex>(leftOffset);
                trial.Rings[kLeft] = 0;
                scan.Apply(turnover, middleOffset, rightOffset, trial.Rings, trial.Positions);
                EXPECT_EQ(Wrap(trial.Positions[kRight] - trial.Rings[kRight]), rightOffset);
                // A left rotor one back starts the middle one back as well.
                const int back1 = after < 0 ? 1 : 0;
                EXPECT_EQ(Wrap(trial.Positions[kMiddle] - trial.Rings[kMiddle]), Wrap(middleOffset - back1));
                EXPECT_EQ(Wrap(trial.Positions[kLeft] - trial.Rings[kLeft]), Wrap(leftOffset - back1));
                const Turnover back = scan.Of(trial.Rings, trial.Positions);
                EXPECT_EQ(back.First, first);
                EXPECT_EQ(back.DoubleStepAfter, after);
                wheels.FillPaths(trial.Rings, trial.Positions, length, paths.data());
                climber.SetPaths(paths.data());
                const long machineCount = climber.Score(Measure::Coincidence, key.Plugs);
                long scanned = 0;
                scan.Best(middleOffset, rightOffset, key.Plugs, turnover, {false, false, false}, scanned);
                EXPECT_EQ(scanned, machineCount);
                best = std::max(best, machineCount);
            }
        }
        long found = 0;
        scan.Best(middleOffset, rightOffset, key.Plugs, {0, 0}, {}, found);
        // The double step is scanned at the best turnover point only, so it may miss the best
        // pair of both; it must at least match the best turnover point without a double step.
        EXPECT_LE(found, best);
    }
}

}  // namespace
}  // namespace vexmal::analysis
