#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "components/editor_common.h"
#include "core/keystream.h"
#include "core/machine.h"

namespace vexmal {

// The reflector editor's pairs: entry i is -1 while letter i is free, else the displacement
// (partner - i) mod 26 in 1..25, and the partner's entry points back.
using EditedReflector = std::array<std::int16_t, kLetters>;

inline constexpr std::int16_t kUnpaired = -1;

EditedReflector EmptyEditedReflector();

// The partner of letter i, or nullopt while it is free.
std::optional<LetterIndex> PartnerOf(const EditedReflector& pairs, int letter);
// What box i shows: the partner letter, or "".
std::string ReflectorBoxText(const EditedReflector& pairs, int box);

struct ReflectorBoxKeyOutcome {
    bool Changed = false;
    std::optional<int> FocusBox;
};

// A key typed into box 0..25: a free letter other than the box's own pairs the two and moves
// the focus to the next empty box after this one (cyclically, or the next box when none is
// empty); the box's own partner removes the pair; anything else, Backspace included, is
// discarded.
ReflectorBoxKeyOutcome ReflectorBoxKey(EditedReflector& pairs, int box, char32_t key);

// OK is possible once every letter is paired.
bool ReflectorEditorOkEnabled(const EditedReflector& pairs);

// "Aléatoire": keys the generator with the pool and draws 13 pairs, each a free first letter
// and a free second letter other than the first, every letter a byte mod 26 redrawn on
// refusal. `betweenBytes` runs after every byte; `pairs` is replaced when the draw is complete.
void DrawRandomReflector(EditedReflector& pairs, KeystreamGenerator& generator,
                         const KeyBytes& pool, const std::function<void()>& betweenBytes = {});

}  // namespace vexmal
