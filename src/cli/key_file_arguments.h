#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "core/machine.h"
#include "keyfiles/key_files.h"

namespace vexmal::cli {

// Key-file arguments name a file, whose ending gives the format, or "-" for standard input or
// output, whose format an option gives (the native .vmk without it): --key-format for the key
// a command reads, --format for the key it writes. Messages name standard input or output in
// words.

inline constexpr const char* kStandardInputName = "entrée standard";

// The format of the key a command reads from "-", in every command that reads one. Its old
// names: --format (encipher, showkey) and --input-format (convert).
inline constexpr std::string_view kKeyFormatOptionName = "--key-format";

// The format of a key on "-": one of the window's, or the model key file (.vmm).
struct StreamKeyFormat {
    KeyFileFormat Window = KeyFileFormat::Complete;  // when not ModelFile
    bool ModelFile = false;
    bool Given = false;  // the option named it
};

// The format `option` gives the "-" among `names`: vmk, eni, ini or vmm for a key read, tir too
// for a key written. The option without any "-" among the names, or with another value, is a
// usage failure that lists the formats.
StreamKeyFormat StreamFormatOption(const ParsedArguments& arguments, std::string_view option,
                                   const std::vector<std::string>& names, bool written);

// All of standard input; more than `limit` bytes is an input failure.
std::string ReadStandardInput(std::FILE* input, std::size_t limit);

// A key the readers load: a .vmk, .eni or .ini file, or standard input in `streamFormat`.
// `what` names the argument in a usage failure ("--key", "showkey").
void LoadKeyInto(MachineState& machine, const std::string& name, KeyFileFormat streamFormat,
                 std::string_view what, std::FILE* input);

// The endings -o takes, for its messages.
inline constexpr const char* kWrittenKeyEndings = "vmk, eni, ini, tir ou vmm";

// `bytes` to the file `name`, readable by its owner only; an existing file is replaced only
// with `force`. Either refusal is an input failure naming the file.
void WriteOwnFile(const std::string& name, std::string_view bytes, bool force);

// A window's key to a file, which only --force lets replace an existing one, or to standard
// output in `streamFormat`. A format that cannot hold the key is a usage failure.
void SaveKeyTo(const MachineState& machine, const std::string& name, KeyFileFormat streamFormat,
               bool force, const Streams& streams);

}  // namespace vexmal::cli
