#include "keyfiles/window_model_keys.h"

#include "components/file_io.h"
#include "keyfiles/model_key_file.h"

namespace vexmal {

bool KeyNeedsModelFile(const MachineState& machine) {
    return machine.Model != MachineModel::EnigmaI || machine.ReflectorChoice == ModelReflector::A ||
           machine.ReflectorChoice == ModelReflector::D;
}

bool OpeningNeedsEnigmaI(std::string_view path, const MachineState& machine) {
    return machine.Model != MachineModel::EnigmaI && KeyFileFormatOf(path) != KeyFileFormat::None;
}

KeySaveResult SaveWindowKeyToFile(
    const std::string& path, const MachineState& machine,
    const std::function<bool(const std::string& target)>& confirmOverwrite) {
    if (!IsModelKeyFileName(path)) {
        // A name of no known format goes to SaveKeyToFile even for a naval model, so the naval
        // refusal covers only recognised formats.
        if (machine.Model == MachineModel::EnigmaI ||
            KeyFileFormatOf(path) == KeyFileFormat::None) {
            return SaveKeyToFile(path, machine, confirmOverwrite);
        }
        return {KeySaveOutcome::Refused, path, kNavalKeyNeedsVmmMessage};
    }
    const std::optional<ModelKey> key = CurrentModelKey(machine);
    if (!key) return {KeySaveOutcome::Refused, path, kCustomPartsNotInVmmMessage};
    return WriteKeyBytes(path, ModelKeyFileBytes(*key), confirmOverwrite);
}

}  // namespace vexmal
