#include "console/frm_enigma.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTimer>
#include <chrono>

#include "analysis/frm_cryptanalyse.h"
#include "components/text_files.h"
#include "console/aux_windows.h"
#include "console/help_viewer.h"
#include "console/keyboard_layout.h"
#include "console/panes.h"
#include "console/playback.h"
#include "console/text_panes.h"
#include "console/typing.h"
#include "core/codepage.h"
#include "core/stepping.h"
#include "keyfiles/key_files.h"
#include "keyfiles/model_key_file.h"
#include "settings/model_choice.h"
#include "state/program_state.h"
#include "ui/artwork.h"
#include "ui/key_sound.h"
#include "ui/prompter.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

constexpr int kClientWidth = kMainClientWidth;
constexpr int kClientHeight = kMainClientHeight;
constexpr int kDrawingWidth = 5800;
// Nothing depends on the noise timer's rate. Each sample asks the display server for the pointer,
// so 25 samples a second keep an idle window well under 1% of a core.
constexpr int kNoiseIntervalMs = 40;
constexpr int kSlowPlaybackMs = 500;
constexpr int kFastPlaybackMs = 1;
// X11 sends the two halves of an auto-repeat together; a real release is shown this much later.
constexpr int kReleaseHoldBackMs = 40;

// Where an installed program keeps its help and personal files, beside its own folder.
QString InstalledDataFolder() {
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(QStringLiteral(VEXMAL_DATA_FROM_PROGRAM)));
}

bool IsHeldLetter(const std::string& letter) {
    return letter.size() == 1 && IsCapitalLetter(letter.front());
}

// Ctrl, Alt and Meta make a key a command (the menu's shortcuts have taken theirs before the
// window sees the press), never a letter or a rotor move. Shift is typing.
bool HasCommandModifier(const QKeyEvent& event) {
    return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
}

ReleasedKey ReleasedKeyOf(int key) {
    switch (key) {
        case Qt::Key_F2:
            return ReleasedKey::F2;
        case Qt::Key_F3:
            return ReleasedKey::F3;
        case Qt::Key_F4:
            return ReleasedKey::F4;
        case Qt::Key_F5:
            return ReleasedKey::F5;
        case Qt::Key_F6:
            return ReleasedKey::F6;
        case Qt::Key_F7:
            return ReleasedKey::F7;
        default:
            return ReleasedKey::Other;
    }
}

}  // namespace

struct frmEnigma::MenuEntry {
    const char* menu;  // object name of the menu, "" for an item of the previous menu
    const char* menuCaption;
    const char* name;  // object name of the item, "-" for a separator
    const char* caption;
    QKeySequence shortcut;
    void (frmEnigma::*handler)();
    bool checkable;
};

frmEnigma::frmEnigma(ui::AppContext context, QWidget* parent)
    : QMainWindow(parent), context_(context), state_(context.State) {
    setObjectName("frmEnigma");
    setWindowTitle("Simulateur Enigma");
    setWindowIcon(ui::ProgramIcon());
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    client_ = new QWidget(this);
    client_->setObjectName("frmEnigmaClient");
    client_->setFixedSize(ui::PxSize(kClientWidth, kClientHeight));
    client_->setAutoFillBackground(true);
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    client_->setPalette(palette);
    setCentralWidget(client_);

    machineView_ = new MachineView(client_);
    connect(machineView_, &MachineView::pressedAt, this, &frmEnigma::OnMachinePressed);
    connect(machineView_, &MachineView::released, this, &frmEnigma::OnMachineReleased);
    connect(machineView_, &MachineView::rotorUp, this, [this](int k) {
        if (k == MachineView::kFourthWheel) {
            TurnFourthWheel(state_.Machine, +1);
        } else {
            TurnRotorForward(state_.Machine, static_cast<RotorSlot>(k));
        }
        FocusBild();
    });
    connect(machineView_, &MachineView::rotorDown, this, [this](int k) {
        if (k == MachineView::kFourthWheel) {
            TurnFourthWheel(state_.Machine, -1);
        } else {
            TurnRotorBack(state_.Machine, static_cast<RotorSlot>(k));
        }
        FocusBild();
    });
    connect(machineView_, &MachineView::lockClicked, this, &frmEnigma::OpenMachine);
    connect(machineView_, &MachineView::openMachineClicked, this, &frmEnigma::CloseMachine);
    connect(machineView_, &MachineView::partClicked, this, [this](MachineView::Part part) {
        switch (part) {
            case MachineView::Part::Rotor:
                ShowPartPicture(MachinePart::Rotor);
                break;
            case MachineView::Part::Reflector:
                ShowPartPicture(MachinePart::Reflector);
                break;
            case MachineView::Part::EntryWheel:
                ShowPartPicture(MachinePart::EntryWheel);
                break;
        }
    });

    // The line beside the drawing, the white strip next to it, and the line between the panes.
    auto* line = ui::Place(new QFrame(client_), "LineDrawing", kDrawingWidth, 0, 15, kClientHeight);
    line->setFrameShape(QFrame::VLine);
    ui::Place(new QWidget(client_), "StripDrawing", kDrawingWidth + 15, 0, 90, kClientHeight);
    auto* paneLine = ui::Place(new QFrame(client_), "LinePanes", kDrawingWidth + 15, 2880,
                               kClientWidth - kDrawingWidth, 15);
    paneLine->setFrameShape(QFrame::HLine);

    panes_ = new TextPanes(client_, state_.Console, [this] { FocusBild(); });
    connect(panes_, &TextPanes::pasteAndEncipherRequested, this, &frmEnigma::PasteAndEncipher);

    bild_ = ui::Place(new QWidget(client_), "Bild", 8760, 6450, 15, 15);
    bild_->setFocusPolicy(Qt::StrongFocus);

    keySound_ = new ui::KeySound(this);
    BuildMenu();
    setFixedSize(sizeHint());

    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    connect(timer1_, &QTimer::timeout, this, [this] {
        const QPoint pointer = QCursor::pos();
        MixPointer(state_.Console, pointer.x(), pointer.y());
        // The plugboard changes from dialogs the drawing does not hear from; the strip follows.
        machineView_->ShowCables(state_.Machine.Plugboard);
    });
    timer1_->start(kNoiseIntervalMs);
    zeitgeber_ = new QTimer(this);
    zeitgeber_->setObjectName("Zeitgeber");
    connect(zeitgeber_, &QTimer::timeout, this, &frmEnigma::PlaybackTick);
    zeitgeber_->start(kSlowPlaybackMs);
    releaseTimer_ = new QTimer(this);
    releaseTimer_->setObjectName("tmrRelease");
    releaseTimer_->setSingleShot(true);
    releaseTimer_->setInterval(kReleaseHoldBackMs);
    connect(releaseTimer_, &QTimer::timeout, this, &frmEnigma::ApplyHeldRelease);

    // Load: centre, fill the tables, show the positions.
    ui::CentreOnScreen(*this);
    InitMachineTables(state_.Machine);
    SeedEntropyPool(state_.Console);
    state_.Machine.PositionsChanged = [this] { ShowRotorPositions(); };
    ShowRotorPositions();
    settings_ = std::make_unique<SettingsWindows>(
        context_, [this] { show(); }, this);
    settings_->LoadSteckerbrett();
    components_ = std::make_unique<ComponentWindows>(context_, this, [this] { show(); });
    KeyImportCallbacks importCallbacks;
    importCallbacks.ShowMainWindow = [this] { show(); };
    importCallbacks.CloseFileWindows = [this] { components_->UnloadDialogForms(); };
    importCallbacks.SpaceOptionsCleared = [this] { ClearOptionChecks(); };
    keyGeneration_ = std::make_unique<KeyGenerationWindows>(context_, *settings_, importCallbacks,
                                                            InstalledDataFolder(), this);
    KeyFileCallbacks keyFileCallbacks;
    keyFileCallbacks.CloseImportWindow = [this] { keyGeneration_->CloseImportWindow(); };
    keyFileCallbacks.CloseFileWindows = [this] { components_->UnloadDialogForms(); };
    keyFileCallbacks.ClearOptionChecks = [this] { ClearOptionChecks(); };
    keyFileCallbacks.ShowMainWindow = [this] { show(); };
    keyFileCallbacks.ModelChanged = [this] { ShowModel(); };
    keyFiles_ = std::make_unique<KeyFileCommands>(context_, *settings_, keyFileCallbacks, this);
    state_.Console.MachineOpen = false;
    state_.Console.Playback = PlaybackMode::Slow;

    qApp->installEventFilter(this);
}

frmEnigma::~frmEnigma() {
    qApp->removeEventFilter(this);
    if (playbackCursorShown_) QApplication::restoreOverrideCursor();
    state_.Machine.PositionsChanged = nullptr;
}

void frmEnigma::BuildMenu() {
    const auto entries = std::to_array<MenuEntry>({
        {"mnuDatei",
         "&Fichier",
         "mnuLoadPian",
         "Ouvrir texte clair",
         {},
         &frmEnigma::mnuLoadPian,
         false},
        {"", "", "mnuLoadRotor", "Charger rotor", {}, &frmEnigma::mnuLoadRotor, false},
        {"", "", "mnuLoadReflektor", "Charger réflecteur", {}, &frmEnigma::mnuLoadReflektor, false},
        {"", "", "-", "", {}, nullptr, false},
        {"", "", "mnuSavePlain", "Enregistrer texte clair", {}, &frmEnigma::mnuSavePlain, false},
        {"", "", "mnuSaveCyper", "Enregistrer texte chiffré", {}, &frmEnigma::mnuSaveCyper, false},
        {"", "", "-", "", {}, nullptr, false},
        {"", "", "mnuLoadKey", "Charger clé", {}, &frmEnigma::mnuLoadKey, false},
        {"", "", "mnuSaveKey", "Enregistrer clé", {}, &frmEnigma::mnuSaveKey, false},
        {"", "", "-", "", {}, nullptr, false},
        {"", "", "mnuClose", "Quitter", QKeySequence("Ctrl+X"), &frmEnigma::mnuClose, false},
        {"mnuEinstellung", "Configuration", "mnuEinstllOrder", "Configuration des rotors",
         QKeySequence("F11"), &frmEnigma::mnuEinstllOrder, false},
        {"", "", "mnuEinstellRefl", "Configuration du réflecteur", QKeySequence("F12"),
         &frmEnigma::mnuEinstellRefl, false},
        {"", "", "mnuEinstellSteckerb", "Configuration du tableau", QKeySequence("Ctrl+P"),
         &frmEnigma::mnuEinstellSteckerb, false},
        {"", "", "-", "", {}, nullptr, false},
        {"", "", "mnuViewKey", "Visualiser la clé", QKeySequence("Ctrl+K"), &frmEnigma::mnuViewKey,
         false},
        {"", "", "-", "", {}, nullptr, false},
        {"", "", "mnuModel", "Modèle de machine", {}, &frmEnigma::mnuModel, false},
        {"mnuOptions", "Options", "mnuZeroise", "Rotors en position AAA", QKeySequence("Ctrl+A"),
         &frmEnigma::mnuZeroise, false},
        {"", "", "mnuRandom", "Rotors en position aléatoire", QKeySequence("Ctrl+R"),
         &frmEnigma::mnuRandom, false},
        {"", "", "mnuSet", "Rotors en position ...", {}, &frmEnigma::mnuSet, false},
        {"", "", "mnuStoreRotors", "Enregistrer position des rotors", QKeySequence("Ctrl+S"),
         &frmEnigma::mnuStoreRotors, false},
        {"", "", "mnuRotorsLastPosition", "Charger position des rotors", QKeySequence("Ctrl+L"),
         &frmEnigma::mnuRotorsLastPosition, false},
        {"", "", "-", "", {}, nullptr, false},
        {"",
         "",
         "mnuXasSpace",
         "Caractère espace comme lettre X (chiffrement)",
         {},
         &frmEnigma::mnuXasSpace,
         true},
        {"",
         "",
         "mnuSpaceasX",
         "Lettre X comme espace (déchiffrement)",
         {},
         &frmEnigma::mnuSpaceasX,
         true},
        {"", "", "-", "", {}, nullptr, false},
        {"", "", "mnuClearAll", "Effacer tout (clé et position)", QKeySequence("Ctrl+C"),
         &frmEnigma::mnuClearAll, false},
        {"", "", "-", "", {}, nullptr, false},
        {"", "", "mnuKeySound", "Son des touches", {}, &frmEnigma::mnuKeySound, true},
        {"mnuExtras",
         "Suppléments",
         "mnuDefineRotor",
         "Créer un rotor",
         {},
         &frmEnigma::mnuDefineRotor,
         false},
        {"",
         "",
         "mnuDefineReflektor",
         "Créer un réflecteur",
         {},
         &frmEnigma::mnuDefineReflektor,
         false},
        {"", "", "-", "", {}, nullptr, false},
        {"", "", "mnuCreateKey", "Créer clé", {}, &frmEnigma::mnuCreateKey, false},
        {"", "", "mnuImportKey", "Importer table de clés", {}, &frmEnigma::mnuImportKey, false},
        {"", "", "-", "", {}, nullptr, false},
        {"", "", "mnuCryptanalyse", "Cryptanalyse", {}, &frmEnigma::mnuCryptanalyse, false},
        {"", "", "mnuParcours", "Parcours du courant", {}, &frmEnigma::mnuParcours, false},
        {"mnuHelp", "&?", "mnuHelpHelp", "Aide", QKeySequence("F1"), &frmEnigma::mnuHelpHelp,
         false},
        {"", "", "mnuÜber", "A propos", QKeySequence("Ctrl+F1"), &frmEnigma::mnuUeber, false},
    });
    QMenu* menu = nullptr;
    for (const MenuEntry& entry : entries) {
        if (entry.menu[0] != '\0') {
            menu = menuBar()->addMenu(QString::fromUtf8(entry.menuCaption));
            menu->setObjectName(QString::fromUtf8(entry.menu));
        }
        if (QString::fromUtf8(entry.name) == "-") {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromUtf8(entry.name));
        action->setShortcut(entry.shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(entry.checkable);
        const auto handler = entry.handler;
        connect(action, &QAction::triggered, this, [this, handler] {
            const bool playing = PlaybackRunning(state_.Console);
            (this->*handler)();
            if (playing && !PlaybackRunning(state_.Console)) {
                // A file command ended the playback: its letter's key and lamp go out, and
                // the next key typed is not taken for that letter still held.
                state_.Console.CurrentPlainLetter.clear();
                ReleaseKeys();
                ClearLamps();
            }
            FocusBild();
            SyncPlaybackCursor();
        });
        actions_[action->objectName()] = action;
    }
    menu->addSeparator();
    QAction* requirements = menu->addAction(QString::fromUtf8("Configuration nécessaire"));
    requirements->setObjectName("mnurequ");
    requirements->setShortcut(QKeySequence("Ctrl+T"));
    connect(requirements, &QAction::triggered, this, [this] {
        mnurequ();
        FocusBild();
    });
    actions_[requirements->objectName()] = requirements;
}

QAction* frmEnigma::MenuAction(const QString& name) const {
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

void frmEnigma::FocusBild() {
    bild_->setFocus(Qt::OtherFocusReason);
}

void frmEnigma::ShowRotorPositions() {
    std::array<char, 3> letters{};
    for (RotorSlot slot : kSlotsRightToLeft) {
        letters[ControlIndex(slot)] = IndexToChar(state_.Machine.Position(slot));
    }
    machineView_->ShowRotorLetters(letters);
    const FourthWheel& fourth = state_.Machine.Fourth;
    if (fourth.Present) machineView_->ShowFourthWheelLetter(IndexToChar(fourth.Wheel.Position));
    machineView_->ShowCables(state_.Machine.Plugboard);
    if (parcours_) parcours_->Refresh();
}

void frmEnigma::PressKey(const std::string& letter) {
    if (!IsHeldLetter(letter)) return;
    machineView_->PressKey(letter);
    keySound_->Play(ui::KeySound::Click::Press);
}

void frmEnigma::ReleaseKeys() {
    const bool keyWasDown = machineView_->AnyKeyShown();
    machineView_->ReleaseKeys();
    if (keyWasDown) keySound_->Play(ui::KeySound::Click::Release);
    if (parcours_) parcours_->KeyReleased();
}
void frmEnigma::LightLamp(const std::string& letter) {
    machineView_->LightLamp(letter);
}
void frmEnigma::ClearLamps() {
    machineView_->ClearLamps();
}

void frmEnigma::OpenMachine() {
    machineView_->ShowOpen(true);
    state_.Console.MachineOpen = true;
}

void frmEnigma::CloseMachine() {
    machineView_->ShowOpen(false);
    state_.Console.MachineOpen = false;
}

void frmEnigma::ConfirmQuit() {
    if (context_.Prompt.AskYesNo("    Etes vous sûr ?", ui::MessageIcon::Question, ui::Answer::No,
                                 "Quitter") == ui::Answer::Yes) {
        close();
    }
}

bool frmEnigma::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) return false;
    // An open menu hands its arrow keys to the menu bar to move to the next menu.
    if (qobject_cast<QMenuBar*>(widget) != nullptr) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress) {
        HandleKeyPress(keyEvent);
    } else {
        HandleKeyRelease(keyEvent);
    }
    return true;
}

void frmEnigma::HandleKeyPress(QKeyEvent* event) {
    const bool repeatsLastRelease = event->timestamp() != 0 && event->key() == lastRelease_.Key &&
                                    event->timestamp() == lastRelease_.Timestamp;
    if (repeatsLastRelease) {
        // Auto-repeat that Qt did not flag: held back, the release never happened; already
        // shown, nothing may encipher for it.
        if (!releaseHeld_) return;
        releaseHeld_ = false;
        releaseTimer_->stop();
    } else {
        ApplyHeldRelease();
    }
    // A repeat never types, even when the release of another key (Shift let go first) has
    // ended the held key; only backspace goes on removing letters while it is held.
    const bool repeat = event->isAutoRepeat() || repeatsLastRelease;
    if (repeat && event->key() != Qt::Key_Backspace) return;
    if (HasCommandModifier(*event)) return;
    // Only keys that produce a character reach the press rules; Escape and backspace do.
    const std::string bytes = Utf8ToCp1252(event->text().toStdString());
    if (bytes.empty()) return;
    const KeyPressOutcome outcome =
        vexmal::HandleKeyPress(state_, static_cast<std::uint8_t>(bytes[0]));
    if (outcome.Escape) {
        SyncPlaybackCursor();
        ClearLamps();
        ReleaseKeys();
        panes_->RefreshPane(PaneSide::Plain);
        panes_->RefreshPane(PaneSide::Cypher);
        return;
    }
    if (outcome.PlainChanged) panes_->RefreshPane(PaneSide::Plain);
    if (outcome.CipherChanged) panes_->RefreshPane(PaneSide::Cypher);
    if (outcome.StepBackFailed) context_.Prompt.ShowMessage(kStepBackErrorMessage);
    if (outcome.RotorTurned) FocusBild();
    if (outcome.Enciphered) ShowEnciphered();
}

void frmEnigma::ShowEnciphered() {
    PressKey(state_.Console.CurrentPlainLetter);
    panes_->AfterAppend();
    LightLamp(state_.Console.CurrentCipherLetter);
}

void frmEnigma::HandleKeyRelease(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;  // a held key is released once, when it comes up
    ApplyHeldRelease();
    lastRelease_ = {event->key(), event->timestamp(), HasCommandModifier(*event)};
    if (lastRelease_.Timestamp == 0) {  // no time to pair a press with
        ApplyRelease(lastRelease_);
        return;
    }
    releaseHeld_ = true;
    releaseTimer_->start();
}

void frmEnigma::ApplyHeldRelease() {
    if (!releaseHeld_) return;
    releaseHeld_ = false;
    releaseTimer_->stop();
    ApplyRelease(lastRelease_);
}

void frmEnigma::ApplyRelease(const KeyRelease& release) {
    vexmal::HandleKeyRelease(state_,
                             release.Modified ? ReleasedKey::Other : ReleasedKeyOf(release.Key));
    FocusBild();
    ReleaseKeys();
    ClearLamps();
}

void frmEnigma::OnMachinePressed(int x, int y) {
    ApplyHeldRelease();
    ConsoleState& console = state_.Console;
    const int code = ClassifyClickRow(y, console.MachineOpen);
    if (code >= 1 && code <= 3) {
        console.CurrentPlainLetter = KeyAt(x, code);
        if (IsHeldLetter(console.CurrentPlainLetter)) {
            EncipherCurrentLetter(state_);
            ShowEnciphered();
        }
    } else if (code == kClickPlugboard) {
        mnuEinstellSteckerb();  // its hourglass goes when the window is shown
    } else if (code == kClickLidBand && InQuitArea(x)) {
        ConfirmQuit();
    }
}

void frmEnigma::OnMachineReleased() {
    if (IsHeldLetter(state_.Console.CurrentPlainLetter)) {
        ReleaseKeys();
        ClearLamps();
    }
    state_.Console.CurrentPlainLetter.clear();
    FocusBild();
}

bool frmEnigma::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        positionRandom_.seed(static_cast<std::mt19937::result_type>(
            std::chrono::system_clock::now().time_since_epoch().count()));
        UpdatePlaybackInterval();
    }
    return QMainWindow::event(event);
}

void frmEnigma::UpdatePlaybackInterval() {
    zeitgeber_->setInterval(state_.Console.Playback == PlaybackMode::Fast ? kFastPlaybackMs
                                                                          : kSlowPlaybackMs);
}

void frmEnigma::PlaybackTick() {
    ConsoleState& console = state_.Console;
    SyncPlaybackCursor();
    if (!PlaybackRunning(console) || inPlaybackTick_) return;
    const bool slow = console.Playback == PlaybackMode::Slow;
    inPlaybackTick_ = true;
    bool ended = false;
    if (slow) {
        ended = !TakeNextPlayableLetter(console, [] { QCoreApplication::processEvents(); });
        // Escape or a new file may have come in while events ran.
        if (!ended && PlaybackRunning(console)) {
            ReleaseKeys();
            ClearLamps();
            EncipherCurrentLetter(state_);
            PressKey(console.CurrentPlainLetter);
            panes_->AfterAppend();
            LightLamp(console.CurrentCipherLetter);
        }
    } else {
        ended = PlayFastSlice(state_, fastSlice_);
    }
    inPlaybackTick_ = false;
    if (!ended) return;
    EndPlayback(console);
    if (slow) {
        ClearLamps();
        ReleaseKeys();
    } else {
        panes_->RefreshPane(PaneSide::Plain);
        panes_->RefreshPane(PaneSide::Cypher);
        // A fast playback draws the path of its last letter only, with no key held.
        if (parcours_) {
            parcours_->Refresh();
            parcours_->KeyReleased();
        }
    }
    SyncPlaybackCursor();
    UpdatePlaybackInterval();
}

void frmEnigma::SyncPlaybackCursor() {
    const bool running = PlaybackRunning(state_.Console);
    if (running == playbackCursorShown_) return;
    if (running) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
    playbackCursorShown_ = running;
}

void frmEnigma::closeEvent(QCloseEvent* event) {
    // Closing the main window closes every other window, so that the program ends.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible()) window->close();
    }
    event->accept();
}

// --- Menu commands -------------------------------------------------------------------------

void frmEnigma::mnuLoadPian() {
    state_.Console.Operation = FileOperation::LoadPlainText;
    CloseMachine();
    components_->OpenPlainText();
    // The playback timer takes it from here, at the speed chosen.
    UpdatePlaybackInterval();
}

void frmEnigma::OpenFile(const std::string& path) {
    if (KeyFileFormatOf(path) != KeyFileFormat::None || IsModelKeyFileName(path)) {
        keyFiles_->LoadKeyFile(path);
        ShowRotorPositions();
        return;
    }
    const QString ending = QString::fromStdString(path).section(QLatin1Char('.'), -1).toLower();
    void (frmEnigma::*command)() = &frmEnigma::mnuLoadPian;
    if (ending == QLatin1String("rot")) command = &frmEnigma::mnuLoadRotor;
    if (ending == QLatin1String("ref")) command = &frmEnigma::mnuLoadReflektor;
    components_->WithChosenFile(path, [this, command] { (this->*command)(); });
}

void frmEnigma::mnuLoadRotor() {
    components_->LoadRotor();
}
void frmEnigma::mnuLoadReflektor() {
    components_->LoadReflector();
}
void frmEnigma::mnuSavePlain() {
    components_->SavePlainText();
}
void frmEnigma::mnuSaveCyper() {
    components_->SaveCypherText();
}
void frmEnigma::mnuLoadKey() {
    keyFiles_->LoadKey();
    ShowRotorPositions();
}

void frmEnigma::mnuSaveKey() {
    keyFiles_->SaveKey();
}

void frmEnigma::mnuClose() {
    close();
}

void frmEnigma::mnuEinstllOrder() {
    settings_->ShowSelectRotors();
}
void frmEnigma::mnuEinstellRefl() {
    settings_->ShowSelectReflektor();
}
void frmEnigma::mnuEinstellSteckerb() {
    settings_->ShowSteckerbrett();
}
void frmEnigma::mnuViewKey() {
    keyFiles_->ViewKey();
}

void frmEnigma::mnuModel() {
    settings_->ShowMachineModel([this](MachineModel model) { ChangeMachineModel(model); });
}

bool frmEnigma::ChangeMachineModel(MachineModel model) {
    ConsoleState& console = state_.Console;
    if (model == state_.Machine.Model) return true;
    const bool panesHoldText = !console.PlainRaw.empty() || !console.CipherRaw.empty() ||
                               !console.PlainDisplay.empty() || !console.CipherDisplay.empty();
    if (panesHoldText &&
        context_.Prompt.AskYesNo(kModelClearsPanesQuestion, ui::MessageIcon::Question,
                                 ui::Answer::No, "Modèle de machine") != ui::Answer::Yes) {
        return false;
    }
    // A playback of the old machine's key does not go on with the new one's.
    console.LoadedText.clear();
    console.Operation = FileOperation::None;
    console.CurrentPlainLetter.clear();
    SyncPlaybackCursor();
    ReleaseKeys();
    ClearLamps();
    settings_->CloseKeyDialogs();
    ChangeModel(state_.Machine, model);
    ShowModel();
    for (int side = 0; side < 2; ++side) panes_->Clear(side);
    ClearOptionChecks();
    ShowRotorPositions();
    return true;
}

void frmEnigma::ShowModel() {
    const MachineModel model = state_.Machine.Model;
    setWindowTitle(QString::fromStdString(MainWindowTitle(model)));
    machineView_->ShowModel(model);
    ShowRotorPositions();
}

void frmEnigma::mnuZeroise() {
    for (RotorSlot slot : kSlotsRightToLeft) state_.Machine.Position(slot) = 0;
    ShowRotorPositions();
}

void frmEnigma::mnuRandom() {
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (RotorSlot slot : kSlotsRightToLeft) {
        state_.Machine.Position(slot) = static_cast<std::int16_t>(uniform(positionRandom_) * 26);
    }
    ShowRotorPositions();
}

void frmEnigma::mnuSet() {
    settings_->ShowRotorPos();
}

void frmEnigma::mnuStoreRotors() {
    for (RotorSlot slot : kSlotsRightToLeft) {
        state_.Console.StoredPositions[ControlIndex(slot)] = state_.Machine.Position(slot);
    }
}

void frmEnigma::mnuRotorsLastPosition() {
    for (RotorSlot slot : kSlotsRightToLeft) {
        state_.Machine.Position(slot) = state_.Console.StoredPositions[ControlIndex(slot)];
    }
    ShowRotorPositions();
}

void frmEnigma::mnuXasSpace() {
    ConsoleState& console = state_.Console;
    console.XasSpaceChecked = MenuAction("mnuXasSpace")->isChecked();
    if (console.XasSpaceChecked) {
        console.SpaceasXChecked = false;
        MenuAction("mnuSpaceasX")->setChecked(false);
    }
    RefreshPanes();
}

void frmEnigma::mnuSpaceasX() {
    ConsoleState& console = state_.Console;
    console.SpaceasXChecked = MenuAction("mnuSpaceasX")->isChecked();
    if (console.SpaceasXChecked) {
        console.XasSpaceChecked = false;
        MenuAction("mnuXasSpace")->setChecked(false);
    }
    RefreshPanes();
}

void frmEnigma::RefreshPanes() {
    // A side shows its words, broken between them, while its space/X option is on.
    panes_->RefreshPane(PaneSide::Plain);
    panes_->RefreshPane(PaneSide::Cypher);
}

void frmEnigma::mnuClearAll() {
    if (state_.Machine.Model != MachineModel::EnigmaI) {
        settings_->CloseKeyDialogs();
        ChangeModel(state_.Machine, state_.Machine.Model);
        ClearOptionChecks();
        ShowRotorPositions();
        return;
    }
    ResetMachineKey(state_.Machine);
    SelectReflector(state_.Machine, ModelReflector::B);
    ClearOptionChecks();
    settings_->ShowClearedRotors();
    ShowRotorPositions();
}

void frmEnigma::mnuKeySound() {
    keySound_->SetEnabled(MenuAction("mnuKeySound")->isChecked());
}

void frmEnigma::ClearOptionChecks() {
    state_.Console.XasSpaceChecked = false;
    state_.Console.SpaceasXChecked = false;
    MenuAction("mnuXasSpace")->setChecked(false);
    MenuAction("mnuSpaceasX")->setChecked(false);
    RefreshPanes();
}

void frmEnigma::PasteAndEncipher() {
    const std::string text = Utf8ToCp1252(QGuiApplication::clipboard()->text().toStdString());
    if (text.empty()) return;
    // The clipboard's text plays exactly as a loaded plain text played fast.
    ConsoleState& console = state_.Console;
    CloseMachine();
    console.LoadedText = PlainTextFromFile(text);
    console.Operation = FileOperation::PlaybackReady;
    console.Playback = PlaybackMode::Fast;
    UpdatePlaybackInterval();
}

void frmEnigma::mnuDefineRotor() {
    components_->DefineRotor();
}
void frmEnigma::mnuDefineReflektor() {
    components_->DefineReflector();
}
void frmEnigma::mnuCreateKey() {
    if (state_.Machine.Model != MachineModel::EnigmaI) {
        context_.Prompt.ShowMessage(kKeyMakingIsEnigmaIMessage, ui::MessageIcon::Information);
        return;
    }
    keyGeneration_->ShowCreateKey();
}

void frmEnigma::mnuParcours() {
    if (parcours_ == nullptr) parcours_ = new frmParcours(context_, this);
    ui::ShowModeless(*parcours_);
}

void frmEnigma::mnuImportKey() {
    if (state_.Machine.Model != MachineModel::EnigmaI) {
        context_.Prompt.ShowMessage(kKeyMakingIsEnigmaIMessage, ui::MessageIcon::Information);
        return;
    }
    keyGeneration_->ShowImportKey();
    components_->UnloadDialogForms();
}
void frmEnigma::mnuCryptanalyse() {
    if (cryptanalyse_.isNull()) {
        const auto install = [this](const analysis::CrackKey& key) {
            MachineState found = state_.Machine;
            found.PositionsChanged = nullptr;
            found.Model = key.Model;
            analysis::InstallKey(key, found);
            keyFiles_->InstallKey(found);
        };
        cryptanalyse_ = new frmCryptanalyse(context_, install, this);
    } else {
        cryptanalyse_->ChooseModel(state_.Machine.Model);
    }
    ui::ShowModeless(*cryptanalyse_);
}

void frmEnigma::mnuHelpHelp() {
    const QString path =
        FindHelpFile(QCoreApplication::applicationDirPath(), InstalledDataFolder());
    if (path.isEmpty()) {
        context_.Prompt.ShowMessage("Le fichier d'aide " + std::string(kHelpFileName) +
                                        " est introuvable dans le dossier du programme (" +
                                        QCoreApplication::applicationDirPath().toStdString() +
                                        ") et dans " + InstalledDataFolder().toStdString() + ".",
                                    ui::MessageIcon::Warning);
        return;
    }
    if (helpViewer_ == nullptr) {
        helpViewer_ = new HelpViewer(path, this);
        helpViewer_->setAttribute(Qt::WA_DeleteOnClose);
    }
    helpViewer_->show();
    helpViewer_->raise();
}

void frmEnigma::mnuUeber() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FrmInfo info(this);
    info.exec();
}

void frmEnigma::mnurequ() {
    frmRequirements requirements(this);
    requirements.exec();
}

void frmEnigma::ShowPartPicture(MachinePart part) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PartPictureWindow window(part, this, [this] { show(); });
    window.exec();
}

}  // namespace vexmal
