#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexmal {

// Files and passwords are Windows-1252 bytes; the windows work in UTF-8. These two are the
// only conversions between them.

// Every byte has a character: the five bytes the code page leaves undefined map to the
// C1 control characters of the same value, as the platform's own conversion does.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters without a Windows-1252 code become '?' (63), the platform's replacement
// character; a sequence that is not well-formed UTF-8 (stray or truncated, an overlong form,
// a surrogate, a value past U+10FFFF) counts as one such character.
std::string Utf8ToCp1252(std::string_view utf8);

// The first place where a UTF-8 text is not Windows-1252 text: a sequence that is not
// well-formed UTF-8 (see Utf8ToCp1252) or a character without a Windows-1252 code.
struct Cp1252Fault {
    std::size_t Offset = 0;           // of the sequence's first byte
    std::size_t CharacterNumber = 1;  // 1 for the text's first character
    bool InvalidUtf8 = false;
    char32_t CodePoint = 0;  // the character without a code, when the UTF-8 is valid
};
std::optional<Cp1252Fault> FirstNonCp1252(std::string_view utf8);

// The Windows-1252 byte of one Unicode code point, if it has one.
std::optional<std::uint8_t> CodePointToCp1252(char32_t codePoint);

}  // namespace vexmal
