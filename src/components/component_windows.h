#pragma once

#include <QPointer>
#include <functional>
#include <optional>
#include <string>

#include "components/file_commands.h"
#include "ui/app_context.h"

class QWidget;

namespace vexmal {

class frmOpenDialog;
class frmNewRotor;
class frmNewReflektor;

// Owns the file window and the two editors for the main window and carries out the file
// commands of the menu, each step in the order the command takes them.
class ComponentWindows {
  public:
    // parent (the main window, if given) owns the windows; showMainWindow runs where closing
    // the rotor editor makes the main window visible.
    explicit ComponentWindows(ui::AppContext context, QWidget* parent = nullptr,
                              std::function<void()> showMainWindow = {});
    ~ComponentWindows();
    ComponentWindows(const ComponentWindows&) = delete;
    ComponentWindows& operator=(const ComponentWindows&) = delete;

    // The dialogs of the file operation `kind`, starting in InitialDirectory; the full path of
    // the chosen file, or "" when the user cancelled.
    std::string AskOpenFileName(FileOperation kind);
    std::string AskSaveFileName(FileOperation kind);

    // Reads `path` for the current file operation (a rotor into custom slot 1..3); a load that
    // succeeds closes the file windows.
    LoadOutcome LoadChosenFile(const std::string& path, int customSlot);
    // Asks for a name for the current file operation, then writes what `bytes` gives at that
    // moment. Written: the file windows close; cancelled: the file window closes; refused or
    // failed: every window stays open.
    WriteOutcome SaveToChosenFile(const std::function<std::optional<std::string>()>& bytes);

    // Closes frmOpenDialog, frmNewRotor and frmNewReflektor, those that are open.
    void UnloadDialogForms();
    void CloseOpenDialog();

    // The menu commands.
    void LoadRotor();        // "Charger rotor"
    void LoadReflector();    // "Charger réflecteur"
    void OpenPlainText();    // "Ouvrir texte clair"; leaves PlaybackReady after a load
    void SavePlainText();    // "Enregistrer texte clair"
    void SaveCypherText();   // "Enregistrer texte chiffré"
    void DefineRotor();      // "Créer un rotor", modeless
    void DefineReflector();  // "Créer un réflecteur", modeless

    // Runs a menu command with its file already chosen (a file named on the command line):
    // the command's own window and questions, then this file where it would ask for one.
    void WithChosenFile(const std::string& path, const std::function<void()>& command);

    // The window if it exists now, else nullptr.
    frmOpenDialog* OpenDialogWindow() const;
    frmNewRotor* NewRotorWindow() const;
    frmNewReflektor* NewReflektorWindow() const;

  private:
    void RunOpenDialog(FileOperation operation);

    ui::AppContext context_;
    QPointer<QWidget> parent_;
    std::function<void()> showMainWindow_;
    QPointer<frmOpenDialog> openDialog_;
    QPointer<frmNewRotor> newRotor_;
    QPointer<frmNewReflektor> newReflektor_;
    std::string chosenFile_;  // with WithChosenFile: the answer to the open dialog
};

}  // namespace vexmal
