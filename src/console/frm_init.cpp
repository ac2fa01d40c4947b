#include "console/frm_init.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "state/program_state.h"
#include "ui/artwork.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

frmInit::frmInit(ProgramState& state, std::function<void()> onOk, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmInit");
    setWindowTitle(" Simulateur ENIGMA Vexmal");
    setFixedSize(ui::PxSize(5370, 5355));

    anzeige1_ = new QLabel(this);
    anzeige1_->setObjectName("Anzeige1");
    anzeige1_->setGeometry(rect());
    anzeige1_->setPixmap(ui::RenderArtwork(ui::Artwork::Splash, size(), devicePixelRatioF()));
    anzeige1_->setScaledContents(true);

    bezeichnung1_ = ui::Place(new QLabel(" Simulateur ENIGMA Vexmal", this), "Bezeichnung1", 0, 120,
                              5370, 1500);
    bezeichnung1_->setAttribute(Qt::WA_TranslucentBackground);
    bezeichnung1_->setFont(QFont("Arial", 30));
    bezeichnung1_->setWordWrap(true);
    bezeichnung1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    bezeichnung1_->setStyleSheet("color: #2b1a0e; background: transparent;");

    befehl1_ = ui::Place(new QPushButton("&OK", this), "Befehl1", 2085, 4770, 1200, 450);
    befehl1_->setDefault(true);
    connect(befehl1_, &QPushButton::clicked, this, [onOk = std::move(onOk)] { onOk(); });

    state.Console.InitialDirectory = QDir::currentPath().toStdString();
    state.Console.HelpFilePath = state.Console.InitialDirectory + "/enigma.hlp";
    ui::CentreOnScreen(*this);
}

void frmInit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    befehl1_->setFocus();
}

}  // namespace vexmal
