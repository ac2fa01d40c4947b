#pragma once

#include <QPointer>
#include <QString>

#include "keygen/frm_create_daily_key.h"
#include "keygen/frm_import_key.h"
#include "keygen/frm_result.h"
#include "ui/app_context.h"

class QWidget;

namespace vexmal {

class SettingsWindows;

// Owns the key-creation, result and key-import windows for the main window: each is created
// when its command runs, shown modeless, and forgotten once it has closed and been destroyed.
class KeyGenerationWindows {
  public:
    // callbacks: what the windows ask of the main window (see KeyImportCallbacks; the key
    // creation uses only ShowMainWindow). installedDataFolder: where the personal rotor and
    // reflector files are looked for when the program's folder does not hold them all.
    // parent (the main window, if given) owns the windows.
    KeyGenerationWindows(ui::AppContext context, SettingsWindows& settings,
                         KeyImportCallbacks callbacks, QString installedDataFolder = {},
                         QWidget* parent = nullptr);
    ~KeyGenerationWindows();
    KeyGenerationWindows(const KeyGenerationWindows&) = delete;
    KeyGenerationWindows& operator=(const KeyGenerationWindows&) = delete;

    // "Créer clé": with the hourglass while the window opens.
    void ShowCreateKey();
    // "Importer table de clés"; the caller then closes the file and editor windows.
    void ShowImportKey();
    void CloseImportWindow();
    // Closes every window that exists, as when the program ends.
    void CloseAll();

    // The window if it exists now, else nullptr.
    frmCreateDailyKey* CreateKeyWindow() const { return createKey_; }
    frmResult* ResultWindow() const { return result_; }
    frmImportKey* ImportKeyWindow() const { return importKey_; }

  private:
    void ShowResult(const CreationResultTexts& texts);

    ui::AppContext context_;
    SettingsWindows& settings_;
    KeyImportCallbacks callbacks_;
    QString installedDataFolder_;
    QPointer<QWidget> parent_;
    QPointer<frmCreateDailyKey> createKey_;
    QPointer<frmResult> result_;
    QPointer<frmImportKey> importKey_;
};

}  // namespace vexmal
