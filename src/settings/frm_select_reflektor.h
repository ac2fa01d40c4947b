#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/machine.h"
#include "ui/app_context.h"

class QRadioButton;

namespace vexmal {

// The reflector choice. Modeless; changes the machine only on OK; destroyed when closed.
class frmSelectReflektor : public QDialog {
    Q_OBJECT
  public:
    // showMainWindow runs when OK or Annuler closes the dialog.
    frmSelectReflektor(ui::AppContext& context, std::function<void()> showMainWindow = {},
                       QWidget* parent = nullptr);

    // Setting the dialog as a user would: enables and selects the option of B, C or Custom
    // (on the naval models, of the model's reflectors). Other reflectors change nothing.
    void SelectReflectorOption(ModelReflector reflector);
    // Reflector B selected, and the custom option offered only while a custom reflector is
    // loaded: the state the reset after a failed load leaves.
    void ShowDefaultKey();

    // The selected option's reflector, nothing when none is selected.
    std::optional<ModelReflector> SelectedChoice() const;

    void accept() override;  // OK
    void reject() override;  // Annuler, and Esc

  private:
    ui::AppContext context_;
    std::function<void()> showMainWindow_;
    MachineModel model_;
    std::vector<ModelReflector> choices_;  // by option
    std::array<QRadioButton*, 3> options_{};
};

}  // namespace vexmal
