/*
 * Fixes how text typed into the number boxes is judged and read. The NeedsReset rules say whether
 * a text must give way to the default, AwaitsNextDigit says whether a reset has to wait for more
 * typing, and the FromText functions turn a text into its number. The rules are plain functions
 * without shared state, so each expectation stands alone.
 */
#include "keygen/combo_rules.h"

#include <gtest/gtest.h>

#include "settings/dial_rules.h"

namespace vexmal {
namespace {

TEST(ComboRules, TypedTextsThatAreReset) {
    struct Case {
        const char* text;
        bool cable;
        bool notch;
        bool day;
        bool group;
    };
    // The flags stand in the order cable, notch, day, group. Neighbouring rows show the limits:
    // "13" is kept as a cable count and "14" is not, "31" is kept as a day and "32" is not.
    // Trailing letters do not force a reset by themselves: "5a" is judged like "5", so it stays as
    // a cable count and is reset as a notch count.
    const Case cases[] = {
        {"0", true, true, true, true},      {"-1", true, true, true, true},
        {"", true, true, true, true},       {"x", true, true, true, true},
        {"1", false, false, false, false},  {"2", false, false, false, false},
        {"3", false, true, false, false},   {"4", false, true, false, false},
        {"5", false, true, false, true},    {"13", false, true, false, true},
        {"14", true, true, false, true},    {"31", true, true, false, true},
        {"32", true, true, true, true},     {"5a", false, true, false, true},
        {"2a", false, false, false, true},  {"1a", false, false, false, true},
        {"02", false, false, false, false}, {"05", false, true, false, true},
        {"00", true, true, true, true},     {".5", false, true, false, true},
        {"100", true, true, true, true},    {"+3", false, true, false, true},
        {"\xe9", true, true, true, true},
    };
    for (const Case& c : cases) {
        // Puts the typed text into a failure message, since the four expectations look the same
        // for every row.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(CableCountNeedsReset(c.text), c.cable);
        EXPECT_EQ(NotchCountNeedsReset(c.text), c.notch);
        EXPECT_EQ(DayNeedsReset(c.text), c.day);
        EXPECT_EQ(GroupNeedsReset(c.text), c.group);
    }
}

TEST(ComboRules, ALoneZeroAwaitsItsSecondDigitWhereOneFits) {
    EXPECT_TRUE(AwaitsNextDigit("0", &CableCountNeedsReset));
    EXPECT_TRUE(AwaitsNextDigit("0", &NotchCountNeedsReset));
    EXPECT_TRUE(AwaitsNextDigit("0", &DayNeedsReset));
    EXPECT_TRUE(AwaitsNextDigit("0", &GroupNeedsReset));
    // A second zero ends the waiting, so "00" can be reset at once.
    EXPECT_FALSE(AwaitsNextDigit("00", &DayNeedsReset));
    for (const auto rule :
         {&CableCountNeedsReset, &NotchCountNeedsReset, &DayNeedsReset, &GroupNeedsReset}) {
        EXPECT_TRUE(AwaitsNextDigit("", rule));  // erased, the next digit is the number
    }
    EXPECT_EQ(DayFromText("05"), 5);
    EXPECT_EQ(CableCountFromText("05"), 5);
}

TEST(ComboRules, WhatTheTextsStandFor) {
    EXPECT_EQ(CableCountFromText("-1"), -1);  // picked from the list
    EXPECT_EQ(CableCountFromText("0"), 0);
    EXPECT_EQ(CableCountFromText("13"), 13);
    EXPECT_EQ(CableCountFromText("5a"), 5);
    // The tie ".5" goes to 0 while ".6" goes up to 1. Notch counts differ: below, "1.5" gives 1.
    EXPECT_EQ(CableCountFromText(".5"), 0);
    EXPECT_EQ(CableCountFromText(".6"), 1);
    // A number too large to hold gives 0; it neither wraps nor stops at the highest count.
    EXPECT_EQ(CableCountFromText("99999999999999999999"), 0);
    EXPECT_EQ(NotchCountFromText("2"), 2);
    EXPECT_EQ(NotchCountFromText("2."), 2);
    EXPECT_EQ(NotchCountFromText("1"), 1);
    EXPECT_EQ(NotchCountFromText("1.5"), 1);

    EXPECT_EQ(DayFromText("1"), 1);
    EXPECT_EQ(DayFromText("05"), 5);
    EXPECT_EQ(DayFromText("31"), 31);
    // Reading a day is stricter than keeping its text: DayNeedsReset leaves "1a" in the box, yet
    // it gives no day here. Signs, spaces and points are refused too.
    for (const char* notADay : {"1a", "1.", " 5", "+5", "", "0", "32", "123"}) {
        EXPECT_EQ(DayFromText(notADay), std::nullopt) << '"' << notADay << '"';
    }
    EXPECT_EQ(GroupFromText("3"), 3);
    EXPECT_EQ(GroupFromText("4"), 4);
    EXPECT_EQ(GroupFromText("."), 0);
}

}  // namespace
}  // namespace vexmal
