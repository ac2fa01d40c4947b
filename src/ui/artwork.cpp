#include "ui/artwork.h"

#include <QPainter>
#include <QSvgRenderer>

namespace vexmal::ui {

namespace {
const char* ResourcePath(Artwork artwork) {
    switch (artwork) {
        case Artwork::Splash: return ":/art/splash.svg";
        case Artwork::MachineClosed: return ":/art/machine_closed.svg";
    }
    return "";
}
}  // namespace

QPixmap RenderArtwork(Artwork artwork, QSize logicalSize, qreal devicePixelRatio) {
    QPixmap pixmap(logicalSize * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QString::fromLatin1(ResourcePath(artwork)));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(logicalSize)));
    return pixmap;
}

}  // namespace vexmal::ui
