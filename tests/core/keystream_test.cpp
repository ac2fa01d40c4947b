/*
 * Checks that the stream depends on nothing but the key last scheduled, and that PasswordKey fills
 * such a key from single-byte character codes, so Unicode text goes through Utf8ToCp1252 first.
 */
#include "core/keystream.h"

#include <gtest/gtest.h>

#include "core/codepage.h"

namespace vexmal {
namespace {

TEST(KeystreamGenerator, ZeroKeyStream) {
    KeystreamGenerator generator;
    generator.Schedule(KeyBytes{});
    std::vector<int> bytes;
    for (int n = 0; n < 16; ++n) bytes.push_back(generator.NextByte());
    EXPECT_EQ(bytes, (std::vector<int>{43, 130, 238, 75, 150, 148, 86, 117, 112, 100, 165, 3, 66, 1,
                                       20, 15}));
}

TEST(KeystreamGenerator, ScheduleReplacesTheWholeState) {
    KeystreamGenerator generator;
    generator.Schedule(PasswordKey("secret"));
    for (int n = 0; n < 100; ++n) generator.NextByte();
    // The expected 43 is the first byte of the zero-key stream above, so the 100 bytes drawn under
    // another key must leave nothing behind.
    generator.Schedule(KeyBytes{});
    EXPECT_EQ(generator.NextByte(), 43);
}

TEST(PasswordKey, TakesTheFirst256CodesPaddedWithZeros) {
    const KeyBytes empty = PasswordKey("");
    EXPECT_EQ(empty, KeyBytes{});
    const KeyBytes abc = PasswordKey("Ab\xe9");
    EXPECT_EQ(abc[0], 'A');
    EXPECT_EQ(abc[1], 'b');
    EXPECT_EQ(abc[2], 0xE9);
    EXPECT_EQ(abc[3], 0);

    std::string long300;
    for (int n = 0; n < 300; ++n) long300 += static_cast<char>('A' + n % 26);
    EXPECT_EQ(PasswordKey(long300), PasswordKey(long300.substr(0, 256)));
    // The 256th character is 'A' + 255 % 26, which is 'V'. Cutting it leaves a zero in that place,
    // so the two keys must differ.
    EXPECT_NE(PasswordKey(long300.substr(0, 255)), PasswordKey(long300.substr(0, 256)));
}

TEST(PasswordKey, CharactersOutsideTheCodePageCountAsQuestionMarks) {
    EXPECT_EQ(PasswordKey(Utf8ToCp1252("\u00e9t\u00e9")), PasswordKey("\xe9t\xe9"));
    EXPECT_EQ(PasswordKey(Utf8ToCp1252("a\u4e2d")), PasswordKey("a?"));
    EXPECT_EQ(PasswordKey(Utf8ToCp1252("\u20ac")), PasswordKey("\x80"));
}

}  // namespace
}  // namespace vexmal
