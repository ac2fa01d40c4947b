#include "components/rotor_editor.h"

#include "components/editor_common.h"

namespace vexmal {
namespace {

bool IsValidBox(int box) {
    return box >= 0 && box < kLetters;
}

bool AnyBoxHolds(const RotorEditorEntry& entry, const std::string& letter) {
    for (const std::string& held : entry.BoxLetters) {
        if (held == letter) return true;
    }
    return false;
}

}  // namespace

RotorBoxKeyOutcome RotorBoxKey(RotorEditorEntry& entry, int box, char32_t key) {
    if (!IsValidBox(box)) return {};
    if (key == kBackspaceKey) {
        const bool changed = !entry.BoxLetters[box].empty();
        entry.BoxLetters[box].clear();
        return {changed, std::nullopt};
    }
    const std::optional<LetterIndex> letter = detail::TypedLetter(key);
    if (!letter) return {};
    const std::string text = IndexToLetter(*letter);
    if (AnyBoxHolds(entry, text)) return {};
    entry.BoxLetters[box] = text;
    return {true, box < kLetters - 1 ? std::optional<int>(box + 1) : std::nullopt};
}

std::string WindowLetterAfterKey(char32_t key) {
    const std::optional<LetterIndex> letter = detail::TypedLetter(key);
    return letter ? IndexToLetter(*letter) : std::string();
}

bool RotorEditorOkEnabled(const RotorEditorEntry& entry) {
    for (const std::string& letter : entry.BoxLetters) {
        if (letter.empty()) return false;
    }
    return !entry.WindowLetters[0].empty() && !entry.WindowLetters[1].empty();
}

std::optional<RotorWiring> BuildEditedRotor(const RotorEditorEntry& entry) {
    if (!RotorEditorOkEnabled(entry)) return std::nullopt;
    RotorWiring rotor;
    for (int i = 0; i < kLetters; ++i) {
        const LetterIndex c = LetterToIndex(entry.BoxLetters[i]);
        rotor.Forward[i] = WrapLetterIndex(c - i);
        rotor.Inverse[c] = WrapLetterIndex(i - c);
    }
    rotor.Notch1 = entry.WindowLetters[0];
    rotor.Notch2 = entry.WindowLetters[1];
    return rotor;
}

void DrawRandomRotor(RotorEditorEntry& entry, KeystreamGenerator& generator, const KeyBytes& pool,
                     const std::function<void()>& betweenBytes) {
    generator.Schedule(pool);
    RotorEditorEntry drawn;
    std::array<bool, kLetters> taken{};
    for (int i = 0; i < kLetters; ++i) {
        const LetterIndex letter = detail::DrawFreeLetter(generator, taken, betweenBytes);
        taken[letter] = true;
        drawn.BoxLetters[i] = IndexToLetter(letter);
    }
    // The first window letter takes the next byte as it comes; only the second is redrawn.
    const auto window1 = static_cast<LetterIndex>(generator.NextModulo(kLetters));
    std::array<bool, kLetters> refused{};
    refused[window1] = true;
    const LetterIndex window2 = detail::DrawFreeLetter(generator, refused, betweenBytes);
    drawn.WindowLetters = {IndexToLetter(window1), IndexToLetter(window2)};
    entry = std::move(drawn);
}

}  // namespace vexmal
