#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/prompter.h"

namespace vexmal {

// The open and save dialogs of each file operation ("Rotor", "Reflektor", "Plaintext_Laden",
// "LoadKey", "ImportKey" open; "Rotor", "Reflektor", "Plaintext", "Cyphertext", "SaveKey"
// save). Texts are UTF-8. An operation without a dialog of that direction gives nullopt.
std::optional<ui::FileDialogRequest> OpenDialogRequest(std::string_view fileOperation,
                                                       std::string initialDirectory);
std::optional<ui::FileDialogRequest> SaveDialogRequest(std::string_view fileOperation,
                                                       std::string initialDirectory);

}  // namespace vexmal
