/*
 * Builds a small fixed-size dialog with one row per custom rotor, holding its wiring and notch
 * letters, and a last row for the reflector. The constructor creates the labels once, leaves the
 * value labels blank and keeps pointers to them; ShowTexts then fills them and may be called
 * again, since it only replaces text. The labels are children of the dialog, so Qt frees them with
 * it and the stored pointers need no deletion.
 */
#include "keygen/frm_result.h"

#include <QLabel>
#include <QPushButton>

#include "keygen/keygen_controls.h"
#include "settings/letter_dials.h"
#include "ui/twips.h"
#include "ui/window_util.h"

namespace vexmal {

namespace {

constexpr int kWidthTwips = 7230;
constexpr int kHeightTwips = 3300;

// Rows in twips: one per custom rotor, then the reflector.
constexpr int kFirstRowY = 360;
// Exceeds kRowHeight by 135 twips, the gap between rows. With three rotors the reflector row
// starts at 360 + 3 * 420 = 1620 and ends at 1905, clear of the button at 2370.
constexpr int kRowStep = 420;
constexpr int kRowHeight = 285;
constexpr int kCaptionX = 240;
constexpr int kCaptionW = 1710;
constexpr int kValueX = 2010;
constexpr int kValueW = 3120;
// The second caption ends at 5280 + 900 = 6180, exactly where the notch column starts, so moving
// or widening one means adjusting the other.
constexpr int kWindowCaptionX = 5280;
constexpr int kWindowCaptionW = 900;
constexpr int kNotchX = 6180;
constexpr int kNotchW = 780;

// Deliberately written without a space before the second caption's colon.
constexpr std::array<const char*, kCustomRotorCount> kRotorCaptions{
    "Rotor perso 1 :", "Rotor perso 2:", "Rotor perso 3 :"};

QLabel* AddLabel(QWidget& window, const QString& name, const QString& text, int x, int y, int w) {
    auto* label = ui::Place(new QLabel(text, &window), name, x, y, w, kRowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

}  // namespace

frmResult::frmResult(QWidget* parent) : QDialog(parent) {
    setObjectName("frmResult");
    ui::MakeFixedDialog(*this, QStringLiteral("Création des rotors et du réflecteur"), kWidthTwips,
                        kHeightTwips);
    const QFont valueFont = keygen::ValueFont();
    int labelNumber = 1;
    // The counter is captured by reference, so object names follow the order of the calls: Label1
    // and Label2 in the first row, up to Label7 for the reflector.
    const auto captionName = [&labelNumber] {
        return QStringLiteral("Label%1").arg(labelNumber++);
    };
    for (int n = 0; n < kCustomRotorCount; ++n) {
        const int y = kFirstRowY + kRowStep * n;
        AddLabel(*this, captionName(), QString::fromUtf8(kRotorCaptions[n]), kCaptionX, y,
                 kCaptionW);
        wirings_[n] = AddLabel(*this, QStringLiteral("Z%1").arg(n + 1), {}, kValueX, y, kValueW);
        wirings_[n]->setFont(valueFont);
        AddLabel(*this, captionName(), QStringLiteral("Fenêtre :"), kWindowCaptionX, y,
                 kWindowCaptionW);
        notches_[n] = AddLabel(*this, QStringLiteral("N%1").arg(n + 1), {}, kNotchX, y, kNotchW);
        notches_[n]->setFont(valueFont);
    }
    const int reflectorY = kFirstRowY + kRowStep * kCustomRotorCount;
    AddLabel(*this, captionName(), QStringLiteral("Réflecteur perso :"), kCaptionX, reflectorY,
             kCaptionW);
    reflector_ = AddLabel(*this, "R1", {}, kValueX, reflectorY, kValueW);
    reflector_->setFont(valueFont);
    // Lets the user select a wiring with the mouse to copy it; the notch labels are not in this
    // list.
    for (QLabel* value : {wirings_[0], wirings_[1], wirings_[2], reflector_}) {
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    auto* ok = ui::Place(new QPushButton("OK", this), "Command1", (kWidthTwips - 1500) / 2, 2370,
                         1500, 450);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    ui::CentreOnScreen(*this);
}

void frmResult::ShowTexts(const CreationResultTexts& texts) {
    for (int n = 0; n < kCustomRotorCount; ++n) {
        wirings_[n]->setText(QString::fromStdString(texts.RotorWirings[n]));
        notches_[n]->setText(QString::fromStdString(texts.NotchTexts[n]));
    }
    reflector_->setText(QString::fromStdString(texts.ReflectorWiring));
}

}  // namespace vexmal
