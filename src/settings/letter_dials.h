#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/machine.h"

class QComboBox;
class QDialog;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRect;
class QTimer;
class QWidget;

namespace vexmal::settings {

// Windows-1252 bytes, which the control rules work on, and the windows' text.
std::string ToBytes(const QString& text);
QString FromBytes(const std::string& bytes);

// The default "OK" button and the "Annuler" button of a dialog, wired to accept and reject.
// Returns the OK button.
QPushButton* AddOkCancel(QDialog& dialog, const QString& okName, const QRect& ok,
                         const QRect& cancel);

// A choice dialog's heading (Label1) and the frame (Rahmen1) its option buttons go in.
QGroupBox* AddChoiceFrame(QDialog& dialog, const QString& heading);

// An editable combo box with these items that never adds what the user types to its list.
QComboBox* MakeEditableCombo(QWidget* parent, const QString& objectName, const QStringList& items);
// The same listing "01".."26".
QComboBox* MakeNumberCombo(QWidget* parent, const QString& objectName);

// The timer that carries the combo boxes' numbers into the letter boxes. Its rate is of no
// consequence; the letter boxes only follow the combo boxes.
QTimer* MakeCarryTimer(QWidget* parent);

struct DialRules {
    std::string (*CorrectLetter)(std::string_view text);
    bool (*ComboNeedsReset)(std::string_view text);
};

// Letter boxes with their number combo boxes, kept in step, indexed by control index (right 0,
// middle 1, left 2, and the M4's thin wheel 3 where a dialog has it). The letter box is corrected
// on every change of its text, whoever made it, and then shows its number in the combo box; a combo
// box the user types a wrong number into is reset to "01" with "A" (a lone "0" when the editing
// ends, since a second digit may follow); Tick carries each combo's number into its letter box.
// letterChanged(i) runs after each corrected change of letter box i.
class LetterDials {
  public:
    // As many combo boxes as letter boxes.
    LetterDials(DialRules rules, std::span<QLineEdit* const> boxes,
                std::span<QComboBox* const> combos, std::function<void(int)> letterChanged);
    ~LetterDials();
    LetterDials(const LetterDials&) = delete;
    LetterDials& operator=(const LetterDials&) = delete;

    // Assigns a letter box as code does; the rule runs even when the text stays the same.
    void Assign(int index, const QString& text);
    void Tick();
    QString Letter(int index) const;

  private:
    void OnLetterBoxChanged(int index);
    void OnComboEdited(int index);
    void ResetWrongCombo(int index);

    DialRules rules_;
    std::vector<QLineEdit*> boxes_;
    std::vector<QComboBox*> combos_;
    std::function<void(int)> letterChanged_;
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace vexmal::settings
