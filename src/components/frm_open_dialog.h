#pragma once

#include <QDialog>
#include <array>

#include "ui/app_context.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace vexmal {

class ComponentWindows;

// The file window. Its shape follows the file operation when it is created: the custom rotor
// slot choice (Rotor), an invisible window that goes straight to the open dialog (Reflector),
// or the question "Simulation lente ?" (LoadPlainText). Modal; destroyed when closed.
class frmOpenDialog : public QDialog {
    Q_OBJECT
  public:
    frmOpenDialog(ComponentWindows& owner, ui::AppContext context, QWidget* parent = nullptr);

    // The custom rotor 1..3 a loaded rotor goes to.
    int ChosenCustomSlot() const { return chosenCustomSlot_; }

    // The buttons' actions.
    void cmdOk_Click();
    void cmdYes_Click();
    void cmdNo_Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShapeForRotor();
    void ShapeForReflector();
    void ShapeForPlaintext();

    ComponentWindows& owner_;
    ui::AppContext context_;
    int chosenCustomSlot_ = 1;
    bool loadsOnShow_ = false;
    QLabel* heading_ = nullptr;
    std::array<QRadioButton*, 3> rotor_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
};

}  // namespace vexmal
