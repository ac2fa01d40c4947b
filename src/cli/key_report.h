#pragma once

#include <string>

#include "core/machine.h"

namespace vexmal::cli {

// The key display as text: one line per field, in the order of the key display window, each
// with the window's label ("Rotors : II IV I"). The custom rotor and reflector lines appear
// only when the window fills them. UTF-8, lines ended by a line feed.
std::string KeyReportText(const MachineState& machine);

}  // namespace vexmal::cli
