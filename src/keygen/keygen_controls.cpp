#include "keygen/keygen_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "settings/letter_dials.h"
#include "ui/twips.h"

namespace vexmal::keygen {

QComboBox* MakeCountCombo(QWidget* parent, const QString& objectName, const QStringList& items,
                          const QString& defaultText, bool (*needsReset)(std::string_view)) {
    QComboBox* combo = settings::MakeEditableCombo(parent, objectName, items);
    combo->setCurrentIndex(static_cast<int>(items.indexOf(defaultText)));
    combo->setEditText(defaultText);
    QLineEdit* edit = combo->lineEdit();
    // textEdited runs for the user's typing only, not for a pick from the list.
    QObject::connect(edit, &QLineEdit::textEdited, combo,
                     [edit, defaultText, needsReset](const QString& text) {
                         if (needsReset(settings::ToBytes(text))) edit->setText(defaultText);
                     });
    return combo;
}

QFont HeadingFont() {
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(12);
    font.setBold(true);
    return font;
}

QFont ValueFont() {
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(ui::Px(165));  // 8.25 pt = 165 twips
    return font;
}

QStringList NumberTexts(int first, int last) {
    QStringList texts;
    for (int n = first; n <= last; ++n) texts << QString::number(n);
    return texts;
}

QPushButton* MakeBoldButton(QWidget* parent, const QString& objectName, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

}  // namespace vexmal::keygen
