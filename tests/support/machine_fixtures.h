#pragma once

#include <string>
#include <string_view>

#include "core/machine.h"

namespace vexmal::testing_support {

inline MachineState StartedMachine() {
    MachineState machine;
    InitMachineTables(machine);
    return machine;
}

// The three window letters as an operator reads them, left to right.
inline std::string Positions(const MachineState& machine) {
    return IndexToLetter(machine.Position(RotorSlot::Left)) +
           IndexToLetter(machine.Position(RotorSlot::Middle)) +
           IndexToLetter(machine.Position(RotorSlot::Right));
}

inline void SetPositions(MachineState& machine, std::string_view leftMiddleRight) {
    machine.Position(RotorSlot::Left) = LetterToIndex(leftMiddleRight.substr(0, 1));
    machine.Position(RotorSlot::Middle) = LetterToIndex(leftMiddleRight.substr(1, 1));
    machine.Position(RotorSlot::Right) = LetterToIndex(leftMiddleRight.substr(2, 1));
}

}  // namespace vexmal::testing_support
