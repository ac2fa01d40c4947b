#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <string_view>

#include "ui/twips.h"

class QComboBox;
class QPushButton;
class QWidget;

namespace vexmal::keygen {

// Controls the key-creation, result and import windows share.

// An editable combo box of numbers. A text the user types is replaced by defaultText when
// needsReset holds for its Windows-1252 bytes; an entry picked from the list is kept as it is.
// A typed lone "0" that a second digit can complete is judged when the editing ends.
QComboBox* MakeCountCombo(QWidget* parent, const QString& objectName, const QStringList& items,
                          const QString& defaultText, bool (*needsReset)(std::string_view));

// The windows' headings: Arial 12 bold.
QFont HeadingFont();
// The value labels of the result window: Courier New 8.25, sized in pixels so that the
// 26 letters keep to the layout at any dpi.
QFont ValueFont();

// "first".."last" as list entries.
QStringList NumberTexts(int first, int last);

// Names a control and lays it on its rectangle, given in twips.
template <typename Control>
Control* Place(Control* control, const char* name, int x, int y, int w, int h) {
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(ui::PxRect(x, y, w, h));
    return control;
}

QPushButton* MakeBoldButton(QWidget* parent, const QString& objectName, const QString& caption);

}  // namespace vexmal::keygen
