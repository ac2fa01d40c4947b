#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/machine.h"
#include "ui/app_context.h"

class QLineEdit;
class QRadioButton;

namespace vexmal {

// The reflector choice, and on the Enigma I reflector D's wiring. Modeless; changes the machine
// only on OK, and not while D's wiring is no full pairing; destroyed when closed.
class frmSelectReflektor : public QDialog {
    Q_OBJECT
  public:
    // showMainWindow runs when OK or Annuler closes the dialog.
    frmSelectReflektor(ui::AppContext& context, std::function<void()> showMainWindow = {},
                       QWidget* parent = nullptr);

    // Setting the dialog as a user would: enables and selects the option of A, B, C, D or
    // Custom (on the naval models, of the model's reflectors). Other reflectors change nothing.
    void SelectReflectorOption(ModelReflector reflector);
    // Reflector B selected, and the custom option offered only while a custom reflector is
    // loaded: the state the reset after a failed load leaves.
    void ShowDefaultKey();

    // Reflector D's pairs typed into its wiring box (the Enigma I's only), as "AC DK ...".
    void SetReflectorDText(const QString& pairs);

    // The selected option's reflector, nothing when none is selected.
    std::optional<ModelReflector> SelectedChoice() const;

    void accept() override;  // OK
    void reject() override;  // Annuler, and Esc

  private:
    // Reflector D's wiring box from `top` down, in use while D is selected.
    void BuildReflectorDEditor(int top);

    ui::AppContext context_;
    std::function<void()> showMainWindow_;
    MachineModel model_;
    std::vector<ModelReflector> choices_;  // by option
    std::vector<QRadioButton*> options_;   // by choice; three at least, hidden when not offered
    QLineEdit* reflectorD_ = nullptr;
};

}  // namespace vexmal
