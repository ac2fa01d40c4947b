#pragma once

#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"

namespace vexmal::cli {

extern const std::string_view kImportHelp;
const std::vector<OptionSpec>& ImportOptionList();

// Imports a day's key from a key table and writes it.
int ImportCommand(const ParsedArguments& arguments, const Streams& streams);

}  // namespace vexmal::cli
