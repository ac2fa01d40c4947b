// The main window's paths, offscreen: time per typed letter through the key press and release
// handlers, and a 1,000,000-letter fast playback from start to end.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <cstdio>

#include "console/frm_enigma.h"
#include "state/program_state.h"
#include "ui/scripted_prompter.h"

namespace {

double TypeLetters(vexmal::frmEnigma& window, int count) {
    QWidget* bild = window.findChild<QWidget*>("Bild");
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < count; ++n) {
        const char c = static_cast<char>('a' + n % 26);
        const QString text(QChar::fromLatin1(c));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + n % 26, Qt::NoModifier, text);
        QApplication::sendEvent(bild, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + n % 26, Qt::NoModifier, text);
        QApplication::sendEvent(bild, &release);
    }
    return timer.nsecsElapsed() / 1e6;
}

double PlayFast(vexmal::ProgramState& state, vexmal::frmEnigma& window, int letters) {
    std::string text;
    text.reserve(letters * 6 / 5);
    for (int n = 0; n < letters; ++n) {
        text += static_cast<char>('a' + (n * 7) % 26);
        if (n % 5 == 4) text += ' ';
    }
    state.Console.LoadedText = std::move(text);
    state.Console.PlaybackMode = "n";
    state.Console.FileOperation = "Plaintext_Laden_OK";
    window.UpdatePlaybackInterval();
    QElapsedTimer timer;
    timer.start();
    while (state.Console.FileOperation == "Plaintext_Laden_OK") {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vexmal::ProgramState state;
    vexmal::ui::ScriptedPrompter prompter;
    vexmal::frmEnigma window(vexmal::ui::AppContext{state, prompter});
    window.show();

    constexpr int kTyped = 10'000;
    const double typedMs = TypeLetters(window, kTyped);
    std::printf("typing: %d letters in %.1f ms, %.4f ms a letter\n", kTyped, typedMs,
                typedMs / kTyped);

    constexpr int kPlayed = 1'000'000;
    const double playedMs = PlayFast(state, window, kPlayed);
    std::printf("fast playback: %d letters in %.1f ms (panes hold %zu and %zu characters)\n",
                kPlayed, playedMs, state.Console.PlainDisplay.size(),
                state.Console.CipherDisplay.size());
    return 0;
}
