#include "keyfiles/ini_reader.h"

#include <algorithm>

#include "components/file_io.h"

namespace vexmal {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&lower](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string ReadIniValue(std::string_view iniBytes, std::string_view section,
                         std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    bool inSection = false;
    for (std::string_view line : SplitLines(iniBytes)) {
        line = TrimBlanks(line);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Only the first section of a name counts, so a later one cannot override it.
            if (inSection) return {};
            const std::size_t close = line.find(']');
            const std::string_view name =
                TrimBlanks(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            inSection = SameName(name, section);
            continue;
        }
        if (!inSection) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos ||
            !SameName(TrimBlanks(line.substr(0, equals)), key)) {
            continue;
        }
        const std::string_view value = TrimBlanks(line.substr(equals + 1));
        return std::string(value.substr(0, kIniValueLimit));
    }
    return {};
}

}  // namespace vexmal
