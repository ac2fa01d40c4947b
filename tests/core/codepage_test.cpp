/*
 * Checks the conversions between Windows-1252 bytes and UTF-8, and the search for the first
 * character that Windows-1252 cannot hold. The first two tests convert in both directions, and the
 * last runs a table of texts through FirstNonCp1252 and compares the fault field by field. Broken
 * UTF-8 is expected to come out as question marks, not to stop a conversion.
 */
#include "core/codepage.h"

#include <gtest/gtest.h>

namespace vexmal {
namespace {

TEST(Codepage, RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // The 256 values include the zero byte and the five bytes Windows-1252 leaves unassigned, so
    // each of those needs a UTF-8 form of its own to come back unchanged.
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage, MapsTheHighControlsAndReplacesTheRest) {
    EXPECT_EQ(Cp1252ToUtf8("\x80\xe9"), "\u20ac\u00e9");
    EXPECT_EQ(Utf8ToCp1252("\u20ac\u00e9\u0153"), "\x80\xe9\x9c");
    // One mark stands for one character, not one byte: three bytes and then four bytes become two
    // marks.
    EXPECT_EQ(Utf8ToCp1252("a\u4e2d\U0001F600b"), "a??b");
    EXPECT_EQ(Utf8ToCp1252("\xff\xc3"), "??");  // broken UTF-8
}

TEST(Codepage, FindsTheFirstCharacterThatIsNotWindows1252) {
    const struct {
        const char* Name;
        std::string Text;
        // Offset counts bytes from 0 and CharacterNumber counts characters from 1: after a
        // two-byte é, the surrogate is at offset 2 and is character 2.
        std::optional<Cp1252Fault> Fault;
    } cases[]{
        {"plain", "abc", std::nullopt},
        {"code page letters", "cl\u00e9 \u20ac\u0153\u00ff", std::nullopt},
        {"empty", "", std::nullopt},
        {"omega after two letters", "ab\u03a9\u0416", Cp1252Fault{2, 3, false, 0x03A9}},
        {"astral character", "\U0001F600", Cp1252Fault{0, 1, false, 0x1F600}},
        {"a C1 control the code page leaves out", "a\u0085", Cp1252Fault{1, 2, false, 0x85}},
        {"overlong A", "x\xC1\x81", Cp1252Fault{1, 2, true, 0}},
        {"overlong slash in three bytes", "\xE0\x80\xAF", Cp1252Fault{0, 1, true, 0}},
        {"overlong in four bytes", "\xF0\x82\x82\xAC", Cp1252Fault{0, 1, true, 0}},
        {"surrogate", "\u00e9\xED\xA0\x80", Cp1252Fault{2, 2, true, 0}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", Cp1252Fault{0, 1, true, 0}},
        {"truncated at the end", "ab\xC3", Cp1252Fault{2, 3, true, 0}},
        {"truncated before a letter", "\xE2\x82z", Cp1252Fault{0, 1, true, 0}},
        {"stray continuation byte", "\x80", Cp1252Fault{0, 1, true, 0}},
        {"lead byte that never starts a sequence", "\xFF", Cp1252Fault{0, 1, true, 0}},
    };
    for (const auto& c : cases) {
        const std::optional<Cp1252Fault> fault = FirstNonCp1252(c.Text);
        ASSERT_EQ(fault.has_value(), c.Fault.has_value()) << c.Name;
        // The assertion above made both sides agree, so past this line both optionals hold a
        // value.
        if (!fault) continue;
        EXPECT_EQ(fault->Offset, c.Fault->Offset) << c.Name;
        EXPECT_EQ(fault->CharacterNumber, c.Fault->CharacterNumber) << c.Name;
        EXPECT_EQ(fault->InvalidUtf8, c.Fault->InvalidUtf8) << c.Name;
        EXPECT_EQ(fault->CodePoint, c.Fault->CodePoint) << c.Name;
    }
    // The conversion agrees: an overlong form is no letter.
    EXPECT_EQ(Utf8ToCp1252("\xC1\x81\xED\xA0\x80"), "??");
}

}  // namespace
}  // namespace vexmal
