#pragma once

#include <QLabel>

namespace vexmal::ui {

// A picture that reports clicks, for the lid locks and the parts of the open machine.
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
