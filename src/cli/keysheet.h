#pragma once

#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"

namespace vexmal::cli {

extern const std::string_view kKeySheetHelp;
const std::vector<OptionSpec>& KeySheetOptionList();

// Writes a month's key table.
int KeySheetCommand(const ParsedArguments& arguments, const Streams& streams);

}  // namespace vexmal::cli
