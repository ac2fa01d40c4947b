#pragma once

#include <cstddef>
#include <cstdint>

#include "core/machine.h"
#include "core/vector_kernel.h"

namespace vexmal {

// Enciphers a run of letters (0..25) exactly as EncipherIndex would one by one, stepping before
// each letter, and leaves the positions where that would. The position display is told once, at
// the end. The middle-left-reflector-left-middle path is one table for each pair of middle and
// left positions (built the first time the pair comes up), so what a letter costs is the
// plugboard, the right rotor both ways and that table. Every model passes the same way: the
// two-notch rotors through Notch1/Notch2, the M4's fourth wheel in ReflectorTable. out may be in
// itself; the two never overlap otherwise.
void EncipherBatch(MachineState& machine, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t count);

// EncipherBatch on the given kernel, which must be available; EncipherBatch takes the fastest. The
// vector kernels encipher the letters that share the middle and left positions (up to 26) at once.
void EncipherBatchWith(VectorKernel kernel, MachineState& machine, const std::uint8_t* in,
                       std::uint8_t* out, std::size_t count);

}  // namespace vexmal
