#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>

#include "core/machine.h"
#include "settings/frm_machine_model.h"
#include "settings/frm_rotor_pos.h"
#include "settings/frm_select_reflektor.h"
#include "settings/frm_select_rotors.h"
#include "settings/frm_steckerbrett.h"
#include "ui/app_context.h"

class QWidget;

namespace vexmal {

// Owns the four settings windows for the main window: creates them on demand (hidden when
// another command sets them as a user would), shows them, and forgets each one when it is
// closed and destroyed, so that the next opening starts again from the machine.
class SettingsWindows {
  public:
    // showMainWindow runs where a window's closing makes the main window visible; parent
    // (the main window, if given) owns the windows.
    SettingsWindows(ui::AppContext context, std::function<void()> showMainWindow = {},
                    QWidget* parent = nullptr);
    ~SettingsWindows();
    SettingsWindows(const SettingsWindows&) = delete;
    SettingsWindows& operator=(const SettingsWindows&) = delete;

    // The window if it exists now, else nullptr.
    frmSelectRotors* SelectRotorsWindow() const { return selectRotors_; }
    frmSelectReflektor* SelectReflektorWindow() const { return selectReflektor_; }
    frmSteckerbrett* SteckerbrettWindow() const { return steckerbrett_; }

    // The window, created without showing it if it does not exist.
    frmSelectRotors& LoadSelectRotors();
    frmSelectReflektor& LoadSelectReflektor();
    frmRotorPos& LoadRotorPos();
    frmSteckerbrett& LoadSteckerbrett();

    // The menu commands, with the hourglass while the window opens. The first three show
    // their window modeless and return at once; the plugboard is modal and returns when
    // it has been closed.
    void ShowSelectRotors();
    void ShowSelectReflektor();
    void ShowRotorPos();
    void ShowSteckerbrett();
    // "Modèle de machine", modal: returns when it has been closed. changeModel runs on OK with
    // another model chosen.
    void ShowMachineModel(const std::function<void(MachineModel)>& changeModel);
    frmMachineModel& LoadMachineModel(const std::function<void(MachineModel)>& changeModel);
    // The rotor, reflector and position dialogs are closed so that the next opening builds
    // them for the machine's model.
    void CloseKeyDialogs();

    // Setting the rotor and reflector dialogs as a user would, creating them hidden first
    // when they do not exist. The rotor number's button of the slot is selected and enabled.
    void SelectRotor(RotorSlot slot, int rotorNumber);
    // The ring letter typed into the slot's letter box; this writes RingSetting.
    void SetRing(RotorSlot slot, LetterIndex ring);
    void SelectReflectorChoice(ModelReflector reflector);
    // Clear all: rotors I, II, III from left to right with rings A.
    void ShowClearedRotors();
    // After a failed key load or import: rotors I, II, III with rings A, the custom rotors
    // out of every slot and disabled, reflector B. Call it once the custom flags are cleared.
    void ShowDefaultKeyAfterFailure();

    // Closes every settings window that exists, as when the program ends.
    void CloseAll();

  private:
    ui::AppContext context_;
    std::function<void()> showMainWindow_;
    QPointer<QWidget> parent_;
    QPointer<frmSelectRotors> selectRotors_;
    QPointer<frmSelectReflektor> selectReflektor_;
    QPointer<frmRotorPos> rotorPos_;
    QPointer<frmSteckerbrett> steckerbrett_;
    QPointer<frmMachineModel> machineModel_;
};

}  // namespace vexmal
