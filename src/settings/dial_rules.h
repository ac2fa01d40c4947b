#pragma once

#include <string>
#include <string_view>

namespace vexmal {

// The control rules of the letter boxes and number combo boxes of the ring and position
// dialogs. Texts are Windows-1252 bytes, so one byte is one character.

// "01".."26" for 0..25: two digits with a leading zero.
std::string RingIntToChar(int n);

// The number a combo box text stands for: the leading number, blanks ignored, with an
// optional sign and fraction; 0 when the text does not start with one.
double LeadingNumber(std::string_view text);

// The nearest whole number; a half goes to the even neighbour (0.5 -> 0, 1.5 -> 2).
long long RoundHalfToEven(double value);

// The letter a combo box text carries into its letter box: the character 64 + the rounded
// number ("01" -> "A", "26" -> "Z"), or "" when that is no letter A..Z.
std::string ComboToLetter(std::string_view comboText);

// The letter box of a ring setting: a second character is dropped, the text is upper-cased,
// and anything but one letter A..Z becomes "".
std::string CorrectRingLetter(std::string_view text);

// The letter box of a start position: as above, but anything wrong becomes "A".
std::string CorrectPositionLetter(std::string_view text);

// A combo box typed into is reset to "01" (and its letter box to "A") when this holds.
// Ring dialog: value 0, negative, above 26, or more than two characters.
bool RingComboNeedsReset(std::string_view text);
// Position dialog: value outside 1..26, or more than two characters.
bool PositionComboNeedsReset(std::string_view text);

// An emptied box, or a lone "0", that a typed digit can still make a number the rule accepts
// ("0" on the way to "05", "" on the way to "5"). A number box leaves it as typed and judges it
// only when the editing ends, so that neither a typed leading zero nor the digit typed after
// erasing the box turns into another number.
bool AwaitsNextDigit(std::string_view text, bool (*needsReset)(std::string_view));

}  // namespace vexmal
