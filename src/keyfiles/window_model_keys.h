#pragma once

// The window's key files and the machine models: a .vmm key opens on its own model, a key of the
// Enigma I's formats on the Enigma I, and a naval key saves only as .vmm.

#include <functional>
#include <string>

#include "keyfiles/key_files.h"

namespace vexmal {

inline constexpr const char* kNavalKeyNeedsVmmMessage =
    "Aucune clé enregistrée : la clé de la M3 ou de la M4 ne s'enregistre qu'au format .vmm "
    "(Simulateur Vexmal machines navales).";
inline constexpr const char* kCustomPartsNotInVmmMessage =
    "Aucune clé enregistrée : le format .vmm ne tient ni les rotors ni le réflecteur personnels.";

// Whether only a .vmm holds the machine's key: a naval model's, or the Enigma I's with
// reflector A or D.
bool KeyNeedsModelFile(const MachineState& machine);

// What opening a key needs first: the machine to become the Enigma I when a naval model is
// chosen and the file is one of the Enigma I's formats.
bool OpeningNeedsEnigmaI(std::string_view path, const MachineState& machine);

// Saves the machine under the name's format, as SaveKeyToFile does, with the .vmm beside the
// others: a .vmm holds any model's key without custom parts, and a naval key is refused in
// every other format.
KeySaveResult SaveWindowKeyToFile(
    const std::string& path, const MachineState& machine,
    const std::function<bool(const std::string& target)>& confirmOverwrite);

}  // namespace vexmal
