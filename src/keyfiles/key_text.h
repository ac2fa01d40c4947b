#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexmal {

// The small value texts of the key files. Every "...Value" gives -1 for a text it does not
// know; every "...Text" gives "" for a value it does not know.

std::string TwoDigitText(int value);              // 0..25 -> "00".."25"
int TwoDigitValue(std::string_view text);         // exactly "00".."25" -> 0..25
std::string RomanText(int rotorNumber);           // 1..5 -> "I".."V"
int RomanValue(std::string_view text);            // "I".."V" -> 1..5
std::string OneBasedText(int value);              // 0..25 -> "1".."26"
int OneBasedValue(std::string_view text);         // "1".."26", no leading zero -> 1..26
std::string TirRotorText(int customRotorNumber);  // 11..13 -> "I".."III"

// The guard value of a header line of the complete key file. Sums only grow by at most a
// byte per step, so 64 bits are ample for any line length a file can have.
constexpr std::int64_t HeaderChecksum(std::string_view line) {
    const auto code = [&line](std::size_t column) {  // 1-based, as a byte 0..255
        return static_cast<std::int64_t>(static_cast<unsigned char>(line[column - 1]));
    };
    const std::size_t n = line.size();
    std::int64_t s = 0;
    for (std::size_t i = 1; i <= n; ++i) s += code(i);
    for (std::size_t i = 1; i + 1 <= n; ++i) s = (code(i + 1) ^ s) + code(i + 1);
    for (std::size_t i = 2; i <= n; ++i) s = code(i) ^ (s + code(i - 1));
    return s;
}

}  // namespace vexmal
