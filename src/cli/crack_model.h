#pragma once

#include "analysis/codebreaker.h"
#include "cli/arguments.h"

namespace vexmal::cli {

// The machine crack breaks (--model: I, M3 or M4) and the parts of its key that are known
// (--rotors, --reflector, --rings, --positions), into the search's options. On the M4 the thin
// wheel comes first: --rotors "Beta II IV I" (or the three rotors alone), four rings, four
// positions with ? for an unknown one. A refusal says what crack takes for the model chosen.
void ReadModelParts(const ParsedArguments& arguments, analysis::SearchOptions& options);

}  // namespace vexmal::cli
