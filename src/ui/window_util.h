#pragma once

#include <QPointer>

class QDialog;
class QString;
class QWidget;

namespace vexmal::ui {

// Every window centres itself on the screen when it loads.
void CentreOnScreen(QWidget& window);

// A fixed-size dialog without minimise, maximise or close box, destroyed when it closes.
void MakeFixedDialog(QDialog& dialog, const QString& title, int widthTwips, int heightTwips);

// Destroys a window at once, if it still exists, running none of its buttons' actions: the
// program is ending or the caller starts afresh.
template <typename Window>
void DeleteWindow(QPointer<Window>& window) {
    if (!window.isNull()) delete window.data();
}

// Shows a modeless window in front, as opening it from the menu does.
void ShowModeless(QWidget& window);

}  // namespace vexmal::ui
