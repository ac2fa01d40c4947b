// The main window's paths, offscreen: time per typed letter through the key press and release
// handlers, the same with every paint and with the signal-path window open, the idle processor
// time with that window closed and open, a 1,000,000-letter fast playback from start to end, and
// typing on after it into panes that hold its whole text, with and without X as space.
// `--model M3` or `--model M4` measures that machine instead of the Enigma I.
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "console/frm_enigma.h"
#include "core/models.h"
#include "state/program_state.h"
#include "support/scripted_prompter.h"

namespace {

void SendKey(QWidget* target, QEvent::Type type, int n) {
    const QString text(QChar::fromLatin1(static_cast<char>('a' + n % 26)));
    QKeyEvent event(type, Qt::Key_A + n % 26, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}

double TypeLetters(vexmal::frmEnigma& window, int count) {
    QWidget* bild = window.findChild<QWidget*>("Bild");
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < count; ++n) {
        SendKey(bild, QEvent::KeyPress, n);
        SendKey(bild, QEvent::KeyRelease, n);
    }
    return timer.nsecsElapsed() / 1e6;
}

// Press and release with what each posts handled before the next (the pressed key and lit lamp
// painted, and the signal-path window's drawing when it is open): the mean and the slowest
// key press, in milliseconds.
struct Typed {
    double MeanMs = 0;
    double SlowestMs = 0;
};

Typed TypeLettersPainted(vexmal::frmEnigma& window, int count) {
    QWidget* bild = window.findChild<QWidget*>("Bild");
    Typed typed;
    QElapsedTimer all;
    all.start();
    for (int n = 0; n < count; ++n) {
        QElapsedTimer one;
        one.start();
        SendKey(bild, QEvent::KeyPress, n);
        QApplication::processEvents();
        SendKey(bild, QEvent::KeyRelease, n);
        QApplication::processEvents();
        typed.SlowestMs = std::max(typed.SlowestMs, one.nsecsElapsed() / 1e6);
    }
    typed.MeanMs = all.nsecsElapsed() / 1e6 / count;
    return typed;
}

// The process's processor time over `seconds` of an idle event loop, in per cent of one core.
double IdleCpuPercent(int milliseconds) {
    const auto cpu = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double start = cpu();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return 100 * (cpu() - start) / (wall.elapsed() / 1000.0);
}

double PlayFast(vexmal::ProgramState& state, vexmal::frmEnigma& window, int letters) {
    std::string text;
    text.reserve(letters * 6 / 5);
    for (int n = 0; n < letters; ++n) {
        text += static_cast<char>('a' + (n * 7) % 26);
        if (n % 5 == 4) text += ' ';
    }
    state.Console.LoadedText = std::move(text);
    state.Console.Playback = vexmal::PlaybackMode::Fast;
    state.Console.Operation = vexmal::FileOperation::PlaybackReady;
    window.UpdatePlaybackInterval();
    QElapsedTimer timer;
    timer.start();
    while (state.Console.Operation == vexmal::FileOperation::PlaybackReady) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vexmal::ProgramState state;
    vexmal::testing_support::ScriptedPrompter prompter;
    vexmal::frmEnigma window(vexmal::ui::AppContext{state, prompter});
    window.show();
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype modelAt = arguments.indexOf(QStringLiteral("--model"));
    if (modelAt >= 0 && modelAt + 1 < arguments.size()) {
        const auto model = vexmal::ModelFromName(arguments[modelAt + 1].toStdString());
        if (!model) {
            std::fprintf(stderr, "--model takes I, M3 or M4\n");
            return 2;
        }
        window.ChangeMachineModel(*model);
    }
    std::printf("model: %s\n", vexmal::ModelTitle(state.Machine.Model).data());

    constexpr int kTyped = 10'000;
    const double typedMs = TypeLetters(window, kTyped);
    std::printf("typing: %d letters in %.1f ms, %.4f ms a letter\n", kTyped, typedMs,
                typedMs / kTyped);

    // Typing with the paints, beside the same with the signal-path window open; then the idle
    // cost of an open window once its fade is over.
    constexpr int kPainted = 3'000;
    const Typed closed = TypeLettersPainted(window, kPainted);
    const double idleClosed = IdleCpuPercent(3000);
    window.MenuAction("mnuParcours")->trigger();
    QWidget* parcours = window.findChild<QWidget*>("frmParcours");
    parcours->resize(1000, 660);
    QApplication::processEvents();
    const Typed open = TypeLettersPainted(window, kPainted);
    IdleCpuPercent(1000);  // the last key's fade
    const double idleOpen = IdleCpuPercent(3000);
    const double typedOpenMs = TypeLetters(window, kTyped);
    std::printf(
        "typing with the signal-path window open: %d letters in %.1f ms, %.4f ms a "
        "letter\n",
        kTyped, typedOpenMs, typedOpenMs / kTyped);
    std::printf(
        "typing, painted, %d letters: %.4f ms a key press (slowest %.3f ms) with the "
        "signal-path window closed, %.4f ms (slowest %.3f ms) with it open\n",
        kPainted, closed.MeanMs, closed.SlowestMs, open.MeanMs, open.SlowestMs);
    std::printf(
        "idle: %.2f %% of a core with the signal-path window closed, %.2f %% with it "
        "open\n",
        idleClosed, idleOpen);
    parcours->close();
    QApplication::processEvents();

    constexpr int kPlayed = 1'000'000;
    const double playedMs = PlayFast(state, window, kPlayed);
    std::printf("fast playback: %d letters in %.1f ms (panes hold %zu and %zu characters)\n",
                kPlayed, playedMs, state.Console.PlainDisplay.size(),
                state.Console.CipherDisplay.size());

    constexpr int kTypedAfter = 1'000;
    const double afterMs = TypeLetters(window, kTypedAfter);
    std::printf("typing after it: %d letters in %.1f ms, %.4f ms a letter\n", kTypedAfter, afterMs,
                afterMs / kTypedAfter);
    state.Console.XasSpaceChecked = true;
    const double wordsMs = TypeLetters(window, kTypedAfter);
    std::printf("typing after it with X as space: %d letters in %.1f ms, %.4f ms a letter\n",
                kTypedAfter, wordsMs, wordsMs / kTypedAfter);
    return 0;
}
