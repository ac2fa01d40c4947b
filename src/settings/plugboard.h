#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/machine.h"

namespace vexmal {

// One socket of the plugboard picture: its horizontal hit range (both ends included) and letter.
struct SocketEntry {
    std::int16_t XFrom = 0;
    std::int16_t XTo = 0;
    std::string SocketLetter;
};

// Rows 1..3 (A..J, K..R, S..Z), positions 1..10; row 0 and position 0 hold no socket.
using SocketLayout = std::array<std::array<SocketEntry, 11>, 4>;

const SocketLayout& PlugboardSocketLayout();

// Where a cable's end lies in the plugboard window, in twips.
std::int16_t PlugSocketCentreX(LetterIndex letter);
std::int16_t PlugRowY(LetterIndex letter);

// The row under y (1..3) or 0; the socket letter of that row under x, or "".
int SocketRowAt(int y);
std::string SocketLetterAt(int x, int row);

// Fills one PlugPairs record for a cable from a to b with its drawn end points; Plugboard is
// the caller's.
void FillCableRecord(PlugPair& pair, LetterIndex a, LetterIndex b);

// Records a cable between two free letters in the first free slot, with its drawn end points.
// Returns false, changing nothing, when no slot is free, a letter is plugged or outside
// 0..25, or a == b.
bool RecordCable(MachineState& machine, LetterIndex a, LetterIndex b);

enum class PlugChange { Connected, Removed, Refused };

// Connects a and b, or removes the cable between them; a letter already plugged elsewhere
// refuses the change, as does a letter outside 0..25. a == b on a free letter removes
// nothing and connects nothing.
PlugChange Vertauschen(MachineState& machine, LetterIndex a, LetterIndex b);

inline constexpr const char* kCyclicPermutationMessage = "Permutation cyclique \rincorrecte";

// The pair list of the plugboard window: "(A,B) " for every used slot in slot order.
std::string PlugPairList(const MachineState& machine);

// Plugboard an involution and PlugPairs describing exactly its cables.
bool PlugboardIsConsistent(const MachineState& machine);

// The line drawn for the cable of one slot, in twips: its recorded end points moved down
// 30 twips per slot number so that parallel cables stay apart.
struct CableSegment {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    bool operator==(const CableSegment&) const = default;
};
CableSegment CableLine(const PlugPair& pair, int slot);

// The cable of slot k (0..12) is drawn in colour number k + 1 of the classic 16-colour
// palette.
struct PaletteColour {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    bool operator==(const PaletteColour&) const = default;
};
PaletteColour CableColour(int slot);

}  // namespace vexmal
