/*
 * Checks the program's pictures by rendering them and looking at their pixels: size, coverage,
 * colour, and how well overlays fit the closed machine's drawing. Two tables give the expected
 * rectangles and sizes of the pictures, while keys and lamps take theirs from the keyboard layout.
 * Rectangles are in logical pixels but QImage is read in physical ones, so tests that look at a
 * region convert it with Physical first. Several tests also save what they rendered under the
 * shots directory, where it can be looked at by eye.
 */
#include "ui/artwork.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

#include "console/keyboard_layout.h"
#include "ui/twips.h"
#include "ui/zoom.h"

namespace vexmal {

namespace {

using ui::Artwork;

QRect PxRectOf(const TwipsRect& r) {
    return ui::PxRect(r.X, r.Y, r.Width, r.Height);
}

// Where the main window puts the pictures laid over its drawing, in twips.
struct Placement {
    Artwork artwork;
    const char* name;
    // Already in logical pixels: only the arguments given to ui::PxRect in the table are twips.
    QRect rect;
};
// Serves three tests: the size check of each picture, the scene of the opened machine and the lock
// comparison. A negative x, as for the open machine, starts the picture left of the drawing's
// edge, and the two plates share one rectangle.
const Placement kOnWindow[] = {
    {Artwork::MachineClosed, "machine_closed", ui::PxRect(0, 0, 5800, 6510)},
    {Artwork::MachineOpen, "machine_open", ui::PxRect(-190, 0, 6045, 4215)},
    {Artwork::RotorsInMachine, "part_rotors", ui::PxRect(1450, 360, 1755, 2055)},
    {Artwork::ReflectorInMachine, "part_reflector", ui::PxRect(800, 760, 675, 1425)},
    {Artwork::EntryWheelInMachine, "part_entry", ui::PxRect(3220, 930, 420, 1065)},
    {Artwork::LockLeft, "lock_left", ui::PxRect(600, 2025, 555, 510)},
    {Artwork::LockRight, "lock_right", ui::PxRect(3950, 2050, 645, 495)},
    {Artwork::FourthWheel, "fourth_wheel", ui::PxRect(940, 660, 645, 2040)},
    {Artwork::PlateM3, "plate_m3", ui::PxRect(3900, 1800, 610, 180)},
    {Artwork::PlateM4, "plate_m4", ui::PxRect(3900, 1800, 610, 180)},
};
// A picture with no place on the main window's drawing, so only its size is checked.
struct Standalone {
    Artwork artwork;
    const char* name;
    QSize size;
};
const Standalone kWindows[] = {
    {Artwork::Splash, "splash", ui::PxSize(5370, 5355)},
    {Artwork::RotorPhoto, "photo_rotor", ui::PxSize(2475, 5820)},
    {Artwork::ReflectorPhoto, "photo_reflector", ui::PxSize(3825, 5745)},
    {Artwork::EntryWheelPhoto, "photo_entry", ui::PxSize(3345, 4020)},
    {Artwork::Icon, "icon", QSize(256, 256)},
};

void SaveShot(const QPixmap& pixmap, const QString& name) {
    // mkpath also succeeds when the folder is already there, so each call can make it. A failed
    // QVERIFY2 marks the running test as failed but returns only from this helper; the caller
    // carries on.
    QDir().mkpath(VEXMAL_SHOTS_DIR "/art");
    QVERIFY2(pixmap.save(QStringLiteral(VEXMAL_SHOTS_DIR "/art/") + name), qPrintable(name));
}

int OpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Any alpha above zero counts, so a faint edge pixel weighs as much as a solid one. A
        // count equal to the area therefore means that no pixel is fully transparent.
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0;
    }
    return count;
}

// Averages each channel over a region in physical pixels. The region must not be empty, since its
// area is the divisor, and must lie inside the image.
QColor MeanColour(const QImage& image, const QRect& physical) {
    double r = 0, g = 0, b = 0;
    // QRect::bottom() is top + height - 1, the last row inside the rectangle, hence <= here and in
    // the other region loops.
    for (int y = physical.top(); y <= physical.bottom(); ++y) {
        for (int x = physical.left(); x <= physical.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    }
    const double n = physical.width() * physical.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

// Averages the saturation of the single pixels, from 0 to 1, which is not the saturation of their
// mean colour: a region half pure red and half grey gives 0.5.
double MeanSaturation(const QImage& image, const QRect& physical) {
    double sum = 0;
    for (int y = physical.top(); y <= physical.bottom(); ++y) {
        for (int x = physical.left(); x <= physical.right(); ++x) {
            sum += QColor(image.pixel(x, y)).hsvSaturationF();
        }
    }
    return sum / (physical.width() * physical.height());
}

// Scales a logical rectangle to the pixels of an image rendered at dpr, rounding each of the four
// values by itself. At dpr 2, x 10 and width 25 become 20 and 50.
QRect Physical(const QRect& logical, qreal dpr) {
    return {qRound(logical.x() * dpr), qRound(logical.y() * dpr), qRound(logical.width() * dpr),
            qRound(logical.height() * dpr)};
}

// A pressed key or a lit lamp must hide the key or lamp of the background completely: wherever
// it leaves the background showing, the background is the black plate, not a piece of a key rim
// or of a lamp glass. Returns the number of light background pixels left uncovered.
int UncoveredLightPixels(const QImage& background, const QImage& over, const QRect& physical) {
    // Walks the overlay's own pixels and uses only the top left corner of the rectangle to find
    // the matching background pixel: with the corner at (100, 200), overlay pixel (3, 4) is held
    // against (103, 204). An overlay pixel with any alpha counts as covering.
    int light = 0;
    for (int y = 0; y < over.height(); ++y) {
        for (int x = 0; x < over.width(); ++x) {
            if (qAlpha(over.pixel(x, y)) > 0) continue;
            const QColor below(background.pixel(physical.x() + x, physical.y() + y));
            light += below.lightnessF() > 0.45;
        }
    }
    return light;
}

}  // namespace

class ArtworkTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test calls this before the test of the same name, which then runs once for each row. The
    // picture travels as an int, so the enum needs no registration as a meta type.
    void picturesRenderAtTheirRectangles_data() {
        QTest::addColumn<int>("artwork");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        for (const Placement& p : kOnWindow) {
            QTest::newRow(p.name) << int(p.artwork) << QString(p.name) << p.rect.size();
        }
        for (const Standalone& s : kWindows) {
            QTest::newRow(s.name) << int(s.artwork) << QString(s.name) << s.size;
        }
    }
    void picturesRenderAtTheirRectangles() {
        QFETCH(int, artwork);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const auto which = static_cast<Artwork>(artwork);
        QCOMPARE(ui::ArtworkSize(which), size);
        for (const qreal dpr : {1.0, 2.0}) {
            const QPixmap pixmap = ui::RenderArtwork(which, size, dpr);
            // QPixmap::size() is in physical pixels: the 256 by 256 icon must come out as 512 by
            // 512 at dpr 2.
            QCOMPARE(pixmap.size(), size * dpr);
            QCOMPARE(pixmap.devicePixelRatio(), dpr);
            const QImage image = pixmap.toImage();
            // Mostly drawn, not a blank or a stray corner.
            QVERIFY2(OpaquePixels(image) > image.width() * image.height() / 5, qPrintable(name));
            SaveShot(pixmap, QStringLiteral("%1@%2x.png").arg(name).arg(int(dpr)));
        }
    }

    // The Enigma I's entry wheel is wired A to Z, not in keyboard order: the photo's contact
    // letters run round the plate alphabetically from the top, as the signal path draws them.
    void theEntryWheelIsLetteredInAlphabeticalOrder() {
        QFile file(QStringLiteral(":/art/photo_entry.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        // Matches only text elements that give x and then y first and hold a single capital, so
        // other lettering in the drawing is passed over. Reordering these attributes in the SVG
        // would leave labels unmatched.
        const QRegularExpression label(
            QStringLiteral("<text x=\"([0-9.]+)\" y=\"([0-9.]+)\"[^>]*>([A-Z])</text>"));
        QString letters;
        // Starts above any coordinate in the drawing so that the first label replaces it. In SVG y
        // grows downwards, so the smallest y is the topmost label.
        double topY = 1e9;
        QChar top;
        for (const QRegularExpressionMatch& match : label.globalMatch(svg)) {
            letters += match.captured(3);
            if (match.captured(2).toDouble() < topY) {
                topY = match.captured(2).toDouble();
                top = match.captured(3).front();
            }
        }
        // Checks the order of the labels in the file and, with it, that each letter occurs exactly
        // once; the next check ties that order to the top of the plate.
        QCOMPARE(letters, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        QCOMPARE(top, QChar('A'));
    }

    void windowsAndBackgroundsAreOpaque() {
        for (const Artwork a : {Artwork::MachineClosed, Artwork::Splash, Artwork::RotorPhoto,
                                Artwork::ReflectorPhoto, Artwork::EntryWheelPhoto}) {
            const QImage image = ui::RenderArtwork(a, ui::ArtworkSize(a), 1).toImage();
            QCOMPARE(OpaquePixels(image), image.width() * image.height());
        }
    }

    // The splash drawn at the build for each zoom step is what its drawing gives at the start;
    // between the steps it is drawn at the start.
    void splashDrawnAtTheBuildIsTheDrawing() {
        const QSize size = ui::ArtworkSize(Artwork::Splash);
        for (const int percent : ui::kZoomSteps) {
            const qreal dpr = percent / 100.0;
            // Of the size the start takes it at.
            const QImage stored(ui::PrerenderedPath(Artwork::Splash, size, dpr));
            // A file that can't be loaded gives a null image of size 0 by 0, so this check also
            // catches a missing picture.
            QCOMPARE(stored.size(), size * dpr);
            const QPixmap taken = ui::RenderArtwork(Artwork::Splash, size, dpr);
            QCOMPARE(taken.devicePixelRatio(), dpr);
            // QImage equality depends on the pixel format too, so both sides are brought to the
            // same one before comparing.
            QCOMPARE(taken.toImage().convertToFormat(QImage::Format_RGB32),
                     ui::DrawArtwork(Artwork::Splash, size, dpr)
                         .toImage()
                         .convertToFormat(QImage::Format_RGB32));
        }
        // Relies on 110 not being among ui::kZoomSteps; if it becomes a step, this check needs
        // another factor.
        QVERIFY(!QFile::exists(ui::PrerenderedPath(Artwork::Splash, size, 1.1)));
        QCOMPARE(ui::RenderArtwork(Artwork::Splash, size, 1.1).size(), size * 1.1);
    }

    void keysAndLampsMatchTheWindowTable() {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            // The layout table is the reference: the size functions must agree with it, because
            // the window places the pictures by these rectangles.
            const QSize key = PxRectOf(PressedKeyRect(letter)).size();
            const QSize lamp = PxRectOf(LitLampRect(letter)).size();
            QCOMPARE(ui::KeyPressedSize(letter), key);
            QCOMPARE(ui::LampLitSize(letter), lamp);
            for (const qreal dpr : {1.0, 2.0}) {
                const QPixmap pressed = ui::RenderKeyPressed(letter, key, dpr);
                const QPixmap lit = ui::RenderLampLit(letter, lamp, dpr);
                QCOMPARE(pressed.size(), key * dpr);
                QCOMPARE(lit.size(), lamp * dpr);
                // More than half of the rectangle must be drawn, which leaves room for transparent
                // corners.
                QVERIFY(OpaquePixels(pressed.toImage()) > pressed.width() * pressed.height() / 2);
                QVERIFY(OpaquePixels(lit.toImage()) > lit.width() * lit.height() / 2);
                const QString suffix = QStringLiteral("%1@%2x.png").arg(letter).arg(int(dpr));
                SaveShot(pressed, "key_" + suffix);
                SaveShot(lit, "lamp_" + suffix);
            }
        }
    }

    void keysAndLampsCoverTheirPlaceInTheDrawing() {
        for (const qreal dpr : {1.0, 2.0}) {
            const QPixmap closed = ui::RenderArtwork(Artwork::MachineClosed,
                                                     ui::ArtworkSize(Artwork::MachineClosed), dpr);
            const QImage background = closed.toImage().convertToFormat(QImage::Format_ARGB32);
            // Copies of a QPixmap share their data until one is painted on, so closed and
            // background keep the untouched drawing for the comparison.
            QPixmap allOn = closed;
            {
                // The inner block ends the painter before the pixmap is saved and converted to an
                // image. The painter takes logical rectangles, since allOn carries its dpr.
                QPainter painter(&allOn);
                for (char letter = 'A'; letter <= 'Z'; ++letter) {
                    const QRect keyRect = PxRectOf(PressedKeyRect(letter));
                    const QRect lampRect = PxRectOf(LitLampRect(letter));
                    painter.drawPixmap(keyRect, ui::RenderKeyPressed(letter, keyRect.size(), dpr));
                    painter.drawPixmap(lampRect, ui::RenderLampLit(letter, lampRect.size(), dpr));
                }
            }
            SaveShot(allOn, QStringLiteral("machine_all_pressed_and_lit@%1x.png").arg(int(dpr)));
            const QImage scene = allOn.toImage();

            for (char letter = 'A'; letter <= 'Z'; ++letter) {
                const QByteArray which(1, letter);
                const QRect keyRect = PxRectOf(PressedKeyRect(letter));
                const QRect lampRect = PxRectOf(LitLampRect(letter));
                const QRect keyPx = Physical(keyRect, dpr);
                const QRect lampPx = Physical(lampRect, dpr);
                const QImage pressed = ui::RenderKeyPressed(letter, keyRect.size(), dpr).toImage();
                const QImage lit = ui::RenderLampLit(letter, lampRect.size(), dpr).toImage();
                // No tolerance here: one light pixel showing beside the overlay is enough to fail
                // the letter.
                QVERIFY2(UncoveredLightPixels(background, pressed, keyPx) == 0, which);
                QVERIFY2(UncoveredLightPixels(background, lit, lampPx) == 0, which);

                // The key visibly goes down: many pixels change where it was.
                int changed = 0;
                for (int y = keyPx.top(); y <= keyPx.bottom(); ++y) {
                    for (int x = keyPx.left(); x <= keyPx.right(); ++x) {
                        const int before = QColor(background.pixel(x, y)).lightness();
                        // Lightness runs from 0 to 255. Only a change of more than 40 counts, so
                        // small shifts in shading are not taken for movement.
                        changed += std::abs(QColor(scene.pixel(x, y)).lightness() - before) > 40;
                    }
                }
                // The area is in physical pixels, so the limit grows with dpr: a key of 50 by 50
                // needs more than 250 changed pixels.
                QVERIFY2(changed > keyPx.width() * keyPx.height() / 10, which);

                // The lamp glows: the grey glass turns a strong warm colour.
                const QRect glass = lampPx.adjusted(lampPx.width() / 4, lampPx.height() / 4,
                                                    -lampPx.width() / 4, -lampPx.height() / 4);
                // Cutting a quarter from each side leaves the middle of the lamp, 20 by 20 pixels
                // of a 40 by 40 one, so the rim doesn't weigh in the averages. The unlit drawing
                // is measured too, to show that the colour comes from the overlay.
                QVERIFY2(MeanSaturation(background, glass) < 0.25, which);
                QVERIFY2(MeanSaturation(scene, glass) > 0.5, which);
                const QColor warm = MeanColour(scene, glass);
                QVERIFY2(warm.red() > warm.blue() + 80, which);
            }
        }
    }

    // The open machine covers the lid and most of the lamp panel; along its lower edge it must
    // continue the closed drawing without a visible step.
    void openMachineJoinsTheClosedDrawing() {
        const QPixmap closed = ui::RenderArtwork(Artwork::MachineClosed, {386, 434}, 1);
        const QRect openRect = ui::PxRect(-190, 0, 6045, 4215);
        QPixmap open = ui::RenderArtwork(Artwork::MachineOpen, openRect.size(), 1);
        QPixmap scene = closed;
        {
            QPainter painter(&scene);
            painter.drawPixmap(openRect, open);
            // The parts go on after the open machine, which would otherwise hide them. The lowest
            // ends at 360 + 2055 = 2415 twips, well above the open picture's edge at 4215, so they
            // matter for the saved picture and not for the row compared below.
            for (const Placement& p : kOnWindow) {
                if (p.artwork == Artwork::RotorsInMachine ||
                    p.artwork == Artwork::ReflectorInMachine ||
                    p.artwork == Artwork::EntryWheelInMachine) {
                    painter.drawPixmap(p.rect, ui::RenderArtwork(p.artwork, p.rect.size(), 1));
                }
            }
        }
        SaveShot(scene, "machine_opened_with_parts@1x.png");
        const QImage a = closed.toImage();
        const QImage b = scene.toImage();
        const int y = openRect.bottom();  // last row of the open picture
        int differing = 0;
        // Runs over the width of the closed drawing, not of the open picture, which begins left of
        // it. Each pair may differ by up to 24 in lightness, but no column may go beyond that.
        for (int x = 0; x < closed.width(); ++x) {
            const QColor c(a.pixel(x, y));
            const QColor o(b.pixel(x, y));
            differing += std::abs(c.lightness() - o.lightness()) > 24;
        }
        QCOMPARE(differing, 0);
    }

    // The lock pictures are cut from the drawing: laid on it they change nothing visible.
    void locksAreCutFromTheDrawing() {
        for (const qreal dpr : {1.0, 2.0}) {
            const QPixmap closed = ui::RenderArtwork(Artwork::MachineClosed, {386, 434}, dpr);
            for (const Placement& p : kOnWindow) {
                if (p.artwork != Artwork::LockLeft && p.artwork != Artwork::LockRight) continue;
                // A fresh copy for each lock, so one lock's pixels can't affect the other's
                // comparison.
                QPixmap scene = closed;
                {
                    QPainter painter(&scene);
                    painter.drawPixmap(p.rect, ui::RenderArtwork(p.artwork, p.rect.size(), dpr));
                }
                const QImage before = closed.toImage();
                const QImage after = scene.toImage();
                const QRect area = Physical(p.rect, dpr);
                int differing = 0;
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    for (int x = area.left(); x <= area.right(); ++x) {
                        const int d = QColor(after.pixel(x, y)).lightness() -
                                      QColor(before.pixel(x, y)).lightness();
                        differing += std::abs(d) > 24;
                    }
                }
                // Up to one pixel in a hundred may differ, rounded down: an area of 37 by 34 has
                // 1258 pixels and allows 12.
                QVERIFY2(differing <= area.width() * area.height() / 100, p.name);
            }
        }
    }

    void onlyCapitalLettersHaveKeysAndLamps() {
        // '@' and '[' are the characters right before 'A' and right after 'Z', so a range check
        // that is off by one fails here.
        for (const char c : {'a', 'z', '@', '[', ' ', '\0'}) {
            QVERIFY(ui::RenderKeyPressed(c, {25, 25}, 1).isNull());
            QVERIFY(ui::RenderLampLit(c, {25, 25}, 1).isNull());
            QVERIFY(ui::KeyPressedSize(c).isEmpty());
        }
        // An empty size gives a null pixmap instead of a picture.
        QVERIFY(ui::RenderArtwork(Artwork::Splash, {0, 0}, 1).isNull());
    }
};

}  // namespace vexmal

// Creates the application object that QPixmap needs before any test runs.
QTEST_MAIN(vexmal::ArtworkTest)
#include "artwork_test.moc"
