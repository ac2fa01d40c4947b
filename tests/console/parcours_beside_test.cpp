/*
 * Opens the main window, triggers the menu action that brings up the second window, and checks
 * that the two lie side by side on the screen without overlapping. It then paints both into one
 * picture and saves it, so that the layout can also be judged by eye.
 */
#include <QAction>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include "console/frm_enigma.h"
#include "console/frm_parcours.h"
#include "state/program_state.h"
#include "support/scripted_prompter.h"

namespace vexmal {

// On a screen of 1280 x 720 logical pixels, what a 1920 x 1080 screen is at the program's
// usual 150 % (the test's screen is set in its CMake file).
class ParcoursBesideTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensBesideTheMainWindow() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(available.size(), QSize(1280, 720));
        ProgramState state;
        testing_support::ScriptedPrompter prompter;
        frmEnigma main{ui::AppContext{state, prompter}};
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.MenuAction("mnuParcours")->trigger();
        auto* parcours = main.findChild<frmParcours*>("frmParcours");
        QVERIFY(parcours != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(parcours));

        // Frame geometry counts title bars and borders too, so windows whose frames alone overlap
        // would fail.
        const QRect machine = main.frameGeometry();
        const QRect beside = parcours->frameGeometry();
        QVERIFY2(!machine.intersects(beside), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                             .arg(beside.x())
                                                             .arg(beside.y())
                                                             .arg(beside.width())
                                                             .arg(beside.height())));
        QVERIFY(available.contains(machine));
        QVERIFY(available.contains(beside));
        // Both windows must not fit merely because this one was squeezed below what its layout
        // needs.
        QVERIFY(parcours->width() >= parcours->minimumSizeHint().width());
        QVERIFY(parcours->height() >= parcours->minimumSizeHint().height());

        // The screen as a user sees it, each window at its place.
        QImage screen(available.size(), QImage::Format_RGB32);
        screen.fill(Qt::darkGray);
        QPainter painter(&screen);
        for (QWidget* window : {static_cast<QWidget*>(&main), static_cast<QWidget*>(parcours)}) {
            // A grab holds the widget without its frame, so it is placed by geometry() and not by
            // frameGeometry().
            painter.drawPixmap(window->geometry().topLeft(), window->grab());
        }
        // Painting has to end before the image is saved, and saving does not create the folder.
        painter.end();
        QDir().mkpath(VEXMAL_SHOTS_DIR);
        QVERIFY(screen.save(VEXMAL_SHOTS_DIR "/parcours_beside_1280x720.png"));
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::ParcoursBesideTest)
#include "parcours_beside_test.moc"
