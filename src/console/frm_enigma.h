#pragma once

#include <QMainWindow>
#include <array>

class QLabel;

namespace vexmal {

struct ProgramState;

// The main window: the drawn machine on the left, the two text panes on the right.
class frmEnigma : public QMainWindow {
    Q_OBJECT
public:
    explicit frmEnigma(ProgramState& state, QWidget* parent = nullptr);
    ~frmEnigma() override;

    void ShowRotorPositions();

private:
    ProgramState& state_;
    QWidget* client_ = nullptr;
    QLabel* machinePicture_ = nullptr;
    std::array<QLabel*, 3> rotorWindow_{};
};

}  // namespace vexmal
