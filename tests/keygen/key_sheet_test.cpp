/*
 * Checks that key sheet lines written by KeySheetLine are read back by the key table import, and
 * that the example files on disk match what the program generates. Days are drawn from a keystream
 * or parsed from the fixture line, printed, and parsed again one position group at a time. EntryOf
 * builds the entry expected for a day and a group, which the round trips compare with the parsed
 * one. The last tests read the shipped files themselves and import one day with and without
 * personal components.
 */
#include "keygen/key_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "components/file_io.h"
#include "keygen/example_files.h"
#include "keygen/key_fixtures.h"

namespace vexmal {
namespace {

namespace fs = std::filesystem;
using testing_support::KeySummary;
using testing_support::StartedMachine;

const fs::path kExamples = VEXMAL_EXAMPLES_DIR;

// Groups are numbered from 1 but stored from 0, so `group` must be at least 1: group 3 takes
// Groups[2].
KeyTableEntry EntryOf(const KeySheetDay& day, int group) {
    KeyTableEntry entry;
    entry.ReflectorChoice = day.ReflectorChoice;
    entry.SlotRotor = day.SlotRotor;
    entry.Rings = day.Rings;
    entry.Cables = day.Cables;
    entry.Positions = day.Groups[group - 1];
    return entry;
}

TEST(KeySheet, LineHasTheLayoutTheImportReads) {
    KeySheetDay day;
    day.Day = 5;
    // One parse gives one position group, so it takes four to fill the day. The other fields come
    // from the same columns in each pass and are just overwritten.
    for (int group = 1; group <= 4; ++group) {
        const KeyTableLineResult parsed = ParseKeyTableLine(testing_support::kDayFive, group);
        ASSERT_TRUE(parsed.Ok()) << group;
        day.ReflectorChoice = parsed.Entry.ReflectorChoice;
        day.SlotRotor = parsed.Entry.SlotRotor;
        day.Rings = parsed.Entry.Rings;
        day.Cables = parsed.Entry.Cables;
        day.Groups[group - 1] = parsed.Entry.Positions;
    }
    EXPECT_EQ(KeySheetLine(day), testing_support::kDayFive);
}

TEST(KeySheet, DrawnDaysReadBackInEveryGroup) {
    for (const char* password : {"", "x", "sheet"}) {
        KeystreamGenerator generator;
        generator.Schedule(PasswordKey(password));
        const KeySheetDay day = DrawKeySheetDay(generator, 31);
        const std::string line = KeySheetLine(day);
        // The line has no line end here, so the search must also accept a day line that ends with
        // the text.
        EXPECT_EQ(FindDayLine(line, 31), line);
        for (int group = 1; group <= 4; ++group) {
            const KeyTableLineResult parsed = ParseKeyTableLine(line, group);
            ASSERT_TRUE(parsed.Ok()) << password << " group " << group;
            EXPECT_EQ(parsed.Entry, EntryOf(day, group)) << password << " group " << group;
        }
    }
}

TEST(KeySheet, DayIsTheKeyCreationWithTenCables) {
    KeystreamGenerator generator;
    generator.Schedule(KeyBytes{});
    const KeySheetDay day = DrawKeySheetDay(generator, 1);
    MachineState machine = StartedMachine();
    // The braces leave the request at its defaults. These have to ask for day 1, as the line holds
    // no other day.
    ASSERT_EQ(ImportKeyTableBytes(machine, KeySheetLine(day), {}).Status,
              KeyImportStatus::Imported);
    // The empty password's created key, with its positions as group 1.
    EXPECT_EQ(KeySummary(machine), "C | II IV I | WIN | AY BO DJ EK GX HN LV PU QT RW | DTX");
    // The summary shows one group; this catches a draw that repeats it for the next.
    EXPECT_NE(day.Groups[1], day.Groups[0]);
}

TEST(KeySheet, SheetFindsEveryDayOnceAndNothingElse) {
    std::vector<KeySheetDay> days;
    for (int d = 1; d <= 31; ++d) days.push_back(example_files::ExampleDay(d));
    const std::string sheet = KeySheetBytes("Titre | 01 |", days);
    for (int d = 1; d <= 31; ++d) {
        EXPECT_EQ(FindDayLine(sheet, d), KeySheetLine(days[d - 1])) << d;
    }
    int dayLines = 0;
    for (std::string_view line : SplitLines(sheet)) {
        // Recognises a day line by its bars alone: offsets 1-2 hold "| " and offsets 5-6 hold "
        // |", with the two day digits between them left unchecked. A stray or doubled line with a
        // wrong number therefore still counts. The size test comes first because substr throws
        // when its start lies past the end.
        if (line.size() > 7 && line.substr(1, 2) == "| " && line.substr(5, 2) == " |") ++dayLines;
    }
    EXPECT_EQ(dayLines, 31);
    // The first LF must directly follow a CR. A sheet with no line end fails too, since npos + 1
    // wraps to 0.
    EXPECT_EQ(sheet.find('\n'), sheet.find("\r\n") + 1);
}

TEST(ShippedExamples, AreWhatTheGeneratorMakes) {
    for (const example_files::ExampleFile& file : example_files::ExampleFiles()) {
        const FileReadResult read =
            ReadFileBytes(kExamples / file.RelativePath, kTextFileSizeLimit);
        ASSERT_TRUE(read.Ok()) << file.RelativePath << ": run keygen_make_examples";
        EXPECT_EQ(read.Bytes, file.Bytes) << file.RelativePath << ": run keygen_make_examples";
    }
}

// The component files shipped are ones the program reads.
TEST(ShippedExamples, PersonalFilesAreReadable) {
    // Without the count, a list with no component files would pass the loop unchecked.
    int components = 0;
    for (const example_files::ExampleFile& file : example_files::ExampleFiles()) {
        const std::string name = file.RelativePath;
        if (name.ends_with(".ROT")) {
            EXPECT_TRUE(ParseRotorFile(file.Bytes).Ok()) << name;
        } else if (name.ends_with(".REF")) {
            EXPECT_TRUE(ParseReflectorFile(file.Bytes).Ok()) << name;
        } else {
            continue;
        }
        ++components;
    }
    EXPECT_EQ(components, 7);
}

TEST(ShippedExamples, ImportADayWithThePersonalComponents) {
    const fs::path table = kExamples / example_files::kKeyTableName;
    const fs::path folder = kExamples / example_files::kPersonalFolder;
    const KeySheetDay day = example_files::ExampleDay(17);

    MachineState plain = StartedMachine();
    KeyImportRequest request;
    request.Day = 17;
    request.Group = 3;
    const KeyImportResult imported = ImportKeyTable(plain, table, request);
    ASSERT_EQ(imported.Status, KeyImportStatus::Imported);
    EXPECT_EQ(imported.Entry, EntryOf(day, 3));
    EXPECT_EQ(plain.SlotRotor, day.SlotRotor);

    MachineState personal = StartedMachine();
    // The request keeps day 17 and group 3, so the two machines can be compared field by field.
    request.ImportPersonal = true;
    request.PersonalFolder = folder;
    ASSERT_EQ(ImportKeyTable(personal, table, request).Status, KeyImportStatus::Imported);
    EXPECT_EQ(personal.ReflectorChoice, ModelReflector::Custom);
    // The built-in rotor number on the sheet names the personal file; the wiring read from it
    // lands in custom rotor 1, the left one.
    const int leftRotor = day.SlotRotor[ControlIndex(RotorSlot::Left)];
    const RotorFileResult leftFile = ParseRotorFile(
        ReadFileBytes(PersonalRotorPath(folder, leftRotor), kTextFileSizeLimit).Bytes);
    ASSERT_TRUE(leftFile.Ok());
    EXPECT_EQ(personal.Catalogue.CustomRotors[1].Forward, leftFile.Wiring.Forward);
    EXPECT_EQ(personal.Installed[ControlIndex(RotorSlot::Middle)].Position,
              day.Groups[2][ControlIndex(RotorSlot::Middle)]);
    // Same rings, positions and cables; only the components differ.
    EXPECT_EQ(personal.RingSetting, plain.RingSetting);
    EXPECT_EQ(personal.PlugPairs, plain.PlugPairs);
}

}  // namespace
}  // namespace vexmal
