/*
 * Reports a click on the press of any mouse button, without waiting for the release.
 */
#include "ui/clickable_label.h"

#include <QMouseEvent>

namespace vexmal::ui {

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT clicked();
}

}  // namespace vexmal::ui
