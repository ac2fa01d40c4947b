#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "core/models.h"
#include "ui/app_context.h"

class QWidget;

namespace vexmal {

inline constexpr const char* kNotLoadedKeyNameMessage =
    "Ce fichier n'est pas lu comme une clé : son nom doit se terminer par .vmk, .eni ou .ini.";
inline constexpr const char* kNotSavedKeyNameMessage =
    "Aucune clé enregistrée : le nom du fichier doit se terminer par .vmk, .eni, .ini ou .tir.";

class SettingsWindows;
struct KeyLoadResult;
struct MachineState;

// What the key commands need of windows that other parts of the program own. An empty
// function is skipped.
struct KeyFileCallbacks {
    std::function<void()> CloseFileWindows;   // frmOpenDialog, frmNewRotor, frmNewReflektor
    std::function<void()> CloseImportWindow;  // frmImportKey
    std::function<void()> ClearOptionChecks;  // the check marks of mnuXasSpace, mnuSpaceasX
    std::function<void()> ShowMainWindow;
    // The machine's model changed with the key: the title and the drawing follow.
    std::function<void()> ModelChanged = {};
};

// The key commands of the main window's menu: loading and saving a key file through the
// prompter, and showing the key. Keeps the settings dialogs and the rotor windows in line
// with the machine after a load.
class KeyFileCommands {
  public:
    // parent (the main window, if given) is the owner of the key display window.
    KeyFileCommands(ui::AppContext context, SettingsWindows& settings,
                    KeyFileCallbacks callbacks = {}, QWidget* parent = nullptr);

    // "Charger clé": the open dialog for key files (the .vmm first on a naval model), then
    // LoadKeyFile, then the file and
    // editor windows are closed. The file operation is LoadKey meanwhile.
    void LoadKey();
    // "Enregistrer clé": the save dialog, then SaveKeyFile. The file operation is SaveKey
    // meanwhile.
    void SaveKey();
    // "Visualiser la clé": frmViewKey, modal; returns when it is closed.
    void ViewKey();

    // Reads the key file by its ending and shows what happened. A .vmm key brings its model; a
    // key of the other formats opened on a naval model brings the Enigma I back first. After a good
    // load the rotor and reflector dialogs show the new key; after a failed one, KeyFileErrorExit.
    // An empty path does nothing.
    void LoadKeyFile(const std::string& path);
    // A .vmm key, when it holds an Enigma I key the window works.
    void LoadModelKeyFile(const std::string& path);
    // Puts the key another machine holds into the program's machine the way a loaded key
    // file does: an Enigma I key through the complete-key reader, then the dialogs and rotor
    // windows; a key of a naval model (the other machine's Model) with that model, as a .vmm
    // key brings it.
    void InstallKey(const MachineState& key);
    // Writes the machine by the file's ending (a naval key only as .vmm), asking before it replaces
    // a file and showing refusals and write failures; then closes the file and editor windows.
    // Never changes the machine.
    void SaveKeyFile(const std::string& path);
    // The common exit of a failed load: the default key with no custom component flagged,
    // the option check marks removed, the dialogs reset, the main window shown, the format
    // message (unless a naval-model message stood for it), the import and file windows
    // closed.
    void KeyFileErrorExit(bool showFormatMessage = true);

  private:
    void ShowLoadResult(const KeyLoadResult& result);
    void ShowLoadedKey();
    void SwitchedModel();
    // The machine becomes the key's model with that key.
    void InstallWithModel(const ModelKey& key);
    static void Run(const std::function<void()>& callback);

    ui::AppContext context_;
    SettingsWindows& settings_;
    KeyFileCallbacks callbacks_;
    QPointer<QWidget> parent_;
};

}  // namespace vexmal
