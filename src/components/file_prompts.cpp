#include "components/file_prompts.h"

#include "components/file_dialogs.h"
#include "components/text_files.h"

namespace vexmal {

std::string AskOpenFileName(ui::Prompter& prompt, const ConsoleState& console, FileOperation kind) {
    const auto request = OpenDialogRequest(kind, console.InitialDirectory);
    return request ? prompt.AskOpenFileName(*request) : std::string();
}

std::string AskSaveFileName(ui::Prompter& prompt, const ConsoleState& console, FileOperation kind) {
    const auto request = SaveDialogRequest(kind, console.InitialDirectory);
    return request ? prompt.AskSaveFileName(*request) : std::string();
}

std::string PlainTextSaveBytes(const ConsoleState& console) {
    // The saving rule reads the pane's text from LoadedText; hand it a copy that holds it.
    ConsoleState snapshot;
    // Only these three fields are carried over; the rest of the snapshot keeps its default values.
    snapshot.XasSpaceChecked = console.XasSpaceChecked;
    snapshot.PlainRaw = console.PlainRaw;
    snapshot.LoadedText = console.PlainDisplay;
    return TextFileBytes(PlaintextToSave(snapshot));
}

}  // namespace vexmal
