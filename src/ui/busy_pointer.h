#pragma once

#include <QApplication>
#include <QCursor>

namespace vexmal::ui {

// The hourglass for as long as the object lives, e.g. while a window is created and shown.
class BusyPointer {
  public:
    BusyPointer() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace vexmal::ui
