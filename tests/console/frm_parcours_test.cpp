/*
 * Checks that the drawing of the current's path through the machine agrees with the path the model
 * computes, and that the window showing it follows typing, playback, key changes, step-by-step
 * mode and picture export. A test traces a key on the machine's current state, sends the same key
 * to the real main window, then compares the resulting scene, and often its pixels, with the
 * trace. The trace has to come before the event, since the press steps the rotors. Machine,
 * scripted dialogs and windows live together in one fixture, built anew by the tests that need a
 * window. The fourth-wheel test does without it and builds a scene straight from a machine.
 */
#include "console/frm_parcours.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimeLine>
#include <QTimer>
#include <QtTest>
#include <random>

#include "console/frm_enigma.h"
#include "console/playback.h"
#include "core/models.h"
#include "core/signal_path.h"
#include "state/program_state.h"
#include "support/machine_fixtures.h"
#include "support/scripted_prompter.h"
#include "support/wait_limit.h"

namespace vexmal {

namespace {

using testing_support::kWaitLimitMs;

// The window is built from references to the state and the prompter, so both are declared before
// it: members are constructed in this order and destroyed in reverse.
struct Fixture {
    ProgramState state;
    testing_support::ScriptedPrompter prompter;
    frmEnigma window{ui::AppContext{state, prompter}};
    frmParcours* parcours = nullptr;

    // A failure here only warns, because a constructor cannot fail a test; parcours may then be
    // null, which the first test checks. The path window is looked up after the menu action has
    // been triggered, as that is what opens it.
    Fixture() {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window, kWaitLimitMs)) qWarning("window not exposed");
        window.MenuAction("mnuParcours")->trigger();
        parcours = window.findChild<frmParcours*>("frmParcours");
        if (parcours == nullptr || !QTest::qWaitForWindowExposed(parcours, kWaitLimitMs))
            qWarning("no frmParcours");
        // The small offscreen screen opens it at its smallest, where the letters of the gaps
        // cover the pixels the drawing checks look at: those checks want room between them.
        if (parcours != nullptr) parcours->resize(720, 540);
    }
    QWidget* Bild() const { return window.findChild<QWidget*>("Bild"); }
    QWidget* View() const { return parcours->findChild<QWidget*>("picParcours"); }
    // Built at the view's present size, so the scene's coordinates can be used as pixel positions
    // in a grab of the same view. Take it again after a resize or a key: the result is a snapshot.
    SignalScene Scene() const { return parcours->Scene(View()->size()); }
    QString Sentence() const { return parcours->findChild<QLabel*>("lblEtape")->text(); }
    template <typename T>
    T* Control(const char* name) const {
        return parcours->findChild<T*>(name);
    }

    // A key pressed and held on the keyboard, and its path as the model gives it.
    SignalPath Press(char letter) {
        // Traced before the event is sent. After it the rotors have stepped, and a trace would
        // describe the next press instead of this one.
        const SignalPath expected =
            TraceKeyPress(state.Machine, static_cast<LetterIndex>(letter - 'A'));
        Send(QEvent::KeyPress, letter);
        return expected;
    }
    // Processes pending events after the key comes up, so that whatever the release has queued is
    // handled before the caller looks.
    void Release(char letter) {
        Send(QEvent::KeyRelease, letter);
        QCoreApplication::processEvents();
    }
    // Delivers the event straight to the keyboard widget and returns once it is handled, so the
    // test does not depend on focus. Digits work too: for '9', Key_A + ('9' - 'A') is 65 - 8 = 57,
    // which is Qt::Key_9, and toLower leaves the digit as it is.
    void Send(QEvent::Type type, char letter) {
        const QString text(QChar(letter).toLower());
        QKeyEvent event(type, Qt::Key_A + (letter - 'A'), Qt::NoModifier, text);
        QApplication::sendEvent(Bild(), &event);
    }
    // QVERIFY returns from this helper only: a failed save marks the test as failed, but the
    // caller goes on.
    void SaveShot(const QImage& image, const char* name) {
        QDir().mkpath(VEXMAL_SHOTS_DIR);
        QVERIFY(image.save(QString(VEXMAL_SHOTS_DIR "/") + name));
    }
};

// A key with rings on every rotor, cables, a custom rotor and the custom reflector.
void SetTeachingKey(ProgramState& state) {
    // A fixed seed, so that repeated runs draw the same sequence of numbers.
    std::mt19937 random(1616);
    MachineState machine = testing_support::RandomMachine(random);
    // The custom reflector borrows the wiring of a built-in one and is marked as loaded before
    // SelectReflector chooses it below.
    machine.Catalogue.CustomReflector = machine.Catalogue.BuiltinReflectors[2];
    machine.Catalogue.CustomReflectorLoaded = 1;
    // Both lists are in ControlIndex order, right rotor first: 11 with ring 5 (F) goes right, 4
    // with ring 17 (R) in the middle, 2 with ring 1 (B) left. Read from left to right this is the
    // "II IV Perso 1, bagues BRF" the export test expects, so changing a number here changes that
    // caption and the right column's detail.
    const PerSlot<std::int16_t> rotors{11, 4, 2};
    const PerSlot<LetterIndex> rings{5, 17, 1};
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int k = ControlIndex(slot);
        InstallRotor(machine, slot, rotors[k], rings[k]);
        machine.RingSetting[k] = rings[k];
    }
    SelectReflector(machine, ModelReflector::Custom);
    // The callback is a member of the machine, so assigning a new machine would overwrite it and
    // cut the windows off from later changes. It is moved out first, put back afterwards, then
    // called once by hand because the assignment itself announces nothing.
    std::function<void()> notify = std::move(state.Machine.PositionsChanged);
    state.Machine = std::move(machine);
    state.Machine.PositionsChanged = std::move(notify);
    state.Machine.NotifyPositionsChanged();
}

// The column each stage is drawn in, by the order of the columns.
int ExpectedColumn(const SignalStage& stage) {
    switch (stage.Kind) {
        case StageKind::Keyboard:
        case StageKind::Lamp:
            return 0;
        case StageKind::PlugboardIn:
        case StageKind::PlugboardOut:
            return 1;
        case StageKind::EntryWheel:
            return 2;
        case StageKind::RotorIn:
        case StageKind::RotorOut:
            // ControlIndex counts from the right: the right rotor is column 3, the middle one 4,
            // the left one 5.
            return 3 + ControlIndex(stage.Slot);
        case StageKind::ThinWheelIn:
        case StageKind::ThinWheelOut:
            return 6;
        case StageKind::Reflector:
            return 6;
    }
    // No column has this number, so a stage kind not handled above fails the comparison in
    // CheckDrawnPath.
    return -1;
}

// The reflector gives false here, although its output also leaves by the left edge; CheckDrawnPath
// adds that case itself.
bool GoesBack(const SignalStage& stage) {
    return stage.Kind == StageKind::RotorOut || stage.Kind == StageKind::PlugboardOut ||
           stage.Kind == StageKind::Lamp;
}

// Compares channel by channel with a strict limit: a difference of 39 passes, 40 does not. The
// slack allows for a wire's pixel being blended with its surroundings when drawn.
bool Near(QColor seen, QColor wanted) {
    return std::abs(seen.red() - wanted.red()) < 40 &&
           std::abs(seen.green() - wanted.green()) < 40 &&
           std::abs(seen.blue() - wanted.blue()) < 40;
}

// The drawn path against the model's, stage by stage: each stage's wire in its column, from the
// row of the letter it takes to the row of the letter it hands on, that letter written in the
// gap it crosses, and the wire's colour on the screen just past the column's edge.
void CheckDrawnPath(Fixture& f, const SignalPath& expected) {
    QCOMPARE(f.parcours->Held(), true);
    const SignalScene scene = f.Scene();
    const auto stages = expected.Stages();
    // Equal sizes are required before the loop, which uses one index for both lists.
    QCOMPARE(scene.Stages.size(), stages.size());
    const QImage shown = f.View()->grab().toImage();
    for (std::size_t s = 0; s < stages.size(); ++s) {
        const SignalStage& stage = stages[s];
        const SceneStage& wire = scene.Stages[s];
        QCOMPARE(wire.Column, ExpectedColumn(stage));
        const QRectF& body = scene.Columns[wire.Column].Body;
        QCOMPARE(wire.Points.front().y(), scene.RowY(stage.In));
        QCOMPARE(wire.Points.back().y(), scene.RowY(stage.Out));
        // The lamp is where the path ends: it hands no letter on, so there is no gap, letter or
        // outgoing wire to look for.
        if (stage.Kind == StageKind::Lamp) continue;
        const bool back = GoesBack(stage) || stage.Kind == StageKind::Reflector;
        // Inward wires leave a column by its right edge, returning ones by its left. With a left
        // edge at 200 and a gap of 40, a returning stage's letter is looked for at x = 180 and its
        // wire's pixel at 197.
        const double edge = back ? body.left() : body.right();
        const double gapCentre = edge + (back ? -scene.Gap / 2 : scene.Gap / 2);
        // Both directions cross the same gaps, so the letter's Back flag has to match as well as
        // its place; otherwise an inward letter could stand in for a missing returning one. The x
        // position is computed here by another route and gets half a pixel of slack.
        const bool written =
            std::any_of(scene.Letters.begin(), scene.Letters.end(), [&](const SceneLetter& letter) {
                return letter.Letter == QChar('A' + stage.Out) && letter.Back == back &&
                       std::abs(letter.Centre.x() - gapCentre) < 0.5 &&
                       letter.Centre.y() == scene.RowY(stage.Out);
            });
        QVERIFY2(written, qPrintable(QString("stage %1").arg(s)));
        // Three pixels past the edge is on the wire but short of the letter in the middle of the
        // gap, provided the gap is wide enough; hence the fixture's larger window.
        const QPoint justPast(static_cast<int>(edge + (back ? -3 : 3)),
                              static_cast<int>(scene.RowY(stage.Out)));
        const QColor colour = back ? BackColour(0) : InwardColour(0);
        QVERIFY2(Near(shown.pixelColor(justPast), colour),
                 qPrintable(QString("stage %1 at %2,%3: %4")
                                .arg(s)
                                .arg(justPast.x())
                                .arg(justPast.y())
                                .arg(shown.pixelColor(justPast).name())));
    }
    QCOMPARE(scene.Key, std::optional<LetterIndex>(expected.Key));
    QCOMPARE(scene.Lamp, std::optional<LetterIndex>(expected.Lamp()));
    // The rotor columns show the positions after the step, their ring letters turned with them.
    for (RotorSlot slot : kSlotsRightToLeft) {
        const SceneColumn& column = scene.Columns[3 + ControlIndex(slot)];
        const LetterIndex position = expected.PositionsAfter[ControlIndex(slot)];
        // Letters[0] is the one in the window and the rest follow in alphabetical order, wrapping
        // round. At position 2 the window and Letters[0] show C, and Letters[25] shows (2 + 25) %
        // 26 = 1, B.
        QCOMPARE(column.Window, QChar('A' + position));
        QCOMPARE(column.Letters[0], QChar('A' + position));
        QCOMPARE(column.Letters[25], QChar('A' + (position + 25) % 26));
    }
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. No test relies on what an earlier
// one left behind, as each sets up its own machine.
class FrmParcoursTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensFromTheSupplementsMenuOnce() {
        Fixture f;
        QVERIFY(f.parcours != nullptr);
        QCOMPARE(f.parcours->windowTitle(), QString("Parcours du courant"));
        QCOMPARE(f.window.MenuAction("mnuParcours")->text(), QString("Parcours du courant"));
        QCOMPARE(f.window.MenuAction("mnuParcours")->parent()->objectName(), QString("mnuExtras"));
        QVERIFY(f.parcours->isVisible() && !f.parcours->isModal());
        // Triggering the action again must bring back the existing window: a second instance would
        // make the count 2.
        f.window.MenuAction("mnuParcours")->trigger();
        QCOMPARE(f.window.findChildren<frmParcours*>().size(), 1);
        QVERIFY(f.Scene().Stages.empty());
        // Keyboard, plugboard, entry wheel, three rotors and reflector, drawn even though no key
        // has been pressed and there is no path yet.
        QCOMPARE(f.Scene().Columns.size(), std::size_t{7});
    }

    void drawsEachKeyPressWhereTheModelSendsIt() {
        Fixture f;
        SetTeachingKey(f.state);
        const SceneColumn right = f.Scene().Columns[3];
        QCOMPARE(right.Title, QString("Rotor droit"));
        QCOMPARE(right.Detail, QString("Perso 1, bague F"));
        QCOMPARE(f.Scene().Columns[6].Title, QString("Réflecteur perso"));
        // The repeated Z matters: the rotors step at each press, so the same key has to be drawn
        // along a new path each time.
        for (char letter : std::string("VEXMALZZZQ")) {
            const SignalPath expected = f.Press(letter);
            QCOMPARE(f.state.Console.CurrentCipherLetter, IndexToLetter(expected.Lamp()));
            CheckDrawnPath(f, expected);
            f.Release(letter);
        }
        // Random keys with custom rotors, rings and cables, the window at another size.
        f.parcours->resize(760, 520);
        // Seeded as well, so a failing trial can be run again with the same letters.
        std::mt19937 random(16);
        for (int trial = 0; trial < 4; ++trial) {
            MachineState machine = testing_support::RandomMachine(random);
            for (RotorSlot slot : kSlotsRightToLeft) {
                const int k = ControlIndex(slot);
                machine.RingSetting[k] = static_cast<LetterIndex>(random() % 26);
                // The slot's own rotor is installed again because its ring has just changed, so
                // that the installed rotor and RingSetting agree.
                InstallRotor(machine, slot, machine.SlotRotor[k], machine.RingSetting[k]);
            }
            // The window's callback is handed to the new machine before the old one is
            // overwritten, as in SetTeachingKey.
            machine.PositionsChanged = std::move(f.state.Machine.PositionsChanged);
            f.state.Machine = std::move(machine);
            for (int n = 0; n < 5; ++n) {
                const char letter = static_cast<char>('A' + random() % 26);
                CheckDrawnPath(f, f.Press(letter));
                f.Release(letter);
            }
        }
    }

    // Typing, a mouse key, and each way the rotors or the key change without a key press.
    void followsTheMachine() {
        Fixture f;
        // Both lambdas build a new scene at each call, so they report the state at that moment and
        // not the one when they were defined.
        const auto shown = [&] { return f.Scene().Stages.size(); };
        const auto rightWindow = [&] { return f.Scene().Columns[3].Window; };
        f.Press('A');
        // Twelve stages on three rotors: keyboard, plugboard, entry wheel, three rotors,
        // reflector, three rotors, plugboard, lamp. The entry wheel is not counted on the way
        // back.
        QCOMPARE(shown(), std::size_t{12});
        f.Release('A');
        f.Send(QEvent::KeyPress, '9');  // the digit turns the right rotor on
        f.Send(QEvent::KeyRelease, '9');
        // The rotors no longer stand where the path was traced, so it is dropped. The window reads
        // C because the press took the rotor from A to B and the digit one further.
        QCOMPARE(shown(), std::size_t{0});
        QCOMPARE(rightWindow(), QChar('C'));
        QVERIFY(f.Sentence().startsWith("Appuyez sur une touche"));

        // A key of the drawn machine, pressed with the mouse: the path stays while it is held.
        const SignalPath clicked = TraceKeyPress(f.state.Machine, 'Q' - 'A');
        QWidget* drawing = f.window.findChild<QWidget*>("MachineView");
        // Integer division gives the point (48, 313), which has to fall on the drawn Q for the
        // path to match the trace taken above.
        QTest::mousePress(drawing, Qt::LeftButton, {}, QPoint(720 / 15, 4700 / 15));
        CheckDrawnPath(f, clicked);
        QTest::mouseRelease(drawing, Qt::LeftButton, {}, QPoint(720 / 15, 4700 / 15));
        // Letting go ends the hold but keeps the path, which stays until something else moves the
        // rotors.
        QVERIFY(!f.parcours->Held());
        QCOMPARE(shown(), std::size_t{12});

        f.window.MenuAction("mnuZeroise")->trigger();
        QCOMPARE(shown(), std::size_t{0});
        QCOMPARE(rightWindow(), QChar('A'));

        // The rotor dialog puts rotor V on the right: the columns follow once OK is clicked.
        f.Press('B');
        f.Release('B');
        f.window.Settings().SelectRotor(RotorSlot::Right, 5);
        f.window.Settings().SetRing(RotorSlot::Right, 3);
        QTest::mouseClick(f.window.Settings().SelectRotorsWindow()->findChild<QWidget*>("cmdOk"),
                          Qt::LeftButton);
        // Polled up to the wait limit, so the test does not require the change to be complete when
        // the click returns.
        QTRY_COMPARE_WITH_TIMEOUT(shown(), std::size_t{0}, kWaitLimitMs);
        QCOMPARE(f.Scene().Columns[3].Detail, QString("V, bague D"));

        f.Press('C');
        f.Release('C');
        f.window.MenuAction("mnuClearAll")->trigger();
        QCOMPARE(shown(), std::size_t{0});
        QCOMPARE(f.Scene().Columns[3].Detail, QString("III, bague A"));

        // A loaded key.
        f.Press('D');
        f.Release('D');
        // The scripted prompter supplies this name in place of a file dialog, so it must be queued
        // before the action is triggered.
        f.prompter.FileNames.push_back(VEXMAL_TEST_DATA "/keyfiles/startup.vmk");
        f.window.MenuAction("mnuLoadKey")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(shown(), std::size_t{0}, kWaitLimitMs);
    }

    // While the key is down the path keeps its colours: nothing runs that could fade them,
    // however long it is held. When it comes up they fade, the path stays, and once faded the
    // window runs no timer at all.
    void aHeldKeyKeepsThePathAndItsReleaseFadesIt() {
        Fixture f;
        // Sees QTimer children only. The fade is a QTimeLine, which is not a QTimer, so its state
        // is checked separately.
        const auto anyTimerRuns = [&f] {
            const QList<QTimer*> timers = f.parcours->findChildren<QTimer*>();
            return std::any_of(timers.begin(), timers.end(),
                               [](const QTimer* timer) { return timer->isActive(); });
        };
        auto* fade = f.parcours->findChild<QTimeLine*>("tmlFondu");
        const SignalPath expected = f.Press('H');
        // A second press with no release between must not count as a new key: the path count stays
        // at 1 and the rotors' path is still the first one.
        f.Send(QEvent::KeyPress, 'H');  // auto-repeat of the held key
        QCOMPARE(f.state.Console.KeyPathCount, 1u);
        QCoreApplication::processEvents();
        QVERIFY(f.parcours->Held());
        QCOMPARE(f.parcours->Fade(), 0.0);
        QCOMPARE(fade->state(), QTimeLine::NotRunning);
        QVERIFY(!anyTimerRuns());
        f.Release('H');
        QCOMPARE(fade->state(), QTimeLine::Running);
        // Fade runs from 0, full colour, to 1, fully faded.
        QTRY_COMPARE_WITH_TIMEOUT(f.parcours->Fade(), 1.0, kWaitLimitMs);
        QCOMPARE(f.Scene().Stages.size(), expected.Stages().size());
        QCOMPARE(f.Scene().Lamp, std::optional<LetterIndex>(expected.Lamp()));
        const QImage faded = f.View()->grab().toImage();
        const SignalScene scene = f.Scene();
        const QPoint onWire(static_cast<int>(scene.Columns[0].Body.right() + 3),
                            static_cast<int>(scene.RowY(expected.Key)));
        // Both comparisons are needed: the first shows that the wire has the faded colour, the
        // second that this colour can be told from the fresh one within Near's tolerance.
        QVERIFY(Near(faded.pixelColor(onWire), InwardColour(1)));
        QVERIFY(!Near(faded.pixelColor(onWire), InwardColour(0)));
        QCOMPARE(fade->state(), QTimeLine::NotRunning);
        QVERIFY(!anyTimerRuns());
    }

    void fastPlaybackDrawsOnlyItsLastLetterAndSlowPlaybackEach() {
        Fixture f;
        // Leaves a path on show, so that the empty scene during playback proves it was removed and
        // not merely never drawn.
        f.Press('A');
        f.Release('A');
        f.state.Console.LoadedText = std::string(400000, 'q') + "Fin";
        f.state.Console.Playback = PlaybackMode::Fast;
        f.state.Console.Operation = FileOperation::PlaybackReady;
        // The test plays the slices itself, one chunk each, so that their number does not
        // depend on the machine's speed. Once the playback has played letters, none of them is
        // drawn until it ends.
        auto* zeitgeber = f.window.findChild<QTimer*>("Zeitgeber");
        // With the timer stopped, only the explicit PlaybackTick calls below advance the text.
        zeitgeber->stop();
        f.window.SetFastPlaybackSlice(std::chrono::steady_clock::duration::zero());
        int slicesSeen = 0;
        for (;;) {
            f.window.PlaybackTick();
            QCoreApplication::processEvents();
            // The tick that finishes the playback leaves before it is counted, and by then the
            // last letter is drawn. If a chunk were 1000 letters, 400 ticks would be counted and
            // the 401st would play the remaining "Fin" and end the loop.
            if (!PlaybackRunning(f.state.Console)) break;
            QVERIFY(f.Scene().Stages.empty());
            ++slicesSeen;
        }
        QCOMPARE(slicesSeen, static_cast<int>(400000 / kFastPlaybackChunk));
        QCOMPARE(f.Scene().Stages.size(), std::size_t{12});
        // The final n of "Fin", enciphered as a capital.
        QCOMPARE(f.Scene().Key, std::optional<LetterIndex>('N' - 'A'));
        QCOMPARE(f.Scene().Lamp,
                 std::optional<LetterIndex>(f.state.Console.CipherRaw.back() - 'A'));
        QVERIFY(!f.parcours->Held());

        f.state.Console.LoadedText = "ab";
        f.state.Console.Playback = PlaybackMode::Slow;
        f.state.Console.Operation = FileOperation::PlaybackReady;
        for (char letter : {'A', 'B'}) {
            f.window.PlaybackTick();
            // Slow playback takes one letter per tick, and each must be drawn before the next tick
            // replaces it.
            QTRY_COMPARE_WITH_TIMEOUT(f.Scene().Key, std::optional<LetterIndex>(letter - 'A'),
                                      kWaitLimitMs);
            QCOMPARE(f.Scene().Lamp,
                     std::optional<LetterIndex>(f.state.Console.CipherRaw.back() - 'A'));
        }
    }

    void stepByStepShowsOneStageAtATime() {
        Fixture f;
        QTest::mouseClick(f.Control<QCheckBox>("chkPasAPas"), Qt::LeftButton);
        auto* next = f.Control<QPushButton>("cmdSuivant");
        QVERIFY(!next->isEnabled());
        f.Press('A');
        f.Release('A');
        QCOMPARE(f.Scene().Stages.size(), std::size_t{1});
        QCOMPARE(f.Scene().CurrentStage, 0);
        // Stage 0 tells of the step along with the key: from AAA the right rotor has moved to B
        // before any current flows.
        QCOMPARE(f.Sentence(),
                 QString("Touche A enfoncée. Le rotor droit avance ; positions AAB."));
        QVERIFY(!f.Scene().Lamp);
        // One stage is shown already, so three clicks reach the fourth, the right rotor, and eight
        // more reach the twelfth, the lamp. The lamp's letter stays out of the scene until then,
        // and with nothing left to show the button is disabled.
        for (int n = 0; n < 3; ++n) QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(f.Scene().Stages.size(), std::size_t{4});
        QCOMPARE(f.Sentence(), QString("Le rotor droit, en position B, envoie A sur C."));
        for (int n = 0; n < 8; ++n) QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(f.Sentence(), QString("La lampe B s'allume."));
        QCOMPARE(f.Scene().Lamp, std::optional<LetterIndex>(1));
        QVERIFY(!next->isEnabled());
        // The next key typed with this window in front goes to the machine.
        QTest::keyClick(f.parcours, Qt::Key_B);
        QCOMPARE(f.state.Console.PlainRaw, std::string("AB"));
        QCOMPARE(f.Scene().Key, std::optional<LetterIndex>(1));
        QCOMPARE(f.Scene().Stages.size(), std::size_t{1});
        QVERIFY(!f.parcours->Held());

        // The slow timer shows the stages by itself, and runs only while some are left.
        auto* timer = f.parcours->findChild<QTimer*>("tmrPasAPas");
        QTest::mouseClick(f.Control<QCheckBox>("chkAutomatique"), Qt::LeftButton);
        QVERIFY(timer->isActive());  // B's path has stages left
        f.Press('A');
        QVERIFY(timer->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(f.Scene().Stages.size(), std::size_t{2}, kWaitLimitMs);
        QCOMPARE(f.Sentence(), QString("Le tableau de connexions laisse passer A : aucun câble "
                                       "n'y est branché."));
        QTest::mouseClick(f.Control<QCheckBox>("chkAutomatique"), Qt::LeftButton);
        QVERIFY(!timer->isActive());
        // Leaving step-by-step mode shows the whole path at once, and -1 says that no single stage
        // is current.
        QTest::mouseClick(f.Control<QCheckBox>("chkPasAPas"), Qt::LeftButton);
        QCOMPARE(f.Scene().Stages.size(), std::size_t{12});
        QCOMPARE(f.Scene().CurrentStage, -1);
    }

    void savesThePictureAsSvgOrPng() {
        Fixture f;
        SetTeachingKey(f.state);
        const SignalPath pressed = f.Press('E');
        f.Release('E');
        QTemporaryDir folder;
        const std::string svg = (folder.path() + "/parcours.svg").toStdString();
        const std::string png = (folder.path() + "/parcours.png").toStdString();
        auto* save = f.Control<QPushButton>("cmdImage");
        // One name for each of the five clicks, used in order. The PNG is named twice so that its
        // second save meets an existing file, and the single Yes answers that one question.
        f.prompter.FileNames = {svg, png, png, (folder.path() + "/parcours.jpg").toStdString(), ""};
        f.prompter.Answers = {ui::Answer::Yes};
        for (int n = 0; n < 5; ++n) QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(f.prompter.FileRequests.front().Title, std::string("Enregistrer l'image"));
        QCOMPARE(f.prompter.FileRequests.front().Filters.size(), std::size_t{2});
        QFile written(QString::fromStdString(svg));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray vector = written.readAll();
        QVERIFY(vector.contains("<svg"));
        QVERIFY(vector.contains("<title>Parcours du courant</title>"));
        // Both carry the caption that lets them stand on a slide, in a band below the drawing.
        const MachineState& machine = f.state.Machine;
        QString positions;
        // Left to right, as the positions are read in the caption; kSlotsRightToLeft would reverse
        // them.
        for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
            positions += QChar('A' + machine.Position(slot));
        }
        // The text is cut at the cables so that the check does not depend on the order in which
        // the pairs are listed.
        QStringList parts{"Clé : rotors II IV Perso 1, bagues BRF, réflecteur perso, câbles ",
                          QString(". Positions %1 ; touche E, lampe %2.")
                              .arg(positions)
                              .arg(QChar('A' + pressed.Lamp()))};
        for (const PlugPair& cable : machine.PlugPairs) {
            if (!cable.InUse()) continue;
            // A pair is written with its earlier letter first, whichever end is stored as LetterA:
            // T and C give CT.
            const int a = std::min(cable.LetterA, cable.LetterB);
            const int b = std::max(cable.LetterA, cable.LetterB);
            parts << QString(QChar('A' + a)) + QChar('A' + b);
        }
        // In the picture's description and drawn in it.
        for (const QString& part : parts) {
            QVERIFY2(vector.count(part.toUtf8()) == 2, qPrintable(part));
        }
        QImage picture;
        QVERIFY(picture.load(QString::fromStdString(png), "PNG"));
        // The PNG is drawn at twice the view's size. Its height is more than double because the
        // caption's band is added below the drawing.
        QCOMPARE(picture.width(), f.View()->width() * 2);
        QVERIFY(picture.height() > f.View()->height() * 2);
        // The second PNG asked before replacing the first; the .jpg is refused by name.
        QCOMPARE(f.prompter.Texts(),
                 (std::vector<std::string>{"Fichier existe Ecraser quand même ?",
                                           "Le nom de l'image doit finir par .svg ou .png."}));
        QVERIFY(!QFile::exists(folder.path() + "/parcours.jpg"));
    }

    // The window's machine has three rotors; the drawing also takes the M4's fourth wheel, as
    // a column of its own between the left rotor and the thin reflector.
    void fourthWheelIsAColumnOfItsOwn() {
        MachineState machine = testing_support::StartedMachine();
        ModelKey key = DefaultModelKey(MachineModel::M4);
        // Position 7 is H, expected in the wheel's window below; a value other than the default
        // shows that the position is really read.
        key.FourthPosition = 7;
        ApplyModelKey(machine, key);
        const SignalPath path = TraceKeyPress(machine, 0);
        // The 14 is the number of stages to show, the whole path here: the fourth wheel adds one
        // stage on the way in and one on the way back to the usual twelve.
        const SignalScene scene = BuildSignalScene(machine, &path, 14, QSizeF(1000, 600));
        QCOMPARE(scene.Columns.size(), std::size_t{8});
        QCOMPARE(scene.Columns[6].Title, QString("Roue fine"));
        QCOMPARE(scene.Columns[6].Detail, QString("Beta, bague A"));
        QCOMPARE(scene.Columns[6].Window, QChar('H'));
        QCOMPARE(scene.Columns[7].Title, QString("Réflecteur fin"));
        std::vector<int> columns;
        for (const SceneStage& stage : scene.Stages) columns.push_back(stage.Column);
        QCOMPARE(columns, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 1, 0}));
    }

    // Mostly produces pictures to look at. What it checks is that the fade ends, that the exported
    // PNG and SVG can be read back, and that the files are saved.
    void screenshots() {
        Fixture f;
        f.parcours->resize(1000, 660);  // wider than the offscreen screen lets it open
        SetTeachingKey(f.state);
        f.Press('H');
        f.SaveShot(f.parcours->grab().toImage(), "frmParcours_held.png");
        f.Release('H');
        QTRY_COMPARE_WITH_TIMEOUT(f.parcours->Fade(), 1.0, kWaitLimitMs);
        f.SaveShot(f.parcours->grab().toImage(), "frmParcours_released.png");
        QImage twice;
        QVERIFY(twice.loadFromData(f.parcours->PictureBytes(false), "PNG"));
        f.SaveShot(twice, "frmParcours_2x.png");
        QSvgRenderer vector(f.parcours->PictureBytes(true));
        QVERIFY(vector.isValid());
        QImage fromSvg(f.View()->size(), QImage::Format_RGB32);
        QPainter painter(&fromSvg);
        vector.render(&painter);
        // The painter must be finished with the image before it is saved.
        painter.end();
        f.SaveShot(fromSvg, "frmParcours_svg.png");
        f.parcours->resize(f.parcours->minimumSizeHint());
        // Lets the layout settle at the new size before the window is grabbed.
        QCoreApplication::processEvents();
        f.SaveShot(f.parcours->grab().toImage(), "frmParcours_smallest.png");
    }
};

}  // namespace vexmal

// Supplies main with a QApplication, which the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(vexmal::FrmParcoursTest)
#include "frm_parcours_test.moc"
