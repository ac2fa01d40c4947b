#pragma once

#include <string>
#include <string_view>

#include "core/machine.h"
#include "support/machine_fixtures.h"

namespace vexmal::testing_support {

// Day 5 as a key sheet prints it (the line begins with a space).
inline constexpr std::string_view kDayFive =
    " | 05 | B |  II   IV   V     |  02 21 12 |  AV BS CG DL FU HZ IN KM OW RX | EFG HJK LMN OPQ |";

// "B", "C", or "P" for the custom reflector, as the summaries below write them.
inline std::string ReflectorLetter(ModelReflector reflector) {
    if (reflector == ModelReflector::Custom) return "P";
    return reflector == ModelReflector::C ? "C" : "B";
}

inline std::string RotorName(int number) {
    static const char* const kNames[] = {"?", "I", "II", "III", "IV", "V"};
    if (number >= 1 && number <= 5) return kNames[number];
    return "P" + std::to_string(number - 10);
}

// The installed key as an operator would read it, left to right:
// "C | II IV I | WIN | AY BO ... | DTX".
inline std::string KeySummary(const MachineState& m) {
    std::string text = ReflectorLetter(m.ReflectorChoice);
    text += " |";
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        text += " " + RotorName(m.SlotRotor[ControlIndex(slot)]);
    }
    text += " | ";
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        text += IndexToLetter(m.RingSetting[ControlIndex(slot)]);
    }
    text += " |";
    for (const PlugPair& pair : m.PlugPairs) {
        if (pair.InUse()) text += " " + IndexToLetter(pair.LetterA) + IndexToLetter(pair.LetterB);
    }
    return text + " | " + Positions(m);
}

}  // namespace vexmal::testing_support
