#include "console/playback.h"

#include <array>
#include <cstdint>
#include <string>

#include "console/panes.h"
#include "console/typing.h"
#include "core/batch.h"
#include "core/signal_path.h"
#include "core/stepping.h"

namespace vexmal {

namespace {

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char PlayableAt(const std::string& text, std::size_t at, bool spaceAsX) {
    return PlayedLetter(text[at], spaceAsX);
}

}  // namespace

char PlayedLetter(char c, bool spaceAsX) {
    const char letter = (c == ' ' && spaceAsX) ? 'X' : UpperAscii(c);
    return IsCapitalLetter(letter) ? letter : '\0';
}

bool PlaybackRunning(const ConsoleState& console) {
    return console.Operation == FileOperation::PlaybackReady;
}

bool TakeNextPlayableLetter(ConsoleState& console, const std::function<void()>& betweenCharacters) {
    for (;;) {
        if (console.LoadedText.empty()) {
            console.CurrentPlainLetter.clear();
            return false;
        }
        const char letter = PlayableAt(console.LoadedText, 0, console.XasSpaceChecked);
        console.CurrentPlainLetter =
            std::string(1, letter != '\0' ? letter : UpperAscii(console.LoadedText.front()));
        console.LoadedText.erase(0, 1);
        if (betweenCharacters) betweenCharacters();
        if (letter != '\0') return true;
    }
}

void EndPlayback(ConsoleState& console) {
    console.Operation = FileOperation::None;
    console.CurrentPlainLetter.clear();
    console.Playback = PlaybackMode::Slow;
}

bool PlayFastSlice(ProgramState& state, std::chrono::steady_clock::duration budget) {
    ConsoleState& console = state.Console;
    MachineState& machine = state.Machine;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    // Nothing can run between the letters of one slice, so the letters are read by index and
    // enciphered a chunk at a time on the batch path, the played part is cut from the text once,
    // and the rotor windows are told once.
    std::function<void()> notify = std::move(machine.PositionsChanged);
    machine.PositionsChanged = nullptr;
    const std::string& text = console.LoadedText;
    std::array<std::uint8_t, kFastPlaybackChunk> plain{};
    std::array<std::uint8_t, kFastPlaybackChunk> cipher{};
    std::size_t at = 0;
    bool ended = false;
    for (;;) {
        std::size_t count = 0;
        while (count < plain.size()) {
            while (at < text.size() && PlayableAt(text, at, console.XasSpaceChecked) == '\0') ++at;
            if (at == text.size()) break;
            plain[count++] =
                static_cast<std::uint8_t>(PlayableAt(text, at++, console.XasSpaceChecked) - 'A');
        }
        // The chunk's last letter goes alone, on the one-letter path, so that its path is kept: the
        // last one a playback ends on is the one the signal-path window shows.
        if (count > 0 && machine.Model != MachineModel::EnigmaI) {
            // Backspace needs the positions before each letter of a naval model.
            for (std::size_t n = 0; n + 1 < count; ++n) {
                const PerSlot<LetterIndex> before = RotorPositions(machine);
                cipher[n] = static_cast<std::uint8_t>(EncipherIndex(machine, plain[n]));
                KeepPositionsBefore(state, before);
            }
        } else if (count > 0) {
            EncipherBatch(machine, plain.data(), cipher.data(), count - 1);
        }
        if (count > 0) {
            console.KeepKeyPath(TraceKeyPress(machine, plain[count - 1]));
            const PerSlot<LetterIndex> before = RotorPositions(machine);
            cipher[count - 1] = static_cast<std::uint8_t>(EncipherIndex(machine, plain[count - 1]));
            KeepPositionsBefore(state, before);
        }
        for (std::size_t n = 0; n < count; ++n) {
            console.CurrentPlainLetter = std::string(1, IndexToChar(plain[n]));
            console.CurrentCipherLetter = std::string(1, IndexToChar(cipher[n]));
            AppendToPanes(console);
        }
        if (count < plain.size()) {
            ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    console.LoadedText.erase(0, at);
    machine.PositionsChanged = std::move(notify);
    machine.NotifyPositionsChanged();
    return ended;
}

}  // namespace vexmal
