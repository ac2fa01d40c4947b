#include "analysis/bombe.h"

#include <algorithm>
#include <numeric>

namespace vexmal::analysis {

bool CribFits(const std::vector<std::uint8_t>& cipher, const std::vector<std::uint8_t>& crib,
              int offset) {
    if (offset < 0 || crib.empty() || offset + crib.size() > cipher.size()) return false;
    for (std::size_t j = 0; j < crib.size(); ++j) {
        if (cipher[offset + j] == crib[j]) return false;
    }
    return true;
}

Menu BuildMenu(const std::vector<std::uint8_t>& cipher, const std::vector<std::uint8_t>& crib,
               int offset) {
    Menu menu;
    std::array<int, kLetters> part;
    std::iota(part.begin(), part.end(), 0);
    const auto root = [&](int a) {
        while (part[a] != a) a = part[a] = part[part[a]];
        return a;
    };
    std::array<std::vector<Menu::Link>, kLetters> links;
    for (std::size_t j = 0; j < crib.size(); ++j) {
        const std::uint8_t plain = crib[j], enciphered = cipher[offset + j];
        const auto position = static_cast<std::uint8_t>(j);
        links[plain].push_back({enciphered, position});
        links[enciphered].push_back({plain, position});
        const int a = root(plain), b = root(enciphered);
        if (a == b) {
            ++menu.Loops;
        } else {
            part[a] = b;
        }
    }
    for (int a = 0; a < kLetters; ++a) {
        menu.First[a] = static_cast<std::uint16_t>(menu.Links.size());
        menu.Links.insert(menu.Links.end(), links[a].begin(), links[a].end());
    }
    menu.First[kLetters] = static_cast<std::uint16_t>(menu.Links.size());
    // Parts by size of links, then the most linked letter of each.
    std::array<int, kLetters> partLinks{};
    for (int a = 0; a < kLetters; ++a) partLinks[root(a)] += static_cast<int>(links[a].size());
    std::vector<int> roots;
    for (int a = 0; a < kLetters; ++a) {
        if (root(a) == a && partLinks[a] > 0) roots.push_back(a);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [&](int a, int b) { return partLinks[a] > partLinks[b]; });
    for (int r : roots) {
        int best = -1;
        for (int a = 0; a < kLetters; ++a) {
            if (root(a) == r && (best < 0 || links[a].size() > links[best].size())) best = a;
        }
        menu.TestLetters.push_back(static_cast<std::uint8_t>(best));
    }
    return menu;
}

}  // namespace vexmal::analysis
