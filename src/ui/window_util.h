#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

#include "ui/twips.h"

class QDialog;
class QFont;
class QWidget;

namespace vexmal::ui {

// Every window centres itself on the screen when it loads. One larger than the screen keeps its
// title bar and its top left corner on the screen, where a dialog's first controls are.
void CentreOnScreen(QWidget& window);

// The frames of a window wanted at `wanted` (at least `smallest`) beside the main window, within
// the screen's available area: on the side with more room, as large as that room allows (and
// lower in the proportion it is narrower than wanted). When
// neither side has room but the screen is wide enough for the two side by side, the main window
// moves sideways just enough. Otherwise below or above the main window, and failing that at the
// screen's edge on the side with more room, covering as little of the main window as it can.
struct SideBySide {
    QRect Main;
    QRect Beside;
};
SideBySide PlaceBeside(const QRect& available, const QRect& mainFrame, QSize wanted,
                       QSize smallest);
// Moves and sizes `window` (not yet shown) and, when needed, `main` by PlaceBeside; `wanted` is
// the window's own size without its frame.
void MoveBeside(QWidget& window, QWidget& main, QSize wanted);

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

// Names a control and lays it on its rectangle, given in twips.
template <typename Control>
Control* Place(Control* control, const QString& objectName, int xTwips, int yTwips, int wTwips,
               int hTwips) {
    control->setObjectName(objectName);
    control->setGeometry(PxRect(xTwips, yTwips, wTwips, hTwips));
    return control;
}

// A window's heading: Arial, or a sans serif font where Arial is missing.
QFont HeadingFont(qreal points, bool bold);

}  // namespace vexmal::ui
