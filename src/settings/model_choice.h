#pragma once

// The rules of choosing the machine model in the window and of the settings dialogs that follow
// it: captions, which rotors and reflectors each model offers, and changing the key by one part.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/models.h"

namespace vexmal {

// The models in the order the model dialog lists them.
inline constexpr std::array<MachineModel, 3> kWindowModels{MachineModel::EnigmaI, MachineModel::M3,
                                                           MachineModel::M4};

// "Enigma I", "M3 (marine)", "M4 (marine, quatre rotors)": the model dialog's captions.
std::string ModelCaption(MachineModel model);
// The main window's title: "Simulateur Enigma", with the naval model's caption after it.
std::string MainWindowTitle(MachineModel model);

// The machine becomes the model with its default key (DefaultModelKey); the custom rotors and
// reflector stay in the catalogue for the Enigma I.
void ChangeModel(MachineState& machine, MachineModel model);

// The rotor dialog's eight buttons of each slot, top to bottom: I..V then the custom rotors
// 11..13 on the Enigma I, I..VIII on the naval models.
std::array<int, 8> RotorOptionNumbers(MachineModel model);
// "Rotor I".."Rotor VIII", "Perso 1".."Perso 3".
std::string RotorOptionCaption(int rotorNumber);

// The reflector dialog's options for the model, and their captions: on the Enigma I B, C,
// Custom, then A and D.
std::vector<ModelReflector> ReflectorChoices(MachineModel model);
std::string ReflectorCaption(ModelReflector reflector);
// The reflector as the key display and the codebreaker name it in French: "B", "C mince"…
std::string ReflectorShownName(ModelReflector reflector);

// The naval machine's key with one part changed, installed when ModelKeyProblem finds nothing
// wrong; else the machine is left as it is and the problem, in French, comes back.
std::optional<std::string> InstallChangedKey(MachineState& machine, const ModelKey& changed);

}  // namespace vexmal
