#include "core/machine.h"
#include "console/frm_enigma.h"

#include <QLabel>

#include "console/program_state.h"
#include "ui/artwork.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

using ui::PxRect;

namespace {
constexpr int kClientWidth = 8835;
constexpr int kClientHeight = 6510;
constexpr int kDrawingWidth = 5800;

struct RotorWindowPlace {
    int x;
    int y;
};
// Control index order: right, middle, left.
constexpr std::array<RotorWindowPlace, 3> kRotorWindowPlaces{{{2760, 1800}, {2190, 1800}, {1600, 1800}}};
}  // namespace

frmEnigma::frmEnigma(ProgramState& state, QWidget* parent) : QMainWindow(parent), state_(state) {
    setObjectName("frmEnigma");
    setWindowTitle("Simulateur Enigma");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    client_ = new QWidget(this);
    client_->setObjectName("frmEnigmaClient");
    client_->setFixedSize(ui::PxSize(kClientWidth, kClientHeight));
    client_->setAutoFillBackground(true);
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    client_->setPalette(palette);
    setCentralWidget(client_);

    machinePicture_ = new QLabel(client_);
    machinePicture_->setObjectName("MachinePicture");
    machinePicture_->setGeometry(PxRect(0, 0, kDrawingWidth, kClientHeight));
    machinePicture_->setPixmap(ui::RenderArtwork(ui::Artwork::MachineClosed,
                                                 machinePicture_->size(), devicePixelRatioF()));

    QFont rotorFont = font();
    rotorFont.setBold(true);
    for (int k = 0; k < 3; ++k) {
        QLabel* label = new QLabel(client_);
        label->setObjectName(QStringLiteral("Rotor_Window(%1)").arg(k));
        label->setGeometry(PxRect(kRotorWindowPlaces[k].x, kRotorWindowPlaces[k].y, 255, 230));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(rotorFont);
        label->setAutoFillBackground(true);
        rotorWindow_[k] = label;
    }

    setFixedSize(sizeHint());
    InitMachineTables(state_.Machine);
    state_.Machine.PositionsChanged = [this] { ShowRotorPositions(); };
    ShowRotorPositions();
    ui::CentreOnScreen(*this);
}

frmEnigma::~frmEnigma() { state_.Machine.PositionsChanged = nullptr; }

void frmEnigma::ShowRotorPositions() {
    for (RotorSlot slot : kSlotsRightToLeft) {
        rotorWindow_[ControlIndex(slot)]->setText(
            QString::fromStdString(" " + IndexToLetter(state_.Machine.Position(slot))));
    }
}

}  // namespace vexmal
