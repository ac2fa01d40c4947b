// vexmal-cli encipher through the real binary.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "cli/cli_run.h"
#include "settings/plugboard.h"
#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

using cli_testing::LampsOf;
using cli_testing::LettersOnly;
using cli_testing::RunCli;
using testing_support::StartedMachine;

// Twenty-six letters make one full turn of the right rotor and, in groups of five, five groups and
// a single letter over.
const std::string k26 = std::string(26, 'A');

struct TextCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Input;
    std::string Output;
};

TEST(CliEncipher, LampLettersAndLayout) {
    const std::string daySix = "AV BS CG DL FU HZ IN KM OW RX";
    // Width counts characters, blanks included: 11 holds 5 + 1 + 5, while 10 has room for one
    // group only. With groups off, the same 10 holds ten letters. The literal after \xE9 is split
    // because the escape would otherwise take in the following a as another hexadecimal digit.
    const std::vector<TextCase> cases{
        {"start-up key", {}, "AAAAA", "BDZGO\n"},
        {"twenty-six", {}, k26, "BDZGO WCXLT KSBTM CDLPB MUQOF X\n"},
        {"lower case and the rest skipped",
         {},
         "a-a a,\r\na\xE9"
         "a",
         "BDZGO\n"},
        {"rings as letters", {"--rings", "BBB"}, "AAAAA", "EWTYX\n"},
        {"rings spaced", {"--rings", "B B B"}, "AAAAA", "EWTYX\n"},
        {"rings as numbers", {"--rings", "02 02 02"}, "AAAAA", "EWTYX\n"},
        {"no groups", {"--groups", "0"}, k26, "BDZGOWCXLTKSBTMCDLPBMUQOFX\n"},
        {"groups of three", {"--groups=3"}, "AAAAAAA", "BDZ GOW C\n"},
        {"lines of two groups", {"--width", "11"}, k26, "BDZGO WCXLT\nKSBTM CDLPB\nMUQOF X\n"},
        {"ten characters hold one group", {"--width", "10"}, "AAAAAAAAAAA", "BDZGO\nWCXLT\nK\n"},
        {"no groups in lines",
         {"--groups", "0", "--width", "10"},
         k26,
         "BDZGOWCXLT\nKSBTMCDLPB\nMUQOFX\n"},
        {"one line",
         {"--groups", "0", "--width", "0"},
         k26 + k26 + k26,
         LampsOf(StartedMachine(), k26 + k26 + k26) + "\n"},
        {"spaces skipped", {}, "A A", "BD\n"},
        {"spaces as X", {"--space-as-x"}, "A A", LampsOf(StartedMachine(), "AXA") + "\n"},
        {"nothing to play prints nothing", {}, "12 ,;\n", ""},
        {"empty input prints nothing", {}, "", ""},
        {"a whole key left to right",
         {"--rotors", "II IV V", "--rings", "02 21 12", "--reflector", "B", "--plugs", daySix,
          "--positions", "HJK"},
         "RENDEZ-VOUS A MIDI X PONT NEUF\n",
         "WCESO VNHNE OAWBO SYIYX XTSC\n"},
        {"deciphering is enciphering from the same start",
         {"--rotors", "ii iv v", "--rings", "bul", "--reflector", "b", "--plugs", daySix,
          "--positions", "hjk"},
         "WCESO VNHNE OAWBO SYIYX XTSC\n",
         "RENDE ZVOUS AMIDI XPONT NEUF\n"},
        {"reflector C",
         {"--reflector", "C"},
         "AAAAA",
         [] {
             MachineState machine = StartedMachine();
             SelectReflector(machine, ModelReflector::C);
             return LampsOf(machine, "AAAAA") + "\n";
         }()},
    };
    for (const TextCase& c : cases) {
        std::vector<std::string> arguments{"encipher"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const cli_testing::CliRun run = RunCli(arguments, c.Input);
        EXPECT_EQ(run.ExitCode, 0) << c.Name << ": " << run.Err;
        EXPECT_EQ(run.Out, c.Output) << c.Name;
        EXPECT_EQ(run.Err, "") << c.Name;
    }
}

// Windows read left to right. From ADU four letters pass ADV, AEW and BFX to BFY: the middle rotor
// moves on two letters running and takes the left one along with its second step. From ZEW one
// letter moves all three, Z wrapping to A.
TEST(CliEncipher, EndPositionsGoToTheErrorStream) {
    const struct {
        std::vector<std::string> Arguments;
        std::string Input;
        std::string Windows;
    } cases[]{
        {{}, "AAAAA", "AAF\n"},
        {{}, k26, "ABA\n"},
        {{"--positions", "ADU"}, "AAAA", "BFY\n"},  // the double step
        {{"--positions", "Z E W"}, "A", "AFX\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"encipher", "--end-positions"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const cli_testing::CliRun run = RunCli(arguments, c.Input);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Err, c.Windows) << c.Input;
    }
}

// The inputs add up to five letters: two from the first file, two from standard input where the
// dash stands, one from the second file. One unbroken group of five shows that a change of input
// starts no new group.
TEST(CliEncipher, FilesAndStandardInputFormOneText) {
    const testing::TempFolder folder;
    const std::string first = folder.Write("first.txt", "aa\r\n").string();
    const std::string second = folder.Write("second.txt", "a").string();

    const cli_testing::CliRun files = RunCli({"encipher", first, "-", second}, "A,a");
    EXPECT_EQ(files.ExitCode, 0) << files.Err;
    EXPECT_EQ(files.Out, "BDZGO\n");

    const cli_testing::CliRun input = RunCli({"encipher", "--groups", "0"}, "aaaaa");
    EXPECT_EQ(input.Out, "BDZGO\n");

    const std::string missing = (folder.Path() / "missing.txt").string();
    // The first file is readable, yet nothing of it may be printed when a later one cannot be
    // opened.
    const cli_testing::CliRun failed = RunCli({"encipher", first, missing});
    EXPECT_EQ(failed.ExitCode, 1);
    EXPECT_EQ(failed.Out, "");
    EXPECT_EQ(failed.Err, "vexmal-cli: " + missing +
                              " : Impossible d'ouvrir le fichier : fichier introuvable\n");
}

// A text may come through a pipe, as "encipher <(...)" gives one, or a named pipe whose writer
// comes after the reader; either is read to its end.
TEST(CliEncipher, PipesAndNamedPipesAreTexts) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Three bytes fit in the pipe's buffer, so this write returns although nobody is reading yet.
    ASSERT_EQ(::write(ends[1], "aaa", 3), 3);
    ::close(ends[1]);  // the writer is gone before the reader opens its name
    // The read end must stay open until the run is over, because the tool reaches the pipe through
    // this descriptor's number. Three letters from it and two from the dash make the five
    // expected.
    const cli_testing::CliRun anonymous =
        RunCli({"encipher", "/dev/fd/" + std::to_string(ends[0]), "-"}, "aa");
    ::close(ends[0]);
    EXPECT_EQ(anonymous.ExitCode, 0) << anonymous.Err;
    EXPECT_EQ(anonymous.Out, "BDZGO\n");

    const testing::TempFolder folder;
    const std::string fifo = (folder.Path() / "text").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The writer needs its own process: opening a named pipe for writing blocks until someone
    // opens it for reading, which the tool does only once the parent starts it. The child leaves
    // through _exit so that it runs none of the test program's exit handlers.
    const pid_t writer = ::fork();
    if (writer == 0) {
        // Opening waits for the reader; the text goes in two writes.
        const int out = ::open(fifo.c_str(), O_WRONLY);
        const bool written = out >= 0 && ::write(out, "aa", 2) == 2 && ::write(out, "aaa", 3) == 3;
        ::_exit(written && ::close(out) == 0 ? 0 : 1);
    }
    const cli_testing::CliRun named = RunCli({"encipher", fifo});
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(named.ExitCode, 0) << named.Err;
    EXPECT_EQ(named.Out, "BDZGO\n");
}

// Several chunks of the streaming reader, with letters, lower case and other bytes mixed: the
// lamps must be those of the one-letter path and the layout must run on across the chunks.
TEST(CliEncipher, LongTextMatchesTheOneLetterPath) {
    // The fixed seed gives the same text on every run. Of the 58 characters 52 are letters, so
    // about 3.1 million letters are played.
    std::mt19937 random(7);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .,\r\n\xE9";
    std::string text(3'500'000, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::string plain;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') plain += static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') plain += c;
    }
    // Must match the options given to the tool below: cable 0 to 25 is AZ, ring 3 is D counted
    // from A as 0, and 5 minus the slot index has to give V, IV, III from right to left for the
    // option's III IV V.
    MachineState machine = StartedMachine();
    SelectReflector(machine, ModelReflector::C);
    RecordCable(machine, 0, 25);
    for (RotorSlot slot : kSlotsRightToLeft) {
        ASSERT_TRUE(InstallRotor(machine, slot, 5 - ControlIndex(slot), 3));
    }
    const std::string lamps = LampsOf(machine, plain);

    const testing::TempFolder folder;
    const std::string file = folder.Write("long.txt", text).string();
    const cli_testing::CliRun run = RunCli({"encipher", "--reflector", "C", "--plugs", "AZ",
                                            "--rotors", "III IV V", "--rings", "DDD", file});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(LettersOnly(run.Out), lamps);
    // Ten groups of five a line: 59 characters and a line feed, the last line shorter.
    const std::size_t lines = (lamps.size() + 49) / 50;
    // The division above rounds up: 51 letters give (51 + 49) / 50 = 2 lines. The last line ends
    // with a line feed too, so feeds and lines are equal in number.
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), static_cast<long>(lines));
    for (std::size_t line = 0; line + 1 < lines; ++line) {
        ASSERT_EQ(run.Out.substr(line * 60, 60),
                  [&] {
                      std::string expected;
                      for (int g = 0; g < 10; ++g) {
                          if (g > 0) expected += ' ';
                          expected += lamps.substr(line * 50 + g * 5, 5);
                      }
                      return expected + "\n";
                  }())
            << "line " << line;
    }
}

}  // namespace
}  // namespace vexmal
