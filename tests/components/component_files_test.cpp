#include "components/component_files.h"

#include <gtest/gtest.h>

#include <string>

#include "components/file_io.h"
#include "components/rotor_editor.h"
#include "core/assert.h"
#include "temp_folder.h"

namespace vexmal {
namespace {

constexpr std::string_view kRotorIFile =
    "EJKCHBXJNQDICJKSHDAWGNFUEK\r\nUVWDWYZINQRTQXYERGASXNRTQK\r\nQ,Q\r\n";
// The first place sends A 24 places on to Y. The place of Y holds 'C', which is 2, and 24 + 2
// wraps round to 0, so Y comes back to A.
constexpr std::string_view kReflectorBFile = "YQSEMNFWHODVCXYTOKNGIBZMCU\r\n";

const std::string kForwardI = "EJKCHBXJNQDICJKSHDAWGNFUEK";
const std::string kInverseI = "UVWDWYZINQRTQXYERGASXNRTQK";

// Gives the caller its own copy with the built-in tables filled in. The machine that held them is
// local, so a test can change the result without touching another test.
ComponentCatalogue StartCatalogue() {
    MachineState machine;
    InitMachineTables(machine);
    return machine.Catalogue;
}

// Follows the whole path from the editor's letters through the bytes and a real file into a custom
// slot. Comparing with both the literal file and the built-in tables tells a writer fault from a
// reader fault.
TEST(RotorFile, RotorIEntrySavesLoadsAndMatchesTheBuiltinRotor) {
    RotorEditorEntry entry;
    const std::string wiring = "EKMFLGDQVZNTOWYHXUSPAIBRCJ";
    for (int i = 0; i < kLetters; ++i) entry.BoxLetters[i] = wiring.substr(i, 1);
    entry.WindowLetters = {"Q", "Q"};
    const std::optional<RotorWiring> rotor = BuildEditedRotor(entry);
    // ASSERT stops the test here, because the next step dereferences the optional.
    ASSERT_TRUE(rotor.has_value());
    const std::optional<std::string> bytes = RotorFileBytes(*rotor);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, kRotorIFile);

    testing::TempFolder folder;
    const auto path = folder.Path() / "rotor1.rot";
    ASSERT_EQ(WriteFileAtomically(path, *bytes).Status, FileWriteStatus::Ok);
    const FileReadResult read = ReadFileBytes(path, kTextFileSizeLimit);
    ASSERT_TRUE(read.Ok());

    ComponentCatalogue catalogue = StartCatalogue();
    // Slot 2 is used so that a wrong index shows: the flags of slots 1 and 3 must stay 0.
    ASSERT_EQ(LoadCustomRotorFile(catalogue, 2, read.Bytes), ComponentFileStatus::Ok);
    EXPECT_EQ(catalogue.CustomRotors[2].Forward, catalogue.BuiltinRotors[1].Forward);
    EXPECT_EQ(catalogue.CustomRotors[2].Inverse, catalogue.BuiltinRotors[1].Inverse);
    EXPECT_EQ(catalogue.CustomRotors[2].Notch1, "Q");
    EXPECT_EQ(catalogue.CustomRotors[2].Notch2, "Q");
    EXPECT_EQ(catalogue.CustomRotorLoaded[2], 1);
    EXPECT_EQ(catalogue.CustomRotorLoaded[1], 0);
    EXPECT_EQ(catalogue.CustomRotorLoaded[3], 0);
}

// One set of file bytes with the expected outcome. The notches are compared when Status is Ok; the
// refused cases leave them empty.
struct RotorCase {
    // Becomes part of the test name, so it must be unique within the suite and hold nothing but
    // letters, digits or underscores.
    const char* Name;
    std::string Bytes;
    ComponentFileStatus Status;
    std::string Notch1;
    std::string Notch2;
};

class RotorFileCases : public ::testing::TestWithParam<RotorCase> {};

TEST_P(RotorFileCases, ParsesOrRefuses) {
    const RotorCase& c = GetParam();
    const RotorFileResult result = ParseRotorFile(c.Bytes);
    // The status is settled before the early return below, so an unexpected refusal fails here
    // instead of ending the test quietly.
    ASSERT_EQ(result.Status, c.Status);
    if (!result.Ok()) return;
    const RotorWiring rotorI = StartCatalogue().BuiltinRotors[1];
    EXPECT_EQ(result.Wiring.Forward, rotorI.Forward);
    EXPECT_EQ(result.Wiring.Inverse, rotorI.Inverse);
    EXPECT_EQ(result.Wiring.Notch1, c.Notch1);
    EXPECT_EQ(result.Wiring.Notch2, c.Notch2);
}

// Ends right after the second line end, so alone it counts as two lines and is refused. One more
// "\r\n" makes an empty third line, which is accepted as no notches. It must stay below kForwardI
// and kInverseI, which are initialised first because they are defined first.
const std::string kWiringLines = kForwardI + "\r\n" + kInverseI + "\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, RotorFileCases,
    ::testing::Values(
        RotorCase{"CrLf", std::string(kRotorIFile), ComponentFileStatus::Ok, "Q", "Q"},
        RotorCase{"LfOnly", kForwardI + "\n" + kInverseI + "\nQ,Q\n", ComponentFileStatus::Ok, "Q",
                  "Q"},
        RotorCase{"CrOnly", kForwardI + "\r" + kInverseI + "\rQ,Q\r", ComponentFileStatus::Ok, "Q",
                  "Q"},
        RotorCase{"NoFinalLineEndAndExtraLinesIgnored", kWiringLines + "Q,Q\r\nXYZ XYZ\r\n",
                  ComponentFileStatus::Ok, "Q", "Q"},
        RotorCase{"LowerCaseNotches", kWiringLines + "q,r", ComponentFileStatus::Ok, "Q", "R"},
        RotorCase{"OneLetterNotch", kWiringLines + "E\r\n", ComponentFileStatus::Ok, "E", ""},
        RotorCase{"EmptyNotchLine", kWiringLines + "\r\n", ComponentFileStatus::Ok, "", ""},
        RotorCase{"ForwardLine27", kForwardI + "A\r\n" + kInverseI + "\r\nQ,Q\r\n",
                  ComponentFileStatus::LineTooLong, "", ""},
        RotorCase{"InverseLine27", kForwardI + "\r\n" + kInverseI + "A\r\nQ,Q\r\n",
                  ComponentFileStatus::LineTooLong, "", ""},
        RotorCase{"NotchLine4", kWiringLines + "Q,Q \r\n", ComponentFileStatus::LineTooLong, "",
                  ""},
        // A long line is reported even when a later one is also wrong.
        RotorCase{"LongBeatsBadCharacter", kForwardI + "AA\r\n?\r\n1\r\n",
                  ComponentFileStatus::LineTooLong, "", ""},
        RotorCase{"Empty", "", ComponentFileStatus::MissingLine, "", ""},
        RotorCase{"TwoLines", kWiringLines, ComponentFileStatus::MissingLine, "", ""},
        RotorCase{"LowerCaseWiring", "e" + kForwardI.substr(1) + "\r\n" + kInverseI + "\r\nQ,Q",
                  ComponentFileStatus::NotALetter, "", ""},
        RotorCase{"DigitInInverse", kForwardI + "\r\n" + kInverseI.substr(0, 25) + "7\r\nQ,Q",
                  ComponentFileStatus::NotALetter, "", ""},
        RotorCase{"NulInForward", std::string("AB\0D", 4) + "\r\n" + kInverseI + "\r\nQ,Q",
                  ComponentFileStatus::NotALetter, "", ""},
        RotorCase{"HighByteInForward",
                  "\xC9" + kForwardI.substr(1) + "\r\n" + kInverseI + "\r\nQ,Q",
                  ComponentFileStatus::NotALetter, "", ""},
        RotorCase{"DigitNotch", kWiringLines + "Q,5", ComponentFileStatus::NotALetter, "", ""},
        // Lines that read but would leave the machine unable to decipher what it enciphers.
        RotorCase{"InverseOfAnotherRotor",
                  kForwardI + "\r\n" + std::string(kLetters, 'A') + "\r\nQ,Q",
                  ComponentFileStatus::NotInverse, "", ""},
        RotorCase{"ForwardNotAPermutation",
                  std::string(kLetters, 'B') + "\r\n" + std::string(kLetters, 'B') + "\r\nQ,Q",
                  ComponentFileStatus::NotInverse, "", ""},
        // Judged once filled: the six places that the short lines leave 0 collide with them.
        RotorCase{"ShortLinesThatCollideWhenFilled",
                  std::string(20, 'D') + "\r\n" + std::string(20, 'X') + "\r\nQ,Q",
                  ComponentFileStatus::NotInverse, "", ""},
        RotorCase{"AccentedNotch", kWiringLines + "\xE9", ComponentFileStatus::NotALetter, "", ""}),
    [](const ::testing::TestParamInfo<RotorCase>& info) { return info.param.Name; });

// 'B' moves A on by 1 to B, and 'Z' moves B on by 25, which wraps 26 to 0, so to A. The swap
// undoes itself, which is why one table serves as both forward and inverse.
TEST(RotorFile, ShortLinesGiveZeroForMissingPlaces) {
    // A and B swapped both ways; the places the lines leave out wire each letter to itself.
    const RotorFileResult result = ParseRotorFile("BZ\r\nBZ\r\nQ,Q\r\n");
    ASSERT_TRUE(result.Ok());
    Displacements forward{};
    forward[0] = 1;
    forward[1] = 25;
    EXPECT_EQ(result.Wiring.Forward, forward);
    EXPECT_EQ(result.Wiring.Inverse, forward);
}

TEST(RotorFile, RefusedFilesLeaveTheCatalogueUntouched) {
    ComponentCatalogue catalogue = StartCatalogue();
    // Fills the slot first, so that a refused load that had overwritten part of it would differ
    // from the copy taken next.
    ASSERT_EQ(LoadCustomRotorFile(catalogue, 1, kRotorIFile), ComponentFileStatus::Ok);
    const ComponentCatalogue before = catalogue;
    // The refusals come at different points: a forward line of 27, a missing notch line, and an
    // '@' in the second line after a first line made up of letters.
    for (const std::string& bytes : {kForwardI + "A\r\n" + kInverseI + "\r\nQ,Q\r\n", kWiringLines,
                                     std::string("ZZZ\r\n") + "A@C\r\nQ,Q\r\n"}) {
        EXPECT_NE(LoadCustomRotorFile(catalogue, 1, bytes), ComponentFileStatus::Ok) << bytes;
        EXPECT_EQ(catalogue, before) << bytes;
    }
}

// Index 4 is no custom rotor: only a caller's bug passes it.
TEST(RotorFileDeathTest, IndexOutsideTheCustomRotorsIsACallersBug) {
    ComponentCatalogue catalogue = StartCatalogue();
#if VEXMAL_ASSERTIONS
    // The threadsafe style starts the test program afresh for the dying child instead of carrying
    // on from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(LoadCustomRotorFile(catalogue, 4, kRotorIFile), "customIndex >= 1");
    EXPECT_DEATH(StoreCustomRotor(catalogue, 0, catalogue.CustomRotors[1]), "customIndex >= 1");
#else
    // With assertions off, a bad index must change nothing. The load still answers Ok, so that
    // status alone does not show that a slot was filled; StoreCustomRotor answers false.
    const ComponentCatalogue before = catalogue;
    EXPECT_EQ(LoadCustomRotorFile(catalogue, 4, kRotorIFile), ComponentFileStatus::Ok);
    EXPECT_FALSE(StoreCustomRotor(catalogue, 0, catalogue.CustomRotors[1]));
    EXPECT_EQ(catalogue, before);
#endif
}

// Installing copies the rotor out of the catalogue, so a later load into the same slot must not
// alter the rotor already in the machine.
TEST(RotorFile, LoadingLeavesTheInstalledCopyAlone) {
    MachineState machine;
    InitMachineTables(machine);
    ASSERT_EQ(LoadCustomRotorFile(machine.Catalogue, 1, kRotorIFile), ComponentFileStatus::Ok);
    ASSERT_TRUE(InstallRotor(machine, RotorSlot::Left, kFirstCustomRotor, 0));
    const RotorWiring installed = machine.Installed[ControlIndex(RotorSlot::Left)];
    // Displacement 0 everywhere wires each letter to itself. That is its own inverse, so the file
    // is accepted, and it differs from rotor I, so a shared table would show.
    const std::string identity(kLetters, 'A');
    ASSERT_EQ(
        LoadCustomRotorFile(machine.Catalogue, 1, identity + "\r\n" + identity + "\r\nA,B\r\n"),
        ComponentFileStatus::Ok);
    EXPECT_EQ(machine.Installed[ControlIndex(RotorSlot::Left)], installed);
    EXPECT_EQ(machine.Catalogue.CustomRotors[1].Notch2, "B");
}

TEST(RotorFile, WriterRefusesWhatCouldNotBeReadBack) {
    RotorWiring rotor = ParseRotorFile(kRotorIFile).Wiring;
    ASSERT_TRUE(RotorFileBytes(rotor).has_value());
    RotorWiring noNotches = rotor;
    noNotches.Notch1.clear();
    noNotches.Notch2.clear();
    // Two empty notches are written as a lone comma, not as an empty line.
    EXPECT_EQ(RotorFileBytes(noNotches), kForwardI + "\r\n" + kInverseI + "\r\n,\r\n");

    RotorWiring outOfRange = rotor;
    // 26 is one above the highest value a letter can stand for, and the -1 below is one under the
    // lowest.
    outOfRange.Inverse[25] = 26;
    RotorWiring negative = rotor;
    negative.Forward[0] = -1;
    RotorWiring longNotch = rotor;
    longNotch.Notch2 = "QR";
    RotorWiring lowerNotch = rotor;
    lowerNotch.Notch1 = "q";
    RotorWiring notInverse = rotor;
    // A then holds 21 and B holds 20, so both lead to V. The values stay in range, which leaves
    // the refusal to the check that the tables undo each other.
    std::swap(notInverse.Inverse[0], notInverse.Inverse[1]);
    for (const RotorWiring& bad : {outOfRange, negative, longNotch, lowerNotch, notInverse}) {
        EXPECT_FALSE(RotorFileBytes(bad).has_value());
    }
}

TEST(ReflectorFile, ReflectorBReadsAndWritesTheExampleLine) {
    // Spelt out as numbers so that the writer is checked against something other than the built-in
    // table, which is compared separately below.
    const Displacements b{24, 16, 18, 4,  12, 13, 5, 22, 7, 14, 3,  21, 2,
                          23, 24, 19, 14, 10, 13, 6, 8,  1, 25, 12, 2,  20};
    EXPECT_EQ(ReflectorFileBytes(b), kReflectorBFile);
    ComponentCatalogue catalogue = StartCatalogue();
    ASSERT_EQ(LoadCustomReflectorFile(catalogue, kReflectorBFile), ComponentFileStatus::Ok);
    EXPECT_EQ(catalogue.CustomReflector, b);
    EXPECT_EQ(catalogue.CustomReflector, catalogue.BuiltinReflectors[kReflectorTableB]);
    EXPECT_EQ(catalogue.CustomReflectorLoaded, 1);
}

TEST(ReflectorFile, FaultsAreTypedAndLeaveTheCatalogueUntouched) {
    const std::string line = std::string(kReflectorBFile.substr(0, kLetters));
    // "YQS" is refused because A goes to Y, while the place of Y is left at 0 and leads back to Y,
    // not to A. A leading blank is not trimmed but refused as a character that is no letter.
    const struct {
        std::string Bytes;
        ComponentFileStatus Status;
    } cases[] = {
        {line + "A\r\n", ComponentFileStatus::LineTooLong},
        {"", ComponentFileStatus::MissingLine},
        {line.substr(0, 10) + "x\r\n", ComponentFileStatus::NotALetter},
        {" " + line.substr(1), ComponentFileStatus::NotALetter},
        // Every letter to the next: enciphers, but nothing can decipher it.
        {std::string(kLetters, 'B') + "\r\n", ComponentFileStatus::NotOwnInverse},
        {"YQS\r\n", ComponentFileStatus::NotOwnInverse},
    };
    ComponentCatalogue catalogue = StartCatalogue();
    const ComponentCatalogue before = catalogue;
    for (const auto& c : cases) {
        EXPECT_EQ(LoadCustomReflectorFile(catalogue, c.Bytes), c.Status) << c.Bytes;
        EXPECT_EQ(catalogue, before) << c.Bytes;
    }
}

TEST(ReflectorFile, ShortLineAndOtherLineEndsLoad) {
    // A and B paired; the places the line leaves out reflect each letter to itself.
    const ReflectorFileResult shortLine = ParseReflectorFile("BZ\n");
    ASSERT_TRUE(shortLine.Ok());
    Displacements expected{};
    expected[0] = 1;
    expected[1] = 25;
    EXPECT_EQ(shortLine.Table, expected);
    const ReflectorFileResult crOnly =
        ParseReflectorFile(std::string(kReflectorBFile.substr(0, 26)) + "\rJUNK");
    ASSERT_TRUE(crOnly.Ok());
    EXPECT_EQ(ReflectorFileBytes(crOnly.Table), kReflectorBFile);
}

TEST(ReflectorFile, WriterRefusesUnpairedEntries) {
    Displacements table{};
    table[7] = -1;
    EXPECT_FALSE(ReflectorFileBytes(table).has_value());
    // Taken round the alphabet, 26 would equal 0 and reflect the letter to itself, so this refusal
    // has to come from the range of the value.
    table[7] = 26;
    EXPECT_FALSE(ReflectorFileBytes(table).has_value());
    table.fill(1);  // every letter to the next
    EXPECT_FALSE(ReflectorFileBytes(table).has_value());
}

TEST(ComponentFileMessages, EveryFailureStartsWithTheIncorrectFileText) {
    EXPECT_EQ(ComponentFileMessage(ComponentFileStatus::LineTooLong), "Fichier incorrect");
    for (const ComponentFileStatus status :
         {ComponentFileStatus::MissingLine, ComponentFileStatus::NotALetter}) {
        const std::string_view message = ComponentFileMessage(status);
        // "Fichier incorrect" has 17 characters and the '\r' is the 18th, so these statuses must
        // add further text after it. A line that is too long gives the bare words.
        EXPECT_EQ(message.substr(0, 18), "Fichier incorrect\r") << message;
        EXPECT_GT(message.size(), 18u);
    }
    EXPECT_EQ(ComponentFileMessage(ComponentFileStatus::Ok), "");
}

}  // namespace
}  // namespace vexmal
