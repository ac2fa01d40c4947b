/*
 * Drives the reflector dialog and the rotor position dialog with simulated clicks and keys, and
 * checks what reaches the machine state. Each test builds its own WindowFixture, which supplies
 * the machine, the context for the dialog, a log of prompts and a count of requests for the main
 * window. Edits stay in the dialog until OK is pressed; Cancel or Escape leaves the machine as it
 * was. Tests that close a dialog allocate it with new, hold it in a QPointer and call
 * FlushDeletes, after which a null pointer shows that closing also deleted it.
 */
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "core/models.h"
#include "settings/frm_rotor_pos.h"
#include "settings/frm_select_reflektor.h"
#include "settings/model_choice.h"
#include "window_test_support.h"

namespace vexmal {

using testing::Find;

namespace {

// The option numbers do not follow the alphabet: 0 is B, 1 is C, 2 the custom reflector, 3 is A
// and 4 is D.
QRadioButton* Reflector(const QWidget& window, int choice) {
    return Find<QRadioButton>(window, QStringLiteral("OptReflektor(%1)").arg(choice));
}

// The Enigma I's dialog is taller than the naval ones by reflector A's and D's options and D's
// wiring box.
constexpr int kReflectorDRowsHeight = 156;
// Twelve pairs over 24 letters, without B and O, which reflector D does not accept in a pair.
// Letters within a pair and the pairs themselves are in alphabetical order, the form in which the
// dialog shows the machine's wiring.
constexpr const char* kPairsD = "AV CQ DX EJ FN GL HI KS MW PR TZ UY";

// A click on the option's round button: the caption is narrower than the option.
void ClickOption(QRadioButton* option) {
    // Without an explicit point QTest clicks the centre of the widget, which may lie beyond the
    // caption, where a radio button does not react.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

QLineEdit* WiringD(const QWidget& window) {
    return Find<QLineEdit>(window, "txtReflektorD");
}

// Slots count from the right: 0 is the right rotor, 1 the middle, 2 the left, and 3 the M4's thin
// wheel. The letter box and the number combo of one wheel share the slot number.
QLineEdit* Letter(const QWidget& window, int slot) {
    return Find<QLineEdit>(window, QStringLiteral("Ring1(%1)").arg(slot));
}

// Numbers start at 1 and are listed with two digits, while machine positions start at 0: position
// 3 is letter D and number "04".
QComboBox* Number(const QWidget& window, int slot) {
    return Find<QComboBox>(window, QStringLiteral("Ring11(%1)").arg(slot));
}

}  // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data supplies the rows for
// the slot of the same name without that ending.
class FrmSelectReflektorTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void offersTheCustomReflectorOnlyWhenLoaded() {
        testing::WindowFixture f;
        {
            frmSelectReflektor window(f.Context);
            QCOMPARE(window.windowTitle(), QStringLiteral("Enigma - Sélection du réflecteur"));
            // The fixture's machine gets the tall form of the dialog: 262 + 156 = 418 pixels high.
            QCOMPARE(window.size(), QSize(330, 262 + kReflectorDRowsHeight));
            QCOMPARE(Reflector(window, 2)->text(), QStringLiteral("Réflecteur &perso"));
            QVERIFY(Reflector(window, 0)->isChecked());
            QVERIFY(!Reflector(window, 2)->isEnabled());
        }
        // Set between two dialogs, so the second one has to pick the flag up while it is being
        // built.
        f.State.Machine.Catalogue.CustomReflectorLoaded = 1;
        frmSelectReflektor window(f.Context);
        QVERIFY(Reflector(window, 2)->isEnabled());
        testing::ShowAndWait(window);
        testing::SaveShot(window, "frmSelectReflektor");
    }

    void okInstallsTheChosenReflector() {
        testing::WindowFixture f;
        MachineState& machine = f.State.Machine;
        machine.Catalogue.CustomReflectorLoaded = 1;
        // The 26 letters form 13 two-way pairs, as a reflector needs: A leads to Q and Q back to
        // A. The catalogue holds them as displacements, hence the conversion.
        machine.Catalogue.CustomReflector = DisplacementsFromWiring("QVMXNTIYGROUCEKSAJPFLBZDHW");
        // Starting from C instead of the default B shows that the dialog preselects the machine's
        // reflector and not a fixed option.
        SelectReflector(machine, ModelReflector::C);
        QPointer<frmSelectReflektor> window = new frmSelectReflektor(f.Context, f.ShowMainWindow());
        testing::ShowAndWait(*window);
        QVERIFY(Reflector(*window, 1)->isChecked());
        QTest::mouseClick(Reflector(*window, 2), Qt::LeftButton);
        QTest::mouseClick(Find<QPushButton>(*window, "cmdOK"), Qt::LeftButton);
        testing::FlushDeletes();
        QVERIFY(window.isNull());
        QCOMPARE(machine.ReflectorChoice, ModelReflector::Custom);
        // The choice and the table are separate fields, and OK has to update both; a new choice
        // over the old table would leave the machine wired as before.
        QVERIFY(machine.ReflectorTable == machine.Catalogue.CustomReflector);
        QCOMPARE(f.MainWindowShown, 1);
    }

    void annulerChangesNothing() {
        testing::WindowFixture f;
        const MachineState before = f.State.Machine;
        QPointer<frmSelectReflektor> window = new frmSelectReflektor(f.Context, f.ShowMainWindow());
        testing::ShowAndWait(*window);
        // C is chosen before leaving, so a dialog that wrote to the machine on the click would
        // fail the checks below.
        QTest::mouseClick(Reflector(*window, 1), Qt::LeftButton);
        QTest::keyClick(window, Qt::Key_Escape);
        testing::FlushDeletes();
        QVERIFY(window.isNull());
        QCOMPARE(f.State.Machine.ReflectorChoice, ModelReflector::B);
        QVERIFY(f.State.Machine.ReflectorTable == before.ReflectorTable);
        QCOMPARE(f.MainWindowShown, 1);
    }

    // A and D go in as B and C do; D with the pairs typed into its box, which is in use only
    // while D is chosen and shows the machine's pairs when the dialog opens again.
    void reflectorsAAndDGoInOnOk() {
        testing::WindowFixture f;
        MachineState& machine = f.State.Machine;
        QPointer<frmSelectReflektor> window = new frmSelectReflektor(f.Context, f.ShowMainWindow());
        testing::ShowAndWait(*window);
        QVERIFY(!WiringD(*window)->isEnabled());
        ClickOption(Reflector(*window, 4));
        QVERIFY(WiringD(*window)->isEnabled());
        // These are the pairs of kPairsD in lower case, with the letters of each pair swapped and
        // the pairs in reverse order: "yu" is UY and "va" is AV. The dialog has to accept any such
        // order.
        QTest::keyClicks(WiringD(*window), "yu zt rp wm sk ih lg nf je xd qc va");
        testing::SaveShot(*window, "frmSelectReflektor_D");
        QTest::mouseClick(Find<QPushButton>(*window, "cmdOK"), Qt::LeftButton);
        testing::FlushDeletes();
        QVERIFY(window.isNull());
        QVERIFY(f.Prompt.Log.empty());
        QCOMPARE(machine.ReflectorChoice, ModelReflector::D);
        // The expected table is built from the ordered form of the pairs, so equality shows that
        // the order of typing has no effect on the wiring. Dereferencing the pairing relies on
        // kPairsD being a valid wiring.
        const std::optional<ReflectorPairing> pairing = ParseReflectorD(kPairsD).Pairing;
        QVERIFY(machine.ReflectorTable == ReflectorTableFromPairing(*pairing));
        QCOMPARE(f.MainWindowShown, 1);

        window = new frmSelectReflektor(f.Context, f.ShowMainWindow());
        // Choice and text are read before the dialog is shown, so they must already be filled in
        // by its constructor. The text is the ordered form, not what was typed.
        QCOMPARE(window->SelectedChoice(), std::optional(ModelReflector::D));
        QCOMPARE(WiringD(*window)->text(), QString(kPairsD));
        ClickOption(Reflector(*window, 3));
        QVERIFY(!WiringD(*window)->isEnabled());
        QTest::mouseClick(Find<QPushButton>(*window, "cmdOK"), Qt::LeftButton);
        testing::FlushDeletes();
        QCOMPARE(machine.ReflectorChoice, ModelReflector::A);
        QVERIFY(machine.ReflectorTable == HistoricalReflector(ModelReflector::A));
    }

    // Pairs that do not join each of the 24 letters once are refused, saying why; the dialog
    // stays open and the machine keeps its reflector.
    void reflectorDWiringRefusals_data() {
        // "pairs" is typed into the wiring box; "why" is a fragment that the refusal message must
        // contain.
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QString>("why");
        QTest::newRow("nothing") << ""
                                 << "12 paires disjointes";
        // An incomplete list gets the same reason as an empty box: the count of pairs is what
        // fails.
        QTest::newRow("eleven pairs") << "AV CQ DX EJ FN GL HI KS MW PR TZ"
                                      << "12 paires disjointes";
        QTest::newRow("B wired") << "AB CQ DX EJ FN GL HI KS MW PR TZ UY"
                                 << QString::fromUtf8("« AB » prend B ou O");
        // UA in place of UY uses A a second time, after AV, and leaves Y out; the message names
        // the repeated letter.
        QTest::newRow("letter twice") << "AV CQ DX EJ FN GL HI KS MW PR TZ UA"
                                      << "la lettre A sert deux fois";
        QTest::newRow("not a letter")
            << "AV CQ DX EJ FN GL HI KS MW PR TZ U1" << QString::fromUtf8("pas « 1 »");
        // The é is reported as É, so the text is put in upper case before the check, and an
        // accented letter is refused, not reduced to E.
        QTest::newRow("accented letter") << QString::fromUtf8("AV CQ DX EJ FN GL HI KS MW PR TZ Ué")
                                         << QString::fromUtf8("pas « É »");
    }
    void reflectorDWiringRefusals() {
        QFETCH(QString, pairs);
        QFETCH(QString, why);
        testing::WindowFixture f;
        // C differs both from the default B and from the refused D, so the checks at the end can
        // tell "kept" from "reset" and from "installed".
        SelectReflector(f.State.Machine, ModelReflector::C);
        const MachineState before = f.State.Machine;
        // The dialog can live on the stack here because a refused OK leaves it open; where a test
        // closes the dialog, closing deletes it, so it comes from new.
        frmSelectReflektor window(f.Context, f.ShowMainWindow());
        testing::ShowAndWait(window);
        ClickOption(Reflector(window, 4));
        testing::TypeKeys(*WiringD(window), pairs);
        QTest::mouseClick(Find<QPushButton>(window, "cmdOK"), Qt::LeftButton);
        QVERIFY(window.isVisible());
        const std::vector<std::string> shown = f.Prompt.Texts();
        // Exactly one message per press of OK, even when the text breaks more than one rule.
        QCOMPARE(shown.size(), std::size_t{1});
        const QString message = QString::fromStdString(shown.front());
        QVERIFY2(message.startsWith(QString::fromUtf8("Ce câblage ne convient pas : "
                                                      "le réflecteur D attend")),
                 qPrintable(message));
        QVERIFY2(message.contains(why), qPrintable(message));
        QCOMPARE(f.State.Machine.ReflectorChoice, ModelReflector::C);
        QVERIFY(f.State.Machine.ReflectorTable == before.ReflectorTable);
        QCOMPARE(f.MainWindowShown, 0);
    }

    void setAsAUserWould() {
        testing::WindowFixture f;
        frmSelectReflektor window(f.Context);
        // Selecting the custom reflector from code also enables its option, although the catalogue
        // has none loaded.
        window.SelectReflectorOption(ModelReflector::Custom);
        QVERIFY(Reflector(window, 2)->isEnabled());
        QCOMPARE(window.SelectedChoice(), std::optional(ModelReflector::Custom));
        // This dialog does not take BThin; the request is ignored and the earlier choice stays, so
        // the selection does not become empty.
        window.SelectReflectorOption(ModelReflector::BThin);
        QCOMPARE(window.SelectedChoice(), std::optional(ModelReflector::Custom));
        // No custom reflector is loaded, so the reset takes the option away again.
        window.ShowDefaultKey();
        QCOMPARE(window.SelectedChoice(), std::optional(ModelReflector::B));
        QVERIFY(!Reflector(window, 2)->isEnabled());
        QCOMPARE(f.State.Machine.ReflectorChoice, ModelReflector::B);  // only OK writes
    }
};

// The letter box and the number combo of a wheel follow each other in different ways: a typed
// letter changes the combo at once, while a new number reaches the letter box on a tick of Timer1.
// Most typing tests therefore stop the timer and, where a number is typed, call Timer1Tick
// themselves, so the moment of the copy is fixed.
class FrmRotorPosTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void showsThePositions() {
        testing::WindowFixture f;
        f.State.Machine.Position(RotorSlot::Left) = 3;
        f.State.Machine.Position(RotorSlot::Right) = 25;
        frmRotorPos window(f.Context);
        testing::ShowAndWait(window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Sélectionner position des rotors"));
        QCOMPARE(window.size(), QSize(273, 158));
        QCOMPARE(Letter(window, 2)->text(), QString("D"));
        QCOMPARE(Number(window, 2)->currentText(), QString("04"));
        QCOMPARE(Letter(window, 1)->text(), QString("A"));
        QCOMPARE(Number(window, 0)->currentText(), QString("26"));
        // The higher slot number stands further left on the screen, matching the rotors' places in
        // the machine.
        QVERIFY(Letter(window, 2)->x() < Letter(window, 0)->x());
        testing::SaveShot(window, "frmRotorPos");
    }

    // Every row starts from a middle box showing "C". "over" types on the selected letter,
    // otherwise the keys go behind it; "shown" and "combo" are what the letter box and its number
    // must then read.
    void letterBoxCorrections_data() {
        QTest::addColumn<bool>("over");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("combo");
        QTest::newRow("lower case over") << true << "q"
                                         << "Q"
                                         << "17";
        // The digit replaces the C, is not a letter, and the box falls back to "A"; the combo
        // follows to "01". Typed behind the C, the same digit is merely dropped, as the next row
        // shows.
        QTest::newRow("digit over") << true << "9"
                                    << "A"
                                    << "01";
        QTest::newRow("digit behind") << false << "9"
                                      << "C"
                                      << "03";
        QTest::newRow("letter behind") << false << "x"
                                       << "C"
                                       << "03";
        // "\b" is a marker for the test body, which presses Backspace instead of typing it. The
        // box is not left empty but refilled with "A".
        QTest::newRow("deleted") << false << "\b"
                                 << "A"
                                 << "01";
    }
    void letterBoxCorrections() {
        QFETCH(bool, over);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QString, combo);
        testing::WindowFixture f;
        f.State.Machine.Position(RotorSlot::Middle) = 2;
        const MachineState before = f.State.Machine;
        frmRotorPos window(f.Context);
        testing::ShowAndWait(window);
        // A tick copies the combo into the letter box and could interfere between the keys and the
        // checks.
        Find<QTimer>(window, "Timer1")->stop();
        QLineEdit& box = *Letter(window, 1);
        if (keys == "\b") {
            box.setFocus();
            // Puts the cursor behind the letter with nothing selected, so Backspace removes that
            // letter.
            box.end(false);
            QTest::keyClick(&box, Qt::Key_Backspace);
        } else {
            over ? testing::TypeOverSelection(box, keys) : testing::TypeBehind(box, keys);
        }
        QCOMPARE(box.text(), shown);
        QCOMPARE(Number(window, 1)->currentText(), combo);
        QVERIFY(f.State.Machine.Installed == before.Installed);  // nothing before OK
    }

    // Backspace refills the position box with "A"; the letter typed next takes its place.
    void aLetterTypedAfterBackspaceReplacesTheRefill() {
        testing::WindowFixture f;
        f.State.Machine.Position(RotorSlot::Middle) = 2;
        frmRotorPos window(f.Context);
        testing::ShowAndWait(window);
        Find<QTimer>(window, "Timer1")->stop();
        QLineEdit& box = *Letter(window, 1);
        box.setFocus();
        box.end(false);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QString("A"));
        // If the cursor merely stood behind the refilled "A", the "d" would be dropped like the x
        // in the "letter behind" row and the box would stay at "A".
        QTest::keyClicks(&box, "d");
        QCOMPARE(box.text(), QString("D"));
        QCOMPARE(Number(window, 1)->currentText(), QString("04"));
    }

    // Every row starts from position 11, letter L. Numbers outside 1 to 26 end as "01" and A; "05"
    // shows that a leading zero is accepted and gives the fifth letter.
    void comboResets_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("letter");
        QTest::newRow("0") << "0"
                           << "01"
                           << "A";  // once the editing ends
        QTest::newRow("27") << "27"
                            << "01"
                            << "A";
        QTest::newRow("100") << "100"
                             << "01"
                             << "A";
        QTest::newRow("05") << "05"
                            << "05"
                            << "E";
    }
    void comboResets() {
        QFETCH(QString, typed);
        QFETCH(QString, combo);
        QFETCH(QString, letter);
        testing::WindowFixture f;
        f.State.Machine.Position(RotorSlot::Right) = 11;
        frmRotorPos window(f.Context);
        testing::ShowAndWait(window);
        Find<QTimer>(window, "Timer1")->stop();
        testing::TypeIntoCombo(*Number(window, 0), typed);
        // This tick comes while the number is still being edited. A lone "0" may be the start of
        // "05", so it must not change the letter yet.
        window.Timer1Tick();
        if (typed == "0") QCOMPARE(Letter(window, 0)->text(), QString("L"));  // waits for a digit
        testing::FinishTyping(*Number(window, 0));
        // Ending the edit corrects the combo, for example "0" to "01"; the letter box needs
        // another tick to take the corrected number over.
        window.Timer1Tick();
        QCOMPARE(Number(window, 0)->currentText(), combo);
        QCOMPARE(Letter(window, 0)->text(), letter);
    }

    void aNumberTypedIntoAnErasedComboIsThatNumber() {
        testing::WindowFixture f;
        frmRotorPos window(f.Context);
        testing::ShowAndWait(window);
        Find<QTimer>(window, "Timer1")->stop();
        QLineEdit* edit = Number(window, 0)->lineEdit();
        edit->setFocus();
        edit->end(false);
        // The number of key presses is fixed from the text's length before the first one, so the
        // loop ends even if the combo were to refill itself.
        for (qsizetype n = edit->text().size(); n > 0; --n) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        }
        window.Timer1Tick();
        QCOMPARE(Letter(window, 0)->text(), QString("A"));  // keeps its letter meanwhile
        testing::TypeKeys(*edit, "5");
        window.Timer1Tick();
        // The editing has not ended, so the text stays "5" and is not padded to "05", yet the tick
        // already gives the letter E.
        QCOMPARE(Number(window, 0)->currentText(), QString("5"));
        QCOMPARE(Letter(window, 0)->text(), QString("E"));
    }

    void okSetsThePositionsFromTheLetterBoxes() {
        testing::WindowFixture f;
        QString shown;
        // The callback reads the machine when it is called, so the expected " Z" below also proves
        // that the left position was stored before the notification.
        f.State.Machine.PositionsChanged = [&] {
            shown = QString::fromStdString(
                " " + IndexToLetter(f.State.Machine.Position(RotorSlot::Left)));
        };
        QPointer<frmRotorPos> window = new frmRotorPos(f.Context, f.ShowMainWindow());
        testing::ShowAndWait(*window);
        testing::PickFromList(*Number(*window, 2), "26");
        // Timer1 is left running here and carries the number into the letter box. The test waits
        // for it because OK takes the positions from the letter boxes; pressing OK earlier could
        // store the old letter.
        QTRY_COMPARE_WITH_TIMEOUT(Letter(*window, 2)->text(), QString("Z"), testing::kWaitLimitMs);
        testing::TypeOverSelection(*Letter(*window, 0), "m");
        QTest::mouseClick(Find<QPushButton>(*window, "cmdOk"), Qt::LeftButton);
        testing::FlushDeletes();
        QVERIFY(window.isNull());
        QCOMPARE(f.State.Machine.Position(RotorSlot::Left), std::int16_t{25});
        // The untouched middle rotor keeps 0, while Z gives 25 at the left and M gives 12 at the
        // right.
        QCOMPARE(f.State.Machine.Position(RotorSlot::Middle), std::int16_t{0});
        QCOMPARE(f.State.Machine.Position(RotorSlot::Right), std::int16_t{12});
        QCOMPARE(shown, QString(" Z"));
        // OK in this dialog does not ask for the main window, unlike its Cancel button and unlike
        // OK in the reflector dialog.
        QCOMPARE(f.MainWindowShown, 0);
    }

    // The M4's thin wheel has its letter and number at the left, kept in step as the rotors'
    // are; OK turns the thin wheel only.
    void theThinWheelHasItsNumberToo() {
        testing::WindowFixture f;
        MachineState& machine = f.State.Machine;
        ChangeModel(machine, MachineModel::M4);
        SetFourthWheelPosition(machine, 3);
        QPointer<frmRotorPos> window = new frmRotorPos(f.Context, f.ShowMainWindow());
        testing::ShowAndWait(*window);
        QCOMPARE(Number(*window, 3)->currentText(), QString("04"));
        QVERIFY(Letter(*window, 3)->x() < Letter(*window, 2)->x());
        // The right edge of the thin wheel's combo must lie before the left rotor's combo begins,
        // so the two do not overlap.
        QVERIFY(Number(*window, 3)->geometry().right() < Number(*window, 2)->x());
        testing::PickFromList(*Number(*window, 3), "22");
        QTRY_COMPARE_WITH_TIMEOUT(Letter(*window, 3)->text(), QString("V"), testing::kWaitLimitMs);
        // Changes the wheel a second time, now by letter: K is position 10 and number "11", and
        // the combo shows it without waiting for a tick.
        testing::TypeOverSelection(*Letter(*window, 3), "k");
        QCOMPARE(Number(*window, 3)->currentText(), QString("11"));
        testing::SaveShot(*window, "frmRotorPos_M4");
        QTest::mouseClick(Find<QPushButton>(*window, "cmdOk"), Qt::LeftButton);
        testing::FlushDeletes();
        QCOMPARE(machine.Fourth.Wheel.Position, LetterIndex{10});
        // The three rotors stay at 0, which shows that the extra wheel's value is not written into
        // a rotor's slot.
        QCOMPARE(CurrentModelKey(machine)->Positions, (PerSlot<LetterIndex>{0, 0, 0}));
    }

    void annulerKeepsThePositions() {
        testing::WindowFixture f;
        int notified = 0;
        f.State.Machine.PositionsChanged = [&] { ++notified; };
        QPointer<frmRotorPos> window = new frmRotorPos(f.Context, f.ShowMainWindow());
        testing::ShowAndWait(*window);
        // Gives Cancel a pending change to discard; without it, the unchanged position below would
        // prove nothing.
        testing::TypeOverSelection(*Letter(*window, 1), "k");
        QTest::mouseClick(Find<QPushButton>(*window, "cmdCancel"), Qt::LeftButton);
        testing::FlushDeletes();
        QVERIFY(window.isNull());
        QCOMPARE(f.State.Machine.Position(RotorSlot::Middle), std::int16_t{0});
        // Cancel must not send a notification either, since listeners would take it for a change
        // of position.
        QCOMPARE(notified, 0);
        QCOMPARE(f.MainWindowShown, 1);
    }
};

// The test classes are defined in this source file, so a runner gets them through these functions
// as plain QObjects. The caller owns the returned object and passes it to QTest::qExec, which
// finds the slots through the meta-object.
std::unique_ptr<QObject> MakeFrmSelectReflektorTest() {
    return std::make_unique<FrmSelectReflektorTest>();
}
std::unique_ptr<QObject> MakeFrmRotorPosTest() {
    return std::make_unique<FrmRotorPosTest>();
}

}  // namespace vexmal

#include "frm_reflektor_and_pos_test.moc"
