/*
 * Builds the widgets the editors share and runs their random draws. Letter rows and buttons are
 * placed from measures in twips, as children of the given parent, which then owns them. TypedKey
 * turns an event into a character for the boxes. RunDraw keeps an editor responsive while bytes
 * are drawn, and guards against a second draw and against the editor being destroyed meanwhile.
 */
#include "components/component_widgets.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "components/editor_common.h"
#include "core/assert.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal::components {

QFont CourierFont(bool bold) {
    QFont font("Courier New");
    // If Courier New is not installed, the hint asks Qt for a typewriter face instead.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(10.5);
    font.setBold(bold);
    return font;
}

LetterIndex LabelLetter(int labelIndex) {
    VEXMAL_ASSERT(labelIndex >= 0 && labelIndex < kLetters);
    constexpr int kFirstReversed = 23;
    if (labelIndex < kFirstReversed) return static_cast<LetterIndex>(labelIndex);
    // 23 + 26 - 1 is 48, so index 23 gives 25, 24 gives 24 and 25 gives 23.
    return static_cast<LetterIndex>(kFirstReversed + kLetters - 1 - labelIndex);
}

std::array<QLineEdit*, kLetters> MakeLetterRows(QWidget* parent,
                                                const LetterRowGeometry& geometry) {
    std::array<QLineEdit*, kLetters> boxes{};
    for (int index = 0; index < kLetters; ++index) {
        const int letter = LabelLetter(index);
        // The index goes into the object name and the letter into the column, so
        // ABC_Reihenfolge(23) stands in the last column.
        QLabel* label = ui::Place(
            new QLabel(QString(QChar(IndexToChar(static_cast<LetterIndex>(letter)))), parent),
            QStringLiteral("ABC_Reihenfolge(%1)").arg(index),
            geometry.LeftTwips + letter * geometry.PitchTwips, geometry.LabelTopTwips,
            geometry.CellWidthTwips, geometry.CellHeightTwips);
        label->setFont(CourierFont(false));
        label->setAlignment(Qt::AlignCenter);
        // Without auto fill a plain label paints no background of its own, and the white would not
        // show.
        label->setAutoFillBackground(true);
        QPalette white = label->palette();
        white.setColor(QPalette::Window, Qt::white);
        label->setPalette(white);
    }
    for (int box = 0; box < kLetters; ++box) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("ABC_Neu(%1)").arg(box));
        edit->setGeometry(ui::PxRect(geometry.LeftTwips + box * geometry.PitchTwips,
                                     geometry.BoxTopTwips, geometry.CellWidthTwips,
                                     geometry.CellHeightTwips));
        edit->setFont(CourierFont(true));
        edit->setFrame(false);
        edit->setMaxLength(1);
        edit->setAlignment(Qt::AlignCenter);
        edit->setTextMargins(0, 0, 0, 0);
        boxes[box] = edit;
    }
    return boxes;
}

std::optional<char32_t> TypedKey(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) return std::nullopt;
    const auto& key = static_cast<const QKeyEvent&>(event);
    // Backspace types the control character 0x08, which the filter below would drop, so it is
    // caught first.
    if (key.key() == Qt::Key_Backspace) return kBackspaceKey;
    // Decoded to whole code points, so a character outside the basic plane is not cut into
    // surrogate halves; only the first one counts.
    const QList<uint> codes = key.text().toUcs4();
    if (codes.isEmpty() || codes.front() < 0x20 || codes.front() == 0x7f) return std::nullopt;
    return static_cast<char32_t>(codes.front());
}

EditorButtons MakeEditorButtons(QDialog& editor, const QString& randomName, int leftTwips,
                                int topTwips, int pitchTwips) {
    constexpr int kWidth = 1695;
    constexpr int kHeight = 495;
    EditorButtons buttons;
    buttons.Ok = ui::Place(new QPushButton("&OK", &editor), "cmdFertig", leftTwips, topTwips,
                           kWidth, kHeight);
    buttons.Random = ui::Place(new QPushButton(QString::fromUtf8("Aléatoire"), &editor), randomName,
                               leftTwips + pitchTwips, topTwips, kWidth, kHeight);
    buttons.Cancel = ui::Place(new QPushButton("Annuler", &editor), "cmdCancel",
                               leftTwips + 2 * pitchTwips, topTwips, kWidth, kHeight);
    buttons.Ok->setDefault(true);
    buttons.Ok->setEnabled(false);
    QObject::connect(buttons.Cancel, &QPushButton::clicked, &editor, &QDialog::reject);
    return buttons;
}

bool RunDraw(QDialog& editor, bool& drawing, const EditorButtons& buttons,
             const std::function<void(const std::function<void()>& betweenBytes)>& draw) {
    // Events handled inside draw can bring a second call here while the first is still running.
    if (drawing) return false;
    drawing = true;
    // Disabling the focused button would hand the focus, and Enter, to Annuler.
    const bool hadFocus = buttons.Random->hasFocus();
    buttons.Random->setEnabled(false);
    buttons.Ok->setEnabled(false);
    const QPointer<QDialog> alive(&editor);
    draw([] { QApplication::processEvents(); });
    // The editor may have been deleted by an event during the draw. QPointer then reads null, and
    // this test must come before drawing or the buttons are touched, as they may be gone with it.
    if (alive.isNull()) return false;
    drawing = false;
    buttons.Random->setEnabled(true);
    if (hadFocus) buttons.Random->setFocus();
    return true;
}

}  // namespace vexmal::components
