#include "core/codepage.h"

#include <gtest/gtest.h>

namespace vexmal {
namespace {

TEST(Codepage, RoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage, MapsTheHighControlsAndReplacesTheRest) {
    EXPECT_EQ(Cp1252ToUtf8("\x80\xe9"), "\u20ac\u00e9");
    EXPECT_EQ(Utf8ToCp1252("\u20ac\u00e9\u0153"), "\x80\xe9\x9c");
    EXPECT_EQ(Utf8ToCp1252("a\u4e2d\U0001F600b"), "a??b");
    EXPECT_EQ(Utf8ToCp1252("\xff\xc3"), "??");  // broken UTF-8
}

}  // namespace
}  // namespace vexmal
