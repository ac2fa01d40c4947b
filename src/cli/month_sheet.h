#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/keystream.h"
#include "keygen/key_sheet.h"

namespace vexmal::cli {

// A month's key table. Day d of month YYYY-MM is the key of a generator scheduled with
// PasswordKey of the Windows-1252 text "YYYY-MM|DD|" followed by the password (DD = d in two
// digits), drawn as one sheet day: the key creation's draws for reflector, rotor order, rings,
// ten cables and the first position group, then three letters for each further group. The
// month and day come first so that a password of any length still gives every day its own key.
// Without a password each day is drawn from its own pool of the system's random source.

struct SheetMonth {
    int Year = 2000;
    int Month = 1;
};

// "YYYY-MM" with a year 1..9999 and a month 01..12.
std::optional<SheetMonth> ParseSheetMonth(std::string_view text);
int DaysInMonth(const SheetMonth& month);
std::string MonthText(const SheetMonth& month);  // "2026-03"

// passwordUtf8 is the password as typed (UTF-8).
KeyBytes SheetDayKeyBytes(std::string_view passwordUtf8, const SheetMonth& month, int day);
KeySheetDay SheetDay(const KeyBytes& keyBytes, int day);

// The table file: title, then days 01 to the month's last in that order. Windows-1252, CR LF.
std::string MonthSheetBytes(const SheetMonth& month,
                            const std::optional<std::string>& passwordUtf8);

}  // namespace vexmal::cli
