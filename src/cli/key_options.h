#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "core/machine.h"
#include "keygen/key_creation.h"

namespace vexmal::cli {

// The key options of the command line. Texts are given left to right, as an operator reads the
// machine; the results are indexed by control index (right 0) like every per-slot array.
// A text that does not have the form asked for is a usage failure.

// "II IV V": three different names I..V.
PerSlot<std::int16_t> ParseRotorOrder(std::string_view text);
// "BUL", "B U L" or "02 21 12" (01 = A .. 26 = Z).
PerSlot<LetterIndex> ParseRingSettings(std::string_view text);
// "BLA" or "B L A".
PerSlot<LetterIndex> ParsePositions(std::string_view text);
// "B" or "C": the reflector choice 0 or 1.
ModelReflector ParseReflector(std::string_view text);
// "AV BS CG": pairs of letters, no letter twice; "" for none.
inline constexpr const char* kLetterPluggedTwiceMessage = "Lettre branchée deux fois : ";
std::vector<Cable> ParsePlugs(std::string_view text);

// What the options change in a key; anything absent keeps the key's own value.
struct KeyOverrides {
    std::optional<PerSlot<std::int16_t>> Rotors;
    std::optional<PerSlot<LetterIndex>> Rings;
    std::optional<ModelReflector> Reflector;
    std::optional<std::vector<Cable>> Plugs;
    std::optional<PerSlot<LetterIndex>> Positions;
};

KeyOverrides ParseKeyOverrides(const ParsedArguments& arguments);

// Rotors and rings reinstall all three slots (positions kept); plugs replace every cable.
void ApplyKeyOverrides(MachineState& machine, const KeyOverrides& overrides);

}  // namespace vexmal::cli
