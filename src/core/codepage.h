#pragma once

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
// character; invalid UTF-8 bytes count as one such character each.
std::string Utf8ToCp1252(std::string_view utf8);

// The Windows-1252 byte of one Unicode code point, if it has one.
std::optional<std::uint8_t> CodePointToCp1252(char32_t codePoint);

}  // namespace vexmal
