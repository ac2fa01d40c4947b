#include "components/file_io.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define VEXMAL_HAVE_FSYNC 1
#endif

namespace vexmal {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file != nullptr) std::fclose(file);
    }
};

// Opens a fresh file beside `target`; "x" makes the open fail rather than reuse a name that
// another writer has just taken.
std::FILE* CreateTemporaryBeside(const std::filesystem::path& target,
                                 std::filesystem::path& temporary) {
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<unsigned> digits(0, 0xFFFFFF);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%06x.tmp", digits(random));
        temporary = target;
        temporary += suffix;
        std::FILE* file = std::fopen(temporary.string().c_str(), "wbx");
        if (file != nullptr) return file;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

}  // namespace

FileReadResult ReadFileBytes(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return {FileReadStatus::CannotOpen, {}};
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "rb"));
    if (!file) return {FileReadStatus::CannotOpen, {}};

    FileReadResult result{FileReadStatus::Ok, {}};
    char buffer[8192];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        result.Bytes.append(buffer, count);
    }
    if (std::ferror(file.get())) return {FileReadStatus::ReadFailed, {}};
    return result;
}

FileWriteStatus WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary;
    std::FILE* raw = CreateTemporaryBeside(path, temporary);
    if (raw == nullptr) return FileWriteStatus::CannotCreate;

    bool written = std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
    written = std::fflush(raw) == 0 && written;
#ifdef VEXMAL_HAVE_FSYNC
    // The rename must not reach the disk before the data it points at.
    written = ::fsync(::fileno(raw)) == 0 && written;
#endif
    written = std::fclose(raw) == 0 && written;

    std::error_code error;
    if (!written) {
        std::filesystem::remove(temporary, error);
        return FileWriteStatus::WriteFailed;
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return FileWriteStatus::RenameFailed;
    }
    return FileWriteStatus::Ok;
}

std::string_view FileReadMessage(FileReadStatus status) {
    switch (status) {
        case FileReadStatus::Ok:
            return "";
        case FileReadStatus::CannotOpen:
            return "Impossible d'ouvrir le fichier";
        case FileReadStatus::ReadFailed:
            return "Erreur de lecture du fichier";
    }
    return "";
}

std::string_view FileWriteMessage(FileWriteStatus status) {
    switch (status) {
        case FileWriteStatus::Ok:
            return "";
        case FileWriteStatus::CannotCreate:
            return "Impossible de créer le fichier";
        case FileWriteStatus::WriteFailed:
            return "Erreur d'écriture du fichier";
        case FileWriteStatus::RenameFailed:
            return "Impossible de remplacer le fichier";
    }
    return "";
}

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
        const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    return lines;
}

}  // namespace vexmal
