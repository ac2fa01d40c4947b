/*
 * Pins down the small text conversions behind the key files: numbers to text and back, the header
 * checksum with its two tests, and the lookup of values in ini text. Most tests are tables of
 * inputs and expected results, with the limits on both sides. They share no state and can run in
 * any order.
 */
#include "keyfiles/key_text.h"

#include <gtest/gtest.h>

#include "keyfiles/ini_reader.h"
#include "keyfiles/key_files.h"

namespace vexmal {
namespace {

// Numbers out of range give an empty text instead of an error. Two-digit and one-based texts both
// take an index from 0 to 25, so index 25 is "25" in one and "26" in the other. TirRotorText takes
// the custom rotor numbers, 11 giving "I", and refuses a plain 3.
TEST(KeyText, NumberTextsAndTheirLimits) {
    EXPECT_EQ(TwoDigitText(0), "00");
    EXPECT_EQ(TwoDigitText(7), "07");
    EXPECT_EQ(TwoDigitText(25), "25");
    EXPECT_EQ(TwoDigitText(26), "");
    EXPECT_EQ(TwoDigitText(-1), "");
    EXPECT_EQ(OneBasedText(0), "1");
    EXPECT_EQ(OneBasedText(25), "26");
    EXPECT_EQ(OneBasedText(26), "");
    EXPECT_EQ(RomanText(4), "IV");
    EXPECT_EQ(RomanText(0), "");
    EXPECT_EQ(RomanText(11), "");
    EXPECT_EQ(TirRotorText(11), "I");
    EXPECT_EQ(TirRotorText(13), "III");
    EXPECT_EQ(TirRotorText(3), "");
}

// Here -1 means the text is refused. OneBasedValue returns the number as written, "26" giving 26,
// whereas OneBasedText starts from a zero-based index: the two are not inverses. "07" suits the
// two-digit form alone, "7" the one-based form alone, and "25" both. Signs, blanks, extra zeros
// and lower-case numerals are refused.
TEST(KeyText, ValuesAcceptOnlyTheirExactTexts) {
    struct Case {
        std::string_view text;
        int twoDigit;
        int oneBased;
        int roman;
    };
    const Case cases[] = {
        {"00", 0, -1, -1},  {"07", 7, -1, -1},  {"25", 25, 25, -1},   {"26", -1, 26, -1},
        {"1", -1, 1, -1},   {"27", -1, -1, -1}, {"", -1, -1, -1},     {"7", -1, 7, -1},
        {" 7", -1, -1, -1}, {"+1", -1, -1, -1}, {"-1", -1, -1, -1},   {"007", -1, -1, -1},
        {"I", -1, -1, 1},   {"V", -1, -1, 5},   {"IIII", -1, -1, -1}, {"iv", -1, -1, -1},
        {"VI", -1, -1, -1}, {"1a", -1, -1, -1},
    };
    for (const Case& c : cases) {
        // Names the text in the failure message, since the line number is the same for all cases.
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(TwoDigitValue(c.text), c.twoDigit);
        EXPECT_EQ(OneBasedValue(c.text), c.oneBased);
        EXPECT_EQ(RomanValue(c.text), c.roman);
    }
}

// An empty text sums to 0 and a single letter to its own code, which makes "AB" the shortest case
// here where the passes change the result.
TEST(HeaderChecksum, FollowsTheThreePasses) {
    EXPECT_EQ(HeaderChecksum(""), 0);
    EXPECT_EQ(HeaderChecksum("A"), 65);
    // s = 131; s = (66 ^ 131) + 66 = 259; s = 66 ^ (259 + 65) = 262.
    EXPECT_EQ(HeaderChecksum("AB"), 262);
    // Bytes above 127 count as 128..255, not as negative numbers.
    EXPECT_EQ(HeaderChecksum("\xE9"), 0xE9);
}

TEST(HeaderChecksum, TheWrittenHeaderPassesAndChangedOnesFail) {
    EXPECT_TRUE(PassesFirstHeaderTest(kCompleteKeyMagic));
    EXPECT_TRUE(PassesSecondHeaderTest(kCompleteKeyHeader));
    EXPECT_FALSE(PassesFirstHeaderTest("ENIGMAVEXMAM"));
    EXPECT_FALSE(PassesSecondHeaderTest("ENIGMA SIMULATOR KEY FORMAT VEXMAL KEY FILE REV. 2009"));
    // Each test has its own constants: the lines do not pass each other's test.
    EXPECT_FALSE(PassesFirstHeaderTest(kCompleteKeyHeader));
    EXPECT_FALSE(PassesSecondHeaderTest(kCompleteKeyMagic));
}

TEST(ReadIniValue, FindsSectionsAndKeysWhateverTheirCase) {
    // The text mixes CR LF, LF and a lone CR as line ends, and opens the section ringstellung
    // twice. The second opening checks that the search stops with the first matching section. The
    // long value is 60 characters, so that it is cut at kIniValueLimit.
    const std::string ini =
        "top=ignored\r\n"
        "[Ringstellung]\r\n"
        "  Left =  3  \r\n"
        "mid=\r\n"
        "; right=9\r\n"
        "[walzenlage]\n"
        "left=II=III\n"
        "long=" +
        std::string(60, 'x') +
        "\r"
        "[ringstellung]\r\n"
        "right=5\r\n";
    struct Case {
        const char* section;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"ringstellung", "left", "3"},  // section and key case, blanks trimmed
        {"RINGSTELLUNG", "LEFT", "3"},
        {"ringstellung", "mid", ""},       // empty value
        {"ringstellung", "right", ""},     // only in a comment, and in a later section
        {"ringstellung", "top", ""},       // only before the first section
        {"walzenlage", "left", "II=III"},  // the first '=' ends the key
        {"walzenlage", "long", std::string(kIniValueLimit, 'x')},
        {"grundstellung", "left", ""},  // missing section
        {"walzenlage", "mid", ""},      // missing key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ReadIniValue(ini, c.section, c.key), c.expected);
    }
    // An empty text and a section line without its closing bracket give an empty value, just as a
    // missing key does. A caller cannot tell a missing value from an empty one.
    EXPECT_EQ(ReadIniValue("", "walzenlage", "left"), "");
    EXPECT_EQ(ReadIniValue("[walzenlage", "walzenlage", "left"), "");
}

}  // namespace
}  // namespace vexmal
