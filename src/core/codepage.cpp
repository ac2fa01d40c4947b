/*
 * Converts between Windows-1252 bytes and UTF-8, one Unicode code point at a time. Every byte has
 * a code point, so the way to UTF-8 cannot fail. The way back can fail twice, when DecodeUtf8
 * finds a malformed sequence or CodePointToCp1252 finds no byte. Utf8ToCp1252 writes '?' for
 * either failure and goes on, while FirstNonCp1252 stops and reports it.
 */
#include "core/codepage.h"

#include <array>

namespace vexmal {

namespace {

// Code points of the bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t ByteToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// Three bytes are enough because the highest code point a byte maps to is 0x2122. Byte 0x80
// becomes 0x20AC and is written as E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns nullopt for an invalid one:
// a stray or truncated sequence, an overlong form, a surrogate or a value past U+10FFFF.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i) {
    // Needs i < text.size(). This byte is consumed even when decoding fails, which is what lets
    // the callers' loops end.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int n = 0; n < extra; ++n) {
        if (i >= text.size()) return std::nullopt;
        const auto next = static_cast<unsigned char>(text[i]);
        // The offending byte is not consumed, so it is read next as a lead byte: C3 41 becomes
        // "?A" in Utf8ToCp1252.
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    // Smallest value that needs each number of extra bytes. C0 80 decodes to 0 with one extra
    // byte, below 0x80, and is refused as overlong.
    static constexpr std::array<char32_t, 4> kShortest{0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[static_cast<std::size_t>(extra)] || (cp >= 0xD800 && cp <= 0xDFFF) ||
        cp > 0x10FFFF) {
        return std::nullopt;
    }
    return cp;
}

}  // namespace

std::optional<std::uint8_t> CodePointToCp1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<std::uint8_t>(codePoint);
    }
    // U+20AC is found at n = 0 and gives 0x80. U+0080 is not in the table and has no byte, whereas
    // U+0081 stands for itself.
    for (std::size_t n = 0; n < kHighControls.size(); ++n) {
        if (kHighControls[n] == codePoint) return static_cast<std::uint8_t>(0x80 + n);
    }
    return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
        const std::optional<std::uint8_t> byte = cp ? CodePointToCp1252(*cp) : std::nullopt;
        out += static_cast<char>(byte ? *byte : '?');
    }
    return out;
}

std::optional<Cp1252Fault> FirstNonCp1252(std::string_view utf8) {
    std::size_t i = 0;
    for (std::size_t number = 1; i < utf8.size(); ++number) {
        // Kept because DecodeUtf8 moves i past the sequence. In "a€Ω" the fault is Ω, at offset 4
        // and character number 3.
        const std::size_t start = i;
        const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
        if (!cp) return Cp1252Fault{start, number, true, 0};
        if (!CodePointToCp1252(*cp)) return Cp1252Fault{start, number, false, *cp};
    }
    return std::nullopt;
}

}  // namespace vexmal
