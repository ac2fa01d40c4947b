#pragma once

#include <QDialog>
#include <functional>

namespace vexmal {

// "Configuration nécessaire": what the program asks of the computer.
class frmRequirements : public QDialog {
    Q_OBJECT
  public:
    explicit frmRequirements(QWidget* parent);

  protected:
    void showEvent(QShowEvent* event) override;
};

// "Info", the About window.
class FrmInfo : public QDialog {
    Q_OBJECT
  public:
    explicit FrmInfo(QWidget* parent);
};

// The three pictures of machine parts shown from the open machine.
enum class MachinePart { Rotor, Reflector, EntryWheel };

// One part's picture filling the window and its "Fermer" button. Closing frmRotor and
// frmReflektor makes the main window visible; frmAnfangsperm leaves it alone.
class PartPictureWindow : public QDialog {
    Q_OBJECT
  public:
    PartPictureWindow(MachinePart part, QWidget* parent, std::function<void()> showMainWindow);

  protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::function<void()> onClose_;
    bool closesOnEscape_ = true;
};

}  // namespace vexmal
