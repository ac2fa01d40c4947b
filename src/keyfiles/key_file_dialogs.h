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

}  // namespace vexmal
