// Help and bad usage of vexmal-cli through the real binary.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "cli/cli_run.h"
#include "keyfiles/key_files.h"

namespace vexmal {
namespace {

using cli_testing::RunCli;

// Each command is run with --help in a process of its own. Help that was asked for counts as
// success: exit 0, text on standard output and an empty standard error, the reverse of the
// bad-usage tests further down.
TEST(CliUsage, HelpOnEveryCommand) {
    // The list holds C strings, so each one is copied into a std::string; the concatenation with
    // the usage text below would not compile on two plain pointers.
    for (const std::string command :
         {"encipher", "createkey", "import", "showkey", "convert", "keysheet"}) {
        const cli_testing::CliRun run = RunCli({command, "--help"});
        EXPECT_EQ(run.ExitCode, 0) << command;
        // rfind with position 0 can match at index 0 alone, so this is a prefix test: the help
        // must begin with the usage line that names the command, and a later mention does not
        // count.
        EXPECT_EQ(run.Out.rfind("Utilisation : vexmal-cli " + command, 0), 0u) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
    // The tool's own help has to mention keysheet, the last command of the list above, so a help
    // text that leaves it out fails here.
    const cli_testing::CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_NE(run.Out.find("keysheet"), std::string::npos);
}

TEST(CliUsage, HelpOfACommandByNameAndTheVersion) {
    for (const std::string command :
         {"encipher", "createkey", "import", "showkey", "convert", "keysheet"}) {
        const cli_testing::CliRun byName = RunCli({"help", command});
        EXPECT_EQ(byName.ExitCode, 0) << command;
        EXPECT_EQ(byName.Out, RunCli({command, "--help"}).Out) << command;
    }
    EXPECT_EQ(RunCli({"help"}).Out, RunCli({"--help"}).Out);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"help", "help"}, {"help", "--help"}, {"--help", "help"}}) {
        const cli_testing::CliRun ofHelp = RunCli(arguments);
        EXPECT_EQ(ofHelp.ExitCode, 0) << arguments.back();
        EXPECT_EQ(ofHelp.Out, RunCli({"--help"}).Out) << arguments.back();
    }
    const cli_testing::CliRun version = RunCli({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out.rfind("vexmal-cli ", 0), 0u) << version.Out;
    EXPECT_TRUE(version.Out.size() > 12 && version.Out[11] >= '0' && version.Out[11] <= '9' &&
                version.Out.back() == '\n')
        << version.Out;
}

TEST(CliUsage, UnknownCommandsShowTheToolsHelp) {
    const struct {
        std::vector<std::string> Arguments;
        std::string Message;
    } cases[]{
        {{}, ""},
        {{"decipher"}, "vexmal-cli: commande inconnue : decipher\n"},
        {{"help", "decipher"}, "vexmal-cli: commande inconnue : decipher\n"},
        {{"--frobnicate"}, "vexmal-cli: option inconnue : --frobnicate\n"},
        {{"-x", "encipher"}, "vexmal-cli: option inconnue : -x\n"},
    };
    for (const auto& c : cases) {
        const cli_testing::CliRun run = RunCli(c.Arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind(c.Message + "Utilisation : vexmal-cli <commande>", 0), 0u)
            << run.Err;
    }
}

// Every bad option or option value: exit 2, nothing written, the fault named, and the hint
// to the command's help.
TEST(CliUsage, BadUsageExitsWithTwoAndWritesNothingElse) {
    const testing::TempFolder folder;
    const std::string key = (folder.Path() / "key.vmk").string();
    const std::string table = folder.Write("table.txt", "").string();
    const std::string startup = std::string(VEXMAL_TEST_DATA) + "/keyfiles/startup.vmk";
    const struct {
        std::vector<std::string> Arguments;
        std::string Message;
    } cases[]{
        {{"encipher", "--rotor", "I II III"}, "option inconnue : --rotor"},
        {{"encipher", "--rotors"}, "valeur manquante après --rotors"},
        {{"encipher", "--rotors", "I II"}, "--rotors attend trois rotors"},
        {{"encipher", "--rotors", "I II VI"}, "V ; « VI » demande --model M3 ou M4"},
        {{"encipher", "--rotors", "I II IX"}, "rotor inconnu « IX »"},
        {{"encipher", "--rotors", "I I I"}, "--rotors : le rotor « I » est nommé deux fois"},
        {{"encipher", "--rotors", "iv II IV"}, "--rotors : le rotor « IV » est nommé deux fois"},
        {{"encipher", "--rings", "AB"}, "--rings attend"},
        {{"encipher", "--rings", "01 02 27"}, "--rings attend"},
        {{"encipher", "--rings", "00 02 03"}, "--rings attend"},
        {{"encipher", "--positions", "AB1"}, "--positions attend"},
        {{"encipher", "--reflector", "E"}, "--reflector attend A, B, C ou D"},
        {{"encipher", "--plugs", "AB C"}, "paires de lettres : « C »"},
        {{"encipher", "--plugs", "AB C1"}, "paires de lettres : « C1 »"},
        {{"encipher", "--plugs", "AB AB"}, "Lettre branchée deux fois : A"},
        {{"encipher", "--plugs", "AB BC"}, "Lettre branchée deux fois : B"},
        {{"encipher", "--plugs", "AA"}, "Lettre branchée deux fois : A"},
        {{"encipher", "--plugs", "AB CD EF GH IJ KL MN OP QR ST UV WX YZ ZA"},
         "Lettre branchée deux fois : Z"},
        {{"encipher", "--groups", "-1"}, "--groups attend un nombre"},
        {{"encipher", "--width", "6x"}, "--width attend un nombre"},
        {{"encipher", "--groups", "5", "--groups", "5"}, "option donnée deux fois"},
        {{"encipher", "--space-as-x=yes"}, "ne prend pas de valeur"},
        {{"encipher", "--key", (folder.Path() / "key.tir").string()}, "--key lit une clé"},
        {{"encipher", "--key", (folder.Path() / "key.Vmk").string()}, "--key lit une clé"},
        {{"encipher", "--key", startup, "--format", "vmk"}, "--format ne vaut que pour -"},
        {{"encipher", "--key", "-"}, "le texte doit venir de fichiers"},
        // A key is read in the formats that can be read: never tir.
        {{"encipher", "--key", "-", "--format", "tir", table},
         "--format attend vmk, eni, ini ou vmm : « tir »"},
        {{"encipher", "--key", "-", "--key-format", "tir", table},
         "--key-format attend vmk, eni, ini ou vmm : « tir »"},
        {{"encipher", "--key", "-", "--key-format", "eni", "--format", "eni", table},
         "option donnée deux fois : --format"},
        // The machine models: each refusal says what the model allows.
        {{"encipher", "--model", "M5"}, "--model attend I, M3 ou M4"},
        {{"encipher", "--rotors", "Beta I II III"}, "« Beta » demande --model M4"},
        {{"encipher", "--reflector", "B-thin"}, "A, B, C ou D ; « B-thin » demande --model M4"},
        {{"encipher", "--model", "I", "--rotors", "VIII I II"},
         "« VIII » demande --model M3 ou M4"},
        {{"encipher", "--model", "M3", "--rotors", "Beta I II III"},
         "la M3 prend trois rotors parmi I à VIII"},
        {{"encipher", "--model", "M3", "--rotors", "VI VII VI"},
         "--rotors : le rotor « VI » est nommé deux fois"},
        {{"encipher", "--model", "M3", "--reflector", "D"}, "la M3 prend le réflecteur B ou C"},
        {{"encipher", "--model", "M4", "--rotors", "I II III"}, "la M4 prend une roue fine"},
        {{"encipher", "--model", "M4", "--rotors", "II Beta IV I"}, "Beta ou Gamma, puis trois"},
        {{"encipher", "--model", "M4", "--reflector", "B"}, "la M4 prend le réflecteur B-thin"},
        {{"encipher", "--model", "M4", "--rings", "AAA"}, "M4 : quatre bagues"},
        {{"encipher", "--model", "M4", "--positions", "AAAAA"}, "M4 : quatre lettres"},
        {{"encipher", "--reflector", "D"}, "--reflector D attend son câblage : --ukwd"},
        {{"encipher", "--reflector", "D", "--ukwd", "AV CQ DX EJ FN GL HI KS MW PR TZ BY"},
         "« BY » prend B ou O"},
        {{"encipher", "--ukwd", "AV CQ DX EJ FN GL HI KS MW PR TZ UY"},
         "--ukwd ne vaut qu'avec le réflecteur D"},
        {{"encipher", "--model", "M3", "--key", startup}, "est une clé d'Enigma I"},
        {{"encipher", "--key", startup, "--format", "vmm"}, "--format ne vaut que pour -"},
        {{"convert", "--model", "M3", "-o", key}, "une clé de M3 avec le réflecteur B ne"},
        {{"convert", "--model", "I", "--reflector", "A", "-o", key}, "ne s'écrit qu'en .vmm"},
        {{"createkey", "--model", "M3", "-o", key}, "-o : une clé de M3 avec le réflecteur"},
        // One rule for every command that writes a key: the format asked for, or a refusal
        // that says why, always as bad usage.
        {{"createkey", "--model", "M4", "-o", "-", "--format", "vmk"},
         "-o : une clé de M4 avec le réflecteur "},
        {{"convert", "--model", "M4", "-o", "-", "--format", "eni"},
         "-o : une clé de M4 avec le réflecteur B-thin ne s'écrit qu'en .vmm"},
        {{"createkey", "--custom", "-o", "-", "--format", "vmm"},
         "-o : une clé à composants personnels ne s'écrit pas en .vmm"},
        {{"createkey", "--custom", "-o", (folder.Path() / "key.vmm").string()},
         "-o : une clé à composants personnels ne s'écrit pas en .vmm"},
        {{"createkey", "-o", "-", "--format", "tir"}, kTirNeedsCustomMessage},
        {{"createkey", "-o", (folder.Path() / "key.tir").string()}, kTirNeedsCustomMessage},
        {{"createkey", "--custom", "-o", (folder.Path() / "key.eni").string()},
         kCustomInEniMessage},
        {{"createkey", "--model", "M4", "--custom"}, "--custom ne vaut que pour l'Enigma I"},
        {{"createkey", "--model", "X"}, "--model attend I, M3 ou M4"},
        {{"createkey", "--cables", "14"}, "--cables attend un nombre de -1 à 13"},
        {{"createkey", "--cables", "-2"}, "--cables attend"},
        {{"createkey", "--custom", "--notches", "3"}, "--notches attend un nombre de 1 à 2"},
        {{"createkey", "--notches", "2"}, "--notches ne vaut qu'avec --custom"},
        {{"createkey", "--force"}, "--force ne vaut qu'avec -o"},
        {{"createkey", "-o", (folder.Path() / "key.txt").string()},
         "-o : le nom doit finir par vmk, eni, ini, tir ou vmm"},
        {{"import", table, "--day", "5", "-o", (folder.Path() / "key.txt").string()},
         "-o : le nom doit finir par vmk, eni, ini, tir ou vmm"},
        {{"createkey", "-o", key, "--format", "eni"}, "--format ne vaut que pour -"},
        {{"createkey", "-o", "-", "--format", "vmx"}, "--format attend vmk, eni, ini, tir ou vmm"},
        {{"import", table, "--day", "5", "-o", "-", "--format", "vmx"},
         "--format attend vmk, eni, ini, tir ou vmm : « vmx »"},
        {{"createkey", "--format", "vmk"}, "--format ne vaut que pour -"},
        {{"showkey", "-", "--format", "x"}, "--format attend vmk, eni, ini ou vmm : « x »"},
        {{"convert", "-", "-o", "-", "--input-format", "x"},
         "--input-format attend vmk, eni, ini ou vmm"},
        {{"convert", "-", "-o", "-", "--key-format", "tir"},
         "--key-format attend vmk, eni, ini ou vmm"},
        {{"createkey", "-o", "-", "--format", "VMK"}, "--format attend"},
        {{"createkey", "extra"}, "aucun argument hors options n'est admis"},
        {{"import", table, "-o", key}, "l'option --day est obligatoire"},
        {{"import", table, "--day", "32", "-o", key}, "--day attend un nombre de 1 à 31"},
        {{"import", table, "--day", "5", "--group", "5", "-o", key}, "--group attend"},
        {{"import", table, "--day", "5"}, "l'option -o est obligatoire"},
        {{"import", "--day", "5", "-o", key}, "la table de clés"},
        {{"showkey"}, "le fichier de clé"},
        {{"showkey", key, key}, "le fichier de clé"},
        {{"showkey", "-", "--format", "tir"}, "--format attend vmk, eni, ini ou vmm : « tir »"},
        {{"showkey", (folder.Path() / "key.tir").string()},
         "showkey lit une clé .vmk, .eni, .ini ou .vmm"},
        {{"convert", key}, "l'option -o est obligatoire"},
        {{"convert", startup, "-o", key, "--input-format", "eni"},
         "--input-format ne vaut que pour -"},
        {{"keysheet"}, "l'option --month est obligatoire"},
        {{"keysheet", "--month", "2026-13"}, "--month attend AAAA-MM"},
        {{"keysheet", "--month", "2026-5"}, "--month attend"},
        {{"keysheet", "--month", "0000-05"}, "--month attend"},
        {{"keysheet", "--month", "2026-05", "--force"}, "--force ne vaut qu'avec -o"},
        {{"keysheet", "--month", "2026-05", "x"}, "aucun argument hors options n'est admis"},
        {{"help", "encipher", "createkey"}, "trop d'arguments"},
        {{"--version", "encipher"}, "trop d'arguments"},
    };
    for (const auto& c : cases) {
        const cli_testing::CliRun run = RunCli(c.Arguments, "AAAAA");
        std::string shown;
        for (const std::string& argument : c.Arguments) shown += argument + " ";
        EXPECT_EQ(run.ExitCode, 2) << shown << run.Err;
        EXPECT_EQ(run.Out, "") << shown;
        EXPECT_NE(run.Err.find("vexmal-cli: "), std::string::npos) << shown;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << shown << run.Err;
        const bool toolItself = c.Arguments.front() == "help" || c.Arguments.front() == "--version";
        const std::string help = toolItself ? "--help" : c.Arguments.front() + " --help";
        EXPECT_NE(run.Err.find("Essayez « vexmal-cli " + help + " »."), std::string::npos)
            << shown << run.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(key));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "key.txt"));
}

// An output that cannot be written exits with 1, which keeps it apart from bad usage with its 2.
// The list mixes commands that produce data with help and version texts, because those can also
// meet a full device.
TEST(CliUsage, OutputThatCannotBeWrittenIsBadInput) {
    // /dev/full is a Linux device that opens normally and refuses each write for lack of space, so
    // the program meets the error while writing and not while opening.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string startup = std::string(VEXMAL_TEST_DATA) + "/keyfiles/startup.vmk";
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"encipher"},
                                                      {"showkey", startup},
                                                      {"keysheet", "--month", "2026-01"},
                                                      {"createkey"},
                                                      {"createkey", "-o", "-"},
                                                      {"--help"},
                                                      {"help", "import"},
                                                      {"convert", "--help"},
                                                      {"--version"}}) {
        const cli_testing::CliRun run = RunCli(arguments, "AAAAA", "/dev/full");
        EXPECT_EQ(run.ExitCode, 1) << arguments.front();
        // The whole of standard error is compared, so the message must appear once and with
        // nothing around it.
        EXPECT_EQ(run.Err, "vexmal-cli: Erreur d'écriture de la sortie\n") << arguments.front();
    }
}

// Standard output redirected to a file beyond the process's file-size limit: the write fails
// and is reported, instead of the system ending the program with a signal.
TEST(CliUsage, OutputBeyondTheFileSizeLimitIsBadInput) {
    const testing::TempFolder folder;
    // 5000 letters are five times the limit set below. The input is written now because the
    // lowered limit applies to this process too.
    const std::string in = folder.Write("in.txt", std::string(5000, 'A')).string();
    const std::string out = (folder.Path() / "out.txt").string();
    const std::string err = (folder.Path() / "err.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 0, 1 and 2 of the child become plain files. Standard output has to be a regular
    // file here, since the file-size limit does not act on a pipe.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
    // The child inherits the lowered limit; this process writes nothing until it is back.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit goes down to 1000 bytes. The hard limit keeps its value, because a
    // process without privileges can raise its soft limit back up to the hard one but can never
    // raise a lowered hard limit.
    const rlimit lowered{1000, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
    // A write past the limit raises SIGXFSZ, which ends a process by default; when that signal
    // does not act, the write fails with an error instead. Exit code 1 therefore shows that the
    // program lived on and reported the failed write.
    const int exitCode = cli_testing::SpawnCli({"encipher"}, actions);
    // Put back before the checks below, since reporting a failed check may itself write to a file.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    posix_spawn_file_actions_destroy(&actions);
    // 153 is 128 + 25, the usual shell-style code for an end by signal 25, which is SIGXFSZ on
    // common Linux systems.
    EXPECT_EQ(exitCode, 1) << "153 is the end by the file-size signal";
    // The child's error file is under the same 1000-byte limit, and the one-line message fits well
    // within it.
    EXPECT_EQ(ReadFileBytes(err, kTextFileSizeLimit).Bytes,
              "vexmal-cli: Erreur d'écriture de la sortie\n");
}

}  // namespace
}  // namespace vexmal
