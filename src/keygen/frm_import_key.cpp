/*
 * Shows the key-table import dialog and carries out the import: day, file, line of that day, then
 * ImportDayLine on the program's machine. Up to the reading of the file, a failure leaves the
 * machine alone and the window open for another try. Once ImportDayLine has run, its status picks
 * the exit: show the key, report the missing date, or fall back to the default key with messages.
 * The importing_ flag blocks a second OK and a cancel meanwhile, and the exits that close the
 * window leave it set.
 */
#include "keygen/frm_import_key.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <system_error>

#include "components/file_io.h"
#include "keygen/combo_rules.h"
#include "keygen/keygen_controls.h"
#include "keygen/personal_folders.h"
#include "settings/letter_dials.h"
#include "settings/settings_windows.h"
#include "state/program_state.h"
#include "ui/clickable_label.h"
#include "ui/prompter.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

constexpr int kWidthTwips = 5400;
constexpr int kHeightTwips = 3540;

// Custom rotor 1 goes to the left slot, 2 to the middle and 3 to the right.
constexpr std::array<RotorSlot, kCustomRotorCount> kCustomRotorSlots{
    RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right};

// A path built from plain char is read in the system's narrow encoding, which on Windows need not
// be UTF-8 and would spoil accented folder names. Going through char8_t states the encoding.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

}  // namespace

frmImportKey::frmImportKey(ui::AppContext& context, SettingsWindows& settings,
                           KeyImportCallbacks callbacks, QString installedDataFolder,
                           QWidget* parent)
    : QDialog(parent),
      context_(context),
      settings_(settings),
      callbacks_(std::move(callbacks)),
      installedDataFolder_(std::move(installedDataFolder)) {
    setObjectName("frmImportKey");
    ui::MakeFixedDialog(*this, QStringLiteral("ImportKey"), kWidthTwips, kHeightTwips);
    BuildControls();
    ui::CentreOnScreen(*this);
}

void frmImportKey::BuildControls() {
    auto* heading = ui::Place(new QLabel(QStringLiteral("Importer table de clés"), this), "Label1",
                              0, 180, kWidthTwips, 390);
    heading->setFont(ui::HeadingFont(12, true));
    heading->setAlignment(Qt::AlignCenter);

    ui::Place(new QLabel(QStringLiteral("Jour"), this), "Label2", 600, 870, 2400, 330);
    // The combo offers 1 to 31, but a typed text can still reach OK, which is why Command1Click
    // checks the day again.
    day_ = keygen::MakeCountCombo(this, "Day", keygen::NumberTexts(1, 31), kDefaultDayText,
                                  &DayNeedsReset);
    day_->setGeometry(ui::PxRect(3300, 840, 1140, 360));

    ui::Place(new QLabel(QStringLiteral("Position des rotors"), this), "Label3", 600, 1410, 2400,
              330);
    rotorPos_ = keygen::MakeCountCombo(this, "RotorPos", keygen::NumberTexts(1, 4),
                                       kDefaultGroupText, &GroupNeedsReset);
    rotorPos_->setGeometry(ui::PxRect(3300, 1380, 1140, 360));

    // The box carries no text of its own; the label beside it is the caption and has to pass its
    // clicks on.
    import_ = ui::Place(new QCheckBox(this), "Import", 600, 1980, 300, 330);
    auto* importLabel = ui::Place(
        new ui::ClickableLabel(QStringLiteral("Importer rotors et réflecteurs personnels"), this),
        "Label4", 930, 1980, 4200, 330);
    importLabel->setBuddy(import_);
    // The caption stands for its box: a click on it ticks or unticks the box.
    connect(importLabel, &ui::ClickableLabel::clicked, import_, &QCheckBox::click);

    auto* ok = keygen::MakeBoldButton(this, "Command1", "OK");
    ok->setGeometry(ui::PxRect(990, 2760, 1560, 450));
    ok->setDefault(true);
    auto* cancel = keygen::MakeBoldButton(this, "Command2", "Cancel");
    cancel->setGeometry(ui::PxRect(2850, 2760, 1560, 450));
    connect(ok, &QPushButton::clicked, this, &frmImportKey::Command1Click);
    connect(cancel, &QPushButton::clicked, this, &frmImportKey::reject);
}

// Puts together the places where personal components may lie: the user's data folder, the
// program's own folder and the installed data folder. ChoosePersonalFolder then picks one for the
// day's line and group.
std::vector<std::filesystem::path> frmImportKey::PersonalFolders() const {
    return PersonalFolderCandidates(
        UserDataFolder(ProcessEnvironment),
        PathFromUtf8(QCoreApplication::applicationDirPath().toStdString()),
        PathFromUtf8(installedDataFolder_.toStdString()));
}

void frmImportKey::Command1Click() {
    // The file dialog runs events; a second OK must not start another import.
    if (importing_) return;
    // A day that is not a plain whole number ends OK quietly; the window stays open.
    const std::optional<int> day = DayFromText(settings::ToBytes(day_->currentText()));
    // Leaves before importing_ is set, so nothing has to be undone.
    if (!day) return;
    importing_ = true;

    ConsoleState& console = context_.State.Console;
    console.Operation = FileOperation::ImportKey;
    const std::string path =
        context_.Prompt.AskOpenFileName(DialogRequest(kImportKeyDialog, console.InitialDirectory));
    // An empty path means the file dialog was cancelled. The flag must be cleared on this way out,
    // or OK and Cancel would both stay dead in the open window.
    if (path.empty()) {
        if (callbacks_.CloseFileWindows) callbacks_.CloseFileWindows();
        importing_ = false;
        return;
    }
    // Only a failed read is handled here; a day absent from the table comes back from
    // ImportDayLine as DateNotFound.
    const DayLineSearch table = FindDayLineInFile(PathFromUtf8(path), *day);
    if (!table.Ok()) {
        // Nothing was read, so nothing changed: the user may pick another file.
        context_.Prompt.ShowMessage(FileReadMessage(table.Status, kKeyTableSearchLimit));
        if (callbacks_.CloseFileWindows) callbacks_.CloseFileWindows();
        importing_ = false;
        return;
    }

    KeyImportRequest importRequest;
    importRequest.Day = *day;
    // A text that is no whole number gives group 0, which the import reports as a format error.
    importRequest.Group = GroupFromText(settings::ToBytes(rotorPos_->currentText()));
    importRequest.ImportPersonal = import_->isChecked();
    // Folders are searched only when the box is ticked; otherwise PersonalFolder keeps its initial
    // value.
    if (importRequest.ImportPersonal) {
        importRequest.PersonalFolder =
            ChoosePersonalFolder(table.Line, importRequest.Group, PersonalFolders());
    }

    const KeyImportResult result = ImportDayLine(context_.State.Machine, table.Line, importRequest);
    switch (result.Status) {
        case KeyImportStatus::Imported:
            ShowImportedKey(result, importRequest.ImportPersonal);
            CloseAfterImport();
            return;
        case KeyImportStatus::DateNotFound:
            for (const std::string& message : result.Messages()) {
                context_.Prompt.ShowMessage(message);
            }
            if (callbacks_.ShowMainWindow) callbacks_.ShowMainWindow();
            // Calls done() directly because reject() returns at once while importing_ is set,
            // which would leave the window open.
            QDialog::done(QDialog::Rejected);
            return;
        case KeyImportStatus::PersonalFileMissing:
        case KeyImportStatus::PersonalFileRejected: {
            // The file's own message comes before the error exit.
            const std::vector<std::string> messages = result.Messages();
            // Needs at least one message for these two statuses, as front() on an empty vector is
            // undefined. Passing 1 to ErrorExit makes it start at the second message, so this one
            // is not shown twice.
            context_.Prompt.ShowMessage(messages.front());
            ErrorExit(result, 1);
            return;
        }
        case KeyImportStatus::FormatError:
            ErrorExit(result);
            return;
        case KeyImportStatus::CannotReadTable:
            break;  // the bytes were read above
    }
    importing_ = false;
}

// Copies the imported key into the settings windows. The table's own rotors, reflector and rings
// go first; personal parts are selected afterwards and so replace the built-in choice.
void frmImportKey::ShowImportedKey(const KeyImportResult& result, bool personal) {
    const KeyTableEntry& entry = result.Entry;
    settings_.SelectReflectorChoice(entry.ReflectorChoice);
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        settings_.SelectRotor(slot, entry.SlotRotor[ControlIndex(slot)]);
    }
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        settings_.SetRing(slot, entry.Rings[ControlIndex(slot)]);
    }
    if (personal) {
        for (int n = 0; n < kCustomRotorCount; ++n) {
            // With n = 0 the left slot gets kFirstCustomRotor, and with n = 2 the right slot gets
            // kFirstCustomRotor + 2.
            settings_.SelectRotor(kCustomRotorSlots[n], kFirstCustomRotor + n);
        }
        settings_.SelectReflectorChoice(ModelReflector::Custom);
    }
    context_.State.Machine.NotifyPositionsChanged();
}

// Turns off both space options, in the state and through the callback, and puts the default key on
// show before any message appears, so the user reads the messages with the windows already in
// their final state. `messagesShown` counts messages the caller has displayed; when it reaches the
// size, the loop shows none.
void frmImportKey::ErrorExit(const KeyImportResult& result, std::size_t messagesShown) {
    ConsoleState& console = context_.State.Console;
    console.XasSpaceChecked = false;
    console.SpaceasXChecked = false;
    if (callbacks_.SpaceOptionsCleared) callbacks_.SpaceOptionsCleared();
    settings_.ShowDefaultKeyAfterFailure();
    context_.State.Machine.NotifyPositionsChanged();
    const std::vector<std::string> messages = result.Messages();
    for (std::size_t i = messagesShown; i < messages.size(); ++i) {
        context_.Prompt.ShowMessage(messages[i]);
    }
    CloseAfterImport();
}

// Serves the successful import and the error exit alike, so an Accepted result does not prove that
// a key was imported.
void frmImportKey::CloseAfterImport() {
    if (callbacks_.ShowMainWindow) callbacks_.ShowMainWindow();
    QDialog::done(QDialog::Accepted);
    // Still reads callbacks_ after done(), so nothing that reacts to the dialog finishing may
    // delete it on the spot; a deferred deletion is fine.
    if (callbacks_.CloseFileWindows) callbacks_.CloseFileWindows();
}

// Serves Cancel and Esc. While an import runs, the file dialog or a message may be processing
// events, and closing now would pull the window away from under Command1Click.
void frmImportKey::reject() {
    if (importing_) return;
    if (callbacks_.ShowMainWindow) callbacks_.ShowMainWindow();
    QDialog::reject();
}

}  // namespace vexmal
