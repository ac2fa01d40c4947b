#pragma once

class QWidget;

namespace vexmal::ui {

// Every window centres itself on the screen when it loads.
void CentreOnScreen(QWidget& window);

// Shows a modeless window in front, as opening it from the menu does.
void ShowModeless(QWidget& window);

}  // namespace vexmal::ui
