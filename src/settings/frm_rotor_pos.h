#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "core/machine.h"
#include "ui/app_context.h"

class QComboBox;
class QLineEdit;
class QTimer;

namespace vexmal {

namespace settings {
class LetterDials;
}

// The start positions of the three rotors, and of the M4's thin wheel at their left. Modeless;
// writes the positions only on OK; destroyed when closed.
class frmRotorPos : public QDialog {
    Q_OBJECT
  public:
    // showMainWindow runs when Annuler closes the dialog.
    frmRotorPos(ui::AppContext& context, std::function<void()> showMainWindow = {},
                QWidget* parent = nullptr);
    ~frmRotorPos() override;

    // The work of Timer1: each combo box's number reaches its letter box.
    void Timer1Tick();

    void accept() override;  // OK
    void reject() override;  // Annuler, and Esc

  private:
    ui::AppContext context_;
    std::function<void()> showMainWindow_;
    PerSlot<QLineEdit*> letter_{};
    PerSlot<QComboBox*> number_{};
    QLineEdit* thinWheel_ = nullptr;  // the M4's fourth letter, at the left
    QTimer* timer1_ = nullptr;
    std::unique_ptr<settings::LetterDials> dials_;
};

}  // namespace vexmal
