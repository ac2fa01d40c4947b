#include <QWidget>
#include <QtTest>

#include "ui/zoom.h"

namespace vexmal {

// Its own program: the zoom is the whole application's.
class ApplyZoomTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Set after the application exists, the zoom scales the screen and every window made after
    // it as QT_SCALE_FACTOR would have from the start, on top of any factor that variable holds.
    void theZoomScalesTheScreenAndNewWindows() {
        bool set = false;
        const double alreadySet = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
        const double base = set && alreadySet > 0 ? alreadySet : 1.0;
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);
        const QSize nativeSize = screen->geometry().size() * base;

        for (const int percent : {150, 125, 200, 100}) {
            ui::ApplyZoom(percent);
            const double factor = base * percent / 100.0;
            QCOMPARE(screen->devicePixelRatio(), factor);
            QCOMPARE(screen->geometry().size(), nativeSize / factor);

            QWidget window;
            window.setFixedSize(120, 80);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.devicePixelRatioF(), factor);
            QCOMPARE(window.size(), QSize(120, 80));
            QCOMPARE(window.grab().size(), QSize(120, 80) * factor);
        }
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::ApplyZoomTest)
#include "apply_zoom_test.moc"
