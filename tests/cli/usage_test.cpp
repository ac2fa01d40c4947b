// Help and bad usage of vexmal-cli through the real binary.

#include <gtest/gtest.h>

#include "cli/cli_run.h"

namespace vexmal {
namespace {

using cli_testing::RunCli;

TEST(CliUsage, HelpOnEveryCommand) {
    for (const std::string command :
         {"encipher", "createkey", "import", "showkey", "convert", "keysheet"}) {
        const cli_testing::CliRun run = RunCli({command, "--help"});
        EXPECT_EQ(run.ExitCode, 0) << command;
        EXPECT_EQ(run.Out.rfind("Utilisation : vexmal-cli " + command, 0), 0u) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
    const cli_testing::CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_NE(run.Out.find("keysheet"), std::string::npos);
}

TEST(CliUsage, BadUsageExitsWithTwoAndWritesNothingElse) {
    const testing::TempFolder folder;
    const std::string key = (folder.Path() / "key.vmk").string();
    const std::string table = folder.Write("table.txt", "").string();
    const std::vector<std::vector<std::string>> cases{
        {},
        {"decipher"},
        {"encipher", "--rotor", "I II III"},
        {"encipher", "--rotors"},
        {"encipher", "--rotors", "I II"},
        {"encipher", "--rotors", "I II VI"},
        {"encipher", "--rings", "AB"},
        {"encipher", "--rings", "01 02 27"},
        {"encipher", "--rings", "00 02 03"},
        {"encipher", "--positions", "AB1"},
        {"encipher", "--reflector", "A"},
        {"encipher", "--plugs", "AB C"},
        {"encipher", "--plugs", "AB C1"},
        {"encipher", "--groups", "-1"},
        {"encipher", "--width", "6x"},
        {"encipher", "--groups", "5", "--groups", "5"},
        {"encipher", "--space-as-x=yes"},
        {"encipher", "--key", (folder.Path() / "key.tir").string()},
        {"encipher", "--key", (folder.Path() / "key.Vmk").string()},
        {"createkey", "--cables", "14"},
        {"createkey", "--cables", "-2"},
        {"createkey", "--notches", "3"},
        {"createkey", "-o", (folder.Path() / "key.txt").string()},
        {"createkey", "extra"},
        {"import", table, "-o", key},
        {"import", table, "--day", "32", "-o", key},
        {"import", table, "--day", "5", "--group", "5", "-o", key},
        {"import", table, "--day", "5"},
        {"import", "--day", "5", "-o", key},
        {"showkey"},
        {"showkey", key, key},
        {"convert", key},
        {"keysheet"},
        {"keysheet", "--month", "2026-13"},
        {"keysheet", "--month", "2026-5"},
        {"keysheet", "--month", "0000-05"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const cli_testing::CliRun run = RunCli(arguments, "AAAAA");
        std::string shown;
        for (const std::string& argument : arguments) shown += argument + " ";
        EXPECT_EQ(run.ExitCode, 2) << shown << run.Err;
        EXPECT_EQ(run.Out, "") << shown;
        EXPECT_NE(run.Err, "") << shown;
    }
    EXPECT_FALSE(std::filesystem::exists(key));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "key.txt"));
}

TEST(CliUsage, PlugLetterUsedTwiceIsBadInput) {
    for (const char* plugs : {"AB BC", "AA", "AB CD EF GH IJ KL MN OP QR ST UV WX YZ ZA"}) {
        const cli_testing::CliRun run = RunCli({"encipher", "--plugs", plugs}, "AAAAA");
        EXPECT_EQ(run.ExitCode, 1) << plugs;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("vexmal-cli: Lettre branchée deux fois : ", 0), 0u) << run.Err;
    }
}

TEST(CliUsage, OutputThatCannotBeWrittenIsBadInput) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string startup = std::string(VEXMAL_TEST_DATA) + "/keyfiles/startup.vmk";
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"encipher"},
                                                      {"showkey", startup},
                                                      {"keysheet", "--month", "2026-01"},
                                                      {"createkey"}}) {
        const cli_testing::CliRun run = RunCli(arguments, "AAAAA", "/dev/full");
        EXPECT_EQ(run.ExitCode, 1) << arguments.front();
        EXPECT_EQ(run.Err, "vexmal-cli: Erreur d'écriture de la sortie\n") << arguments.front();
    }
}

}  // namespace
}  // namespace vexmal
