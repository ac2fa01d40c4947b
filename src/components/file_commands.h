#pragma once

#include <optional>
#include <string>

#include "components/reflector_editor.h"
#include "core/machine.h"
#include "state/console_state.h"
#include "ui/prompter.h"

namespace vexmal {

// The reading and writing behind the file window and the editors, by the file operation. Each
// asks and reports through the prompter and returns what happened, so the window only decides
// whether to close.

inline constexpr const char* kFileExistsQuestion = "Fichier existe Ecraser quand même ?";
inline constexpr const char* kFileExistsTitle = "Attention";

enum class LoadOutcome {
    Loaded,         // the catalogue or LoadedText holds the file: close the file windows
    Declined,       // the user kept the custom component already loaded
    Failed,         // a message was shown (or the custom index was not 1..3); nothing changed
    NothingToLoad,  // the operation reads nothing here; close the file windows
};

// Rotor into custom rotor customIndex 1..3, Reflector, or LoadPlainText (which sets
// LoadedText and the operation PlaybackReady). `path` is UTF-8 as the dialog gave it.
LoadOutcome LoadChosenFile(ComponentCatalogue& catalogue, ConsoleState& console,
                           ui::Prompter& prompt, const std::string& path, int customIndex);

// The bytes that saving writes for Rotor, Reflector, SavePlainText and SaveCipherText;
// nullopt for any other operation, and for an edited component that is not complete.
std::optional<std::string> ChosenFileBytes(FileOperation operation, const ConsoleState& console,
                                           const RotorWiring& editedRotor,
                                           const EditedReflector& editedReflector);

enum class WriteOutcome {
    Written,         // close the file windows (an editor that asked closes here)
    Cancelled,       // the dialog gave no path: close the file window only
    Declined,        // the user would not overwrite: the windows stay open
    Failed,          // a message was shown; the old file is whole, the windows stay open
    NothingToWrite,  // the operation writes nothing; close the file windows
};

// Asks before replacing an existing file, then writes `bytes` atomically.
WriteOutcome WriteChosenFile(ui::Prompter& prompt, const std::string& path,
                             const std::optional<std::string>& bytes);

}  // namespace vexmal
