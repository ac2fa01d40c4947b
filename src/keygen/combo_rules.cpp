/*
 * Judges and converts the texts of the number boxes. The reset tests share one range check, while
 * the conversions stand alone and must cope with out-of-range text themselves.
 */
#include "keygen/combo_rules.h"

#include <cmath>

#include "settings/dial_rules.h"

namespace vexmal {
namespace {

bool OutsideCount(std::string_view text, double highest, std::size_t longest) {
    const double value = LeadingNumber(text);
    return value == 0.0 || value < 0.0 || value > highest || text.size() > longest;
}

}  // namespace

bool CableCountNeedsReset(std::string_view text) {
    return OutsideCount(text, 13.0, 2);
}

// A value between 0 and 1 gets past OutsideCount, hence the second test.
bool NotchCountNeedsReset(std::string_view text) {
    return OutsideCount(text, 2.0, 2) || LeadingNumber(text) < 1.0;
}

int CableCountFromText(std::string_view text) {
    // Written as a negation so that a NaN would also end here, before the cast to int.
    const double value = LeadingNumber(text);
    // The texts the window lets through are short; anything far out is no count at all.
    if (!(value > -100.0 && value < 100.0)) return 0;
    return static_cast<int>(RoundHalfToEven(value));
}

int NotchCountFromText(std::string_view text) {
    return LeadingNumber(text) == 2.0 ? 2 : 1;
}

bool DayNeedsReset(std::string_view text) {
    return OutsideCount(text, 31.0, 2);
}

// "02" becomes "2" and passes the one-character limit; "00" becomes "0" and is reset.
bool GroupNeedsReset(std::string_view text) {
    // "02" is group 2 typed with its zero, as the other number boxes take it.
    if (text.size() == 2 && text.front() == '0') text.remove_prefix(1);
    return OutsideCount(text, 4.0, 1);
}

std::optional<int> DayFromText(std::string_view text) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    int day = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        day = day * 10 + (c - '0');
    }
    // "07" adds up to 7, while "00" and "32" are stopped here.
    if (day < 1 || day > 31) return std::nullopt;
    return day;
}

int GroupFromText(std::string_view text) {
    const double value = LeadingNumber(text);
    // Fractions give 0, but a whole 7 is returned as 7 for the import to refuse.
    if (!(value > -100.0 && value < 100.0) || value != std::floor(value)) return 0;
    return static_cast<int>(value);
}

}  // namespace vexmal
