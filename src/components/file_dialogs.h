#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/console_state.h"
#include "ui/prompter.h"

namespace vexmal {

// One file dialog: its title, its filters as "description|pattern|description|pattern..." and
// the ending a name typed without one gets. Texts are UTF-8.
struct FileDialogSettings {
    std::string_view Title;
    std::string_view Filter;
    std::string_view Extension;
};

ui::FileDialogRequest DialogRequest(const FileDialogSettings& settings,
                                    std::string initialDirectory);

// The open and save dialogs of the rotor, reflector and text files (Rotor, Reflector,
// LoadPlainText open; Rotor, Reflector, SavePlainText, SaveCipherText save). Any other
// operation, the key files' among them, gives nullopt: their dialogs live with those files.
std::optional<ui::FileDialogRequest> OpenDialogRequest(FileOperation operation,
                                                       std::string initialDirectory);
std::optional<ui::FileDialogRequest> SaveDialogRequest(FileOperation operation,
                                                       std::string initialDirectory);

}  // namespace vexmal
