#pragma once

#include <optional>
#include <string_view>

namespace vexmal {

// The number combo boxes of the key-creation and key-import windows. Texts are Windows-1252
// bytes, one byte a character. A typed text is replaced by the default when ...NeedsReset
// holds; a text picked from the list is taken as it is.

// Key creation: the cable count and the notches per created rotor.
inline constexpr const char* kDefaultCableCountText = "10";
inline constexpr const char* kDefaultNotchCountText = "1";
bool CableCountNeedsReset(std::string_view text);  // value 0, negative, above 13, > 2 chars
bool NotchCountNeedsReset(std::string_view text);  // value outside 1..2, > 2 chars
// The counts the texts stand for: the nearest whole number (halves to even); two notches
// only for a value of exactly 2.
int CableCountFromText(std::string_view text);
int NotchCountFromText(std::string_view text);

// Key import: the day and the position group.
inline constexpr const char* kDefaultDayText = "1";
inline constexpr const char* kDefaultGroupText = "1";
bool DayNeedsReset(std::string_view text);    // value 0, negative, above 31, > 2 chars
bool GroupNeedsReset(std::string_view text);  // value 0, negative, above 4, > 1 char but "0n"
// The day of a text of one or two digits, 1..31; anything else ("1a", "1.") is no day, and
// the OK button then does nothing.
std::optional<int> DayFromText(std::string_view text);
// The group a text stands for; 0 when it is not a whole number, which the import then
// reports as a format error like any group outside 1..4.
int GroupFromText(std::string_view text);

}  // namespace vexmal
