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

std::string CipherText(const std::string& plain = kPlain) {
    std::vector<std::string> arguments{"encipher"};
    arguments.insert(arguments.end(), kKey.begin(), kKey.end());
    return RunCli(arguments, plain).Out;
}

// Wheels and rings known, the crib where it stands: a search of seconds.
std::vector<std::string> QuickCrack(const std::string& cipher, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments{"crack",     "--quiet", "--rotors",  "II IV V",
                                       "--rings",   "BUL",     "--crib",    "FEINDLICHEXPANZERVER",
                                       "--crib-at", "42",      "--threads", "2"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.push_back(cipher);
    return arguments;
}

std::vector<std::string> Words(const std::string& line) {
    return analysis::KeyLineWords(line);
}

// What encipher makes of a file under a key line as crack writes it.
std::string EncipherWithKeyLine(const std::string& keyLine, const std::string& file) {
    std::vector<std::string> arguments{"encipher"};
    for (const std::string& word : Words(keyLine)) arguments.push_back(word);
    arguments.push_back(file);
    return RunCli(arguments).Out;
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
    EXPECT_EQ(EncipherWithKeyLine(keyLine, cipher), run.Out.substr(lineEnd + 1));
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
        // What crack takes is said for the machine it breaks.
        {{"crack", "--reflector", "A", cipher}, 2, "réflecteur B ou C : « A »"},
        {{"crack", "--rotors", "VI I II", cipher}, 2, "trois rotors parmi I à V : « VI I II »"},
        {{"crack", "--rotors", "VI I II", cipher}, 2, "demandent --model M3 ou M4"},
        {{"crack", "--reflector", "B-thin", cipher}, 2, "B ou C : « B-thin » (--model M4)"},
        {{"crack", "--model", "M5", cipher}, 2, "--model attend I, M3 ou M4"},
        {{"crack", "--model", "M3", "--reflector", "A", cipher}, 2, "de la M3, réflecteur B ou C"},
        {{"crack", "--model", "M3", "--rotors", "Beta I II", cipher}, 2, "parmi I à VIII"},
        {{"crack", "--model", "M4", "--reflector", "B", cipher}, 2, "B-thin ou C-thin : « B »"},
        {{"crack", "--model", "M4", "--rotors", "I II III IV", cipher}, 2, "Beta ou Gamma"},
        {{"crack", "--model", "M4", "--positions", "AAA", cipher}, 2, "quatre lettres ou ?"},
        {{"crack", "--rotors", "I I II", cipher}, 2, "nommé deux fois"},
        // A crib is refused, never shortened, for a byte or a character it cannot mean.
        {{"crack", "--crib", "FEIND\xFFLICH", cipher},
         2,
         "pas de l'UTF-8 valide (caractère 6, octet 0xFF)"},
        {{"crack", "--crib", "FÄHRE", cipher}, 2, "« Ä », caractère 2"},
        {{"crack", "--crib", "ZUG 7", cipher}, 2, "« 7 », caractère 5"},
        {{"crack", "--candidates", "0", cipher}, 2, "--candidates"},
        // --merge has parts that have searched already.
        {{"crack", "--merge", "--rotors", "I II III", cipher}, 2, "--merge ne prend pas --rotors"},
        {{"crack", "--merge", "--time-limit", "5", cipher}, 2, "--merge ne prend pas --time-limit"},
        {{"crack", "--resume", "r.txt", "--time-limit", "599", cipher}, 2, "va avec le mode long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments.back());
        const CliRun run = RunCli(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
}

// Below the length from which the search can single out one key, no key is found: the text is
// refused, not searched. Real cipher text of 40 letters and random letters alike; the length
// needed falls as parts of the key are given.
TEST(Crack, TooShortTextsAreRefused) {
    const std::string real40 = CipherText(std::string(kPlain).substr(0, 40));
    struct Case {
        std::vector<std::string> Options;
        std::string Text;
    };
    const std::vector<Case> cases{
        {{}, "QWERT"},
        {{}, "HSRELTPUSCTAPIRHGWPR"},
        {{}, "HSRELTPUSCTAPIRHGWPRRPMUEHUEQM"},
        {{}, real40},
        // Random letters: 50 are too few when nothing is known, 30 with the wheels known.
        {{},
         std::string("HSRELTPUSCTAPIRHGWPRRPMUEHUEQMXAVYCFYSBJYAIPTXMWZNMXZSOELDBE").substr(0, 50)},
        {{"--rotors", "II IV V", "--reflector", "C"}, "HSRELTPUSCTAPIRHGWPRRPMUEHUEQM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<std::string> arguments{"crack", "--quiet"};
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        arguments.push_back("-");
        const CliRun run = RunCli(arguments, c.Text);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find("texte trop court pour cette recherche"), std::string::npos)
            << run.Err;
    }
}

// A text the time given cannot break says so at once instead of searching until the limit:
// under 110 letters with nothing of the key known, the quick search points to the long mode.
// (The long mode's own refusal rests on the time it measures here, which no test can fix.)
TEST(Crack, TooShortForTheTimeGivenIsSaidAtOnce) {
    const CliRun run = RunCli({"crack", "--quiet", "--threads", "2", "--time-limit", "60", "-"},
                              CipherText(std::string(kPlain).substr(0, 100)));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("texte trop court pour être cassé en 1 min 00 s : 100 lettres"),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("le mode long (--time-limit 600 ou plus"), std::string::npos) << run.Err;
}

// The long mode's resume file belongs to one message and one set of options: a file of
// another search, or one crack did not write, is refused and named before any search.
TEST(Crack, ResumeFileOfAnotherSearchIsRefused) {
    const testing::TempFolder folder;
    const std::string cipher = folder.Write("message.txt", CipherText()).string();
    const std::string other =
        folder
            .Write("other.txt",
                   "vexmal-crack-reprise 1\nempreinte 164 lettres, empreinte 0123456789abcdef, "
                   "options 0123456789abcdef\ntour 0\nfaites 1\nessayés\n")
            .string();
    const std::string junk = folder.Write("junk.txt", "tour 0\n\xFF\n").string();
    struct Case {
        std::string File;
        const char* Message;
    };
    const std::vector<Case> cases{
        {other, " : la reprise d'un autre message ou d'autres options"},
        {junk, " : pas un fichier de reprise de crack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const CliRun run =
            RunCli({"crack", "--quiet", "--time-limit", "600", "--resume", c.File, cipher});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find(c.File + c.Message), std::string::npos) << run.Err;
    }
}

// From the cipher text alone, 150 letters: the search keeps 150 settings a unit for a bigram
// screen before the refine, where it used to keep 10 and miss the right one in this message.
TEST(Crack, BreaksA150LetterMessageFromItsCipherText) {
    const std::string plain = std::string(kPlain).substr(0, 150);
    const CliRun cipher =
        RunCli({"encipher", "--rotors", "I V III", "--reflector", "C", "--rings", "SLC", "--plugs",
                "AE XC MO WG FZ SY HV DT IK PL", "--positions", "QRA"},
               plain);
    const CliRun run = RunCli(
        {"crack", "--quiet", "--threads", "2", "--rotors", "I V III", "--reflector", "C", "-"},
        cipher.Out);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(LettersOnly(run.Out.substr(run.Out.find('\n') + 1)), plain);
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
// pass ends the search, whatever the machine's speed: the limit is far away, and the E-Stecker
// stage waits for its last share.
TEST(Crack, TimeLimitRunsAnotherPassAfterOneWithoutAPlausibleKey) {
    const std::vector<std::string> known{"--threads",   "2",   "--rotors", "I II III",
                                         "--reflector", "B",   "--rings",  "AAA",
                                         "--positions", "AA?", "-"};
    const std::string plain = std::string(kPlain).substr(60, 60);
    const std::string cipher = RunCli({"encipher", "--rotors", "I II III", "--plugs",
                                       "AO BV GX HJ IW LN QS TY", "--positions", "AAI", "-"},
                                      plain)
                                   .Out;
    std::vector<std::string> limited{"crack", "--time-limit", "590"};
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

// At this message's wheel setting, given whole, the climbs miss its board with every seed from
// 1 to 8, and the E-Stecker stage finds it from the partners of E: a search without a time limit
// ends its one pass with the stage. From ten minutes on, the long mode says what its walk will
// cost and walks it, stage included. With --resume it leaves where it stands in the file; a run
// given the file of a walk that has ended gives the same output without searching again, and
// another seed is another walk, whose file is refused.
TEST(Crack, LongModeStageFindsTheBoardTheClimbsMissAndResumes) {
    const testing::TempFolder folder;
    const std::string plain = std::string(kPlain).substr(60, 60);
    const std::string cipher = RunCli({"encipher", "--rotors", "I II III", "--plugs",
                                       "AO BV GX HJ IW LN QS TY", "--positions", "AAI", "-"},
                                      plain)
                                   .Out;
    std::vector<std::string> arguments{"crack",    "--threads",   "2",   "--rotors",
                                       "I II III", "--reflector", "B",   "--rings",
                                       "AAA",      "--positions", "AAI", "-"};
    std::vector<std::string> wholePass = arguments;
    wholePass.insert(wholePass.begin() + 1, "--quiet");
    const CliRun passed = RunCli(wholePass, cipher);
    EXPECT_EQ(passed.ExitCode, 0) << passed.Err;
    EXPECT_EQ(LettersOnly(passed.Out.substr(passed.Out.find('\n') + 1)), plain);

    const std::string resume = (folder.Path() / "reprise.txt").string();
    arguments.insert(arguments.end() - 1, {"--time-limit", "600", "--resume", resume});
    const CliRun walked = RunCli(arguments, cipher);
    EXPECT_EQ(walked.ExitCode, 0) << walked.Err;
    EXPECT_NE(walked.Err.find("mode long : 1 tour de 1 unité, 1 réglage, environ "),
              std::string::npos)
        << walked.Err;
    EXPECT_EQ(LettersOnly(walked.Out.substr(walked.Out.find('\n') + 1)), plain);
    const FileReadResult file = ReadFileBytes(resume, kTextFileSizeLimit);
    ASSERT_EQ(file.Status, FileReadStatus::Ok);
    EXPECT_NE(file.Bytes.find("\ntour 1\n"), std::string::npos) << file.Bytes;

    const CliRun again = RunCli(arguments, cipher);
    EXPECT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_EQ(again.Out, walked.Out);
    EXPECT_EQ(again.Err.find("mode long"), std::string::npos) << again.Err;

    arguments.insert(arguments.end() - 1, {"--seed", "2"});
    const CliRun otherSeed = RunCli(arguments, cipher);
    EXPECT_EQ(otherSeed.ExitCode, 1);
    EXPECT_NE(otherSeed.Err.find(resume + " : la reprise d'un autre message ou d'autres options"),
              std::string::npos)
        << otherSeed.Err;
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
        EXPECT_NE(run.Err.find("aucune clé complète en"), std::string::npos) << run.Err;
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

// A naval key line carries its model (and on the M4 the thin wheel first): given back to
// encipher it reads the message, and a part's line merges as it was written.
TEST(Crack, NavalKeyLinesEncipherBackAndMerge) {
    const testing::TempFolder folder;
    const std::vector<std::string> key{
        "--model",     "M4",      "--rotors", "Gamma VII III V", "--reflector",
        "C-thin",      "--rings", "CDMT",     "--plugs",         "AV BS CG DL FU HZ IN KM OW RX",
        "--positions", "RBLA"};
    std::vector<std::string> encipher{"encipher"};
    encipher.insert(encipher.end(), key.begin(), key.end());
    const std::string cipher = folder.Write("message.txt", RunCli(encipher, kPlain).Out).string();
    // The order, the rings and the left position known; the thin wheel, its reflector and
    // the other positions not.
    const CliRun run =
        RunCli({"crack", "--quiet", "--model", "M4", "--rotors", "VII III V", "--rings", "CDMT",
                "--positions", "?B??", "--crib", "FEINDLICHEXPANZERVER", "--crib-at", "42",
                "--threads", "2", "--shard", "1/1", cipher});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const std::string keyLine = run.Out.substr(0, run.Out.find('\n'));
    EXPECT_EQ(keyLine,
              "--model M4 --rotors \"Gamma VII III V\" --reflector C-thin --rings CDMT --plugs "
              "\"AV BS CG DL FU HZ IN KM OW RX\" --positions RBLA");
    EXPECT_EQ(LettersOnly(EncipherWithKeyLine(keyLine, cipher)), kPlain);
    const std::string part = folder.Write("part.txt", run.Out).string();
    const CliRun merged = RunCli({"crack", "--merge", part});
    EXPECT_EQ(merged.ExitCode, 0) << merged.Err;
    EXPECT_EQ(merged.Out.substr(0, merged.Out.find('\n')), keyLine);
}

// A part names the cipher text it broke and its key is checked by enciphering its text back:
// a part of another message, a key line that is not crack's and a key that does not give the
// part's text are refused, each part named, and nothing is written.
TEST(Crack, MergeChecksEveryPart) {
    const testing::TempFolder folder;
    const std::string cipher = folder.Write("message.txt", CipherText()).string();
    const CliRun part = RunCli(QuickCrack(cipher, {"--shard", "1/1"}));
    ASSERT_EQ(part.ExitCode, 0) << part.Err;
    const std::string good = folder.Write("good.txt", part.Out).string();
    // The same search on the same words with other letters before them: another message.
    const std::string otherPlain = std::string("QQ") + kPlain;
    const std::string otherCipher = folder.Write("other.txt", CipherText(otherPlain)).string();
    std::vector<std::string> otherSearch = QuickCrack(otherCipher, {"--shard", "1/1"});
    otherSearch[otherSearch.size() - 6] = "44";  // the crib's place in the other message
    const CliRun otherPart = RunCli(otherSearch);
    ASSERT_EQ(otherPart.ExitCode, 0) << otherPart.Err;
    const std::string other = folder.Write("other-part.txt", otherPart.Out).string();

    const std::size_t lineEnd = part.Out.find('\n');
    const std::string keyLine = part.Out.substr(0, lineEnd);
    const std::string rest = part.Out.substr(lineEnd);
    const std::string forged = folder
                                   .Write("forged.txt",
                                          "--rotors \"XX\" --reflector B --rings "
                                          "AAA --plugs \"\" --positions AAA ; rm "
                                          "-rf ~" +
                                              rest)
                                   .string();
    std::string otherKey = keyLine;
    otherKey.replace(otherKey.find("--positions BLA"), 15, "--positions BLB");
    const std::string wrongKey = folder.Write("wrong-key.txt", otherKey + rest).string();
    const std::string noDigest =
        folder.Write("no-digest.txt", part.Out.substr(0, part.Out.rfind("# chiffré"))).string();

    struct Case {
        std::vector<std::string> Parts;
        std::string Named;
        const char* Message;
    };
    const std::vector<Case> cases{
        {{good, good, other}, other, "une part d'un autre message"},
        {{good, forged}, forged, "la ligne de clé n'est pas une clé que crack écrit"},
        {{wrongKey, good}, wrongKey, "sa clé ne chiffre pas son texte"},
        {{good, noDigest}, noDigest, "pas une sortie de crack --shard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Named);
        std::vector<std::string> arguments{"crack", "--merge"};
        arguments.insert(arguments.end(), c.Parts.begin(), c.Parts.end());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err.find(c.Named + " : " + c.Message), std::string::npos) << run.Err;
    }
    const CliRun merged = RunCli({"crack", "--merge", good, good});
    EXPECT_EQ(merged.ExitCode, 0) << merged.Err;
    EXPECT_EQ(merged.Out, part.Out.substr(0, part.Out.rfind("# chiffré")));
}

// --candidates N: the key line stays the first line; the N best keys follow, each with its
// score, mean trigram level and first 40 letters, then the text as without the option.
TEST(Crack, CandidatesFollowTheKeyLine) {
    const testing::TempFolder folder;
    const std::string cipher = folder.Write("message.txt", CipherText()).string();
    // A shorter crib: the bombe stops at more settings, and there are keys to list.
    std::vector<std::string> search = QuickCrack(cipher);
    search[7] = "FEINDLICHE";
    const CliRun plain = RunCli(search);
    search.insert(search.end() - 1, {"--candidates", "3"});
    const CliRun listed = RunCli(search);
    ASSERT_EQ(listed.ExitCode, 0) << listed.Err;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < listed.Out.size();) {
        const std::size_t end = listed.Out.find('\n', start);
        lines.push_back(listed.Out.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), plain.Out.substr(0, plain.Out.find('\n')));
    long lastScore = -1;
    std::size_t count = 0;
    std::string text;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (!lines[n].starts_with("# ")) {
            text += lines[n] + "\n";
            continue;
        }
        ++count;
        char letters[64] = "";
        long score = 0;
        int rank = 0, taken = 0;
        double level = 0;
        ASSERT_EQ(std::sscanf(lines[n].c_str(), "# %d score %ld niveau %lf %40s %n", &rank, &score,
                              &level, letters, &taken),
                  4)
            << lines[n];
        EXPECT_EQ(rank, static_cast<int>(count));
        if (lastScore >= 0) {
            EXPECT_LE(score, lastScore);
        }
        lastScore = score;
        const std::string candidateKey = lines[n].substr(static_cast<std::size_t>(taken));
        if (count == 1) {
            EXPECT_EQ(candidateKey, lines.front());
        }
        // The letters are what the key deciphers the message's first 40 letters to.
        std::vector<std::string> arguments{"encipher", "--groups", "0"};
        for (const std::string& word : Words(candidateKey)) arguments.push_back(word);
        arguments.push_back("-");
        EXPECT_EQ(RunCli(arguments, LettersOnly(CipherText()).substr(0, 40)).Out,
                  std::string(letters) + "\n");
        EXPECT_GT(level, 0);
    }
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(text, plain.Out.substr(plain.Out.find('\n') + 1));
}

}  // namespace
}  // namespace vexmal::cli_testing
