/*
 * Turns what is typed in the letter and number boxes of the dials into clean values, without any
 * state or window code. Letter texts are reduced to one capital or a fallback. Number texts all go
 * through one tolerant reader, whose result is either rounded into a letter or judged by a reset
 * rule. The rule is passed as a function, so the check for a half-typed number serves several
 * boxes.
 */
#include "settings/dial_rules.h"

#include <cmath>
#include <string>

namespace vexmal {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Steps 1 to 3 of the letter box rule; "" for anything but one letter.
std::string OneCapitalOrEmpty(std::string_view text) {
    // Exactly two characters are cut to the first, so "bX" gives "B"; three or more fail the next
    // test and give "".
    if (text.size() == 2) text = text.substr(0, 1);
    if (text.size() != 1) return {};
    const char c = UpperAscii(text.front());
    if (c < 'A' || c > 'Z') return {};
    return std::string(1, c);
}

}  // namespace

std::string RingIntToChar(int n) {
    const int number = n + 1;
    std::string text(2, '0');
    text[0] = static_cast<char>('0' + (number / 10) % 10);
    text[1] = static_cast<char>('0' + number % 10);
    return text;
}

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && IsBlank(text[i])) ++i;
    };
    skipBlanks();
    double sign = 1.0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') sign = -1.0;
        ++i;
    }
    double value = 0.0;
    double scale = 0.0;  // 0 before the decimal point, then 0.1, 0.01, ...
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Blanks between digits are skipped too, so "1 2" reads as 12.
        if (IsBlank(c)) continue;
        if (c == '.' && scale == 0.0) {
            scale = 0.1;
        } else if (IsDigit(c)) {
            if (scale == 0.0) {
                value = value * 10.0 + (c - '0');
            } else {
                value += (c - '0') * scale;
                // Each further decimal weighs a tenth of the last: "2.5" is 2 + 5 * 0.1. As scale
                // is no longer 0, a second point ends the number, and "1.2.3" gives 1.2.
                scale /= 10.0;
            }
        } else {
            break;
        }
    }
    return sign * value;
}

long long RoundHalfToEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    long long result = static_cast<long long>(lower);
    // The test is != 0 because the remainder of a negative odd number is -1: -0.5 has floor -1,
    // which is odd, and goes up to 0. 2.5 stays at 2.
    if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
    return result;
}

std::string ComboToLetter(std::string_view comboText) {
    const double value = LeadingNumber(comboText);
    // Far outside 1..26 the sum below could overflow; such a value gives no letter anyway.
    if (!(value > -1000.0 && value < 1000.0)) return {};
    // 'A' is 65, so 1 gives "A"; 0.5 rounds to 0, whose code 64 lies just before 'A', and gives
    // "".
    const long long code = 64 + RoundHalfToEven(value);
    if (code < 'A' || code > 'Z') return {};
    return std::string(1, static_cast<char>(code));
}

std::string CorrectRingLetter(std::string_view text) {
    return OneCapitalOrEmpty(text);
}

std::string CorrectPositionLetter(std::string_view text) {
    std::string letter = OneCapitalOrEmpty(text);
    return letter.empty() ? std::string("A") : letter;
}

bool RingComboNeedsReset(std::string_view text) {
    const double value = LeadingNumber(text);
    // The length test catches texts whose value is in range, such as "005".
    return value == 0.0 || value < 0.0 || value > 26.0 || text.size() > 2;
}

bool AwaitsNextDigit(std::string_view text, bool (*needsReset)(std::string_view)) {
    if (!text.empty() && text != "0") return false;
    // Tries each possible next digit against the rule: "0" becomes "01", which the ring rule
    // accepts, so the box may wait.
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (!needsReset(std::string(text) + digit)) return true;
    }
    return false;
}

bool PositionComboNeedsReset(std::string_view text) {
    const double value = LeadingNumber(text);
    // Unlike the ring rule, this also rejects values between 0 and 1, such as ".5".
    return value == 0.0 || value > 26.0 || value < 1.0 || text.size() > 2;
}

}  // namespace vexmal
