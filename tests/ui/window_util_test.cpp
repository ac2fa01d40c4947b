/*
 * Checks two placement functions, one with fixed rectangles and one with real dialogs. The
 * PlaceBeside test is a table: Qt Test runs the _data slot first, then the slot of the same name
 * once per row, and the values pass between them by column name. The CentreOnScreen test takes its
 * sizes from the primary screen it runs on, so it assumes no particular resolution.
 */
#include "ui/window_util.h"

#include <QDialog>
#include <QScreen>
#include <QtTest>

namespace vexmal {

class WindowUtilTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Screens in the program's logical pixels: 1920 x 1080 at 150 % is 1280 x 720. The main
    // window's frame is about 600 x 490, the drawing's smallest frame 540 x 440.
    void theDrawingStandsBesideTheMainWindow_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QRect>("mainAfter");
        QTest::addColumn<QRect>("beside");
        QTest::newRow("room on the right")
            << QRect(0, 0, 1920, 1050) << QRect(100, 200, 600, 490) << QRect(100, 200, 600, 490)
            << QRect(700, 200, 1000, 660);
        // Only 1920 - 1900 = 20 pixels are free on the right, so the drawing goes left and ends at
        // x = 1300. Level with the main window it would reach 500 + 660 = 1160, past the bottom at
        // 1050, hence the top at 1050 - 660 = 390.
        QTest::newRow("more room on the left, the height kept on the screen")
            << QRect(0, 0, 1920, 1050) << QRect(1300, 500, 600, 490) << QRect(1300, 500, 600, 490)
            << QRect(300, 390, 1000, 660);
        // Neither side has 540 pixels free, yet 600 + 540 = 1140 fits in 1280. Moving the main
        // window left by 200 puts its right edge at 740, and the drawing then ends exactly at
        // 1280.
        QTest::newRow("centred on 1280 x 720: the main window moves just enough")
            << QRect(0, 0, 1280, 720) << QRect(340, 115, 600, 490) << QRect(140, 115, 600, 490)
            << QRect(740, 115, 540, 440);
        QTest::newRow("a panel on the left") << QRect(64, 0, 1216, 720) << QRect(64, 0, 600, 490)
                                             << QRect(64, 0, 600, 490) << QRect(664, 0, 616, 440);
        QTest::newRow("too narrow for both: below")
            << QRect(0, 0, 800, 1200) << QRect(100, 0, 600, 490) << QRect(100, 0, 600, 490)
            << QRect(0, 490, 800, 660);
        // Neither 1140 across nor 490 + 440 = 930 down fits, so the two overlap. The left edge
        // wins with 150 free pixels against 50 on the right.
        QTest::newRow("too small for both: at the edge with more room")
            << QRect(0, 0, 800, 600) << QRect(150, 55, 600, 490) << QRect(150, 55, 600, 490)
            << QRect(0, 55, 540, 440);
        QTest::newRow("a screen smaller than the smallest drawing")
            << QRect(0, 0, 480, 270) << QRect(0, 0, 600, 490) << QRect(0, 0, 600, 490)
            << QRect(0, 0, 480, 270);
    }
    void theDrawingStandsBesideTheMainWindow() {
        QFETCH(QRect, screen);
        QFETCH(QRect, main);
        QFETCH(QRect, mainAfter);
        QFETCH(QRect, beside);
        const ui::SideBySide placed =
            ui::PlaceBeside(screen, main, QSize(1000, 660), QSize(540, 440));
        QCOMPARE(placed.Main, mainAfter);
        QCOMPARE(placed.Beside, beside);
        // Only the drawing is held to the screen: in the last row the main window is itself larger
        // than 480 x 270.
        QVERIFY(screen.contains(placed.Beside));
    }

    // A dialog larger than the screen (a zoom too large for it) keeps its title bar and its
    // first controls on the screen instead of centring them off it.
    void aWindowLargerThanTheScreenKeepsItsTopLeftOnIt() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog large;
        large.resize(available.size() + QSize(400, 300));
        ui::CentreOnScreen(large);
        // Plain centring would put this corner 200 pixels left of the available area and 150 above
        // it.
        QCOMPARE(large.frameGeometry().topLeft(), available.topLeft());
        QDialog small;
        small.resize(200, 100);
        ui::CentreOnScreen(small);
        QCOMPARE(small.frameGeometry().center(), available.center());
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::WindowUtilTest)
#include "window_util_test.moc"
