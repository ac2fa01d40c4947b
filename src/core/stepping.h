#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/machine.h"

namespace vexmal {

namespace detail {
// Both operands lie in 0..25, so one conditional subtraction wraps: the signal-path trace's sums.
inline int Wrap26(int value) {
    return value >= kLetters ? value - kLetters : value;
}

inline bool AtNotch(std::uint32_t notches, int position) {
    return ((notches >> position) & 1u) != 0;
}

inline int Next(int position) {
    return position == kLetters - 1 ? 0 : position + 1;
}

struct Stand {
    int Left, Middle, Right;
};

inline Stand StandOf(const MachineState& machine) {
    return {machine.Position(RotorSlot::Left), machine.Position(RotorSlot::Middle),
            machine.Position(RotorSlot::Right)};
}

// The positions after one key press: the double step of the middle rotor, else the right
// rotor's turnover, and always the right rotor. Written back by the caller, so that the
// enciphering after it reads them from registers.
inline Stand SteppedStand(const MachineState& machine) {
    const KeyTables& tables = machine.Tables();
    const Stand stand = StandOf(machine);
    const bool middleAtNotch = AtNotch(tables.MiddleNotches, stand.Middle);
    const bool middleSteps = middleAtNotch || AtNotch(tables.RightNotches, stand.Right);
    return {middleAtNotch ? Next(stand.Left) : stand.Left,
            middleSteps ? Next(stand.Middle) : stand.Middle, Next(stand.Right)};
}

inline void SetStand(MachineState& machine, const Stand& stand) {
    machine.Position(RotorSlot::Left) = stand.Left;
    machine.Position(RotorSlot::Middle) = stand.Middle;
    machine.Position(RotorSlot::Right) = stand.Right;
}

// The path of one letter through the machine at the given positions: five loads, each table
// row picked by the position of the rotor it turns with.
inline LetterIndex PassAt(const MachineState& machine, const Stand& stand, LetterIndex letter) {
    const KeyTables& tables = machine.Tables();
    std::size_t y = tables.Entry[stand.Right][letter];
    y = tables.MiddleIn[stand.Middle][y];
    y = tables.LeftTurn[stand.Left][y];
    y = tables.MiddleOut[stand.Middle][y];
    return tables.Exit[stand.Right][y];
}
}  // namespace detail

// One key press: the double step of the middle rotor, else the right rotor's turnover,
// and always the right rotor.
inline void StepRotors(MachineState& machine) {
    detail::SetStand(machine, detail::SteppedStand(machine));
}

// The path of one letter through the machine at its present positions, without stepping.
inline LetterIndex PassThroughMachine(const MachineState& machine, LetterIndex letter) {
    return detail::PassAt(machine, detail::StandOf(machine), letter);
}

// Step, notify the position display, then encipher. letter must lie in 0..25.
inline LetterIndex EncipherIndex(MachineState& machine, LetterIndex letter) {
    const detail::Stand stand = detail::SteppedStand(machine);
    detail::SetStand(machine, stand);
    if (!machine.PositionsChanged) return detail::PassAt(machine, stand, letter);
    machine.NotifyPositionsChanged();  // which could set the positions anew
    return PassThroughMachine(machine, letter);
}

// letter is one capital A..Z; returns the lamp letter.
std::string EncipherLetter(MachineState& machine, std::string_view letter);

// Puts the positions back to a state from which one step leads to the present one.
// Returns false, with the positions unchanged and nothing notified, when there is none.
bool StepBack(MachineState& machine);

inline constexpr const char* kStepBackErrorMessage =
    "Erreur dans le retour arrière d'un rotor. Le mieux est de quitter le logiciel!!";

}  // namespace vexmal
