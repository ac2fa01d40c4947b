#include "settings/letter_dials.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/codepage.h"
#include "settings/dial_rules.h"
#include "ui/twips.h"

namespace vexmal::settings {

namespace {

constexpr int kCarryIntervalMs = 15;

// Shows text in the combo box's edit field, keeping the list's current entry in step so that
// picking that entry again from the list still reaches the letter box.
void SetComboText(QComboBox& combo, const QString& text) {
    const int item = combo.findText(text);
    if (item >= 0 && item != combo.currentIndex()) combo.setCurrentIndex(item);
    combo.setEditText(text);
}

}  // namespace

std::string ToBytes(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

QString FromBytes(const std::string& bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}

QPushButton* AddOkCancel(QDialog& dialog, const QString& okName, const QRect& ok,
                         const QRect& cancel) {
    auto* okButton = new QPushButton("OK", &dialog);
    okButton->setObjectName(okName);
    okButton->setGeometry(ok);
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton("Annuler", &dialog);
    cancelButton->setObjectName("cmdCancel");
    cancelButton->setGeometry(cancel);
    QObject::connect(okButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    return okButton;
}

QGroupBox* AddChoiceFrame(QDialog& dialog, const QString& heading) {
    auto* label = new QLabel(heading, &dialog);
    label->setObjectName("Label1");
    label->setGeometry(24, 14, dialog.width() - 48, 22);
    auto* frame = new QGroupBox(&dialog);
    frame->setObjectName("Rahmen1");
    frame->setGeometry(40, 44, dialog.width() - 80, 136);
    return frame;
}

QComboBox* MakeEditableCombo(QWidget* parent, const QString& objectName, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);  // inline completion would rewrite a typed "2" as "20"
    combo->setMaxVisibleItems(10);
    combo->addItems(items);
    return combo;
}

QComboBox* MakeNumberCombo(QWidget* parent, const QString& objectName) {
    QStringList numbers;
    for (int n = 0; n < kLetters; ++n) numbers << FromBytes(RingIntToChar(n));
    return MakeEditableCombo(parent, objectName, numbers);
}

QTimer* MakeCarryTimer(QWidget* parent) {
    auto* timer = new QTimer(parent);
    timer->setObjectName("Timer1");
    timer->setInterval(kCarryIntervalMs);
    return timer;
}

LetterDials::LetterDials(DialRules rules, std::span<QLineEdit* const> boxes,
                         std::span<QComboBox* const> combos, std::function<void(int)> letterChanged)
    : rules_(rules),
      boxes_(boxes.begin(), boxes.end()),
      combos_(combos.begin(), combos.end()),
      letterChanged_(std::move(letterChanged)) {
    VEXMAL_ASSERT(boxes_.size() == combos_.size());
    for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
        connections_.push_back(QObject::connect(boxes_[i], &QLineEdit::textChanged, boxes_[i],
                                                [this, i] { OnLetterBoxChanged(i); }));
        connections_.push_back(QObject::connect(combos_[i]->lineEdit(), &QLineEdit::textEdited,
                                                combos_[i], [this, i] { OnComboEdited(i); }));
        // A lone "0" or an emptied box, left waiting for a digit, is judged when the editing ends.
        connections_.push_back(QObject::connect(combos_[i]->lineEdit(), &QLineEdit::editingFinished,
                                                combos_[i], [this, i] { ResetWrongCombo(i); }));
    }
}

LetterDials::~LetterDials() {
    // The boxes outlive the rules: a closing window still moves the focus out of a combo box.
    for (const QMetaObject::Connection& connection : connections_) {
        QObject::disconnect(connection);
    }
}

void LetterDials::Assign(int index, const QString& text) {
    if (boxes_[index]->text() == text) {
        OnLetterBoxChanged(index);
    } else {
        boxes_[index]->setText(text);
    }
}

void LetterDials::Tick() {
    for (int i = 0; i < static_cast<int>(boxes_.size()); ++i) {
        // Only a box whose letter differs is written: setText also drops the selection and
        // moves the cursor, which would undo the user's selecting the letter to type over it.
        const std::string number = ToBytes(combos_[i]->currentText());
        if (AwaitsNextDigit(number, rules_.ComboNeedsReset)) continue;  // keeps its letter
        const QString letter = FromBytes(ComboToLetter(number));
        if (boxes_[i]->text() != letter) boxes_[i]->setText(letter);
    }
}

QString LetterDials::Letter(int index) const {
    return boxes_[index]->text();
}

void LetterDials::OnLetterBoxChanged(int index) {
    QLineEdit& box = *boxes_[index];
    const QString corrected = FromBytes(rules_.CorrectLetter(ToBytes(box.text())));
    if (corrected != box.text()) {
        const bool emptied = box.text().isEmpty();
        box.setText(corrected);  // runs this rule again on the corrected text
        // A box refilled after the user emptied it: the next letter typed replaces the refill.
        if (emptied) box.selectAll();
        return;
    }
    const int number = LetterToIndex(ToBytes(corrected)) + 1;
    QComboBox& combo = *combos_[index];
    // A number the user is typing that already means this letter ("2" for B) is left as
    // typed, so that a second digit can follow it.
    const std::string typed = ToBytes(combo.currentText());
    if (typed.size() > 2 || LeadingNumber(typed) != number) {
        SetComboText(combo, FromBytes(RingIntToChar(number - 1)));
    }
    if (letterChanged_) letterChanged_(index);
}

void LetterDials::OnComboEdited(int index) {
    if (AwaitsNextDigit(ToBytes(combos_[index]->currentText()), rules_.ComboNeedsReset)) return;
    ResetWrongCombo(index);
}

void LetterDials::ResetWrongCombo(int index) {
    if (!rules_.ComboNeedsReset(ToBytes(combos_[index]->currentText()))) return;
    SetComboText(*combos_[index], "01");
    Assign(index, "A");
}

}  // namespace vexmal::settings
