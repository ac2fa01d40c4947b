#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <string_view>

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

// The value labels of the result window: Courier New 8.25, sized in pixels so that the
// 26 letters keep to the layout at any dpi.
QFont ValueFont();

// "first".."last" as list entries.
QStringList NumberTexts(int first, int last);

QPushButton* MakeBoldButton(QWidget* parent, const QString& objectName, const QString& caption);

}  // namespace vexmal::keygen
