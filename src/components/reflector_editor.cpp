#include "components/reflector_editor.h"

#include "components/editor_common.h"

namespace vexmal {
namespace {

void Pair(EditedReflector& pairs, int a, int b) {
    pairs[a] = WrapLetterIndex(b - a);
    pairs[b] = WrapLetterIndex(a - b);
}

std::optional<int> FirstEmptyAfter(const EditedReflector& pairs, int box) {
    for (int step = 1; step <= kLetters; ++step) {
        const int candidate = WrapLetter(box + step);
        if (pairs[candidate] == kUnpaired) return candidate;
    }
    return std::nullopt;
}

}  // namespace

EditedReflector EmptyEditedReflector() {
    EditedReflector pairs;
    pairs.fill(kUnpaired);
    return pairs;
}

std::optional<LetterIndex> PartnerOf(const EditedReflector& pairs, int letter) {
    if (letter < 0 || letter >= kLetters || pairs[letter] == kUnpaired) return std::nullopt;
    return WrapLetterIndex(letter + pairs[letter]);
}

std::string ReflectorBoxText(const EditedReflector& pairs, int box) {
    const std::optional<LetterIndex> partner = PartnerOf(pairs, box);
    return partner ? IndexToLetter(*partner) : std::string();
}

ReflectorBoxKeyOutcome ReflectorBoxKey(EditedReflector& pairs, int box, char32_t key) {
    if (box < 0 || box >= kLetters) return {};
    const std::optional<LetterIndex> typed = detail::TypedLetter(key);
    if (!typed) return {};
    const int c = *typed;
    if (pairs[box] == kUnpaired) {
        if (c == box || pairs[c] != kUnpaired) return {};
        Pair(pairs, box, c);
        const std::optional<int> empty = FirstEmptyAfter(pairs, box);
        return {true, empty ? *empty : WrapLetter(box + 1)};
    }
    if (PartnerOf(pairs, box) != c) return {};
    pairs[box] = kUnpaired;
    pairs[c] = kUnpaired;
    return {true, std::nullopt};
}

bool ReflectorEditorOkEnabled(const EditedReflector& pairs) {
    for (const std::int16_t entry : pairs) {
        if (entry == kUnpaired) return false;
    }
    return true;
}

void DrawRandomReflector(EditedReflector& pairs, KeystreamGenerator& generator,
                         const KeyBytes& pool, const std::function<void()>& betweenBytes) {
    generator.Schedule(pool);
    EditedReflector drawn = EmptyEditedReflector();
    std::array<bool, kLetters> taken{};
    for (int n = 0; n < kLetters / 2; ++n) {
        const LetterIndex p = detail::DrawFreeLetter(generator, taken, betweenBytes);
        taken[p] = true;
        const LetterIndex q = detail::DrawFreeLetter(generator, taken, betweenBytes);
        taken[q] = true;
        Pair(drawn, p, q);
    }
    pairs = drawn;
}

}  // namespace vexmal
