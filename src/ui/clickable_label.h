#pragma once

#include <QLabel>

namespace vexmal::ui {

// A picture or text that reports clicks: the lid locks, the parts of the open machine, the
// caption beside a check box.
class ClickableLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  Q_SIGNALS:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace vexmal::ui
