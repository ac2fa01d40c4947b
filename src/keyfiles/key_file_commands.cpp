#include "keyfiles/key_file_commands.h"

#include "keyfiles/frm_view_key.h"
#include "keyfiles/key_file_dialogs.h"
#include "keyfiles/key_files.h"
#include "keyfiles/model_key_file.h"
#include "keyfiles/window_model_keys.h"
#include "settings/model_choice.h"
#include "settings/settings_windows.h"
#include "state/program_state.h"
#include "ui/prompter.h"

namespace vexmal {

namespace {

bool IsBuiltinRotor(int number) {
    return number >= 1 && number <= 5;
}
bool IsCustomRotor(int number) {
    return number >= kFirstCustomRotor && number <= kLastCustomRotor;
}

}  // namespace

KeyFileCommands::KeyFileCommands(ui::AppContext context, SettingsWindows& settings,
                                 KeyFileCallbacks callbacks, QWidget* parent)
    : context_(context), settings_(settings), callbacks_(std::move(callbacks)), parent_(parent) {}

void KeyFileCommands::Run(const std::function<void()>& callback) {
    if (callback) callback();
}

void KeyFileCommands::LoadKey() {
    ConsoleState& console = context_.State.Console;
    console.Operation = FileOperation::LoadKey;
    const bool naval = context_.State.Machine.Model != MachineModel::EnigmaI;
    LoadKeyFile(context_.Prompt.AskOpenFileName(
        DialogRequest(naval ? kLoadModelKeyDialog : kLoadKeyDialog, console.InitialDirectory)));
    Run(callbacks_.CloseFileWindows);
    console.Operation = FileOperation::None;
}

void KeyFileCommands::SaveKey() {
    ConsoleState& console = context_.State.Console;
    console.Operation = FileOperation::SaveKey;
    SaveKeyFile(context_.Prompt.AskSaveFileName(DialogRequest(
        KeyNeedsModelFile(context_.State.Machine) ? kSaveModelKeyDialog : kSaveKeyDialog,
        console.InitialDirectory)));
    console.Operation = FileOperation::None;
}

void KeyFileCommands::ViewKey() {
    ShowKeyModal(context_.State.Machine, parent_);
}

void KeyFileCommands::LoadKeyFile(const std::string& path) {
    if (path.empty()) return;
    MachineState& machine = context_.State.Machine;
    if (IsModelKeyFileName(path)) {
        LoadModelKeyFile(path);
        return;
    }
    if (OpeningNeedsEnigmaI(path, machine)) {
        ChangeModel(machine, MachineModel::EnigmaI);
        SwitchedModel();
    }
    ShowLoadResult(LoadKeyFromFile(path, machine));
}

void KeyFileCommands::SwitchedModel() {
    // The rotor, reflector and position dialogs are built for one model.
    settings_.CloseKeyDialogs();
    Run(callbacks_.ModelChanged);
}

void KeyFileCommands::LoadModelKeyFile(const std::string& path) {
    ui::Prompter& prompt = context_.Prompt;
    const FileReadResult file = ReadFileBytes(path, kKeyFileSizeLimit);
    if (!file.Ok()) {
        prompt.ShowMessage(FileReadMessage(file.Status, kKeyFileSizeLimit),
                           ui::MessageIcon::Warning);
        return;
    }
    // The key goes in as the other key files bring theirs; a key the window cannot work
    // changes nothing.
    const WindowModelKey key = WindowKeyFromModelFile(file.Bytes, context_.State.Machine);
    if (!key.Machine) {
        prompt.ShowMessage(key.Message);
    } else if (key.Machine->Model == MachineModel::EnigmaI && !KeyNeedsModelFile(*key.Machine)) {
        InstallKey(*key.Machine);
    } else {
        // A naval key, or one with reflector A or D, brings its model; its whole key is in the
        // file, which the Enigma I's own formats could not carry.
        InstallWithModel(key.Key);
    }
}

void KeyFileCommands::InstallWithModel(const ModelKey& key) {
    MachineState& machine = context_.State.Machine;
    machine.Model = key.Model;
    ApplyModelKey(machine, key);
    machine.NotifyPositionsChanged();
    SwitchedModel();
}

void KeyFileCommands::InstallKey(const MachineState& key) {
    if (key.Model != MachineModel::EnigmaI) {
        if (const std::optional<ModelKey> naval = CurrentModelKey(key)) InstallWithModel(*naval);
        return;
    }
    if (context_.State.Machine.Model != MachineModel::EnigmaI) {
        ChangeModel(context_.State.Machine, MachineModel::EnigmaI);
        SwitchedModel();
    }
    ShowLoadResult(
        LoadKeyBytes(KeyFileFormat::Complete, CompleteKeyBytes(key), context_.State.Machine));
}

void KeyFileCommands::ShowLoadResult(const KeyLoadResult& result) {
    ui::Prompter& prompt = context_.Prompt;
    switch (result.Status) {
        case KeyLoadStatus::Loaded:
            ShowLoadedKey();
            return;
        case KeyLoadStatus::Ignored:
            // A name the key formats do not cover would otherwise do nothing without a word.
            prompt.ShowMessage(kNotLoadedKeyNameMessage, ui::MessageIcon::Warning);
            return;
        case KeyLoadStatus::CannotRead:
            for (const std::string& message : result.Messages()) {
                prompt.ShowMessage(message, ui::MessageIcon::Warning);
            }
            return;
        case KeyLoadStatus::FormatError:
            KeyFileErrorExit();
            return;
        case KeyLoadStatus::IncorrectCustomBlock:
        case KeyLoadStatus::RotorTwice:
            // "Fichier incorrect", with why when the reader knows; the exit adds the general one.
            prompt.ShowMessage(result.Messages().front());
            KeyFileErrorExit();
            return;
        case KeyLoadStatus::NavalM3:
        case KeyLoadStatus::NavalM4:
            // The naval message stands for the general one.
            for (const std::string& message : result.Messages()) prompt.ShowMessage(message);
            KeyFileErrorExit(false);
            return;
    }
}

void KeyFileCommands::ShowLoadedKey() {
    const MachineState& machine = context_.State.Machine;
    for (RotorSlot slot : kSlotsRightToLeft) {
        settings_.SetRing(slot, machine.RingSetting[ControlIndex(slot)]);
    }
    // The rotors I..V first, then the custom ones, as the reader installs them.
    for (const auto wanted : {&IsBuiltinRotor, &IsCustomRotor}) {
        for (RotorSlot slot : kSlotsRightToLeft) {
            const int rotor = machine.SlotRotor[ControlIndex(slot)];
            if (wanted(rotor)) settings_.SelectRotor(slot, rotor);
        }
    }
    // An open reflector dialog would otherwise offer the old reflector on its OK.
    settings_.SelectReflectorChoice(machine.ReflectorChoice);
    // The reader has already shown the new positions in the rotor windows.
}

void KeyFileCommands::SaveKeyFile(const std::string& path) {
    if (!path.empty()) {
        ui::Prompter& prompt = context_.Prompt;
        const auto confirm = [&prompt](const std::string&) {
            return prompt.AskYesNo(kOverwriteQuestion, ui::MessageIcon::Warning, ui::Answer::No,
                                   kOverwriteTitle) == ui::Answer::Yes;
        };
        const KeySaveResult result = SaveWindowKeyToFile(path, context_.State.Machine, confirm);
        if (result.Outcome == KeySaveOutcome::Ignored) {
            prompt.ShowMessage(kNotSavedKeyNameMessage, ui::MessageIcon::Warning);
        } else if (!result.Message.empty()) {
            prompt.ShowMessage(result.Message, result.Outcome == KeySaveOutcome::WriteFailed
                                                   ? ui::MessageIcon::Critical
                                                   : ui::MessageIcon::None);
        }
    }
    Run(callbacks_.CloseFileWindows);
}

void KeyFileCommands::KeyFileErrorExit(bool showFormatMessage) {
    ProgramState& state = context_.State;
    // The readers have already reset the machine (and shown the positions); doing it again
    // lets any caller use this exit on its own.
    vexmal::KeyFileErrorExit(state.Machine);
    state.Console.XasSpaceChecked = false;
    state.Console.SpaceasXChecked = false;
    Run(callbacks_.ClearOptionChecks);
    settings_.ShowDefaultKeyAfterFailure();
    Run(callbacks_.ShowMainWindow);
    if (showFormatMessage) context_.Prompt.ShowMessage(kKeyFormatErrorMessage);
    Run(callbacks_.CloseImportWindow);
    Run(callbacks_.CloseFileWindows);
}

}  // namespace vexmal
