#pragma once

#include <cstddef>
#include <cstdint>

#include "core/machine.h"

namespace vexmal {

// Enciphers a run of letters (0..25) exactly as EncipherIndex would one by one, stepping before
// each letter, and leaves the positions where that would. The position display is told once, at
// the end. The work per letter is three table loads: the right rotor with the plugboard folded
// in, a middle-left-reflector-left-middle table for the present middle and left positions (built
// once per pair of positions), and the right rotor's return path. Every model passes the same
// way: the two-notch rotors through Notch1/Notch2, the M4's fourth wheel in ReflectorTable.
void EncipherBatch(MachineState& machine, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t count);

}  // namespace vexmal
