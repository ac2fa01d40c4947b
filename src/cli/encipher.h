#pragma once

#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"

namespace vexmal::cli {

extern const std::string_view kEncipherHelp;
const std::vector<OptionSpec>& EncipherOptionList();

// Enciphers or deciphers files or standard input as one text and writes the lamp letters.
int EncipherCommand(const ParsedArguments& arguments, const Streams& streams);

}  // namespace vexmal::cli
