#pragma once

#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"

namespace vexmal::cli {

extern const std::string_view kShowKeyHelp;
const std::vector<OptionSpec>& ShowKeyOptionList();

// Shows a key, one line a field.
int ShowKeyCommand(const ParsedArguments& arguments, const Streams& streams);

}  // namespace vexmal::cli
