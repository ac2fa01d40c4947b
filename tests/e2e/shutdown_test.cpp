// Closing the main window while other windows are open or a text is playing ends everything
// cleanly: every window goes, nothing runs on a destroyed window, and the main window can then
// be destroyed. The sanitizer build runs these too.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <memory>

#include "console/frm_enigma.h"
#include "state/program_state.h"
#include "support/scripted_prompter.h"
#include "support/wait_limit.h"

namespace vexmal {

namespace {

using testing_support::kWaitLimitMs;

struct Fixture {
    ProgramState state;
    testing_support::ScriptedPrompter prompter;
    std::unique_ptr<frmEnigma> window =
        std::make_unique<frmEnigma>(ui::AppContext{state, prompter});

    Fixture() {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get(), kWaitLimitMs)) {
            qWarning("window not exposed");
        }
    }
    void Trigger(const char* action) { window->MenuAction(action)->trigger(); }
};

QWidget* TopLevel(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name) return widget;
    }
    return nullptr;
}

QStringList VisibleTopLevels() {
    QStringList names;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) names << widget->objectName();
    }
    return names;
}

void RunDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The longest interval of the timers the windows run.
int LongestTimerInterval(const std::vector<QPointer<QWidget>>& windows) {
    int longest = 0;
    for (const QPointer<QWidget>& window : windows) {
        if (window.isNull()) continue;
        for (const QTimer* timer : window->findChildren<QTimer*>()) {
            longest = std::max(longest, timer->interval());
        }
    }
    return longest;
}

// Runs the event loop until a timer of `intervalMs`, started now, has fired twice: by then
// every timer of that interval or less that was running has had its turn, however busy the
// machine (twice, as a coarse timer may fire a little late).
void LetTimersRun(int intervalMs) {
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(intervalMs);
    const QSignalSpy fired(&probe, &QTimer::timeout);
    probe.start();
    QTRY_VERIFY_WITH_TIMEOUT(fired.count() >= 2, kWaitLimitMs);
}

// How the main window is told to close: by the program, or through its platform window, the
// road a close request of the window system takes.
enum class CloseBy { Widget, PlatformWindow };

}  // namespace
}  // namespace vexmal

// Declared before any test data uses it.
Q_DECLARE_METATYPE(vexmal::CloseBy)

namespace vexmal {
namespace {

void CloseMainWindow(frmEnigma& window, CloseBy how) {
    if (how == CloseBy::Widget) {
        window.close();
    } else {
        window.windowHandle()->close();
    }
}

void AddCloseColumns() {
    QTest::addColumn<CloseBy>("how");
    QTest::newRow("widget") << CloseBy::Widget;
    QTest::newRow("platform window") << CloseBy::PlatformWindow;
}

}  // namespace

class ShutdownTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { QVERIFY(VisibleTopLevels().isEmpty()); }
    void cleanup() {
        RunDeferredDeletes();
        QCOMPARE(VisibleTopLevels(), QStringList());
    }

    void closingDuringTheModalPlugboardEndsItsLoop_data() { AddCloseColumns(); }
    void closingDuringTheModalPlugboardEndsItsLoop() {
        QFETCH(CloseBy, how);
        auto f = std::make_unique<Fixture>();
        QPointer<QWidget> plugboard = f->window->Settings().SteckerbrettWindow();
        QVERIFY(plugboard != nullptr);
        bool modalWhenClosed = false;
        bool outlivedTheClose = false;
        QTimer::singleShot(0, [&] {
            modalWhenClosed = QApplication::activeModalWidget() == plugboard.data();
            CloseMainWindow(*f->window, how);
            outlivedTheClose = plugboard != nullptr && plugboard->isVisible();
            if (outlivedTheClose) plugboard->close();  // keeps a failing run from hanging
        });
        f->Trigger("mnuEinstellSteckerb");  // returns once the modal loop has ended
        QVERIFY(modalWhenClosed);
        QVERIFY(!outlivedTheClose);
        QVERIFY(!f->window->isVisible());
        RunDeferredDeletes();
        QVERIFY(plugboard.isNull());
        QVERIFY(f->window->Settings().SteckerbrettWindow() == nullptr);
        f.reset();  // the main window and its owners go last
    }

    void closingWithTheModelessWindowsOpenTakesThemAll_data() { AddCloseColumns(); }
    void closingWithTheModelessWindowsOpenTakesThemAll() {
        QFETCH(CloseBy, how);
        auto f = std::make_unique<Fixture>();
        for (const char* action : {"mnuEinstllOrder", "mnuEinstellRefl", "mnuSet", "mnuCreateKey",
                                   "mnuImportKey", "mnuDefineRotor", "mnuDefineReflektor"}) {
            f->Trigger(action);
        }
        const QStringList opened{"frmSelectRotors",   "frmSelectReflektor", "frmRotorPos",
                                 "frmCreateDailyKey", "frmImportKey",       "frmNewRotor",
                                 "frmNewReflektor"};
        std::vector<QPointer<QWidget>> windows;
        for (const QString& name : opened) {
            QWidget* window = TopLevel(name);
            QVERIFY2(window != nullptr && window->isVisible(), qPrintable(name));
            windows.emplace_back(window);
        }
        const int carryInterval = LongestTimerInterval(windows);
        QVERIFY(carryInterval > 0);
        // A letter half typed into a dialog must not keep it alive or write after the close.
        auto* ring = TopLevel("frmSelectRotors")->findChild<QLineEdit*>("Ring(0)");
        ring->selectAll();
        QTest::keyClick(ring, Qt::Key_K);
        CloseMainWindow(*f->window, how);
        QCOMPARE(VisibleTopLevels(), QStringList());
        RunDeferredDeletes();
        LetTimersRun(carryInterval);  // the dialogs' carry timers would fire on a live window
        f.reset();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            QVERIFY2(windows[i].isNull(), qPrintable(opened[static_cast<int>(i)]));
        }
    }

    void closingDuringAPlaybackIsClean_data() {
        QTest::addColumn<PlaybackMode>("mode");
        QTest::newRow("slow") << PlaybackMode::Slow;
        QTest::newRow("fast") << PlaybackMode::Fast;
    }
    void closingDuringAPlaybackIsClean() {
        QFETCH(PlaybackMode, mode);
        auto f = std::make_unique<Fixture>();
        ConsoleState& console = f->state.Console;
        // A fast tick plays one chunk, so that each tick leaves far more than it played
        // however fast the machine; the window's own timer goes on ticking meanwhile.
        f->window->SetFastPlaybackSlice(std::chrono::steady_clock::duration::zero());
        constexpr std::size_t kLetters = 3'000'000;
        console.LoadedText = std::string(kLetters, 'a');
        console.Playback = mode;
        console.Operation = FileOperation::PlaybackReady;
        f->window->UpdatePlaybackInterval();
        f->window->PlaybackTick();
        QVERIFY(!console.CipherRaw.empty());
        // Closed from inside the next tick, where a slow playback lets pending events run; a
        // fast one runs them once its slice is played.
        QTimer::singleShot(0, [&] { f->window->close(); });
        f->window->PlaybackTick();
        QTRY_VERIFY_WITH_TIMEOUT(!f->window->isVisible(), kWaitLimitMs);
        const std::size_t played = console.CipherRaw.size();
        QVERIFY(played < kLetters);
        const int longestInterval = LongestTimerInterval({QPointer<QWidget>(f->window.get())});
        f.reset();
        LetTimersRun(longestInterval);  // no timer of the destroyed window may fire now
        // The program ends here; the hourglass of the cut playback must not reach other tests.
        while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    }
};

}  // namespace vexmal

QTEST_MAIN(vexmal::ShutdownTest)
#include "shutdown_test.moc"
