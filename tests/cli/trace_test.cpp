// vexmal-cli trace through the real binary, beside encipher.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_run.h"

namespace vexmal {
namespace {

using cli_testing::RunCli;

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The stage letters of a line: the last field, "A>A>A>...>B".
std::vector<char> StageLetters(const std::string& line) {
    std::vector<char> letters;
    const std::string field = line.substr(line.rfind(' ') + 1);
    for (std::size_t at = 0; at < field.size(); at += 2) letters.push_back(field[at]);
    return letters;
}

// For every model and a key with rings, cables and turned rotors, the lamps of the lines are
// the letters of encipher, a line for each letter, the windows of the last line its end
// positions, and each stage hands on the letter the next one takes in.
TEST(CliTrace, AgreesWithEncipher) {
    const std::string text = "Der Strom fliesst: vom Tastenfeld zur Lampe, 26 mal! qwertzuiop";
    const std::vector<std::vector<std::string>> keys{
        {"--rotors", "II IV V", "--rings", "BUL", "--plugs", "AV BS CG DL FU HZ IN KM OW RX",
         "--positions", "BLA"},
        {"--rotors", "I II III", "--positions", "ADU"},  // through the double step
        {"--model", "M3", "--rotors", "VI VIII VII", "--rings", "CXM", "--positions", "ZYM",
         "--plugs", "AT BL"},
        {"--model", "M4", "--rotors", "Gamma VII V I", "--reflector", "C-thin", "--rings", "DAXF",
         "--positions", "RZMY", "--plugs", "QW ER"},
        {"--reflector", "D", "--ukwd", "AC DK EM FG HJ IL NQ PR SU TV WX YZ", "--positions", "QEV"},
    };
    for (const auto& key : keys) {
        const std::string name = key[1] + " " + key[3];
        const cli_testing::CliRun trace = RunCli(Joined({"trace"}, key), text);
        ASSERT_EQ(trace.ExitCode, 0) << name << trace.Err;
        const cli_testing::CliRun encipher =
            RunCli(Joined(Joined({"encipher", "--end-positions", "--groups", "0"}, key), {}), text);
        ASSERT_EQ(encipher.ExitCode, 0) << name << encipher.Err;
        const std::vector<std::string> lines = Lines(trace.Out);
        std::string lamps;
        const std::size_t stages = key[1] == "M4" ? 14 : 12;
        for (const std::string& line : lines) {
            const std::vector<char> letters = StageLetters(line);
            ASSERT_EQ(letters.size(), stages) << line;
            EXPECT_EQ(letters.front(), line.front()) << line;
            lamps += letters.back();
        }
        EXPECT_EQ(lamps + "\n", encipher.Out) << name;
        EXPECT_NE(lines.back().find("positions " + encipher.Err.substr(0, encipher.Err.size() - 1)),
                  std::string::npos)
            << name;
    }
}

TEST(CliTrace, OneLineALetterWithItsSteps) {
    const cli_testing::CliRun run = RunCli({"trace", "--positions", "ADU", "a-a a", "A"});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(Lines(run.Out), (std::vector<std::string>{
                                  "A  steps: R  positions ADV  A>A>A>R>M>O>M>C>T>E>E>E",
                                  "A  steps: RM  positions AEW  A>A>A>Y>Z>J>X>Q>D>Q>Q>Q",
                                  "A  steps: RML  positions BFX  A>A>A>V>V>A>Y>I>O>I>I>I",
                                  "A  steps: R  positions BFY  A>A>A>S>Q>T>Z>T>Q>B>B>B",
                              }));
    // The M4's thin wheel: a stage either side of the thin reflector, its window first.
    const cli_testing::CliRun m4 = RunCli({"trace", "--model", "M4"}, "a");
    EXPECT_EQ(m4.Out, "A  steps: R  positions AAAB  A>A>A>C>D>F>C>K>S>S>E>B>B>B\n");
    // Spaces play as X when asked, as in encipher.
    EXPECT_EQ(Lines(RunCli({"trace", "--space-as-x"}, " ").Out).front().front(), 'X');
}

TEST(CliTrace, JsonGivesCausesAndContacts) {
    const cli_testing::CliRun run =
        RunCli({"trace", "--format", "json", "--positions", "AEW", "--rings", "AAB", "A", "B"});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "[");
    EXPECT_EQ(lines.back(), "]");
    EXPECT_EQ(lines[1].rfind("{\"key\":\"A\",\"steps\":[{\"rotor\":\"right\",\"cause\":\"key\"},"
                             "{\"rotor\":\"middle\",\"cause\":\"double-step\"},"
                             "{\"rotor\":\"left\",\"cause\":\"middle-notch\"}],"
                             "\"positions\":\"BFX\",",
                             0),
              0u)
        << lines[1];
    EXPECT_EQ(lines[1].back(), ',');
    // The right rotor at X with ring B: the frame's contact A meets its wiring's W.
    EXPECT_NE(lines[1].find("{\"part\":\"rotor\",\"rotor\":\"right\",\"way\":\"in\",\"in\":\"A\","),
              std::string::npos);
    EXPECT_NE(lines[1].find("\"position\":\"X\",\"ring\":\"B\",\"wiring_in\":\"W\""),
              std::string::npos);
    EXPECT_EQ(RunCli({"trace", "--format", "json"}, "1234").Out, "[]\n");
}

TEST(CliTrace, UsageFailures) {
    EXPECT_EQ(RunCli({"trace", "--format", "xml", "A"}).ExitCode, 2);
    EXPECT_EQ(RunCli({"trace", "--key", "-"}, "A").ExitCode, 2);
    EXPECT_EQ(RunCli({"trace", "--model", "M4", "--rotors", "I II III"}, "A").ExitCode, 2);
    const cli_testing::CliRun empty = RunCli({"trace"}, "");
    EXPECT_EQ(empty.ExitCode, 0);
    EXPECT_EQ(empty.Out, "");
}

}  // namespace
}  // namespace vexmal
