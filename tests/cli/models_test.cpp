// The machine models through the real vexmal-cli: --model and its key options, reflectors A
// and D, and the .vmm key file.

#include <gtest/gtest.h>

#include "cli/cli_run.h"
#include "components/temp_folder.h"

namespace vexmal {
namespace {

using cli_testing::RunCli;

// A message of November 1942 and its key, the thin wheel first.
const std::vector<std::string> kM4Key{
    "--model",     "M4",      "--rotors", "Beta II IV I", "--reflector",
    "B-thin",      "--rings", "AAAV",     "--plugs",      "AT BL DF GJ HM NW OP QY RZ VX",
    "--positions", "VJNA"};
// 232 letters, the same as the plain text below, since the machine replaces letter by letter. The
// end positions expected in the first test depend on that count, so neither text can be shortened
// on its own.
constexpr const char* kM4Cipher =
    "NCZWVUSXPNYMINHZXMQXSFWXWLKJAHSHNMCOCCAKUQPMKCSMHKSEINJUSBLKIOSXCKUBHMLLXCSJUSRRDVKOHULX"
    "WCCBGVLIYXEOAHXRHKKFVDREWEZLXOBAFGYUJQUKGRTVUKAMEURBVEKSUHHVOYHABCJWMAKLFKLMYFVNRIZRVVRT"
    "KOFDANJMOLBGFFLEOPRGTFLVRHOWOPBEKVWMUQFMPWPARMFHAGKXIIBG";
constexpr const char* kM4Plain =
    "VONVONJLOOKSJHFFTTTEINSEINSDREIZWOYYQNNSNEUNINHALTXXBEIANGRIFFUNTERWASSERGEDRUECKTYWABOS"
    "XLETZTERGEGNERSTANDNULACHTDREINULUHRMARQUANTONJOTANEUNACHTSEYHSDREIYZWOZWONULGRADYACHTSM"
    "YSTOSSENACHXEKNSVIERMBFAELLTYNNNNNNOOOVIERYSICHTEINSNULL";

// The first list is taken by value and extended, so shared lists such as kM4Key stay unchanged.
// The result keeps the order of the arguments, and calls can be nested to chain three lists.
std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Turns off both the grouping of letters and the line width, so the output is one unbroken line
// that can be compared with the plain text plus a newline.
const std::vector<std::string> kOneLine{"--groups", "0", "--width", "0"};

TEST(CliModels, GenuineMessagesDecipher) {
    const struct {
        const char* Name;
        std::vector<std::string> Key;
        std::string Cipher;
        std::string Plain;
        std::string EndWindows;
    } cases[]{
        {"M4", kM4Key, kM4Cipher, kM4Plain, "VJWY"},
        {"M3, rings as numbers",
         {"--model", "m3", "--rotors", "III VI VIII", "--rings", "01 08 13", "--plugs",
          "AN EZ HK IJ LR MQ OT PV SW UX", "--positions", "UZV"},
         "YKAE NZAP MSCH ZBFO CUVM RMDP YCOF HADZ IZME FXTH FLOL PZLF GGBO TGOX GRET DWTJ IQHL "
         "MXVJ "
         "WKZU ASTR",
         "STEUEREJTANAFJORDJANSTANDORTQUAAACCCVIERNEUNNEUNZWOFAHRTZWONULSMXXSCHARNHORSTHCO",
         "VGX"},
    };
    for (const auto& c : cases) {
        // --end-positions reports on standard error, which leaves standard output to the text
        // alone. The M3 cipher is given in groups of four, whose spaces must not reach the result.
        const cli_testing::CliRun run =
            RunCli(Joined(Joined({"encipher", "--end-positions"}, c.Key), kOneLine), c.Cipher);
        EXPECT_EQ(run.ExitCode, 0) << c.Name << run.Err;
        EXPECT_EQ(run.Out, c.Plain + "\n") << c.Name;
        EXPECT_EQ(run.Err, c.EndWindows + "\n") << c.Name;
    }
}

TEST(CliModels, KeyFileHoldsTheKeyAndShowkeyReadsIt) {
    const testing::TempFolder folder;
    const std::string key = (folder.Path() / "u264.vmm").string();
    // With no input file, convert builds the key from the options alone.
    ASSERT_EQ(RunCli(Joined({"convert", "-o", key}, kM4Key)).ExitCode, 0);

    const cli_testing::CliRun shown = RunCli({"showkey", key});
    EXPECT_EQ(shown.ExitCode, 0) << shown.Err;
    EXPECT_EQ(shown.Out,
              "Modèle : M4\n"
              "Rotors : Beta II IV I\n"
              "Bagues : A A A V\n"
              "Positions : V J N A\n"
              "Réflecteur : B-thin\n"
              "Câbles : AT BL DF GJ HM NW OP QY RZ VX\n");
    const cli_testing::CliRun fromFile =
        RunCli(Joined({"encipher", "--key", key}, kOneLine), kM4Cipher);
    EXPECT_EQ(fromFile.Out, std::string(kM4Plain) + "\n") << fromFile.Err;

    // Options change a key read from the file; standard input reads one with --format vmm.
    const cli_testing::CliRun changed = RunCli(
        {"showkey", "-", "--format", "vmm", "--rotors", "Gamma VIII VII VI", "--positions", "ZZZZ"},
        ReadFileBytes(key, kKeyFileSizeLimit).Bytes);
    // Only the rotors and positions were given as options, so the rings must still be the file's A
    // A A V.
    EXPECT_NE(changed.Out.find("Rotors : Gamma VIII VII VI\nBagues : A A A V\nPositions : Z Z Z Z"),
              std::string::npos)
        << changed.Out << changed.Err;

    // Another model asked for over the file's is a usage failure; a file of another ending
    // given the model options is the window's key.
    EXPECT_EQ(RunCli({"showkey", key, "--model", "M3"}).ExitCode, 2);
    const std::string again = (folder.Path() / "again.vmm").string();
    // Source and target are the same existing file. The refusal also keeps the key intact for the
    // comparison of bytes below.
    EXPECT_EQ(RunCli({"convert", key, "-o", key}).ExitCode, 1);  // exists, no --force
    // Reading a .vmm and writing it out again must give the same bytes, so nothing in the key is
    // lost or reordered on the way.
    ASSERT_EQ(RunCli({"convert", key, "-o", again}).ExitCode, 0);
    EXPECT_EQ(ReadFileBytes(again, kKeyFileSizeLimit).Bytes,
              ReadFileBytes(key, kKeyFileSizeLimit).Bytes);
}

// Every command that writes a key follows one rule on standard output: --format names the
// format, and without it a key only a .vmm can hold goes out as .vmm, any other as .vmk.
TEST(CliModels, StandardOutputTakesTheVmmByOneRule) {
    const testing::TempFolder folder;
    const std::string m4 = (folder.Path() / "u264.vmm").string();
    ASSERT_EQ(RunCli(Joined({"convert", "-o", m4}, kM4Key)).ExitCode, 0);
    // These bytes, written to a file, are the reference for what the same key must look like on
    // standard output.
    const std::string m4Bytes = ReadFileBytes(m4, kKeyFileSizeLimit).Bytes;
    const std::string windowKey = (folder.Path() / "day.vmk").string();
    ASSERT_EQ(RunCli({"createkey", "--password", "jour", "-o", windowKey}).ExitCode, 0);
    const std::string windowAsVmm = (folder.Path() / "day.vmm").string();
    ASSERT_EQ(RunCli({"convert", windowKey, "-o", windowAsVmm}).ExitCode, 0);
    const std::string windowVmm = ReadFileBytes(windowAsVmm, kKeyFileSizeLimit).Bytes;
    // rfind with position 0 can match only at the very start, so this tests that the file begins
    // with the format's header line. It makes sure that the reference for the window's key really
    // is a .vmm.
    ASSERT_EQ(windowVmm.rfind("VEXMAL-CLE-MODELE 1\r\n", 0), 0u);
    const std::string table = (folder.Path() / "table.txt").string();
    ASSERT_EQ(RunCli({"keysheet", "--month", "2026-05", "--password", "p", "-o", table}).ExitCode,
              0);
    const std::string dayVmm = (folder.Path() / "day05.vmm").string();
    ASSERT_EQ(RunCli({"import", table, "--day", "5", "-o", dayVmm}).ExitCode, 0);

    // Input is fed to standard input and matters where "-" names the key. The M4 rows without
    // --format must still give a .vmm, as no other format holds that key. A window's key needs
    // --format vmm to get there, and creating it from the password "jour" must give the same bytes
    // as converting the .vmk made from it.
    const struct {
        std::vector<std::string> Arguments;
        std::string Input;
        std::string Output;
    } cases[]{
        {{"convert", m4, "-o", "-"}, "", m4Bytes},
        {{"convert", "-", "--key-format", "vmm", "-o", "-"}, m4Bytes, m4Bytes},
        {{"convert", "-", "--input-format", "vmm", "-o", "-", "--format", "vmm"}, m4Bytes, m4Bytes},
        {{"convert", windowKey, "-o", "-", "--format", "vmm"}, "", windowVmm},
        {Joined({"convert", "-o", "-"}, kM4Key), "", m4Bytes},
        {{"createkey", "--password", "jour", "-o", "-", "--format", "vmm"}, "", windowVmm},
        {{"import", table, "--day", "5", "-o", "-", "--format", "vmm"},
         "",
         ReadFileBytes(dayVmm, kKeyFileSizeLimit).Bytes},
    };
    for (const auto& c : cases) {
        const cli_testing::CliRun run = RunCli(c.Arguments, c.Input);
        EXPECT_EQ(run.ExitCode, 0) << c.Arguments.front() << " " << run.Err;
        // The second argument is printed to tell the convert cases apart, so a new case needs at
        // least two arguments.
        EXPECT_EQ(run.Out, c.Output) << c.Arguments.front() << " " << c.Arguments[1];
    }
    // No password is given, so the key is random and only the header and the model line can be
    // checked.
    const cli_testing::CliRun created = RunCli({"createkey", "--model", "M3", "-o", "-"});
    EXPECT_EQ(created.Out.rfind("VEXMAL-CLE-MODELE 1\r\n", 0), 0u) << created.Out;
    EXPECT_NE(created.Out.find("modele=M3\r\n"), std::string::npos) << created.Out;
    // The key read under every name of --key-format.
    for (const std::string option : {"--key-format", "--format"}) {
        const cli_testing::CliRun shown = RunCli({"showkey", "-", option, "vmm"}, m4Bytes);
        EXPECT_EQ(shown.Out, RunCli({"showkey", m4}).Out) << option;
        // The key takes up standard input here, so the message has to come from a file.
        const cli_testing::CliRun enciphered = RunCli(
            Joined({"encipher", "--key", "-", option, "vmm", folder.Write("c", kM4Cipher).string()},
                   kOneLine),
            m4Bytes);
        EXPECT_EQ(enciphered.Out, std::string(kM4Plain) + "\n") << option << enciphered.Err;
    }
}

TEST(CliModels, ReflectorsAAndDOnTheWindowsMachine) {
    const testing::TempFolder folder;
    // Twelve pairs use 24 letters. B and O are the two left over and can only be joined to each
    // other, so the option does not list them.
    const std::string wiring = "AV CQ DX EJ FN GL HI KS MW PR TZ UY";
    const std::string dKey = (folder.Path() / "d.vmm").string();
    // The reflector is given as a small d and must come back as D from showkey.
    ASSERT_EQ(RunCli({"convert", "--model", "I", "--reflector", "d", "--ukwd", wiring, "--rotors",
                      "V I IV", "-o", dKey})
                  .ExitCode,
              0);
    const cli_testing::CliRun shown = RunCli({"showkey", dKey});
    EXPECT_NE(shown.Out.find("Réflecteur : D\nCâblage D : " + wiring + "\n"), std::string::npos)
        << shown.Out;

    // Enciphering twice from the same start gives the text back, with A and with D.
    const std::string plain = "DIEWALZENSTEHENRICHTIG";
    for (const std::vector<std::string>& key :
         {std::vector<std::string>{"--key", dKey},
          std::vector<std::string>{"--reflector", "A", "--positions", "QEV"}}) {
        // The machine's path is its own inverse, because the reflector swaps letters in pairs.
        // Each run is a separate process starting from the key's own positions, so the second run
        // undoes the first.
        const cli_testing::CliRun cipher =
            RunCli(Joined(Joined({"encipher"}, key), kOneLine), plain);
        ASSERT_EQ(cipher.ExitCode, 0) << cipher.Err;
        EXPECT_NE(cipher.Out, plain + "\n");
        const cli_testing::CliRun back =
            RunCli(Joined(Joined({"encipher"}, key), kOneLine), cipher.Out);
        EXPECT_EQ(back.Out, plain + "\n") << key.front();
    }

    // A window's key with reflector A on top becomes a model key; with B it is a .vmk again.
    const std::string window = (folder.Path() / "day.vmk").string();
    ASSERT_EQ(RunCli({"createkey", "--password", "semaine", "-o", window}).ExitCode, 0);
    const std::string withA = (folder.Path() / "day-a.vmm").string();
    ASSERT_EQ(RunCli({"convert", window, "--reflector", "A", "-o", withA}).ExitCode, 0);
    const std::string backToB = (folder.Path() / "day-b.vmk").string();
    ASSERT_EQ(RunCli({"convert", withA, "--reflector", "B", "-o", backToB}).ExitCode, 0);
    // The drawn key may have another reflector than B, while the round trip ends with B by force.
    // Putting B on the original too makes the two comparable, and equal texts then show that
    // rotors, rings, positions and cables survived both conversions.
    const cli_testing::CliRun original =
        RunCli({"encipher", "--key", window, "--reflector", "B"}, plain);
    const cli_testing::CliRun roundTrip = RunCli({"encipher", "--key", backToB}, plain);
    EXPECT_EQ(roundTrip.Out, original.Out) << roundTrip.Err;
}

TEST(CliModels, EnigmaIByNameIsTheMachineOfToday) {
    const cli_testing::CliRun plain = RunCli({"encipher", "--rotors", "II IV V"}, "HALLO");
    const cli_testing::CliRun named =
        RunCli({"encipher", "--model", "I", "--rotors", "II IV V"}, "HALLO");
    EXPECT_EQ(named.ExitCode, 0);
    EXPECT_EQ(named.Out, plain.Out);
    // An M4 with its thin wheel at A beside B thin reads the M3's traffic.
    const cli_testing::CliRun m3 = RunCli(
        {"encipher", "--model", "M3", "--rotors", "VII II VI", "--positions", "QRS"}, "HALLO");
    // The thin wheel stands at A in front of the three wheels of the M3 run, whose positions QRS
    // become AQRS. The thin wheel does not step, so the two machines stay equivalent over the
    // whole text.
    const cli_testing::CliRun m4 =
        RunCli({"encipher", "--model", "M4", "--rotors", "Beta VII II VI", "--positions", "AQRS"},
               "HALLO");
    EXPECT_EQ(m4.Out, m3.Out) << m4.Err;
}

TEST(CliModels, CreatedModelKeysFollowThePasswordAndReadBack) {
    const testing::TempFolder folder;
    const std::string key = (folder.Path() / "m4.vmm").string();
    const std::vector<std::string> create{"createkey", "--model", "M4", "--password", "u-boot"};
    ASSERT_EQ(RunCli(Joined(create, {"-o", key})).ExitCode, 0);
    // Without -o the key is printed as readable text. The same password must give the same key in
    // this separate run, so the text equals what showkey reads from the file.
    const cli_testing::CliRun shown = RunCli(create);
    EXPECT_EQ(RunCli({"showkey", key}).Out, shown.Out);
    EXPECT_EQ(shown.Out.rfind("Modèle : M4\nRotors : ", 0), 0u) << shown.Out;
    EXPECT_NE(RunCli({"createkey", "--model", "M3", "--password", "u-boot"}).Out, shown.Out);
    const cli_testing::CliRun cipher = RunCli({"encipher", "--key", key}, "HALLO");
    // The first run's output goes back in as printed, newline included, and must decipher to the
    // original word.
    const cli_testing::CliRun back = RunCli({"encipher", "--key", key}, cipher.Out);
    EXPECT_EQ(back.Out, "HALLO\n") << cipher.Err;
}

TEST(CliModels, BadKeyFilesAreInputFailuresThatNameTheLine) {
    const testing::TempFolder folder;
    const std::string key =
        folder
            .Write("bad.vmm",
                   "VEXMAL-CLE-MODELE 1\r\nmodele=M3\r\nrotors=Beta I II III\r\n"
                   "bagues=AAA\r\npositions=AAA\r\nreflecteur=B\r\n")
            .string();
    const cli_testing::CliRun run = RunCli({"showkey", key});
    // Exit code 1 and not 2: the command line is well formed and the error lies in the file.
    // Standard output must stay empty, so no partly read key is shown.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("bad.vmm : ligne 3 : la M3 prend trois rotors"), std::string::npos)
        << run.Err;
}

}  // namespace
}  // namespace vexmal
