#pragma once

#include <array>
#include <string>

#include "core/machine.h"

namespace vexmal {

// The texts of the key display window, one per value label (UTF-8). A label the key does
// not fill stays "".
struct KeyDisplay {
    std::array<std::string, 3> W;  // W[k - 1] is label Wk: notches of custom rotor k
    std::array<std::string, 3> Z;  // Z[k - 1] is label Zk: wiring of custom rotor k
    std::string Zr;                // wiring of the custom reflector, when it is in use
    std::string Position;          // "A-01 A-01 A-01", left to right
    std::string Reflector;         // "A", "B", "C", "Rp", or "D " and its pairs "AC DK ..."
    std::string Rotors;            // "I II III", left to right
    std::string Ring;              // "A-01 A-01 A-01", left to right
    std::string Plug;              // "AZ BY ", or "None" without cables
    std::string PlugN;             // "01/26 02/25 "
    // A naval model: its name, and the M4's thin wheel first in Rotors, Ring and Position
    // ("Beta II IV I"); "" on the Enigma I.
    std::string Model;
};

std::string ShowIntToChar(int letter);   // 0..25 -> "A-01".."Z-26"; "" otherwise
std::string ShowIntToCharN(int letter);  // 0..25 -> "01".."26"; "" otherwise
std::string ShowRot(int rotorNumber);    // 1..5 -> "I".."V", 11..13 -> "R1".."R3"; "" otherwise

// Custom rotors show only when a slot holds them, the custom reflector only when in use. A
// naval model shows its own rotors and reflector (B mince, C mince).
KeyDisplay MakeKeyDisplay(const MachineState& machine);

}  // namespace vexmal
