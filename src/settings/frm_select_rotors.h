#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/machine.h"
#include "ui/app_context.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace vexmal {

namespace settings {
class LetterDials;
}

// The rotor order and ring settings dialog. Modeless; destroyed when closed. The ring
// letter boxes write RingSetting while the user edits; OK installs the chosen rotors.
class frmSelectRotors : public QDialog {
    Q_OBJECT
  public:
    // Option buttons of a slot, top to bottom: rotors I..V, then custom rotors 1..3 (on the
    // naval models rotors VI..VIII, and on the M4 a column of its thin wheels at the left).
    static constexpr std::array<int, 8> kRotorNumbers{1, 2, 3, 4, 5, 11, 12, 13};

    // showMainWindow runs when Annuler closes the dialog.
    frmSelectRotors(ui::AppContext& context, std::function<void()> showMainWindow = {},
                    QWidget* parent = nullptr);
    ~frmSelectRotors() override;

    static std::string RingIntToChar(int n);

    // Setting the dialog as a user would. Selects and enables rotorNumber's button in the
    // slot; the other slots lose that rotor. Numbers outside the catalogue change nothing.
    void SelectRotorOption(RotorSlot slot, int rotorNumber);
    // Puts the letter of ring into the slot's letter box, which writes RingSetting.
    void SetRing(RotorSlot slot, LetterIndex ring);
    // Deselects and disables the custom rotors' buttons in every slot.
    void RemoveCustomRotorOptions();
    // Rotors I, II, III from left to right with rings A, as the reset commands leave them.
    void ShowDefaultKey();

    // The rotor number selected in the slot, 0 when none is.
    int SelectedRotor(RotorSlot slot) const;
    // The M4's thin wheel: kRotorBeta or kRotorGamma, and its ring box's letter.
    void SelectThinWheel(int wheelNumber);
    void SetThinWheelRing(LetterIndex ring);
    int SelectedThinWheel() const;
    // The work of Timer1: each combo box's number reaches its letter box.
    void Timer1Tick();

    void accept() override;  // OK
    void reject() override;  // Annuler, and Esc

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void BuildControls();
    void BuildThinWheelColumn();
    // OK on a naval model: the whole key checked by the model's rules, refused with a message.
    bool AcceptNavalKey();
    void InitialiseFromState();
    void OnOptionToggled(int slot, int option, bool checked);
    void RefreshRotorChoices();
    void OnRingChanged(int slot);
    QRadioButton* Option(int slot, int option) const;

    ui::AppContext context_;
    std::function<void()> showMainWindow_;
    MachineModel model_;
    std::array<int, 8> rotorNumbers_;
    int columnShift_ = 0;  // pixels: the M4's thin wheel column stands left of the rotors
    std::array<QRadioButton*, 2> thinWheel_{};
    QLineEdit* thinRing_ = nullptr;
    std::array<std::array<QRadioButton*, 8>, 3> options_{};
    std::array<QButtonGroup*, 3> groups_{};
    PerSlot<QLineEdit*> ring_{};
    PerSlot<QComboBox*> ringCombo_{};
    QPushButton* cmdOk_ = nullptr;
    QTimer* timer1_ = nullptr;
    std::unique_ptr<settings::LetterDials> dials_;
    PerSlot<QString> cancelCopy_{};
};

}  // namespace vexmal
