#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"

namespace vexmal::cli {

// The two ways to give a password: on the command line, or as the first line of a file
// (standard input for "-"), which keeps it out of the process list and the shell history.
inline constexpr OptionSpec kPasswordOption{"--password"};
inline constexpr OptionSpec kPasswordFileOption{"--password-file"};

// A password file's first line is read no further than this.
inline constexpr std::size_t kPasswordLineLimit = 4096;

// The password the options give, UTF-8 with every character in Windows-1252, or nothing when
// neither option is there. Both options at once are a usage failure. An empty password,
// invalid UTF-8 or a character outside Windows-1252 is a usage failure on the command line and
// an input failure in a file, as are a file that cannot be read and a first line past the
// limit; the message names the offending character and never shows the rest of the password.
std::optional<std::string> PasswordFromOptions(const ParsedArguments& arguments,
                                               std::FILE* standardInput);

// The password on the first line of an open password file, without its line end (LF or CR LF),
// checked as PasswordFromOptions checks it; its failures name the file `name`. Reads no further
// than the first line end, or than the limit on a longer line.
std::string PasswordFromStream(std::FILE* stream, const std::string& name);

}  // namespace vexmal::cli
