#include "components/file_io.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#define VEXMAL_POSIX_FILES 1
#endif

namespace vexmal {
namespace {

namespace fs = std::filesystem;

// The buffer is a local array of ReadPieces, so this is also the stack space it takes and the
// longest piece a consumer can get.
constexpr std::size_t kPieceSize = 16 * 1024;
// Links are followed this many times at most, as the system itself does.
constexpr int kMaxLinkDepth = 40;

// Reads pieces with `readSome` (bytes read, 0 at the end, -1 on error) until the end, the
// consumer's stop, or one byte beyond the limit.
template <typename ReadSome>
FileReadStatus ReadPieces(ReadSome readSome, std::size_t limit, const ByteConsumer& consume) {
    // The pieces given to the consumer point into this buffer and the next read overwrites them,
    // so a consumer that keeps bytes must copy them.
    char buffer[kPieceSize];
    std::size_t total = 0;
    for (;;) {
        // One byte more than the limit allows tells a file that is too large.
        const std::size_t room = limit - total + 1;
        // At the top of the loop total is at most limit. With a limit of 16384 the first read asks
        // for 16384 bytes; if they all come, the next asks for a single byte, which ends in
        // TooLarge if it arrives and in Ok if the file is over.
        const long count = readSome(buffer, room < sizeof buffer ? room : sizeof buffer);
        if (count < 0) return FileReadStatus::ReadFailed;
        if (count == 0) return FileReadStatus::Ok;
        total += static_cast<std::size_t>(count);
        // Tested before the consumer is called, so the piece that crosses the limit is not handed
        // on, though earlier pieces already were.
        if (total > limit) return FileReadStatus::TooLarge;
        if (!consume(std::string_view(buffer, static_cast<std::size_t>(count)))) {
            return FileReadStatus::Ok;
        }
    }
}

FileReadStatus ReadOpenStream(std::FILE* stream, std::size_t limit, const ByteConsumer& consume) {
    return ReadPieces(
        [stream](char* buffer, std::size_t size) -> long {
            const std::size_t count = std::fread(buffer, 1, size, stream);
            // fread gives 0 both at the end and on an error; only ferror tells them apart. A short
            // count above 0 is passed on as data first.
            if (count == 0 && std::ferror(stream)) return -1;
            return static_cast<long>(count);
        },
        limit, consume);
}

// The file a name leads to once its symbolic links are followed; the name itself when it is
// not a link (or names nothing).
fs::path FollowLinks(const fs::path& path) {
    // Resolved here because a rename replaces the link itself, not the file behind it.
    fs::path target = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
        const fs::path next = fs::read_symlink(target, error);
        if (error) return target;
        // A relative link counts from the folder that holds it: /a/b leading to c gives /a/c, not
        // c in the current folder.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    // Reached after 40 links, for example in a circle of links; the name returned may then still
    // be a link.
    return target;
}

#ifdef VEXMAL_POSIX_FILES

// While alive, a write beyond the file-size limit fails with EFBIG instead of ending the
// process: the signal is held for this thread (the system sends it to the writing thread) and
// taken back before the old mask returns.
class FileSizeSignalHold {
  public:
    FileSizeSignalHold() {
        sigemptyset(&fileSize_);
        sigaddset(&fileSize_, SIGXFSZ);
        // Blocked, the signal stays pending instead of acting, and write itself returns the error.
        // The old mask is kept for the destructor.
        pthread_sigmask(SIG_BLOCK, &fileSize_, &previous_);
    }
    ~FileSizeSignalHold() {
        // If the caller had the signal blocked already, a pending one may be the caller's own and
        // is left for it.
        if (!sigismember(&previous_, SIGXFSZ)) {
            sigset_t pending;
            sigemptyset(&pending);
            if (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ)) {
                // A zero timeout makes sigtimedwait take the pending signal or return at once.
                // Left pending, it would be delivered as soon as the old mask unblocks it.
                const timespec noWait{};
                sigtimedwait(&fileSize_, nullptr, &noWait);
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    FileSizeSignalHold(const FileSizeSignalHold&) = delete;
    FileSizeSignalHold& operator=(const FileSizeSignalHold&) = delete;

  private:
    sigset_t fileSize_;
    sigset_t previous_;
};

// Sole owner of a descriptor, closed on scope exit. A negative value means none and is left alone;
// copying is deleted because two owners would close the same number twice.
class FileDescriptor {
  public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return descriptor_; }
    // Closes now and tells whether the close succeeded (a full disk may show only here).
    bool Close() {
        const int descriptor = descriptor_;
        // Cleared before the close, so that the destructor does not close the number again, even
        // when this close fails. By then the number could belong to another file.
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }

  private:
    int descriptor_;
};

// A fresh file beside `target`; O_EXCL makes the open fail rather than reuse a name another
// writer has just taken.
int CreateTemporaryBeside(const fs::path& target, fs::path& temporary, mode_t mode) {
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<unsigned> digits(0, 0xFFFFFF);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%06x.tmp", digits(random));
        temporary = target;
        temporary += suffix;
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0) return descriptor;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// write may take fewer bytes than it was given, so what was taken is cut off the front and the
// rest is offered again. A call interrupted before it wrote anything is repeated. On false, errno
// still holds the reason.
bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// The replaced file's permission bits (and owner, where the system lets us) go to its
// successor. Nothing to keep when there was no regular file.
void KeepAttributesOf(const fs::path& target, int descriptor) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    // The owner is changed before the mode, because a change of owner can clear the set-user-ID
    // and set-group-ID bits.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        // Only a privileged process may give a file away; otherwise the new owner is us.
        [[maybe_unused]] const int ignored = ::fchown(descriptor, old.st_uid, old.st_gid);
    }
    ::fchmod(descriptor, old.st_mode & 07777);
}

#endif  // VEXMAL_POSIX_FILES

// Whole multiples of 1024 * 1024 are shown in Mio, the rest in Kio rounded down: 8388608 gives "8
// Mio", 16384 gives "16 Kio" and 1572864 gives "1536 Kio".
std::string KiB(std::size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) {
        return std::to_string(bytes / (1024 * 1024)) + " Mio";
    }
    return std::to_string(bytes / 1024) + " Kio";
}

// The reason for a failed write, French for the usual ones, else the system's own text.
std::string WriteFailureReason(int error) {
    switch (error) {
        case 0:
            // No known reason: the empty text makes FileWriteMessage leave out the " : " as well.
            return {};
        case ENOSPC:
            return "plus de place sur le disque";
#ifdef EDQUOT
        case EDQUOT:
            return "quota de disque dépassé";
#endif
        case EACCES:
        case EPERM:
            return "permission refusée";
        case EFBIG:
            return "fichier plus grand que la taille permise";
        case EROFS:
            return "support en lecture seule";
        case ENOENT:
            return "dossier introuvable";
        case EIO:
            return "erreur d'entrée-sortie";
        case EISDIR:
            return "ce nom est celui d'un dossier";
        default:
            return std::strerror(error);
    }
}

}  // namespace

#ifdef VEXMAL_POSIX_FILES
namespace {

FileReadStatus OpenFailure(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileReadStatus::NotFound;
        case EACCES:
        case EPERM:
            return FileReadStatus::PermissionDenied;
        case ELOOP:
            return FileReadStatus::LinkLoop;
        default:
            return FileReadStatus::CannotOpen;
    }
}

// A descriptor of a regular file (or, with `pipesToo`, of a pipe), or -1 with `status` set.
// O_NONBLOCK: opening a pipe that is refused must not wait for a writer.
int OpenReadDescriptor(const fs::path& path, FileReadStatus& status, bool pipesToo) {
    struct stat named {};
    // Only a named pipe's own opening waits for its writer; the opening of an anonymous one
    // (/dev/fd/N) never does. The reader must not open and close it first: a writer that
    // came in between would lose what it wrote.
    const bool waitForWriter =
        pipesToo && ::stat(path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode);
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(),
                            O_RDONLY | O_NOCTTY | O_CLOEXEC | (waitForWriter ? 0 : O_NONBLOCK));
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        status = OpenFailure(errno);
        return -1;
    }
    status = FileReadStatus::Ok;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        status = FileReadStatus::ReadFailed;
    } else if (S_ISFIFO(info.st_mode) && pipesToo) {
        // Reads wait for the writer from now on.
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            status = FileReadStatus::ReadFailed;
        }
    } else if (!S_ISREG(info.st_mode)) {
        status = pipesToo ? FileReadStatus::NotFileOrPipe : FileReadStatus::NotRegularFile;
    }
    if (status != FileReadStatus::Ok) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

}  // namespace
#endif

FileReadStatus ReadFileInPieces(const fs::path& path, std::size_t limit,
                                const ByteConsumer& consume) {
#ifdef VEXMAL_POSIX_FILES
    FileReadStatus status = FileReadStatus::Ok;
    FileDescriptor file(OpenReadDescriptor(path, status, false));
    if (file.Get() < 0) return status;
    const int descriptor = file.Get();
    return ReadPieces(
        [descriptor](char* buffer, std::size_t size) -> long {
            for (;;) {
                const ssize_t count = ::read(descriptor, buffer, size);
                if (count >= 0 || errno != EINTR) return static_cast<long>(count);
            }
        },
        limit, consume);
#else
    FileReadStatus status = FileReadStatus::Ok;
    std::FILE* file = OpenRegularFile(path, status);
    if (file == nullptr) return status;
    const FileReadStatus read = ReadOpenStream(file, limit, consume);
    std::fclose(file);
    return read;
#endif
}

namespace {

std::FILE* OpenStream(const fs::path& path, FileReadStatus& status, bool pipesToo) {
#ifdef VEXMAL_POSIX_FILES
    const int descriptor = OpenReadDescriptor(path, status, pipesToo);
    if (descriptor < 0) return nullptr;
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) {
        ::close(descriptor);
        status = FileReadStatus::CannotOpen;
    }
    return file;
#else
    std::error_code error;
    const fs::file_status kind = fs::status(path, error);
    status = FileReadStatus::NotFound;
    if (error || !fs::exists(kind)) return nullptr;
    status = pipesToo ? FileReadStatus::NotFileOrPipe : FileReadStatus::NotRegularFile;
    if (!fs::is_regular_file(kind) && !(pipesToo && fs::is_fifo(kind))) return nullptr;
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    status = file == nullptr ? FileReadStatus::CannotOpen : FileReadStatus::Ok;
    return file;
#endif
}

}  // namespace

std::FILE* OpenRegularFile(const fs::path& path, FileReadStatus& status) {
    return OpenStream(path, status, false);
}

std::FILE* OpenFileOrPipe(const fs::path& path, FileReadStatus& status) {
    return OpenStream(path, status, true);
}

FileReadStatus ReadStreamInPieces(std::FILE* stream, std::size_t limit,
                                  const ByteConsumer& consume) {
    return ReadOpenStream(stream, limit, consume);
}

namespace {

// Drops what was gathered before a failure, so that a caller cannot take part of a file for the
// whole.
FileReadResult Collected(FileReadStatus status, std::string bytes) {
    if (status != FileReadStatus::Ok) return {status, {}};
    return {status, std::move(bytes)};
}

}  // namespace

FileReadResult ReadFileBytes(const fs::path& path, std::size_t limit) {
    std::string bytes;
    // The consumer never stops the read, so Ok here means that the end of the file was reached
    // within the limit.
    const FileReadStatus status = ReadFileInPieces(path, limit, [&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    return Collected(status, std::move(bytes));
}

FileReadResult ReadStreamBytes(std::FILE* stream, std::size_t limit) {
    std::string bytes;
    const FileReadStatus status =
        ReadStreamInPieces(stream, limit, [&bytes](std::string_view piece) {
            bytes.append(piece);
            return true;
        });
    return Collected(status, std::move(bytes));
}

bool NameIsTaken(const fs::path& path) {
    std::error_code error;
    // symlink_status looks at the name itself; status would follow a link that names nothing and
    // report the name as free.
    return fs::exists(fs::symlink_status(path, error));
}

namespace {

fs::path FolderOf(const fs::path& target) {
    std::error_code error;
    const fs::path absolute = fs::absolute(target, error);
    return error ? target.parent_path() : absolute.parent_path();
}

}  // namespace

FileWriteResult WriteFileAtomically(const fs::path& path, std::string_view bytes,
                                    [[maybe_unused]] NewFilePermissions permissions) {
    const fs::path target = FollowLinks(path);
    fs::path temporary;
#ifdef VEXMAL_POSIX_FILES
    const int descriptor = CreateTemporaryBeside(
        target, temporary, permissions == NewFilePermissions::OwnerOnly ? 0600 : 0666);
    if (descriptor < 0) return {FileWriteStatus::CannotCreate, errno, FolderOf(target)};
    FileDescriptor file(descriptor);
    KeepAttributesOf(target, descriptor);

    int failure = 0;
    {
        const FileSizeSignalHold hold;
        const auto step = [&failure](bool done) {
            if (!done && failure == 0) failure = errno != 0 ? errno : EIO;
        };
        errno = 0;
        step(WriteAll(descriptor, bytes));
        // The rename must not reach the disk before the data it points at.
        if (failure == 0) step(::fsync(descriptor) == 0);
        step(file.Close());
    }
    std::error_code error;
    if (failure != 0) {
        fs::remove(temporary, error);
        return {FileWriteStatus::WriteFailed, failure, {}};
    }
#else
    std::FILE* raw = nullptr;
    for (int attempt = 0; attempt < 16 && raw == nullptr; ++attempt) {
        temporary = target;
        temporary += ".tmp" + std::to_string(std::random_device{}() & 0xFFFFFF);
        raw = std::fopen(temporary.string().c_str(), "wbx");
    }
    if (raw == nullptr) return {FileWriteStatus::CannotCreate, errno, FolderOf(target)};
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
    written = std::fflush(raw) == 0 && written;
    const int failure = written ? 0 : errno;
    written = std::fclose(raw) == 0 && written;
    std::error_code error;
    if (!written) {
        fs::remove(temporary, error);
        return {FileWriteStatus::WriteFailed, failure, {}};
    }
#endif
    fs::rename(temporary, target, error);
    if (error) {
        const int reason = error.value();
        fs::remove(temporary, error);
        return {FileWriteStatus::RenameFailed, reason, {}};
    }
    return {FileWriteStatus::Ok, 0, {}};
}

std::string FileReadMessage(FileReadStatus status, std::size_t limit) {
    switch (status) {
        case FileReadStatus::Ok:
            return "";
        case FileReadStatus::NotFound:
            return "Impossible d'ouvrir le fichier : fichier introuvable";
        case FileReadStatus::PermissionDenied:
            return "Impossible d'ouvrir le fichier : permission refusée";
        case FileReadStatus::LinkLoop:
            return "Impossible d'ouvrir le fichier : trop de liens symboliques";
        case FileReadStatus::CannotOpen:
            return "Impossible d'ouvrir le fichier";
        case FileReadStatus::ReadFailed:
            return "Erreur de lecture du fichier";
        case FileReadStatus::NotRegularFile:
            return "Ce nom ne désigne pas un fichier ordinaire (dossier, tube ou périphérique)";
        case FileReadStatus::NotFileOrPipe:
            return "Ce nom ne désigne ni un fichier ordinaire ni un tube (dossier ou "
                   "périphérique)";
        case FileReadStatus::TooLarge:
            return "Fichier trop grand : au plus " + KiB(limit) + " pour ce genre de fichier";
    }
    return "";
}

std::string FileWriteMessage(const FileWriteResult& result) {
    std::string message;
    switch (result.Status) {
        case FileWriteStatus::Ok:
            return "";
        case FileWriteStatus::CannotCreate:
            // The new file is made in the folder first, so the folder is what refused.
            message = "Impossible d'écrire dans le dossier " + result.Folder.string();
            break;
        case FileWriteStatus::WriteFailed:
            message = "Erreur d'écriture du fichier";
            break;
        case FileWriteStatus::RenameFailed:
            message = "Impossible de remplacer le fichier";
            break;
    }
    const std::string reason = WriteFailureReason(result.Error);
    if (!reason.empty()) message += " : " + reason;
    return message;
}

// The views point into `bytes`, which must outlive them. "A\r\nB\n\nC" gives "A", "B", "" and "C";
// "A\n" gives only "A", because the loop ends once start reaches the size.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        // The size is checked first, so a CR as the very last byte counts as a line end of its
        // own.
        const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    return lines;
}

}  // namespace vexmal
