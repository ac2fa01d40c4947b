#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace vexmal {

struct ProgramState;

// The splash window. Its OK hands over to the main window.
class frmInit : public QDialog {
    Q_OBJECT
  public:
    frmInit(ProgramState& state, std::function<void()> onOk, QWidget* parent = nullptr);

    QPushButton* OkButton() const { return befehl1_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* anzeige1_ = nullptr;
    QLabel* bezeichnung1_ = nullptr;
    QPushButton* befehl1_ = nullptr;
};

}  // namespace vexmal
