#pragma once

#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"

namespace vexmal::cli {

extern const std::string_view kCreateKeyHelp;
const std::vector<OptionSpec>& CreateKeyOptionList();

// Makes a whole key, at random or from a password, and writes or shows it.
int CreateKeyCommand(const ParsedArguments& arguments, const Streams& streams);

}  // namespace vexmal::cli
