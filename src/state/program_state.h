#pragma once

#include "core/keystream.h"
#include "core/machine.h"
#include "state/console_state.h"

namespace vexmal {

// Everything the program keeps for its whole run, made once in main and handed by
// reference to the windows; a test makes a fresh one.
struct ProgramState {
    MachineState Machine;
    ConsoleState Console;
    KeystreamGenerator Generator;
};

}  // namespace vexmal
