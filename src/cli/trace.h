#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "core/signal_path.h"

namespace vexmal::cli {

extern const std::string_view kTraceHelp;
const std::vector<OptionSpec>& TraceOptionList();

// The path of each letter of a short text, one line a letter (or a JSON array), with the key
// options of encipher.
int TraceCommand(const ParsedArguments& arguments, const Streams& streams);

// One letter's line: "A  steps: R  positions AAB  A>A>A>C>D>F>S>S>E>B>B>B". The positions
// are the windows left to right after the step, the fourth wheel's first when there is one.
std::string TraceTextLine(const SignalPath& path, std::optional<LetterIndex> fourthPosition);
// The same as one JSON object, with the causes of the steps and each wheel's contacts.
std::string TraceJsonObject(const SignalPath& path, std::optional<LetterIndex> fourthPosition);

}  // namespace vexmal::cli
