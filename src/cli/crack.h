#pragma once

#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"

namespace vexmal::cli {

extern const std::string_view kCrackHelp;
const std::vector<OptionSpec>& CrackOptionList();

// Breaks a cipher text (ciphertext-only, or from a crib), or with --merge keeps the best of
// the outputs of several shards.
int CrackCommand(const ParsedArguments& arguments, const Streams& streams);

}  // namespace vexmal::cli
