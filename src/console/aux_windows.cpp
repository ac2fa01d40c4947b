#include "console/aux_windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/artwork.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

constexpr Qt::WindowFlags kFixedNoControlBox =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

void Grey(QWidget& window, QColor colour) {
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
}

const char kRequirementsText[] =
    "Vous devriez disposer du matériel suivant: \n\n un PC\nune carte graphique\n une résolution "
    "de 640*480, 800*600 ou 1024*768\n un système Microsoft Windows 32 bits (98/2000/XP/Vista)\n\n"
    "il se peut qu'avec une autre configuration ce logiciel fonctionne quand même, mais avec moins "
    "d'options";

struct PartLayout {
    const char* name;
    const char* caption;
    int width, height;
    int closeX, closeY, closeWidth, closeHeight;
    bool closeIsDefault;
    ui::Artwork picture;
    bool showsMainWindow;
};

// clang-format off
PartLayout LayoutOf(MachinePart part) {
    switch (part) {
        case MachinePart::Rotor:
            return {"frmRotor", "Un rotor", 2475, 5820, 360, 5280, 1575, 495, false,
                    ui::Artwork::RotorPhoto, true};
        case MachinePart::Reflector:
            return {"frmReflektor", "Un réflecteur", 3825, 5745, 1080, 5160, 1695, 495, true,
                    ui::Artwork::ReflectorPhoto, true};
        case MachinePart::EntryWheel:
            break;
    }
    return {"frmAnfangsperm", "Entrée des rotors", 3345, 4020, 840, 3600, 1335, 375, true,
            ui::Artwork::EntryWheelPhoto, false};
}
// clang-format on

}  // namespace

frmRequirements::frmRequirements(QWidget* parent) : QDialog(parent) {
    setObjectName("frmRequirements");
    setWindowTitle(QString::fromUtf8("Configuration nécessaire"));
    resize(ui::PxSize(7380, 4470));
    Grey(*this, QColor(192, 192, 192));

    auto* heading = ui::Place(
        new QLabel(QString::fromUtf8("Configuration nécessaire pour ce programme :"), this),
        "lblHeading", 120, 120, 7140, 480);
    heading->setFont(ui::HeadingFont(15, false));
    heading->setAlignment(Qt::AlignCenter);

    auto* requirements = ui::Place(new QLabel(this), "Requirements", 360, 720, 6660, 2760);
    requirements->setWordWrap(true);
    requirements->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    requirements->setText(QString::fromUtf8(kRequirementsText));

    auto* ok = ui::Place(new QPushButton("OK", this), "Ok(0)", 3090, 3600, 1200, 450);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ui::CentreOnScreen(*this);
}

void frmRequirements::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    findChild<QPushButton*>("Ok(0)")->setFocus();
}

FrmInfo::FrmInfo(QWidget* parent) : QDialog(parent, kFixedNoControlBox) {
    setObjectName("FrmInfo");
    setWindowTitle("Info");
    setFixedSize(ui::PxSize(7530, 4185));
    Grey(*this, QColor(224, 224, 224));

    auto* title = ui::Place(new QLabel("ENIGMA Vexmal", this), "lblTitle", 120, 150, 7290, 600);
    title->setFont(ui::HeadingFont(19.5, true));
    title->setAlignment(Qt::AlignCenter);

    auto* subtitle = ui::Place(new QLabel("Chiffrierverfahren der Kodiermaschine Enigma", this),
                               "lblSubtitle", 360, 900, 6810, 960);
    subtitle->setFont(ui::HeadingFont(15, true));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    subtitle->setFrameShape(QFrame::Box);

    const char* credits[] = {
        "Simulateur de la machine à trois rotors, écrit en C++ avec Qt.",
        "Rotors I à V et réflecteurs B et C aux câblages historiques.",
        "Logiciel libre de l'équipe Vexmal, sans garantie d'aucune sorte.",
    };
    for (int line = 0; line < 3; ++line) {
        auto* credit =
            ui::Place(new QLabel(QString::fromUtf8(credits[line]), this),
                      QStringLiteral("lblCredit(%1)").arg(line), 360, 2040 + line * 330, 6810, 300);
        credit->setAlignment(Qt::AlignCenter);
    }

    auto* ok = ui::Place(new QPushButton("&OK", this), "Befehl1", 3165, 3240, 1200, 450);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);  // Esc rejects: the cancel button
    QApplication::restoreOverrideCursor();
    ui::CentreOnScreen(*this);
}

PartPictureWindow::PartPictureWindow(MachinePart part, QWidget* parent,
                                     std::function<void()> showMainWindow)
    : QDialog(parent, kFixedNoControlBox) {
    const PartLayout layout = LayoutOf(part);
    setObjectName(layout.name);
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFixedSize(ui::PxSize(layout.width, layout.height));
    if (layout.showsMainWindow) onClose_ = std::move(showMainWindow);
    closesOnEscape_ = layout.closeIsDefault;

    auto* picture = new QLabel(this);
    picture->setObjectName("Picture");
    picture->setGeometry(rect());
    picture->setPixmap(ui::RenderArtwork(layout.picture, size(), devicePixelRatioF()));
    picture->setScaledContents(true);

    auto* close = ui::Place(new QPushButton("Fermer", this), "cmdClose", layout.closeX,
                            layout.closeY, layout.closeWidth, layout.closeHeight);
    close->setDefault(layout.closeIsDefault);
    close->setAutoDefault(layout.closeIsDefault);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    QApplication::restoreOverrideCursor();
    ui::CentreOnScreen(*this);
}

void PartPictureWindow::keyPressEvent(QKeyEvent* event) {
    // Only a window whose "Fermer" is also its cancel button closes on Escape.
    if (event->key() == Qt::Key_Escape && !closesOnEscape_) return;
    QDialog::keyPressEvent(event);
}

void PartPictureWindow::done(int result) {
    QDialog::done(result);
    if (onClose_) onClose_();
}

}  // namespace vexmal
