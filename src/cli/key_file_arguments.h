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
// output, whose format an option gives ("--format vmk|eni|ini|tir"; the native .vmk without
// it). Messages name standard input or output in words.

inline constexpr const char* kStandardInputName = "entrée standard";

// The format of the "-" among `names` that `option` describes. The option without any "-"
// among the names, or with another value, is a usage failure, whose message also names vmm
// where the command reads or writes the model key files too (their value is taken before).
KeyFileFormat StreamFormatOption(const ParsedArguments& arguments, std::string_view option,
                                 const std::vector<std::string>& names, bool modelKeysToo);

// All of standard input; more than `limit` bytes is an input failure.
std::string ReadStandardInput(std::FILE* input, std::size_t limit);

// A key the readers load: a .vmk, .eni or .ini file, or standard input in `streamFormat`.
// `what` names the argument in a usage failure ("--key", "showkey").
void LoadKeyInto(MachineState& machine, const std::string& name, KeyFileFormat streamFormat,
                 std::string_view what, std::FILE* input);

// The -o of every command: a file, which only --force lets replace an existing one, or
// standard output in `streamFormat`.
void SaveKeyTo(const MachineState& machine, const std::string& name, KeyFileFormat streamFormat,
               bool force, const Streams& streams);

}  // namespace vexmal::cli
