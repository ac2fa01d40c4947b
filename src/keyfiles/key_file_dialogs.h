#pragma once

#include "components/file_dialogs.h"

namespace vexmal {

// The file dialogs of "Charger clé" and "Enregistrer clé": the formats the readers take by
// their endings, and for saving the .tir file too.
inline constexpr FileDialogSettings kLoadKeyDialog{
    "LoadKey",
    "Simulateur Vexmal clé complète (*.vmk)|*.vmk|Simulateur Vandrosse (*.eni)|*.eni|"
    "Simulateur Mirrowan (*.ini)|*.ini",
    "vmk"};
inline constexpr FileDialogSettings kSaveKeyDialog{
    "Save Key",
    "Simulateur Vexmal clé complète (*.vmk)|*.vmk|Simulateur Vandrosse (*.eni)|*.eni|"
    "Simulateur Mirrowan (*.ini)|*.ini|Enigma T (*.tir)|*.tir",
    "vmk"};

// The same with a naval model chosen: the .vmm first, which alone holds its key.
inline constexpr FileDialogSettings kLoadModelKeyDialog{
    "LoadKey",
    "Simulateur Vexmal machines navales (*.vmm)|*.vmm|"
    "Simulateur Vexmal clé complète (*.vmk)|*.vmk|Simulateur Vandrosse (*.eni)|*.eni|"
    "Simulateur Mirrowan (*.ini)|*.ini",
    "vmm"};
inline constexpr FileDialogSettings kSaveModelKeyDialog{
    "Save Key",
    "Simulateur Vexmal machines navales (*.vmm)|*.vmm|"
    "Simulateur Vexmal clé complète (*.vmk)|*.vmk|Simulateur Vandrosse (*.eni)|*.eni|"
    "Simulateur Mirrowan (*.ini)|*.ini|Enigma T (*.tir)|*.tir",
    "vmm"};

}  // namespace vexmal
