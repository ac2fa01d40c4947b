/*
 * Pins down, as tables of text and expected result, how typed dial text becomes a number, a letter
 * or a reset. The rules build on each other: a combo's text is read as a leading number, rounded
 * half to even and then turned into a letter from 1 to 26. Ring and position boxes have separate
 * rules that differ in a few cases, so those tables carry one column for each.
 */
#include "settings/dial_rules.h"

#include <gtest/gtest.h>

namespace vexmal {
namespace {

TEST(DialRules, RingIntToCharHasTwoDigits) {
    EXPECT_EQ(RingIntToChar(0), "01");
    EXPECT_EQ(RingIntToChar(8), "09");
    EXPECT_EQ(RingIntToChar(9), "10");
    EXPECT_EQ(RingIntToChar(25), "26");
}

TEST(DialRules, LeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"01", 1},  {"26", 26}, {"", 0},     {"x5", 0},    {"7a", 7},      {" 12", 12}, {"1 2", 12},
        {"-3", -3}, {"+4", 4},  {".5", 0.5}, {"2.5", 2.5}, {"1.2.3", 1.2}, {"-", 0},    {".", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
}

TEST(DialRules, RoundHalfToEven) {
    // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2, while 25.5 gives 26.
    const struct {
        double value;
        long long rounded;
    } cases[] = {
        {0.5, 0},  {1.5, 2},   {2.5, 2},   {25.5, 26}, {2.4, 2}, {2.6, 3},
        {-0.5, 0}, {-1.5, -2}, {-2.6, -3}, {26, 26},   {0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfToEven(c.value), c.rounded) << c.value;
}

TEST(DialRules, ComboToLetter) {
    // "2.5" reads as 2.5, rounds to 2 and gives "B". The twenty-digit text exceeds the range of
    // long long and must still end as no letter.
    const struct {
        const char* combo;
        const char* letter;
    } cases[] = {
        {"01", "A"}, {"26", "Z"}, {"13", "M"}, {"1.5", "B"}, {"2.5", "B"},
        {".5", ""},  // half of one rounds to 0, which is no letter
        {"27", ""},  {"0", ""},   {"", ""},    {"-1", ""},   {"99999999999999999999", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ComboToLetter(c.combo), c.letter) << c.combo;
}

TEST(DialRules, LetterBoxCorrection) {
    // One or two characters starting with a letter keep that letter in upper case; three
    // characters are refused even when all are letters. On refusal the ring box goes empty and the
    // position box falls back to "A". "@" and "[" are the ASCII neighbours of "A" and "Z", so they
    // test both ends of the range.
    const struct {
        const char* text;
        const char* ring;      // the ring letter box
        const char* position;  // the position letter box
    } cases[] = {
        {"b", "B", "B"},  {"z", "Z", "Z"},   {"K", "K", "K"},  {"7", "", "A"},   {"", "", "A"},
        {"CD", "C", "C"}, {"C7", "C", "C"},  {"7C", "", "A"},  {"ABC", "", "A"}, {"[", "", "A"},
        {"@", "", "A"},   {"\xE9", "", "A"}, {"qw", "Q", "Q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CorrectRingLetter(c.text), c.ring) << c.text;
        EXPECT_EQ(CorrectPositionLetter(c.text), c.position) << c.text;
    }
}

TEST(DialRules, ComboReset) {
    const struct {
        const char* text;
        bool ring;
        bool position;
    } cases[] = {
        {"01", false, false},
        {"26", false, false},
        {"2", false, false},
        {"1x", false, false},
        {"27", true, true},
        {"0", true, true},
        {"123", true, true},
        {"100", true, true},
        {"-1", true, true},
        {"ab", true, true},
        {"", true, true},
        {".5", false, true},  // the ring dialog lets a fraction above 0 through
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RingComboNeedsReset(c.text), c.ring) << c.text;
        EXPECT_EQ(PositionComboNeedsReset(c.text), c.position) << c.text;
    }
}

TEST(DialRules, ALoneZeroOrAnEmptiedBoxAwaitsTheNextDigit) {
    // "0" and "" are values both rules would reset, yet a further digit can make them valid, as
    // "0" becomes "05". "00" is no longer waited for.
    for (const auto rule : {&RingComboNeedsReset, &PositionComboNeedsReset}) {
        EXPECT_TRUE(AwaitsNextDigit("0", rule));
        EXPECT_TRUE(AwaitsNextDigit("", rule));
        EXPECT_FALSE(rule("05"));
        for (const char* judged : {"00", "5", "0a", "-", "05"}) {
            EXPECT_FALSE(AwaitsNextDigit(judged, rule)) << judged;
        }
    }
}

}  // namespace
}  // namespace vexmal
