#include "components/frm_new_rotor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/component_widgets.h"
#include "components/component_windows.h"
#include "state/program_state.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {
constexpr int kWidthTwips = 7350;
constexpr int kHeightTwips = 4365;
constexpr components::LetterRowGeometry kRows{360, 255, 240, 300, 1080, 1440};

QString Text(const std::string& letter) {
    return QString::fromStdString(letter);
}
}  // namespace

frmNewRotor::frmNewRotor(ComponentWindows& owner, ui::AppContext context,
                         std::function<void()> showMainWindow, QWidget* parent)
    : QDialog(parent),
      owner_(owner),
      context_(context),
      showMainWindow_(std::move(showMainWindow)) {
    setObjectName("frmNewRotor");
    ui::MakeFixedDialog(*this, QString::fromUtf8("Enigma - Suppléments"), kWidthTwips,
                        kHeightTwips);
    setCursor(Qt::ArrowCursor);

    QLabel* heading = ui::Place(new QLabel("Créer nouveau rotor", this), "Bezeichnung1", 0, 240,
                                kWidthTwips, 600);
    heading->setFont(ui::HeadingFont(19.5, false));
    heading->setAlignment(Qt::AlignCenter);

    boxes_ = components::MakeLetterRows(this, kRows);
    for (int box = 0; box < kLetters; ++box) {
        boxes_[box]->installEventFilter(this);
        // Whatever changes the text, the box shows the entry's letter again.
        connect(boxes_[box], &QLineEdit::textChanged, this, [this, box] {
            const QString letter = Text(entry_.BoxLetters[box]);
            if (boxes_[box]->text() != letter) boxes_[box]->setText(letter);
            RefreshEditorOk();
        });
    }

    constexpr std::array<int, 2> kCaptionIndex{0, 2};
    for (int i = 0; i < 2; ++i) {
        auto* caption = ui::Place(
            new QLineEdit(QString::fromUtf8(i == 0 ? "Fenêtre 1:" : "Fenêtre 2:"), this),
            QStringLiteral("txtWindow(%1)").arg(kCaptionIndex[i]), 360 + 3000 * i, 2160, 1200, 300);
        caption->setReadOnly(true);
        caption->setFrame(false);
        caption->setFocusPolicy(Qt::NoFocus);
        QPalette grey = caption->palette();
        grey.setColor(QPalette::Base, grey.color(QPalette::Window));
        caption->setPalette(grey);

        auto* letter = ui::Place(new QLineEdit(this), QStringLiteral("txtInhalt(%1)").arg(i),
                                 1620 + 3000 * i, 2130, 360, 360);
        letter->setMaxLength(1);
        letter->setAlignment(Qt::AlignCenter);
        letter->installEventFilter(this);
        connect(letter, &QLineEdit::textChanged, this, [this, i] {
            const QString shown = Text(entry_.WindowLetters[i]);
            if (windowLetters_[i]->text() != shown) windowLetters_[i]->setText(shown);
            RefreshEditorOk();
        });
        windowLetters_[i] = letter;
    }

    buttons_ = components::MakeEditorButtons(*this, "Command1", 360, 3240, 2460);
    connect(buttons_.Ok, &QPushButton::clicked, this, &frmNewRotor::cmdFertig_Click);
    connect(buttons_.Random, &QPushButton::clicked, this, &frmNewRotor::Command1_Click);

    ui::CentreOnScreen(*this);
}

bool frmNewRotor::eventFilter(QObject* watched, QEvent* event) {
    const std::optional<char32_t> key = components::TypedKey(*event);
    if (!key) return QDialog::eventFilter(watched, event);
    for (int box = 0; box < kLetters; ++box) {
        if (watched != boxes_[box]) continue;
        OnBoxKey(box, *key);
        // The key is used up, so the line edit does not insert the character itself.
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched != windowLetters_[i]) continue;
        OnWindowLetterKey(i, *key);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmNewRotor::OnBoxKey(int box, char32_t key) {
    const RotorBoxKeyOutcome outcome = RotorBoxKey(entry_, box, key);
    // The entry already holds the new letter, so the textChanged handler accepts it and refreshes
    // OK.
    if (outcome.Changed) boxes_[box]->setText(Text(entry_.BoxLetters[box]));
    if (outcome.FocusBox) boxes_[*outcome.FocusBox]->setFocus();
}

void frmNewRotor::OnWindowLetterKey(int index, char32_t key) {
    entry_.WindowLetters[index] = WindowLetterAfterKey(key);
    windowLetters_[index]->setText(Text(entry_.WindowLetters[index]));
    // Called directly because setText with an unchanged text sends no textChanged.
    RefreshEditorOk();
}

// Expects entry_ to be complete: the handlers run after each changed box and compare it with the
// entry. The last call covers the case where no text changed.
void frmNewRotor::ShowEntry() {
    for (int box = 0; box < kLetters; ++box) boxes_[box]->setText(Text(entry_.BoxLetters[box]));
    for (int i = 0; i < 2; ++i) windowLetters_[i]->setText(Text(entry_.WindowLetters[i]));
    RefreshEditorOk();
}

// OK waits while a draw runs: the entry is about to be replaced.
void frmNewRotor::RefreshEditorOk() {
    buttons_.Ok->setEnabled(!drawing_ && RotorEditorOkEnabled(entry_));
}

void frmNewRotor::Command1_Click() {
    const KeyBytes pool = context_.State.Console.EntropyPool;
    // Drawn apart from entry_, so that an unfinished draw leaves the entry as it was.
    RotorEditorEntry drawn;
    const bool drew = components::RunDraw(*this, drawing_, buttons_, [&](const auto& betweenBytes) {
        DrawRandomRotor(drawn, context_.State.Generator, pool, betweenBytes);
    });
    if (!drew) return;
    // Must come before ShowEntry, or the boxes would be filled from the old entry.
    entry_ = std::move(drawn);
    ShowEntry();
}

void frmNewRotor::cmdFertig_Click() {
    const std::optional<RotorWiring> built = BuildEditedRotor(entry_);
    if (!built) return;
    editedRotor_ = *built;
    ConsoleState& console = context_.State.Console;
    console.Operation = FileOperation::Rotor;
    owner_.SaveToChosenFile([this, &console] {
        return ChosenFileBytes(FileOperation::Rotor, console, editedRotor_, EmptyEditedReflector());
    });
    console.Operation = FileOperation::None;
}

// Qt calls this for Escape and when a visible dialog is closed, so both ways out bring the main
// window back. The callback may be empty, hence the test.
void frmNewRotor::reject() {
    QDialog::reject();
    if (showMainWindow_) showMainWindow_();
}

}  // namespace vexmal
