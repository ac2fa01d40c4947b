/*
 * Checks reading, atomic writing, error messages and line splitting on real files, links, pipes
 * and devices. Reads are bounded by a limit and report a status; writes are judged by the bytes
 * and permissions left and by the number of entries in the folder, which shows up a forgotten
 * temporary file. Cases that need fewer rights, a lower process limit or a second end of a pipe
 * run in a forked child, whose exit code carries the result back.
 */
#include "components/file_io.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "temp_folder.h"

namespace vexmal {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Counts direct entries only, without going into subfolders; the names . and .. are not included.
// A temporary file left next to its target raises the count by one.
std::size_t EntryCount(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

// Runs `body` as an unprivileged user when the tests run as root, since root ignores folder
// permissions; returns the body's FileWriteStatus.
int RunWithoutPrivileges(const std::function<int()>& body) {
    // An ordinary user is already held to the permissions, so no child process is needed.
    if (::geteuid() != 0) return body();
    // Dropping root cannot be undone within a process, so it is done in a child and the later
    // tests keep their rights.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group must change first: after setuid the process no longer has the right to change
        // it. _exit leaves without running destructors, so the child does not remove the parent's
        // temporary folder.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit code holds 8 bits, which is enough for the small status values. The helper's own
    // failures are 99 for rights that could not be dropped and 98 for a child that did not exit
    // normally; callers use 97 for a failed check of their own.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST(ReadFileBytes, ReturnsEveryByteUnchanged) {
    TempFolder folder;
    // The length of 8 is given because the text holds a zero byte, where a plain literal would
    // end. The CR LF would show any line-end conversion.
    const std::string bytes("A\r\nB\0\xE9\xFF\n", 8);
    const FileReadResult result =
        ReadFileBytes(folder.Write("data.bin", bytes), kTextFileSizeLimit);
    EXPECT_EQ(result.Status, FileReadStatus::Ok);
    EXPECT_EQ(result.Bytes, bytes);
    // An empty file is a successful read, not an error.
    EXPECT_TRUE(ReadFileBytes(folder.Write("empty", ""), kTextFileSizeLimit).Ok());
}

// Each reason a file cannot be opened has its own status and says so, for readers of every
// kind (bounded, streamed, pipes allowed).
TEST(ReadFileBytes, AFileThatCannotBeOpenedSaysWhy) {
    TempFolder folder;
    // Open to everyone, so that only the locked file is refused to the unprivileged user.
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    const fs::path locked = folder.Write("locked.vmk", "x");
    fs::permissions(locked, fs::perms::none);
    const fs::path loop = folder.Path() / "loop.vmk";
    // The link names itself, so following it never reaches a file.
    fs::create_symlink(loop, loop);
    const struct {
        fs::path Path;
        FileReadStatus Status;
        const char* Message;
    } cases[]{
        {folder.Path() / "absent.rot", FileReadStatus::NotFound,
         "Impossible d'ouvrir le fichier : fichier introuvable"},
        {folder.Path() / "no" / "absent.rot", FileReadStatus::NotFound,
         "Impossible d'ouvrir le fichier : fichier introuvable"},
        {locked, FileReadStatus::PermissionDenied,
         "Impossible d'ouvrir le fichier : permission refusée"},
        {loop, FileReadStatus::LinkLoop,
         "Impossible d'ouvrir le fichier : trop de liens symboliques"},
    };
    for (const auto& c : cases) {
        // Root reads any file: the locked one is then tried as nobody.
        const int status = RunWithoutPrivileges([&] {
            // Both start as Ok, so a function that fails without setting its status disagrees with
            // the others and is noticed.
            FileReadStatus streamed = FileReadStatus::Ok;
            FileReadStatus piped = FileReadStatus::Ok;
            std::FILE* regular = OpenRegularFile(c.Path, streamed);
            std::FILE* pipe = OpenFileOrPipe(c.Path, piped);
            const FileReadStatus read = ReadFileBytes(c.Path, kKeyFileSizeLimit).Status;
            // Both pointers must be null, which also means that there is no stream to close.
            const bool agree =
                regular == nullptr && pipe == nullptr && streamed == read && piped == read;
            // The child can hand back only a number, so a disagreement between the three readers
            // is folded into 97.
            return agree ? static_cast<int>(read) : 97;
        });
        EXPECT_EQ(status, static_cast<int>(c.Status)) << c.Path;
        EXPECT_EQ(FileReadMessage(c.Status, 0), c.Message);
    }
}

// The streaming readers take a named pipe as Unix tools do, opened when its writer comes, and
// every byte the writer wrote; folders and devices stay refused.
TEST(OpenFileOrPipe, ReadsANamedPipeToItsEnd) {
    TempFolder folder;
    const fs::path fifo = folder.Path() / "text";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t writer = ::fork();
    // A second process is needed because opening a pipe for one end blocks until the other end is
    // opened too.
    if (writer == 0) {
        std::FILE* out = std::fopen(fifo.c_str(), "wb");
        // The text sits in the stream's buffer until it is closed, so the result of fclose counts
        // as part of the write.
        const bool written = out != nullptr && std::fputs("HALLO WELT", out) >= 0;
        ::_exit(written && std::fclose(out) == 0 ? 0 : 1);
    }
    FileReadStatus status = FileReadStatus::Ok;
    std::FILE* in = OpenFileOrPipe(fifo, status);
    ASSERT_NE(in, nullptr);
    // The read ends when the writer closes its end; the 10 bytes are well below the limit of 100.
    EXPECT_EQ(ReadStreamBytes(in, 100).Bytes, "HALLO WELT");
    std::fclose(in);
    // Collects the child and confirms that its side succeeded as well.
    int exit = 0;
    ::waitpid(writer, &exit, 0);
    EXPECT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 0);

    // This reader's refusal has its own status, NotFileOrPipe, where the stricter readers give
    // NotRegularFile.
    for (const fs::path& path : {folder.Path(), fs::path("/dev/zero")}) {
        EXPECT_EQ(OpenFileOrPipe(path, status), nullptr) << path;
        EXPECT_EQ(status, FileReadStatus::NotFileOrPipe) << path;
    }
    std::FILE* regular = OpenFileOrPipe(folder.Write("plain.txt", "AB"), status);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(ReadStreamBytes(regular, 100).Bytes, "AB");
    std::fclose(regular);
}

// Nothing but a regular file is read: a pipe would wait for a writer for ever, a device or a
// link to one would never end. Each is refused at once, without reading.
TEST(ReadFileBytes, RefusesWhatIsNotARegularFile) {
    TempFolder folder;
    const fs::path fifo = folder.Path() / "pipe.vmk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zeroLink = folder.Path() / "zero.txt";
    fs::create_symlink("/dev/zero", zeroLink);
    const fs::path fifoLink = folder.Path() / "pipe-link.ref";
    fs::create_symlink(fifo, fifoLink);
    // The links are followed: what counts is the kind of the thing they name, not that they are
    // links.
    for (const fs::path& path : {folder.Path(), fifo, fs::path("/dev/zero"), zeroLink, fifoLink}) {
        const FileReadResult read = ReadFileBytes(path, kTextFileSizeLimit);
        EXPECT_EQ(read.Status, FileReadStatus::NotRegularFile) << path;
        EXPECT_TRUE(read.Bytes.empty());
        FileReadStatus status = FileReadStatus::Ok;
        // The streaming open must refuse the same paths with the same status as the bounded read.
        EXPECT_EQ(OpenRegularFile(path, status), nullptr) << path;
        EXPECT_EQ(status, FileReadStatus::NotRegularFile) << path;
    }
}

TEST(ReadFileBytes, StopsAtTheLimitOfItsKind) {
    TempFolder folder;
    // The limit is inclusive: 100 bytes pass and 101 are refused.
    const std::size_t limit = 100;
    EXPECT_TRUE(ReadFileBytes(folder.Write("full", std::string(limit, 'A')), limit).Ok());
    EXPECT_EQ(ReadFileBytes(folder.Write("over", std::string(limit + 1, 'A')), limit).Status,
              FileReadStatus::TooLarge);
    // A huge file is refused after the limit, not read whole: 2 GiB of holes.
    const fs::path huge = folder.Path() / "huge.vmk";
    // The unnamed stream closes at the end of this statement, so the byte is on file before the
    // resize.
    std::ofstream(huge).put('x');
    // The shift is done in uintmax_t because 2 << 30 does not fit a 32-bit int.
    fs::resize_file(huge, std::uintmax_t{2} << 30);
    EXPECT_EQ(ReadFileBytes(huge, kKeyFileSizeLimit).Status, FileReadStatus::TooLarge);
}

TEST(ReadFileInPieces, EndsWhenTheConsumerHasWhatItNeeds) {
    TempFolder folder;
    const fs::path path = folder.Write("table.txt", std::string(200'000, 'x'));
    std::size_t seen = 0;
    // The limit of 300,000 lies above the file's 200,000 bytes, so it cannot be what ends the
    // read. Returning false from the consumer does, and that counts as Ok.
    const FileReadStatus status = ReadFileInPieces(path, 300'000, [&seen](std::string_view piece) {
        seen += piece.size();
        return false;
    });
    // Only the first piece was read.
    EXPECT_EQ(status, FileReadStatus::Ok);
    EXPECT_GT(seen, 0u);
    EXPECT_LT(seen, 200'000u);
}

TEST(ReadStreamBytes, AStreamHasTheSameLimit) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    std::fputs("ENIGMAVEXMAL\r\n", stream);
    // A stream must be repositioned between writing and reading; rewind also flushes what was
    // written.
    std::rewind(stream);
    EXPECT_EQ(ReadStreamBytes(stream, 100).Bytes, "ENIGMAVEXMAL\r\n");
    // Back to the start, so that the second read meets all 14 bytes and goes over its limit of 5.
    std::rewind(stream);
    EXPECT_EQ(ReadStreamBytes(stream, 5).Status, FileReadStatus::TooLarge);
    std::fclose(stream);
}

TEST(FileReadMessage, TooLargeSaysTheLimit) {
    EXPECT_EQ(FileReadMessage(FileReadStatus::TooLarge, kKeyFileSizeLimit),
              "Fichier trop grand : au plus 16 Kio pour ce genre de fichier");
    EXPECT_EQ(FileReadMessage(FileReadStatus::TooLarge, kTextFileSizeLimit),
              "Fichier trop grand : au plus 8 Mio pour ce genre de fichier");
    // Only asks that there is some text; the exact words are left open here.
    EXPECT_NE(FileReadMessage(FileReadStatus::NotRegularFile, 0), "");
}

TEST(WriteFileAtomically, CreatesAndReplacesLeavingNoTemporaryFile) {
    TempFolder folder;
    const fs::path target = folder.Path() / "out.txt";
    ASSERT_TRUE(WriteFileAtomically(target, "first version\r\n").Ok());
    // The second text is shorter than the first, so writing over the old bytes without replacing
    // the file would leave a tail of them.
    ASSERT_TRUE(WriteFileAtomically(target, "2\r\n").Ok());
    EXPECT_EQ(ReadFileBytes(target, kTextFileSizeLimit).Bytes, "2\r\n");
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

// Keys are secrets: a new one is for its owner alone, whatever the umask lets through, while
// a replaced file keeps the permissions its owner gave it.
TEST(WriteFileAtomically, OwnerOnlyFilesAreNewFilesOnly) {
    TempFolder folder;
    // A fixed umask makes the expected modes independent of the caller's: 0666 less 022 gives the
    // 0644 expected for the plain file. The old mask is put back after the writes.
    const mode_t umask = ::umask(022);
    const fs::path key = folder.Path() / "key.vmk";
    ASSERT_TRUE(WriteFileAtomically(key, "1", NewFilePermissions::OwnerOnly).Ok());
    const fs::path text = folder.Path() / "text.txt";
    ASSERT_TRUE(WriteFileAtomically(text, "1").Ok());
    const fs::path shared = folder.Write("shared.vmk", "0");
    // Set to 0644 explicitly, so that an OwnerOnly write that wrongly narrowed an existing file to
    // 0600 would show.
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    ASSERT_TRUE(WriteFileAtomically(shared, "1", NewFilePermissions::OwnerOnly).Ok());
    ::umask(umask);
    const auto mode = [](const fs::path& path) {
        return static_cast<unsigned>(fs::status(path).permissions());
    };
    EXPECT_EQ(mode(key), 0600u);
    EXPECT_EQ(mode(text), 0644u);
    EXPECT_EQ(mode(shared), 0644u);
    EXPECT_EQ(ReadFileBytes(shared, 10).Bytes, "1");
}

TEST(WriteFileAtomically, MissingFolderIsReported) {
    TempFolder folder;
    const FileWriteResult written = WriteFileAtomically(folder.Path() / "no" / "out.txt", "x");
    EXPECT_EQ(written.Status, FileWriteStatus::CannotCreate);
    EXPECT_EQ(FileWriteMessage(written), "Impossible d'écrire dans le dossier " +
                                             (folder.Path() / "no").string() +
                                             " : dossier introuvable");
    // Neither the missing folder nor a temporary file may appear.
    EXPECT_EQ(EntryCount(folder.Path()), 0u);
}

TEST(WriteFileAtomically, UnwritableFolderKeepsTheOldFile) {
    TempFolder folder;
    const fs::path target = folder.Write("key.txt", "old contents");
    // The target is open to everyone, so a refusal can come only from its folder: replacing a file
    // needs write permission on the folder, not on the file.
    fs::permissions(target, fs::perms::all);
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    // The file itself may be written: the message names the folder that refused.
    const std::string message =
        "Impossible d'écrire dans le dossier " + folder.Path().string() + " : permission refusée";
    // The message is compared inside the child, since only an exit code comes back; a wrong text
    // gives 97.
    const int status = RunWithoutPrivileges([&] {
        const FileWriteResult written = WriteFileAtomically(target, "new contents");
        return FileWriteMessage(written) == message ? static_cast<int>(written.Status) : 97;
    });
    EXPECT_EQ(status, static_cast<int>(FileWriteStatus::CannotCreate));
    EXPECT_EQ(ReadFileBytes(target, kTextFileSizeLimit).Bytes, "old contents");
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(WriteFileAtomically, TargetThatCannotBeReplacedStaysAndTemporaryIsRemoved) {
    TempFolder folder;
    const fs::path target = folder.Path() / "taken";
    // A file cannot be renamed over a folder, so the failure comes at the last step, when the
    // temporary file already exists. The count of 1 below shows that it was removed again.
    fs::create_directory(target);
    folder.Write("taken/inside", "kept");
    EXPECT_EQ(WriteFileAtomically(target, "bytes").Status, FileWriteStatus::RenameFailed);
    EXPECT_EQ(ReadFileBytes(target / "inside", kTextFileSizeLimit).Bytes, "kept");
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(WriteFileAtomically, ReplacedFileKeepsItsPermissionBits) {
    TempFolder folder;
    // The modes are 0600 and 0740. The second has an execute bit that a newly created text file
    // would not get, so it must have been copied from the old file.
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_all | fs::perms::group_read}) {
        const fs::path target = folder.Write("key.vmk", "old");
        fs::permissions(target, mode);
        ASSERT_TRUE(WriteFileAtomically(target, "new").Ok());
        EXPECT_EQ(fs::status(target).permissions(), mode);
        EXPECT_EQ(ReadFileBytes(target, kKeyFileSizeLimit).Bytes, "new");
        // Each round starts from a new file, so the mode of the round before cannot carry over.
        fs::remove(target);
    }
}

// A link is written through: the file it names gets the bytes and the link stays a link, also
// when it names a file that does not exist yet (which still counts as a taken name).
TEST(WriteFileAtomically, WritesThroughASymbolicLink) {
    TempFolder folder;
    fs::create_directory(folder.Path() / "keys");
    const fs::path target = folder.Write("keys/day.vmk", "old");
    const fs::path link = folder.Path() / "today.vmk";
    // One link is relative and the other absolute. The relative one must be resolved from the
    // folder that holds it, not from the working directory.
    fs::create_symlink("keys/day.vmk", link);
    const fs::path dangling = folder.Path() / "later.vmk";
    fs::create_symlink(folder.Path() / "keys" / "later.vmk", dangling);
    EXPECT_TRUE(NameIsTaken(link));
    // A plain existence check follows the link and would call this name free.
    EXPECT_TRUE(NameIsTaken(dangling));
    EXPECT_FALSE(NameIsTaken(folder.Path() / "absent.vmk"));

    ASSERT_TRUE(WriteFileAtomically(link, "new").Ok());
    ASSERT_TRUE(WriteFileAtomically(dangling, "made").Ok());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(ReadFileBytes(target, kKeyFileSizeLimit).Bytes, "new");
    EXPECT_EQ(ReadFileBytes(folder.Path() / "keys" / "later.vmk", kKeyFileSizeLimit).Bytes, "made");
    // The keys folder and the two links, with no temporary file here or, by the next count, beside
    // the targets.
    EXPECT_EQ(EntryCount(folder.Path()), 3u);
    EXPECT_EQ(EntryCount(folder.Path() / "keys"), 2u);
}

// Beyond the process's file-size limit the system would end the program with a signal; the
// save fails with its reason instead, and the old file and the folder stay as they were.
TEST(WriteFileAtomically, FileSizeLimitGivesAWriteError) {
    TempFolder folder;
    const fs::path target = folder.Write("plain.txt", "old");
    // The limit holds for the whole process, and an ordinary user cannot raise a hard limit again,
    // so it is set in a child.
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{1000, 1000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(90);
        // 5000 bytes against a limit of 1000, so the write fails partway. The codes 90, 91 and 92
        // tell which step went wrong.
        const FileWriteResult written = WriteFileAtomically(target, std::string(5000, 'A'));
        if (written.Status != FileWriteStatus::WriteFailed) ::_exit(91);
        if (FileWriteMessage(written) !=
            "Erreur d'écriture du fichier : fichier plus grand que la taille permise") {
            ::_exit(92);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Unless it is handled, the signal for passing the limit ends the child, which would show here
    // as an exit that is not normal.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileBytes(target, kTextFileSizeLimit).Bytes, "old");
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(FileWriteMessage, SaysWhyInFrench) {
    // The reasons that have French words of their own. Error 0 means that no reason is known, so
    // the message ends without the colon.
    const struct {
        int Error;
        std::string_view Reason;
    } cases[] = {
        {ENOSPC, " : plus de place sur le disque"},
        {EDQUOT, " : quota de disque dépassé"},
        {EACCES, " : permission refusée"},
        {EROFS, " : support en lecture seule"},
        {EFBIG, " : fichier plus grand que la taille permise"},
        {0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileWriteMessage({FileWriteStatus::WriteFailed, c.Error, {}}),
                  "Erreur d'écriture du fichier" + std::string(c.Reason));
    }
    // Other reasons in the system's words.
    EXPECT_EQ(FileWriteMessage({FileWriteStatus::RenameFailed, EXDEV, {}}),
              "Impossible de remplacer le fichier : " + std::string(std::strerror(EXDEV)));
}

TEST(SplitLines, AcceptsEachLineEnd) {
    using Lines = std::vector<std::string_view>;
    // A line end closes a line rather than separating two, so a final one adds no empty line:
    // "A\r\n\r\n" gives "A" and "", and empty input gives no lines at all. CR LF counts as one
    // end, but CR CR as two. In "A\n\r\nB" the LF closes "A" and the CR LF closes an empty line.
    const struct {
        std::string_view Bytes;
        Lines Expected;
    } cases[] = {
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\rB\r", {"A", "B"}},
        {"A\r\rB", {"A", "", "B"}},
        {"A\n\r\nB", {"A", "", "B"}},
        {"A\r\n\r\n", {"A", ""}},
        {"last line without end", {"last line without end"}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.Bytes), c.Expected) << c.Bytes;
}

}  // namespace
}  // namespace vexmal
