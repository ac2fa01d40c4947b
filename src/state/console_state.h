#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/letters.h"
#include "core/signal_path.h"

namespace vexmal {

// A pane's vertical scroll bar: it scrolls by lines of 24 characters.
struct PaneScroll {
    int Maximum = 8;
    int Value = 0;
    bool Enabled = false;

    bool operator==(const PaneScroll&) const = default;
};

// What the file commands are doing: the dialog and the reading or writing they are in, or a
// loaded text whose playback runs. None between commands.
enum class FileOperation : std::uint8_t {
    None,
    Rotor,           // loading a custom rotor, or saving the edited one
    Reflector,       // loading the custom reflector, or saving the edited one
    LoadPlainText,   // "Ouvrir texte clair"
    PlaybackReady,   // a loaded text plays until it is used up
    SavePlainText,   // "Enregistrer texte clair"
    SaveCipherText,  // "Enregistrer texte chiffré"
    LoadKey,
    SaveKey,
    ImportKey,
};

// How a loaded text plays: slow, a letter a tick with the panes shown as it goes, or fast, in
// slices with the panes shown at the end.
enum class PlaybackMode : std::uint8_t { Slow, Fast };

// The console's state for the whole run: panes, file operation, playback, noise pool.
struct ConsoleState {
    std::string PlainDisplay;
    std::string PlainRaw;
    std::string CipherDisplay;
    std::string CipherRaw;
    std::string CurrentPlainLetter;
    std::string CurrentCipherLetter;
    std::int16_t PlainGroupCount = 0;
    std::int16_t CipherGroupCount = 0;
    PaneScroll PlainScroll;
    PaneScroll CipherScroll;
    // How many times each side's text changed other than by a letter appended (a backspace, a
    // clear), so that a pane's line breaks know when to be worked out again from the start.
    std::uint32_t PlainRewrites = 0;
    std::uint32_t CipherRewrites = 0;
    // The check marks of the two options: space typed as X (plaintext side), and every X
    // the lamps show written as a space (output side). At most one is on.
    bool XasSpaceChecked = false;
    bool SpaceasXChecked = false;
    std::string LoadedText;  // Windows-1252 bytes
    FileOperation Operation = FileOperation::None;
    PlaybackMode Playback = PlaybackMode::Slow;
    bool MachineOpen = false;  // shown open: typed and clicked keys encipher nothing
    std::array<LetterIndex, 3> StoredPositions{0, 0, 0};  // right, middle, left
    // The path of the last letter enciphered (typed, clicked or played), for the window that
    // draws it, and how many paths have been kept, so that it can tell a key press from a turn
    // of the rotors by hand.
    SignalPath LastKeyPath;
    std::uint32_t KeyPathCount = 0;

    void KeepKeyPath(const SignalPath& path) {
        LastKeyPath = path;
        ++KeyPathCount;
    }
    // On a naval model, the rotor positions before each letter typed or played, so that
    // backspace steps back exactly: over a double step of the two-notch rotors the positions
    // alone do not tell which state came before. Good while the rotors stand where the last
    // letter left them (PositionsAfterLetters); turned by hand since, they are forgotten.
    std::vector<PerSlot<LetterIndex>> PositionsBeforeLetters;
    PerSlot<LetterIndex> PositionsAfterLetters{};
    std::string InitialDirectory;
    std::string HelpFilePath;
    std::array<std::uint8_t, 256> EntropyPool{};
    std::uint8_t EntropyIndex = 0;
};

}  // namespace vexmal
