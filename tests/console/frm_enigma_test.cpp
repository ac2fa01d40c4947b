/*
 * Drives the complete main window as a user would, through keys, mouse, menus and files, and
 * checks both what the controls show and the program state behind them. Each test builds its own
 * Fixture, whose window, state and scripted prompter work together: answers and file names are
 * queued first, then the action runs, then labels, lamps, rotor windows and the prompter's log are
 * read. Modal windows block the call that opens them, so a zero-delay timer set beforehand handles
 * them from inside. Where the window's own timers finish the work, the tests wait with a limit
 * instead of sleeping.
 */
#include "console/frm_enigma.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <set>

#include "components/component_files.h"
#include "components/text_files.h"
#include "console/main_window_fixture.h"
#include "console/text_panes.h"
#include "core/codepage.h"
#include "core/models.h"
#include "keyfiles/key_files.h"
#include "state/program_state.h"
#include "support/machine_fixtures.h"
#include "support/scripted_prompter.h"
#include "support/wait_limit.h"
#include "ui/artwork.h"
#include "ui/key_sound.h"
#include "ui/twips.h"

namespace vexmal {

namespace {
using testing_support::kWaitLimitMs;

// Adds short names for the controls the tests use most. The window, the state and the prompter
// come from the base class; the helpers find controls by object name and don't check for null, so
// a renamed control crashes the test instead of failing it.
struct Fixture : testing_support::MainWindowFixture {
    // The test plays the ticks itself: the window's timer would play a letter whenever the
    // event loop runs, a modal dialog's included.
    void StopPlaybackTimer() { window.findChild<QTimer*>("Zeitgeber")->stop(); }
    QString Text(const char* name) const { return window.findChild<QLabel*>(name)->text(); }
    // Joins the three labels from index 2 down to 0, which reads as left, middle, right. Five
    // letters typed from the start give " A A F": the right rotor is the last letter.
    QString RotorWindows() const {
        return Text("Rotor_Window(2)") + Text("Rotor_Window(1)") + Text("Rotor_Window(0)");
    }
    QWidget* Bild() const { return window.findChild<QWidget*>("Bild"); }
    void Type(const char* text) { QTest::keyClicks(Bild(), text); }
    QWidget* Drawing() const { return window.findChild<QWidget*>("MachineView"); }
    // Positions in the drawing are given in twips and converted to pixels here, so the tests keep
    // the same numbers when the scale in ui::Px changes.
    QPoint AtTwips(int x, int y) const { return {ui::Px(x), ui::Px(y)}; }
    void SaveShot(const char* name) {
        QDir().mkpath(VEXMAL_SHOTS_DIR);
        // QVERIFY returns from this helper only. A picture that can't be saved marks the test as
        // failed, but the caller goes on.
        QVERIFY(window.grab().save(QString(VEXMAL_SHOTS_DIR "/") + name));
    }
};

// Sends one half of a key stroke with the auto-repeat flag chosen by the caller, which
// QTest::keyClick can't do. The event is handled before the function returns, so its effect can be
// checked on the next line.
void SendKey(QWidget* target, QEvent::Type type, int key, const QString& text, bool autoRepeat) {
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(target, &event);
}

// A key event as the window system sends it: with its time, never flagged as auto-repeat.
void SendTimedKey(QWidget* target, QEvent::Type type, int key, const QString& text,
                  unsigned long timestamp, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(type, key, modifiers, text);
    // The time is what tells a repeat from a real press when the flag is missing, so it is set on
    // the event explicitly.
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}

// Looks at keys and lamps alike for the 26 letters. One of either left lit is enough for true,
// which lets a test prove with one call that a release has put out everything.
bool AnyLampOrKeyShown(frmEnigma& window) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (window.Machine().KeyShown(letter) || window.Machine().LampShown(letter)) return true;
    }
    return false;
}
}  // namespace

class FrmEnigmaTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void startsAtItsSizeWithTheMenuInOrder() {
        Fixture f;
        QCOMPARE(f.window.windowTitle(), QString("Simulateur Enigma"));
        QVERIFY(!f.window.windowIcon().isNull());
        // QIcon has no comparison operator, so the lists of available sizes stand for the icons.
        QCOMPARE(f.window.windowIcon().availableSizes(), ui::ProgramIcon().availableSizes());
        QCOMPARE(f.window.centralWidget()->size(), QSize(589, 434));
        QCOMPARE(f.RotorWindows(), QString(" A A A"));
        QStringList menus;
        for (QAction* action : f.window.menuBar()->actions()) menus << action->text();
        QCOMPARE(menus, QStringList({"&Fichier", "Configuration", "Options", "Suppléments", "&?"}));
        QCOMPARE(f.window.MenuAction("mnuClearAll")->shortcut(), QKeySequence("Ctrl+C"));
        QCOMPARE(f.window.MenuAction("mnurequ")->text(), QString("Configuration nécessaire"));
    }

    void typingFillsThePanesAndTurnsTheRotors() {
        Fixture f;
        f.Type("aaaaa");
        QCOMPARE(f.Text("LabelPlaintext"), QString("AAAAA"));
        // These five letters serve as the reference for the start setting: the playback tests
        // below expect their first three, BDZ, for three times A.
        QCOMPARE(f.Text("LabelCyphertext"), QString("BDZGO"));
        QCOMPARE(f.RotorWindows(), QString(" A A F"));
        // Nineteen more make 24 letters. Groups of five, each followed by a space, fill a line of
        // 24 characters after four groups, so the break comes after letter 20 and four letters are
        // left for line two.
        f.Type("aaaaaaaaaaaaaaaaaaa");
        QCOMPARE(f.Text("LabelPlaintext"), QString("AAAAA AAAAA AAAAA AAAAA \nAAAA"));
        f.SaveShot("frmEnigma_typed.png");
    }

    void aHeldKeyEnciphersOnceAndLightsUntilReleased() {
        Fixture f;
        SendKey(f.Bild(), QEvent::KeyPress, Qt::Key_A, "a", false);
        // A flagged release must not put out the key, and the flagged press after it must not
        // type. One B in the cipher pane proves that the two together were taken as the key still
        // being held.
        SendKey(f.Bild(), QEvent::KeyRelease, Qt::Key_A, "a", true);
        SendKey(f.Bild(), QEvent::KeyPress, Qt::Key_A, "a", true);
        QCOMPARE(f.state.Console.CipherDisplay, std::string("B"));
        QVERIFY(f.window.Machine().KeyShown('A'));
        QVERIFY(f.window.Machine().LampShown('B'));
        SendKey(f.Bild(), QEvent::KeyRelease, Qt::Key_A, "a", false);
        QVERIFY(!f.window.Machine().KeyShown('A'));
        QVERIFY(!f.window.Machine().LampShown('B'));
    }

    // A held key as X11 sends it when Qt's auto-repeat guess fails: release/press pairs that
    // share a timestamp, none of them flagged.
    void aHeldKeyIsOneKeyPressWhenTheRepeatIsNotFlagged_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("releaseLapses");  // before each press that follows a release
        QTest::addColumn<bool>("sameTimestamp");
        QTest::addColumn<bool>("litWhileHeld");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("rotors");
        QTest::newRow("letter") << int(Qt::Key_Q) << "q" << false << true << true << "Q"
                                << " A A B";
        // The release is allowed to take effect before the press arrives. The press still carries
        // the time of that release and so counts as a repeat: one Q, one step of the right rotor.
        QTest::newRow("pair split by a busy window")
            << int(Qt::Key_Q) << "q" << true << true << false << "Q"
            << " A A B";
        // The digit turns the right rotor by hand. It types nothing, so the plain pane stays
        // empty, and holding it must turn the rotor one letter only.
        QTest::newRow("rotor digit") << int(Qt::Key_9) << "9" << false << true << false << ""
                                     << " A A B";
        QTest::newRow("rotor function key") << int(Qt::Key_F2) << "" << false << true << false << ""
                                            << " B A A";
        // The counterpart of the other rows: each press comes 1 ms after the release before it and
        // is a press of its own. One first press and three more give QQQQ and take the right rotor
        // from A to E.
        QTest::newRow("real presses") << int(Qt::Key_Q) << "q" << false << false << false << "QQQQ"
                                      << " A A E";
    }
    void aHeldKeyIsOneKeyPressWhenTheRepeatIsNotFlagged() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, releaseLapses);
        QFETCH(bool, sameTimestamp);
        QFETCH(bool, litWhileHeld);
        QFETCH(QString, plain);
        QFETCH(QString, rotors);
        Fixture f;
        // While this timer runs, a release is held back and not yet applied. A press with the same
        // time that arrives meanwhile shows that the key was never let go.
        auto* holdBack = f.window.findChild<QTimer*>("tmrRelease");
        unsigned long time = 5000;
        SendTimedKey(f.Bild(), QEvent::KeyPress, key, text, time);
        // With equal times the events are: press 5000, release and press 5033, release and press
        // 5066, release and press 5099. The final release follows at 5499, with no press after it.
        for (int repeat = 0; repeat < 3; ++repeat) {
            time += 33;
            SendTimedKey(f.Bild(), QEvent::KeyRelease, key, text, time);
            // Runs the event loop until the held-back release has been applied, as happens when a
            // busy window gets to the second half of the pair too late.
            if (releaseLapses) QTRY_VERIFY_WITH_TIMEOUT(!holdBack->isActive(), kWaitLimitMs);
            SendTimedKey(f.Bild(), QEvent::KeyPress, key, text, sameTimestamp ? time : time + 1);
        }
        if (litWhileHeld) {
            QVERIFY(!holdBack->isActive());  // no release is left to put the key out
            QVERIFY(f.window.Machine().KeyShown('Q'));
            // The size is checked first because front() on an empty string is undefined.
            QCOMPARE(f.state.Console.CurrentCipherLetter.size(), std::size_t{1});
            QVERIFY(f.window.Machine().LampShown(f.state.Console.CurrentCipherLetter.front()));
        }
        SendTimedKey(f.Bild(), QEvent::KeyRelease, key, text, time + 400);
        QTRY_VERIFY_WITH_TIMEOUT(!holdBack->isActive(), kWaitLimitMs);  // the release applied
        QVERIFY(!AnyLampOrKeyShown(f.window));
        QCOMPARE(f.RotorWindows(), rotors);
        QCOMPARE(f.Text("LabelPlaintext"), plain);
    }

    // The release of another key (Shift let go first) ends the held key's lamp, but the letter
    // still held down repeats, and a repeat never types.
    void aLetterHeldAfterShiftIsLetGoTypesNoMore() {
        Fixture f;
        // Shift goes down before the letter and comes up at 5100, while Q is still held. The
        // letter's own release follows at 5400, after three flagged repeats that now carry a small
        // q.
        SendTimedKey(f.Bild(), QEvent::KeyPress, Qt::Key_Shift, "", 5000, Qt::ShiftModifier);
        SendTimedKey(f.Bild(), QEvent::KeyPress, Qt::Key_Q, "Q", 5010, Qt::ShiftModifier);
        SendTimedKey(f.Bild(), QEvent::KeyRelease, Qt::Key_Shift, "", 5100);
        for (int repeat = 0; repeat < 3; ++repeat)
            SendKey(f.Bild(), QEvent::KeyPress, Qt::Key_Q, "q", true);
        SendTimedKey(f.Bild(), QEvent::KeyRelease, Qt::Key_Q, "q", 5400);
        // The release may still be held back by tmrRelease, so darkness is waited for, not
        // expected at once.
        QTRY_VERIFY_WITH_TIMEOUT(!AnyLampOrKeyShown(f.window), kWaitLimitMs);
        QCOMPARE(f.Text("LabelPlaintext"), QString("Q"));
    }

    void aHeldBackspaceRemovesALetterAtEveryRepeat() {
        Fixture f;
        f.Type("abcdefg");
        SendTimedKey(f.Bild(), QEvent::KeyPress, Qt::Key_Backspace, "\b", 5000);
        SendKey(f.Bild(), QEvent::KeyPress, Qt::Key_Backspace, "\b", true);
        SendTimedKey(f.Bild(), QEvent::KeyRelease, Qt::Key_Backspace, "\b", 5040);
        // The same pair of equal times that makes a letter count as held. Backspace has to act on
        // it all the same: the first press, the flagged one and this one remove G, F and E, which
        // leaves ABCD.
        SendTimedKey(f.Bild(), QEvent::KeyPress, Qt::Key_Backspace, "\b", 5040);  // not flagged
        SendTimedKey(f.Bild(), QEvent::KeyRelease, Qt::Key_Backspace, "\b", 5300);
        QCOMPARE(f.Text("LabelPlaintext"), QString("ABCD"));
    }

    // Ctrl, Alt and Meta combinations are commands: they never type, step or turn a rotor.
    void modifiedKeysDoNotType_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("rotors");
        QTest::newRow("Alt+Q") << int(Qt::Key_Q) << "q" << int(Qt::AltModifier) << ""
                               << " A A A";
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << "q" << int(Qt::ControlModifier) << ""
                                << " A A A";
        QTest::newRow("Meta+Q") << int(Qt::Key_Q) << "q" << int(Qt::MetaModifier) << ""
                                << " A A A";
        QTest::newRow("Ctrl+Alt+Q")
            << int(Qt::Key_Q) << "q" << int(Qt::ControlModifier | Qt::AltModifier) << ""
            << " A A A";
        QTest::newRow("Alt+9") << int(Qt::Key_9) << "9" << int(Qt::AltModifier) << ""
                               << " A A A";
        QTest::newRow("Ctrl+F2") << int(Qt::Key_F2) << "" << int(Qt::ControlModifier) << ""
                                 << " A A A";
        // The control row: Shift alone is no command, so the letter is typed and the right rotor
        // steps.
        QTest::newRow("Shift+Q types") << int(Qt::Key_Q) << "Q" << int(Qt::ShiftModifier) << "Q"
                                       << " A A B";
    }
    void modifiedKeysDoNotType() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, plain);
        QFETCH(QString, rotors);
        Fixture f;
        const auto held = Qt::KeyboardModifiers(modifiers);
        SendTimedKey(f.Bild(), QEvent::KeyPress, key, text, 0, held);
        QCOMPARE(f.Text("LabelPlaintext"), plain);
        // A typed letter must light something and an ignored one nothing, so the expected plain
        // text also says whether a lamp may be on.
        QCOMPARE(AnyLampOrKeyShown(f.window), !plain.isEmpty());
        // Press and release both carry time 0 here. The checks that follow expect the release to
        // have worked already, without the wait the tests with running times need.
        SendTimedKey(f.Bild(), QEvent::KeyRelease, key, text, 0, held);
        QCOMPARE(f.RotorWindows(), rotors);
        QVERIFY(!AnyLampOrKeyShown(f.window));
    }

    void escapeTidiesUp() {
        Fixture f;
        // The state of a waiting playback is set directly, without a file. Escape has to drop the
        // rest of the text and put out the key that is still down, but the letter already typed
        // stays in the pane.
        f.state.Console.LoadedText = "REST";
        f.state.Console.Operation = FileOperation::PlaybackReady;
        SendKey(f.Bild(), QEvent::KeyPress, Qt::Key_Q, "q", false);
        QTest::keyClick(f.Bild(), Qt::Key_Escape);
        QVERIFY(f.state.Console.LoadedText.empty());
        QCOMPARE(f.state.Console.Operation, FileOperation::None);
        QVERIFY(!f.window.Machine().KeyShown('Q'));
        QCOMPARE(f.Text("LabelPlaintext"), QString("Q"));
    }

    void backspaceShowsTheStepBackMessage() {
        Fixture f;
        f.Type("a");
        // Moves the rotors behind the typed letter's back to a position from which the step back
        // is answered with an error message. The letter is still taken out of the cipher pane, and
        // the message comes once.
        f.state.Machine.Position(RotorSlot::Middle) = 4;
        f.state.Machine.Position(RotorSlot::Right) = 0;
        QTest::keyClick(f.Bild(), Qt::Key_Backspace);
        QCOMPARE(f.Text("LabelCyphertext"), QString());
        QCOMPARE(
            f.prompter.Texts(),
            std::vector<std::string>{
                "Erreur dans le retour arrière d'un rotor. Le mieux est de quitter le logiciel!!"});
    }

    void shortcutsAreCommandsNotClipboard() {
        Fixture f;
        f.Type("abc");
        // Three typed letters have moved the right rotor to D. Ctrl+A must bring it back to A and
        // not select text, as it would in an ordinary text field.
        QTest::keyClick(f.Bild(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.RotorWindows(), QString(" A A A"));
        // Moves the machine away from its defaults in several places at once: a rotor, a position,
        // a loaded personal rotor and a menu option. Ctrl+C has to reset the left slot to rotor 1,
        // the positions and the option, while the panes and the mark of the loaded personal rotor
        // survive.
        InstallRotor(f.state.Machine, "links", 5, 3);
        f.state.Machine.Position(RotorSlot::Left) = 7;
        f.state.Machine.Catalogue.CustomRotorLoaded[2] = 1;
        f.window.MenuAction("mnuXasSpace")->trigger();
        QTest::keyClick(f.Bild(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(f.state.Machine.SlotRotor[ControlIndex(RotorSlot::Left)], 1);
        QCOMPARE(f.RotorWindows(), QString(" A A A"));
        QVERIFY(!f.window.MenuAction("mnuXasSpace")->isChecked());
        QCOMPARE(f.Text("LabelPlaintext"), QString("ABC"));  // the panes stay
        QCOMPARE(f.state.Machine.Catalogue.CustomRotorLoaded[2], 1);
        // The rotor dialog was set as a user would, created hidden.
        frmSelectRotors* rotors = f.window.Settings().SelectRotorsWindow();
        QVERIFY(rotors != nullptr);
        QVERIFY(!rotors->isVisible());
        QCOMPARE(rotors->SelectedRotor(RotorSlot::Left), 1);
        QCOMPARE(rotors->SelectedRotor(RotorSlot::Right), 3);
        // Closes the window without a question, unlike the quit area of the drawing, which asks
        // first.
        QTest::keyClick(f.Bild(), Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!f.window.isVisible());
        QVERIFY(f.prompter.Log.empty());  // quitting by the menu asks nothing
    }

    void thePlugboardStripOpensThePlugboard() {
        Fixture f;
        QVERIFY(f.window.Settings().SteckerbrettWindow() != nullptr);  // loaded hidden at start
        // Has to be set up before the click, because the click returns only when the plugboard is
        // closed. The timer then fires inside the plugboard's own event loop, where q and w plug a
        // cable and Escape closes the window. Without the Escape the test would hang.
        QTimer::singleShot(0, [&] {
            QWidget* plugboard = f.window.Settings().SteckerbrettWindow();
            QVERIFY(plugboard != nullptr && plugboard->isVisible());
            QTest::keyClicks(plugboard, "qw");
            QTest::keyClick(plugboard, Qt::Key_Escape);
        });
        QTest::mouseClick(f.Drawing(), Qt::LeftButton, {}, f.AtTwips(2000, 6350));
        QCOMPARE(f.state.Machine.Plugboard[LetterToIndex("Q")], LetterToIndex("W"));
        f.Type("q");
        // The plain pane keeps the letter that was typed, even though the cable leads Q to W.
        QCOMPARE(f.state.Console.PlainDisplay, std::string("Q"));
    }

    void aTextFilePlaysFastOrSlowlyThroughTheMenu_data() {
        QTest::addColumn<QString>("button");
        // The buttons answer the question whether to play slowly, so No is the fast playback and
        // Yes the slow one.
        QTest::newRow("fast") << "cmdNo";
        QTest::newRow("slow") << "cmdYes";
    }
    void aTextFilePlaysFastOrSlowlyThroughTheMenu() {
        QFETCH(QString, button);
        Fixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath("texte.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the three letters are played. Spaces, the comma and the line end leave no trace in
        // the pane and don't step a rotor, hence AAA and a right rotor at D.
        file.write("  aa, a\r\n");
        file.close();
        // The file dialog is answered from this queue. The question about the speed is a real
        // modal window and needs the timer below.
        f.prompter.FileNames.push_back(path.toStdString());
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QWidget*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        f.window.MenuAction("mnuLoadPian")->trigger();
        // The window's own timer plays the text, so the event loop has to run here. None is the
        // sign that the playback is over.
        QTRY_COMPARE_WITH_TIMEOUT(f.state.Console.Operation, FileOperation::None, kWaitLimitMs);
        QCOMPARE(f.Text("LabelPlaintext"), QString("AAA"));
        QCOMPARE(f.Text("LabelCyphertext"), QString("BDZ"));
        QCOMPARE(f.RotorWindows(), QString(" A A D"));
        // After a fast playback too, the mode goes back to Slow, so the next playback doesn't
        // inherit the choice.
        QCOMPARE(f.state.Console.Playback, PlaybackMode::Slow);
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            QVERIFY(!f.window.Machine().KeyShown(letter));
            QVERIFY(!f.window.Machine().LampShown(letter));
        }
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // "vexmal FILE": a text and a personal rotor go through their menu command's own window,
    // which asks its question and then takes the file instead of showing the file dialog.
    void aFileNamedOnTheCommandLineOpensAsItsMenuCommand_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("button");
        QTest::newRow("text, played fast") << "texte.txt"
                                           << "cmdNo";
        // The extension in capitals checks that the kind of file is recognised whatever its case.
        QTest::newRow("personal rotor into slot 2") << "mien.ROT"
                                                    << "cmdOk";
    }
    void aFileNamedOnTheCommandLineOpensAsItsMenuCommand() {
        QFETCH(QString, name);
        QFETCH(QString, button);
        Fixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        RotorWiring rotor;
        rotor.Forward = DisplacementsFromWiring("EKMFLGDQVZNTOWYHXUSPAIBRCJ");
        // The inverse table is computed from the forward one. Writing it by hand could give a
        // rotor whose two directions don't match.
        rotor.Inverse = InverseDisplacements(rotor.Forward);
        rotor.Notch1 = "Q";
        // The button tells the two rows apart: cmdOk belongs to the window for personal rotors,
        // cmdNo to the question about the speed.
        const bool isRotor = button == "cmdOk";
        file.write(isRotor ? QByteArray::fromStdString(*RotorFileBytes(rotor)) : "  aa, a\r\n");
        file.close();
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QWidget*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            // The buttons count from 0 and the catalogue from 1 here: Rotor(1) is slot 2, so the
            // checks below look at entry 2 of CustomRotors and CustomRotorLoaded.
            if (isRotor) dialog->findChild<QAbstractButton*>("Rotor(1)")->click();
            QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        f.window.OpenFile(path.toStdString());
        // No request for a file dialog may have been made: the path given to OpenFile takes its
        // place.
        QVERIFY(f.prompter.FileRequests.empty());
        if (isRotor) {
            QCOMPARE(f.state.Machine.Catalogue.CustomRotorLoaded[2], std::int16_t{1});
            QCOMPARE(f.state.Machine.Catalogue.CustomRotors[2].Forward, rotor.Forward);
            QVERIFY(f.prompter.Log.empty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(f.state.Console.Operation, FileOperation::None, kWaitLimitMs);
            QCOMPARE(f.Text("LabelPlaintext"), QString("AAA"));
            QCOMPARE(f.Text("LabelCyphertext"), QString("BDZ"));
        }
    }

    // Key files of every kind, the machine models' .vmm among them, go in as "Charger clé"
    // brings them; a .vmm key the window cannot work says why and changes nothing.
    void aKeyFileNamedOnTheCommandLineIsLoaded_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("rotors");  // left to right, "" when nothing changes
        QTest::addColumn<QString>("message");
        // The key behind the vmk and eni rows has the same rotors, II, IV and V from left to
        // right, as the model text below. All rows that load can therefore expect "2 4 5".
        MachineState key = testing_support::StartedMachine();
        InstallRotor(key, RotorSlot::Left, 2, 0);
        InstallRotor(key, RotorSlot::Middle, 4, 0);
        InstallRotor(key, RotorSlot::Right, 5, 0);
        // %1 is the model and %2 the reflector. The lines end in CR LF, as in a file on disk.
        const QByteArray model =
            "VEXMAL-CLE-MODELE 1\r\nmodele=%1\r\nrotors=II IV V\r\n"
            "bagues=BUL\r\npositions=BLA\r\nreflecteur=%2\r\n";
        QTest::newRow("vmk") << "cle.vmk" << QByteArray::fromStdString(CompleteKeyBytes(key))
                             << "2 4 5"
                             << "";
        QTest::newRow("eni") << "cle.eni" << QByteArray::fromStdString(EniKeyBytes(key)) << "2 4 5"
                             << "";
        QTest::newRow("vmm of the Enigma I")
            << "cle.vmm" << QString(model).arg("I", "C").toUtf8() << "2 4 5"
            << "";
        QTest::newRow("vmm of the M3")
            << "cle.vmm" << QString(model).arg("M3", "C").toUtf8() << "2 4 5"
            << "";
        QTest::newRow("vmm with reflector A")
            << "cle.VMM" << QString(model).arg("I", "A").toUtf8() << "2 4 5"
            << "";
        QTest::newRow("damaged vmm")
            << "cle.vmm" << QByteArray("VEXMAL-CLE-MODELE 1\r\nrotors\r\n") << ""
            << QString::fromUtf8("Fichier incorrect\rligne 2 : nom=valeur attendu");
    }
    void aKeyFileNamedOnTheCommandLineIsLoaded() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, rotors);
        QFETCH(QString, message);
        Fixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // A copy, not a reference: it has to keep the old rotors for the comparison when the file
        // is refused.
        const MachineState before = f.state.Machine;
        f.window.OpenFile(path.toStdString());
        QVERIFY(f.prompter.FileRequests.empty());
        // The whole list is compared, so a key that loads must not show any message either.
        QCOMPARE(f.prompter.Texts(), message.isEmpty()
                                         ? std::vector<std::string>{}
                                         : std::vector<std::string>{message.toStdString()});
        if (rotors.isEmpty()) {
            QVERIFY(f.state.Machine.SlotRotor == before.SlotRotor);
            return;
        }
        const PerSlot<std::int16_t>& slots = f.state.Machine.SlotRotor;
        // Slot 2 is the left rotor and slot 0 the right one, so the indices run downwards to give
        // the order in which a key is written.
        QCOMPARE(QString("%1 %2 %3").arg(slots[2]).arg(slots[1]).arg(slots[0]), rotors);
        // Only the model files name a reflector and the positions BLA in their text. The checks
        // cover the choice and the wiring table, because a new choice with the old table would
        // encipher wrongly.
        if (name.endsWith("vmm", Qt::CaseInsensitive)) {
            // The reflector the file names, A as well as C.
            const ModelReflector named =
                bytes.contains("reflecteur=A") ? ModelReflector::A : ModelReflector::C;
            QCOMPARE(f.state.Machine.ReflectorChoice, named);
            QVERIFY(f.state.Machine.ReflectorTable == HistoricalReflector(named));
            QCOMPARE(f.RotorWindows(), QString(" B L A"));
        }
    }

    void escapeStopsASlowPlaybackKeepingWhatWasPlayed() {
        Fixture f;
        // From here on a letter is played only when the test calls PlaybackTick, so the number of
        // letters is exact: two ticks play A and B.
        f.StopPlaybackTimer();
        f.state.Console.LoadedText = "abcdefghij";
        f.state.Console.Operation = FileOperation::PlaybackReady;
        f.window.PlaybackTick();
        f.window.PlaybackTick();
        QVERIFY(f.window.Machine().KeyShown('B'));
        QTest::keyClick(f.Bild(), Qt::Key_Escape);
        // One more tick after Escape must not play the c that would have come next.
        f.window.PlaybackTick();
        QCOMPARE(f.Text("LabelPlaintext"), QString("AB"));
        QVERIFY(!f.window.Machine().KeyShown('B'));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Every way a playback ends gives the pointer back and puts out the last key and lamp.
    void aPlaybackEndedByAFileCommandGivesThePointerBack_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");  // in the "Simulation lente ?" window, if any
        // Oui and Non both lead on to the file dialog, which is then cancelled; Annuler ends the
        // command before that. In all three cases the old playback must not go on.
        QTest::newRow("new text, Oui, cancelled") << "mnuLoadPian"
                                                  << "cmdYes";
        QTest::newRow("new text, Non, cancelled") << "mnuLoadPian"
                                                  << "cmdNo";
        QTest::newRow("new text, Annuler") << "mnuLoadPian"
                                           << "cmdCancel";
        QTest::newRow("plain text saved") << "mnuSavePlain"
                                          << "";
        QTest::newRow("key loaded") << "mnuLoadKey"
                                    << "";
    }
    void aPlaybackEndedByAFileCommandGivesThePointerBack() {
        QFETCH(QString, item);
        QFETCH(QString, button);
        Fixture f;
        f.StopPlaybackTimer();
        f.state.Console.LoadedText = "abcdefghij";
        f.state.Console.Operation = FileOperation::PlaybackReady;
        // One tick plays the A and changes the pointer. The next line makes sure of that, since
        // the checks at the end would prove nothing if the pointer had never changed.
        f.window.PlaybackTick();
        QVERIFY(QApplication::overrideCursor() != nullptr);
        f.prompter.FileNames.push_back("");  // every file dialog is cancelled
        // Saving and loading a key ask no question about the speed, so no window has to be
        // answered for them.
        if (!button.isEmpty()) {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QWidget*>(QApplication::activeModalWidget());
                QVERIFY(dialog != nullptr);
                QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
            });
        }
        f.window.MenuAction(item)->trigger();
        QVERIFY(f.state.Console.Operation != FileOperation::PlaybackReady);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        for (char letter = 'A'; letter <= 'Z'; ++letter) {  // key and lamp go out as at the end
            QVERIFY(!f.window.Machine().KeyShown(letter));
            QVERIFY(!f.window.Machine().LampShown(letter));
        }
        QTest::keyClick(f.Bild(), Qt::Key_Q);  // the next key types at once
        // A comes from the one tick, Q from the keyboard. A playback still going on would have
        // left other letters here.
        QCOMPARE(f.Text("LabelPlaintext"), QString("AQ"));
        // A late tick must not take the pointer again.
        f.window.PlaybackTick();
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void everyMenuItemOpensItsWindow_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("modal");
        QTest::newRow("rotors") << "mnuEinstllOrder"
                                << "frmSelectRotors" << false;
        QTest::newRow("reflector") << "mnuEinstellRefl"
                                   << "frmSelectReflektor" << false;
        QTest::newRow("positions") << "mnuSet"
                                   << "frmRotorPos" << false;
        QTest::newRow("rotor editor") << "mnuDefineRotor"
                                      << "frmNewRotor" << false;
        QTest::newRow("reflector editor") << "mnuDefineReflektor"
                                          << "frmNewReflektor" << false;
        QTest::newRow("create key") << "mnuCreateKey"
                                    << "frmCreateDailyKey" << false;
        QTest::newRow("import") << "mnuImportKey"
                                << "frmImportKey" << false;
        QTest::newRow("plugboard") << "mnuEinstellSteckerb"
                                   << "frmSteckerbrett" << true;
        QTest::newRow("view key") << "mnuViewKey"
                                  << "frmViewKey" << true;
        QTest::newRow("about") << "mnuÜber"
                               << "FrmInfo" << true;
        QTest::newRow("requirements") << "mnurequ"
                                      << "frmRequirements" << true;
        QTest::newRow("load rotor") << "mnuLoadRotor"
                                    << "frmOpenDialog" << true;
    }
    void everyMenuItemOpensItsWindow() {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(bool, modal);
        Fixture f;
        QString seen;
        // A modal window keeps trigger() from returning, so it is looked at and closed from a
        // timer set up beforehand. The other windows are still open once trigger() has returned
        // and are searched for afterwards.
        if (modal) {
            QTimer::singleShot(0, [&] {
                QWidget* shown = QApplication::activeModalWidget();
                // Leaves the name empty when no window came up, so the comparison at the end fails
                // with a readable message instead of a crash.
                if (shown == nullptr) return;
                seen = shown->objectName();
                shown->close();
            });
        }
        f.window.MenuAction(item)->trigger();
        if (!modal) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // Some windows are created hidden when the main window starts, so finding the name
                // isn't enough; the window must also be visible.
                if (top->isVisible() && top->objectName() == window) seen = window;
            }
        }
        QCOMPARE(seen, window);
    }

    void aMissingHelpFileIsReportedNotFatal() {
        Fixture f;  // the test program's folder holds no help document
        f.window.MenuAction("mnuHelpHelp")->trigger();
        QCOMPARE(f.prompter.Texts().size(), std::size_t{1});
        QVERIFY(QString::fromStdString(f.prompter.Texts()[0])
                    .startsWith("Le fichier d'aide ENIGMAVexmal.hlp est introuvable"));
        QVERIFY(f.window.isVisible());
    }

    void theTwoSpaceOptionsExcludeEachOther() {
        Fixture f;
        QAction* xAsSpace = f.window.MenuAction("mnuXasSpace");
        QAction* spaceAsX = f.window.MenuAction("mnuSpaceasX");
        xAsSpace->trigger();
        // Switching on the second option has to switch off the first, in the menu and in the
        // console state alike. Triggering the second again leaves both off, so the pair is not a
        // choice between two that must always have one chosen.
        spaceAsX->trigger();
        QVERIFY(!xAsSpace->isChecked());
        QVERIFY(spaceAsX->isChecked());
        QVERIFY(f.state.Console.SpaceasXChecked && !f.state.Console.XasSpaceChecked);
        spaceAsX->trigger();
        QVERIFY(!f.state.Console.SpaceasXChecked && !f.state.Console.XasSpaceChecked);
    }

    void storedPositionsAndRandomPositions() {
        Fixture f;
        // Takes the right rotor two letters on, so that the return to A A A with nothing stored
        // can be seen.
        f.Type("99");
        f.window.MenuAction("mnuRotorsLastPosition")->trigger();
        QCOMPARE(f.RotorWindows(), QString(" A A A"));  // nothing stored yet
        // 7 turns the left rotor and 8 the middle one, which makes " B B A" the stored position.
        // The key typed after storing must not change what was stored.
        f.Type("78");
        f.window.MenuAction("mnuStoreRotors")->trigger();
        f.Type("1");
        f.window.MenuAction("mnuRotorsLastPosition")->trigger();
        QCOMPARE(f.RotorWindows(), QString(" B B A"));
        std::set<std::string> seen;
        for (int n = 0; n < 20; ++n) {
            f.window.MenuAction("mnuRandom")->trigger();
            seen.insert(f.RotorWindows().toStdString());
        }
        // Three rotors have 17,576 positions, so twenty draws rarely repeat. Asking for more than
        // ten different ones leaves room for chance and still catches a generator that is stuck.
        QVERIFY(seen.size() > 10);
    }

    void clickingAKeyLightsItsLampUntilTheButtonComesUp() {
        Fixture f;
        QTest::mousePress(f.Drawing(), Qt::LeftButton, {}, f.AtTwips(720, 4700));
        QVERIFY(f.window.Machine().KeyShown('Q'));
        // The lamp is read from the state instead of being fixed in the test, so the check holds
        // for whatever letter the machine gives. It must be remembered now, to be looked up again
        // after the button is up.
        const char lamp = f.state.Console.CurrentCipherLetter.front();
        QVERIFY(f.window.Machine().LampShown(lamp));
        f.SaveShot("frmEnigma_key_held.png");
        QTest::mouseRelease(f.Drawing(), Qt::LeftButton, {}, f.AtTwips(720, 4700));
        QVERIFY(!f.window.Machine().LampShown(lamp));
        QCOMPARE(f.Text("LabelPlaintext"), QString("Q"));
        QTest::mouseClick(f.Drawing(), Qt::LeftButton, {}, f.AtTwips(5000, 5200));  // off the keys
        QCOMPARE(f.Text("LabelPlaintext"), QString("Q"));
    }

    void theQuitAreaAsksAndNoDoesNothing() {
        Fixture f;
        // The answer is queued before the click, because the prompter is asked during it.
        f.prompter.Answers.push_back(ui::Answer::No);
        QTest::mouseClick(f.Drawing(), Qt::LeftButton, {}, f.AtTwips(4200, 1300));
        QCOMPARE(f.prompter.Log.size(), std::size_t{1});
        QCOMPARE(f.prompter.Log[0].Text, std::string("    Etes vous sûr ?"));
        QCOMPARE(f.prompter.Log[0].Title, std::string("Quitter"));
        // No is the preselected answer, so pressing Enter by mistake does not end the program.
        QVERIFY(f.prompter.Log[0].Preselected == ui::Answer::No);
        QVERIFY(f.window.isVisible());
        f.prompter.Answers.push_back(ui::Answer::Yes);
        QTest::mouseClick(f.Drawing(), Qt::LeftButton, {}, f.AtTwips(4200, 1300));
        QVERIFY(!f.window.isVisible());
    }

    void theOpenMachineIgnoresKeysAndHidesTheButtons() {
        Fixture f;
        auto* lock = f.window.findChild<QWidget*>("picSchlossLinks");
        QTest::mouseClick(lock, Qt::LeftButton);
        QCOMPARE(f.state.Console.MachineOpen, true);
        // isHidden tells that the button itself was hidden, whatever the state of its parents.
        QVERIFY(f.window.findChild<QPushButton*>("Rotor_up(1)")->isHidden());
        QVERIFY(f.window.findChild<QWidget*>("PicRotor")->isVisible());
        // Neither the keyboard nor a click on the Q of the drawing may type while the machine is
        // open. Both ways are tried before the one check of the plain text.
        f.Type("ab");
        QTest::mouseClick(f.Drawing(), Qt::LeftButton, {}, f.AtTwips(720, 4700));
        QCOMPARE(f.state.Console.PlainDisplay, std::string());
        // A click on the picture of the open machine closes it again and brings the buttons back.
        QTest::mouseClick(f.window.findChild<QWidget*>("PicEnigma_offen"), Qt::LeftButton, {},
                          QPoint(5, 250));
        QCOMPARE(f.state.Console.MachineOpen, false);
        QVERIFY(f.window.findChild<QPushButton*>("Rotor_up(1)")->isVisible());
    }

    void rotorButtonsTurnOneRotor() {
        Fixture f;
        // Position 25 is Z, so one step up has to wrap round to A. Turning by hand moves one rotor
        // only: the left one stays at A, and in the same way the right one goes back from A to Z
        // without moving the middle.
        f.state.Machine.Position(RotorSlot::Middle) = 25;
        QTest::mouseClick(f.window.findChild<QPushButton*>("Rotor_up(1)"), Qt::LeftButton);
        QCOMPARE(f.RotorWindows(), QString(" A A A"));
        QTest::mouseClick(f.window.findChild<QPushButton*>("Rotor_down(0)"), Qt::LeftButton);
        QCOMPARE(f.RotorWindows(), QString(" A A Z"));
        // After a click on a button the keyboard must reach the machine again. Without a window
        // manager the window may not be active and then has no focus at all, which the second half
        // allows for.
        QVERIFY(f.Bild()->hasFocus() || !f.window.isActiveWindow());
    }

    void panesScrollHideAndClear() {
        Fixture f;
        f.Type(std::string(200, 'e').c_str());
        // 239 characters: ten lines, of which the pane shows the last nine; the thumb is nine
        // lines of ten long.
        auto* bar = f.window.findChild<QScrollBar*>("VLeistePlain");
        QVERIFY(bar->isEnabled());
        // The state counts all lines, so its maximum is the last line's index, 9. The scroll bar
        // counts the positions of the visible part: ten lines less the nine shown give a maximum
        // of 1.
        QCOMPARE(f.state.Console.PlainScroll.Maximum, 9);
        QCOMPARE(bar->maximum(), 1);
        QCOMPARE(bar->pageStep(), 9);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(f.Text("LabelPlaintext").count('\n'), 8);
        bar->setValue(0);
        QVERIFY(f.Text("LabelPlaintext").startsWith("EEEEE"));
        f.Type("e");  // 241 characters: eleven lines, the pane follows the end again
        QCOMPARE(f.state.Console.PlainScroll.Maximum, 10);
        QCOMPARE(bar->maximum(), 2);
        QCOMPARE(bar->value(), 2);
        // Ten full lines hold 240 characters, so character 241 stands alone on line eleven.
        QVERIFY(f.Text("LabelPlaintext").endsWith("\nE"));
        // The mouse wheel over the pane scrolls it, one notch three lines up.
        QWheelEvent wheel(QPointF(20, 20), f.window.mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.window.findChild<QLabel*>("LabelPlaintext"), &wheel);
        // Three lines up from position 2 would be -1; the bar stops at 0.
        QCOMPARE(bar->value(), 0);
        QTest::mouseClick(f.window.findChild<QPushButton*>("cmdTextInvisible(0)"), Qt::LeftButton);
        QVERIFY(f.window.findChild<QLabel*>("LabelPlaintext")->isHidden());
        QVERIFY(f.window.findChild<QPushButton*>("cmdLöschen(0)")->isHidden());
        // Typed while the pane is hidden. The letter must be recorded all the same: 200, then one,
        // then this one make the 202 letters checked below.
        f.Type("e");
        QTest::mouseClick(f.window.findChild<QPushButton*>("cmdTextVisible(0)"), Qt::LeftButton);
        QVERIFY(f.window.findChild<QLabel*>("LabelPlaintext")->isVisible());
        QCOMPARE(f.state.Console.PlainRaw.size(), std::size_t{202});
        QTest::mouseClick(f.window.findChild<QPushButton*>("cmdLöschen(1)"), Qt::LeftButton);
        QCOMPARE(f.Text("LabelCyphertext"), QString());
        QVERIFY(f.state.Console.CipherRaw.empty());
        // Clearing the cipher pane leaves the plain text alone, so the two panes can have
        // different lengths from here on.
        QCOMPARE(f.state.Console.PlainRaw.size(), std::size_t{202});
    }

    // Typed words with a space option on: the pane breaks between words as the text grows
    // letter by letter, and again from the start after Effacer.
    void typedWordsBreakBetweenWordsAsThePaneGrows() {
        Fixture f;
        f.window.MenuAction("mnuXasSpace")->trigger();
        f.Type("vive la machine de chiffre");
        // A line holds 24 characters. "VIVE LA MACHINE DE" takes 18, and a space and CHIFFRE would
        // make 26, so the word moves down whole.
        QCOMPARE(f.Text("LabelPlaintext"), QString("VIVE LA MACHINE DE\nCHIFFRE"));
        f.Type(" enigmaa");  // "ENIGMAA" still fits on line two
        QCOMPARE(f.Text("LabelPlaintext"), QString("VIVE LA MACHINE DE\nCHIFFRE ENIGMAA"));
        QTest::mouseClick(f.window.findChild<QPushButton*>("cmdLöschen(0)"), Qt::LeftButton);
        // A word longer than a line has no place to break. It is cut after 24 letters, and the
        // remaining six share line two with FIN.
        f.Type((std::string(30, 'r') + " fin").c_str());
        QCOMPARE(f.Text("LabelPlaintext"), QString(24, 'R') + "\n" + QString(6, 'R') + " FIN");
        // The pane builds its lines letter by letter; WholeText has to give the same breaks.
        QCOMPARE(f.window.Panes().WholeText(0), f.Text("LabelPlaintext"));
    }

    // What the window shows of each pane, key press after key press and once the key is up,
    // is the pane drawn afresh with its text: no repaint it needs is left out.
    void panesOnScreenMatchTheirText() {
        Fixture f;
        QWidget* bild = f.Bild();
        // Compares two pictures of the same area: the pixels now on the screen, and the pane
        // painted anew into an image. They differ when the window has left out a repaint. Both are
        // converted to the same pixel format first, as images of different formats would not
        // compare equal.
        const auto shownMatchesDrawn = [&f](const char* name) {
            auto* pane = f.window.findChild<QLabel*>(name);
            // Inside the frame: the scroll bar beside the pane covers its right edge.
            const QRect text = pane->contentsRect();
            const QRect at(pane->mapTo(&f.window, text.topLeft()), text.size());
            const QImage shown = f.window.screen()->grabWindow(f.window.winId()).toImage().copy(at);
            return shown.convertToFormat(QImage::Format_RGB32) ==
                   pane->grab(text).toImage().convertToFormat(QImage::Format_RGB32);
        };
        for (int n = 0; n < 30; ++n) {
            // Steps of seven go through all 26 letters before one comes back: a, h, o, v, c and so
            // on. The key code on the next line uses the same offset.
            const QString letter(QChar('a' + (n * 7) % 26));
            SendKey(bild, QEvent::KeyPress, Qt::Key_A + (n * 7) % 26, letter, false);
            // Pending repaints are done here; a picture taken earlier would show the state before
            // the key.
            QCoreApplication::processEvents();
            QVERIFY2(shownMatchesDrawn("LabelPlaintext"), qPrintable(QString::number(n)));
            QVERIFY2(shownMatchesDrawn("LabelCyphertext"), qPrintable(QString::number(n)));
            SendKey(bild, QEvent::KeyRelease, Qt::Key_A + (n * 7) % 26, letter, false);
            QCoreApplication::processEvents();
        }
        // Makes sure the run has covered a line break: 30 letters in groups take 35 characters,
        // more than the 24 of one line.
        QVERIFY(f.Text("LabelPlaintext").count('\n') == 1);
        QVERIFY(shownMatchesDrawn("LabelPlaintext"));
        QVERIFY(shownMatchesDrawn("LabelCyphertext"));
    }

    void copyTakesWhatThePaneShows() {
        Fixture f;
        f.Type(std::string(30, 'a').c_str());
        auto* cipher = f.window.findChild<QLabel*>("LabelCyphertext");
        QCOMPARE(cipher->textInteractionFlags(), Qt::TextSelectableByMouse);
        QCOMPARE(cipher->focusPolicy(), Qt::NoFocus);
        QClipboard* clipboard = QGuiApplication::clipboard();
        // Nothing selected: the whole text in the pane's lines and groups, no space before the
        // line break.
        f.window.Panes().Copy(1);
        QString whole = QString::fromStdString(f.state.Console.CipherDisplay);
        QCOMPARE(whole[23], QChar(' '));
        // Three groups with their spaces and a fourth group make 23 characters, so index 23 is the
        // space at the end of line one. replace() changes the variable itself, which is why the
        // later comparison with it already has the line break.
        QCOMPARE(clipboard->text(), whole.replace(23, 1, '\n'));
        // A part selected with the mouse: that part.
        const QPoint start(cipher->margin() + 3, cipher->margin() + 5);
        QTest::mousePress(cipher, Qt::LeftButton, {}, start);
        QTest::mouseMove(cipher, start + QPoint(40, 0));
        QTest::mouseRelease(cipher, Qt::LeftButton, {}, start + QPoint(40, 0));
        QVERIFY(cipher->hasSelectedText());
        const QString part = cipher->selectedText();
        // How many letters 40 pixels cover depends on the font, so only a range is asked for. It
        // stays within one line, which allows the search in the unbroken display text.
        QVERIFY(part.size() > 1 && part.size() < 10);
        f.window.Panes().Copy(1);
        QCOMPARE(clipboard->text(), part);
        QVERIFY(QString::fromStdString(f.state.Console.CipherDisplay).contains(part));
        f.window.Panes().SelectAll(1);
        f.window.Panes().Copy(1);
        QCOMPARE(clipboard->text(), whole);
        // Typing goes on reaching the machine, whatever was clicked last.
        QTest::keyClicks(cipher, "a");
        QCOMPARE(f.state.Console.PlainRaw.size(), std::size_t{31});
        // Everything selected: the whole text; the X-as-space option shows the words.
        f.window.findChild<QPushButton*>("cmdLöschen(0)")->click();
        f.window.MenuAction("mnuXasSpace")->trigger();
        f.Type("vive la machine de chiffre");
        f.window.Panes().SelectAll(0);
        f.window.Panes().Copy(0);
        QCOMPARE(clipboard->text(), QString("VIVE LA MACHINE DE\nCHIFFRE"));
        QCOMPARE(f.Text("LabelPlaintext"), QString("VIVE LA MACHINE DE\nCHIFFRE"));
    }

    void theContextMenusSpeakFrench() {
        Fixture f;
        QGuiApplication::clipboard()->setText("abc");
        for (int k = 0; k < 2; ++k) {
            auto* pane = f.window.findChild<QLabel*>(k == 0 ? "LabelPlaintext" : "LabelCyphertext");
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                                    pane->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(pane, &event);
            QMenu* menu = f.window.Panes().ContextMenu(k);
            // The menu may open only after the event has been handled, so its visibility is waited
            // for.
            QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), kWaitLimitMs);
            QStringList items;
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator()) items << action->text();
            }
            // Only the plain pane offers pasting, since what is pasted is text to be enciphered.
            QCOMPARE(items, k == 0
                                ? QStringList({"Copier", "Tout sélectionner", "Coller et chiffrer"})
                                : QStringList({"Copier", "Tout sélectionner"}));
            // Closed before the next round, so the open menu can't take the event meant for the
            // other pane.
            menu->hide();
        }
    }

    // Pasting plays the clipboard exactly as a fast playback of the same loaded text.
    void pasteAndEncipherPlaysTheClipboardAsAFastPlayback_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("spaceAsX");
        QTest::newRow("words and punctuation") << "  Hello, World! 42\r\nÉtat final  " << false;
        QTest::newRow("spaces as X") << " Vive la machine " << true;
        QTest::newRow("no letter at all") << "1234, ?" << false;
    }
    void pasteAndEncipherPlaysTheClipboardAsAFastPlayback() {
        QFETCH(QString, text);
        QFETCH(bool, spaceAsX);
        Fixture played;
        // In both windows the spaceAsX column switches on the mnuXasSpace option.
        if (spaceAsX) played.window.MenuAction("mnuXasSpace")->trigger();
        // The clipboard holds Unicode, while loaded text uses one byte for a letter such as É.
        // Converting and trimming here gives the reference the text a file would have given.
        played.state.Console.LoadedText = PlainTextFromFile(Utf8ToCp1252(text.toStdString()));
        played.state.Console.Operation = FileOperation::PlaybackReady;
        played.state.Console.Playback = PlaybackMode::Fast;
        while (played.state.Console.Operation != FileOperation::None) played.window.PlaybackTick();

        Fixture pasted;
        if (spaceAsX) pasted.window.MenuAction("mnuXasSpace")->trigger();
        // Leaves the second window used, not new: panes filled and cleared, the right rotor turned
        // forward by typing and back by hand, and the machine opened. Pasting has to close the
        // machine, because an open one takes no letters.
        pasted.Type("q");
        pasted.window.findChild<QPushButton*>("cmdLöschen(0)")->click();
        pasted.window.findChild<QPushButton*>("cmdLöschen(1)")->click();
        pasted.Type("3");  // the right rotor back to the start position
        QTest::mouseClick(pasted.window.findChild<QWidget*>("picSchlossLinks"), Qt::LeftButton);
        QGuiApplication::clipboard()->setText(text);
        pasted.window.findChild<QAction*>("mnuPasteEncipher")->trigger();
        QCOMPARE(pasted.state.Console.MachineOpen, false);
        // The reference was played by calling the ticks directly; here the window's own timer does
        // the work and has to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(pasted.state.Console.Operation, FileOperation::None,
                                  kWaitLimitMs);
        QCOMPARE(pasted.state.Console.PlainDisplay, played.state.Console.PlainDisplay);
        QCOMPARE(pasted.state.Console.CipherDisplay, played.state.Console.CipherDisplay);
        QCOMPARE(pasted.Text("LabelPlaintext"), played.Text("LabelPlaintext"));
        QCOMPARE(pasted.Text("LabelCyphertext"), played.Text("LabelCyphertext"));
        QCOMPARE(pasted.RotorWindows(), played.RotorWindows());
        QCOMPARE(pasted.state.Console.Playback, PlaybackMode::Slow);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // Capitals and small letters both arrive as capitals. The digits, the punctuation and the
        // É are dropped, so "État" leaves TAT.
        if (text.startsWith("  Hello"))
            QCOMPARE(pasted.state.Console.PlainRaw, std::string("HELLOWORLDTATFINAL"));
    }

    void theThumbwheelsTurnTheirRotorByDragAndWheel() {
        Fixture f;
        f.state.Machine.Position(RotorSlot::Middle) = 25;
        auto* wheel = f.window.findChild<QWidget*>("Rotor_Wheel(1)");
        QVERIFY(wheel != nullptr && wheel->isVisible());
        const auto turn = [&](int delta) {
            QWheelEvent event(QPointF(5, 30), wheel->mapToGlobal(QPointF(5, 30)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(wheel, &event);
        };
        // 120 is the standard delta of one wheel notch.
        turn(120);  // one notch up: forward, Z to A, the left rotor stays
        QCOMPARE(f.RotorWindows(), QString(" A A A"));
        turn(-240);
        QCOMPARE(f.RotorWindows(), QString(" A Y A"));
        // Half a notch alone turns nothing, but it must be remembered: 60 and 60 make 120, one
        // letter from Y to Z.
        turn(60);  // half notches add up
        QCOMPARE(f.RotorWindows(), QString(" A Y A"));
        turn(60);
        QCOMPARE(f.RotorWindows(), QString(" A Z A"));
        // Dragging: one letter per few pixels, upwards forward, downwards back.
        auto* right = f.window.findChild<QWidget*>("Rotor_Wheel(0)");
        QTest::mousePress(right, Qt::LeftButton, {}, QPoint(5, 50));
        // Eight pixels make one letter, so 27 pixels upwards are three letters, A to D, with three
        // pixels left over.
        QTest::mouseMove(right, QPoint(5, 50 - 3 * 8 - 3));
        QCOMPARE(f.RotorWindows(), QString(" A Z D"));
        // Eight pixels below the point of the press, so one letter back from A, which is Z. The
        // way from the last position is 35 pixels; counting those without the three left over
        // before would turn the same four letters only by luck of rounding.
        QTest::mouseMove(right, QPoint(5, 50 + 8));
        QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(5, 50 + 8));
        QCOMPARE(f.RotorWindows(), QString(" A Z Z"));
        QTest::mouseMove(right, QPoint(5, 10));  // no button held: nothing turns
        QCOMPARE(f.RotorWindows(), QString(" A Z Z"));
        QTest::mouseClick(f.window.findChild<QWidget*>("picSchlossLinks"), Qt::LeftButton);
        QVERIFY(wheel->isHidden());
    }

    void theOpenMachineShowsTheRotorsOwnLetters() {
        Fixture f;
        auto* rotors = f.window.findChild<QLabel*>("PicRotor");
        QTest::mouseClick(f.window.findChild<QWidget*>("picSchlossLinks"), Qt::LeftButton);
        // Taken at A A A, as the reference for both comparisons below.
        const QImage atStart = rotors->grab().toImage();
        // Closes the machine before typing, because an open one ignores the keys.
        QTest::mouseClick(f.window.findChild<QWidget*>("PicEnigma_offen"), Qt::LeftButton, {},
                          QPoint(5, 250));
        f.Type("7889");  // the left and right rotors forward by one, the middle by two
        QCOMPARE(f.RotorWindows(), QString(" B C B"));
        QTest::mouseClick(f.window.findChild<QWidget*>("picSchlossLinks"), Qt::LeftButton);
        const QImage moved = rotors->grab().toImage();
        QVERIFY(moved != atStart);
        f.SaveShot("frmEnigma_open.png");
        // The same letters draw the same rings: back to A A A gives the first picture again.
        QTest::mouseClick(f.window.findChild<QWidget*>("PicEnigma_offen"), Qt::LeftButton, {},
                          QPoint(5, 250));
        f.window.MenuAction("mnuZeroise")->trigger();
        QTest::mouseClick(f.window.findChild<QWidget*>("picSchlossLinks"), Qt::LeftButton);
        QCOMPARE(rotors->grab().toImage(), atStart);
    }

    void thePlugboardStripShowsTheCables() {
        Fixture f;
        auto* strip = f.window.findChild<QWidget*>("PlugStrip");
        QVERIFY(strip != nullptr);
        const QImage empty = f.Drawing()->grab(strip->geometry()).toImage();
        QVERIFY(f.window.Machine().HintAt(2000, 6350).contains("aucun câble"));
        // Cables plugged behind the window's back, as a loaded key does, show at the next tick.
        f.state.Machine.SetPlugPartner(0, 1);
        // A cable is entered at both ends, here A to B and B to A, then K to Z and Z to K. The
        // hint names each cable once, with the earlier letter first.
        f.state.Machine.SetPlugPartner(1, 0);
        f.state.Machine.SetPlugPartner(10, 25);
        f.state.Machine.SetPlugPartner(25, 10);
        QTRY_VERIFY_WITH_TIMEOUT(f.window.Machine().HintAt(2000, 6350).contains("(A-B K-Z)"),
                                 kWaitLimitMs);
        const QImage plugged = f.Drawing()->grab(strip->geometry()).toImage();
        QVERIFY(plugged != empty);
        f.SaveShot("frmEnigma_cables.png");
        // A click on the strip still opens the plugboard: the cables let it through.
        QTimer::singleShot(0, [&] {
            QWidget* plugboard = QApplication::activeModalWidget();
            QVERIFY(plugboard != nullptr);
            plugboard->close();
        });
        QTest::mouseClick(f.Drawing(), Qt::LeftButton, {}, f.AtTwips(2000, 6350));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void everyDrawnControlHasAFrenchHint_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("+") << "Rotor_up(0)"
                           << "Avancer le rotor droit d'une lettre";
        QTest::newRow("-") << "Rotor_down(2)"
                           << "Reculer le rotor gauche d'une lettre";
        QTest::newRow("window") << "Rotor_Window(1)"
                                << "Position du rotor du milieu";
        QTest::newRow("wheel") << "Rotor_Wheel(1)"
                               << "Molette du rotor du milieu";
        QTest::newRow("lock") << "picSchlossRechts"
                              << "Ouvrir la machine";
        QTest::newRow("open machine") << "PicEnigma_offen"
                                      << "Refermer la machine";
        QTest::newRow("rotors") << "PicRotor"
                                << "Les rotors";
        QTest::newRow("reflector") << "PicReflektor"
                                   << "Le réflecteur";
        QTest::newRow("entry") << "PicAnfangspermutation"
                               << "L'entrée des rotors";
    }
    void everyDrawnControlHasAFrenchHint() {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        Fixture f;
        const QString tip = f.window.findChild<QWidget*>(control)->toolTip();
        // Only the beginning is compared; the hints may go on with an explanation.
        QVERIFY(tip.startsWith(hint));
        // Broken into lines a reader takes in at a glance.
        const QFontMetrics metrics(QToolTip::font());
        for (const QString& line : tip.split('\n')) {
            // The limit is a width in pixels in the tooltip font, so it holds for narrow and wide
            // letters alike.
            QVERIFY2(metrics.horizontalAdvance(line) <= 400, qPrintable(line));
        }
        QWidget* widget = f.window.findChild<QWidget*>(control);
        QToolTip::showText(widget->mapToGlobal(QPoint(0, 0)), tip, widget);
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            // Qt shows a tooltip in a private widget class that can't be named in code, so it is
            // recognised by its class name at run time.
            if (!shown->inherits("QTipLabel") || !shown->isVisible()) continue;
            QDir().mkpath(VEXMAL_SHOTS_DIR);
            QVERIFY(
                shown->grab().save(QStringLiteral(VEXMAL_SHOTS_DIR "/hint_%1.png")
                                       .arg(QString(control).remove(QRegularExpression("\\W")))));
        }
        // Takes the tooltip away again, so the next row doesn't find this one among the top-level
        // widgets.
        QToolTip::hideText();
    }

    void theTwoPanesButtonsMatch() {
        Fixture f;
        for (const char* name : {"cmdLöschen(%1)", "cmdTextInvisible(%1)", "cmdTextVisible(%1)"}) {
            // The names contain an ö, which is why they are decoded as UTF-8 before the pane
            // number is put in.
            const auto button = [&](int k) {
                return f.window.findChild<QWidget*>(QString::fromUtf8(name).arg(k))->geometry();
            };
            // The left edge and the size have to agree; the vertical position is not compared.
            QCOMPARE(button(1).x(), button(0).x());
            QCOMPARE(button(1).size(), button(0).size());
        }
    }

    void theDrawingHintsItsKeysLampsQuitPlateAndPlugboard() {
        Fixture f;
        const auto hintAt = [&](int x, int y) {
            // Sends the event a resting mouse would cause and reads back the tooltip Qt then
            // shows, so the whole way from pointer to hint is covered.
            QHelpEvent event(QEvent::ToolTip, f.AtTwips(x, y),
                             f.Drawing()->mapToGlobal(f.AtTwips(x, y)));
            QApplication::sendEvent(f.Drawing(), &event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(hintAt(720, 4700), QString("Touche Q"));
        QCOMPARE(hintAt(800, 3100), QString("Lampe Q"));
        QCOMPARE(hintAt(4200, 1300), QString("Quitter le simulateur"));
        QVERIFY(hintAt(2000, 6350).startsWith("Tableau de connexions"));
        // Asked of the drawing directly: an earlier tooltip goes away with a delay and could still
        // be visible here.
        QVERIFY(f.window.Machine().HintAt(5000, 5200).isEmpty());  // between the keys
    }

    void keyClicksSoundOnPressAndReleaseOnlyWhenSwitchedOn() {
        Fixture f;
        QAction* sound = f.window.MenuAction("mnuKeySound");
        QCOMPARE(sound->text(), QString("Son des touches"));
        QVERIFY(sound->isCheckable() && !sound->isChecked());
        QSignalSpy clicks(&f.window.Sound(), &ui::KeySound::clicked);
        f.Type("a");
        // The option is off at the start, so typing gives no signal yet.
        QCOMPARE(clicks.count(), 0);
        sound->trigger();  // on; silent where the machine has no audio output
        SendKey(f.Bild(), QEvent::KeyPress, Qt::Key_A, "a", false);
        SendKey(f.Bild(), QEvent::KeyPress, Qt::Key_A, "a", true);  // held: no second click
        SendKey(f.Bild(), QEvent::KeyRelease, Qt::Key_A, "a", false);
        QTest::keyClick(f.Bild(), Qt::Key_Comma);  // no key of the machine goes down or up
        QTest::mousePress(f.Drawing(), Qt::LeftButton, {}, f.AtTwips(720, 4700));
        QTest::mouseRelease(f.Drawing(), Qt::LeftButton, {}, f.AtTwips(720, 4700));
        using Click = ui::KeySound::Click;
        QList<Click> heard;
        // The spy keeps a list of arguments for each signal; the first argument tells press from
        // release. One key stroke and one mouse click on Q give four signals, and neither the
        // repeat nor the comma adds one.
        for (const QList<QVariant>& click : clicks) heard << click[0].value<Click>();
        QCOMPARE(heard, QList<Click>({Click::Press, Click::Release, Click::Press, Click::Release}));
        sound->trigger();
        f.Type("b");
        // Still the four from before: once the option is off again, typing b stays silent.
        QCOMPARE(clicks.count(), 4);
    }
};

}  // namespace vexmal

// Supplies main() with a QApplication, which the widgets need before the first Fixture is built.
QTEST_MAIN(vexmal::FrmEnigmaTest)
#include "frm_enigma_test.moc"
