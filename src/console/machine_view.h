#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/machine.h"

class QLabel;
class QPushButton;

namespace vexmal {

namespace ui {
class ClickableLabel;
}
class PlugStrip;
class RotorsInMachine;
class ThumbWheel;

// The drawn machine on the left of the main window: background, rotor windows with their
// buttons, lid locks, the open machine with its parts, and the pressed keys and lit lamps.
// It only shows; the main window decides what a click does. Coordinates are twips.
class MachineView : public QWidget {
    Q_OBJECT
  public:
    explicit MachineView(QWidget* parent);

    enum class Part { Rotor, Reflector, EntryWheel };
    // The control index rotorUp and rotorDown give for the M4's thin wheel.
    static constexpr int kFourthWheel = 3;

    // The M4 shows its thin wheel's window, buttons and thumbwheel; the naval models their
    // plate. The Enigma I shows neither.
    void ShowModel(MachineModel model);
    void ShowFourthWheelLetter(char letter);

    void ShowRotorLetters(const std::array<char, 3>& byControlIndex);
    // The cables on the plugboard strip, from the plugboard's letter pairs (index to partner).
    void ShowCables(const std::array<std::int16_t, 26>& plugboard);
    // The hint of the drawing at a point in twips ("Touche A", the plugboard's cables...).
    QString HintAt(int xTwips, int yTwips) const;
    void PressKey(const std::string& letter);
    void ReleaseKeys();
    void LightLamp(const std::string& letter);
    void ClearLamps();
    void ShowOpen(bool open);  // the visual steps of opening and closing the lid

    bool KeyShown(char letter) const;
    bool AnyKeyShown() const;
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
    bool event(QEvent* event) override;

  private:
    void ShowFourthWheelControls();

    QLabel* background_ = nullptr;
    MachineModel model_ = MachineModel::EnigmaI;
    QLabel* fourthArt_ = nullptr;
    QLabel* fourthWindow_ = nullptr;
    QPushButton* fourthUp_ = nullptr;
    QPushButton* fourthDown_ = nullptr;
    ThumbWheel* fourthWheel_ = nullptr;
    std::array<QLabel*, 2> plates_{};  // M3, M4
    std::array<QLabel*, 3> rotorWindow_{};
    std::array<QPushButton*, 3> rotorUp_{};
    std::array<QPushButton*, 3> rotorDown_{};
    std::array<ui::ClickableLabel*, 2> locks_{};
    std::array<ThumbWheel*, 3> wheels_{};
    ui::ClickableLabel* openMachine_ = nullptr;
    std::array<ui::ClickableLabel*, 3> parts_{};
    RotorsInMachine* rotorsInMachine_ = nullptr;
    PlugStrip* plugStrip_ = nullptr;
    bool open_ = false;
    std::array<QLabel*, 26> keys_{};
    std::array<QLabel*, 26> lamps_{};
};

}  // namespace vexmal
