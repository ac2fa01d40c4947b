// createkey and import through the real binary, against the model's key creation and import.

#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "components/component_files.h"
#include "keyfiles/key_files.h"
#include "keyfiles/key_fixtures.h"
#include "keygen/key_creation.h"

namespace vexmal {
namespace {

using cli_testing::RunCli;
using testing_support::StartedMachine;

// Loads a key file over a freshly started machine, so nothing from an earlier load can reach the
// comparison. The check is EXPECT because ASSERT returns without a value and so only compiles in a
// void function. After a failed load the machine still comes back, and the caller's own
// comparisons may then fail too; the path printed here tells which file was at fault.
MachineState Loaded(const std::string& path) {
    MachineState machine = StartedMachine();
    EXPECT_EQ(LoadKeyFromFile(path, machine).Status, KeyLoadStatus::Loaded) << path;
    return machine;
}

// The key file the tool writes holds the key the window's creation makes with the same choices.
TEST(CliCreateKey, SamePasswordGivesTheWindowsKey) {
    // The options are filled by position, so a case that sets a late member must spell out the
    // ones before it: --no-positions alone needs the 10 for the cables before its false. --custom
    // alone stands for one notch, as the 1 at the end of its row shows, and --notches 2 changes
    // that to 2. The -1 after --cables has to be taken as a value although it begins with a dash.
    const struct {
        std::vector<std::string> Arguments;
        KeyCreationOptions Options;
    } cases[]{
        {{"--password", "clé du jour"}, {KeySource::Password, "clé du jour"}},
        {{"--password", "x", "--cables", "-1"}, {KeySource::Password, "x", -1}},
        {{"--password", "x", "--cables", "0"}, {KeySource::Password, "x", 0}},
        {{"--password", "x", "--cables", "13"}, {KeySource::Password, "x", 13}},
        {{"--password", "x", "--no-positions"}, {KeySource::Password, "x", 10, false}},
        {{"--password", "x", "--custom"}, {KeySource::Password, "x", 10, true, true, 1}},
        {{"--password", "x", "--custom", "--notches", "2", "--no-positions"},
         {KeySource::Password, "x", 10, false, true, 2}},
    };
    const testing::TempFolder folder;
    const std::string path = (folder.Path() / "created.vmk").string();
    for (const auto& c : cases) {
        // The same path serves every case, so from the second one on the file already exists and
        // --force is what lets the run replace it.
        std::vector<std::string> arguments{"createkey", "-o", path, "--force"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const cli_testing::CliRun run = RunCli(arguments);
        // ASSERT ends the whole test, remaining cases included: without a key file from this run,
        // the comparison below would read the previous case's key.
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Out, "");

        // Machine and generator are new for each case, because CreateKey works on both and a
        // reused generator could carry one case's draws into the next.
        MachineState expected = StartedMachine();
        KeystreamGenerator generator;
        CreateKey(expected, generator, KeyBytes{}, c.Options);
        SCOPED_TRACE(c.Arguments.back());
        keyfiles_testing::ExpectSameKey(Loaded(path), expected);
    }
}

TEST(CliCreateKey, RandomKeysDifferAndFormatsRefuseWhatTheyCannotHold) {
    const cli_testing::CliRun first = RunCli({"createkey", "--custom"});
    const cli_testing::CliRun second = RunCli({"createkey", "--custom"});
    EXPECT_EQ(first.ExitCode, 0);
    EXPECT_NE(first.Out.find("Rotors : R"), std::string::npos) << first.Out;
    EXPECT_NE(first.Out, second.Out);

    const testing::TempFolder folder;
    const cli_testing::CliRun tir =
        RunCli({"createkey", "-o", (folder.Path() / "key.tir").string()});
    // Exit code 2 marks a request that cannot be met as asked, and its message ends with this
    // pointer to the help. Failures that lie in an input file exit with 1 and carry no such line,
    // as the import tests below show.
    const std::string hint = "\nEssayez « vexmal-cli createkey --help ».\n";
    EXPECT_EQ(tir.ExitCode, 2);
    EXPECT_EQ(tir.Err, std::string("vexmal-cli: ") + kTirNeedsCustomMessage + hint);
    const cli_testing::CliRun eni =
        RunCli({"createkey", "--custom", "-o", (folder.Path() / "key.eni").string()});
    EXPECT_EQ(eni.ExitCode, 2);
    EXPECT_EQ(eni.Err, std::string("vexmal-cli: ") + kCustomInEniMessage + hint);
    // This has to come before the accepted run below, which writes into the same folder. It shows
    // that both refusals happened before any file was created.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

    const cli_testing::CliRun written =
        RunCli({"createkey", "--custom", "-o", (folder.Path() / "key.tir").string()});
    EXPECT_EQ(written.ExitCode, 0) << written.Err;
    // Asked for key.tir, the tool writes ENIGMAT.INI in that folder, so the message gives the name
    // actually written and not the one requested. It goes to standard error even though the run
    // succeeds.
    EXPECT_EQ(written.Err, "Clé écrite dans " + (folder.Path() / "ENIGMAT.INI").string() + "\n");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "ENIGMAT.INI"));
}

// The fields sit at fixed columns, which the failure test below relies on when it overwrites them.
// Counting from 1, the day is at 4, the reflector at 9, the rotors at 14, 19 and 24, the first
// cable at 45 and the fourth group at 89. Changing the spacing here shifts the columns expected in
// the messages.
constexpr std::string_view kDayFive =
    " | 05 | B |  II   IV   V     |  02 21 12 |  AV BS CG DL FU HZ IN KM OW RX | EFG HJK LMN OPQ |";

TEST(CliImport, DayAndGroupFromATable) {
    const testing::TempFolder folder;
    // The heading line makes the import search for its day instead of taking the first line of the
    // file.
    const std::string table =
        folder.Write("table.txt", " Mai\r\n" + std::string(kDayFive) + "\r\n").string();
    const std::string key = (folder.Path() / "day5.vmk").string();
    // Group 2 of the line is HJK, hence the positions H-08 J-10 K-11 below. The rings 02 21 12
    // come out as B, U and L, and the cable AV as 01/22.
    const cli_testing::CliRun run =
        RunCli({"import", table, "--day", "5", "--group", "2", "-o", key});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const cli_testing::CliRun shown = RunCli({"showkey", key});
    EXPECT_EQ(shown.Out,
              "Position rotors : H-08 J-10 K-11\n"
              "Réflecteur : B\n"
              "Rotors : II IV V\n"
              "Bague : B-02 U-21 L-12\n"
              "Tableau lettres : AV BS CG DL FU HZ IN KM OW RX\n"
              "Tableau lettres (numéros) : 01/22 02/19 03/07 04/12 06/21 08/26 09/14 11/13 "
              "15/23 18/24\n");

    // Group 1 is the default; the personal files replace the three rotors and reflector B.
    KeystreamGenerator generator;
    // A fixed password makes the drawn wirings the same on every run. The three rotors and the
    // reflector come from one generator in sequence, so reordering the draws changes the files'
    // contents.
    generator.Schedule(PasswordKey("perso"));
    for (int n : {2, 4, 5}) {
        folder.Write("ROTOR" + std::to_string(n) + ".ROT",
                     *RotorFileBytes(DrawCustomRotor(generator, 1)));
    }
    folder.Write("REFB.REF", *ReflectorFileBytes(DrawCustomReflector(generator)));
    // The key file was already written by the first import, hence --force. Leaving out --group is
    // deliberate: the positions EFG checked below are the first group of the line.
    const cli_testing::CliRun personal = RunCli({"import", table, "--day", "5", "--personal",
                                                 folder.Path().string(), "-o", key, "--force"});
    ASSERT_EQ(personal.ExitCode, 0) << personal.Err;
    const MachineState machine = Loaded(key);
    EXPECT_EQ(machine.SlotRotor, (PerSlot<std::int16_t>{13, 12, 11}));
    EXPECT_EQ(machine.ReflectorChoice, ModelReflector::Custom);
    EXPECT_EQ(testing_support::Positions(machine), "EFG");
}

// Each failure is reported under the name of the file at fault, a format error with the field
// of the day's line that failed.
TEST(CliImport, FailuresNameTheFileAndTheFieldAtFault) {
    const testing::TempFolder folder;
    // Day 6: the line of day 5 with a bad fourth group; day 7 with a bad middle rotor; day 8
    // with a letter used twice in the cables; day 9 with reflector C.
    const auto dayFiveWith = [](const char* day, std::size_t column, const char* text) {
        // Columns count from 1, as in the error messages, hence the minus one. The text overwrites
        // exactly its own length, so the fields after it stay in place: "VI   " at column 19
        // covers columns 19 to 23, turning IV into VI and leaving the V at 24 alone. A shorter
        // text would leave part of the old field behind.
        std::string line(kDayFive);
        line.replace(3, 2, day);
        line.replace(column - 1, std::string_view(text).size(), text);
        return line;
    };
    const std::string table =
        folder
            .Write("table.txt", std::string(kDayFive) + "\r\n" + dayFiveWith("06", 89, "o1q") +
                                    "\r\n" + dayFiveWith("07", 19, "VI   ") + "\r\n" +
                                    dayFiveWith("08", 51, "CA") + "\r\n" +
                                    dayFiveWith("09", 9, "C") + "\r\n")
            .string();
    const std::string key = (folder.Path() / "key.vmk").string();
    const std::filesystem::path empty = folder.Path() / "empty";
    std::filesystem::create_directory(empty);
    // Personal files: ROTOR2 sound, ROTOR4 short of its third line, ROTOR5 and REFB sound,
    // REFC with a line too long.
    const std::filesystem::path personal = folder.Path() / "personal";
    std::filesystem::create_directory(personal);
    KeystreamGenerator generator;
    generator.Schedule(PasswordKey("perso"));
    for (int n : {2, 5}) {
        WriteFileAtomically(personal / ("ROTOR" + std::to_string(n) + ".ROT"),
                            *RotorFileBytes(DrawCustomRotor(generator, 1)));
    }
    WriteFileAtomically(personal / "ROTOR4.ROT", "BCDEFGHIJKLMNOPQRSTUVWXYZA\r\n");
    // One letter more than the 26 of the alphabet. Only day 9 uses reflector C, so this file plays
    // no part in the day 5 cases.
    WriteFileAtomically(personal / "REFC.REF", std::string(27, 'A') + "\r\n");
    const std::string rotor4 = (personal / "ROTOR4.ROT").string();

    // Err leaves out the leading "vexmal-cli: ", which the check below adds. A format error has a
    // second line with the details, and that line's prefix is written out in the case. In the last
    // case ROTOR2 reads well, so the error falls on ROTOR4.
    const struct {
        std::vector<std::string> Arguments;
        std::string Err;
    } cases[]{
        {{"--day", "10"}, table + " : Date non trouvée\n"},
        {{"--day", "6", "--group", "4"},
         table + " : Erreur format de fichier\nvexmal-cli: " + table +
             " : ligne du jour 06, colonnes 89 à 91, groupe de positions 4 : trois majuscules "
             "attendues\n"},
        {{"--day", "7"},
         table + " : Erreur format de fichier\nvexmal-cli: " + table +
             " : ligne du jour 07, colonnes 19 à 23, rotor du milieu : I, II, III, IV ou V suivi "
             "d'une espace attendu\n"},
        {{"--day", "8"},
         table + " : Erreur format de fichier\nvexmal-cli: " + table +
             " : ligne du jour 08, colonne 52, câble 3 : une majuscule attendue, qu'aucun câble "
             "précédent de la ligne n'utilise\n"},
        {{"--day", "5", "--personal", empty.string()},
         "Fichier perso non trouvé : " + (empty / "ROTOR2.ROT").string() + "\n"},
        {{"--day", "5", "--personal", personal.string()},
         rotor4 + " : Fichier incorrect\nvexmal-cli: " + rotor4 + " : Le fichier est incomplet.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"import", table, "-o", key};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const cli_testing::CliRun run = RunCli(arguments);
        EXPECT_EQ(run.ExitCode, 1) << c.Err;
        EXPECT_EQ(run.Err, "vexmal-cli: " + c.Err);
        // A failed import must leave no key behind. The path is shared and these runs have no
        // --force, so a file left by one case would disturb the later ones.
        EXPECT_FALSE(std::filesystem::exists(key)) << c.Err;
    }

    // A personal file that cannot be read is named too.
    const std::filesystem::path folderAsFile = folder.Path() / "folder";
    // Creates a folder that bears the rotor file's name: the path exists but is not a regular
    // file, which is a different failure from the missing file tested above.
    std::filesystem::create_directories(folderAsFile / "ROTOR2.ROT");
    const std::string rotor2 = (folderAsFile / "ROTOR2.ROT").string();
    const cli_testing::CliRun unreadable =
        RunCli({"import", table, "-o", key, "--day", "5", "--personal", folderAsFile.string()});
    EXPECT_EQ(unreadable.ExitCode, 1);
    EXPECT_EQ(unreadable.Err, "vexmal-cli: " + rotor2 +
                                  " : Fichier incorrect\nvexmal-cli: " + rotor2 + " : " +
                                  FileReadMessage(FileReadStatus::NotRegularFile, 0) + "\n");

    // The reflector file is named when the rotors are sound.
    WriteFileAtomically(personal / "ROTOR4.ROT", *RotorFileBytes(DrawCustomRotor(generator, 1)));
    // ROTOR4 has just been replaced by a sound file, so the import gets past the rotors and
    // reaches the reflector. Day 9 asks for reflector C and therefore for REFC.REF.
    const std::string refc = (personal / "REFC.REF").string();
    const cli_testing::CliRun reflector =
        RunCli({"import", table, "-o", key, "--day", "9", "--personal", personal.string()});
    EXPECT_EQ(reflector.ExitCode, 1);
    EXPECT_EQ(reflector.Err, "vexmal-cli: " + refc + " : Fichier incorrect\n");

    // Day 6's other groups are sound.
    const cli_testing::CliRun run =
        RunCli({"import", table, "-o", key, "--day", "6", "--group", "3"});
    // The bad fourth group does not spoil day 6 for the others. This is the first import here that
    // writes the key file, and it needs no --force because the failures before it left nothing
    // there.
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(testing_support::Positions(Loaded(key)), "LMN");
}

}  // namespace
}  // namespace vexmal
