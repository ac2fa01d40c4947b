#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "keygen/key_table.h"
#include "ui/app_context.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace vexmal {

class SettingsWindows;

// What the import asks of the windows around it.
struct KeyImportCallbacks {
    std::function<void()> ShowMainWindow;  // makes the main window visible
    // Closes the file-dialog window (and the editors), as every file operation ends.
    std::function<void()> CloseFileWindows;
    // The console's two space/X options were switched off: the menu's check marks follow.
    std::function<void()> SpaceOptionsCleared;
};

// Imports one day's key from a key table. Modeless; closed by an import that ends (imported,
// error exit or date not found) and by Cancel; a cancelled file dialog keeps it open.
class frmImportKey : public QDialog {
    Q_OBJECT
  public:
    // The personal rotor and reflector files are looked for in the user's data folder, then in
    // the program's folder, then in installedDataFolder (may be empty).
    frmImportKey(ui::AppContext& context, SettingsWindows& settings, KeyImportCallbacks callbacks,
                 QString installedDataFolder = {}, QWidget* parent = nullptr);

    // The folders searched for the personal files, in order.
    std::vector<std::filesystem::path> PersonalFolders() const;

    // The error exit's part in the windows, after the model has reset the machine: the space/X
    // options off, the rotor and reflector dialogs at the default key, then the messages not
    // yet shown, and the windows closed.
    void ErrorExit(const KeyImportResult& result, std::size_t messagesShown = 0);

    void reject() override;  // Cancel, and Esc

  private:
    void BuildControls();
    void Command1Click();
    void ShowImportedKey(const KeyImportResult& result, bool personal);
    void CloseAfterImport();

    ui::AppContext context_;
    SettingsWindows& settings_;
    KeyImportCallbacks callbacks_;
    QString installedDataFolder_;
    bool importing_ = false;

    QComboBox* day_ = nullptr;
    QComboBox* rotorPos_ = nullptr;
    QCheckBox* import_ = nullptr;
};

}  // namespace vexmal
