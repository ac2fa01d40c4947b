#pragma once

#include <string>
#include <string_view>

#include "core/machine.h"

namespace vexmal {

namespace detail {
// Both operands of every sum below lie in 0..25, so one conditional subtraction wraps.
inline int Wrap26(int value) {
    return value >= kLetters ? value - kLetters : value;
}

inline bool AtNotch(const RotorWiring& rotor) {
    return rotor.Position == LetterToIndex(rotor.Notch1) ||
           rotor.Position == LetterToIndex(rotor.Notch2);
}
}  // namespace detail

// One key press: the double step of the middle rotor, else the right rotor's turnover,
// and always the right rotor.
inline void StepRotors(MachineState& machine) {
    RotorWiring& left = machine.Installed[ControlIndex(RotorSlot::Left)];
    RotorWiring& middle = machine.Installed[ControlIndex(RotorSlot::Middle)];
    RotorWiring& right = machine.Installed[ControlIndex(RotorSlot::Right)];
    if (detail::AtNotch(middle)) {
        middle.Position = static_cast<std::int16_t>(detail::Wrap26(middle.Position + 1));
        left.Position = static_cast<std::int16_t>(detail::Wrap26(left.Position + 1));
    } else if (detail::AtNotch(right)) {
        middle.Position = static_cast<std::int16_t>(detail::Wrap26(middle.Position + 1));
    }
    right.Position = static_cast<std::int16_t>(detail::Wrap26(right.Position + 1));
}

// The path of one letter through the machine at its present positions, without stepping.
inline LetterIndex PassThroughMachine(const MachineState& machine, LetterIndex letter) {
    using detail::Wrap26;
    const RotorWiring& left = machine.Installed[ControlIndex(RotorSlot::Left)];
    const RotorWiring& middle = machine.Installed[ControlIndex(RotorSlot::Middle)];
    const RotorWiring& right = machine.Installed[ControlIndex(RotorSlot::Right)];
    int x = machine.Plugboard[letter];
    x = Wrap26(x + right.Forward[Wrap26(right.Position + x)]);
    x = Wrap26(x + middle.Forward[Wrap26(middle.Position + x)]);
    x = Wrap26(x + left.Forward[Wrap26(left.Position + x)]);
    x = Wrap26(x + machine.ReflectorTable[x]);
    x = Wrap26(x + left.Inverse[Wrap26(left.Position + x)]);
    x = Wrap26(x + middle.Inverse[Wrap26(middle.Position + x)]);
    x = Wrap26(x + right.Inverse[Wrap26(right.Position + x)]);
    return machine.Plugboard[x];
}

// Step, notify the position display, then encipher. letter must lie in 0..25.
inline LetterIndex EncipherIndex(MachineState& machine, LetterIndex letter) {
    StepRotors(machine);
    machine.NotifyPositionsChanged();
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
