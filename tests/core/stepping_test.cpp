/*
 * Checks how the rotors step, how a step is taken back and how letters are enciphered, against
 * worked examples and random keys. Each enciphered letter first moves the rotors of the machine it
 * is given, so a result depends on where earlier letters left them; tests therefore set positions,
 * start a new machine or keep a copy before comparing.
 */
#include "core/stepping.h"

#include <gtest/gtest.h>

#include <random>

#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

using testing_support::Positions;
using testing_support::SetPositions;
using testing_support::StartedMachine;

// Feeds the text one letter at a time through the same machine, which is left at the positions
// reached after the last letter.
std::string Encipher(MachineState& machine, std::string_view text) {
    std::string out;
    for (char c : text) out += EncipherLetter(machine, std::string(1, c));
    return out;
}

TEST(EncipherLetter, WorkedExamples) {
    MachineState machine = StartedMachine();
    EXPECT_EQ(Encipher(machine, "AAAAA"), "BDZGO");
    EXPECT_EQ(Positions(machine), "AAF");

    machine = StartedMachine();
    EXPECT_EQ(Encipher(machine, std::string(26, 'A')), "BDZGOWCXLTKSBTMCDLPBMUQOFX");
    // The right rotor is back at A after 26 steps. On the way, the 22nd press found it at its
    // notch V and moved the middle rotor from A to B.
    EXPECT_EQ(Positions(machine), "ABA");

    machine = StartedMachine();
    // Installs the rotor already in each slot again, so that only the ring changes.
    for (RotorSlot slot : kSlotsRightToLeft)
        InstallRotor(machine, slot, machine.SlotRotor[ControlIndex(slot)], 1);
    EXPECT_EQ(Encipher(machine, "AAAAA"), "EWTYX");
}

TEST(EncipherLetter, NotifiesEachStep) {
    MachineState machine = StartedMachine();
    std::vector<std::string> seen;
    // Reads the positions at the moment of the call, so AAB as the first entry shows that the
    // callback runs after the move.
    machine.PositionsChanged = [&] { seen.push_back(Positions(machine)); };
    Encipher(machine, "AB");
    EXPECT_EQ(seen, (std::vector<std::string>{"AAB", "AAC"}));
}

TEST(StepRotors, DoubleStepOfTheMiddleRotor) {
    MachineState machine = StartedMachine();
    SetPositions(machine, "ADU");
    std::vector<std::string> windows;
    for (int n = 0; n < 4; ++n) {
        StepRotors(machine);
        windows.push_back(Positions(machine));
    }
    EXPECT_EQ(windows, (std::vector<std::string>{"ADV", "AEW", "BFX", "BFY"}));
}

TEST(StepRotors, TwoNotchesAndAnEmptyNotch) {
    MachineState machine = StartedMachine();
    // A reference into the catalogue: the notches set through it take effect with the InstallRotor
    // that follows. The test installs this rotor as number 11.
    RotorWiring& custom = machine.Catalogue.CustomRotors[1];
    custom = machine.Catalogue.BuiltinRotors[2];
    custom.Notch1 = "A";
    custom.Notch2 = "N";
    InstallRotor(machine, "mitte", 11, 0);
    for (const char* start : {"CAK", "CNK"}) {
        SetPositions(machine, start);
        StepRotors(machine);
        EXPECT_EQ(machine.Position(RotorSlot::Left), 3) << start;
    }
    custom.Notch1 = "";
    custom.Notch2 = "";
    InstallRotor(machine, "mitte", 11, 0);
    SetPositions(machine, "CAK");
    StepRotors(machine);
    // Window A still turns the left rotor over, C to D, and moves the middle one to B; window N,
    // below, no longer does.
    EXPECT_EQ(Positions(machine), "DBL");
    SetPositions(machine, "CNK");
    StepRotors(machine);
    EXPECT_EQ(Positions(machine), "CNL");
}

struct StepBackCase {
    const char* setBy;     // positions set by hand
    int keyPresses;        // then this many key presses
    const char* expected;  // positions after StepBack
    // The result StepBack must return; when false, the positions stay and no notification is sent.
    bool found;
};

class StepBackTest : public ::testing::TestWithParam<StepBackCase> {};

TEST_P(StepBackTest, FindsTheFirstFittingPredecessor) {
    const StepBackCase& c = GetParam();
    MachineState machine = StartedMachine();
    SetPositions(machine, c.setBy);
    for (int n = 0; n < c.keyPresses; ++n) StepRotors(machine);
    int notified = 0;
    // Set after the key presses, so that only the notification from StepBack is counted.
    machine.PositionsChanged = [&] { ++notified; };
    EXPECT_EQ(StepBack(machine), c.found);
    EXPECT_EQ(Positions(machine), c.expected);
    EXPECT_EQ(notified, c.found ? 1 : 0);
}

// ZEW steps to AFX, but StepBack gives AFW: moving the right rotor alone also leads to AFX, and
// that predecessor is tried first. AEA has none, as AEZ would double-step to BFA, and from ADZ the
// right rotor is not at its notch.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepBackTest,
    ::testing::Values(StepBackCase{"ZEW", 1, "AFW", true},    // after a double step
                      StepBackCase{"AEA", 0, "AEA", false},   // middle at notch, no predecessor
                      StepBackCase{"AEA", 1, "BFA", true},    // B-F-B back to B-F-A
                      StepBackCase{"ADU", 1, "ADU", true},    // right alone
                      StepBackCase{"ADU", 2, "ADV", true},    // right and middle
                      StepBackCase{"AAZ", 1, "AAZ", true}));  // right wraps Z -> A

TEST(StepBack, UndoesEveryStepThatLeavesTheLeftRotor) {
    MachineState machine = StartedMachine();
    for (int l = 0; l < 26; l += 5) {
        for (int m = 0; m < 26; ++m) {
            for (int r = 0; r < 26; ++r) {
                SetPositions(machine, IndexToLetter(l) + IndexToLetter(m) + IndexToLetter(r));
                const std::string before = Positions(machine);
                StepRotors(machine);
                // When the left rotor has moved, StepBack may settle on another predecessor, as
                // AEA steps to BFB and comes back to BFA, so these starts cannot be expected
                // again.
                if (Positions(machine)[0] != before[0]) continue;  // a double step
                ASSERT_TRUE(StepBack(machine)) << before;
                ASSERT_EQ(Positions(machine), before);
            }
        }
    }
}

TEST(EncipherLetter, IsItsOwnInverseAndNeverFixesALetter) {
    std::mt19937 random(20261222);
    const auto pick = [&](int n) { return static_cast<int>(random() % n); };
    for (int trial = 0; trial < 200; ++trial) {
        MachineState machine = testing_support::RandomMachine(random);
        std::string text;
        for (int n = 0; n < 60; ++n) text += IndexToChar(static_cast<LetterIndex>(pick(26)));
        // Copied before enciphering moves the rotors, as deciphering must start from the same
        // positions.
        MachineState copy = machine;
        const std::string cipher = Encipher(machine, text);
        // The reflector joins letters in pairs and none to itself, so no letter can come out as
        // itself.
        for (std::size_t n = 0; n < text.size(); ++n) ASSERT_NE(cipher[n], text[n]) << trial;
        EXPECT_EQ(Encipher(copy, cipher), text) << trial;
    }
}

}  // namespace
}  // namespace vexmal
