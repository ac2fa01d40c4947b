#include "analysis/turnover.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "analysis/climb.h"
#include "analysis/wheels.h"
#include "analysis_fixtures.h"

namespace vexmal::analysis {
namespace {

using testing::Encipher;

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
    // Rotors VI-VIII have two notches: on the right they turn the middle rotor every 13
    // letters, in the middle they double-step every 13 turnovers (twice in 250 letters).
    struct Case {
        int Length;
        std::array<int, 3> Order;  // left to right
    };
    for (const Case& c : {Case{60, {2, 4, 5}}, Case{250, {2, 4, 5}}, Case{250, {2, 4, 8}},
                          Case{250, {2, 6, 5}}, Case{400, {3, 7, 8}}}) {
        const int length = c.Length;
        const int period = c.Order[2] >= 6 ? 13 : kLetters;
        const int cycle = c.Order[1] >= 6 ? 13 : kLetters;
        const CrackKey key = testing::KeyOf(c.Order[0], c.Order[1], c.Order[2], ModelReflector::C,
                                            "AAA", "CAB", "AV BS CG DL FU HZ IN KM OW RX");
        std::vector<std::uint8_t> cipher(length);
        for (std::uint8_t& letter : cipher) letter = static_cast<std::uint8_t>(random() % kLetters);
        const WheelSet wheels(machine.Catalogue, key.Rotors,
                              machine.Catalogue.BuiltinReflectors[2]);
        ASSERT_TRUE(TurnoverScan::Follows(wheels));
        TurnoverScan scan(wheels, cipher);
        PlugClimber climber(cipher, model);
        std::vector<std::uint8_t> paths(cipher.size() * kLetters);
        const int leftOffset = 7, middleOffset = 19, rightOffset = 4;
        scan.SetLeftOffset(leftOffset);
        long bestWithoutDoubleStep = -1;
        for (int first = 0; first < period; ++first) {
            const int turnovers = std::min(cycle - 2, length / period + 1);
            for (int after = -turnovers; after <= turnovers; ++after) {
                const Turnover turnover{first, after};
                if (after != 0 && first + period * (std::abs(after) - 1) + 1 >= length) continue;
                SCOPED_TRACE(::testing::Message()
                             << "rotors " << c.Order[0] << c.Order[1] << c.Order[2] << " length "
                             << length << " first " << first << " after " << after);
                CrackKey trial = key;
                trial.Positions[kLeft] = static_cast<LetterIndex>(leftOffset);
                trial.Rings[kLeft] = 0;
                scan.Apply(turnover, middleOffset, rightOffset, trial.Rings, trial.Positions);
                EXPECT_EQ(WrapLetter(trial.Positions[kRight] - trial.Rings[kRight]), rightOffset);
                // A left rotor one back starts the middle one back as well.
                const int back1 = after < 0 ? 1 : 0;
                EXPECT_EQ(WrapLetter(trial.Positions[kMiddle] - trial.Rings[kMiddle]),
                          WrapLetter(middleOffset - back1));
                EXPECT_EQ(WrapLetter(trial.Positions[kLeft] - trial.Rings[kLeft]),
                          WrapLetter(leftOffset - back1));
                const Turnover back = scan.Of(trial.Rings, trial.Positions);
                EXPECT_EQ(back.First, first);
                EXPECT_EQ(back.DoubleStepAfter, after);
                wheels.FillPaths(trial.Rings, trial.Positions, length, paths.data());
                climber.SetPaths(paths.data());
                const long machineCount = climber.Score(Measure::Coincidence, key.Plugs);
                long scanned = 0;
                scan.Best(middleOffset, rightOffset, key.Plugs, turnover, {false, false, false},
                          scanned);
                EXPECT_EQ(scanned, machineCount);
                if (after == 0)
                    bestWithoutDoubleStep = std::max(bestWithoutDoubleStep, machineCount);
            }
        }
        // The scans update their counts letter by letter: what they report for the turnover
        // they pick must be the machine's count for it; from a start without a double step,
        // at least the best without one.
        for (const Turnover start : {Turnover{0, 0}, Turnover{9, 1}, Turnover{17, -1}}) {
            long found = 0;
            const Turnover picked =
                scan.Best(middleOffset, rightOffset, key.Plugs, start, {}, found);
            CrackKey trial = key;
            trial.Positions[kLeft] = static_cast<LetterIndex>(leftOffset);
            trial.Rings[kLeft] = 0;
            scan.Apply(picked, middleOffset, rightOffset, trial.Rings, trial.Positions);
            wheels.FillPaths(trial.Rings, trial.Positions, length, paths.data());
            climber.SetPaths(paths.data());
            EXPECT_EQ(found, climber.Score(Measure::Coincidence, key.Plugs));
            if (start.DoubleStepAfter == 0) {
                EXPECT_GE(found, bestWithoutDoubleStep);
            }
        }
    }
}

// A message whose middle rotor double-steps a third of the way in: from a board with most of
// its cables, the scan finds the turnover point and the double step from a setting without
// one, and also from the next left offset, as a left rotor one back; both keys decipher the
// message.
TEST(TurnoverScan, FindsADoubleStepInsideTheMessage) {
    // Right rotor V turns over at Z, middle rotor IV double-steps at J: after the third turnover.
    const CrackKey key =
        testing::KeyOf(2, 4, 5, ModelReflector::B, "AAA", "MGA", "AV BS CG DL FU HZ IN KM OW RX");
    const MachineState machine = testing::StartupMachine();
    const std::vector<std::uint8_t> cipher = Encipher(key, testing::kGermanMessage);
    const WheelSet wheels(machine.Catalogue, key.Rotors, machine.Catalogue.BuiltinReflectors[1]);
    TurnoverScan scan(wheels, cipher);
    const Plugboard partial = testing::PlugsOf("AV BS CG DL FU HZ IN");
    const int middleOffset = 6, rightOffset = 0;
    struct Case {
        int LeftOffset, MiddleOffset;
        Turnover Expected;
    };
    for (const Case& c : {Case{12, middleOffset, {25, 3}}, Case{13, middleOffset + 1, {25, -3}}}) {
        SCOPED_TRACE(c.LeftOffset);
        scan.SetLeftOffset(c.LeftOffset);
        long pairs = 0;
        const Turnover found = scan.Best(c.MiddleOffset, rightOffset, partial, {12, 0}, {}, pairs);
        EXPECT_EQ(found.First, c.Expected.First);
        EXPECT_EQ(found.DoubleStepAfter, c.Expected.DoubleStepAfter);
        CrackKey trial = key;
        trial.Rings = {};
        trial.Positions[kLeft] = static_cast<LetterIndex>(c.LeftOffset);
        scan.Apply(found, c.MiddleOffset, rightOffset, trial.Rings, trial.Positions);
        EXPECT_EQ(Encipher(trial, testing::kGermanMessage), cipher);
    }
}

}  // namespace
}  // namespace vexmal::analysis
