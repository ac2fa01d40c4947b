#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace vexmal {

namespace ui {
class ClickableLabel;
}

// The drawn machine on the left of the main window: background, rotor windows with their
// buttons, lid locks, the open machine with its parts, and the pressed keys and lit lamps.
// It only shows; the main window decides what a click does. Coordinates are twips.
class MachineView : public QWidget {
    Q_OBJECT
public:
    explicit MachineView(QWidget* parent);

    enum class Part { Rotor, Reflector, EntryWheel };

    void ShowRotorLetters(const std::array<char, 3>& byControlIndex);
    void PressKey(const std::string& letter);
    void ReleaseKeys();
    void LightLamp(const std::string& letter);
    void ClearLamps();
    void ShowOpen(bool open);  // the visual steps of opening and closing the lid

    bool KeyShown(char letter) const;
    bool LampShown(char letter) const;

Q_SIGNALS:
    void pressedAt(int xTwips, int yTwips);
    void released();
    void rotorUp(int controlIndex);
    void rotorDown(int controlIndex);
    void lockClicked();
    void openMachineClicked();
    void partClicked(MachineView::Part part);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* background_ = nullptr;
    std::array<QLabel*, 3> rotorWindow_{};
    std::array<QPushButton*, 3> rotorUp_{};
    std::array<QPushButton*, 3> rotorDown_{};
    std::array<ui::ClickableLabel*, 2> locks_{};
    ui::ClickableLabel* openMachine_ = nullptr;
    std::array<ui::ClickableLabel*, 3> parts_{};
    std::array<QLabel*, 26> keys_{};
    std::array<QLabel*, 26> lamps_{};
};

}  // namespace vexmal
