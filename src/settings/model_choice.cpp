/*
 * Maps each machine model to its texts, rotor numbers and reflectors, and puts a new key into the
 * machine. ChangeModel and InstallChangedKey both set the model, apply the key and notify last, so
 * that model and key already agree when the notification goes out. ChangeModel takes the model's
 * default key as it is, while InstallChangedKey tests the key it is given.
 */
#include "settings/model_choice.h"

namespace vexmal {

std::string ModelCaption(MachineModel model) {
    switch (model) {
        case MachineModel::EnigmaI:
            return "Enigma I";
        case MachineModel::M3:
            return "M3 (marine)";
        case MachineModel::M4:
            return "M4 (marine, quatre rotors)";
    }
    return {};
}

std::string MainWindowTitle(MachineModel model) {
    const std::string title = "Simulateur Enigma";
    return model == MachineModel::EnigmaI ? title : title + " - " + ModelCaption(model);
}

void ChangeModel(MachineState& machine, MachineModel model) {
    machine.Model = model;
    ApplyModelKey(machine, DefaultModelKey(model));
    machine.NotifyPositionsChanged();
}

std::array<int, 8> RotorOptionNumbers(MachineModel model) {
    if (model == MachineModel::EnigmaI) return {1, 2, 3, 4, 5, 11, 12, 13};
    return {1, 2, 3, 4, 5, 6, 7, 8};
}

std::string RotorOptionCaption(int rotorNumber) {
    // Custom rotors are named from 1, so 12 becomes 12 - 11 + 1, Perso 2.
    if (rotorNumber >= kFirstCustomRotor && rotorNumber <= kLastCustomRotor) {
        return "Perso " + std::to_string(rotorNumber - kFirstCustomRotor + 1);
    }
    return "Rotor " + std::string(HistoricalRotorName(rotorNumber));
}

std::vector<ModelReflector> ReflectorChoices(MachineModel model) {
    switch (model) {
        case MachineModel::EnigmaI: {
            std::vector<ModelReflector> choices(kWindowReflectors.begin(), kWindowReflectors.end());
            choices.insert(choices.end(), {ModelReflector::A, ModelReflector::D});
            return choices;
        }
        case MachineModel::M3:
            return {ModelReflector::B, ModelReflector::C};
        case MachineModel::M4:
            return {ModelReflector::BThin, ModelReflector::CThin};
    }
    return {};
}

// The ampersand marks the Alt key letter, which must differ among the options offered together.
// The two thin reflectors share the word mince, so one takes its M and the other its I.
std::string ReflectorCaption(ModelReflector reflector) {
    switch (reflector) {
        case ModelReflector::B:
            return "Réflecteur &B";
        case ModelReflector::C:
            return "Réflecteur &C";
        case ModelReflector::Custom:
            return "Réflecteur &perso";
        case ModelReflector::BThin:
            return "Réflecteur B &mince";
        case ModelReflector::CThin:
            return "Réflecteur C m&ince";
        case ModelReflector::A:
            return "Réflecteur &A";
        case ModelReflector::D:
            return "Réflecteur &D";
    }
    return {};
}

std::string ReflectorShownName(ModelReflector reflector) {
    switch (reflector) {
        case ModelReflector::A:
            return "A";
        case ModelReflector::B:
            return "B";
        case ModelReflector::C:
            return "C";
        case ModelReflector::D:
            return "D";
        case ModelReflector::BThin:
            return "B mince";
        case ModelReflector::CThin:
            return "C mince";
        case ModelReflector::Custom:
            return "perso";
    }
    return {};
}

std::optional<std::string> InstallChangedKey(MachineState& machine, const ModelKey& changed) {
    // Tested before the first write, so a refused key cannot leave a new model with the old key.
    if (auto problem = ModelKeyProblem(changed)) return problem;
    machine.Model = changed.Model;
    ApplyModelKey(machine, changed);
    machine.NotifyPositionsChanged();
    return std::nullopt;
}

}  // namespace vexmal
