#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vexmal {

// Whole-file reading and atomic writing for every file format of the program. The bytes are
// passed through unchanged (Windows-1252 text stays bytes).

enum class FileReadStatus {
    Ok,
    CannotOpen,  // missing, a folder, or no permission
    ReadFailed,  // opened but an I/O error stopped the read
};

struct FileReadResult {
    FileReadStatus Status = FileReadStatus::CannotOpen;
    std::string Bytes;  // the whole file when Status is Ok, else empty

    bool Ok() const { return Status == FileReadStatus::Ok; }
};

FileReadResult ReadFileBytes(const std::filesystem::path& path);

enum class FileWriteStatus {
    Ok,
    CannotCreate,  // no temporary file could be made in the target's folder
    WriteFailed,   // writing or flushing the temporary file failed; it was removed
    RenameFailed,  // the temporary file could not replace the target; it was removed
};

// Writes to a new temporary file in the target's folder, then renames it over the target, so
// the file that was there stays whole whenever this does not return Ok.
FileWriteStatus WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The French texts the windows show for a failure (UTF-8); "" for Ok.
std::string_view FileReadMessage(FileReadStatus status);
std::string_view FileWriteMessage(FileWriteStatus status);

// The lines of a text file without their ends. CR LF, LF alone and CR alone each end a line;
// a last line without an end counts, and nothing after a final line end does.
std::vector<std::string_view> SplitLines(std::string_view bytes);

}  // namespace vexmal
