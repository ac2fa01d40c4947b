#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/key.h"

namespace vexmal::analysis {

// True when the crib can stand at `offset` of the cipher text: it fits, and no letter of it
// would encipher to itself, which the reflector forbids.
bool CribFits(const std::vector<std::uint8_t>& cipher, const std::vector<std::uint8_t>& crib,
              int offset);

// The menu of a crib: each crib position joins its plain letter and its cipher letter. The
// letters are tested in the order of their connection, from the letter with the most links, so
// that loops close early and a wrong hypothesis meets its contradiction after a few steps.
struct Menu {
    struct Link {
        std::uint8_t Other;
        std::uint8_t Position;  // index in the crib
    };
    // The links of letter a are Links[First[a]] to Links[First[a + 1] - 1].
    std::vector<Link> Links;
    std::array<std::uint16_t, kLetters + 1> First{};
    // One letter per connected part of the menu, the most linked part first.
    std::vector<std::uint8_t> TestLetters;
    int Loops = 0;  // links beyond a spanning tree: each closes a loop
    // The crib positions of the shortest loop through the first test letter, starting from
    // it: a hypothesis x holds only if the scramblers along the loop bring x back to x.
    std::vector<std::uint8_t> TestLoop;
};

Menu BuildMenu(const std::vector<std::uint8_t>& cipher, const std::vector<std::uint8_t>& crib,
               int offset);

// A partial plugboard: 0xFF for a letter the menu says nothing about.
using PartialPlugs = std::array<std::uint8_t, kLetters>;
constexpr std::uint8_t kUnknown = 0xFF;

// The bombe's test of one wheel setting. paths(j, x) is the scrambler at crib position j.
// Each hypothesis "the test letter is wired to x" is followed through the menu (and, through
// the diagonal board, the other way round: a wired to b means b wired to a) until it
// contradicts itself or every reachable letter has its partner. A hypothesis that survives is
// a stop; the other parts of the menu must then have a consistent hypothesis as well. Calls
// stop(plugs) for each stop, with the letters the menu decides. `known` holds known cables.
template <typename Paths, typename OnStop>
void RunBombe(const Menu& menu, const PartialPlugs& known, const Paths& paths, OnStop&& stop);

namespace detail {

template <typename Paths>
bool Propagate(const Menu& menu, const Paths& paths, PartialPlugs& plugs, int letter, int partner) {
    std::array<std::uint8_t, 2 * kLetters> pending;
    int count = 0;
    const auto assign = [&](int a, int b) {
        if (plugs[a] == b) return true;
        if (plugs[a] != kUnknown || (plugs[b] != kUnknown && plugs[b] != a)) return false;
        plugs[a] = static_cast<std::uint8_t>(b);
        plugs[b] = static_cast<std::uint8_t>(a);
        pending[count++] = static_cast<std::uint8_t>(a);
        if (a != b) pending[count++] = static_cast<std::uint8_t>(b);
        return true;
    };
    if (!assign(letter, partner)) return false;
    while (count > 0) {
        const int a = pending[--count];
        const int x = plugs[a];
        for (int n = menu.First[a]; n < menu.First[a + 1]; ++n) {
            const Menu::Link& link = menu.Links[n];
            if (!assign(link.Other, paths(link.Position, x))) return false;
        }
    }
    return true;
}

}  // namespace detail

template <typename Paths, typename OnStop>
void RunBombe(const Menu& menu, const PartialPlugs& known, const Paths& paths, OnStop&& stop) {
    if (menu.TestLetters.empty()) return;
    const int test = menu.TestLetters.front();
    for (int x = 0; x < kLetters; ++x) {
        int around = x;
        for (std::uint8_t position : menu.TestLoop) around = paths(position, around);
        if (around != x) continue;
        PartialPlugs plugs = known;
        if (!detail::Propagate(menu, paths, plugs, test, x)) continue;
        bool consistent = true;
        for (std::size_t part = 1; part < menu.TestLetters.size() && consistent; ++part) {
            const int letter = menu.TestLetters[part];
            if (plugs[letter] != kUnknown) continue;
            // Keep the part's letters only when exactly one hypothesis holds.
            int holding = 0;
            PartialPlugs decided = plugs;
            for (int y = 0; y < kLetters && holding < 2; ++y) {
                PartialPlugs trial = plugs;
                if (detail::Propagate(menu, paths, trial, letter, y)) {
                    ++holding;
                    decided = trial;
                }
            }
            if (holding == 0) consistent = false;
            if (holding == 1) plugs = decided;
        }
        if (consistent) stop(plugs);
    }
}

}  // namespace vexmal::analysis
