#include <QDir>
#include <QLabel>
#include <QtTest>

#include "console/frm_enigma.h"
#include "console/program_state.h"

namespace vexmal {

class FrmEnigmaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensAtItsSizeWithTheRotorWindows() {
        ProgramState state;
        frmEnigma window(state);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Simulateur Enigma"));
        QCOMPARE(window.centralWidget()->size(), QSize(589, 434));
        for (int k = 0; k < 3; ++k) {
            auto* label = window.findChild<QLabel*>(QStringLiteral("Rotor_Window(%1)").arg(k));
            QVERIFY(label != nullptr);
            QCOMPARE(label->text(), QString(" A"));
        }
        state.Machine.Position(RotorSlot::Middle) = 5;
        state.Machine.NotifyPositionsChanged();
        QCOMPARE(window.findChild<QLabel*>("Rotor_Window(1)")->text(), QString(" F"));
        QDir().mkpath(VEXMAL_SHOTS_DIR);
        QVERIFY(window.grab().save(VEXMAL_SHOTS_DIR "/frmEnigma.png"));
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::FrmEnigmaTest)
#include "frm_enigma_test.moc"
