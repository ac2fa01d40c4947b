/*
 * Checks the object that owns the way to the settings dialogs: it creates them when first needed,
 * sets them while hidden and shows them later. A closed dialog is deleted, its getter then returns
 * null, and the next one is built from the machine state. The plugboard window differs in being
 * modal, so showing it blocks until it is closed.
 */
#include "settings/settings_windows.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "window_test_support.h"

namespace vexmal {

using testing::Find;

class SettingsWindowsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void setsTheDialogsHiddenAndShowsThemUnchanged() {
        testing::WindowFixture f;
        SettingsWindows windows(f.Context, f.ShowMainWindow());
        // No dialog exists until a call needs one; SelectRotor below creates the first, hidden.
        QVERIFY(windows.SelectRotorsWindow() == nullptr);
        // Must be set before SelectRotor, so that custom rotor 1, number 11, can be chosen.
        f.State.Machine.Catalogue.CustomRotorLoaded[1] = 1;
        windows.SelectRotor(RotorSlot::Right, 11);
        windows.SetRing(RotorSlot::Right, 4);
        windows.SelectReflectorChoice(ModelReflector::C);
        frmSelectRotors* rotors = windows.SelectRotorsWindow();
        QVERIFY(rotors != nullptr && !rotors->isVisible());
        // The ring is written to the machine even though the dialog has not been shown.
        QCOMPARE(f.State.Machine.RingSetting[0], LetterIndex{4});
        QVERIFY(!windows.SelectReflektorWindow()->isVisible());

        windows.ShowSelectRotors();
        // Showing must use the same window; a new one would lose rotor 11, which has not been
        // installed by OK.
        QCOMPARE(windows.SelectRotorsWindow(), rotors);
        QVERIFY(rotors->isVisible());
        QCOMPARE(rotors->SelectedRotor(RotorSlot::Right), 11);
        QCOMPARE(Find<QLineEdit>(*rotors, "Ring(0)")->text(), QString("E"));
        // No override cursor, such as a wait cursor, may remain once the dialog is open.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        windows.ShowSelectReflektor();
        QCOMPARE(windows.SelectReflektorWindow()->SelectedChoice(),
                 std::optional(ModelReflector::C));
    }

    void aClosedDialogIsCreatedAgainFromTheMachine() {
        testing::WindowFixture f;
        SettingsWindows windows(f.Context, f.ShowMainWindow());
        windows.ShowSelectRotors();
        frmSelectRotors* first = windows.SelectRotorsWindow();
        QTest::mouseClick(Find<QRadioButton>(*first, "OptRotor5(2)"), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(*first, "cmdOk"), Qt::LeftButton);
        testing::FlushDeletes();
        // The window is deleted by now, so "first" must not be used any more; the getter gives
        // null instead of the old address.
        QVERIFY(windows.SelectRotorsWindow() == nullptr);
        windows.ShowSelectRotors();
        // OK had installed rotor V on the left, and the new window takes its selection from there.
        QCOMPARE(windows.SelectRotorsWindow()->SelectedRotor(RotorSlot::Left), 5);
    }

    void resetsAfterAFailedLoad() {
        testing::WindowFixture f;
        MachineState& machine = f.State.Machine;
        machine.Catalogue.CustomRotorLoaded = {0, 1, 1, 1};
        machine.Catalogue.CustomReflectorLoaded = 1;
        SettingsWindows windows(f.Context, f.ShowMainWindow());
        // Rotor, ring and reflector are all moved off their defaults, so that each check below has
        // something to detect.
        windows.SelectRotor(RotorSlot::Left, 12);
        windows.SetRing(RotorSlot::Middle, 7);
        windows.SelectReflectorChoice(ModelReflector::Custom);
        // What a failed load does to the machine, then to the dialogs.
        ResetToDefaultKey(machine);
        // The machine is put right first, flags included, and only then are the dialogs told to
        // follow.
        machine.Catalogue.CustomRotorLoaded = {0, 0, 0, 0};
        machine.Catalogue.CustomReflectorLoaded = 0;
        windows.ShowDefaultKeyAfterFailure();

        frmSelectRotors& rotors = *windows.SelectRotorsWindow();
        QCOMPARE(rotors.SelectedRotor(RotorSlot::Left), 1);
        QCOMPARE(rotors.SelectedRotor(RotorSlot::Middle), 2);
        QCOMPARE(rotors.SelectedRotor(RotorSlot::Right), 3);
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(Find<QLineEdit>(rotors, QStringLiteral("Ring(%1)").arg(s))->text(),
                     QString("A"));
            for (int k = 1; k <= 3; ++k) {
                auto* option =
                    Find<QRadioButton>(rotors, QStringLiteral("OptZusRotor%1(%2)").arg(k).arg(s));
                // Custom rotor 2 was selected on the left, so its option must lose the selection
                // as well as being disabled.
                QVERIFY(!option->isEnabled() && !option->isChecked());
            }
        }
        QCOMPARE(windows.SelectReflektorWindow()->SelectedChoice(),
                 std::optional(ModelReflector::B));
        // Option 2 is the custom reflector; with its flag cleared it may no longer be offered.
        QVERIFY(
            !Find<QRadioButton>(*windows.SelectReflektorWindow(), "OptReflektor(2)")->isEnabled());
        QVERIFY(machine.RingSetting == (PerSlot<LetterIndex>{0, 0, 0}));
    }

    void thePlugboardIsModalAndStartsAfreshEachTime() {
        testing::WindowFixture f;
        SettingsWindows windows(f.Context, f.ShowMainWindow());
        frmSteckerbrett& hidden = windows.LoadSteckerbrett();
        QVERIFY(!hidden.isVisible());
        bool wasModal = false;
        // ShowSteckerbrett blocks, so the input is queued beforehand. The zero timer fires inside
        // the event loop of the open window, and Escape there lets the call return.
        QTimer::singleShot(0, [&] {
            frmSteckerbrett* window = windows.SteckerbrettWindow();
            wasModal = window->isVisible() && QApplication::activeModalWidget() == window;
            QTest::keyClicks(window, "ab");
            QTest::keyClick(window, Qt::Key_Escape);
        });
        windows.ShowSteckerbrett();  // returns once the window has closed
        QVERIFY(wasModal);
        // The window is gone after closing, so "hidden" no longer refers to a living object, and
        // the next call starts with a new one.
        QVERIFY(windows.SteckerbrettWindow() == nullptr);
        // The keys a and b have plugged A to B, and closing with Escape keeps the plug: entry 0
        // holds 1.
        QCOMPARE(f.State.Machine.Plugboard[0], LetterIndex{1});
        QCOMPARE(f.MainWindowShown, 1);
    }
};

std::unique_ptr<QObject> MakeSettingsWindowsTest() {
    return std::make_unique<SettingsWindowsTest>();
}

}  // namespace vexmal

#include "settings_windows_test.moc"
