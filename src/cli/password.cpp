#include "cli/password.h"

#include <cstdint>

#include "cli/key_file_arguments.h"
#include "components/file_io.h"
#include "core/codepage.h"

namespace vexmal::cli {
namespace {

std::string CodePointName(char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

std::string ByteName(unsigned char byte) {
    char name[8];
    std::snprintf(name, sizeof name, "0x%02X", byte);
    return name;
}

// The character itself is shown only when it prints as itself: never a control character.
// Its well-formed sequence is as long as its code point needs, and not a byte more: stray
// continuation bytes after it are the rest of the password.
std::string ShownCharacter(const std::string& utf8, const Cp1252Fault& fault) {
    if (fault.CodePoint < 0xA0) return CodePointName(fault.CodePoint);
    const std::size_t length = fault.CodePoint < 0x800 ? 2 : fault.CodePoint < 0x10000 ? 3 : 4;
    return "« " + utf8.substr(fault.Offset, length) + " » (" + CodePointName(fault.CodePoint) + ")";
}

// A password given on the command line is bad usage; one read from a file is bad data, and its
// messages name the file (`source`).
[[noreturn]] void FailPassword(const std::optional<std::string>& source,
                               const std::string& message) {
    if (!source) FailUsage(message);
    FailInput({*source + " : " + message});
}

// An empty password gives the one key that anyone can make again, so it is never taken: the
// window's empty box is another matter (its key is a documented example).
void CheckPassword(const std::string& utf8, const std::optional<std::string>& source) {
    if (utf8.empty()) {
        FailPassword(source, source ? "la première ligne est vide : pas de mot de passe"
                                    : "--password : le mot de passe est vide");
    }
    const std::optional<Cp1252Fault> fault = FirstNonCp1252(utf8);
    if (!fault) return;
    const std::string where = "caractère " + std::to_string(fault->CharacterNumber);
    if (fault->InvalidUtf8) {
        FailPassword(source, "le mot de passe n'est pas de l'UTF-8 valide (" + where + ", octet " +
                                 ByteName(static_cast<unsigned char>(utf8[fault->Offset])) + ")");
    }
    FailPassword(source, "le mot de passe contient " + ShownCharacter(utf8, *fault) + ", " + where +
                             ", qui n'existe pas en Windows-1252");
}

// The first line without its end (LF or CR LF); a last line without an end counts.
std::string FirstLine(std::FILE* stream, const std::string& name) {
    std::string line;
    for (int c = std::fgetc(stream); c != EOF && c != '\n'; c = std::fgetc(stream)) {
        if (line.size() == kPasswordLineLimit) {
            FailInput({name + " : la première ligne dépasse " + std::to_string(kPasswordLineLimit) +
                       " octets"});
        }
        line += static_cast<char>(c);
    }
    if (std::ferror(stream)) {
        FailInput({name + " : " + FileReadMessage(FileReadStatus::ReadFailed, 0)});
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string PasswordFile(const std::string& path, std::FILE* standardInput) {
    if (path == "-") return PasswordFromStream(standardInput, kStandardInputName);
    // A named pipe could keep the command waiting; standard input ("-") may be one.
    FileReadStatus status = FileReadStatus::Ok;
    std::FILE* file = OpenRegularFile(path, status);
    if (file == nullptr) FailInput({path + " : " + FileReadMessage(status, 0)});
    struct Closer {
        std::FILE* File;
        ~Closer() { std::fclose(File); }
    } closer{file};
    return PasswordFromStream(file, path);
}

}  // namespace

std::optional<std::string> PasswordFromOptions(const ParsedArguments& arguments,
                                               std::FILE* standardInput) {
    const std::optional<std::string> text = arguments.Value(kPasswordOption.Name);
    const std::optional<std::string> file = arguments.Value(kPasswordFileOption.Name);
    if (text && file) FailUsage("--password et --password-file ne vont pas ensemble");
    if (!text && !file) return std::nullopt;
    if (text) {
        CheckPassword(*text, std::nullopt);
        return text;
    }
    return PasswordFile(*file, standardInput);
}

std::string PasswordFromStream(std::FILE* stream, const std::string& name) {
    std::string password = FirstLine(stream, name);
    CheckPassword(password, name);
    return password;
}

}  // namespace vexmal::cli
