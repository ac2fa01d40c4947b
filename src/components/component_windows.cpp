/*
 * Opens, reuses and closes the component windows and steers the commands that load and save
 * through them. A load or save command sets the console's Operation, then runs the open dialog or
 * asks for a save name; the outcome decides which windows close. The windows are held in
 * QPointers, which become null when a window is destroyed elsewhere. A file name given through
 * WithChosenFile takes the place of the next open prompt.
 */
#include "components/component_windows.h"

#include <utility>

#include "components/file_prompts.h"
#include "components/frm_new_reflektor.h"
#include "components/frm_new_rotor.h"
#include "components/frm_open_dialog.h"
#include "components/text_files.h"
#include "state/program_state.h"
#include "ui/busy_pointer.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

// Hidden at once, destroyed once control is back in the event loop: the window may be the
// one whose button is running this.
template <typename Window>
void Unload(QPointer<Window>& window) {
    if (window.isNull()) return;
    window->hide();
    window->deleteLater();
}

using ui::ShowModeless;

}  // namespace

ComponentWindows::ComponentWindows(ui::AppContext context, QWidget* parent,
                                   std::function<void()> showMainWindow)
    : context_(context), parent_(parent), showMainWindow_(std::move(showMainWindow)) {}

ComponentWindows::~ComponentWindows() {
    // Deletes at once rather than through Unload, since deleteLater needs an event loop that may
    // no longer run. A pointer already null makes delete do nothing.
    delete openDialog_.data();
    delete newRotor_.data();
    delete newReflektor_.data();
}

frmOpenDialog* ComponentWindows::OpenDialogWindow() const {
    return openDialog_;
}
frmNewRotor* ComponentWindows::NewRotorWindow() const {
    return newRotor_;
}
frmNewReflektor* ComponentWindows::NewReflektorWindow() const {
    return newReflektor_;
}

std::string ComponentWindows::AskOpenFileName(FileOperation kind) {
    // exchange empties the stored name as it hands it out, so it serves one prompt only.
    if (!chosenFile_.empty()) return std::exchange(chosenFile_, {});
    return vexmal::AskOpenFileName(context_.Prompt, context_.State.Console, kind);
}

void ComponentWindows::WithChosenFile(const std::string& path,
                                      const std::function<void()>& command) {
    chosenFile_ = path;
    command();
    // A command that stopped before its open dialog leaves nothing for a later one.
    chosenFile_.clear();
}

std::string ComponentWindows::AskSaveFileName(FileOperation kind) {
    return vexmal::AskSaveFileName(context_.Prompt, context_.State.Console, kind);
}

LoadOutcome ComponentWindows::LoadChosenFile(const std::string& path, int customSlot) {
    ProgramState& state = context_.State;
    const LoadOutcome outcome = vexmal::LoadChosenFile(state.Machine.Catalogue, state.Console,
                                                       context_.Prompt, path, customSlot);
    // Other outcomes close nothing here, so the user can choose again.
    if (outcome == LoadOutcome::Loaded || outcome == LoadOutcome::NothingToLoad) {
        UnloadDialogForms();
    }
    return outcome;
}

WriteOutcome ComponentWindows::SaveToChosenFile(
    const std::function<std::optional<std::string>()>& bytes) {
    const std::string path = AskSaveFileName(context_.State.Console.Operation);
    // bytes() is called only when a name was chosen, so a cancelled prompt builds nothing.
    const WriteOutcome outcome =
        vexmal::WriteChosenFile(context_.Prompt, path, path.empty() ? std::nullopt : bytes());
    switch (outcome) {
        case WriteOutcome::Written:
        case WriteOutcome::NothingToWrite:
            UnloadDialogForms();
            break;
        case WriteOutcome::Cancelled:
            // The editors stay open, so a rotor or reflector being defined is kept.
            CloseOpenDialog();
            break;
        case WriteOutcome::Declined:
        case WriteOutcome::Failed:
            break;
    }
    return outcome;
}

void ComponentWindows::UnloadDialogForms() {
    Unload(openDialog_);
    Unload(newRotor_);
    Unload(newReflektor_);
}

void ComponentWindows::CloseOpenDialog() {
    Unload(openDialog_);
}

void ComponentWindows::RunOpenDialog(FileOperation operation) {
    context_.State.Console.Operation = operation;
    // An earlier dialog may be only hidden and waiting for deleteLater, so it is deleted here
    // before the pointer is replaced.
    delete openDialog_.data();
    openDialog_ = new frmOpenDialog(*this, context_, parent_);
    // exec() blocks until the dialog closes, so callers may reset Operation once RunOpenDialog
    // returns; openDialog_ must not be used after this.
    openDialog_->exec();  // destroys itself when it closes
}

void ComponentWindows::LoadRotor() {
    RunOpenDialog(FileOperation::Rotor);
    context_.State.Console.Operation = FileOperation::None;
}

void ComponentWindows::LoadReflector() {
    RunOpenDialog(FileOperation::Reflector);
    context_.State.Console.Operation = FileOperation::None;
}

void ComponentWindows::OpenPlainText() {
    // The operation stays as the load left it: PlaybackReady starts the playback.
    RunOpenDialog(FileOperation::LoadPlainText);
}

void ComponentWindows::SavePlainText() {
    ConsoleState& console = context_.State.Console;
    console.Operation = FileOperation::SavePlainText;
    SaveToChosenFile(
        [&console] { return std::optional<std::string>(PlainTextSaveBytes(console)); });
    console.Operation = FileOperation::None;
}

void ComponentWindows::SaveCypherText() {
    ConsoleState& console = context_.State.Console;
    console.Operation = FileOperation::SaveCipherText;
    SaveToChosenFile(
        [&console] { return TextFileBytesFor(FileOperation::SaveCipherText, console); });
    // Closes the forms after a cancelled, declined or failed write as well; SavePlainText leaves
    // that choice to SaveToChosenFile.
    UnloadDialogForms();
    console.Operation = FileOperation::None;
}

void ComponentWindows::DefineRotor() {
    ui::BusyPointer busy;
    // An editor that still exists is shown again rather than replaced; a new one is made only when
    // the pointer is null.
    if (newRotor_.isNull()) newRotor_ = new frmNewRotor(*this, context_, showMainWindow_, parent_);
    ShowModeless(*newRotor_);
}

void ComponentWindows::DefineReflector() {
    ui::BusyPointer busy;
    if (newReflektor_.isNull()) newReflektor_ = new frmNewReflektor(*this, context_, parent_);
    ShowModeless(*newReflektor_);
}

}  // namespace vexmal
