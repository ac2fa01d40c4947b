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

// v mod 26 for v in -26..77 by one load. A stage of the signal's path below adds a table entry
// and a difference of positions to a contact, and wraps the sum by this table shifted by that
// difference: a load, an add and a load, with no compare and select after each sum.
inline constexpr int kWrapBias = kLetters;
inline constexpr auto kWrapTable = [] {
    std::array<std::uint8_t, 4 * kLetters> table{};
    for (int v = 0; v < 4 * kLetters; ++v) table[v] = static_cast<std::uint8_t>(v % kLetters);
    return table;
}();
// The wrap table read at v + delta, for delta in -25..25.
inline const std::uint8_t* WrapShiftedBy(std::ptrdiff_t delta) {
    return kWrapTable.data() + kWrapBias + delta;
}
// The contact a signal meets on the next part, from contact y on this one (both in their own
// part's frame: the machine's contact plus the part's position).
inline std::size_t Through(const Displacements& table, std::size_t y, const std::uint8_t* next) {
    return next[y + static_cast<std::size_t>(table[y])];
}

// An empty notch field acts as notch A. Read through the terminating null, without a branch.
inline int NotchIndex(const std::string& notch) {
    const char letter = *notch.c_str();
    return letter == '\0' ? 0 : letter - 'A';
}

// Both notches tested without a branch between them: a key press meets a notch once in 26.
inline bool AtNotch(const RotorWiring& rotor) {
    const bool first = rotor.Position == NotchIndex(rotor.Notch1);
    const bool second = rotor.Position == NotchIndex(rotor.Notch2);
    return first || second;
}

inline std::int16_t Next(std::int16_t position) {
    return static_cast<std::int16_t>(position == kLetters - 1 ? 0 : position + 1);
}

struct Stand {
    std::ptrdiff_t Left, Middle, Right;
};

// The positions after one key press: the double step of the middle rotor, else the right
// rotor's turnover, and always the right rotor. Written back by the caller, so that the
// enciphering after it reads them from registers.
inline Stand SteppedStand(const MachineState& machine) {
    const RotorWiring& left = machine.Installed[ControlIndex(RotorSlot::Left)];
    const RotorWiring& middle = machine.Installed[ControlIndex(RotorSlot::Middle)];
    const RotorWiring& right = machine.Installed[ControlIndex(RotorSlot::Right)];
    const bool middleAtNotch = AtNotch(middle);
    const bool rightAtNotch = AtNotch(right);
    const bool middleSteps = middleAtNotch || rightAtNotch;
    return {middleAtNotch ? Next(left.Position) : left.Position,
            middleSteps ? Next(middle.Position) : middle.Position, Next(right.Position)};
}

inline void SetStand(MachineState& machine, const Stand& stand) {
    machine.Position(RotorSlot::Left) = static_cast<std::int16_t>(stand.Left);
    machine.Position(RotorSlot::Middle) = static_cast<std::int16_t>(stand.Middle);
    machine.Position(RotorSlot::Right) = static_cast<std::int16_t>(stand.Right);
}

// The path of one letter through the machine at the given positions. The signal is followed as
// the contact it meets on each part (the machine's contact plus the part's position; the
// reflector does not turn), so each stage is one table entry and one shift.
inline LetterIndex PassAt(const MachineState& machine, const Stand& stand, LetterIndex letter) {
    const RotorWiring& left = machine.Installed[ControlIndex(RotorSlot::Left)];
    const RotorWiring& middle = machine.Installed[ControlIndex(RotorSlot::Middle)];
    const RotorWiring& right = machine.Installed[ControlIndex(RotorSlot::Right)];
    const std::ptrdiff_t l = stand.Left, m = stand.Middle, r = stand.Right;
    std::size_t y = WrapShiftedBy(r)[machine.Plugboard[letter]];
    y = Through(right.Forward, y, WrapShiftedBy(m - r));
    y = Through(middle.Forward, y, WrapShiftedBy(l - m));
    y = Through(left.Forward, y, WrapShiftedBy(-l));
    y = Through(machine.ReflectorTable, y, WrapShiftedBy(l));
    y = Through(left.Inverse, y, WrapShiftedBy(m - l));
    y = Through(middle.Inverse, y, WrapShiftedBy(r - m));
    y = Through(right.Inverse, y, WrapShiftedBy(-r));
    return machine.Plugboard[y];
}
}  // namespace detail

// One key press: the double step of the middle rotor, else the right rotor's turnover,
// and always the right rotor.
inline void StepRotors(MachineState& machine) {
    detail::SetStand(machine, detail::SteppedStand(machine));
}

// The path of one letter through the machine at its present positions, without stepping.
inline LetterIndex PassThroughMachine(const MachineState& machine, LetterIndex letter) {
    return detail::PassAt(machine,
                          {machine.Position(RotorSlot::Left), machine.Position(RotorSlot::Middle),
                           machine.Position(RotorSlot::Right)},
                          letter);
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
