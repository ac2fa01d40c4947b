#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/machine.h"
#include "core/models.h"

namespace vexmal::analysis {

// A plugboard as the letter each letter is wired to: an involution, i for an unplugged i.
using Plugboard = std::array<std::uint8_t, kLetters>;

Plugboard IdentityPlugboard();
int CableCount(const Plugboard& plugs);

// A whole key as the codebreaker finds it. Per-slot arrays use the control index (right 0) like
// the rest of the program; rotor numbers are those of core/models.h (the catalogue's 1..5 and
// custom ones on the Enigma I, 1..8 on the naval models).
struct CrackKey {
    PerSlot<std::int16_t> Rotors{3, 2, 1};
    ModelReflector Reflector = ModelReflector::B;  // B, C or Custom; B thin or C thin on the M4
    PerSlot<LetterIndex> Rings{};
    PerSlot<LetterIndex> Positions{};
    Plugboard Plugs = IdentityPlugboard();
    MachineModel Model = MachineModel::EnigmaI;
    // The M4's thin wheel (kRotorBeta or kRotorGamma; 0 on the other models), which never steps.
    std::int16_t FourthWheel = 0;
    LetterIndex FourthRing = 0;
    LetterIndex FourthPosition = 0;

    bool operator==(const CrackKey&) const = default;
};

// "I".."VIII", "Beta", "Gamma" for the historical rotors, "P1".."P3" for the custom ones.
std::string RotorName(int number);

// The key in the syntax of the enciphering command's options:
// --rotors "II IV V" --reflector B --rings BUL --plugs "AV BS CG" --positions BLA
// and for a naval model with the model first and the M4's thin wheel leftmost:
// --model M4 --rotors "Beta II IV I" --reflector B-thin --rings AAAV --plugs "AT" --positions VJNA
std::string KeyLine(const CrackKey& key);

// The words of a key line, a quoted group as one word, as a shell would hand them to the
// command; nothing when a quote is left open.
std::vector<std::string> KeyLineWords(const std::string& line);

// The key of a key line as KeyLine writes it: an Enigma I with rotors I..V and reflector B or
// C, or a sound M3 or M4 key; nothing for any other text, so that a line read back is one that
// KeyLine would have written.
std::optional<CrackKey> KeyFromLine(const std::string& line);

// Puts the key into a machine: rotors with their rings, reflector (on the M4 with its thin
// wheel), cables, positions.
void InstallKey(const CrackKey& key, MachineState& machine);

// A naval key as the core's model key, and back (the cables become a plugboard).
ModelKey ModelKeyOf(const CrackKey& key);
CrackKey CrackKeyOf(const ModelKey& key);

// "II IV V": three rotor names I..V, left to right; nothing for any other text.
std::optional<PerSlot<std::int16_t>> RotorOrderFromText(const std::string& text);
// "BUL" or "B U L": three letters, left to right; nothing for any other text.
std::optional<PerSlot<LetterIndex>> ThreeLettersFromText(const std::string& text);

// The letters 0..25 of a text: capitals and small letters count, everything else is skipped.
std::vector<std::uint8_t> LettersOf(const std::string& text);
std::string TextOf(const std::vector<std::uint8_t>& letters);

}  // namespace vexmal::analysis
