#pragma once

// The known parts of a naval key as an operator writes them, left to right: the command line's
// crack options and the window's fields read them alike. Each returns the core's French problem
// (what the model allows), or nothing once the known parts are set.

#include <optional>
#include <string>
#include <string_view>

#include "analysis/codebreaker.h"

namespace vexmal::analysis {

// "III VI VIII"; on the M4 "Beta II IV I", or its three rotors alone for the order without the
// thin wheel.
std::optional<std::string> ReadNavalRotors(MachineModel model, std::string_view text,
                                           KnownParts& known);
// "AHM"; on the M4 four rings, the thin wheel's first.
std::optional<std::string> ReadNavalRings(MachineModel model, std::string_view text,
                                          KnownParts& known);

}  // namespace vexmal::analysis
