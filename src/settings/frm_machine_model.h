#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "core/machine.h"
#include "ui/app_context.h"

class QRadioButton;

namespace vexmal {

// "Modèle de machine": Enigma I, M3 or M4. Modal; on OK with another model than the machine's,
// hands the choice to the main window, which asks before it clears the panes and then changes
// the machine. Destroyed when closed.
class frmMachineModel : public QDialog {
    Q_OBJECT
  public:
    frmMachineModel(ui::AppContext& context, std::function<void(MachineModel)> changeModel,
                    QWidget* parent = nullptr);

    // Setting the dialog as a user would.
    void SelectModelOption(MachineModel model);
    MachineModel SelectedModel() const;

    void accept() override;  // OK

  private:
    ui::AppContext context_;
    std::function<void(MachineModel)> changeModel_;
    std::array<QRadioButton*, 3> options_{};
};

}  // namespace vexmal
