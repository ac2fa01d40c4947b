#include "components/frm_open_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "components/component_widgets.h"
#include "components/component_windows.h"
#include "state/program_state.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {
constexpr int kButtonWidth = 1335;
constexpr int kButtonHeight = 495;
// OK and Annuler sit here in every shape; the reduced plaintext window does not reach them.
constexpr int kOkCancelTop = 2520;
}  // namespace

frmOpenDialog::frmOpenDialog(ComponentWindows& owner, ui::AppContext context, QWidget* parent)
    : QDialog(parent), owner_(owner), context_(context) {
    setObjectName("frmOpenDialog");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);

    heading_ = ui::Place(new QLabel("Charger rotor ..?", this), QString::fromUtf8("lblÜberschrift"),
                         120, 240, 3500, 420);
    QFont bold = heading_->font();
    bold.setPointSize(12);
    bold.setBold(true);
    heading_->setFont(bold);
    heading_->setAlignment(Qt::AlignCenter);
    heading_->hide();

    for (int i = 0; i < 3; ++i) {
        auto* option =
            ui::Place(new QRadioButton(QStringLiteral("Rotor perso &%1").arg(i + 1), this),
                      QStringLiteral("Rotor(%1)").arg(i), 840, 840 + 420 * i, 2400, 330);
        option->hide();
        option->setEnabled(false);
        connect(option, &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked) chosenCustomSlot_ = i + 1;
        });
        rotor_[i] = option;
    }
    rotor_[0]->setChecked(true);

    yes_ = ui::Place(new QPushButton("Oui", this), "cmdYes", 480, 960, kButtonWidth, kButtonHeight);
    no_ = ui::Place(new QPushButton("Non", this), "cmdNo", 2000, 960, kButtonWidth, kButtonHeight);
    ok_ = ui::Place(new QPushButton("OK", this), "cmdOk", 360, kOkCancelTop, kButtonWidth,
                    kButtonHeight);
    cancel_ = ui::Place(new QPushButton("Annuler", this), "cmdCancel", 2040, kOkCancelTop,
                        kButtonWidth, kButtonHeight);
    yes_->hide();
    no_->hide();
    for (QPushButton* button : {yes_, no_}) button->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &frmOpenDialog::cmdOk_Click);
    connect(cancel_, &QPushButton::clicked, this, &frmOpenDialog::reject);
    connect(yes_, &QPushButton::clicked, this, &frmOpenDialog::cmdYes_Click);
    connect(no_, &QPushButton::clicked, this, &frmOpenDialog::cmdNo_Click);

    switch (context_.State.Console.Operation) {
        case FileOperation::Rotor:
            ShapeForRotor();
            break;
        case FileOperation::Reflector:
            ShapeForReflector();
            break;
        case FileOperation::LoadPlainText:
            ShapeForPlaintext();
            break;
        default:
            break;
    }
    ui::CentreOnScreen(*this);
}

void frmOpenDialog::ShapeForRotor() {
    setWindowTitle("Charger Rotor");
    setFixedSize(ui::PxSize(3740, 3500));
    heading_->show();
    for (QRadioButton* option : rotor_) {
        option->show();
        option->setEnabled(true);
    }
    ok_->setDefault(true);
    setTabOrder(ok_, cancel_);
    setTabOrder(cancel_, rotor_[0]);
    ok_->setFocus();
}

void frmOpenDialog::ShapeForReflector() {
    // There is one custom reflector, so there is nothing to ask: the window never appears and
    // opens the file dialog as soon as it is shown.
    setWindowTitle(QString());
    setAttribute(Qt::WA_DontShowOnScreen);
    ok_->hide();
    cancel_->hide();
    loadsOnShow_ = true;
}

void frmOpenDialog::ShapeForPlaintext() {
    setWindowTitle("Ouvrir texte");
    setFixedSize(ui::PxSize(3700, 1900));
    heading_->setText("Simulation lente ?");
    heading_->show();
    yes_->show();
    no_->show();
    yes_->setDefault(true);
    setTabOrder(yes_, no_);
    ok_->setFocusPolicy(Qt::NoFocus);
    cancel_->setFocusPolicy(Qt::NoFocus);
    yes_->setFocus();
}

void frmOpenDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!loadsOnShow_) return;
    loadsOnShow_ = false;
    // Once the modal loop runs, so that closing ends it.
    QTimer::singleShot(0, this, [this] {
        cmdOk_Click();
        reject();
    });
}

void frmOpenDialog::cmdOk_Click() {
    const std::string path = owner_.AskOpenFileName(context_.State.Console.Operation);
    // A successful load closes the file windows; otherwise this one stays for another try.
    if (!path.empty()) owner_.LoadChosenFile(path, chosenCustomSlot_);
}

void frmOpenDialog::cmdYes_Click() {
    context_.State.Console.Playback = PlaybackMode::Slow;
    cmdOk_Click();
    reject();
}

void frmOpenDialog::cmdNo_Click() {
    ConsoleState& console = context_.State.Console;
    console.Playback = PlaybackMode::Fast;
    const std::string path = owner_.AskOpenFileName(console.Operation);
    // Fast mode only for a text that will play: a cancelled or failed load goes back to the
    // default, which also keeps typed letters showing in the panes.
    if (path.empty() || owner_.LoadChosenFile(path, chosenCustomSlot_) != LoadOutcome::Loaded) {
        console.Playback = PlaybackMode::Slow;
    }
    reject();
}

}  // namespace vexmal
