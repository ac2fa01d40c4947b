#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "keygen/key_table.h"

namespace vexmal {

// Writing key tables in the layout the import reads: one line per day with reflector, rotor
// order, rings, ten cables and four groups of start positions, between rules like a printed
// sheet. All texts are Windows-1252 bytes; lines end with CR LF.

struct KeySheetDay {
    int Day = 1;                                         // 1..31
    ModelReflector ReflectorChoice = ModelReflector::B;  // B or C
    PerSlot<std::int16_t> SlotRotor{};                   // 1..5 per control index
    PerSlot<LetterIndex> Rings{};
    std::array<Cable, 10> Cables{};
    std::array<PerSlot<LetterIndex>, 4> Groups{};  // start positions per control index
    bool operator==(const KeySheetDay&) const = default;
};

// One day from a keyed generator: the draws of a key creation with ten cables and positions
// (those positions are group 1), then groups 2 to 4, three letters each, right to left.
KeySheetDay DrawKeySheetDay(KeystreamGenerator& generator, int day);

// The day's line without its end, e.g.
// " | 05 | B |  II   IV   V     |  02 21 12 |  AV BS ... RX | EFG HJK LMN OPQ |".
std::string KeySheetLine(const KeySheetDay& day);

// A whole sheet: the title, a column heading, and the day lines in the given order, each
// followed by a rule.
std::string KeySheetBytes(std::string_view title, const std::vector<KeySheetDay>& days);

}  // namespace vexmal
