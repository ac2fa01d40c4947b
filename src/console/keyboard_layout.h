#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vexmal {

// One key of the drawn keyboard: its horizontal hit range (both bounds exclusive) and letter.
struct KeyEntry {
    std::int16_t X1 = 0;
    std::int16_t X2 = 0;
    std::string Letter;
};

// Rows 1..3 and columns 1..9; row 0 and column 0 are unused, row 2 has 8 keys.
using KeyboardLayoutTable = std::array<std::array<KeyEntry, 10>, 4>;

const KeyboardLayoutTable& KeyboardLayout();

// A picture's place in the main window, in twips.
struct TwipsRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

TwipsRect PressedKeyRect(char letter);  // Taste_A .. Taste_Z
TwipsRect LitLampRect(char letter);     // Lampe_A .. Lampe_Z

// Area codes of a click on the drawn machine.
constexpr int kClickNothing = 0;
constexpr int kClickPlugboard = 4;
constexpr int kClickElsewhere = 5;
constexpr int kClickLidBand = 11;

// 0 while the machine is open; 1..3 keyboard rows; 4 plugboard; 11 the band of the quit area.
int ClassifyClickRow(int y, bool machineOpen);
// The letter of the key at x in that row, or "".
std::string KeyAt(int x, int row);
// The quit area within the lid band.
bool InQuitArea(int x);

// What lies under the pointer on the closed machine's drawing, for its hints: a key (where a
// click hits it), a lamp, the quit area or the plugboard strip. The open machine's parts and
// the controls over the drawing have hints of their own.
struct MachineSpot {
    enum class Kind { Nothing, Key, Lamp, Quit, Plugboard };
    Kind What = Kind::Nothing;
    char Letter = '\0';  // of a key or a lamp
};
MachineSpot SpotAt(int x, int y, bool machineOpen);

}  // namespace vexmal
