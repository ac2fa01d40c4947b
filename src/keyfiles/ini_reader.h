#pragma once

#include <string>
#include <string_view>

namespace vexmal {

// Longest value handed back; longer values are cut, as a 50-byte buffer with its terminator
// would cut them.
constexpr std::size_t kIniValueLimit = 49;

// One value of an INI text: the first "key=value" line of the first "[section]" whose name
// matches, names compared without regard to ASCII case and without their surrounding blanks.
// The value loses its surrounding blanks and is cut to kIniValueLimit bytes. A missing
// section, key or value gives "". Lines may end in CR LF, LF or CR; lines starting with ';'
// are comments.
std::string ReadIniValue(std::string_view iniBytes, std::string_view section, std::string_view key);

}  // namespace vexmal
