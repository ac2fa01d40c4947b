/*
 * Draws the days of a key table and writes them as fixed-column text. DrawKeySheetDay takes a day
 * from a generator that must already be keyed, KeySheetLine formats it, and KeySheetBytes sets the
 * lines between rules under a title and heading. ParseKeyTableLine reads fields by column number,
 * so a changed width or separator here must be matched there.
 */
#include "keygen/key_sheet.h"

#include <algorithm>

namespace vexmal {
namespace {

constexpr std::array<RotorSlot, 3> kLeftToRight{RotorSlot::Left, RotorSlot::Middle,
                                                RotorSlot::Right};
constexpr std::array<std::string_view, 6> kRotorNames{"", "I", "II", "III", "IV", "V"};
constexpr std::string_view kLineEnd = "\r\n";

// Also cuts text longer than the width, which keeps the following columns in place.
std::string Padded(std::string_view text, std::size_t width) {
    std::string cell(text);
    cell.resize(width, ' ');
    return cell;
}

// A number outside 1 to 5 is written as "?", which the import refuses as a rotor name.
std::string RotorName(int number) {
    return number >= 1 && number <= 5 ? std::string(kRotorNames[number]) : "?";
}

// The heading and the rules share the bars of the day lines (columns 2, 7, 11, 30, 42, 75
// and 93), so the sheet reads as one table.
std::string Heading() {
    return " |Jour| R |" + Padded("  Rotors", 18) + "|" + Padded("  Anneaux", 11) + "|" +
           Padded("  Connexions", 32) + "|" + Padded(" Positions", 17) + "|";
}

std::string Rule() {
    return " +" + std::string(4, '-') + "+" + std::string(3, '-') + "+" + std::string(18, '-') +
           "+" + std::string(11, '-') + "+" + std::string(32, '-') + "+" + std::string(17, '-') +
           "+";
}

}  // namespace

KeySheetDay DrawKeySheetDay(KeystreamGenerator& generator, int day) {
    KeyCreationOptions options;
    options.CableCount = 10;
    options.DrawPositions = true;
    const CreatedKey key = DrawKey(generator, options);

    KeySheetDay sheetDay;
    sheetDay.Day = day;
    sheetDay.ReflectorChoice = key.BuiltinReflectorChoice;
    sheetDay.SlotRotor = key.BuiltinSlotRotor;
    sheetDay.Rings = key.Rings;
    // Fills the array exactly: ten cables were requested, and each joins two unused letters, so
    // the list has neither more nor fewer.
    std::copy(key.Cables.begin(), key.Cables.end(), sheetDay.Cables.begin());
    // Holds a value because DrawPositions was set above.
    sheetDay.Groups[0] = *key.Positions;
    for (std::size_t g = 1; g < sheetDay.Groups.size(); ++g) {
        for (RotorSlot slot : kSlotsRightToLeft) {
            sheetDay.Groups[g][ControlIndex(slot)] =
                static_cast<LetterIndex>(generator.NextModulo(kLetters));
        }
    }
    return sheetDay;
}

std::string KeySheetLine(const KeySheetDay& day) {
    // One space, the six characters of the day field and another space put the reflector letter in
    // column 9.
    std::string line = " " + DaySearchText(day.Day) + " ";
    line += day.ReflectorChoice == ModelReflector::C ? 'C' : 'B';
    line += " |  ";
    for (RotorSlot slot : kLeftToRight) {
        // Names have at most three letters, so each is followed by the space that RotorField needs
        // to end it.
        line += Padded(RotorName(day.SlotRotor[ControlIndex(slot)]), 5);
    }
    line += " |  ";
    for (RotorSlot slot : kLeftToRight) {
        if (slot != RotorSlot::Left) line += ' ';
        // Rings are stored as 0 to 25 and printed as 01 to 26.
        line += ShowIntToCharN2(day.Rings[ControlIndex(slot)] + 1);
    }
    line += " |  ";
    for (std::size_t k = 0; k < day.Cables.size(); ++k) {
        if (k > 0) line += ' ';
        line += IndexToChar(day.Cables[k].A);
        line += IndexToChar(day.Cables[k].B);
    }
    line += " |";
    for (const PerSlot<LetterIndex>& group : day.Groups) {
        line += ' ';
        for (RotorSlot slot : kLeftToRight) line += IndexToChar(group[ControlIndex(slot)]);
    }
    return line + " |";
}

std::string KeySheetBytes(std::string_view title, const std::vector<KeySheetDay>& days) {
    std::string bytes = " " + std::string(title);
    bytes += kLineEnd;
    bytes += kLineEnd;
    for (const std::string& line : {Rule(), Heading(), Rule()}) {
        bytes += line;
        bytes += kLineEnd;
    }
    for (const KeySheetDay& day : days) {
        bytes += KeySheetLine(day);
        bytes += kLineEnd;
        bytes += Rule();
        bytes += kLineEnd;
    }
    return bytes;
}

}  // namespace vexmal
