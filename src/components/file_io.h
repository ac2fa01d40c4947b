#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vexmal {

// Bounded reading and atomic writing for every file format of the program. The bytes are
// passed through unchanged (Windows-1252 text stays bytes).

// How much each kind of file may hold. A key or component file is a few hundred bytes; a
// text is played into the machine and shown in the panes; a key table is searched line by
// line, and only this much is searched for the day's line.
inline constexpr std::size_t kKeyFileSizeLimit = 16 * 1024;
inline constexpr std::size_t kComponentFileSizeLimit = 16 * 1024;
inline constexpr std::size_t kTextFileSizeLimit = 8 * 1024 * 1024;
inline constexpr std::size_t kKeyTableSearchLimit = 1024 * 1024;

enum class FileReadStatus {
    Ok,
    NotFound,          // no such file, or a folder on the way is missing
    PermissionDenied,  // the file or a folder on the way may not be read
    LinkLoop,          // symbolic links that lead round in a circle (or too many of them)
    CannotOpen,        // any other reason the system gave for not opening it
    ReadFailed,        // opened but an I/O error stopped the read
    NotRegularFile,    // a folder, a pipe, a device (or a link to one of them)
    NotFileOrPipe,     // for OpenFileOrPipe: a folder or a device
    TooLarge,          // more bytes than the limit of its kind
};

struct FileReadResult {
    FileReadStatus Status = FileReadStatus::NotFound;
    std::string Bytes;  // the whole file when Status is Ok, else empty

    bool Ok() const { return Status == FileReadStatus::Ok; }
};

// Hands the bytes of a file to `consume` a piece at a time, in order, until the file ends or
// `consume` returns false (which ends the read with Ok). Only regular files are opened, and
// never in a way that could wait for a writer (a pipe). More than `limit` bytes is TooLarge,
// found without reading past the limit; a consumer that stops earlier never meets it.
using ByteConsumer = std::function<bool(std::string_view piece)>;
FileReadStatus ReadFileInPieces(const std::filesystem::path& path, std::size_t limit,
                                const ByteConsumer& consume);
// The same for a stream already open (standard input): any kind of stream, the same limit.
FileReadStatus ReadStreamInPieces(std::FILE* stream, std::size_t limit,
                                  const ByteConsumer& consume);

// A regular file opened for reading with the standard library, for readers that stream it
// whole; nullptr with `status` saying why for anything else (a pipe is refused, not waited on).
std::FILE* OpenRegularFile(const std::filesystem::path& path, FileReadStatus& status);
// The same for readers with no limit that read to the end, as Unix tools do: a regular file, or
// a pipe or named pipe (whose opening waits for a writer, as theirs does). A folder or a device
// is NotFileOrPipe.
std::FILE* OpenFileOrPipe(const std::filesystem::path& path, FileReadStatus& status);

// The whole file, at most `limit` bytes.
FileReadResult ReadFileBytes(const std::filesystem::path& path, std::size_t limit);
FileReadResult ReadStreamBytes(std::FILE* stream, std::size_t limit);

// True when something, even a link that names nothing, already stands under that name: a
// save must ask before it replaces it.
bool NameIsTaken(const std::filesystem::path& path);

enum class FileWriteStatus {
    Ok,
    CannotCreate,  // no temporary file could be made in the target's folder
    WriteFailed,   // writing or flushing the temporary file failed; it was removed
    RenameFailed,  // the temporary file could not replace the target; it was removed
};

struct FileWriteResult {
    FileWriteStatus Status = FileWriteStatus::Ok;
    int Error = 0;  // the system's error number behind a failure (errno), 0 when unknown
    // With CannotCreate: the folder that refused the new file (a replaced file may itself be
    // writable while its folder is not).
    std::filesystem::path Folder;

    bool Ok() const { return Status == FileWriteStatus::Ok; }
};

// Writes to a new temporary file in the target's folder, then renames it over the target, so
// the file that was there stays whole whenever this does not return Ok. A target that is a
// symbolic link is written through: the file it names is replaced and the link stays. The
// replaced file's permission bits are kept; a new file gets `permissions`. A write beyond the
// process's file-size limit fails like any other write instead of ending the process.
enum class NewFilePermissions {
    Default,    // read and write for everyone the umask lets through
    OwnerOnly,  // 0600: for keys, which are secrets
};
FileWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    NewFilePermissions permissions = NewFilePermissions::Default);

// The French texts the windows show for a failure (UTF-8), with the reason; "" for Ok. A file
// too large says the limit of its kind.
std::string FileReadMessage(FileReadStatus status, std::size_t limit);
// With the reason when the system gave one, in French for the common cases, and the folder
// when it is the folder that refused.
std::string FileWriteMessage(const FileWriteResult& result);

// The lines of a text file without their ends. CR LF, LF alone and CR alone each end a line;
// a last line without an end counts, and nothing after a final line end does.
std::vector<std::string_view> SplitLines(std::string_view bytes);

}  // namespace vexmal
