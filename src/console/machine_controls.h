#pragma once

#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "ui/clickable_label.h"

namespace vexmal {

// The ribbed thumbwheel beside a rotor window: dragging it or turning the mouse wheel over it
// turns the rotor, one letter per notch or per few pixels of drag, upwards forward.
class ThumbWheel : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    // Pixels of vertical drag that turn the rotor by one letter.
    static constexpr int kDragPerLetter = 8;

  Q_SIGNALS:
    // Letters to turn: positive forward (as "+"), negative back (as "-").
    void turned(int letters);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    bool dragging_ = false;
    int dragStartY_ = 0;
    int wheelRemainder_ = 0;
};

// The plugboard strip at the foot of the drawing with the plugged cables over it: a plug in the
// sockets of both letters of each cable and the cable looped between them. Clicks pass through
// to the drawing beneath, which opens the plugboard.
class PlugStrip : public QWidget {
    Q_OBJECT
  public:
    explicit PlugStrip(QWidget* parent);

    // Cables as pairs of letter indexes, the first below the second.
    void SetCables(std::vector<std::pair<int, int>> cables);
    const std::vector<std::pair<int, int>>& Cables() const { return cables_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<std::pair<int, int>> cables_;
};

// The rotors seen in the open machine, with each rotor's letter ring showing its own position
// in the middle and its neighbours above and below.
class RotorsInMachine : public ui::ClickableLabel {
    Q_OBJECT
  public:
    using ui::ClickableLabel::ClickableLabel;

    void SetLetters(const std::array<char, 3>& byControlIndex);
    const std::array<char, 3>& Letters() const { return letters_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<char, 3> letters_{'A', 'A', 'A'};
};

}  // namespace vexmal
