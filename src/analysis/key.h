#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/machine.h"

namespace vexmal::analysis {

// A plugboard as the letter each letter is wired to: an involution, i for an unplugged i.
using Plugboard = std::array<std::uint8_t, kLetters>;

Plugboard IdentityPlugboard();
int CableCount(const Plugboard& plugs);

// A whole Enigma I key as the codebreaker finds it. Per-slot arrays use the control index
// (right 0) like the rest of the program; rotor numbers are those of the catalogue.
struct CrackKey {
    PerSlot<std::int16_t> Rotors{3, 2, 1};
    ModelReflector Reflector = ModelReflector::B;  // B, C or Custom
    PerSlot<LetterIndex> Rings{};
    PerSlot<LetterIndex> Positions{};
    Plugboard Plugs = IdentityPlugboard();

    bool operator==(const CrackKey&) const = default;
};

// "I".."V" for the rotors 1..5, "P1".."P3" for the custom ones.
std::string RotorName(int number);

// The key in the syntax of the enciphering command's options:
// --rotors "II IV V" --reflector B --rings BUL --plugs "AV BS CG" --positions BLA
std::string KeyLine(const CrackKey& key);

// The words of a key line, a quoted group as one word, as a shell would hand them to the
// command; nothing when a quote is left open.
std::vector<std::string> KeyLineWords(const std::string& line);

// The key of a key line as KeyLine writes it, with rotors I..V and reflector B or C; nothing
// for any other text, so that a line read back is one that KeyLine would have written.
std::optional<CrackKey> KeyFromLine(const std::string& line);

// Puts the key into a machine: rotors with their rings, reflector, cables, positions.
void InstallKey(const CrackKey& key, MachineState& machine);

// "II IV V": three rotor names I..V, left to right; nothing for any other text.
std::optional<PerSlot<std::int16_t>> RotorOrderFromText(const std::string& text);
// "BUL" or "B U L": three letters, left to right; nothing for any other text.
std::optional<PerSlot<LetterIndex>> ThreeLettersFromText(const std::string& text);

// The letters 0..25 of a text: capitals and small letters count, everything else is skipped.
std::vector<std::uint8_t> LettersOf(const std::string& text);
std::string TextOf(const std::vector<std::uint8_t>& letters);

}  // namespace vexmal::analysis
