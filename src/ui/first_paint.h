#pragma once

#include <functional>

class QWidget;

namespace vexmal::ui {

// Runs `work` once, from the event loop, after the window's first frame has been painted: what
// the window does not need in order to look right waits until it is on the screen.
void AfterFirstPaint(QWidget& window, std::function<void()> work);

}  // namespace vexmal::ui
