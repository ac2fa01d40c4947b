/*
 * Creates each settings dialog when first asked for and hands out the same one until it is
 * destroyed. The five dialog pointers are the whole record of what exists: Qt sets a QPointer to
 * null when its dialog goes, so the next call builds a fresh one. The methods that show a dialog
 * or set it as a user would reach it through its Load method, and so work whether or not it was
 * there before.
 */
#include "settings/settings_windows.h"

#include "ui/busy_pointer.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

using ui::BusyPointer;

// The slot is taken by reference so that a new dialog is remembered in it. The returned reference
// holds only while the dialog lives, so fetch it again rather than keep it.
template <typename Window>
Window& LoadWindow(QPointer<Window>& slot, ui::AppContext& context,
                   const std::function<void()>& showMainWindow, QWidget* parent) {
    if (slot.isNull()) slot = new Window(context, showMainWindow, parent);
    return *slot;
}

using ui::ShowModeless;

using ui::DeleteWindow;

}  // namespace

// The context is a pair of references, so the program state and the prompter must outlive this
// object.
SettingsWindows::SettingsWindows(ui::AppContext context, std::function<void()> showMainWindow,
                                 QWidget* parent)
    : context_(context), showMainWindow_(std::move(showMainWindow)), parent_(parent) {}

SettingsWindows::~SettingsWindows() {
    CloseAll();
}

frmSelectRotors& SettingsWindows::LoadSelectRotors() {
    return LoadWindow(selectRotors_, context_, showMainWindow_, parent_);
}

frmSelectReflektor& SettingsWindows::LoadSelectReflektor() {
    return LoadWindow(selectReflektor_, context_, showMainWindow_, parent_);
}

frmRotorPos& SettingsWindows::LoadRotorPos() {
    return LoadWindow(rotorPos_, context_, showMainWindow_, parent_);
}

frmSteckerbrett& SettingsWindows::LoadSteckerbrett() {
    return LoadWindow(steckerbrett_, context_, showMainWindow_, parent_);
}

void SettingsWindows::ShowSelectRotors() {
    BusyPointer busy;
    ShowModeless(LoadSelectRotors());
}

void SettingsWindows::ShowSelectReflektor() {
    BusyPointer busy;
    ShowModeless(LoadSelectReflektor());
}

void SettingsWindows::ShowRotorPos() {
    BusyPointer busy;
    ShowModeless(LoadRotorPos());
}

void SettingsWindows::ShowSteckerbrett() {
    // Nothing may touch the dialog after exec() returns. A BusyPointer in this scope would keep
    // the hourglass up until then.
    QPointer<frmSteckerbrett> window = &LoadSteckerbrett();
    window->exec();  // deletes itself on closing
}

frmMachineModel& SettingsWindows::LoadMachineModel(
    const std::function<void(MachineModel)>& changeModel) {
    // Built here and not by LoadWindow because this constructor takes changeModel; with a dialog
    // already there, changeModel is not used.
    if (machineModel_.isNull()) machineModel_ = new frmMachineModel(context_, changeModel, parent_);
    return *machineModel_;
}

void SettingsWindows::ShowMachineModel(const std::function<void(MachineModel)>& changeModel) {
    QPointer<frmMachineModel> window = &LoadMachineModel(changeModel);
    window->exec();  // deletes itself on closing
}

// Leaves the plugboard and machine model dialogs alone, unlike CloseAll.
void SettingsWindows::CloseKeyDialogs() {
    DeleteWindow(selectRotors_);
    DeleteWindow(selectReflektor_);
    DeleteWindow(rotorPos_);
}

void SettingsWindows::SelectRotor(RotorSlot slot, int rotorNumber) {
    LoadSelectRotors().SelectRotorOption(slot, rotorNumber);
}

void SettingsWindows::SetRing(RotorSlot slot, LetterIndex ring) {
    LoadSelectRotors().SetRing(slot, ring);
}

void SettingsWindows::SelectReflectorChoice(ModelReflector reflector) {
    LoadSelectReflektor().SelectReflectorOption(reflector);
}

void SettingsWindows::ShowClearedRotors() {
    LoadSelectRotors().ShowDefaultKey();
}

void SettingsWindows::ShowDefaultKeyAfterFailure() {
    frmSelectRotors& rotors = LoadSelectRotors();
    rotors.ShowDefaultKey();
    rotors.RemoveCustomRotorOptions();
    LoadSelectReflektor().ShowDefaultKey();
}

void SettingsWindows::CloseAll() {
    DeleteWindow(selectRotors_);
    DeleteWindow(selectReflektor_);
    DeleteWindow(rotorPos_);
    DeleteWindow(steckerbrett_);
    DeleteWindow(machineModel_);
}

}  // namespace vexmal
