#pragma once

#include <QPixmap>
#include <QSize>

namespace vexmal::ui {

enum class Artwork { Splash, MachineClosed };

// Renders one of the compiled-in vector pictures at the given logical size, sharp at the
// device pixel ratio.
QPixmap RenderArtwork(Artwork artwork, QSize logicalSize, qreal devicePixelRatio);

}  // namespace vexmal::ui
