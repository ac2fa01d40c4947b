/*
 * Builds the bytes of a month's key table, one drawn sheet day after another. ParseSheetMonth
 * checks the month, which the other functions then use unchecked. MonthSheetBytes loops over the
 * days, gets key bytes for each from the password or the system's random source, and hands them to
 * SheetDay. No generator state passes from one day to the next.
 */
#include "cli/month_sheet.h"

#include "cli/random_pool.h"
#include "core/codepage.h"
#include "keygen/key_table.h"

namespace vexmal::cli {
namespace {

// Both callers pass two or four characters, so the value cannot overflow an int.
std::optional<int> Digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<SheetMonth> ParseSheetMonth(std::string_view text) {
    if (text.size() != 7 || text[4] != '-') return std::nullopt;
    const std::optional<int> year = Digits(text.substr(0, 4));
    const std::optional<int> month = Digits(text.substr(5, 2));
    if (!year || !month || *year < 1 || *month < 1 || *month > 12) return std::nullopt;
    return SheetMonth{*year, *month};
}

int DaysInMonth(const SheetMonth& month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = month.Year;
    // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 gets 29.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month.Month == 2 && leap ? 29 : kDays[month.Month - 1];
}

std::string MonthText(const SheetMonth& month) {
    std::string text = std::to_string(month.Year);
    // Pads to four digits, 33 giving "0033"; a year past 9999 would wrap the unsigned subtraction.
    text.insert(0, 4 - text.size(), '0');
    return text + "-" + ShowIntToCharN2(month.Month);
}

KeyBytes SheetDayKeyBytes(std::string_view passwordUtf8, const SheetMonth& month, int day) {
    return PasswordKey(MonthText(month) + "|" + ShowIntToCharN2(day) + "|" +
                       Utf8ToCp1252(passwordUtf8));
}

KeySheetDay SheetDay(const KeyBytes& keyBytes, int day) {
    KeystreamGenerator generator;
    generator.Schedule(keyBytes);
    return DrawKeySheetDay(generator, day);
}

std::string MonthSheetBytes(const SheetMonth& month,
                            const std::optional<std::string>& passwordUtf8) {
    std::vector<KeySheetDay> days;
    for (int day = 1; day <= DaysInMonth(month); ++day) {
        const KeyBytes key =
            passwordUtf8 ? SheetDayKeyBytes(*passwordUtf8, month, day) : SystemRandomPool();
        days.push_back(SheetDay(key, day));
    }
    const std::string title = Utf8ToCp1252("VEXMAL - Table de clés - " + MonthText(month));
    return KeySheetBytes(title, days);
}

}  // namespace vexmal::cli
