/*
 * Tests the import of one day's key from a key table, from finding the line to the machine it
 * leaves behind. Most cases write over columns of the day 5 line, import the result and compare
 * the KeySummary text. The outcomes fall into three kinds: the key is installed, the machine is
 * left untouched, or an error exit puts in the default key. BusyMachine gives the last two a
 * starting point where a change shows, and ExpectErrorExit checks the third. Later tests use real
 * files in a TempFolder, and PersonalImport fills one with component files that can be drawn again
 * for comparison.
 */
#include "keygen/key_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "components/component_files.h"
#include "keygen/key_fixtures.h"
#include "settings/plugboard.h"
#include "support/file_dialog_checks.h"
#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

namespace fs = std::filesystem;
using testing_support::kDayFive;
using testing_support::KeySummary;
using testing_support::StartedMachine;

// Day 5 as KeySummary writes it: rings 02 21 12 become the letters B U L, and HJK is the second
// position group.
constexpr const char* kDayFiveGroupTwo = "B | II IV V | BUL | AV BS CG DL FU HZ IN KM OW RX | HJK";
// With no cables in use, nothing stands between the third and fourth bars but one space.
constexpr const char* kDefaultKey = "B | I II III | AAA | | AAA";

// The line with `text` written over it from 1-based `column`; a longer text extends it.
std::string Overwrite(std::string_view line, std::size_t column, std::string_view text) {
    // `column` must be at least 1, as it is turned into an offset by subtracting 1. The text
    // replaces as many characters as it has, so later fields keep their columns: "04" at column 4
    // changes offsets 3 and 4 and nothing else. Padding with spaces comes first because replace
    // throws if its start is past the end.
    std::string result(line);
    if (result.size() < column - 1 + text.size()) result.resize(column - 1 + text.size(), ' ');
    result.replace(column - 1, text.size(), text);
    return result;
}

// Columns that serve as landmarks in this line: day 4, reflector 9, rotors 14, 19 and 24, rings
// 33, 36 and 39, cables from 45 in steps of 3, groups from 77 in steps of 4.
std::string DayFiveWith(std::size_t column, std::string_view text) {
    return Overwrite(kDayFive, column, text);
}

// The defaults leave personal components off, so tests that want them must pass both the flag and
// the folder.
KeyImportRequest Request(int day, int group, bool personal = false, fs::path folder = {}) {
    KeyImportRequest request;
    request.Day = day;
    request.Group = group;
    request.ImportPersonal = personal;
    request.PersonalFolder = std::move(folder);
    return request;
}

// A machine far from the default key, with every custom component flagged loaded, so that
// both an untouched machine and the error exit show.
MachineState BusyMachine() {
    MachineState machine = StartedMachine();
    KeystreamGenerator generator;
    KeyCreationOptions options;
    options.Source = KeySource::Password;
    options.Password = "busy";
    // Sets the custom flags that ExpectErrorExit wants to see cleared, and that an import without
    // personal components must leave at 1.
    options.CreateComponents = true;
    CreateKey(machine, generator, KeyBytes{}, options);
    return machine;
}

// `catalogueBefore` has to be copied before the import runs. The error exit clears the custom
// flags but must not touch the tables behind them, so the two are checked apart.
void ExpectErrorExit(const MachineState& machine, const ComponentCatalogue& catalogueBefore) {
    EXPECT_EQ(KeySummary(machine), kDefaultKey);
    // The summary shows the reflector's letter only, so the table in use is compared as well.
    EXPECT_EQ(machine.ReflectorTable, machine.Catalogue.BuiltinReflectors[kReflectorTableB]);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(machine.Catalogue.CustomRotorLoaded[n], 0) << n;
    EXPECT_EQ(machine.Catalogue.CustomReflectorLoaded, 0);
    // The custom tables keep their contents.
    EXPECT_EQ(machine.Catalogue.CustomRotors, catalogueBefore.CustomRotors);
    EXPECT_EQ(machine.Catalogue.CustomReflector, catalogueBefore.CustomReflector);
}

TEST(KeyTableImport, TheOpenDialogOffersKeyTables) {
    testing_support::ExpectDialog(DialogRequest(kImportKeyDialog, "/home/user/keys"),
                                  {"ImportKey", {"Table de clés (*.txt)", "*.txt"}, "txt"},
                                  "/home/user/keys");
}

// The number field takes exactly two digits from 01 to 26, so a padded, single or three-digit form
// gives no value instead of a near match. Rotor names are just as strict: "I " is refused, which
// means the caller has to cut the name out of its padded field first.
TEST(KeyTableFields, HelperConversions) {
    EXPECT_EQ(DaySearchText(5), "| 05 |");
    EXPECT_EQ(DaySearchText(31), "| 31 |");
    EXPECT_EQ(ShowIntToCharN3("01"), 1);
    EXPECT_EQ(ShowIntToCharN3("26"), 26);
    for (const char* bad : {"00", "27", "1", "1 ", " 1", "001", "", "0A", "99"}) {
        EXPECT_EQ(ShowIntToCharN3(bad), std::nullopt) << '"' << bad << '"';
    }
    EXPECT_EQ(RotIni("III"), 3);
    EXPECT_EQ(RotIni("V"), 5);
    for (const char* bad : {"ii", "IIII", " I", "I ", "VI", ""}) {
        EXPECT_EQ(RotIni(bad), std::nullopt) << '"' << bad << '"';
    }
    EXPECT_EQ(PersonalRotorPath("/opt/vx", 4), fs::path("/opt/vx/ROTOR4.ROT"));
    // The letter printed on the sheet picks the file name, in the same way as the rotor number
    // does above.
    EXPECT_EQ(PersonalReflectorPath("/opt/vx", ModelReflector::C), fs::path("/opt/vx/REFC.REF"));
    EXPECT_EQ(PersonalReflectorPath("/opt/vx", ModelReflector::B), fs::path("/opt/vx/REFB.REF"));
}

TEST(KeyTableImport, DayFiveGroupTwo) {
    MachineState machine = BusyMachine();
    int notified = 0;
    // Hooked up after BusyMachine has made its key, so the count covers the import alone. It must
    // end at 1: one notification for the whole key, not one for each slot.
    machine.PositionsChanged = [&] { ++notified; };
    const std::string table = "KEY SHEET\r\n" + std::string(kDayFive) + "\r\n";
    const KeyImportResult result = ImportKeyTableBytes(machine, table, Request(5, 2));
    ASSERT_EQ(result.Status, KeyImportStatus::Imported);
    EXPECT_TRUE(result.Messages().empty());
    EXPECT_TRUE(result.ClosesWindow());
    EXPECT_FALSE(result.ErrorExit());
    EXPECT_EQ(KeySummary(machine), kDayFiveGroupTwo);
    EXPECT_EQ(notified, 1);

    EXPECT_EQ(machine.ReflectorTable, machine.Catalogue.BuiltinReflectors[kReflectorTableB]);
    EXPECT_TRUE(PlugboardIsConsistent(machine));
    // Index 9 is the tenth cable, RX. X is its second letter, so the second end of the drawn cable
    // must sit at the socket of X.
    EXPECT_EQ(machine.PlugPairs[9].CableX2, PlugSocketCentreX(LetterToIndex("X")));
    EXPECT_EQ(machine.PlugPairs[9].CableY2, PlugRowY(LetterToIndex("X")));
    // Ten cables fill indexes 0 to 9, so the next entry must be free.
    EXPECT_FALSE(machine.PlugPairs[10].InUse());
    MachineState expected = StartedMachine();
    // Rotor IV with ring U, which is 21 on the sheet. The position is not set to J on this
    // machine, so only the Forward table is compared.
    InstallRotor(expected, RotorSlot::Middle, 4, LetterToIndex("U"));
    EXPECT_EQ(machine.Installed[ControlIndex(RotorSlot::Middle)].Forward,
              expected.Installed[ControlIndex(RotorSlot::Middle)].Forward);
    // Without personal components the custom catalogue stays as it was, flags included.
    EXPECT_EQ(machine.Catalogue.CustomReflectorLoaded, 1);
    // BusyMachine set these flags; an import that cleared them would lose the user's own
    // components.
    EXPECT_EQ(machine.Catalogue.CustomRotorLoaded[2], 1);
}

TEST(KeyTableImport, CablesKeepTheOrderOfTheLine) {
    MachineState machine = StartedMachine();
    // Replaces AV and BS, which frees those four letters; Y, E, J and T are not used by the other
    // eight cables, so the line stays valid. YE is out of alphabetical order on purpose: a reader
    // that sorted the letters would store E first.
    const std::string line = DayFiveWith(45, "YE JT");
    ASSERT_EQ(ImportKeyTableBytes(machine, line, Request(5, 1)).Status, KeyImportStatus::Imported);
    EXPECT_EQ(machine.PlugPairs[0].LetterA, LetterToIndex("Y"));
    EXPECT_EQ(machine.PlugPairs[0].LetterB, LetterToIndex("E"));
    EXPECT_EQ(machine.PlugPairs[1].LetterA, LetterToIndex("J"));
    // The plugboard works both ways, so E must lead to Y although the line says YE.
    EXPECT_EQ(machine.Plugboard[LetterToIndex("E")], LetterToIndex("Y"));
    EXPECT_EQ(testing_support::Positions(machine), "EFG");
}

TEST(KeyTableImport, AnyLineEndEndsALine) {
    for (const char* end : {"\r\n", "\r", "\n"}) {
        // If an end were not recognised, the day's line would be joined to the title and its day
        // field would not be in column 2, giving DateNotFound. The day 4 line checks that the
        // search goes on past a line for another day.
        const std::string table = std::string("title") + end + DayFiveWith(4, "04") + end +
                                  std::string(kDayFive) + end + "notes";
        MachineState machine = StartedMachine();
        EXPECT_EQ(ImportKeyTableBytes(machine, table, Request(5, 2)).Status,
                  KeyImportStatus::Imported);
        EXPECT_EQ(KeySummary(machine), kDayFiveGroupTwo);
    }
}

TEST(KeyTableImport, TheFirstLineOfTheDayWins) {
    // The two lines differ in the reflector alone, so C in the result shows that the first was
    // taken.
    const std::string table = DayFiveWith(9, "C") + "\r\n" + std::string(kDayFive) + "\r\n";
    MachineState machine = StartedMachine();
    ASSERT_EQ(ImportKeyTableBytes(machine, table, Request(5, 2)).Status, KeyImportStatus::Imported);
    EXPECT_EQ(machine.ReflectorChoice, ModelReflector::C);
    // A bad first line is not skipped for a good second one.
    const std::string badFirst = DayFiveWith(9, "b") + "\r\n" + std::string(kDayFive);
    EXPECT_EQ(ImportKeyTableBytes(machine, badFirst, Request(5, 2)).Status,
              KeyImportStatus::FormatError);
}

TEST(KeyTableImport, DayFieldMustMatchExactly) {
    // The field must read "| 05 |" in columns 2 to 7. The variants drop the leading zero, drop the
    // spaces, put a tab for a space, shift the line by one column, leave out the text, or stop
    // before the closing bar.
    const std::string variants[] = {
        DayFiveWith(2, "|  5 |"),
        DayFiveWith(2, "|05| "),
        DayFiveWith(3, "\t"),
        std::string(kDayFive.substr(1)),  // the day field starts in column 1
        "",
        "\r\n\r\n",
        " | 05",
    };
    for (const std::string& table : variants) {
        MachineState machine = BusyMachine();
        // A full copy to compare with. A day that is not found closes the window like a success
        // does, yet must not go through the error exit, so the old key has to survive.
        const MachineState before = machine;
        const KeyImportResult result = ImportKeyTableBytes(machine, table, Request(5, 1));
        EXPECT_EQ(result.Status, KeyImportStatus::DateNotFound) << '"' << table << '"';
        EXPECT_EQ(result.Messages(), std::vector<std::string>{"Date non trouvée"});
        EXPECT_TRUE(result.ClosesWindow());
        EXPECT_FALSE(result.ErrorExit());
        EXPECT_EQ(machine.Installed, before.Installed);
        EXPECT_EQ(machine.PlugPairs, before.PlugPairs);
        EXPECT_EQ(machine.Catalogue, before.Catalogue);
    }
    // Day 6 is looked for as "| 06 |", not found in a table of day 5 only.
    MachineState machine = StartedMachine();
    EXPECT_EQ(ImportKeyTableBytes(machine, kDayFive, Request(6, 1)).Status,
              KeyImportStatus::DateNotFound);
}

TEST(KeyTableImport, FormatErrorsEndInTheDefaultKey) {
    struct Case {
        const char* what;
        std::string line;
        int group;
        KeyTableFormatError error;
        std::size_t column;  // where the field at fault starts, or its bad letter
    };
    // Blanks columns 72 and 73, the tenth cable. Ten are required, so nine is an error rather than
    // a shorter list.
    const std::string noCableTen = DayFiveWith(72, "  ");
    // Rotor, ring and group faults report the first column of the field, even when a later
    // character is wrong. Cable faults report the letter itself: "RA" at 72 repeats the A of the
    // first cable, so the column is 73. A line cut to 60 characters stops after the H of HZ, so
    // the letter missing is at 61. A group number outside 1 to 4 has no place in the line and
    // gives column 0, even if more text follows.
    const Case cases[] = {
        {"small b", DayFiveWith(9, "b"), 1, KeyTableFormatError::Reflector, 9},
        {"reflector missing", DayFiveWith(9, " "), 1, KeyTableFormatError::Reflector, 9},
        {"four I", DayFiveWith(14, "IIII "), 1, KeyTableFormatError::RotorName, 14},
        {"five I", DayFiveWith(19, "IIIII"), 1, KeyTableFormatError::RotorName, 19},
        {"IV then a letter", DayFiveWith(24, "IVX  "), 1, KeyTableFormatError::RotorName, 24},
        {"name after a space", DayFiveWith(14, " II  "), 1, KeyTableFormatError::RotorName, 14},
        {"small rotor name", DayFiveWith(19, "iv"), 1, KeyTableFormatError::RotorName, 19},
        {"ring 00", DayFiveWith(33, "00"), 1, KeyTableFormatError::RingSetting, 33},
        {"ring 27", DayFiveWith(39, "27"), 1, KeyTableFormatError::RingSetting, 39},
        {"ring with a space", DayFiveWith(36, " 2"), 1, KeyTableFormatError::RingSetting, 36},
        {"nine cables", noCableTen, 1, KeyTableFormatError::Cable, 72},
        {"line ends in the cables", std::string(kDayFive.substr(0, 60)), 1,
         KeyTableFormatError::Cable, 61},
        {"letter twice", DayFiveWith(72, "RA"), 1, KeyTableFormatError::Cable, 73},
        {"letter twice in one cable", DayFiveWith(45, "AA"), 1, KeyTableFormatError::Cable, 46},
        {"small cable letter", DayFiveWith(48, "bS"), 1, KeyTableFormatError::Cable, 48},
        {"group 4 empty", std::string(kDayFive.substr(0, 88)), 4,
         KeyTableFormatError::PositionGroup, 89},
        {"small position", DayFiveWith(81, "hJK"), 2, KeyTableFormatError::PositionGroup, 81},
        {"group 0", std::string(kDayFive), 0, KeyTableFormatError::PositionGroup, 0},
        {"group 5", std::string(kDayFive) + " ABC", 5, KeyTableFormatError::PositionGroup, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parser is first checked alone, then through the import, which must pass on the same
        // error and column.
        EXPECT_EQ(ParseKeyTableLine(c.line, c.group).Error, c.error);
        EXPECT_EQ(ParseKeyTableLine(c.line, c.group).Column, c.column);
        // Made anew for each case, because the error exit of the case before has already put in
        // the default key.
        MachineState machine = BusyMachine();
        const ComponentCatalogue catalogueBefore = machine.Catalogue;
        const KeyImportResult result = ImportKeyTableBytes(machine, c.line, Request(5, c.group));
        EXPECT_EQ(result.Status, KeyImportStatus::FormatError);
        EXPECT_EQ(result.FormatError, c.error);
        EXPECT_EQ(result.FormatErrorColumn, c.column);
        EXPECT_TRUE(result.ErrorExit());
        // The user sees the general text; the kind of error and its column stay in the result's
        // own fields.
        EXPECT_EQ(result.Messages(), std::vector<std::string>{"Erreur format de fichier"});
        ExpectErrorExit(machine, catalogueBefore);
    }
}

TEST(KeyTableImport, FieldFaultsNameTheFieldInFrench) {
    // The column has to tell which field of its kind is meant. Rotors start at 14, 19 and 24 and
    // take five columns, while rings start at 33, 36 and 39 and take two. For cables, 73 is 28
    // past column 45, and 28 / 3 = 9, so it lies in the tenth. Group 4 starts at 77 + 3 * 4 = 89.
    // Column 0 stands for a bad group number, so the text names no column.
    const struct {
        KeyTableFormatError Error;
        std::size_t Column;
        const char* Text;
    } cases[]{
        {KeyTableFormatError::Reflector, 9, "colonne 9, réflecteur : B ou C attendu"},
        {KeyTableFormatError::RotorName, 14,
         "colonnes 14 à 18, rotor de gauche : I, II, III, IV ou V suivi d'une espace attendu"},
        {KeyTableFormatError::RotorName, 24,
         "colonnes 24 à 28, rotor de droite : I, II, III, IV ou V suivi d'une espace attendu"},
        {KeyTableFormatError::RingSetting, 36,
         "colonnes 36 et 37, bague du milieu : 01 à 26 attendu"},
        {KeyTableFormatError::Cable, 73,
         "colonne 73, câble 10 : une majuscule attendue, qu'aucun câble précédent de la ligne "
         "n'utilise"},
        {KeyTableFormatError::Cable, 45,
         "colonne 45, câble 1 : une majuscule attendue, qu'aucun câble précédent de la ligne "
         "n'utilise"},
        {KeyTableFormatError::PositionGroup, 89,
         "colonnes 89 à 91, groupe de positions 4 : trois majuscules attendues"},
        {KeyTableFormatError::PositionGroup, 0, "groupe de positions : 1 à 4 attendu"},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyTableFieldFault(c.Error, c.Column), c.Text);
}

TEST(KeyTableImport, FieldsThatAreAccepted) {
    struct Case {
        const char* what;
        std::string line;
        int group;
        const char* key;
    };
    // A rotor name ends at its first space, so "III I" reads as III, whereas "IVX" is an error.
    // Ring "01 26" leaves the third ring at 12, which gives AZL. A bad group 2 does no harm when
    // group 1 is asked for, and the closing bar is not needed. In the last case replace counts
    // from 0, unlike DayFiveWith, so offset 9 means columns 10 to 13, between the reflector and
    // the first rotor.
    const Case cases[] = {
        {"rings 01 and 26", DayFiveWith(33, "01 26"), 2,
         "B | II IV V | AZL | AV BS CG DL FU HZ IN KM OW RX | HJK"},
        {"the same rotor twice", DayFiveWith(14, "V  "), 1,
         "B | V IV V | BUL | AV BS CG DL FU HZ IN KM OW RX | EFG"},
        {"more text after the name", DayFiveWith(24, "III I"), 1,
         "B | II IV III | BUL | AV BS CG DL FU HZ IN KM OW RX | EFG"},
        {"other groups not read", DayFiveWith(81, "h?\t"), 1,
         "B | II IV V | BUL | AV BS CG DL FU HZ IN KM OW RX | EFG"},
        {"group 4 ends the line", std::string(kDayFive.substr(0, 91)), 4,
         "B | II IV V | BUL | AV BS CG DL FU HZ IN KM OW RX | OPQ"},
        {"unread columns hold anything", DayFiveWith(1, "x").replace(9, 4, "\xff\t?!"), 3,
         "B | II IV V | BUL | AV BS CG DL FU HZ IN KM OW RX | LMN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MachineState machine = StartedMachine();
        EXPECT_EQ(ImportKeyTableBytes(machine, c.line, Request(5, c.group)).Status,
                  KeyImportStatus::Imported);
        EXPECT_EQ(KeySummary(machine), c.key);
    }
}

TEST(KeyTableImport, CutLinesAreReadOnlyUpToTheirEnd) {
    // Group 1 ends in column 79: every shorter prefix lacks a field, every longer one is whole.
    for (std::size_t length = 0; length <= kDayFive.size(); ++length) {
        // A string of its own, so that its size marks the end: a reader that relied on fixed
        // columns would run past it instead of finding the rest of the day 5 line.
        const std::string line(kDayFive.substr(0, length));
        EXPECT_EQ(ParseKeyTableLine(line, 1).Ok(), length >= 79) << length;
        MachineState machine = StartedMachine();
        const KeyImportStatus status = ImportKeyTableBytes(machine, line, Request(5, 1)).Status;
        // The day field closes with the bar in column 7, so a shorter prefix has no day to match.
        // From 7 to 78 characters the day is found but a later field is cut, which is a format
        // error.
        if (length < 7) {
            EXPECT_EQ(status, KeyImportStatus::DateNotFound) << length;
        } else {
            EXPECT_EQ(status,
                      length >= 79 ? KeyImportStatus::Imported : KeyImportStatus::FormatError)
                << length;
        }
    }
}

TEST(KeyTableImport, TableThatCannotBeReadChangesNothing) {
    MachineState machine = BusyMachine();
    const MachineState before = machine;
    const KeyImportResult result = ImportKeyTable(
        machine, fs::temp_directory_path() / "vexmal-no-such-table.txt", Request(5, 1));
    EXPECT_EQ(result.Status, KeyImportStatus::CannotReadTable);
    EXPECT_EQ(result.ReadStatus, FileReadStatus::NotFound);
    // Unlike a day that is not found, a table that cannot be read leaves the window open, with one
    // message to show.
    EXPECT_FALSE(result.ClosesWindow());
    EXPECT_EQ(result.Messages().size(), 1u);
    EXPECT_FALSE(result.Messages()[0].empty());
    EXPECT_EQ(machine.Installed, before.Installed);
    EXPECT_EQ(machine.Catalogue, before.Catalogue);
}

// ---- Personal components ----

class TempFolder {
  public:
    // The process id keeps apart test programs running at the same time, and the counter keeps
    // apart folders within one process. The object owns its folder, so it must not be copied: the
    // first copy destroyed would delete the folder under the other.
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("vexmal-keytable-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code, remove_all reports a failed removal there instead of throwing a
        // filesystem error out of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }
    void Write(const std::string& name, std::string_view bytes) const {
        // Binary mode keeps CR and LF as given. Opening empties an existing file, so a second
        // Write replaces the first, and the temporary stream is closed at the end of the
        // statement, before a test reads the file.
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

  private:
    fs::path path_;
};

// ---- Reading the table from a file ----

// The file search finds what the search in bytes finds, whatever the line ends and wherever
// the pieces of the read cut them (a first line of 16 KiB - 1 puts its CR LF across a cut).
TEST(KeyTableFile, FindsTheSameLineAsTheBytes) {
    TempFolder folder;
    for (const char* end : {"\r\n", "\r", "\n"}) {
        // The long title fills offsets 0 to 16382. A CR then sits at 16383, the last byte of the
        // first 16 KiB, and its LF at 16384, the first byte of the next. The short title keeps
        // everything in one piece.
        for (const std::size_t titleLength : {std::size_t{5}, std::size_t{16 * 1024 - 1}}) {
            const std::string table = std::string(titleLength, 't') + end + DayFiveWith(4, "04") +
                                      end + std::string(kDayFive) + end + "notes";
            folder.Write("table.txt", table);
            const DayLineSearch found = FindDayLineInFile(folder.Path() / "table.txt", 5);
            ASSERT_TRUE(found.Ok());
            EXPECT_EQ(found.Line, FindDayLine(table, 5)) << titleLength;
            const DayLineSearch absent = FindDayLineInFile(folder.Path() / "table.txt", 6);
            // A day that is not in the table is no read error: the search is Ok and the line is
            // empty.
            EXPECT_TRUE(absent.Ok());
            EXPECT_FALSE(absent.Line);
        }
    }
    // A last line without an end is a line too.
    folder.Write("table.txt", std::string("title\r\n") + std::string(kDayFive));
    // Here the line itself is compared, without the CR LF or any part of the title.
    EXPECT_EQ(FindDayLineInFile(folder.Path() / "table.txt", 5).Line, kDayFive);
}

// A huge table costs only the lines up to the day's; a day that only comes after the search
// limit is refused, and a pipe or a device is never read.
TEST(KeyTableFile, ReadsNoFurtherThanTheDaysLine) {
    TempFolder folder;
    const fs::path huge = folder.Path() / "huge.txt";
    folder.Write("huge.txt", std::string(kDayFive) + "\r\n");
    // Grows the file to 2 GiB with zero bytes after the day's line. The uintmax_t matters, as 2 <<
    // 30 does not fit in a 32-bit int. The size alone must not cause a refusal, since the line
    // lies at the very start.
    fs::resize_file(huge, std::uintmax_t{2} << 30);
    MachineState machine = StartedMachine();
    EXPECT_EQ(ImportKeyTable(machine, huge, Request(5, 2)).Status, KeyImportStatus::Imported);
    EXPECT_EQ(KeySummary(machine), kDayFiveGroupTwo);

    const fs::path late = folder.Path() / "late.txt";
    // The dashes use up the whole search limit, so the day's line starts two bytes beyond it. The
    // answer must be TooLarge and not DateNotFound, because the rest of the table was never
    // searched.
    folder.Write("late.txt",
                 std::string(kKeyTableSearchLimit, '-') + "\r\n" + std::string(kDayFive) + "\r\n");
    MachineState busy = BusyMachine();
    const MachineState before = busy;
    const KeyImportResult result = ImportKeyTable(busy, late, Request(5, 2));
    EXPECT_EQ(result.Status, KeyImportStatus::CannotReadTable);
    EXPECT_EQ(result.ReadStatus, FileReadStatus::TooLarge);
    EXPECT_EQ(
        result.Messages(),
        std::vector<std::string>{"Fichier trop grand : au plus 1 Mio pour ce genre de fichier"});
    EXPECT_EQ(busy.Installed, before.Installed);

    const fs::path pipe = folder.Path() / "pipe.txt";
    // Opening a pipe for reading normally waits for a writer, and there is none, so an import that
    // did so would hang the test. /dev/zero would never come to an end.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& path : {pipe, fs::path("/dev/zero")}) {
        EXPECT_EQ(ImportKeyTable(busy, path, Request(5, 2)).ReadStatus,
                  FileReadStatus::NotRegularFile);
    }
    // One machine serves for all the refusals, so this also shows that none of them changed it.
    EXPECT_EQ(busy.Installed, before.Installed);
}

// Personal files with distinct wirings: rotor n is drawn from the password "rotor n".
RotorWiring PersonalRotor(int n) {
    KeystreamGenerator generator;
    generator.Schedule(PasswordKey("rotor " + std::to_string(n)));
    // The second argument goes 2, 1, 2, 1, 2 for rotors 1 to 5, so the files are not all drawn
    // with the same value. A new generator in each call makes the result depend on n alone, which
    // lets a test draw the rotor again to compare it with what was imported.
    return DrawCustomRotor(generator, n % 2 + 1);
}

// The name serves as the password, so "B" and "C" give different reflectors, and a later call with
// the same name gives the expected value again.
Displacements PersonalReflector(const std::string& name) {
    KeystreamGenerator generator;
    generator.Schedule(PasswordKey(name));
    return DrawCustomReflector(generator);
}

// Each test gets its own fixture object and so its own folder, which means it may delete or spoil
// files without affecting the others.
class PersonalImport : public ::testing::Test {
  protected:
    void SetUp() override {
        // Writes all five rotors although one line uses at most three, so that a mix-up of rotor
        // number and slot shows as wrong wiring instead of a missing file.
        for (int n = 1; n <= 5; ++n) folder_.Write(LoadRot(n), *RotorFileBytes(PersonalRotor(n)));
        folder_.Write("REFB.REF", *ReflectorFileBytes(PersonalReflector("B")));
        folder_.Write("REFC.REF", *ReflectorFileBytes(PersonalReflector("C")));
    }

    // The line must keep its day field at 05, as the request always asks for day 5.
    KeyImportResult Import(MachineState& machine, std::string_view line, int group = 2) {
        return ImportKeyTableBytes(machine, line, Request(5, group, true, folder_.Path()));
    }

    TempFolder folder_;
};

TEST_F(PersonalImport, NamedRotorsAndReflectorComeFromTheFolder) {
    MachineState machine = StartedMachine();
    const KeyImportResult result = Import(machine, DayFiveWith(9, "C"));
    ASSERT_EQ(result.Status, KeyImportStatus::Imported);
    EXPECT_EQ(KeySummary(machine), "P | P1 P2 P3 | BUL | AV BS CG DL FU HZ IN KM OW RX | HJK");

    const ComponentCatalogue& catalogue = machine.Catalogue;
    // Index 0 is unused because custom rotors are numbered 1 to 3. They are filled by slot, not by
    // the number in the file name: custom rotor 2 gets the wiring of ROTOR4.ROT.
    const int fileOfCustom[] = {0, 2, 4, 5};  // II, IV, V from left to right
    for (int n = 1; n <= 3; ++n) {
        const RotorWiring file = PersonalRotor(fileOfCustom[n]);
        EXPECT_EQ(catalogue.CustomRotors[n].Forward, file.Forward) << n;
        EXPECT_EQ(catalogue.CustomRotors[n].Notch2, file.Notch2) << n;
        EXPECT_EQ(catalogue.CustomRotorLoaded[n], 1) << n;
    }
    EXPECT_EQ(catalogue.CustomReflector, PersonalReflector("C"));
    EXPECT_EQ(catalogue.CustomReflectorLoaded, 1);
    EXPECT_EQ(machine.ReflectorTable, PersonalReflector("C"));

    // The right slot holds custom rotor 3 with the table's ring L.
    MachineState expected = machine;
    // Custom rotors are numbered from 11 when installed, so 13 is custom rotor 3, shown as P3 in
    // the summary.
    InstallRotor(expected, RotorSlot::Right, 13, LetterToIndex("L"));
    EXPECT_EQ(machine.Installed[ControlIndex(RotorSlot::Right)],
              expected.Installed[ControlIndex(RotorSlot::Right)]);

    MachineState withB = StartedMachine();
    // The unchanged line names reflector B, so REFB.REF must be read this time.
    ASSERT_EQ(Import(withB, kDayFive).Status, KeyImportStatus::Imported);
    EXPECT_EQ(withB.Catalogue.CustomReflector, PersonalReflector("B"));
}

TEST_F(PersonalImport, MissingRotorFileNamesOnlyItsPath) {
    // Day 5 uses rotors II, IV and V, so this is the middle one.
    fs::remove(folder_.Path() / "ROTOR4.ROT");
    MachineState machine = BusyMachine();
    const ComponentCatalogue before = machine.Catalogue;
    const KeyImportResult result = Import(machine, kDayFive);
    EXPECT_EQ(result.Status, KeyImportStatus::PersonalFileMissing);
    EXPECT_TRUE(result.ErrorExit());
    EXPECT_EQ(result.PersonalFile, folder_.Path() / "ROTOR4.ROT");
    // One message, with no general format error after it, although the error exit has run.
    EXPECT_EQ(result.Messages(),
              std::vector<std::string>{"Fichier perso non trouvé : " +
                                       (folder_.Path() / "ROTOR4.ROT").string()});
    // ROTOR2.ROT was readable, yet custom rotor 1 is not half replaced.
    ExpectErrorExit(machine, before);
}

TEST_F(PersonalImport, RejectedFilesShowTwoMessages) {
    struct Case {
        const char* file;
        std::string bytes;
    };
    // Each name is a file that day 5 calls for: reflector B or rotor II, IV or V. A faulty
    // ROTOR1.ROT would not be read. "a pipe" is not file content but a mark for the branch below.
    // A wiring of twenty-six equal letters sends the whole alphabet to one letter, so there is no
    // way back through it.
    const Case cases[] = {
        {"REFB.REF", std::string(27, 'A') + "\r\n"},
        {"ROTOR5.ROT", "ABC\r\nABC\r\n"},
        {"ROTOR2.ROT", std::string(26, 'A') + "\r\n" + std::string(26, 'A') + "\r\nA,BC\r\n"},
        {"REFB.REF", ""},
        {"ROTOR4.ROT", "a pipe"},
        // Files that read but would leave the machine unable to decipher.
        {"ROTOR4.ROT", std::string(26, 'B') + "\r\n" + std::string(26, 'B') + "\r\nA,B\r\n"},
        {"REFB.REF", std::string(26, 'B') + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Writes all seven files again, since the framework calls SetUp once for the test and not
        // for each case. Otherwise the fault of one case would still be there in the next.
        SetUp();
        if (c.bytes == "a pipe") {
            // mkfifo fails if the name is taken, so the regular file has to go first.
            std::filesystem::remove(folder_.Path() / c.file);
            ASSERT_EQ(::mkfifo((folder_.Path() / c.file).c_str(), 0600), 0);
        } else {
            folder_.Write(c.file, c.bytes);
        }
        MachineState machine = BusyMachine();
        const ComponentCatalogue before = machine.Catalogue;
        const KeyImportResult result = Import(machine, kDayFive);
        EXPECT_EQ(result.Status, KeyImportStatus::PersonalFileRejected);
        EXPECT_EQ(result.PersonalFile, folder_.Path() / c.file);
        // "Fichier incorrect", perhaps with a second line that says why; then the error exit's.
        const std::vector<std::string> messages = result.Messages();
        ASSERT_EQ(messages.size(), 2u);
        // The reason, if there is one, follows a CR. Without a CR, find gives npos and substr
        // keeps the whole message, so both forms pass.
        EXPECT_EQ(messages[0].substr(0, messages[0].find('\r')), "Fichier incorrect");
        EXPECT_EQ(messages[1], "Erreur format de fichier");
        // Files that were read before the rejected one must not have reached the catalogue either.
        ExpectErrorExit(machine, before);
        // The next case's files are written afresh, and a pipe would wait for a reader.
        fs::remove(folder_.Path() / c.file);
    }
}

TEST_F(PersonalImport, LineErrorsComeBeforeTheFiles) {
    // Rotor II is on the line, so an import that opened files first would report this one as
    // missing. The bad ring must win, which shows that the whole line is checked before the folder
    // is used.
    fs::remove(folder_.Path() / "ROTOR2.ROT");
    MachineState machine = StartedMachine();
    EXPECT_EQ(Import(machine, DayFiveWith(33, "00")).Status, KeyImportStatus::FormatError);
}

}  // namespace
}  // namespace vexmal
