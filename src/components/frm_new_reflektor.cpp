#include "components/frm_new_reflektor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/component_widgets.h"
#include "components/component_windows.h"
#include "state/program_state.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {
// Twips are 1440 to the inch; at 96 pixels per inch 15 of them make a pixel, so 7935 by 4065 is
// 529 by 271 pixels.
constexpr int kWidthTwips = 7935;
constexpr int kHeightTwips = 4065;
constexpr components::LetterRowGeometry kRows{450, 270, 255, 300, 1080, 1440};
}  // namespace

frmNewReflektor::frmNewReflektor(ComponentWindows& owner, ui::AppContext context, QWidget* parent)
    : QDialog(parent), owner_(owner), context_(context) {
    setObjectName("frmNewReflektor");
    ui::MakeFixedDialog(*this, QString::fromUtf8("Enigma - Suppléments"), kWidthTwips,
                        kHeightTwips);

    QLabel* heading = ui::Place(new QLabel(QString::fromUtf8("Créer nouveau réflecteur"), this),
                                QString::fromUtf8("txtÜberschrift"), 0, 240, kWidthTwips, 600);
    heading->setFont(ui::HeadingFont(19.5, false));
    heading->setAlignment(Qt::AlignCenter);

    boxes_ = components::MakeLetterRows(this, kRows);
    for (QLineEdit* box : boxes_) {
        box->setReadOnly(true);
        box->installEventFilter(this);
        // Read-only boxes get no caret: the box that takes the next letter is highlighted.
        box->setStyleSheet(
            QStringLiteral("QLineEdit:focus { background: palette(highlight); color: "
                           "palette(highlighted-text); }"));
    }

    buttons_ = components::MakeEditorButtons(*this, "Random", 450, 2880, 2670);
    connect(buttons_.Ok, &QPushButton::clicked, this, &frmNewReflektor::cmdFertig_Click);
    connect(buttons_.Random, &QPushButton::clicked, this, &frmNewReflektor::Random_Click);

    ui::CentreOnScreen(*this);
}

bool frmNewReflektor::eventFilter(QObject* watched, QEvent* event) {
    const std::optional<char32_t> key = components::TypedKey(*event);
    if (!key) return QDialog::eventFilter(watched, event);
    for (int box = 0; box < kLetters; ++box) {
        if (watched != boxes_[box]) continue;
        const ReflectorBoxKeyOutcome outcome = ReflectorBoxKey(editedReflector_, box, *key);
        if (outcome.Changed) ShowPairs();
        if (outcome.FocusBox) boxes_[*outcome.FocusBox]->setFocus();
        if (*key != kBackspaceKey) RefreshEditorOk();
        // The key ends here, so the box does not handle it a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmNewReflektor::ShowPairs() {
    // Every box is rewritten, because a pair shows in two boxes and one key can therefore change
    // more than the box it was typed in.
    for (int box = 0; box < kLetters; ++box) {
        boxes_[box]->setText(QString::fromStdString(ReflectorBoxText(editedReflector_, box)));
    }
}

// OK waits while a draw runs: the pairs are about to be replaced.
void frmNewReflektor::RefreshEditorOk() {
    buttons_.Ok->setEnabled(!drawing_ && ReflectorEditorOkEnabled(editedReflector_));
}

void frmNewReflektor::Random_Click() {
    const KeyBytes pool = context_.State.Console.EntropyPool;
    // Drawn into a separate object, so that a draw that does not complete leaves the pairs on
    // screen untouched.
    EditedReflector drawn = EmptyEditedReflector();
    const bool drew = components::RunDraw(*this, drawing_, buttons_, [&](const auto& betweenBytes) {
        DrawRandomReflector(drawn, context_.State.Generator, pool, betweenBytes);
    });
    if (!drew) return;
    editedReflector_ = drawn;
    ShowPairs();
    RefreshEditorOk();
}

void frmNewReflektor::cmdFertig_Click() {
    if (!ReflectorEditorOkEnabled(editedReflector_)) return;
    ConsoleState& console = context_.State.Console;
    console.Operation = FileOperation::Reflector;
    owner_.SaveToChosenFile([this, &console] {
        return ChosenFileBytes(FileOperation::Reflector, console, RotorWiring{}, editedReflector_);
    });
    console.Operation = FileOperation::None;
}

}  // namespace vexmal
