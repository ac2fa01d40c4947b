#pragma once

#include <QMainWindow>
#include <QPointer>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "components/component_windows.h"
#include "console/aux_windows.h"
#include "console/frm_parcours.h"
#include "console/machine_view.h"
#include "keyfiles/key_file_commands.h"
#include "keygen/key_generation_windows.h"
#include "settings/settings_windows.h"
#include "ui/app_context.h"

class QAction;
class QTimer;

namespace vexmal::ui {
class KeySound;
}

namespace vexmal {

struct ProgramState;
class TextPanes;
class frmCryptanalyse;

// The main window's client area, in twips: the drawing and the text panes, below the menu bar.
inline constexpr int kMainClientWidth = 8835;
inline constexpr int kMainClientHeight = 6510;

inline constexpr const char* kModelClearsPanesQuestion =
    "Changer de machine efface les deux textes et remet la clé du modèle choisi. Continuer ?";

inline constexpr const char* kKeyMakingIsEnigmaIMessage =
    "« Créer clé » et « Importer table de clés » font des clés de l'Enigma I : choisissez "
    "d'abord l'Enigma I dans Configuration > Modèle de machine.";

// The main window: the drawn machine on the left, the two text panes on the right, and the
// menu from which every other window is reached. It sees every key before its controls do.
class frmEnigma : public QMainWindow {
    Q_OBJECT
  public:
    explicit frmEnigma(ui::AppContext context, QWidget* parent = nullptr);
    ~frmEnigma() override;

    // Display operations shared with every command that changes what the machine shows.
    void ShowRotorPositions();
    void PressKey(const std::string& letter);
    void ReleaseKeys();
    void LightLamp(const std::string& letter);
    void ClearLamps();
    void OpenMachine();
    void CloseMachine();
    void ConfirmQuit();
    // A part of the open machine in its own modal window.
    void ShowPartPicture(MachinePart part);
    // One tick of the playback timer: a letter in slow mode, a slice of letters in fast mode.
    void PlaybackTick();
    void UpdatePlaybackInterval();
    // How long one fast tick may play before the window handles its events again; a slice
    // always plays at least one chunk, so a zero budget plays exactly one.
    void SetFastPlaybackSlice(std::chrono::steady_clock::duration budget) { fastSlice_ = budget; }

    MachineView& Machine() { return *machineView_; }
    SettingsWindows& Settings() { return *settings_; }
    TextPanes& Panes() { return *panes_; }
    ui::KeySound& Sound() { return *keySound_; }
    QAction* MenuAction(const QString& name) const;
    // Puts the focus back on the focus sink, so that typing reaches the key handlers.
    void FocusBild();
    // Unchecks the two space/X options, as the commands that reset the key do.
    void ClearOptionChecks();
    // "Coller et chiffrer": the clipboard's text played fast, as a loaded text would be.
    void PasteAndEncipher();
    // A file named on the command line, opened as the menu command for its kind opens it: a
    // key file (.vmk, .eni, .ini, .vmm, .tir), a personal rotor (.rot) or reflector (.ref), or
    // else a text to play.
    void OpenFile(const std::string& path);
    // The model dialog's OK: asks before it clears panes that hold text, then gives the machine
    // the model's default key. False when the user kept the machine as it was.
    bool ChangeMachineModel(MachineModel model);
    // The title and the drawn machine after the machine's model changed (a key file opened).
    void ShowModel();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    struct MenuEntry;
    void BuildMenu();
    void HandleKeyPress(QKeyEvent* event);
    void HandleKeyRelease(QKeyEvent* event);
    struct KeyRelease {
        int Key = 0;
        unsigned long long Timestamp = 0;
        bool Modified = false;  // with Ctrl, Alt or Meta held
    };
    void ApplyRelease(const KeyRelease& release);
    void ApplyHeldRelease();
    // Shows the hourglass exactly while a playback runs, however it ended.
    void SyncPlaybackCursor();
    void ShowEnciphered();
    void OnMachinePressed(int x, int y);
    void OnMachineReleased();
    void RefreshPanes();

    // Menu handlers, named by their menu items.
    void mnuLoadPian();
    void mnuLoadRotor();
    void mnuLoadReflektor();
    void mnuSavePlain();
    void mnuSaveCyper();
    void mnuLoadKey();
    void mnuSaveKey();
    void mnuClose();
    void mnuEinstllOrder();
    void mnuEinstellRefl();
    void mnuEinstellSteckerb();
    void mnuViewKey();
    void mnuModel();
    void mnuZeroise();
    void mnuRandom();
    void mnuSet();
    void mnuStoreRotors();
    void mnuRotorsLastPosition();
    void mnuXasSpace();
    void mnuSpaceasX();
    void mnuClearAll();
    void mnuKeySound();
    void mnuDefineRotor();
    void mnuDefineReflektor();
    void mnuCreateKey();
    void mnuImportKey();
    void mnuCryptanalyse();
    void mnuParcours();
    void mnuHelpHelp();
    void mnuUeber();
    void mnurequ();

    ui::AppContext context_;
    ProgramState& state_;
    QWidget* client_ = nullptr;
    MachineView* machineView_ = nullptr;
    TextPanes* panes_ = nullptr;
    QWidget* bild_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* zeitgeber_ = nullptr;
    std::chrono::steady_clock::duration fastSlice_ = std::chrono::milliseconds(8);
    ui::KeySound* keySound_ = nullptr;
    std::map<QString, QAction*> actions_;
    std::unique_ptr<SettingsWindows> settings_;
    std::unique_ptr<ComponentWindows> components_;
    std::unique_ptr<KeyFileCommands> keyFiles_;
    std::unique_ptr<KeyGenerationWindows> keyGeneration_;
    std::mt19937 positionRandom_;
    QPointer<QDialog> helpViewer_;
    QPointer<frmCryptanalyse> cryptanalyse_;
    QPointer<frmParcours> parcours_;
    bool playbackCursorShown_ = false;
    // The last key release not flagged as auto-repeat. It is held back for a moment: a press of
    // the same key with the same timestamp shows that it was auto-repeat after all.
    KeyRelease lastRelease_;
    bool releaseHeld_ = false;
    QTimer* releaseTimer_ = nullptr;
    bool inPlaybackTick_ = false;
};

}  // namespace vexmal
