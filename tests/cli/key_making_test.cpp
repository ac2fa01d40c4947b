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

MachineState Loaded(const std::string& path) {
    MachineState machine = StartedMachine();
    EXPECT_EQ(LoadKeyFromFile(path, machine).Status, KeyLoadStatus::Loaded) << path;
    return machine;
}

TEST(CliCreateKey, EmptyPasswordGivesTheWindowsWorkedExample) {
    const std::string commonPart =
        "Position rotors : D-04 T-20 X-24\n"
        "Réflecteur : C\n"
        "Rotors : II IV I\n"
        "Bague : W-23 I-09 N-14\n"
        "Tableau lettres : AY BO DJ EK GX HN LV PU QT RW\n"
        "Tableau lettres (numéros) : 01/25 02/15 04/10 05/11 07/24 08/14 12/22 16/21 17/20 "
        "18/23\n";
    const cli_testing::CliRun plain = RunCli({"createkey", "--password", ""});
    EXPECT_EQ(plain.ExitCode, 0) << plain.Err;
    EXPECT_EQ(plain.Out, commonPart);

    std::string custom = commonPart;
    custom.replace(custom.find("C\n"), 2, "Rp\n");
    custom.replace(custom.find("II IV I"), 7, "R2 R3 R1");
    custom =
        "R1 : G,Z QXRSKFLYBACZDUTHONIGEMWJVP\n"
        "R2 : V,D YWPDGIASBHFJTZUVXCMRKONQEL\n"
        "R3 : H,P XNZEWMLHQIGYDRBJPFAUVSOCKT\n"
        "Rp : QVMXNTIYGROUCEKSAJPFLBZDHW\n" +
        custom;
    const cli_testing::CliRun withCustom =
        RunCli({"createkey", "--custom", "--notches", "2", "--password="});
    EXPECT_EQ(withCustom.ExitCode, 0) << withCustom.Err;
    EXPECT_EQ(withCustom.Out, custom);
}

// The key file the tool writes holds the key the window's creation makes with the same choices.
TEST(CliCreateKey, SamePasswordGivesTheWindowsKey) {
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
        std::vector<std::string> arguments{"createkey", "-o", path, "--force"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const cli_testing::CliRun run = RunCli(arguments);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(run.Out, "");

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
    EXPECT_EQ(tir.ExitCode, 1);
    EXPECT_EQ(tir.Err, std::string("vexmal-cli: ") + kTirNeedsCustomMessage + "\n");
    const cli_testing::CliRun eni =
        RunCli({"createkey", "--custom", "-o", (folder.Path() / "key.eni").string()});
    EXPECT_EQ(eni.ExitCode, 1);
    EXPECT_EQ(eni.Err, std::string("vexmal-cli: ") + kCustomInEniMessage + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

    const cli_testing::CliRun written =
        RunCli({"createkey", "--custom", "-o", (folder.Path() / "key.tir").string()});
    EXPECT_EQ(written.ExitCode, 0) << written.Err;
    EXPECT_EQ(written.Err, "Clé écrite dans " + (folder.Path() / "ENIGMAT.INI").string() + "\n");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "ENIGMAT.INI"));
}

constexpr std::string_view kDayFive =
    " | 05 | B |  II   IV   V     |  02 21 12 |  AV BS CG DL FU HZ IN KM OW RX | EFG HJK LMN OPQ |";

TEST(CliImport, DayAndGroupFromATable) {
    const testing::TempFolder folder;
    const std::string table =
        folder.Write("table.txt", " Mai\r\n" + std::string(kDayFive) + "\r\n").string();
    const std::string key = (folder.Path() / "day5.vmk").string();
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
    generator.Schedule(PasswordKey("perso"));
    for (int n : {2, 4, 5}) {
        folder.Write("ROTOR" + std::to_string(n) + ".ROT",
                     *RotorFileBytes(DrawCustomRotor(generator, 1)));
    }
    folder.Write("REFB.REF", *ReflectorFileBytes(DrawCustomReflector(generator)));
    const cli_testing::CliRun personal = RunCli({"import", table, "--day", "5", "--personal",
                                                 folder.Path().string(), "-o", key, "--force"});
    ASSERT_EQ(personal.ExitCode, 0) << personal.Err;
    const MachineState machine = Loaded(key);
    EXPECT_EQ(machine.SlotRotor, (PerSlot<std::int16_t>{13, 12, 11}));
    EXPECT_EQ(machine.ReflectorChoice, 2);
    EXPECT_EQ(testing_support::Positions(machine), "EFG");
}

TEST(CliImport, FailuresGiveTheImportsMessages) {
    const testing::TempFolder folder;
    // Day 6: the line of day 5 with a bad fourth group.
    std::string daySix(kDayFive);
    daySix.replace(3, 2, "06");
    daySix.replace(88, 3, "o1q");
    const std::string table =
        folder.Write("table.txt", std::string(kDayFive) + "\r\n" + daySix + "\r\n").string();
    const std::string key = (folder.Path() / "key.vmk").string();
    const std::string rotor2 = (folder.Path() / "empty" / "ROTOR2.ROT").string();
    std::filesystem::create_directory(folder.Path() / "empty");

    const struct {
        std::vector<std::string> Arguments;
        std::string Message;
    } cases[]{
        {{"--day", "7"}, "Date non trouvée"},
        {{"--day", "6", "--group", "4"}, "Erreur format de fichier"},
        {{"--day", "5", "--personal", (folder.Path() / "empty").string()},
         "Fichier perso non trouvé : " + rotor2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"import", table, "-o", key};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const cli_testing::CliRun run = RunCli(arguments);
        EXPECT_EQ(run.ExitCode, 1) << c.Message;
        EXPECT_EQ(run.Err, "vexmal-cli: " + table + " : " + c.Message + "\n");
        EXPECT_FALSE(std::filesystem::exists(key)) << c.Message;
    }
    // Day 6's other groups are sound.
    const cli_testing::CliRun run =
        RunCli({"import", table, "-o", key, "--day", "6", "--group", "3"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(testing_support::Positions(Loaded(key)), "LMN");
}

}  // namespace
}  // namespace vexmal
