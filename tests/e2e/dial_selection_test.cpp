// A letter box of the ring and position dialogs, selected by the user, stays selected while
// the dialog's carry timer runs, so that a letter typed next replaces it. Only a running event
// loop shows this: the timer fires between the user's keys.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include "settings/settings_windows.h"
#include "state/program_state.h"
#include "support/scripted_prompter.h"
#include "support/wait_limit.h"

namespace vexmal {

class DialSelectionTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void aSelectedLetterOutlivesTheCarryTimer_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("combo");
        QTest::newRow("ring, left") << "frmSelectRotors"
                                    << "Ring(2)"
                                    << "Ring1(0)";
        QTest::newRow("ring, right") << "frmSelectRotors"
                                     << "Ring(0)"
                                     << "Ring3(0)";
        QTest::newRow("position, middle") << "frmRotorPos"
                                          << "Ring1(1)"
                                          << "Ring11(1)";
    }
    void aSelectedLetterOutlivesTheCarryTimer() {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, combo);
        ProgramState state;
        InitMachineTables(state.Machine);
        testing_support::ScriptedPrompter prompter;
        SettingsWindows settings(ui::AppContext{state, prompter});
        QWidget& dialog = window == "frmSelectRotors"
                              ? static_cast<QWidget&>(settings.LoadSelectRotors())
                              : static_cast<QWidget&>(settings.LoadRotorPos());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, testing_support::kWaitLimitMs));
        auto* letter = dialog.findChild<QLineEdit*>(box);
        QVERIFY(letter != nullptr);
        auto* carry = dialog.findChild<QTimer*>("Timer1");
        QVERIFY(carry != nullptr && carry->isActive());
        QSignalSpy ticks(carry, &QTimer::timeout);
        letter->setFocus();
        letter->selectAll();
        // Counted rather than timed: a busy machine may let few ticks through in a while.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, testing_support::kWaitLimitMs);
        QCOMPARE(letter->selectedText(), QString("A"));
        QTest::keyClick(letter, Qt::Key_Q);
        ticks.clear();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 2, testing_support::kWaitLimitMs);
        QCOMPARE(letter->text(), QString("Q"));
        QCOMPARE(dialog.findChild<QComboBox*>(combo)->currentText(), QString("17"));
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::DialSelectionTest)
#include "dial_selection_test.moc"
