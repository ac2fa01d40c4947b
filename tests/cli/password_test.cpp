// Passwords of createkey and keysheet through the real binary: what is refused, and the
// password file that keeps a password off the command line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli/cli_run.h"

namespace vexmal {
namespace {

using cli_testing::RunCli;

// Both commands print to standard output and give the same bytes again for the same password,
// which the comparisons between runs below depend on.
const std::vector<std::string> kCreateKey{"createkey", "--no-positions"};
const std::vector<std::string> kKeySheet{"keysheet", "--month", "2026-02"};

// A password the command refuses: with these options and this standard input, the exit code and
// a part of the message.
struct PasswordRefusal {
    std::vector<std::string> Options;
    std::string Input;
    int ExitCode;
    std::string Message;
};

std::vector<std::string> With(std::vector<std::string> command,
                              const std::vector<std::string>& options) {
    command.insert(command.end(), options.begin(), options.end());
    return command;
}

TEST(CliPassword, CharactersOutsideWindows1252AreRefusedByName) {
    const struct {
        std::string Password;
        std::string Named;  // in the message
    } cases[]{
        {"secret\u03a9\u03a9", "\u00ab \u03a9 \u00bb (U+03A9), caract\u00e8re 7"},
        {"\u0416\u0416", "(U+0416), caract\u00e8re 1"},
        {"\u65e5\u672c", "(U+65E5)"},
        {"secret\U0001F511", "(U+1F511)"},
        // The character alone, not the stray continuation bytes after it.
        {"secret\u2aeb\xAB\xAB", "\u00ab \u2aeb \u00bb (U+2AEB), caract\u00e8re 7"},
        {"secret\u0085", "U+0085, caract\u00e8re 7"},
        {"secret\xC1\x81", "UTF-8 valide (caract\u00e8re 7, octet 0xC1)"},  // overlong "A"
        {"secret\xED\xA0\x80", "octet 0xED"},                               // a surrogate
        {"secret\xE2\x82", "octet 0xE2"},                                   // truncated
        {"secret\x80", "octet 0x80"},
    };
    const testing::TempFolder folder;
    for (const auto& c : cases) {
        const std::string file = folder.Write("password", c.Password + "\n").string();
        for (const std::vector<std::string>& command : {kCreateKey, kKeySheet}) {
            for (const std::vector<std::string>& option :
                 {std::vector<std::string>{"--password", c.Password}, {"--password-file", file}}) {
                const cli_testing::CliRun run = RunCli(With(command, option));
                SCOPED_TRACE(command.front() + " " + option.front() + " " + c.Named);
                // On the command line it is bad usage; in a file, bad data named by the file.
                const bool inFile = option.front() == "--password-file";
                EXPECT_EQ(run.ExitCode, inFile ? 1 : 2);
                EXPECT_EQ(run.Out, "");
                EXPECT_NE(run.Err.find(c.Named), std::string::npos) << run.Err;
                EXPECT_EQ(run.Err.find("secret"), std::string::npos) << run.Err;
                EXPECT_EQ(run.Err.find("Essayez") == std::string::npos, inFile) << run.Err;
                if (inFile) {
                    EXPECT_NE(run.Err.find(file + " : "), std::string::npos) << run.Err;
                }
            }
        }
    }
    // The code page's own letters are passwords like any other.
    const cli_testing::CliRun accepted =
        RunCli(With(kCreateKey, {"--password", "\u20ac\u0153\u00ff"}));
    EXPECT_EQ(accepted.ExitCode, 0) << accepted.Err;
}

TEST(CliPassword, FileAndStandardInputGiveTheirFirstLine) {
    const testing::TempFolder folder;
    for (const std::vector<std::string>& command : {kCreateKey, kKeySheet}) {
        const std::string expected = RunCli(With(command, {"--password", "cl\u00e9"})).Out;
        const std::string other = RunCli(With(command, {"--password", "cl"})).Out;
        ASSERT_NE(expected, "");
        ASSERT_NE(expected, other);
        for (const std::string& bytes : {std::string("cl\u00e9\r\nnot the password\n"),
                                         std::string("cl\u00e9\n"), std::string("cl\u00e9")}) {
            const std::string file = folder.Write("password.txt", bytes).string();
            const cli_testing::CliRun fromFile = RunCli(With(command, {"--password-file", file}));
            EXPECT_EQ(fromFile.ExitCode, 0) << fromFile.Err;
            EXPECT_EQ(fromFile.Out, expected) << command.front();
            const cli_testing::CliRun fromInput =
                RunCli(With(command, {"--password-file", "-"}), bytes);
            EXPECT_EQ(fromInput.Out, expected) << command.front();
        }
    }

    const std::string file = folder.Write("p", "x").string();
    // A named pipe that nobody writes to would keep the command waiting.
    const std::string pipe = (folder.Path() / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const PasswordRefusal failures[]{
        {{"--password", "x", "--password-file", file}, "", 2, "ne vont pas ensemble"},
        {{"--password-file", (folder.Path() / "none").string()},
         "",
         1,
         (folder.Path() / "none").string() + " : Impossible d'ouvrir le fichier"},
        {{"--password-file", "-"},
         std::string(5000, 'a') + "\n",
         1,
         "entrée standard : la première ligne dépasse 4096 octets"},
        {{"--password-file", pipe}, "", 1, pipe + " : Ce nom ne désigne pas un fichier ordinaire"},
        {{"--password-file"}, "", 2, "valeur manquante"},
    };
    for (const auto& c : failures) {
        const cli_testing::CliRun run = RunCli(With(kCreateKey, c.Options), c.Input);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << c.Message;
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
    // A line of the limit is still a password.
    EXPECT_EQ(RunCli(With(kCreateKey, {"--password-file", "-"}), std::string(4096, 'a')).ExitCode,
              0);
}

// An empty password would give everyone the same key (the README's "pass show … |" when pass
// fails, a password file left empty), so no command takes one.
TEST(CliPassword, AnEmptyPasswordIsRefused) {
    const testing::TempFolder folder;
    const std::string empty = folder.Write("empty", "").string();
    const std::string blankFirstLine = folder.Write("blank", "\r\nsecond line\n").string();
    const PasswordRefusal cases[]{
        {{"--password", ""}, "", 2, "--password : le mot de passe est vide"},
        {{"--password="}, "", 2, "--password : le mot de passe est vide"},
        {{"--password-file", "-"}, "", 1, "entrée standard : la première ligne est vide"},
        {{"--password-file", "-"}, "\n", 1, "entrée standard : la première ligne est vide"},
        {{"--password-file", empty}, "", 1, empty + " : la première ligne est vide"},
        {{"--password-file", blankFirstLine}, "", 1, blankFirstLine + " : la première ligne"},
    };
    for (const std::vector<std::string>& command : {kCreateKey, kKeySheet}) {
        for (const auto& c : cases) {
            const cli_testing::CliRun run = RunCli(With(command, c.Options), c.Input);
            SCOPED_TRACE(command.front() + " " + c.Message);
            EXPECT_EQ(run.ExitCode, c.ExitCode);
            EXPECT_EQ(run.Out, "");
            EXPECT_NE(run.Err.find("vexmal-cli: " + c.Message), std::string::npos) << run.Err;
        }
    }
}

}  // namespace
}  // namespace vexmal
