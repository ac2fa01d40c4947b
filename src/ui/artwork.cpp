/*
 * Turns the SVG drawings among the program's resources into pixmaps and reports the size each was
 * drawn for. A request is first mapped to a resource path, by picture or by letter, and the path
 * then goes to Render for pixels or to DrawnSize for a size. Only RenderArtwork looks for a
 * ready-made bitmap first and draws when none fits. No state is kept between calls, so asking
 * twice for a drawn picture draws it twice.
 */
#include "ui/artwork.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "ui/twips.h"

namespace vexmal::ui {

namespace {

// The switch has no default, so a compiler can warn when a new Artwork value lacks its case. A
// value outside the enum gives an empty path, which Render answers with a null pixmap and
// DrawnSize with an empty size.
QString ResourcePath(Artwork artwork) {
    switch (artwork) {
        case Artwork::Splash:
            return QStringLiteral(":/art/splash.svg");
        case Artwork::MachineClosed:
            return QStringLiteral(":/art/machine_closed.svg");
        case Artwork::MachineOpen:
            return QStringLiteral(":/art/machine_open.svg");
        case Artwork::RotorsInMachine:
            return QStringLiteral(":/art/part_rotors.svg");
        case Artwork::ReflectorInMachine:
            return QStringLiteral(":/art/part_reflector.svg");
        case Artwork::EntryWheelInMachine:
            return QStringLiteral(":/art/part_entry.svg");
        case Artwork::LockLeft:
            return QStringLiteral(":/art/lock_left.svg");
        case Artwork::LockRight:
            return QStringLiteral(":/art/lock_right.svg");
        case Artwork::RotorPhoto:
            return QStringLiteral(":/art/photo_rotor.svg");
        case Artwork::ReflectorPhoto:
            return QStringLiteral(":/art/photo_reflector.svg");
        case Artwork::EntryWheelPhoto:
            return QStringLiteral(":/art/photo_entry.svg");
        case Artwork::Icon:
            return QStringLiteral(":/art/icon.svg");
        case Artwork::FourthWheel:
            return QStringLiteral(":/art/fourth_wheel.svg");
        case Artwork::PlateM3:
            return QStringLiteral(":/art/plate_m3.svg");
        case Artwork::PlateM4:
            return QStringLiteral(":/art/plate_m4.svg");
    }
    return {};
}

// Capitals only: 'a' is refused just like a digit.
bool IsLetter(char letter) {
    return letter >= 'A' && letter <= 'Z';
}

// The file name starts with the folder's name less its last letter: "keys" and 'A' give
// ":/art/keys/key_A.svg".
QString LetterPath(const char* folder, char letter) {
    return QStringLiteral(":/art/%1/%2_%3.svg")
        .arg(QLatin1String(folder), QLatin1String(folder).chopped(1), QChar(letter));
}

QPixmap Render(QSvgRenderer& renderer, QSize logicalSize, qreal devicePixelRatio) {
    if (!renderer.isValid() || logicalSize.isEmpty() || devicePixelRatio <= 0) return {};
    // The pixmap holds device pixels: 100 x 40 at ratio 1.5 is 150 x 60. Its ratio is set before
    // the painter opens, so the painter works in logical units and the drawing fills the logical
    // size. The transparent fill is needed because a new pixmap's contents are undefined.
    QPixmap pixmap(logicalSize * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(logicalSize)));
    return pixmap;
}

QPixmap Render(const QString& resource, QSize logicalSize, qreal devicePixelRatio) {
    if (resource.isEmpty() || logicalSize.isEmpty() || devicePixelRatio <= 0) return {};
    QSvgRenderer renderer(resource);
    return Render(renderer, logicalSize, devicePixelRatio);
}

// The drawings are made in twips, a logical pixel being 15 of them.
QSize DrawnSize(const QString& resource) {
    if (resource.isEmpty()) return {};
    // The view box gives the size in twips: the splash's 5370 x 5355 becomes 358 x 357 pixels.
    const QRectF box = QSvgRenderer(resource).viewBoxF();
    return {qRound(box.width() / kTwipsPerPixel), qRound(box.height() / kTwipsPerPixel)};
}

}  // namespace

QPixmap RenderArtwork(Artwork artwork, QSize logicalSize, qreal devicePixelRatio) {
    // Most requests may have no bitmap, which is no error: the vector picture serves instead.
    const QString prerendered = PrerenderedPath(artwork, logicalSize, devicePixelRatio);
    if (QFile::exists(prerendered)) {
        QImage image(prerendered);
        // A ratio near a step's may still round to other pixels.
        if (image.size() == logicalSize * devicePixelRatio) {
            // The bitmap holds device pixels, so without its ratio it would be shown too large on
            // a scaled screen.
            image.setDevicePixelRatio(devicePixelRatio);
            return QPixmap::fromImage(std::move(image));
        }
    }
    return DrawArtwork(artwork, logicalSize, devicePixelRatio);
}

QPixmap DrawArtwork(Artwork artwork, QSize logicalSize, qreal devicePixelRatio) {
    return Render(ResourcePath(artwork), logicalSize, devicePixelRatio);
}

// The ratio goes into the name in whole hundredths: the splash at 358 x 357 and 1.25 is
// ":/prerendered/splash_358x357_125.bmp". A ratio of 1.254 gives the same name but needs 449
// pixels across, not 448, which is why RenderArtwork compares sizes too.
QString PrerenderedPath(Artwork artwork, QSize logicalSize, qreal devicePixelRatio) {
    return QStringLiteral(":/prerendered/%1_%2x%3_%4.bmp")
        .arg(QFileInfo(ResourcePath(artwork)).baseName())
        .arg(logicalSize.width())
        .arg(logicalSize.height())
        .arg(qRound(devicePixelRatio * 100));
}

QIcon ProgramIcon() {
    // Read once for every size: reading the drawing costs more than drawing it small.
    QSvgRenderer renderer(ResourcePath(Artwork::Icon));
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        // Ratio 1.0 makes each side a count of real pixels.
        icon.addPixmap(Render(renderer, QSize(side, side), 1.0));
    }
    return icon;
}

QSize ArtworkSize(Artwork artwork) {
    return DrawnSize(ResourcePath(artwork));
}

QPixmap RenderKeyPressed(char letter, QSize logicalSize, qreal devicePixelRatio) {
    if (!IsLetter(letter)) return {};
    return Render(LetterPath("keys", letter), logicalSize, devicePixelRatio);
}

QPixmap RenderLampLit(char letter, QSize logicalSize, qreal devicePixelRatio) {
    if (!IsLetter(letter)) return {};
    return Render(LetterPath("lamps", letter), logicalSize, devicePixelRatio);
}

QSize KeyPressedSize(char letter) {
    // The refused case gives an invalid size, which counts as empty, so passing it on to
    // RenderKeyPressed still yields a null pixmap.
    return IsLetter(letter) ? DrawnSize(LetterPath("keys", letter)) : QSize();
}

QSize LampLitSize(char letter) {
    return IsLetter(letter) ? DrawnSize(LetterPath("lamps", letter)) : QSize();
}

}  // namespace vexmal::ui
