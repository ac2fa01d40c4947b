#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/assert.h"

namespace vexmal {

// A letter A..Z as 0..25. Wirings, positions, rings and plugboard entries all use it.
using LetterIndex = std::int16_t;

constexpr int kLetters = 26;

// Letter arithmetic: a sum or difference of letter indices, offsets and rings, of any sign,
// brought back to 0..25.
constexpr int WrapLetter(int value) {
    value %= kLetters;
    return value < 0 ? value + kLetters : value;
}
constexpr LetterIndex WrapLetterIndex(int value) {
    return static_cast<LetterIndex>(WrapLetter(value));
}

// "" gives 0, so an empty notch field acts as notch A. No case folding, no range check.
inline LetterIndex LetterToIndex(std::string_view letter) {
    if (letter.empty()) return 0;
    return static_cast<LetterIndex>(static_cast<unsigned char>(letter.front()) - 'A');
}

inline std::string IndexToLetter(LetterIndex index) {
    VEXMAL_ASSERT(index >= 0 && index < kLetters);
    return std::string(1, static_cast<char>('A' + index));
}

inline char IndexToChar(LetterIndex index) {
    VEXMAL_ASSERT(index >= 0 && index < kLetters);
    return static_cast<char>('A' + index);
}

inline bool IsCapitalLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// a..z as A..Z; every other byte as it is.
inline std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// The words of a text parted by blanks and tabs.
inline std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

inline std::int16_t DecrementWrap(std::int16_t value, std::int16_t modulus) {
    const int lowered = value - 1;
    return static_cast<std::int16_t>(lowered < 0 ? lowered + modulus : lowered);
}

}  // namespace vexmal
