/*
 * Runs the load and save commands on real files in a temporary folder, with scripted answers in
 * place of a user. A load goes from disk through LoadChosenFile into the machine's catalogue or
 * the console's text; a save takes its bytes from ChosenFileBytes and passes them to
 * WriteChosenFile. The tests check the returned outcome together with the prompts logged and the
 * state left behind. The prompt log grows over the calls of a test, so an exact check of it also
 * covers the calls made before.
 */
#include "components/file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "components/file_io.h"
#include "support/scripted_prompter.h"
#include "temp_folder.h"

namespace vexmal {
namespace {

using ui::Answer;
using ui::MessageIcon;

constexpr std::string_view kRotorIFile =
    "EJKCHBXJNQDICJKSHDAWGNFUEK\r\nUVWDWYZINQRTQXYERGASXNRTQK\r\nQ,Q\r\n";
// A reflector needs one line of shifts, as its return path is the same as its forward one.
constexpr std::string_view kReflectorBFile = "YQSEMNFWHODVCXYTOKNGIBZMCU\r\n";

class FileCommands : public ::testing::Test {
  protected:
    // The built-in tables must be filled first, because the tests compare loaded files with
    // BuiltinRotors[1] and BuiltinReflectors[1].
    FileCommands() { InitMachineTables(machine_); }

    LoadOutcome Load(FileOperation operation, const std::filesystem::path& path,
                     int customIndex = 1) {
        // LoadChosenFile gets no operation argument: it takes the kind of file from the console,
        // so this must be set before the call.
        console_.Operation = operation;
        return LoadChosenFile(machine_.Catalogue, console_, prompt_, path.string(), customIndex);
    }

    testing::TempFolder folder_;
    MachineState machine_;
    ConsoleState console_;
    testing_support::ScriptedPrompter prompt_;
};

TEST_F(FileCommands, RotorLoadsIntoAFreeSlotWithoutAsking) {
    EXPECT_EQ(Load(FileOperation::Rotor, folder_.Write("r.rot", kRotorIFile), 3),
              LoadOutcome::Loaded);
    EXPECT_TRUE(prompt_.Log.empty());
    EXPECT_EQ(machine_.Catalogue.CustomRotorLoaded[3], 1);
    // Comparing with the built-in table proves that the letters were decoded, not just that the
    // slot was marked as loaded.
    EXPECT_EQ(machine_.Catalogue.CustomRotors[3].Forward,
              machine_.Catalogue.BuiltinRotors[1].Forward);
}

TEST_F(FileCommands, OccupiedSlotAsksAndNoKeepsTheOldRotor) {
    ASSERT_EQ(Load(FileOperation::Rotor, folder_.Write("r.rot", kRotorIFile), 2),
              LoadOutcome::Loaded);
    // A full copy, so that a declined load is caught if it changes any compared part of the
    // catalogue.
    const ComponentCatalogue before = machine_.Catalogue;
    // B is a shift of 1 and Z one of 25, which is one step back, so the two lines undo each other
    // and the rotor is valid while differing from rotor I.
    const std::string other = std::string(26, 'B') + "\r\n" + std::string(26, 'Z') + "\r\nA,B\r\n";
    const auto otherPath = folder_.Write("other.rot", other);

    prompt_.Answers = {Answer::No};
    EXPECT_EQ(Load(FileOperation::Rotor, otherPath, 2), LoadOutcome::Declined);
    EXPECT_EQ(machine_.Catalogue, before);
    ASSERT_EQ(prompt_.Log.size(), 1u);
    EXPECT_EQ(prompt_.Log[0].Text, "Rotor déjà utilisé\rChanger quand même ?");
    EXPECT_EQ(prompt_.Log[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(prompt_.Log[0].Preselected, Answer::No);

    prompt_.Answers = {Answer::Yes};
    EXPECT_EQ(Load(FileOperation::Rotor, otherPath, 2), LoadOutcome::Loaded);
    EXPECT_EQ(machine_.Catalogue.CustomRotors[2].Notch2, "B");
    EXPECT_EQ(machine_.Catalogue.CustomRotors[2].Forward[0], 1);
}

TEST_F(FileCommands, BadOrMissingFilesAreReportedAndChangeNothing) {
    const ComponentCatalogue before = machine_.Catalogue;
    // The malformed files differ in how they fail: 27 letters on a line, lines that are missing,
    // and a character that is no letter. The two oversized ones are a single byte over the limit
    // of their kind.
    const struct {
        FileOperation Operation;
        std::filesystem::path Path;
        std::string Message;
    } cases[] = {
        {FileOperation::Rotor, folder_.Write("long.rot", std::string(27, 'A') + "\r\nA\r\nA,A\r\n"),
         "Fichier incorrect"},
        {FileOperation::Rotor, folder_.Write("short.rot", "ABC\r\n"),
         "Fichier incorrect\rLe fichier est incomplet."},
        {FileOperation::Reflector, folder_.Write("bad.ref", "AB-D\r\n"),
         "Fichier incorrect\rSeules les lettres A à Z sont permises."},
        {FileOperation::Rotor, folder_.Path() / "absent.rot",
         "Impossible d'ouvrir le fichier : fichier introuvable"},
        {FileOperation::LoadPlainText, folder_.Path() / "absent.txt",
         "Impossible d'ouvrir le fichier : fichier introuvable"},
        {FileOperation::LoadPlainText, "/dev/zero",
         FileReadMessage(FileReadStatus::NotRegularFile, 0)},
        {FileOperation::Reflector, folder_.Path() / "pipe.ref",
         FileReadMessage(FileReadStatus::NotRegularFile, 0)},
        {FileOperation::Rotor,
         folder_.Write("big.rot", std::string(kComponentFileSizeLimit + 1, 'A')),
         "Fichier trop grand : au plus 16 Kio pour ce genre de fichier"},
        {FileOperation::LoadPlainText,
         folder_.Write("big.txt", std::string(kTextFileSizeLimit + 1, 'A')),
         "Fichier trop grand : au plus 8 Mio pour ce genre de fichier"},
    };
    // The table holds only the pipe's path, so the pipe must be made before the loop. It has no
    // writer, and a load that opened it in the ordinary blocking way would hang.
    ASSERT_EQ(::mkfifo((folder_.Path() / "pipe.ref").c_str(), 0600), 0);
    for (const auto& c : cases) {
        // Without this the exact comparison below would also see the messages of earlier cases.
        prompt_.Log.clear();
        EXPECT_EQ(Load(c.Operation, c.Path), LoadOutcome::Failed) << c.Path;
        EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{c.Message}) << c.Path;
        EXPECT_EQ(machine_.Catalogue, before) << c.Path;
        // A failed load leaves the operation as chosen; only a successful plain text load is seen
        // to move it on.
        EXPECT_EQ(console_.Operation, c.Operation);
    }
}

TEST_F(FileCommands, ReflectorAsksWhenOneIsLoaded) {
    const auto path = folder_.Write("b.ref", kReflectorBFile);
    ASSERT_EQ(Load(FileOperation::Reflector, path), LoadOutcome::Loaded);
    EXPECT_EQ(machine_.Catalogue.CustomReflector, machine_.Catalogue.BuiltinReflectors[1]);
    // A marker that differs from the file: its first letter Y would set entry 0 to 24, so a 13
    // found there later shows that nothing was written.
    machine_.Catalogue.CustomReflector.fill(13);
    prompt_.Answers = {Answer::No};
    EXPECT_EQ(Load(FileOperation::Reflector, path), LoadOutcome::Declined);
    // One text for two loads: the first, into an empty reflector, asked nothing.
    EXPECT_EQ(prompt_.Texts(),
              std::vector<std::string>{"Ce réflecteur est déjà utilisé.\rChanger quand même ?"});
    EXPECT_EQ(machine_.Catalogue.CustomReflector[0], 13);
}

TEST_F(FileCommands, PlainTextLoadsTrimmedAndMarksThePlayback) {
    EXPECT_EQ(Load(FileOperation::LoadPlainText, folder_.Write("p.txt", "  ABC DEF \r\n")),
              LoadOutcome::Loaded);
    // Only the blanks at the start go; the space before the line end and the line end itself stay.
    EXPECT_EQ(console_.LoadedText, "ABC DEF \r\n");
    EXPECT_EQ(console_.Operation, FileOperation::PlaybackReady);
    // The file exists and can be read, so the outcome comes from the operation alone.
    EXPECT_EQ(Load(FileOperation::None, folder_.Write("x", "x")), LoadOutcome::NothingToLoad);
}

TEST_F(FileCommands, ChosenFileBytesFollowsTheOperation) {
    const RotorWiring rotorI = machine_.Catalogue.BuiltinRotors[1];
    const EditedReflector b = machine_.Catalogue.BuiltinReflectors[1];
    console_.CipherDisplay = "ABCDE F";
    // Saving is the inverse of loading: the built-in rotor gives back the very bytes that load as
    // it.
    EXPECT_EQ(ChosenFileBytes(FileOperation::Rotor, console_, rotorI, b), kRotorIFile);
    EXPECT_EQ(ChosenFileBytes(FileOperation::Reflector, console_, rotorI, b), kReflectorBFile);
    // The display text has no line end of its own; CR LF is added on saving.
    EXPECT_EQ(ChosenFileBytes(FileOperation::SaveCipherText, console_, rotorI, b), "ABCDE F\r\n");
    // No bytes at all, rather than an empty file, when there is no reflector to save.
    EXPECT_FALSE(
        ChosenFileBytes(FileOperation::Reflector, console_, rotorI, EmptyEditedReflector()));
    EXPECT_FALSE(ChosenFileBytes(FileOperation::SaveKey, console_, rotorI, b));
}

TEST_F(FileCommands, WritingAsksBeforeReplacingAnExistingFile) {
    const auto path = folder_.Write("out.cyp", "old");
    prompt_.Answers = {Answer::No};
    EXPECT_EQ(WriteChosenFile(prompt_, path.string(), "new\r\n"), WriteOutcome::Declined);
    EXPECT_EQ(ReadFileBytes(path, kTextFileSizeLimit).Bytes, "old");
    ASSERT_EQ(prompt_.Log.size(), 1u);
    EXPECT_EQ(prompt_.Log[0].Text, "Fichier existe Ecraser quand même ?");
    EXPECT_EQ(prompt_.Log[0].Title, "Attention");
    EXPECT_EQ(prompt_.Log[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(prompt_.Log[0].Preselected, Answer::No);  // a plain Return keeps the file

    prompt_.Answers = {Answer::Yes};
    EXPECT_EQ(WriteChosenFile(prompt_, path.string(), "new\r\n"), WriteOutcome::Written);
    EXPECT_EQ(ReadFileBytes(path, kTextFileSizeLimit).Bytes, "new\r\n");
}

// A link that names no file yet is a taken name like any other; "Oui" writes the file it
// names and keeps the link.
TEST_F(FileCommands, DanglingLinkIsAskedAboutAndWrittenThrough) {
    const auto link = folder_.Path() / "link.cyp";
    // The relative target is resolved from the folder that holds the link, so the file is expected
    // in folder_, not in the working directory.
    std::filesystem::create_symlink("target.cyp", link);
    prompt_.Answers = {Answer::No, Answer::Yes};
    EXPECT_EQ(WriteChosenFile(prompt_, link.string(), "new\r\n"), WriteOutcome::Declined);
    // Declining must not create the target as a side effect of looking at the link.
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "target.cyp"));
    EXPECT_EQ(WriteChosenFile(prompt_, link.string(), "new\r\n"), WriteOutcome::Written);
    EXPECT_EQ(prompt_.Texts(), std::vector<std::string>(2, "Fichier existe Ecraser quand même ?"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(folder_.Path() / "target.cyp", kTextFileSizeLimit).Bytes, "new\r\n");
}

TEST_F(FileCommands, WritingWithoutPathOrBytesOrFolder) {
    // An empty path counts as cancelled even though there are bytes to write.
    EXPECT_EQ(WriteChosenFile(prompt_, "", "x"), WriteOutcome::Cancelled);
    const auto fresh = folder_.Path() / "fresh.txt";
    // Missing bytes are noticed before the file is touched, so no empty file is left behind.
    EXPECT_EQ(WriteChosenFile(prompt_, fresh.string(), std::nullopt), WriteOutcome::NothingToWrite);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_TRUE(prompt_.Log.empty());

    // The folder is not created on demand, and the message names the folder rather than the file.
    EXPECT_EQ(WriteChosenFile(prompt_, (folder_.Path() / "gone" / "a.txt").string(), "x"),
              WriteOutcome::Failed);
    EXPECT_EQ(prompt_.Texts(), std::vector<std::string>{"Impossible d'écrire dans le dossier " +
                                                        (folder_.Path() / "gone").string() +
                                                        " : dossier introuvable"});
}

}  // namespace
}  // namespace vexmal
