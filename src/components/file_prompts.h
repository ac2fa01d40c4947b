#pragma once

#include <optional>
#include <string>

#include "state/console_state.h"
#include "ui/prompter.h"

namespace vexmal {

// The open or save dialog of the file operation `kind` (those of components/file_dialogs.h),
// starting in InitialDirectory. The full path of the chosen file, or "" when the user
// cancelled; a kind without a dialog of that direction asks nothing and gives "".
std::string AskOpenFileName(ui::Prompter& prompt, const ConsoleState& console, FileOperation kind);
std::string AskSaveFileName(ui::Prompter& prompt, const ConsoleState& console, FileOperation kind);

// What "Enregistrer texte clair" writes: the pane's text (or the raw letters while spaces are
// typed as X) as one line. LoadedText is left alone, since a running playback reads from it.
std::string PlainTextSaveBytes(const ConsoleState& console);

}  // namespace vexmal
