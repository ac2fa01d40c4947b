#pragma once

#include <QPointer>
#include <QString>

#include "ui/twips.h"

class QDialog;
class QFont;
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
