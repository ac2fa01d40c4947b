// Key files through the real binary: encipher --key, showkey and convert against the model's own
// readers and writers, which the windowed program uses.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli/cli_run.h"
#include "keyfiles/key_files.h"
#include "keyfiles/key_fixtures.h"

namespace vexmal {
namespace {

using cli_testing::LampsOf;
using cli_testing::LettersOnly;
using cli_testing::RunCli;
using keyfiles_testing::Fixture;
using keyfiles_testing::RandomKeys;
using testing_support::StartedMachine;

// Its 74 letters turn the right rotor nearly three times round, so the middle rotor moves too, and
// they end in the alphabet so that each letter is played at least once.
const std::string kPlain =
    "DIESERTEXTISTLANGGENUGUMDIEDOPPELSCHRITTEZUSEHENABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Saves through the model's own writer and returns the path really written, which for .ini differs
// from the name asked for. Callers must go on with the returned path.
std::string WriteKey(const testing::TempFolder& folder, const std::string& name,
                     const MachineState& machine) {
    const std::string path = (folder.Path() / name).string();
    const KeySaveResult saved =
        SaveKeyToFile(path, machine, [](const std::string&) { return true; });
    EXPECT_EQ(saved.Outcome, KeySaveOutcome::Written) << saved.Message;
    return saved.TargetPath;
}

// What the program makes of a key file: the same load into the start-up machine.
MachineState Loaded(const std::string& path) {
    MachineState machine = StartedMachine();
    EXPECT_EQ(LoadKeyFromFile(path, machine).Status, KeyLoadStatus::Loaded) << path;
    return machine;
}

// Twelve random keys from a fixed seed go through the three formats in turn, four each. The
// expected lamps come from loading the saved file again, so the tool is held to what the program
// itself would read back and not to the machine that was saved.
TEST(CliKeyFiles, KeysWrittenByTheProgramEncipherAlike) {
    RandomKeys keys(2024);
    const testing::TempFolder folder;
    for (int n = 0; n < 12; ++n) {
        // The complete key holds custom components; the other two formats only built-in ones.
        const char* name = n % 3 == 0 ? "key.vmk" : n % 3 == 1 ? "key.eni" : "key.ini";
        const MachineState machine = keys.Next(n % 3 == 0);
        const std::string path = WriteKey(folder, name, machine);
        const std::string expected = LampsOf(Loaded(path), kPlain);

        const cli_testing::CliRun run = RunCli({"encipher", "--key", path}, kPlain);
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(LettersOnly(run.Out), expected) << name << " " << n;
        // Rounds 1, 4, 7 and 10 use .eni and are left out: a reloaded .eni key need not encipher
        // like the machine it came from. For .vmk and .ini the round trip must change nothing that
        // the lamps show.
        if (n % 3 != 1) {
            EXPECT_EQ(expected, LampsOf(machine, kPlain)) << "positions kept";
        }
    }
}

// Each block loads the file afresh, applies to the model the change the option should make, and
// compares lamps. Starting again from the file keeps one override from leaking into the next, and
// shows that the parts not named still come from the file.
TEST(CliKeyFiles, OptionsOverrideTheFilesParts) {
    const testing::TempFolder folder;
    const MachineState fileKey = keyfiles_testing::MachineAwayFromDefault();
    const std::string path = WriteKey(folder, "away.vmk", fileKey);

    // Puts the options after the key file and plays the same plain text on both sides. The failure
    // message takes the first option, so the list must not be empty.
    const auto expect = [&](std::vector<std::string> options, const MachineState& machine) {
        std::vector<std::string> arguments{"encipher", "--key", path};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const cli_testing::CliRun run = RunCli(arguments, kPlain);
        EXPECT_EQ(run.ExitCode, 0) << run.Err;
        EXPECT_EQ(LettersOnly(run.Out), LampsOf(machine, kPlain)) << options.front();
    };
    MachineState positions = Loaded(path);
    testing_support::SetPositions(positions, "QEV");
    expect({"--positions", "QEV"}, positions);

    // The file's custom rotor stays in the middle slot; new rings reinstall all three.
    MachineState rings = Loaded(path);
    // Rotor numbers run from left to right: V, then 11 for the first custom rotor, then IV. They
    // repeat the file's own choice, as the option changes the rings alone; BCD is 02 03 04.
    keyfiles_testing::SetRotors(rings, 5, 11, 4, "BCD");
    expect({"--rings", "02 03 04"}, rings);

    MachineState rotors = Loaded(path);
    keyfiles_testing::SetRotors(rotors, 1, 2, 3, "KLM");
    expect({"--rotors", "I II III"}, rotors);

    MachineState plugsAndReflector = Loaded(path);
    ClearPlugboard(plugsAndReflector);
    RecordCable(plugsAndReflector, LetterToIndex("A"), LetterToIndex("B"));
    SelectReflector(plugsAndReflector, ModelReflector::B);
    expect({"--plugs", "AB", "--reflector", "B"}, plugsAndReflector);

    // An empty value still counts as given: it takes out the file's cables, where leaving the
    // option off would keep them.
    MachineState noCables = Loaded(path);
    ClearPlugboard(noCables);
    expect({"--plugs", ""}, noCables);
}

TEST(CliKeyFiles, BadKeyFilesGiveTheProgramsMessages) {
    const testing::TempFolder folder;
    // The damaged keys start from valid fixtures and swap characters for as many others, so
    // everything after a change keeps its offset.
    std::string badHeader = Fixture("startup.vmk");
    badHeader.replace(badHeader.find("2008"), 4, "2009");
    std::string badCustomBlock = Fixture("startup.vmk");
    // Adding 2 steps over the leading CR LF, so the line breaks survive and only the eight
    // characters between them change.
    badCustomBlock.replace(badCustomBlock.find("\r\n00000000\r\n") + 2, 8, "01000000");
    // Only the first A of the first line found starting with AAAA becomes lower case. With the
    // changed digits above, the reader then gives two messages instead of one.
    badCustomBlock.replace(badCustomBlock.find("\r\nAAAA") + 2, 1, "a");
    std::string naval = Fixture("startup.eni");
    naval.replace(35, 2, "04");

    const struct {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Messages;
    } cases[]{
        {"header.vmk", badHeader, {"Erreur de format de fichier"}},
        {"custom.vmk", badCustomBlock, {"Fichier incorrect", "Erreur de format de fichier"}},
        {"naval.eni", naval, {"Enigma navale M3 non supportée"}},
        {"empty.ini", "", {"Erreur de format de fichier"}},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Write(c.Name, c.Bytes).string();
        // Messages come out in the order listed, each on its own line with the program's name and
        // the file's path in front.
        std::string expectedErr;
        for (const std::string& message : c.Messages) {
            expectedErr += "vexmal-cli: " + path + " : " + message + "\n";
        }
        // The three commands must fail in the same words. Standard input holds letters, so the
        // empty output also shows that encipher does not go on with some other key.
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"encipher", "--key", path},
              {"showkey", path},
              {"convert", path, "-o", (folder.Path() / "out.vmk").string()}}) {
            const cli_testing::CliRun run = RunCli(arguments, "AAAAA");
            EXPECT_EQ(run.ExitCode, 1) << c.Name << " " << arguments.front();
            EXPECT_EQ(run.Err, expectedErr) << c.Name << " " << arguments.front();
            EXPECT_EQ(run.Out, "") << c.Name << " " << arguments.front();
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out.vmk"));

    const std::string missing = (folder.Path() / "missing.vmk").string();
    const cli_testing::CliRun run = RunCli({"showkey", missing});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "vexmal-cli: " + missing +
                           " : Impossible d'ouvrir le fichier : fichier introuvable\n");
}

// Whatever a name leads to, no reader waits for ever or fills the memory: a pipe (for the
// readers of keys and tables), a device that never ends and a key file of 2 GiB are each
// refused at once with a message.
TEST(CliKeyFiles, EveryReaderRefusesWhatIsNotASmallRegularFile) {
    const testing::TempFolder folder;
    const std::string pipe = (folder.Path() / "pipe.vmk").string();
    // Nobody ever opens this pipe for writing, so a plain blocking open for reading would hang the
    // run; getting an answer at all is part of the check.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = (folder.Path() / "zero.ini").string();
    std::filesystem::create_symlink("/dev/zero", zero);
    // The file begins as a valid key, which leaves its size as the only ground for refusal.
    const std::string huge = folder.Write("huge.vmk", Fixture("startup.vmk")).string();
    // The shift is done in std::uintmax_t because 2 << 30 is 2147483648, one more than a 32-bit
    // int holds.
    std::filesystem::resize_file(huge, std::uintmax_t{2} << 30);
    const std::string notRegular =
        " : Ce nom ne désigne pas un fichier ordinaire (dossier, tube ou périphérique)\n";
    // Texts to encipher may come through a pipe, keys and tables may not, so the two kinds of
    // reader refuse with different words.
    const std::string notFileOrPipe =
        " : Ce nom ne désigne ni un fichier ordinaire ni un tube (dossier ou périphérique)\n";
    const struct {
        std::vector<std::string> Arguments;
        std::string Err;
    } cases[]{
        {{"showkey", pipe}, pipe + notRegular},
        {{"encipher", "--key", zero}, zero + notRegular},
        {{"convert", huge, "-o", (folder.Path() / "out.vmk").string()},
         huge + " : Fichier trop grand : au plus 16 Kio pour ce genre de fichier\n"},
        {{"encipher", "/dev/zero"}, "/dev/zero" + notFileOrPipe},
        {{"encipher", folder.Path().string()}, folder.Path().string() + notFileOrPipe},
        {{"import", pipe, "--day", "5", "-o", (folder.Path() / "out.vmk").string()},
         pipe + notRegular},
    };
    for (const auto& c : cases) {
        const cli_testing::CliRun run = RunCli(c.Arguments);
        EXPECT_EQ(run.ExitCode, 1) << c.Arguments.front();
        EXPECT_EQ(run.Err, "vexmal-cli: " + c.Err) << c.Arguments.front();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out.vmk"));
}

// Every key and key table the tool creates is its owner's alone; a file it replaces keeps its
// mode. A failure says why, and which folder refused a new file.
TEST(CliKeyFiles, NewKeysAreTheOwnersAloneAndFailuresSayWhy) {
    const testing::TempFolder folder;
    // With 022 a file created with the usual 0666 would end up as 0644, so the 0600 found below
    // has to come from the tool itself. The old mask is put back once the runs are over, since it
    // belongs to the whole process.
    const mode_t umask = ::umask(022);  // inherited by the tool
    const std::string replaced = folder.Write("shared.vmk", "old").string();
    std::filesystem::permissions(replaced, static_cast<std::filesystem::perms>(0644));
    const auto path = [&](const char* name) { return (folder.Path() / name).string(); };
    // The .tir name is only a request: that file appears as ENIGMAT.INI, the name checked below.
    // The last entry writes over shared.vmk, which exists already, and so needs --force.
    const std::vector<std::vector<std::string>> writers{
        {"createkey", "-o", path("key.vmk")},
        {"createkey", "-o", path("key.eni")},
        {"createkey", "--custom", "-o", path("custom.tir")},
        {"createkey", "--model", "M4", "-o", path("key.vmm")},
        {"convert", "--model", "M3", "-o", path("other.vmm")},
        {"keysheet", "--month", "2026-05", "-o", path("table.txt")},
        {"createkey", "-o", replaced, "--force"},
    };
    for (const std::vector<std::string>& arguments : writers) {
        const cli_testing::CliRun run = RunCli(arguments);
        EXPECT_EQ(run.ExitCode, 0) << arguments.back() << run.Err;
    }
    ::umask(umask);
    for (const char* name :
         {"key.vmk", "key.eni", "ENIGMAT.INI", "key.vmm", "other.vmm", "table.txt"}) {
        // An exact match rules out every bit for group and others as well as an execute bit for
        // the owner. The cast makes a mismatch print as a number.
        EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(path(name)).permissions()), 0600u)
            << name;
    }
    EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(replaced).permissions()), 0644u);

    const std::string loop = path("loop.vmk");
    // A link that leads to itself can never be resolved, so opening it fails with the system's
    // error for too many links.
    std::filesystem::create_symlink(loop, loop);
    const std::string missingFolder = path("gone");
    const struct {
        std::vector<std::string> Arguments;
        std::string Err;
    } failures[]{
        {{"showkey", loop}, loop + " : Impossible d'ouvrir le fichier : trop de liens symboliques"},
        {{"encipher", loop},
         loop + " : Impossible d'ouvrir le fichier : trop de liens symboliques"},
        {{"createkey", "-o", missingFolder + "/key.vmk"},
         missingFolder + "/key.vmk : Impossible d'écrire dans le dossier " + missingFolder +
             " : dossier introuvable"},
        {{"keysheet", "--month", "2026-05", "-o", missingFolder + "/t.txt"},
         missingFolder + "/t.txt : Impossible d'écrire dans le dossier " + missingFolder +
             " : dossier introuvable"},
    };
    for (const auto& c : failures) {
        const cli_testing::CliRun run = RunCli(c.Arguments);
        EXPECT_EQ(run.ExitCode, 1) << c.Err;
        EXPECT_EQ(run.Err, "vexmal-cli: " + c.Err + "\n");
    }
}

// Every writer refuses alike to replace a file without --force, naming the file that stands
// there (for .ini, the writer's own name), and keeps it; --force replaces it.
TEST(CliKeyFiles, AnExistingFileIsReplacedOnlyWithForce) {
    const testing::TempFolder folder;
    const auto path = [&](const char* name) { return (folder.Path() / name).string(); };
    // Existing is the name the writer really uses: a request for day.ini collides with
    // ENIGMA3S.INI, and that is the file the refusal must name.
    const struct {
        std::vector<std::string> Arguments;
        const char* Existing;
    } writers[]{
        {{"createkey", "-o", path("key.vmk")}, "key.vmk"},
        {{"createkey", "-o", path("day.ini")}, "ENIGMA3S.INI"},
        {{"createkey", "--model", "M4", "-o", path("key.vmm")}, "key.vmm"},
        {{"keysheet", "--month", "2026-05", "-o", path("table.txt")}, "table.txt"},
    };
    for (const auto& writer : writers) {
        // The order matters: the file first survives a run without --force, then the same
        // arguments with --force added replace it, so the option alone makes the difference.
        const std::string existing = folder.Write(writer.Existing, "old").string();
        const cli_testing::CliRun kept = RunCli(writer.Arguments);
        EXPECT_EQ(kept.ExitCode, 1) << existing;
        EXPECT_EQ(kept.Err,
                  "vexmal-cli: Fichier existe : " + existing + " (--force pour le remplacer)\n");
        EXPECT_EQ(ReadFileBytes(existing, kTextFileSizeLimit).Bytes, "old");

        std::vector<std::string> forced = writer.Arguments;
        forced.push_back("--force");
        const cli_testing::CliRun replaced = RunCli(forced);
        EXPECT_EQ(replaced.ExitCode, 0) << existing << replaced.Err;
        EXPECT_NE(ReadFileBytes(existing, kTextFileSizeLimit).Bytes, "old") << existing;
    }
}

TEST(CliKeyFiles, ShowKeyPrintsOneLabelledLinePerField) {
    // The start-up key has no cable and no custom part, so the lines for custom wirings and for
    // cable numbers are missing here; the second key below brings them out.
    const cli_testing::CliRun startup =
        RunCli({"showkey", std::string(VEXMAL_TEST_DATA) + "/keyfiles/startup.vmk"});
    EXPECT_EQ(startup.ExitCode, 0) << startup.Err;
    EXPECT_EQ(startup.Out,
              "Position rotors : A-01 A-01 A-01\n"
              "Réflecteur : B\n"
              "Rotors : I II III\n"
              "Bague : A-01 A-01 A-01\n"
              "Tableau lettres : None\n");

    const testing::TempFolder folder;
    MachineState machine = StartedMachine();
    keyfiles_testing::LoadCustomRotor(
        machine, 1, keyfiles_testing::CustomRotorFrom("BCDEFGHIJKLMNOPQRSTUVWXYZA", "Q", "Q"));
    keyfiles_testing::LoadCustomReflector(machine, "BADCFEHGJILKNMPORQTSVUXWZY");
    // Left to right this is the custom rotor, II and V with rings B, A and Z. Letters are shown
    // with numbers from 1, so Z at index 25 prints as Z-26, and rotor 11 prints as R1.
    keyfiles_testing::SetRotors(machine, 11, 2, 5, "BAZ");
    SelectReflector(machine, ModelReflector::Custom);
    RecordCable(machine, LetterToIndex("A"), LetterToIndex("Z"));
    RecordCable(machine, LetterToIndex("B"), LetterToIndex("Y"));
    const cli_testing::CliRun custom = RunCli({"showkey", WriteKey(folder, "custom.vmk", machine)});
    EXPECT_EQ(custom.ExitCode, 0) << custom.Err;
    EXPECT_EQ(custom.Out,
              "R1 : Q BCDEFGHIJKLMNOPQRSTUVWXYZA\n"
              "Rp : BADCFEHGJILKNMPORQTSVUXWZY\n"
              "Position rotors : A-01 A-01 A-01\n"
              "Réflecteur : Rp\n"
              "Rotors : R1 II V\n"
              "Bague : B-02 A-01 Z-26\n"
              "Tableau lettres : AZ BY\n"
              "Tableau lettres (numéros) : 01/26 02/25\n");
}

TEST(CliKeyFiles, ConvertWritesWhatTheProgramWrites) {
    const testing::TempFolder folder;
    const std::string ini = std::string(VEXMAL_TEST_DATA) + "/keyfiles/other_simulator.ini";
    const MachineState machine = Loaded(ini);

    const std::string eni = (folder.Path() / "day.eni").string();
    const cli_testing::CliRun toEni = RunCli({"convert", ini, "-o", eni});
    EXPECT_EQ(toEni.ExitCode, 0) << toEni.Err;
    EXPECT_EQ(ReadFileBytes(eni, kTextFileSizeLimit).Bytes, EniKeyBytes(machine));

    // The .ini writer's own file name, in the folder of the name given.
    const cli_testing::CliRun toIni =
        RunCli({"convert", eni, "-o", (folder.Path() / "day.ini").string()});
    EXPECT_EQ(toIni.ExitCode, 0) << toIni.Err;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "day.ini"));
    // The expected bytes start from the .eni file and not from the first .ini, because .eni is the
    // source of this conversion and may carry less.
    EXPECT_EQ(ReadFileBytes(folder.Path() / "ENIGMA3S.INI", kTextFileSizeLimit).Bytes,
              IniKeyBytes(Loaded(eni)));

    // An existing file is replaced only with --force.
    const std::string vmk = folder.Write("day.vmk", "old").string();
    const cli_testing::CliRun kept = RunCli({"convert", ini, "-o", vmk});
    EXPECT_EQ(kept.ExitCode, 1);
    EXPECT_NE(kept.Err.find("Fichier existe : " + vmk), std::string::npos) << kept.Err;
    EXPECT_EQ(ReadFileBytes(vmk, kTextFileSizeLimit).Bytes, "old");
    const cli_testing::CliRun forced = RunCli({"convert", ini, "-o", vmk, "--force"});
    EXPECT_EQ(forced.ExitCode, 0) << forced.Err;
    EXPECT_EQ(ReadFileBytes(vmk, kTextFileSizeLimit).Bytes, CompleteKeyBytes(machine));

    // The formats' refusals, with nothing written: the command asked what the format cannot
    // do, as with --format on standard output.
    MachineState custom = keyfiles_testing::MachineAwayFromDefault();
    const std::string customKey = WriteKey(folder, "custom.vmk", custom);
    const struct {
        const char* Target;
        const char* Message;
    } refusals[]{{"custom.eni", kCustomInEniMessage}, {"custom.tir", kTirNeedsCustomMessage}};
    for (const auto& refusal : refusals) {
        const std::string target = (folder.Path() / refusal.Target).string();
        const cli_testing::CliRun run = RunCli({"convert", customKey, "-o", target});
        // Exit code 2 with the pointer to --help marks a request the command cannot meet, where a
        // bad or unreadable file gives 1.
        EXPECT_EQ(run.ExitCode, 2) << refusal.Target;
        EXPECT_EQ(run.Err, std::string("vexmal-cli: ") + refusal.Message +
                               "\nEssayez « vexmal-cli convert --help ».\n");
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "custom.eni"));
    // The .tir writer would have used this name, so looking for custom.tir would prove nothing.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "ENIGMAT.INI"));
}

// "-" names standard input or output wherever a key file is named, in the format an option
// gives: the native format without one.
TEST(CliKeyFiles, DashNamesTheStandardStreams) {
    const testing::TempFolder folder;
    const MachineState away = keyfiles_testing::MachineAwayFromDefault();
    const std::string vmk = WriteKey(folder, "away.vmk", away);
    // Read back from the model's own output, so that a conversion from native to native has to
    // return exactly these bytes.
    const std::string complete = ReadFileBytes(vmk, kTextFileSizeLimit).Bytes;
    const std::string ini = std::string(VEXMAL_TEST_DATA) + "/keyfiles/other_simulator.ini";
    const MachineState fromIni = Loaded(ini);

    // Where an expected output is not a writer's bytes, it comes from running the tool another
    // way, mostly on named files. Those nested runs happen while the table is built, before the
    // first case is tried.
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        std::string Input;
        std::string Output;
    } cases[]{
        {"showkey reads the native format",
         {"showkey", "-"},
         complete,
         RunCli({"showkey", vmk}).Out},
        {"showkey reads the format asked for",
         {"showkey", "-", "--format", "ini"},
         ReadFileBytes(ini, kTextFileSizeLimit).Bytes,
         RunCli({"showkey", ini}).Out},
        {"convert through both streams", {"convert", "-", "-o", "-"}, complete, complete},
        {"convert between formats",
         {"convert", "-", "--input-format=ini", "-o", "-", "--format", "eni"},
         ReadFileBytes(ini, kTextFileSizeLimit).Bytes,
         EniKeyBytes(fromIni)},
        {"convert a file to standard output",
         {"convert", ini, "-o", "-", "--format", "ini"},
         "",
         IniKeyBytes(fromIni)},
        {"createkey writes the native format",
         {"createkey", "--password", "p", "--custom", "-o", "-"},
         "",
         [&] {
             // The same password has to give the same key in both runs, otherwise the file written
             // here could not match the other run's output.
             const std::string path = (folder.Path() / "created.vmk").string();
             RunCli({"createkey", "--password", "p", "--custom", "-o", path});
             return ReadFileBytes(path, kTextFileSizeLimit).Bytes;
         }()},
        {"createkey writes the format asked for",
         {"createkey", "--password", "p", "--custom", "-o", "-", "--format", "tir"},
         "",
         [&] {
             // The key is asked for as created.tir but has to be read back from ENIGMAT.INI, where
             // the writer puts it.
             const std::string path = (folder.Path() / "created.tir").string();
             RunCli({"createkey", "--password", "p", "--custom", "-o", path});
             return ReadFileBytes(folder.Path() / "ENIGMAT.INI", kTextFileSizeLimit).Bytes;
         }()},
        {"encipher takes its key from standard input",
         {"encipher", "--key", "-", folder.Write("plain.txt", kPlain).string()},
         complete,
         RunCli({"encipher", "--key", vmk}, kPlain).Out},
        {"keysheet to standard output",
         {"keysheet", "--month", "2026-05", "--password", "p", "-o", "-"},
         "",
         RunCli({"keysheet", "--month", "2026-05", "--password", "p"}).Out},
    };
    for (const auto& c : cases) {
        const cli_testing::CliRun run = RunCli(c.Arguments, c.Input);
        EXPECT_EQ(run.ExitCode, 0) << c.Name << ": " << run.Err;
        EXPECT_EQ(run.Err, "") << c.Name;
        // Guards the comparison after it: a nested run that failed could leave an empty
        // expectation, and two empty outputs would agree.
        EXPECT_NE(c.Output, "") << c.Name;
        EXPECT_EQ(run.Out, c.Output) << c.Name;
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path("-")));

    // The import reads its table from standard input and writes the key to standard output.
    const std::string table = RunCli({"keysheet", "--month", "2026-05", "--password", "p"}).Out;
    const std::string key = (folder.Path() / "day.eni").string();
    const cli_testing::CliRun toFile =
        RunCli({"import", "-", "--day", "9", "--group", "3", "-o", key}, table);
    // Stops here on failure, because the file written by this run is the reference for the one to
    // standard output.
    ASSERT_EQ(toFile.ExitCode, 0) << toFile.Err;
    const cli_testing::CliRun toOutput =
        RunCli({"import", "-", "--day", "9", "--group", "3", "-o", "-", "--format", "eni"}, table);
    EXPECT_EQ(toOutput.ExitCode, 0) << toOutput.Err;
    EXPECT_EQ(toOutput.Out, ReadFileBytes(key, kTextFileSizeLimit).Bytes);

    // What standard input holds is judged and named like a file.
    const struct {
        std::vector<std::string> Arguments;
        std::string Input;
        // Only the beginning of the message, since the last case leaves off its end. That case
        // sends 20000 bytes against a limit of 16 Kio, which is 16384.
        std::string Err;
    } failures[]{
        {{"showkey", "-"}, "", "vexmal-cli: entrée standard : Erreur de format de fichier\n"},
        {{"showkey", "-", "--format", "eni"},
         complete,
         "vexmal-cli: entrée standard : Erreur de format de fichier\n"},
        {{"import", "-", "--day", "9", "-o", "-"},
         "",
         "vexmal-cli: entrée standard : Date non trouvée\n"},
        {{"showkey", "-"},
         std::string(20000, 'x'),
         "vexmal-cli: entrée standard : Fichier trop grand : au plus 16 Kio"},
    };
    for (const auto& c : failures) {
        const cli_testing::CliRun run = RunCli(c.Arguments, c.Input);
        EXPECT_EQ(run.ExitCode, 1) << c.Err;
        EXPECT_EQ(run.Out, "") << c.Err;
        EXPECT_EQ(run.Err.substr(0, c.Err.size()), c.Err);
    }
}

}  // namespace
}  // namespace vexmal
