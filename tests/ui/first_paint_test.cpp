#include "ui/first_paint.h"

#include <QWidget>
#include <QtTest>

namespace vexmal {

namespace {

class CountingWindow : public QWidget {
  public:
    int Paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

}  // namespace

class FirstPaintTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // The work waits for the window to be painted, runs once after that first frame, and not
    // again on later frames.
    void theWorkRunsOnceAfterTheFirstFrame() {
        CountingWindow window;
        window.resize(100, 60);
        int runs = 0;
        int paintsBeforeWork = -1;
        ui::AfterFirstPaint(window, [&] {
            ++runs;
            paintsBeforeWork = window.Paints;
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);  // not shown, not painted

        window.show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintsBeforeWork >= 1);

        const int paints = window.Paints;
        window.repaint();
        QCOMPARE(window.Paints, paints + 1);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    // A window closed before it was ever painted takes its pending work with it.
    void aWindowGoneBeforeItsFirstFrameRunsNothing() {
        int runs = 0;
        {
            CountingWindow window;
            ui::AfterFirstPaint(window, [&] { ++runs; });
        }
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::FirstPaintTest)
#include "first_paint_test.moc"
