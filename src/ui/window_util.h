#pragma once

class QWidget;

namespace vexmal::ui {

// Every window centres itself on the screen when it loads.
void CentreOnScreen(QWidget& window);

}  // namespace vexmal::ui
