#include "keygen/keygen_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "settings/dial_rules.h"
#include "settings/letter_dials.h"
#include "ui/twips.h"

namespace vexmal::keygen {

QComboBox* MakeCountCombo(QWidget* parent, const QString& objectName, const QStringList& items,
                          const QString& defaultText, bool (*needsReset)(std::string_view)) {
    QComboBox* combo = settings::MakeEditableCombo(parent, objectName, items);
    // A typed lone "0", or a box emptied by the user, waits for the next digit; it is judged
    // when the editing ends. The list may offer "0" itself, so only a typed one is judged then. The
    // judge is connected before the combo box's own end of editing, which takes a text found in the
    // list as a pick.
    auto typedTextWaits = std::make_shared<bool>(false);
    auto* edit = new QLineEdit(combo);
    // textEdited runs for the user's typing only, not for a pick from the list.
    QObject::connect(edit, &QLineEdit::textEdited, combo,
                     [edit, defaultText, needsReset, typedTextWaits](const QString& text) {
                         const std::string typed = settings::ToBytes(text);
                         *typedTextWaits = AwaitsNextDigit(typed, needsReset);
                         if (!*typedTextWaits && needsReset(typed)) edit->setText(defaultText);
                     });
    QObject::connect(combo, &QComboBox::activated, combo,
                     [typedTextWaits] { *typedTextWaits = false; });
    QObject::connect(edit, &QLineEdit::editingFinished, combo,
                     [edit, defaultText, needsReset, typedTextWaits] {
                         if (!*typedTextWaits) return;
                         *typedTextWaits = false;
                         if (needsReset(settings::ToBytes(edit->text())))
                             edit->setText(defaultText);
                     });
    combo->setLineEdit(edit);
    combo->setCompleter(nullptr);  // as MakeEditableCombo left it
    combo->setCurrentIndex(static_cast<int>(items.indexOf(defaultText)));
    combo->setEditText(defaultText);
    return combo;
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
