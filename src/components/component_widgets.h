#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "core/letters.h"

class QDialog;
class QEvent;
class QFont;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Pieces shared by the file window and the two editors. Geometry is in twips.
namespace vexmal::components {

QFont CourierFont(bool bold);  // Courier New 10.5

// The label control ABC_Reihenfolge(index) shows this letter; the last three indexes run
// backwards (23 "Z", 24 "Y", 25 "X"), but every label stands in its letter's column.
LetterIndex LabelLetter(int labelIndex);

struct LetterRowGeometry {
    int LeftTwips = 0;
    int PitchTwips = 0;  // from one column to the next
    int CellWidthTwips = 0;
    int CellHeightTwips = 0;
    int LabelTopTwips = 0;
    int BoxTopTwips = 0;
};

// The row of letter labels A..Z and under it the one-character boxes ABC_Neu(0..25), box i in
// the column of letter i.
std::array<QLineEdit*, kLetters> MakeLetterRows(QWidget* parent, const LetterRowGeometry& geometry);

// The character a key press types (kBackspaceKey for Backspace), or nullopt for any other
// event and for a key that types nothing (Tab, Enter, Escape, arrows), which the boxes leave
// to the dialog.
std::optional<char32_t> TypedKey(const QEvent& event);

// An editor's buttons: "&OK" (cmdFertig, the default, disabled until the entry is complete),
// "Aléatoire" under randomName, "Annuler" (cmdCancel), side by side.
struct EditorButtons {
    QPushButton* Ok = nullptr;
    QPushButton* Random = nullptr;
    QPushButton* Cancel = nullptr;
};
EditorButtons MakeEditorButtons(QDialog& editor, const QString& randomName, int leftTwips,
                                int topTwips, int pitchTwips);

// Runs a random draw that lets pending events run between its bytes (`draw` gets the function
// to call after each byte). Only one draw runs at a time: while it runs `drawing` is set and
// both buttons are disabled; afterwards the random button is enabled again and the caller
// refreshes OK. False when the draw did not run, or the editor was closed meanwhile (then
// nothing of it may be touched).
bool RunDraw(QDialog& editor, bool& drawing, const EditorButtons& buttons,
             const std::function<void(const std::function<void()>& betweenBytes)>& draw);

}  // namespace vexmal::components
