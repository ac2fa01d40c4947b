#pragma once

#include <array>
#include <functional>
#include <optional>

#include "core/keystream.h"
#include "core/letters.h"

// Shared by the rotor and reflector editors.
namespace vexmal {

// The key code a window passes for Backspace.
inline constexpr char32_t kBackspaceKey = 8;

namespace detail {

// The letter index of a typed character after upper-casing; nullopt for anything but a..z, A..Z.
inline std::optional<LetterIndex> TypedLetter(char32_t key) {
    if (key >= U'a' && key <= U'z') return static_cast<LetterIndex>(key - U'a');
    if (key >= U'A' && key <= U'Z') return static_cast<LetterIndex>(key - U'A');
    return std::nullopt;
}

// A byte mod 26, redrawn while `taken` holds it; every byte drawn is followed by `betweenBytes`.
inline LetterIndex DrawFreeLetter(KeystreamGenerator& generator,
                                  const std::array<bool, kLetters>& taken,
                                  const std::function<void()>& betweenBytes) {
    while (true) {
        const auto letter = static_cast<LetterIndex>(generator.NextModulo(kLetters));
        if (betweenBytes) betweenBytes();
        if (!taken[letter]) return letter;
    }
}

}  // namespace detail
}  // namespace vexmal
