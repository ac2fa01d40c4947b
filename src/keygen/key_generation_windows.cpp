/*
 * Opens the key-creation, result and key-import windows on request and keeps at most one of each.
 * A Show call builds its window when the pointer is null and otherwise brings up the existing one.
 * Finished texts come back from the creation window through a lambda, which passes them to
 * ShowResult.
 */
#include "keygen/key_generation_windows.h"

#include "ui/busy_pointer.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

using ui::ShowModeless;

using ui::DeleteWindow;

}  // namespace

KeyGenerationWindows::KeyGenerationWindows(ui::AppContext context, SettingsWindows& settings,
                                           KeyImportCallbacks callbacks,
                                           QString installedDataFolder, QWidget* parent)
    : context_(context),
      settings_(settings),
      callbacks_(std::move(callbacks)),
      installedDataFolder_(std::move(installedDataFolder)),
      parent_(parent) {}

KeyGenerationWindows::~KeyGenerationWindows() {
    CloseAll();
}

void KeyGenerationWindows::ShowCreateKey() {
    ui::BusyPointer busy;
    if (createKey_.isNull()) {
        // The lambda captures this, so the window must not call it once this object is gone; the
        // destructor runs CloseAll before the members are destroyed.
        createKey_ = new frmCreateDailyKey(
            context_, settings_, callbacks_.ShowMainWindow,
            [this](const CreationResultTexts& texts) { ShowResult(texts); }, parent_);
    }
    ShowModeless(*createKey_);
}

void KeyGenerationWindows::ShowResult(const CreationResultTexts& texts) {
    ui::BusyPointer busy;
    // A QPointer becomes null when its window is destroyed, so a null here can also follow an
    // earlier result window.
    if (result_.isNull()) result_ = new frmResult(parent_);
    result_->ShowTexts(texts);
    ShowModeless(*result_);
}

void KeyGenerationWindows::ShowImportKey() {
    if (importKey_.isNull()) {
        importKey_ =
            new frmImportKey(context_, settings_, callbacks_, installedDataFolder_, parent_);
    }
    ShowModeless(*importKey_);
}

void KeyGenerationWindows::CloseImportWindow() {
    if (importKey_.isNull()) return;
    // Hidden at once and destroyed when control is back in the event loop, so that this may
    // run from a callback of the window itself.
    importKey_->done(QDialog::Rejected);
}

void KeyGenerationWindows::CloseAll() {
    DeleteWindow(createKey_);
    DeleteWindow(result_);
    DeleteWindow(importKey_);
}

}  // namespace vexmal
