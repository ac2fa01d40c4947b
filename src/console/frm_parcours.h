#pragma once

#include <QByteArray>
#include <QDialog>
#include <cstdint>
#include <optional>

#include "console/signal_scene.h"
#include "core/signal_path.h"
#include "ui/app_context.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QTimeLine;

namespace vexmal {

// What the drawing's columns show of the machine; any change to it takes the path away.
struct DrawnMachine {
    PerSlot<std::int16_t> Rotors{};
    PerSlot<LetterIndex> Rings{};
    PerSlot<std::int16_t> Positions{};
    PerSlot<Displacements> Wirings{};
    Displacements Reflector{};
    std::array<LetterIndex, kLetters> Plugboard{};
    ModelReflector ReflectorChoice = ModelReflector::B;
    std::array<std::int16_t, 4> Fourth{};  // present, wheel, ring, position

    static DrawnMachine Of(const MachineState& machine);
    bool operator==(const DrawnMachine&) const = default;
};

// "Parcours du courant": the path of the last key press through the machine, drawn beside it
// as it is typed. Modeless and resizable, destroyed when closed. It works only when told: by
// the main window on every change of positions and when a key comes up, and after any click or
// key release in the program (a dialog may have changed rotors, rings or cables). While
// nothing happens it runs no timer: the fade runs only while fading, the step timer only while
// stages remain to show.
class frmParcours : public QDialog {
    Q_OBJECT
  public:
    explicit frmParcours(ui::AppContext context, QWidget* parent = nullptr);
    ~frmParcours() override;

    // A new key press shows its path (held, until KeyReleased); any other change of the machine
    // turns the columns and takes the path away until the next key. During a fast playback the
    // path goes and the drawing waits for its end.
    void Refresh();
    // The key came up: the path fades to its lighter colours and stays.
    void KeyReleased();

    // What the window draws at the given size, and its picture as SVG or PNG (at twice the
    // pixels, for slides), with a caption below it: the key, the positions, the key pressed
    // and its lamp.
    SignalScene Scene(QSizeF size) const;
    QByteArray PictureBytes(bool svg) const;
    double Fade() const { return fade_; }
    bool Held() const { return held_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void ShowPath(const SignalPath& path);
    void DropPath();
    void ShowStages(int count);
    void NextStage();
    void StepByStepToggled(bool on);
    void AutomaticToggled(bool on);
    void SavePicture();
    void UpdateControls();

    ui::AppContext context_;
    QWidget* view_ = nullptr;
    QLabel* lblEtape_ = nullptr;
    QCheckBox* chkPasAPas_ = nullptr;
    QCheckBox* chkAutomatique_ = nullptr;
    QPushButton* cmdSuivant_ = nullptr;
    QPushButton* cmdImage_ = nullptr;
    QTimer* tmrPasAPas_ = nullptr;
    QTimeLine* fadeAnimation_ = nullptr;

    std::optional<SignalPath> path_;
    int shownStages_ = 0;
    bool held_ = false;
    double fade_ = 0;
    std::uint32_t keyPathCount_ = 0;
    DrawnMachine drawn_;
    bool refreshQueued_ = false;
};

}  // namespace vexmal
