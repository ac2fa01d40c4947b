#include "keyfiles/key_display.h"

#include <algorithm>

#include "core/codepage.h"
#include "keyfiles/key_text.h"
#include "settings/model_choice.h"

namespace vexmal {

namespace {

// Letters of the left, middle and right slot in the "A-01" form, separated by blanks.
std::string LeftToRight(const PerSlot<std::int16_t>& values) {
    return ShowIntToChar(values[ControlIndex(RotorSlot::Left)]) + " " +
           ShowIntToChar(values[ControlIndex(RotorSlot::Middle)]) + " " +
           ShowIntToChar(values[ControlIndex(RotorSlot::Right)]);
}

std::string NotchText(const RotorWiring& rotor) {
    const std::string text =
        rotor.Notch1 == rotor.Notch2 ? " " + rotor.Notch1 : rotor.Notch1 + "," + rotor.Notch2;
    return Cp1252ToUtf8(text);
}

// The naval key's own rotors, reflector and thin wheel over what the Enigma I shows.
void ShowNavalKey(const MachineState& machine, KeyDisplay& display) {
    const std::optional<ModelKey> key = CurrentModelKey(machine);
    if (!key) return;
    display.Model = ModelCaption(machine.Model);
    std::string rotors;
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        if (!rotors.empty()) rotors += ' ';
        rotors += HistoricalRotorName(key->Rotors[ControlIndex(slot)]);
    }
    display.Rotors = rotors;
    display.Reflector = ReflectorShownName(key->Reflector);
    if (machine.Model == MachineModel::M4) {
        display.Rotors = std::string(HistoricalRotorName(key->FourthWheel)) + " " + rotors;
        display.Ring = ShowIntToChar(key->FourthRing) + " " + display.Ring;
        display.Position = ShowIntToChar(key->FourthPosition) + " " + display.Position;
    }
}

}  // namespace

std::string ShowIntToChar(int letter) {
    if (letter < 0 || letter > 25) return {};
    return IndexToLetter(static_cast<LetterIndex>(letter)) + "-" + ShowIntToCharN(letter);
}

std::string ShowIntToCharN(int letter) {
    if (letter < 0 || letter > 25) return {};
    const int number = letter + 1;
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

std::string ShowRot(int rotorNumber) {
    if (rotorNumber >= kFirstCustomRotor && rotorNumber <= kLastCustomRotor) {
        return "R" + std::to_string(rotorNumber - 10);
    }
    return RomanText(rotorNumber);
}

KeyDisplay MakeKeyDisplay(const MachineState& machine) {
    KeyDisplay display;
    for (const PlugPair& pair : machine.PlugPairs) {
        if (!pair.InUse()) continue;
        display.Plug += IndexToLetter(pair.LetterA) + IndexToLetter(pair.LetterB) + " ";
        display.PlugN += ShowIntToCharN(pair.LetterA) + "/" + ShowIntToCharN(pair.LetterB) + " ";
    }
    if (display.Plug.empty()) display.Plug = "None";

    switch (machine.ReflectorChoice) {
        case ModelReflector::B:
            display.Reflector = "B";
            break;
        case ModelReflector::C:
            display.Reflector = "C";
            break;
        case ModelReflector::Custom:
            display.Reflector = "Rp";
            break;
        case ModelReflector::A:
            display.Reflector = "A";
            break;
        case ModelReflector::D:
            // Its wiring is part of the key.
            display.Reflector =
                "D " + ReflectorDText(MachineReflectorD(machine).value_or(ReflectorPairing{}));
            break;
        default:
            break;
    }
    display.Rotors = ShowRot(machine.SlotRotor[ControlIndex(RotorSlot::Left)]) + " " +
                     ShowRot(machine.SlotRotor[ControlIndex(RotorSlot::Middle)]) + " " +
                     ShowRot(machine.SlotRotor[ControlIndex(RotorSlot::Right)]);
    display.Ring = LeftToRight(machine.RingSetting);
    PerSlot<std::int16_t> positions{};
    for (RotorSlot slot : kSlotsRightToLeft) positions[ControlIndex(slot)] = machine.Position(slot);
    display.Position = LeftToRight(positions);

    for (int k = 1; k <= kCustomRotorCount; ++k) {
        const int number = kFirstCustomRotor + k - 1;
        if (std::find(machine.SlotRotor.begin(), machine.SlotRotor.end(), number) ==
            machine.SlotRotor.end()) {
            continue;
        }
        const RotorWiring& rotor = machine.Catalogue.CustomRotors[k];
        display.Z[k - 1] = WiringFromDisplacements(rotor.Forward);
        display.W[k - 1] = NotchText(rotor);
    }
    if (machine.ReflectorChoice == ModelReflector::Custom) {
        display.Zr = WiringFromDisplacements(machine.Catalogue.CustomReflector);
    }
    if (machine.Model != MachineModel::EnigmaI) ShowNavalKey(machine, display);
    return display;
}

}  // namespace vexmal
