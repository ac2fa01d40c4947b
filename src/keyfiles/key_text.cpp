/*
 * Converts the small numbers of a key to the spellings used in key files and back, without
 * exceptions for values out of range. Two-digit texts are zero-based in both directions, whereas
 * the one-based pair is not symmetrical: OneBasedText(0) gives "1", but OneBasedValue("1") gives
 * 1, so the caller must subtract one.
 */
#include "keyfiles/key_text.h"

#include <array>

namespace vexmal {

namespace {

constexpr std::array<std::string_view, 5> kRoman{"I", "II", "III", "IV", "V"};

}  // namespace

std::string TwoDigitText(int value) {
    if (value < 0 || value > 25) return {};
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

int TwoDigitValue(std::string_view text) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
        return -1;
    }
    const int value = (text[0] - '0') * 10 + (text[1] - '0');
    // "26" to "99" are well-formed digits but name no letter.
    return value <= 25 ? value : -1;
}

std::string RomanText(int rotorNumber) {
    if (rotorNumber < 1 || rotorNumber > 5) return {};
    return std::string(kRoman[rotorNumber - 1]);
}

int RomanValue(std::string_view text) {
    for (std::size_t i = 0; i < kRoman.size(); ++i) {
        if (kRoman[i] == text) return static_cast<int>(i) + 1;
    }
    return -1;
}

std::string OneBasedText(int value) {
    if (value < 0 || value > 25) return {};
    return std::to_string(value + 1);
}

int OneBasedValue(std::string_view text) {
    for (int value = 1; value <= 26; ++value) {
        // Comparing with the canonical spelling is what rejects "01", "+1" and " 1".
        if (text == std::to_string(value)) return value;
    }
    return -1;
}

std::string TirRotorText(int customRotorNumber) {
    if (customRotorNumber < 11 || customRotorNumber > 13) return {};
    // Custom rotor 11 takes index 0, "I", and 13 takes index 2, "III".
    return std::string(kRoman[customRotorNumber - 11]);
}

}  // namespace vexmal
