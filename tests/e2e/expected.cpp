// What the windowed run must produce, worked out on the machine model alone: the lamp letters
// of a text typed from a key, and the settings line of the complete key file after it.
//
//   e2e_expected REFLECTOR ROTORS RINGS POSITIONS PLUGS TEXT
//     REFLECTOR  B or C
//     ROTORS     left, middle, right rotor numbers, e.g. 4,1,5
//     RINGS      left, middle, right ring letters, e.g. BUL
//     POSITIONS  left, middle, right start letters, e.g. EZY
//     PLUGS      cables as letter pairs, e.g. AB,QW,KZ, or - for none
//     TEXT       what is typed; letters are enciphered, everything else is dropped
//
// Prints the lamp letters on the first line and the settings line on the second.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "core/stepping.h"
#include "settings/plugboard.h"

namespace {

using vexmal::RotorSlot;

constexpr RotorSlot kLeftToRight[] = {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right};
constexpr RotorSlot kRightToLeft[] = {RotorSlot::Right, RotorSlot::Middle, RotorSlot::Left};

bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

std::string TwoDigits(int value) {
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

bool SetKey(vexmal::MachineState& machine, std::string_view reflector, std::string_view rotors,
            std::string_view rings, std::string_view positions, std::string_view plugs) {
    if (reflector != "B" && reflector != "C") return false;
    vexmal::SelectReflector(
        machine, reflector == "B" ? vexmal::ModelReflector::B : vexmal::ModelReflector::C);
    if (rotors.size() != 5 || rings.size() != 3 || positions.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        const char number = rotors[static_cast<std::size_t>(2 * i)];
        const char ring = rings[static_cast<std::size_t>(i)];
        const char position = positions[static_cast<std::size_t>(i)];
        if (number < '1' || number > '5' || !IsLetter(ring) || !IsLetter(position)) return false;
        // The ring dialog writes the ring setting itself; installing folds it into the tables.
        machine.RingSetting[ControlIndex(kLeftToRight[i])] = static_cast<std::int16_t>(ring - 'A');
        if (!vexmal::InstallRotor(machine, kLeftToRight[i], number - '0', ring - 'A')) return false;
        machine.Position(kLeftToRight[i]) = static_cast<std::int16_t>(position - 'A');
    }
    if (plugs == "-") return true;
    for (std::size_t at = 0; at < plugs.size(); at += 3) {
        if (at + 2 > plugs.size() || !IsLetter(plugs[at]) || !IsLetter(plugs[at + 1])) return false;
        if (at + 2 < plugs.size() && plugs[at + 2] != ',') return false;
        if (!vexmal::RecordCable(machine, plugs[at] - 'A', plugs[at + 1] - 'A')) return false;
    }
    return true;
}

// Columns 1-50 of the complete key file's third line, written out field by field.
std::string SettingsLine(const vexmal::MachineState& machine) {
    std::string line;
    for (vexmal::LetterIndex partner : machine.Plugboard) line += static_cast<char>('A' + partner);
    line += machine.ReflectorChoice == vexmal::ModelReflector::B ? "01" : "02";
    for (RotorSlot slot : kRightToLeft) line += TwoDigits(machine.SlotRotor[ControlIndex(slot)]);
    line += "00";
    for (RotorSlot slot : kRightToLeft) line += TwoDigits(machine.RingSetting[ControlIndex(slot)]);
    line += "00";
    for (RotorSlot slot : kRightToLeft) line += TwoDigits(machine.Position(slot));
    return line;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s REFLECTOR ROTORS RINGS POSITIONS PLUGS TEXT\n", argv[0]);
        return 2;
    }
    vexmal::MachineState machine;
    vexmal::InitMachineTables(machine);
    if (!SetKey(machine, argv[1], argv[2], argv[3], argv[4], argv[5])) {
        std::fprintf(stderr, "not a key: %s %s %s %s %s\n", argv[1], argv[2], argv[3], argv[4],
                     argv[5]);
        return 2;
    }
    std::string lamps;
    for (const char* c = argv[6]; *c != '\0'; ++c) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        if (IsLetter(letter)) lamps += vexmal::EncipherLetter(machine, std::string(1, letter));
    }
    std::printf("%s\n%s\n", lamps.c_str(), SettingsLine(machine).c_str());
    return 0;
}
