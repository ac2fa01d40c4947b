#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "components/editor_common.h"
#include "core/keystream.h"
#include "core/machine.h"

namespace vexmal {

// The rotor editor's entry: the letter wired to each input letter and the two window
// (turnover) letters. Every text is "" or one capital letter; no wired letter appears twice.
struct RotorEditorEntry {
    std::array<std::string, kLetters> BoxLetters{};
    std::array<std::string, 2> WindowLetters{};

    bool operator==(const RotorEditorEntry&) const = default;
};

// What a key in wiring box `box` did: whether the entry changed and where the focus goes.
struct RotorBoxKeyOutcome {
    bool Changed = false;
    std::optional<int> FocusBox;
};

// A key typed into wiring box 0..25: Backspace empties it; a letter (either case) that no box
// holds yet is stored and moves the focus to the next box; anything else is discarded.
RotorBoxKeyOutcome RotorBoxKey(RotorEditorEntry& entry, int box, char32_t key);

// The new content of a window letter box after a key: the letter in upper case, else "".
std::string WindowLetterAfterKey(char32_t key);

// OK is possible once every wiring box and both window letter boxes hold a letter.
bool RotorEditorOkEnabled(const RotorEditorEntry& entry);

// The rotor the entry describes, with displacements in 0..25 and Position 0; nullopt while OK
// is not possible.
std::optional<RotorWiring> BuildEditedRotor(const RotorEditorEntry& entry);

// "Aléatoire": keys the generator with the pool and draws a permutation (each box a byte mod
// 26, redrawn while the letter is taken), then window letter 1 and a different window letter
// 2. `betweenBytes` runs after every byte drawn so that the windows stay responsive; the entry
// is replaced only when the draw is complete.
void DrawRandomRotor(RotorEditorEntry& entry, KeystreamGenerator& generator, const KeyBytes& pool,
                     const std::function<void()>& betweenBytes = {});

}  // namespace vexmal
