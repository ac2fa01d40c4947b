/*
 * Drives the rotor selection window with simulated mouse and key input, and checks both what it
 * shows and what it writes into the machine state. Each test builds its own WindowFixture, so no
 * machine state passes from one test to the next. Ring letters reach RingSetting as they are
 * typed, whereas rotors are installed only by OK. Numbers from the ring combo boxes reach the
 * letter boxes on a timer tick, so several ring tests stop the window's timer and call Timer1Tick
 * themselves. Slots count from the right: 0 right, 1 middle, 2 left.
 */
#include "settings/frm_select_rotors.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "window_test_support.h"

namespace vexmal {

using testing::Find;

namespace {

// The order here is the order of the characters in EnabledPattern: five built-in rotors, then
// three custom ones, so right(3) of a pattern cuts out the custom rotors.
const char* const kOptionNames[] = {"OptRotor1", "OptRotor2",    "OptRotor3",    "OptRotor4",
                                    "OptRotor5", "OptZusRotor1", "OptZusRotor2", "OptZusRotor3"};

// Builds control names such as "OptRotor4(2)". Find warns and returns null for an unknown name, so
// name and slot must match a control of the window.
QRadioButton* Option(const QWidget& window, const char* name, int slot) {
    return Find<QRadioButton>(window, QStringLiteral("%1(%2)").arg(name).arg(slot));
}

QLineEdit* Ring(const QWidget& window, int slot) {
    return Find<QLineEdit>(window, QStringLiteral("Ring(%1)").arg(slot));
}

// Left Ring1(0), middle Ring2(1), right Ring3(0).
QComboBox* RingCombo(const QWidget& window, int slot) {
    // Indexed by slot, 0 to 2, hence from right to left. The number in brackets belongs to the
    // control's name and is not the slot: both outer boxes carry 0.
    static const char* const names[] = {"Ring3(0)", "Ring2(1)", "Ring1(0)"};
    return Find<QComboBox>(window, names[slot]);
}

QPushButton* OkButton(const QWidget& window) {
    return Find<QPushButton>(window, "cmdOk");
}

// "1..." for every enabled option of a slot, top to bottom, "0" for a disabled one.
QString EnabledPattern(const QWidget& window, int slot) {
    QString pattern;
    for (const char* name : kOptionNames)
        pattern += Option(window, name, slot)->isEnabled() ? '1' : '0';
    return pattern;
}

// The timer is stopped so that each tick of the test is one tick of the window.
void StopTimer(QWidget& window) {
    Find<QTimer>(window, "Timer1")->stop();
}

}  // namespace

class FrmSelectRotorsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void showsTheDefaultMachineWithEachRotorInOneSlot() {
        testing::WindowFixture f;
        frmSelectRotors window(f.Context);
        testing::ShowAndWait(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Enigma - Sélection des rotors"));
        QCOMPARE(window.size(), QSize(563, 441));
        QCOMPARE(Find<QGroupBox>(window, "OptBoxRight(0)")->title(), QString("rotor droit"));
        QCOMPARE(Find<QGroupBox>(window, "OptBoxRight(1)")->title(), QString("rotor du milieu"));
        // Group boxes and line frames skip index 2: the left group box is number 3, although the
        // options and the ring box of that column use 2.
        QCOMPARE(Find<QGroupBox>(window, "OptBoxRight(3)")->title(), QString("rotor gauche"));
        for (int k : {0, 1, 3}) QVERIFY(Find<QFrame>(window, QStringLiteral("Linie1(%1)").arg(k)));
        // The left column stands leftmost.
        QVERIFY(Ring(window, 2)->x() < Ring(window, 1)->x());
        QVERIFY(Ring(window, 1)->x() < Ring(window, 0)->x());

        QVERIFY(Option(window, "OptRotor1", 2)->isChecked());
        QVERIFY(Option(window, "OptRotor2", 1)->isChecked());
        QVERIFY(Option(window, "OptRotor3", 0)->isChecked());
        // Rotor I..V, then Perso 1..3, disabled without custom rotors.
        QCOMPARE(EnabledPattern(window, 2), QString("10011000"));
        QCOMPARE(EnabledPattern(window, 1), QString("01011000"));
        QCOMPARE(EnabledPattern(window, 0), QString("00111000"));
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(Ring(window, s)->text(), QString("A"));
            // The number shown is the ring index plus one in two digits, so index 0 reads "01"
            // next to the letter A.
            QCOMPARE(RingCombo(window, s)->currentText(), QString("01"));
            QCOMPARE(RingCombo(window, s)->count(), 26);
        }
        QVERIFY(OkButton(window)->isEnabled());
        // Only the saving is checked here; the picture is not compared with anything.
        testing::SaveShot(window, "frmSelectRotors");
    }

    void anotherRotorInASlotFreesTheOldOneEverywhere() {
        testing::WindowFixture f;
        frmSelectRotors window(f.Context);
        testing::ShowAndWait(window);
        QTest::mouseClick(Option(window, "OptRotor4", 2), Qt::LeftButton);
        QVERIFY(Option(window, "OptRotor4", 2)->isChecked());
        QVERIFY(!Option(window, "OptRotor1", 2)->isChecked());
        QCOMPARE(EnabledPattern(window, 2), QString("10011000"));
        QCOMPARE(EnabledPattern(window, 1), QString("11001000"));
        QCOMPARE(EnabledPattern(window, 0), QString("10101000"));
        // Nothing is installed before OK.
        QCOMPARE(f.State.Machine.SlotRotor[ControlIndex(RotorSlot::Left)], 1);
    }

    void offersACustomRotorOnlyOnceLoaded() {
        testing::WindowFixture f;
        // Set before the window is built, because the options are checked straight after
        // construction, without a show or a tick. Entry 2 belongs to OptZusRotor2.
        f.State.Machine.Catalogue.CustomRotorLoaded[2] = 1;
        frmSelectRotors window(f.Context);
        for (int s = 0; s < 3; ++s) QCOMPARE(EnabledPattern(window, s).right(3), QString("010"));
        // Chosen in one slot, it leaves the others.
        QTest::mouseClick(Option(window, "OptZusRotor2", 1), Qt::LeftButton);
        // Only custom rotor 2 is loaded, so once the middle slot holds it the other two slots have
        // no custom rotor left to offer.
        QCOMPARE(EnabledPattern(window, 2).right(3), QString("000"));
        QCOMPARE(EnabledPattern(window, 0).right(3), QString("000"));
        QVERIFY(Option(window, "OptRotor2", 0)->isEnabled());  // II is free again
        // Custom rotors are numbered from 11, so OptZusRotor2 is rotor 12.
        QCOMPARE(window.SelectedRotor(RotorSlot::Middle), 12);
    }

    // A plain letter typed over the selection is taken as a capital. A digit or an accented letter
    // empties the box, and the ring then goes to 0 and the number to 01 at once. Typed behind a
    // letter, neither a letter nor a digit changes anything.
    void letterBoxRule_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("over");  // typed over the selection, else behind the text
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("ring");
        QTest::addColumn<QString>("combo");
        QTest::newRow("lower case over") << "A" << true << "b"
                                         << "B" << 1 << "02";
        QTest::newRow("z over") << "A" << true << "z"
                                << "Z" << 25 << "26";
        // Starting from C, ring 2, shows that an emptied box really sets the ring to 0 and does
        // not just leave the default standing.
        QTest::newRow("digit over") << "C" << true << "7"
                                    << "" << 0 << "01";
        QTest::newRow("letter behind") << "C" << false << "D"
                                       << "C" << 2 << "03";
        QTest::newRow("digit behind") << "C" << false << "7"
                                      << "C" << 2 << "03";
        QTest::newRow("accent over") << "C" << true << QStringLiteral("é") << "" << 0 << "01";
    }
    void letterBoxRule() {
        QFETCH(QString, start);
        QFETCH(bool, over);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, ring);
        QFETCH(QString, combo);
        testing::WindowFixture f;
        frmSelectRotors window(f.Context);
        testing::ShowAndWait(window);
        StopTimer(window);
        // SetRing gives the start value without typing; "C" becomes index 2.
        window.SetRing(RotorSlot::Middle, LetterToIndex(start.toStdString()));
        QLineEdit& box = *Ring(window, 1);
        over ? testing::TypeOverSelection(box, keys) : testing::TypeBehind(box, keys);
        QCOMPARE(box.text(), shown);
        // QCOMPARE wants both sides of one type, so the ring index is converted to int.
        QCOMPARE(int{f.State.Machine.RingSetting[1]}, ring);
        QCOMPARE(RingCombo(window, 1)->currentText(), combo);
        QCOMPARE(OkButton(window)->isEnabled(), !shown.isEmpty());
        // An emptied box is refilled with "A" by the next tick.
        window.Timer1Tick();
        // The tick refills only an empty box; a letter that is there must come through unchanged.
        QCOMPARE(box.text(), shown.isEmpty() ? QString("A") : shown);
        QVERIFY(OkButton(window)->isEnabled());
    }

    // The test starts at ring 10, so "01" and "A" in a row are the result of a refused number and
    // not a leftover default. 27 lies one above the range, and "05" shows that a leading zero is
    // accepted.
    void comboRule_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("letter");
        QTest::newRow("27") << "27"
                            << "01"
                            << "A";
        QTest::newRow("0") << "0"
                           << "01"
                           << "A";  // once the editing ends
        QTest::newRow("123") << "123"
                             << "01"
                             << "A";
        QTest::newRow("05") << "05"
                            << "05"
                            << "E";
    }
    void comboRule() {
        QFETCH(QString, typed);
        QFETCH(QString, combo);
        QFETCH(QString, letter);
        testing::WindowFixture f;
        frmSelectRotors window(f.Context);
        testing::ShowAndWait(window);
        StopTimer(window);
        window.SetRing(RotorSlot::Left, 10);
        QCOMPARE(RingCombo(window, 2)->currentText(), QString("11"));
        testing::TypeIntoCombo(*RingCombo(window, 2), typed);
        // This tick meets the number while the box is still being edited. The second one, after
        // the editing has ended, carries over what leaving the box has changed, which the "0" row
        // depends on.
        window.Timer1Tick();
        testing::FinishTyping(*RingCombo(window, 2));
        window.Timer1Tick();
        QCOMPARE(RingCombo(window, 2)->currentText(), combo);
        QCOMPARE(Ring(window, 2)->text(), letter);
        // The expected index follows from the letter: "E" minus 'A' gives 4.
        QCOMPARE(int{f.State.Machine.RingSetting[2]}, letter.at(0).unicode() - 'A');
    }

    // "0" may still become "05", so a tick during typing leaves the text alone and the ring at 10,
    // letter K. Only leaving the box turns it into "01", as the "0" row of comboRule_data expects.
    void aLoneZeroWaitsForItsSecondDigit() {
        testing::WindowFixture f;
        frmSelectRotors window(f.Context);
        testing::ShowAndWait(window);
        StopTimer(window);
        window.SetRing(RotorSlot::Left, 10);
        testing::TypeIntoCombo(*RingCombo(window, 2), "0");
        window.Timer1Tick();
        QCOMPARE(RingCombo(window, 2)->currentText(), QString("0"));
        QCOMPARE(Ring(window, 2)->text(), QString("K"));
        QCOMPARE(int{f.State.Machine.RingSetting[2]}, 10);
    }

    void comboNumbersReachTheLetterBoxOnTheNextTick() {
        testing::WindowFixture f;
        frmSelectRotors window(f.Context);
        testing::ShowAndWait(window);
        StopTimer(window);
        // 26 is the upper end of the range: index 25, letter Z.
        testing::PickFromList(*RingCombo(window, 0), "26");
        QCOMPARE(RingCombo(window, 0)->currentText(), QString("26"));
        QCOMPARE(Ring(window, 0)->text(), QString("A"));  // not before the tick
        window.Timer1Tick();
        QCOMPARE(Ring(window, 0)->text(), QString("Z"));
        QCOMPARE(int{f.State.Machine.RingSetting[0]}, 25);

        // Two digits typed one after the other are carried as one number.
        QComboBox& combo = *RingCombo(window, 1);
        testing::TypeIntoCombo(combo, "1");
        // This tick sees "1" alone and must leave the text as typed. If it were rewritten to "01",
        // the next key would not make 14 out of it.
        window.Timer1Tick();
        QTest::keyClicks(combo.lineEdit(), "4");
        window.Timer1Tick();
        QCOMPARE(combo.currentText(), QString("14"));
        QCOMPARE(Ring(window, 1)->text(), QString("N"));

        // A half rounds to the even neighbour: ".5" gives 0, which is no letter. A lone "."
        // would be reset at once, so the point goes in front of the 5.
        testing::TypeIntoCombo(combo, "5");
        QTest::keyClick(combo.lineEdit(), Qt::Key_Home);
        QTest::keyClicks(combo.lineEdit(), ".");
        QCOMPARE(combo.currentText(), QString(".5"));
        // The 0 leaves the letter box empty, and as after a refused key the number goes to 01 and
        // OK is disabled. The "A" comes only with the tick after that.
        window.Timer1Tick();
        QCOMPARE(Ring(window, 1)->text(), QString(""));
        QCOMPARE(combo.currentText(), QString("01"));
        QVERIFY(!OkButton(window)->isEnabled());
        window.Timer1Tick();
        QCOMPARE(Ring(window, 1)->text(), QString("A"));
        QVERIFY(OkButton(window)->isEnabled());
    }

    // Nothing here calls Timer1Tick, so the test passes only if the window starts its timer by
    // itself. The number 05 must arrive as E, index 4, within the time limit.
    void theRunningTimerCarriesAPickedNumber() {
        testing::WindowFixture f;
        frmSelectRotors window(f.Context);
        testing::ShowAndWait(window);
        testing::PickFromList(*RingCombo(window, 2), "05");
        QTRY_COMPARE_WITH_TIMEOUT(Ring(window, 2)->text(), QString("E"), testing::kWaitLimitMs);
        QCOMPARE(int{f.State.Machine.RingSetting[2]}, 4);
    }

    void okInstallsTheChosenRotorsWithTheirRings() {
        testing::WindowFixture f;
        // A position other than the default, to show at the end that installing rotors does not
        // turn them back.
        f.State.Machine.Position(RotorSlot::Right) = 7;
        // On the heap, because the window deletes itself after closing; the QPointer turns null
        // when that has happened.
        QPointer<frmSelectRotors> window = new frmSelectRotors(f.Context, f.ShowMainWindow());
        testing::ShowAndWait(*window);
        QTest::mouseClick(Option(*window, "OptRotor5", 1), Qt::LeftButton);
        testing::TypeOverSelection(*Ring(*window, 0), "c");
        QTest::mouseClick(OkButton(*window), Qt::LeftButton);
        // No event loop runs here, so the deferred deletion has to be carried out by hand before
        // the pointer is checked.
        testing::FlushDeletes();
        QVERIFY(window.isNull());

        // The expected tables come from a second machine with the same rotors installed directly:
        // III with ring 2 on the right, V with ring 0 in the middle.
        MachineState expected;
        InitMachineTables(expected);
        InstallRotor(expected, RotorSlot::Right, 3, 2);
        InstallRotor(expected, RotorSlot::Middle, 5, 0);
        const MachineState& machine = f.State.Machine;
        // Right, middle, left: only the middle rotor was changed, from II to V.
        QVERIFY(machine.SlotRotor == (PerSlot<std::int16_t>{3, 5, 1}));
        QCOMPARE(machine.RingSetting[0], LetterIndex{2});
        QVERIFY(machine.Installed[0].Forward == expected.Installed[0].Forward);
        QVERIFY(machine.Installed[1].Forward == expected.Installed[1].Forward);
        // The ring is worked into the installed table, so it must differ from the catalogue's
        // rotor III. Without this check, two tables that both ignored the ring would pass as
        // equal.
        QVERIFY(machine.Installed[0].Forward != f.State.Machine.Catalogue.BuiltinRotors[3].Forward);
        QCOMPARE(machine.Position(RotorSlot::Right), std::int16_t{7});
    }

    void annulerPutsTheRingsBack() {
        testing::WindowFixture f;
        // A full copy, taken before the window can write to the machine.
        const MachineState before = f.State.Machine;
        QPointer<frmSelectRotors> window = new frmSelectRotors(f.Context, f.ShowMainWindow());
        testing::ShowAndWait(*window);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window, testing::kWaitLimitMs));
        QTest::mouseClick(Option(*window, "OptRotor4", 0), Qt::LeftButton);
        testing::TypeOverSelection(*Ring(*window, 0), "k");
        // The letter is in the machine before any button is pressed (K is 10), so Cancel has to
        // restore the old ring, not merely drop the change.
        QCOMPARE(f.State.Machine.RingSetting[0], LetterIndex{10});
        QTest::mouseClick(Find<QPushButton>(*window, "cmdCancel"), Qt::LeftButton);
        testing::FlushDeletes();
        QVERIFY(window.isNull());
        QCOMPARE(f.State.Machine.RingSetting[0], LetterIndex{0});
        // The click on IV stayed within the window, so installed rotors and slot numbers must
        // equal the copy.
        QVERIFY(f.State.Machine.Installed == before.Installed);
        QVERIFY(f.State.Machine.SlotRotor == before.SlotRotor);
        QCOMPARE(f.MainWindowShown, 1);
    }

    void okIsRefusedWhileALetterBoxIsEmpty() {
        testing::WindowFixture f;
        QPointer<frmSelectRotors> window = new frmSelectRotors(f.Context);
        testing::ShowAndWait(*window);
        // A running timer would refill the empty box with "A" and enable OK again before Return is
        // pressed.
        StopTimer(*window);
        QTest::mouseClick(Option(*window, "OptRotor5", 2), Qt::LeftButton);
        testing::TypeOverSelection(*Ring(*window, 2), "1");
        QTest::keyClick(window, Qt::Key_Return);
        testing::FlushDeletes();
        QVERIFY(!window.isNull());
        QCOMPARE(f.State.Machine.SlotRotor[2], std::int16_t{1});
        // Since it was not closed, the window does not delete itself and the test has to.
        delete window;
    }

    void setAsAUserWouldWhileHidden() {
        testing::WindowFixture f;
        f.State.Machine.Catalogue.CustomRotorLoaded = {0, 1, 1, 1};
        frmSelectRotors window(f.Context);
        QVERIFY(!window.isVisible());
        // Custom rotor 3 on the left, rotor I in the middle, ring letters written through.
        window.SelectRotorOption(RotorSlot::Left, 13);
        window.SelectRotorOption(RotorSlot::Middle, 1);
        window.SetRing(RotorSlot::Middle, 18);
        QCOMPARE(window.SelectedRotor(RotorSlot::Left), 13);
        QCOMPARE(window.SelectedRotor(RotorSlot::Middle), 1);
        QCOMPARE(Ring(window, 1)->text(), QString("S"));
        QCOMPARE(RingCombo(window, 1)->currentText(), QString("19"));
        QCOMPARE(f.State.Machine.RingSetting[1], LetterIndex{18});
        QCOMPARE(EnabledPattern(window, 2), QString("01011111"));
        QCOMPARE(EnabledPattern(window, 0), QString("01111110"));

        window.ShowDefaultKey();
        window.RemoveCustomRotorOptions();
        QCOMPARE(window.SelectedRotor(RotorSlot::Left), 1);
        QCOMPARE(window.SelectedRotor(RotorSlot::Middle), 2);
        QCOMPARE(window.SelectedRotor(RotorSlot::Right), 3);
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(EnabledPattern(window, s).right(3), QString("000"));
            QCOMPARE(Ring(window, s)->text(), QString("A"));
            QCOMPARE(f.State.Machine.RingSetting[s], LetterIndex{0});
        }
        // Takes the index counted from 0 and gives the number counted from 1.
        QCOMPARE(frmSelectRotors::RingIntToChar(9), std::string("10"));
    }

    void aCustomRotorLeftInASlotIsTakenOut() {
        testing::WindowFixture f;
        f.State.Machine.Catalogue.CustomRotorLoaded = {0, 1, 0, 0};
        frmSelectRotors window(f.Context);
        window.SelectRotorOption(RotorSlot::Right, 11);
        window.RemoveCustomRotorOptions();
        // 0 means that no option is selected. The slot gets no other rotor in exchange, unlike
        // after ShowDefaultKey.
        QCOMPARE(window.SelectedRotor(RotorSlot::Right), 0);
        QVERIFY(!Option(window, "OptZusRotor1", 0)->isEnabled());
    }
};

// The class is known only in this source file, so callers receive it as a plain QObject, which
// they own.
std::unique_ptr<QObject> MakeFrmSelectRotorsTest() {
    return std::make_unique<FrmSelectRotorsTest>();
}

}  // namespace vexmal

#include "frm_select_rotors_test.moc"
