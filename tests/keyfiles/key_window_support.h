#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "core/stepping.h"
#include "settings/plugboard.h"
#include "support/machine_fixtures.h"

namespace vexmal::keyfiles_testing {

inline RotorWiring CustomRotor(std::string_view wiring, std::string notch1, std::string notch2) {
    RotorWiring rotor;
    rotor.Forward = DisplacementsFromWiring(wiring);
    rotor.Inverse = InverseDisplacements(rotor.Forward);
    rotor.Notch1 = std::move(notch1);
    rotor.Notch2 = std::move(notch2);
    return rotor;
}

// Three custom rotors and a custom reflector in the catalogue, none of them installed.
inline void LoadAllCustomComponents(MachineState& machine) {
    ComponentCatalogue& catalogue = machine.Catalogue;
    catalogue.CustomRotors[1] = CustomRotor("QWERTZUIOASDFGHJKPYXCVBNML", "Q", "E");
    catalogue.CustomRotors[2] = CustomRotor("LPOKMIJNUHBZGVTFCRDXESYWAQ", "M", "M");
    catalogue.CustomRotors[3] = CustomRotor("ZYXWVUTSRQPONMLKJIHGFEDCBA", "A", "N");
    catalogue.CustomRotorLoaded = {0, 1, 1, 1};
    catalogue.CustomReflector = DisplacementsFromWiring("YRUHQSLDPXNGOKMIEBFZCWVJAT");
    catalogue.CustomReflectorLoaded = 1;
}

// Rotor numbers and ring letters from left to right, installed as the rotor dialog's OK does.
inline void Install(MachineState& machine, int left, int middle, int right,
                    std::string_view ringsLeftMiddleRight) {
    const int numbers[3] = {right, middle, left};  // by control index
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int i = ControlIndex(slot);
        machine.RingSetting[i] = LetterToIndex(ringsLeftMiddleRight.substr(2 - i, 1));
        InstallRotor(machine, slot, numbers[i], machine.RingSetting[i]);
    }
}

inline void Cable(MachineState& machine, const char* a, const char* b) {
    RecordCable(machine, LetterToIndex(a), LetterToIndex(b));
}

// What the machine makes of a text, from a copy so the machine itself does not move.
inline std::string Enciphered(MachineState machine, std::string_view text) {
    machine.PositionsChanged = nullptr;
    std::string out;
    for (char c : text) out += EncipherLetter(machine, std::string(1, c));
    return out;
}

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace vexmal::keyfiles_testing
