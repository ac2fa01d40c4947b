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

namespace {

// The crib positions of the shortest loop from the letter back to itself, in order; empty
// when the letter lies on no loop.
std::vector<std::uint8_t> ShortestLoop(const std::array<std::vector<Menu::Link>, kLetters>& links,
                                       int letter) {
    std::vector<std::uint8_t> best;
    for (const Menu::Link& first : links[letter]) {
        // Breadth first from the far end of the first link, never back over it.
        std::array<int, kLetters> cameBy;
        std::array<int, kLetters> cameFrom;
        cameBy.fill(-1);
        std::vector<int> queue{first.Other};
        cameBy[first.Other] = first.Position;
        cameFrom[first.Other] = letter;
        bool found = false;
        for (std::size_t head = 0; head < queue.size() && !found; ++head) {
            const int a = queue[head];
            for (const Menu::Link& link : links[a]) {
                if (link.Position == first.Position) continue;
                if (link.Other == letter) {
                    std::vector<std::uint8_t> loop{link.Position};
                    for (int at = a; at != letter; at = cameFrom[at]) {
                        loop.push_back(static_cast<std::uint8_t>(cameBy[at]));
                    }
                    std::reverse(loop.begin(), loop.end());
                    if (best.empty() || loop.size() < best.size()) best = loop;
                    found = true;
                    break;
                }
                if (cameBy[link.Other] >= 0) continue;
                cameBy[link.Other] = link.Position;
                cameFrom[link.Other] = a;
                queue.push_back(link.Other);
            }
        }
    }
    return best;
}

// The screen: breadth first from the first test letter, the nearest letters and the links
// among them.
void BuildScreen(const std::array<std::vector<Menu::Link>, kLetters>& links, Menu& menu) {
    if (menu.TestLetters.empty()) return;
    std::array<int, kLetters> index;
    index.fill(-1);
    // By crib position: whether the link joins a screen letter to its parent.
    std::vector<bool> treeLink(menu.Links.size() / 2, false);
    const auto take = [&](int letter, int parent, int position) {
        index[letter] = static_cast<int>(menu.Screen.size());
        menu.Screen.push_back({static_cast<std::uint8_t>(letter), static_cast<std::uint8_t>(parent),
                               static_cast<std::uint8_t>(position)});
        treeLink[position] = true;
    };
    index[menu.TestLetters.front()] = 0;
    menu.Screen.push_back({menu.TestLetters.front(), 0, 0});
    // With a loop through the test letter, its neighbours are enough: the loop, checked next,
    // rejects nearly all that pass them, and each letter further out costs 26 lookups. Without
    // one, the screen goes further out.
    const std::size_t expanded = menu.TestLoop.empty() ? kScreenLetters : 1;
    for (std::size_t head = 0;
         head < std::min(expanded, menu.Screen.size()) && menu.Screen.size() < kScreenLetters;
         ++head) {
        const int a = menu.Screen[head].Letter;
        for (const Menu::Link& link : links[a]) {
            if (index[link.Other] >= 0 || menu.Screen.size() == kScreenLetters) continue;
            take(link.Other, static_cast<int>(head), link.Position);
        }
    }
    for (std::size_t s = 0; s < menu.Screen.size(); ++s) {
        for (const Menu::Link& link : links[menu.Screen[s].Letter]) {
            // Each link once, from its end nearer the test letter.
            const int other = index[link.Other];
            if (other <= static_cast<int>(s) || treeLink[link.Position]) continue;
            menu.ScreenLoops.push_back(
                {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(other), link.Position});
        }
    }
}

}  // namespace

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
    // In the first part, a letter on a loop tests first: the screen of its neighbours and then
    // the loop reject nearly all of its 26 hypotheses before any is followed through the menu.
    // The most linked such letter makes the strongest screen; among those, the shortest loop.
    if (!roots.empty()) {
        for (int a = 0; a < kLetters; ++a) {
            if (root(a) != roots.front()) continue;
            std::vector<std::uint8_t> loop = ShortestLoop(links, a);
            if (loop.empty()) continue;
            const std::size_t tested = links[menu.TestLetters.front()].size();
            const bool better = menu.TestLoop.empty() || links[a].size() > tested ||
                                (links[a].size() == tested && loop.size() < menu.TestLoop.size());
            if (better) {
                menu.TestLoop = std::move(loop);
                menu.TestLetters.front() = static_cast<std::uint8_t>(a);
            }
        }
    }
    BuildScreen(links, menu);
    return menu;
}

}  // namespace vexmal::analysis
