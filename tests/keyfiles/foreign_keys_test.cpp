/*
 * Checks the key formats shared with other simulators: the one-line .eni, the sectioned .ini and
 * the .tir. For .eni and .ini the tests write known machines, read good and damaged text, and send
 * random keys through both directions; for .tir they check writing. A refused load must show its
 * exact messages and leave the default key. The last test goes through PlanKeySave, which picks
 * the format by the extension of the path and refuses a machine that the format cannot hold.
 */
#include <gtest/gtest.h>

#include "core/models.h"
#include "key_fixtures.h"
#include "keyfiles/ini_reader.h"
#include "keyfiles/key_files.h"

namespace vexmal {
namespace {

using namespace keyfiles_testing;

// Exactly 53 characters: the 9-letter magic, the plugboard in columns 10-35, the reflector code in
// 36-37, rotors in 38-43 and rings in 46-51, both from right to left, with "00" after each group.
// There is no field for rotor positions.
const std::string kStartEni = "ENIGMASIMABCDEFGHIJKLMNOPQRSTUVWXYZ010302010000000000";

// `column` counts from 1, and the text replaces as many characters as it has, so the line keeps
// its 53 characters and a refusal comes from the value, not the length.
std::string EniWith(std::size_t column, std::string_view text) {
    std::string line = kStartEni;
    line.replace(column - 1, text.size(), text);
    return line;
}

// The same helper exists in the complete key tests; the unnamed namespace gives each its own
// internal linkage, so the two do not clash when linked together.
std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(bytes)) lines.emplace_back(line);
    return lines;
}

// ---- .eni ----

TEST(EniKey, StartupMachineIsWrittenWithoutLineEnd) {
    EXPECT_EQ(EniKeyBytes(StartedMachine()), kStartEni);
    EXPECT_EQ(Fixture("startup.eni"), kStartEni);
}

// The plugboard names the cable from both ends, J in the column of E and E in the column of J.
// Rotors "010405" and rings "010203" run from right to left, hence 5, 4, 1 and DCB. As the format
// carries no positions, the load must set them to AAA instead of keeping those the machine had.
TEST(EniKey, LoadsReflectorCRingsAndPositionsA) {
    MachineState machine = MachineAwayFromDefault();
    const ComponentCatalogue catalogue = machine.Catalogue;
    // Cable E-J, reflector C, rotors V IV I (left to right), rings D C B.
    const std::string line =
        "ENIGMASIM"
        "ABCDJFGHIEKLMNOPQRSTUVWXYZ"
        "02"
        "010405"
        "00"
        "010203"
        "00";
    const KeyLoadResult result = LoadEniKey(line, machine);
    ASSERT_EQ(result.Status, KeyLoadStatus::Loaded);

    MachineState expected = MachineAwayFromDefault();
    ClearPlugboard(expected);
    RecordCable(expected, LetterToIndex("E"), LetterToIndex("J"));
    SetRotors(expected, 5, 4, 1, "DCB");
    SelectReflector(expected, ModelReflector::C);
    testing_support::SetPositions(expected, "AAA");
    ExpectSameKey(machine, expected);
    EXPECT_EQ(machine.PlugPairs[0], expected.PlugPairs[0]);
    EXPECT_EQ(machine.Catalogue, catalogue);  // custom flags included
}

// Codes 03 to 06 are recognised but refused, each with one message of its own. Comparing the whole
// vector shows that the general format message is not added, unlike for the unknown codes 00 and
// 07 below.
TEST(EniKey, NavalCodesShowOnlyTheirMessage) {
    const std::pair<const char*, const char*> cases[] = {
        {"03", "Enigma navale M3 non supportée"},
        {"04", "Enigma navale M3 non supportée"},
        {"05", "Enigma navale M4 non supportée"},
        {"06", "Enigma navale M4 non supportée"},
    };
    for (const auto& [code, message] : cases) {
        SCOPED_TRACE(code);
        MachineState machine = MachineAwayFromDefault();
        const KeyLoadResult result = LoadEniKey(EniWith(36, code), machine);
        EXPECT_TRUE(result.ErrorExit());
        EXPECT_EQ(result.Messages(), std::vector<std::string>{message});
        ExpectDefaultKey(machine);
    }
}

// The line must have exactly 53 characters, and its rotors are limited to 1 to 5: custom number
// 11, valid in a complete key, fails here. "BADA" in column 10 joins A and B and then lets D name
// A, which is already taken.
TEST(EniKey, RefusesDamagedLinesWithTheDefaultKey) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"52 characters", kStartEni.substr(0, 52)},
        {"54 characters", kStartEni + "0"},
        {"other magic", EniWith(1, "ENIGMASIN")},
        {"code 07", EniWith(36, "07")},
        {"code 00", EniWith(36, "00")},
        {"rotor 06", EniWith(38, "06")},
        {"rotor 11", EniWith(42, "11")},
        {"ring 26", EniWith(50, "26")},
        {"lower-case plug", EniWith(10, "a")},
        {"plug cycle", EniWith(10, "BADA")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MachineState machine = MachineAwayFromDefault();
        const KeyLoadResult result = LoadEniKey(c.bytes, machine);
        EXPECT_EQ(result.Status, KeyLoadStatus::FormatError);
        EXPECT_EQ(result.Messages(), std::vector<std::string>{"Erreur de format de fichier"});
        ExpectDefaultKey(machine);
    }
}

// The length rule applies to the line without its line end, so these 55 bytes load while 54
// characters on the line do not.
TEST(EniKey, ALineEndAfterTheLineIsAccepted) {
    MachineState machine = StartedMachine();
    EXPECT_EQ(LoadEniKey(kStartEni + "\r\n", machine).Status, KeyLoadStatus::Loaded);
}

TEST(EniKey, RandomKeysComeBackWithPositionsA) {
    RandomKeys keys(53);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        MachineState saved = keys.Next(/*withCustom=*/false);
        MachineState loaded = StartedMachine();
        ASSERT_EQ(LoadEniKey(EniKeyBytes(saved), loaded).Status, KeyLoadStatus::Loaded);
        // The order matters: the bytes were written from the original positions, and only then is
        // `saved` moved to AAA, the positions a loaded .eni key has.
        testing_support::SetPositions(saved, "AAA");
        ExpectSameKey(loaded, saved);
    }
}

// ---- .ini ----

TEST(IniKey, StartupMachineGivesTheThirtyOneLines) {
    // clang-format off
    const std::vector<std::string> expected{
        "[walzenlage]", "left=I", "mid=II", "right=III", "reflector=B", "",
        "[Ringstellung]", "left=1", "mid=1", "right=1", "",
        "[steckerverbindungen]", "1=", "2=", "3=", "4=", "5=", "6=", "7=", "8=", "9=", "10=",
        "11=", "12=", "13=", "",
        "[grundstellung]", "left=1", "mid=1", "right=1", ""};
    // clang-format on
    EXPECT_EQ(IniKeyBytes(StartedMachine()), CrLfLines(expected));
}

// Entry n of the plug section is cable record n - 1, and free records are written as empty
// entries. After record 0 is freed, Z-C stays in record 1 and appears as "2=ZC", neither moved up
// nor put in alphabetical order.
TEST(IniKey, WritesCablesInTheirRecords) {
    MachineState machine = StartedMachine();
    RecordCable(machine, LetterToIndex("A"), LetterToIndex("B"));
    RecordCable(machine, LetterToIndex("Z"), LetterToIndex("C"));
    Vertauschen(machine, LetterToIndex("A"), LetterToIndex("B"));  // frees record 0
    SetRotors(machine, 4, 5, 1, "ZAM");
    SelectReflector(machine, ModelReflector::C);
    testing_support::SetPositions(machine, "BYA");
    const std::vector<std::string> lines = LinesOf(IniKeyBytes(machine));
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[1], "left=IV");
    EXPECT_EQ(lines[3], "right=I");
    EXPECT_EQ(lines[4], "reflector=C");
    // Rings and positions count from 1 in this format: Z, index 25, is written 26, and M, index
    // 12, is written 13.
    EXPECT_EQ(lines[7], "left=26");
    EXPECT_EQ(lines[9], "right=13");
    EXPECT_EQ(lines[12], "1=");
    EXPECT_EQ(lines[13], "2=ZC");
    EXPECT_EQ(lines[27], "left=2");
    EXPECT_EQ(lines[28], "mid=25");
}

// Section and key names are matched without regard to case, and the numbers from 1 are brought
// back to indexes from 0. SlotRotor runs right, middle, left, so {5, 2, 4} is rotor 4 on the left.
TEST(IniKey, ReadsAnotherSimulatorsSpelling) {
    MachineState machine = MachineAwayFromDefault();
    const ComponentCatalogue catalogue = machine.Catalogue;
    ASSERT_EQ(LoadIniKey(Fixture("other_simulator.ini"), machine).Status, KeyLoadStatus::Loaded);
    // [RINGSTELLUNG] with Left=3 is ring C on the left rotor.
    EXPECT_EQ(machine.RingSetting[ControlIndex(RotorSlot::Left)], 2);
    EXPECT_EQ(machine.RingSetting[ControlIndex(RotorSlot::Right)], 25);
    EXPECT_EQ(machine.SlotRotor, (PerSlot<std::int16_t>{5, 2, 4}));
    EXPECT_EQ(machine.ReflectorChoice, ModelReflector::C);
    EXPECT_EQ(machine.ReflectorTable, machine.Catalogue.BuiltinReflectors[2]);
    EXPECT_EQ(testing_support::Positions(machine), "BYA");
    // 1=AB and 3=CD: records 0 and 2, record 1 free.
    EXPECT_EQ(machine.PlugPairs[0].LetterA, 0);
    EXPECT_EQ(machine.PlugPairs[0].LetterB, 1);
    EXPECT_FALSE(machine.PlugPairs[1].InUse());
    EXPECT_EQ(machine.PlugPairs[2].LetterA, 2);
    EXPECT_EQ(machine.PlugPairs[2].LetterB, 3);
    // The far end of the cable is drawn on the row of D, so drawing data is rebuilt from the
    // letters.
    EXPECT_EQ(machine.PlugPairs[2].CableY2, PlugRowY(3));
    EXPECT_TRUE(PlugboardIsConsistent(machine));
    MachineState expected = StartedMachine();
    SetRotors(expected, 4, 2, 5, "CAZ");
    EXPECT_EQ(machine.Installed[ControlIndex(RotorSlot::Left)].Forward,
              expected.Installed[ControlIndex(RotorSlot::Left)].Forward);
    EXPECT_EQ(machine.Catalogue, catalogue);
}

TEST(IniKey, RefusesBadValuesWithTheDefaultKey) {
    const std::string good = IniKeyBytes(StartedMachine());
    // The first occurrence of `from` in `bytes`, which defaults to the start-up key.
    const auto replaced = [&good](std::string_view from, std::string_view to,
                                  std::string bytes = {}) {
        // An empty `bytes` selects the start-up key. Passing the result of another call applies
        // two changes, as in the case that puts A into both cable 2 and cable 5. Text that does
        // not occur makes find return npos and replace throw, so a case cannot silently test the
        // unchanged key.
        if (bytes.empty()) bytes = good;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    // "left=1" occurs under both rings and positions, so those cases include the section header to
    // reach the intended one. Values must be spelled exactly: "01" is refused although it would
    // read as 1. With the rotor entry "right=III" removed, the "right" entries of other sections
    // must not stand in for it.
    const Case cases[] = {
        {"7=AA names a letter twice", replaced("7=", "7=AA")},
        {"letter in two cables", replaced("5=", "5=AB", replaced("2=", "2=QA"))},
        {"plug of one letter", replaced("4=", "4=Q")},
        {"plug of three letters", replaced("4=", "4=QRS")},
        {"lower-case plug", replaced("4=", "4=qr")},
        {"reflector b", replaced("reflector=B", "reflector=b")},
        {"reflector BB", replaced("reflector=B", "reflector=BB")},
        {"rotor VI", replaced("mid=II", "mid=VI")},
        {"rotor missing", replaced("right=III", "")},
        {"ring 0", replaced("[Ringstellung]\r\nleft=1", "[Ringstellung]\r\nleft=0")},
        {"ring 01", replaced("[Ringstellung]\r\nleft=1", "[Ringstellung]\r\nleft=01")},
        {"position 27", replaced("[grundstellung]\r\nleft=1", "[grundstellung]\r\nleft=27")},
        {"no [grundstellung]", replaced("[grundstellung]", "[startstellung]")},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MachineState machine = MachineAwayFromDefault();
        const KeyLoadResult result = LoadIniKey(c.bytes, machine);
        EXPECT_EQ(result.Status, KeyLoadStatus::FormatError);
        EXPECT_EQ(result.Messages(), std::vector<std::string>{"Erreur de format de fichier"});
        ExpectDefaultKey(machine);
    }
}

TEST(IniKey, RandomKeysComeBackWithTheirRecords) {
    RandomKeys keys(31);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const MachineState saved = keys.Next(/*withCustom=*/false);
        MachineState loaded = StartedMachine();
        ASSERT_EQ(LoadIniKey(IniKeyBytes(saved), loaded).Status, KeyLoadStatus::Loaded);
        ExpectSameKey(loaded, saved);
        // Entry numbers preserve record numbers, so the records must match one by one, gaps
        // included, and not just as a set of cables.
        EXPECT_EQ(loaded.PlugPairs, saved.PlugPairs);
    }
}

// ---- .tir ----

MachineState AllCustomMachine(std::string notch1, std::string notch2) {
    // Fills what a .tir needs, three custom rotors in use and the custom reflector. The arguments
    // set the notches of rotor 1 alone. SetRotors takes left, middle, right, so 13, 11, 12 become
    // entries 1=III, 2=I, 3=II, numbered without the 10, and rings AJZ become 1, 10 and 26.
    MachineState machine = StartedMachine();
    LoadCustomRotor(machine, 1, CustomRotorFrom("BCDEFGHIJKLMNOPQRSTUVWXYZA", notch1, notch2));
    LoadCustomRotor(machine, 2, CustomRotorFrom("ZYXWVUTSRQPONMLKJIHGFEDCBA", "A", "A"));
    LoadCustomRotor(machine, 3, CustomRotorFrom("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "M", "M"));
    LoadCustomReflector(machine, "BADCFEHGJILKNMPORQTSVUXWZY");
    SetRotors(machine, 13, 11, 12, "AJZ");
    SelectReflector(machine, ModelReflector::Custom);
    RecordCable(machine, LetterToIndex("A"), LetterToIndex("Z"));
    return machine;
}

TEST(TirKey, WritesTheThirtyEightLines) {
    // clang-format off
    const std::vector<std::string> expected{
        "[text]", "machine=enigmat", "",
        "[walzenlage]", "1=III", "2=I", "3=II", "reflector=UKW", "",
        "[Ringstellung]", "left=1", "mid=10", "right=26", "refl=1", "",
        "[turnover]", "I=QE", "II=A", "III=M", "IV=A", "V=A", "",
        "[createnewreflector]", "1=UKW", "",
        "[reflector]", "UKW=BADCFEHGJILKNMPORQTSVUXWZY", "",
        "[rotor]", "I=BCDEFGHIJKLMNOPQRSTUVWXYZA", "II=ZYXWVUTSRQPONMLKJIHGFEDCBA",
        "III=ABCDEFGHIJKLMNOPQRSTUVWXYZ", "IV=ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "V=ABCDEFGHIJKLMNOPQRSTUVWXYZ", "",
        "[eintrittwalze]", "default=ZBCDEFGHIJKLMNOPQRSTUVWXYA", ""};
    // clang-format on
    EXPECT_EQ(TirKeyBytes(AllCustomMachine("Q", "E")), CrLfLines(expected));
}

// Rotor 1 has Q as both notches. Written one after the other they would give "QQ", while two
// different notches give "QE" in the test above.
TEST(TirKey, EqualNotchesAreWrittenOnce) {
    const std::string bytes = TirKeyBytes(AllCustomMachine("Q", "Q"));
    EXPECT_EQ(ReadIniValue(bytes, "turnover", "I"), "Q");
}

// ---- What the formats refuse to hold ----

TEST(ForeignKeys, FormatsRefuseKeysTheyCannotHold) {
    MachineState customRotor = StartedMachine();
    // Rotor 12 has not been loaded here; being chosen for a slot is enough to make the key unfit
    // for .eni and .ini.
    SetRotors(customRotor, 1, 12, 3);
    MachineState customReflector = StartedMachine();
    LoadCustomReflector(customReflector, "BADCFEHGJILKNMPORQTSVUXWZY");
    SelectReflector(customReflector, ModelReflector::Custom);
    MachineState customWithB = AllCustomMachine("Q", "Q");
    SelectReflector(customWithB, ModelReflector::B);
    MachineState twoCustom = AllCustomMachine("Q", "Q");
    // The catalogue still holds three loaded custom rotors, but only two are in slots. The .tir
    // condition looks at the rotors in use.
    SetRotors(twoCustom, 11, 12, 3);
    const MachineState started = StartedMachine();
    // Reflectors A and D fit no format but the .vmm, whatever the rotors.
    MachineState reflectorA = StartedMachine();
    SelectEnigmaIReflector(reflectorA, ModelReflector::A);
    // Three custom rotors are in use, so the .tir rule on rotors is met and the refusal must come
    // from the reflector. The twelve pairs below name 24 letters and leave out B and O.
    MachineState reflectorD = AllCustomMachine("Q", "Q");
    SelectEnigmaIReflector(reflectorD, ModelReflector::D,
                           ParseReflectorD("AC DK EF GH IJ LM NP QR ST UV WX YZ").Pairing);

    struct Case {
        const char* name;
        // A reference, so each machine in the table is a named local that lives as long as the
        // cases do.
        const MachineState& machine;
        const char* path;
        KeySaveStatus status;
        const char* message;
    };
    const char* eniMessage =
        "Impossible de sauver rotor ou réflecteur personnel dans le format .eni";
    const char* iniMessage =
        "Impossible de sauver rotor ou réflecteur personnel dans le format .ini";
    const char* tirMessage =
        "Il faut une clé avec 3 rotors perso et 1 réflecteur perso pour utiliser le format .tir";
    // Upper and lower case extensions both appear, because the format is chosen without regard to
    // case. For reflectors A and D the status is the same under four extensions, ahead of any
    // message specific to one format.
    const Case cases[] = {
        {"custom rotor in .eni", customRotor, "/k/key.eni", KeySaveStatus::CustomInEni, eniMessage},
        {"custom reflector in .ENI", customReflector, "/k/key.ENI", KeySaveStatus::CustomInEni,
         eniMessage},
        {"custom rotor in .ini", customRotor, "/k/key.ini", KeySaveStatus::CustomInIni, iniMessage},
        {"custom reflector in .ini", customReflector, "/k/key.INI", KeySaveStatus::CustomInIni,
         iniMessage},
        {"three custom rotors, reflector B", customWithB, "/k/key.tir",
         KeySaveStatus::TirNeedsCustom, tirMessage},
        {"two custom rotors", twoCustom, "/k/key.tir", KeySaveStatus::TirNeedsCustom, tirMessage},
        {"start-up machine", started, "/k/key.tir", KeySaveStatus::TirNeedsCustom, tirMessage},
        {"reflector A in .vmk", reflectorA, "/k/key.vmk", KeySaveStatus::ReflectorNeedsVmm,
         kReflectorNeedsVmmMessage},
        {"reflector A in .eni", reflectorA, "/k/key.eni", KeySaveStatus::ReflectorNeedsVmm,
         kReflectorNeedsVmmMessage},
        {"reflector D in .ini", reflectorD, "/k/key.ini", KeySaveStatus::ReflectorNeedsVmm,
         kReflectorNeedsVmmMessage},
        {"reflector D in .tir", reflectorD, "/k/key.tir", KeySaveStatus::ReflectorNeedsVmm,
         kReflectorNeedsVmmMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeySavePlan plan = PlanKeySave(c.path, c.machine);
        EXPECT_EQ(plan.Status, c.status);
        EXPECT_EQ(plan.RefusalMessage(), c.message);
        // A refused plan carries no bytes, so there is nothing a caller could write by mistake.
        EXPECT_TRUE(plan.Bytes.empty());
    }
    // The complete key file holds them all.
    EXPECT_EQ(PlanKeySave("/k/key.vmk", customWithB).Status, KeySaveStatus::Ready);
}

}  // namespace
}  // namespace vexmal
