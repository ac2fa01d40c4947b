#include "keyfiles/key_display.h"

#include <gtest/gtest.h>

#include "key_fixtures.h"

namespace vexmal {
namespace {

using namespace keyfiles_testing;

TEST(KeyDisplay, StartKey) {
    const KeyDisplay display = MakeKeyDisplay(StartedMachine());
    EXPECT_EQ(display.Position, "A-01 A-01 A-01");
    EXPECT_EQ(display.Reflector, "B");
    EXPECT_EQ(display.Rotors, "I II III");
    EXPECT_EQ(display.Ring, "A-01 A-01 A-01");
    EXPECT_EQ(display.Plug, "None");
    EXPECT_EQ(display.PlugN, "");
    EXPECT_EQ(display.W, (std::array<std::string, 3>{}));
    EXPECT_EQ(display.Z, (std::array<std::string, 3>{}));
    EXPECT_EQ(display.Zr, "");
}

TEST(KeyDisplay, CablesInRecordOrderWithTrailingBlanks) {
    MachineState machine = StartedMachine();
    RecordCable(machine, LetterToIndex("A"), LetterToIndex("Z"));
    RecordCable(machine, LetterToIndex("B"), LetterToIndex("Y"));
    KeyDisplay display = MakeKeyDisplay(machine);
    // A blank follows each cable, the last one included. PlugN counts letters from 1 with two
    // digits, so A and Z give 01/26.
    EXPECT_EQ(display.Plug, "AZ BY ");
    EXPECT_EQ(display.PlugN, "01/26 02/25 ");

    // A free record between used ones is skipped; letters keep their record's order.
    Vertauschen(machine, LetterToIndex("A"), LetterToIndex("Z"));
    // This cable takes the record that removing A-Z freed, so it is shown first, ahead of the
    // older B-Y.
    RecordCable(machine, LetterToIndex("Q"), LetterToIndex("C"));
    RecordCable(machine, LetterToIndex("M"), LetterToIndex("N"));
    display = MakeKeyDisplay(machine);
    EXPECT_EQ(display.Plug, "QC BY MN ");
    EXPECT_EQ(display.PlugN, "17/03 02/25 13/14 ");
}

TEST(KeyDisplay, CustomRotorRowsOnlyForInstalledRotors) {
    MachineState machine = StartedMachine();
    LoadCustomRotor(machine, 1, CustomRotorFrom("BCDEFGHIJKLMNOPQRSTUVWXYZA", "Q", "Q"));
    LoadCustomRotor(machine, 2, CustomRotorFrom("ZYXWVUTSRQPONMLKJIHGFEDCBA", "Q", "E"));
    LoadCustomReflector(machine, "BADCFEHGJILKNMPORQTSVUXWZY");
    SetRotors(machine, 11, 2, 5, "BAZ");
    testing_support::SetPositions(machine, "CMY");
    KeyDisplay display = MakeKeyDisplay(machine);
    EXPECT_EQ(display.Rotors, "R1 II V");
    EXPECT_EQ(display.Ring, "B-02 A-01 Z-26");
    EXPECT_EQ(display.Position, "C-03 M-13 Y-25");
    EXPECT_EQ(display.Z[0], "BCDEFGHIJKLMNOPQRSTUVWXYZA");
    EXPECT_EQ(display.W[0], " Q");
    EXPECT_EQ(display.Z[1], "");  // loaded but in no slot
    EXPECT_EQ(display.W[1], "");
    EXPECT_EQ(display.Zr, "");  // loaded but reflector B in use

    SetRotors(machine, 12, 13, 11);
    SelectReflector(machine, ModelReflector::Custom);
    display = MakeKeyDisplay(machine);
    EXPECT_EQ(display.Rotors, "R2 R3 R1");
    EXPECT_EQ(display.W[1], "Q,E");
    EXPECT_EQ(display.Z[1], "ZYXWVUTSRQPONMLKJIHGFEDCBA");
    EXPECT_EQ(display.W[2], " ");  // rotor 3 never loaded: empty notches
    EXPECT_EQ(display.Z[2], "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(display.Reflector, "Rp");
    EXPECT_EQ(display.Zr, "BADCFEHGJILKNMPORQTSVUXWZY");

    SelectReflector(machine, ModelReflector::C);
    EXPECT_EQ(MakeKeyDisplay(machine).Reflector, "C");
}

TEST(KeyDisplay, LetterAndRotorTexts) {
    EXPECT_EQ(ShowIntToChar(0), "A-01");
    EXPECT_EQ(ShowIntToChar(25), "Z-26");
    EXPECT_EQ(ShowIntToChar(26), "");
    EXPECT_EQ(ShowIntToCharN(9), "10");
    EXPECT_EQ(ShowIntToCharN(-1), "");
    EXPECT_EQ(ShowRot(4), "IV");
    EXPECT_EQ(ShowRot(13), "R3");
    // 6 and 10 lie between the numbered rotors, which end at V, and the custom ones, which start
    // at 11 as R1.
    EXPECT_EQ(ShowRot(6), "");
    EXPECT_EQ(ShowRot(10), "");
}

TEST(KeyDisplay, NotchesComeOutAsUtf8) {
    MachineState machine = StartedMachine();
    LoadCustomRotor(machine, 1, CustomRotorFrom("BCDEFGHIJKLMNOPQRSTUVWXYZA", "\xC9", "A"));
    SetRotors(machine, 11, 2, 3);
    // The single notch byte C9, É in Latin-1, becomes the two UTF-8 bytes C3 89.
    EXPECT_EQ(MakeKeyDisplay(machine).W[0], "\xC3\x89,A");
}

}  // namespace
}  // namespace vexmal
