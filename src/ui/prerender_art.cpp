// Draws the pictures whose drawing would hold up the program's start, the splash at every zoom
// step, into files beside a resource file that lists them, for the program to take as they are
// (RenderArtwork). Uncompressed BMP: packed by the resource compiler they take no more room than
// PNG, and read in less than half the time. Run at the build:
//
//   vexmal_prerender_art FOLDER      (writes FOLDER/prerendered.qrc and its pictures)

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "ui/artwork.h"
#include "ui/zoom.h"

int main(int argc, char* argv[]) {
    // The drawings' lettering needs the fonts of an application.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QFile list(folder.filePath(QStringLiteral("prerendered.qrc")));
    if (!folder.mkpath(QStringLiteral(".")) || !list.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], argv[1]);
        return 1;
    }
    QTextStream qrc(&list);
    qrc << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/prerendered\">\n";
    using vexmal::ui::Artwork;
    const QSize size = vexmal::ui::ArtworkSize(Artwork::Splash);
    for (const int percent : vexmal::ui::kZoomSteps) {
        const qreal ratio = percent / 100.0;
        const QString name =
            QFileInfo(vexmal::ui::PrerenderedPath(Artwork::Splash, size, ratio)).fileName();
        if (!vexmal::ui::DrawArtwork(Artwork::Splash, size, ratio).save(folder.filePath(name))) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(name));
            return 1;
        }
        qrc << "    <file>" << name << "</file>\n";
    }
    qrc << "  </qresource>\n</RCC>\n";
    return 0;
}
