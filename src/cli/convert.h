#pragma once

#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"

namespace vexmal::cli {

extern const std::string_view kConvertHelp;
const std::vector<OptionSpec>& ConvertOptionList();

// Writes a key in another format.
int ConvertCommand(const ParsedArguments& arguments, const Streams& streams);

}  // namespace vexmal::cli
