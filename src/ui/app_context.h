#pragma once

namespace vexmal {
struct ProgramState;
}

namespace vexmal::ui {

class Prompter;

// What every window is handed: the one program state and the platform port.
struct AppContext {
    ProgramState& State;
    Prompter& Prompt;
};

}  // namespace vexmal::ui
