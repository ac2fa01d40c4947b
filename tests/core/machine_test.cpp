/*
 * Pins down letter arithmetic, slot names, the catalogue of rotors and reflectors, and the calls
 * that change a MachineState. Most tests take a StartedMachine(), change one part and compare the
 * result with the catalogue or with a second fresh machine. Wirings are held as displacements: an
 * entry is the distance from its own index to the letter it leads to, modulo 26. Arrays kept per
 * slot are indexed through ControlIndex, which counts from the right.
 */
#include "core/machine.h"

#include <gtest/gtest.h>

#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

using testing_support::StartedMachine;

TEST(Letters, ConvertAndWrap) {
    EXPECT_EQ(LetterToIndex(""), 0);
    EXPECT_EQ(LetterToIndex("B"), 1);
    // There is no case folding: the result is the distance from 'A', and 'a' lies 32 codes after
    // it.
    EXPECT_EQ(LetterToIndex("a"), 32);
    EXPECT_EQ(IndexToLetter(25), "Z");
    EXPECT_EQ(DecrementWrap(0, 26), 25);
    EXPECT_EQ(DecrementWrap(0, 5), 4);
    EXPECT_EQ(DecrementWrap(7, 26), 6);
    // Sums and differences of letters, rings and offsets, either side of 0..25.
    const std::pair<int, int> wraps[] = {{0, 0},   {25, 25}, {26, 0},   {51, 25}, {52, 0},
                                         {-1, 25}, {-26, 0}, {-27, 25}, {-51, 1}};
    // The values run to two turns on either side, so adding or taking 26 once is not enough: -51 +
    // 26 is still -25, and a second turn gives 1.
    for (const auto& [value, letter] : wraps) {
        EXPECT_EQ(WrapLetter(value), letter) << value;
        EXPECT_EQ(WrapLetterIndex(value), letter) << value;
    }
}

TEST(Slots, StringsAndControlIndexes) {
    EXPECT_EQ(ControlIndex(RotorSlot::Right), 0);
    EXPECT_EQ(ControlIndex(RotorSlot::Middle), 1);
    EXPECT_EQ(ControlIndex(RotorSlot::Left), 2);
    EXPECT_EQ(SlotFromString("links"), RotorSlot::Left);
    EXPECT_EQ(SlotFromString("mitte"), RotorSlot::Middle);
    EXPECT_EQ(SlotFromString("rechts"), RotorSlot::Right);
    // The slot names are matched exactly, capitals included; an unknown name gives an empty
    // optional rather than a default slot.
    EXPECT_FALSE(SlotFromString("Links").has_value());
}

TEST(Catalogue, CheckRowsOfRotorIAndReflectorB) {
    const MachineState machine = StartedMachine();
    // clang-format off
    const Displacements forward{4, 9,  10, 2, 7, 1,  23, 9,  13, 16, 3, 8,  2,
                                9, 10, 18, 7, 3, 0, 22, 6, 13, 5,  20, 4, 10};
    // Each entry undoes one of the forward table. Forward[0] = 4 leads from A to E, and Inverse[4]
    // = 22 leads back, since 4 + 22 = 26, which wraps to 0.
    const Displacements inverse{20, 21, 22, 3,  22, 24, 25, 8,  13, 16, 17, 19, 16,
                                23, 24, 4,  17, 6,  0,  18, 23, 13, 17, 19, 16, 10};
    // clang-format on
    EXPECT_EQ(machine.Catalogue.BuiltinRotors[1].Forward, forward);
    EXPECT_EQ(machine.Catalogue.BuiltinRotors[1].Inverse, inverse);
    EXPECT_EQ(machine.Catalogue.BuiltinRotors[1].Notch1, "Q");
    EXPECT_EQ(machine.Catalogue.BuiltinRotors[5].Notch2, "Z");
    // Rotor numbers index their array directly, but reflectors count from zero, so entry 1 is B.
    const Displacements& b = machine.Catalogue.BuiltinReflectors[1];
    EXPECT_EQ((std::array<std::int16_t, 5>{b[0], b[1], b[2], b[3], b[4]}),
              (std::array<std::int16_t, 5>{24, 16, 18, 4, 12}));
}

TEST(Catalogue, WiringStringsRoundTrip) {
    const std::string wiring = "AJDKSIRUXBLHWTMCQGZNPYFVOE";
    const Displacements forward = DisplacementsFromWiring(wiring);
    EXPECT_EQ(WiringFromDisplacements(forward), wiring);
    // The inverse swaps place and letter: J stands at place 1 (B) of the wiring, so B stands at
    // place 9 (J) of the inverse.
    EXPECT_EQ(WiringFromDisplacements(InverseDisplacements(forward)), "AJPCZWRLFBDKOTYUQGENHXMIVS");
}

TEST(Machine, StartState) {
    const MachineState machine = StartedMachine();
    EXPECT_EQ(machine.SlotRotor[ControlIndex(RotorSlot::Left)], 1);
    EXPECT_EQ(machine.SlotRotor[ControlIndex(RotorSlot::Middle)], 2);
    EXPECT_EQ(machine.SlotRotor[ControlIndex(RotorSlot::Right)], 3);
    for (RotorSlot slot : kSlotsRightToLeft) {
        EXPECT_EQ(machine.RingSetting[ControlIndex(slot)], 0);
        EXPECT_EQ(machine.Position(slot), 0);
    }
    EXPECT_EQ(machine.ReflectorChoice, ModelReflector::B);
    EXPECT_EQ(machine.ReflectorTable, machine.Catalogue.BuiltinReflectors[1]);
    // An unplugged letter is its own partner, while an unused entry in the list of pairs is marked
    // by -1.
    for (int i = 0; i < kLetters; ++i) EXPECT_EQ(machine.Plugboard[i], i);
    for (const PlugPair& pair : machine.PlugPairs) EXPECT_EQ(pair.LetterA, -1);
    EXPECT_EQ(machine.Installed[ControlIndex(RotorSlot::Left)].Forward,
              machine.Catalogue.BuiltinRotors[1].Forward);
}

TEST(InstallRotor, FoldsTheRingIntoTheTables) {
    MachineState machine = StartedMachine();
    ASSERT_TRUE(InstallRotor(machine, "mitte", 1, 0));
    EXPECT_EQ(machine.Installed[ControlIndex(RotorSlot::Middle)].Forward,
              machine.Catalogue.BuiltinRotors[1].Forward);
    // The position is set before the rotor is installed again, to show that a change of rotor and
    // ring leaves the window where it was.
    machine.Position(RotorSlot::Middle) = 7;
    ASSERT_TRUE(InstallRotor(machine, RotorSlot::Middle, 1, 1));
    const RotorWiring& installed = machine.Installed[ControlIndex(RotorSlot::Middle)];
    // With ring 1 each entry moves up one place: place 0 takes the catalogue's last entry, 10, and
    // place 1 takes its first, 4. The notch letter stays as it is, because the ring goes into the
    // wiring tables alone.
    EXPECT_EQ(installed.Forward[0], 10);
    EXPECT_EQ(installed.Forward[1], 4);
    EXPECT_EQ(installed.Position, 7);
    EXPECT_EQ(installed.Notch1, "Q");
    EXPECT_EQ(machine.SlotRotor[ControlIndex(RotorSlot::Middle)], 1);
}

TEST(InstallRotor, CustomRotorSetsItsNumber) {
    MachineState machine = StartedMachine();
    machine.Catalogue.CustomRotors[2].Forward = machine.Catalogue.BuiltinRotors[4].Forward;
    machine.Catalogue.CustomRotors[2].Notch1 = "B";
    // Number 12 stands for CustomRotors[2], ten less than the number.
    ASSERT_TRUE(InstallRotor(machine, "links", 12, 0));
    EXPECT_EQ(machine.SlotRotor[ControlIndex(RotorSlot::Left)], 12);
    EXPECT_EQ(machine.Installed[ControlIndex(RotorSlot::Left)].Forward,
              machine.Catalogue.BuiltinRotors[4].Forward);
    EXPECT_EQ(machine.Installed[ControlIndex(RotorSlot::Left)].Notch1, "B");
}

TEST(InstallRotor, RejectsWhatLiesOutsideTheCatalogue) {
    // These numbers lie just outside the built-in rotors 1 to 5 and around the custom ones. A
    // refusal must leave the wirings and the rotor numbers untouched.
    for (int number : {0, 6, 10, 14, -1}) {
        MachineState machine = StartedMachine();
        const MachineState before = machine;
        EXPECT_FALSE(InstallRotor(machine, "links", number, 0)) << number;
        EXPECT_EQ(machine.Installed, before.Installed) << number;
        EXPECT_EQ(machine.SlotRotor, before.SlotRotor) << number;
    }
    MachineState machine = StartedMachine();
    EXPECT_FALSE(InstallRotor(machine, "gauche", 4, 0));
    EXPECT_EQ(machine.SlotRotor[ControlIndex(RotorSlot::Left)], 1);
}

TEST(SelectReflectorTable, CopiesOnlyKnownTables) {
    MachineState machine = StartedMachine();
    // Choosing A here changes nothing: the table of B from the start state remains.
    SelectReflectorTable(machine, ModelReflector::A);
    EXPECT_EQ(machine.ReflectorTable, machine.Catalogue.BuiltinReflectors[1]);
    SelectReflectorTable(machine, ModelReflector::C);
    EXPECT_EQ(machine.ReflectorTable, machine.Catalogue.BuiltinReflectors[2]);
    machine.Catalogue.CustomReflector[0] = 13;
    SelectReflectorTable(machine, ModelReflector::Custom);
    EXPECT_EQ(machine.ReflectorTable[0], 13);
    EXPECT_EQ(machine.ReflectorChoice,
              ModelReflector::B);  // the table alone; the choice is the caller's
}

TEST(ResetToDefaultKey, KeepsTheCustomCatalogue) {
    MachineState machine = StartedMachine();
    machine.Catalogue.CustomRotorLoaded[1] = 1;
    machine.Catalogue.CustomReflectorLoaded = 1;
    InstallRotor(machine, "links", 5, 3);
    // The plug is entered from both ends, since the plugboard holds a partner for each letter.
    machine.SetPlugPartner(0, 1);
    machine.SetPlugPartner(1, 0);
    machine.PlugPairs[0].LetterA = 0;
    SelectReflector(machine, ModelReflector::C);
    machine.Position(RotorSlot::Right) = 9;
    ResetToDefaultKey(machine);
    const MachineState fresh = StartedMachine();
    EXPECT_EQ(machine.Installed, fresh.Installed);
    EXPECT_EQ(machine.SlotRotor, fresh.SlotRotor);
    EXPECT_EQ(machine.Plugboard, fresh.Plugboard);
    EXPECT_EQ(machine.PlugPairs, fresh.PlugPairs);
    EXPECT_EQ(machine.ReflectorTable, fresh.ReflectorTable);
    EXPECT_EQ(machine.ReflectorChoice, ModelReflector::B);
    // The loaded marks belong to the catalogue, not to the key, so the reset must leave them set.
    EXPECT_EQ(machine.Catalogue.CustomRotorLoaded[1], 1);
    EXPECT_EQ(machine.Catalogue.CustomReflectorLoaded, 1);
}

// A new machine starts with the tables its setters would make of its fields.
TEST(MachineState, StartsWithTheTablesOfItsKey) {
    const MachineState fresh;
    MachineState remade;
    for (RotorSlot slot : kSlotsRightToLeft) {
        // Each setter gets the value that a new machine already holds, so a difference in Tables()
        // means that the starting tables and the setters derive them differently.
        remade.SetInstalled(slot, fresh.Installed[ControlIndex(slot)]);
    }
    remade.SetReflectorTable(fresh.ReflectorTable);
    remade.SetPlugboard(fresh.Plugboard);
    EXPECT_TRUE(remade.Tables() == fresh.Tables());
}

}  // namespace
}  // namespace vexmal
