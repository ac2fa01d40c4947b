#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "analysis/key.h"
#include "cli/cli_run.h"
#include "components/file_io.h"
#include "components/temp_folder.h"

namespace vexmal::cli_testing {
namespace {

// A German message in the style of the radio traffic, written for these tests.
constexpr const char* kPlain =
    "ANXDASXOBERKOMMANDOXDERXHEERESGRUPPEXSUEDXFEINDLICHEXPANZERVERBAENDEXSTEHENXOESTLICHX"
    "DESXFLUSSESXBEREITXZUMXANGRIFFXERBITTEXSOFORTIGEXVERSTAERKUNGXDURCHXDIEXDRITTEX";
const std::vector<std::string> kKey{
    "--rotors",    "II IV V", "--reflector", "C",
    "--rings",     "BUL",     "--plugs",     "AV BS CG DL FU HZ IN KM OW RX",
    "--positions", "BLA"};

std::string CipherText() {
    std::vector<std::string> arguments{"encipher"};
    arguments.insert(arguments.end(), kKey.begin(), kKey.end());
    return RunCli(arguments, kPlain).Out;
}

// The words of a key line, with its quoted groups as single words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

// Wheels and rings known, the crib where it stands: the printed key line, given back to
// encipher, turns the cipher text into the printed text.
TEST(Crack, KeyLineEnciphersBackToTheText) {
    const testing::TempFolder folder;
    const std::string cipher = folder.Write("message.txt", CipherText()).string();
    const CliRun run =
        RunCli({"crack", "--quiet", "--rotors", "II IV V", "--reflector", "C", "--rings", "BUL",
                "--crib", "FEINDLICHEXPANZERVER", "--crib-at", "42", "--threads", "2", cipher});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::size_t lineEnd = run.Out.find('\n');
    const std::string keyLine = run.Out.substr(0, lineEnd);
    EXPECT_EQ(keyLine,
              "--rotors \"II IV V\" --reflector C --rings BUL --plugs \"AV BS CG DL FU HZ IN KM "
              "OW RX\" --positions BLA");
    std::vector<std::string> arguments{"encipher"};
    for (const std::string& word : Words(keyLine)) arguments.push_back(word);
    arguments.push_back(cipher);
    EXPECT_EQ(RunCli(arguments).Out, run.Out.substr(lineEnd + 1));
    EXPECT_EQ(LettersOnly(run.Out.substr(lineEnd + 1)), kPlain);
}

TEST(Crack, UsageAndInputFailures) {
    const testing::TempFolder folder;
    const std::string cipher = folder.Write("message.txt", CipherText()).string();
    struct Case {
        std::vector<std::string> Arguments;
        int ExitCode;
        const char* Message;
    };
    const std::vector<Case> cases{
        {{"crack", "--shard", "5/4", cipher}, 2, "--shard"},
        {{"crack", "--language", "xx", cipher}, 2, "--language"},
        {{"crack", "--crib-at", "3", cipher}, 2, "--crib-at va avec --crib"},
        {{"crack", "--positions", "A?", cipher}, 2, "--positions"},
        {{"crack", "--plugs", "AB AC", cipher}, 2, "branchée deux fois"},
        {{"crack"}, 2, "fichier chiffré"},
        {{"crack", (folder.Path() / "absent.txt").string()}, 1, "absent.txt"},
        // The crib would stand on its own letters.
        {{"crack", "--crib", CipherText().substr(0, 5), "--crib-at", "0", cipher}, 1, "place"},
        {{"crack", "--merge", cipher}, 1, "pas une sortie de crack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments.back());
        const CliRun run = RunCli(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
}

// Letters that are no German text: the best try is written and the exit code says it is not
// plausible.
TEST(Crack, NoPlausibleKeyExitsWithOne) {
    const CliRun run = RunCli({"crack", "--quiet", "--rotors", "I II III", "--reflector", "B",
                               "--rings", "AAA", "--positions", "AA?", "-"},
                              "HSRELTPUSCTAPIRHGWPRRPMUEHUEQMXAVYCFYSBJYAIPTXMWZNMXZSOELDBE");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out.rfind("--rotors \"I II III\" --reflector B --rings AAA", 0), 0u) << run.Out;
    EXPECT_NE(run.Err.find("pas de clé plausible"), std::string::npos);
}

// Under a time limit, a pass that ends without a plausible key starts another with the next
// seed. This message's climbs miss the key with seed 1 and find it with seed 2, so the second
// pass ends the search, whatever the machine's speed: the limit is far away.
TEST(Crack, TimeLimitRunsAnotherPassAfterOneWithoutAPlausibleKey) {
    const std::vector<std::string> known{"--threads",   "2",   "--rotors", "I II III",
                                         "--reflector", "B",   "--rings",  "AAA",
                                         "--positions", "AA?", "-"};
    const std::string plain = std::string(kPlain).substr(60, 60);
    const std::string cipher = RunCli({"encipher", "--rotors", "I II III", "--plugs",
                                       "AO BV GX HJ IW LN QS TY", "--positions", "AAI", "-"},
                                      plain)
                                   .Out;
    std::vector<std::string> firstSeedOnly{"crack", "--quiet", "--seed", "1"};
    firstSeedOnly.insert(firstSeedOnly.end(), known.begin(), known.end());
    ASSERT_EQ(RunCli(firstSeedOnly, cipher).ExitCode, 1);

    std::vector<std::string> limited{"crack", "--time-limit", "3600"};
    limited.insert(limited.end(), known.begin(), known.end());
    const CliRun run = RunCli(limited, cipher);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Err.find("passe 2 "), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("passe 3 "), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')),
              "--rotors \"I II III\" --reflector B --rings AAA --plugs \"AO BV GX HJ IW LN QS "
              "TY\" --positions AAI");
    EXPECT_EQ(LettersOnly(run.Out.substr(run.Out.find('\n') + 1)), plain);
}

// Letters that are no German text never give a plausible key: passes follow each other until
// the time is up, and the search then ends by itself with exit code 1. Whether a first pass
// had finished by then, so that there is a try to write, depends on the machine's speed.
TEST(Crack, TimeLimitEndsTheSearchWhenNoKeyIsPlausible) {
    const CliRun run =
        RunCli({"crack", "--time-limit", "1", "--threads", "2", "--rotors", "I II III",
                "--reflector", "B", "--rings", "AAA", "--positions", "AA?", "-"},
               "HSRELTPUSCTAPIRHGWPRRPMUEHUEQMXAVYCFYSBJYAIPTXMWZNMXZSOELDBE");
    EXPECT_EQ(run.ExitCode, 1);
    if (run.Err.find("pas de clé plausible") != std::string::npos) {
        EXPECT_EQ(run.Out.rfind("--rotors \"I II III\" --reflector B --rings AAA", 0), 0u)
            << run.Out;
    } else {
        EXPECT_NE(run.Err.find("aucune clé essayée"), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
}

// Four shards run by GNU parallel, merged, give the one-process result.
TEST(Crack, ShardsUnderGnuParallelMergeToTheWholeSearch) {
    const testing::TempFolder folder;
    const std::string cipher = folder.Write("message.txt", CipherText()).string();
    const std::string search =
        std::string(" crack --quiet --threads 1 --rotors 'II IV V' --rings BUL") +
        " --crib VERSTAERKUNG --crib-at 134 " + cipher;
    const CliRun whole =
        RunCli({"crack", "--quiet", "--threads", "1", "--rotors", "II IV V", "--rings", "BUL",
                "--crib", "VERSTAERKUNG", "--crib-at", "134", cipher});
    ASSERT_EQ(whole.ExitCode, 0) << whole.Err;

    const std::string parts = folder.Path().string();
    const std::string command =
        "seq 1 4 | parallel --will-cite -j 4 '" VEXMAL_CLI +
        std::string(search).replace(search.find("'II IV V'"), 9, "\"II IV V\"") +
        " --shard {}/4 > " + parts + "/part{}.txt'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    // parallel's code counts the shards that found no plausible key; 127 means it is missing.
    ASSERT_NE(WEXITSTATUS(status), 127) << "GNU parallel is not installed";
    std::vector<std::string> merge{"crack", "--merge"};
    for (int k = 1; k <= 4; ++k) {
        const std::string part = parts + "/part" + std::to_string(k) + ".txt";
        ASSERT_EQ(ReadFileBytes(part, kTextFileSizeLimit).Status, FileReadStatus::Ok) << part;
        merge.push_back(part);
    }
    const CliRun merged = RunCli(merge);
    EXPECT_EQ(merged.ExitCode, 0) << merged.Err;
    EXPECT_EQ(merged.Out, whole.Out);
}

}  // namespace
}  // namespace vexmal::cli_testing
