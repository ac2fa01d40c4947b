#include "console/machine_controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/letters.h"

namespace vexmal {

// --- ThumbWheel ------------------------------------------------------------------------------

void ThumbWheel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    dragStartY_ = qRound(event->position().y());
    event->accept();
}

void ThumbWheel::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    // Upwards turns forward; the part of a step not yet dragged carries on.
    const int moved = dragStartY_ - qRound(event->position().y());
    const int letters = moved / kDragPerLetter;
    if (letters == 0) return;
    dragStartY_ -= letters * kDragPerLetter;
    Q_EMIT turned(letters);
}

void ThumbWheel::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    event->accept();
}

void ThumbWheel::wheelEvent(QWheelEvent* event) {
    // A notch is 120; finer wheels and touchpads add up to whole notches.
    constexpr int kNotch = 120;
    wheelRemainder_ += event->angleDelta().y();
    const int letters = wheelRemainder_ / kNotch;
    wheelRemainder_ -= letters * kNotch;
    if (letters != 0) Q_EMIT turned(letters);
    event->accept();
}

// --- PlugStrip -------------------------------------------------------------------------------

namespace {

// The strip's place on the drawing and its sockets, in twips, as the artwork draws them: a
// column of two sockets for each letter A..Z, and the front rail above where cables loop over.
constexpr QRectF kStripTwips(230, 6030, 5330, 480);
constexpr double kFirstColumnX = 380;
constexpr double kColumnSpan = 201.2;
constexpr double kPlugTop = 6282;
constexpr double kPlugBottom = 6462;
constexpr double kPlugHalfWidth = 50;

// Cable colours, one to a cable in the order of the letters.
constexpr std::array<QRgb, 13> kCableColours{
    0xff8a1b12, 0xff1f4f8f, 0xff2f7d32, 0xffb8860b, 0xff6a1b9a, 0xff00838f, 0xffc2185b,
    0xff5d4037, 0xffef6c00, 0xff455a64, 0xff9e9d24, 0xff283593, 0xff4e342e};

double ColumnX(int letter) {
    return kFirstColumnX + letter * kColumnSpan;
}

}  // namespace

PlugStrip::PlugStrip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlugStrip::SetCables(std::vector<std::pair<int, int>> cables) {
    if (cables == cables_) return;
    cables_ = std::move(cables);
    update();
}

void PlugStrip::paintEvent(QPaintEvent* /*event*/) {
    if (cables_.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / kStripTwips.width(), height() / kStripTwips.height());
    painter.translate(-kStripTwips.topLeft());
    for (std::size_t n = 0; n < cables_.size(); ++n) {
        const QColor colour = QColor::fromRgb(kCableColours[n % kCableColours.size()]);
        const double a = ColumnX(cables_[n].first);
        const double b = ColumnX(cables_[n].second);
        // The cable leaves the top of both plugs and loops over the front rail, higher the
        // farther apart its letters are.
        const double rise = std::min(190.0, 70.0 + std::abs(b - a) * 0.04);
        QPainterPath cable(QPointF(a, kPlugTop + 10));
        cable.cubicTo(QPointF(a, kPlugTop - rise), QPointF(b, kPlugTop - rise),
                      QPointF(b, kPlugTop + 10));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 0, 0, 150), 46, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(cable.translated(10, 16));
        painter.setPen(QPen(colour.darker(130), 38, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(cable);
        painter.setPen(QPen(colour.lighter(140), 10, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(cable.translated(-8, -8));
        for (double x : {a, b}) {
            const QRectF plug(x - kPlugHalfWidth, kPlugTop, 2 * kPlugHalfWidth,
                              kPlugBottom - kPlugTop);
            painter.setPen(QPen(QColor(0x0a, 0x0a, 0x0a), 8));
            painter.setBrush(colour.darker(170));
            painter.drawRoundedRect(plug, 22, 22);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour.lighter(120));
            painter.drawRoundedRect(plug.adjusted(18, 18, -18, -110), 10, 10);
        }
    }
}

// --- RotorsInMachine -------------------------------------------------------------------------

namespace {

// The picture's place and each rotor's letter ring on it, in twips, as the artwork draws them:
// three rotors side by side from the left, each ring a band 27 % of the rotor's width that
// starts after its thumbwheel (22 %).
constexpr QRectF kPictureTwips(1440, 360, 1755, 2055);
constexpr double kRotorWidth = 1755.0 / 3 - 36;
constexpr double kRingTop = 430;
constexpr double kRingBottom = 2315;
constexpr double kLetterSize = 110;
constexpr double kLetterBaseline = 36;
constexpr int kLettersEachSide = 4;

double RingCentreX(int fromLeft) {
    const double rotorX = kPictureTwips.x() + fromLeft * (1755.0 / 3) + 18;
    return rotorX + kRotorWidth * 0.22 + kRotorWidth * 0.27 / 2;
}

}  // namespace

void RotorsInMachine::SetLetters(const std::array<char, 3>& byControlIndex) {
    if (byControlIndex == letters_) return;
    letters_ = byControlIndex;
    update();
}

void RotorsInMachine::paintEvent(QPaintEvent* event) {
    ui::ClickableLabel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(width() / kPictureTwips.width(), height() / kPictureTwips.height());
    painter.translate(-kPictureTwips.topLeft());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(static_cast<int>(kLetterSize));
    painter.setFont(font);
    painter.setPen(QColor(0x1c, 0x1a, 0x14));
    const double centreY = (kRingTop + kRingBottom) / 2;
    const double radius = (kRingBottom - kRingTop) / 2;
    for (int fromLeft = 0; fromLeft < 3; ++fromLeft) {
        const int position = letters_[2 - fromLeft] - 'A';
        for (int i = -kLettersEachSide; i <= kLettersEachSide; ++i) {
            // Letters further round the ring are seen foreshortened.
            const double angle = i * 2 * std::numbers::pi / 26;
            const QString letter(QChar('A' + WrapLetter(position + i)));
            painter.save();
            painter.translate(RingCentreX(fromLeft), centreY + radius * std::sin(angle));
            painter.scale(1, std::cos(angle));
            const double width = painter.fontMetrics().horizontalAdvance(letter);
            painter.drawText(QPointF(-width / 2, kLetterBaseline), letter);
            painter.restore();
        }
    }
}

}  // namespace vexmal
