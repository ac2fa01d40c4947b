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
    // The letters nearest the first test letter (its neighbours, and further out when no loop
    // runs through it), breadth first from it, for the screen that rejects most of its
    // hypotheses at once: each letter's partner under hypothesis x follows from its parent's
    // partner through the link at Position. The test letter comes first, with no parent.
    struct ScreenLetter {
        std::uint8_t Letter;
        std::uint8_t Parent;
        std::uint8_t Position;
    };
    std::vector<ScreenLetter> Screen;
    // Links between screen letters beyond those to their parents: each closes a loop, which the
    // partners on both sides must agree with.
    struct ScreenLoop {
        std::uint8_t From, To, Position;
    };
    std::vector<ScreenLoop> ScreenLoops;
};

// How many letters the screen follows: enough that a wrong hypothesis almost never survives
// the pairs they decide, few enough that comparing every two of them stays cheap.
constexpr std::size_t kScreenLetters = 8;

Menu BuildMenu(const std::vector<std::uint8_t>& cipher, const std::vector<std::uint8_t>& crib,
               int offset);

// A partial plugboard: 0xFF for a letter the menu says nothing about.
using PartialPlugs = std::array<std::uint8_t, kLetters>;
constexpr std::uint8_t kUnknown = 0xFF;

// The scrambler at one crib position: where each letter comes out.
using Scrambler = std::array<std::uint8_t, kLetters>;

// The bombe's test of one wheel setting. span[j] is the scrambler at crib position j.
// Each hypothesis "the test letter is wired to x" is followed through the menu (and, through
// the diagonal board, the other way round: a wired to b means b wired to a) until it
// contradicts itself or every reachable letter has its partner. A hypothesis that survives is
// a stop; the other parts of the menu must then have a consistent hypothesis as well. Calls
// stop(plugs) for each stop, with the letters the menu decides. `known` holds known cables.
template <typename OnStop>
void RunBombe(const Menu& menu, const PartialPlugs& known, const Scrambler* const* span,
              OnStop&& stop);

namespace detail {

// The 26 hypotheses side by side, one per byte, in two vector registers that overlap: the
// low one holds hypotheses 0 to 15, the high one 10 to 25, so that both load from a row of
// 26 letters without reading past it.
using HalfLanes = std::uint8_t __attribute__((vector_size(16)));
constexpr int kLaneWidth = 16;
constexpr int kHighFirst = kLetters - kLaneWidth;

inline HalfLanes LoadLanes(const std::uint8_t* letters) {
    HalfLanes lanes;
    __builtin_memcpy(&lanes, letters, sizeof lanes);
    return lanes;
}

// Bit x set for each hypothesis x whose lane is zero.
inline std::uint32_t ZeroLanes(HalfLanes low, HalfLanes high) {
    std::uint32_t zero = 0;
    for (int x = 0; x < kLaneWidth; ++x) zero |= static_cast<std::uint32_t>(low[x] == 0) << x;
    for (int x = kLaneWidth; x < kLetters; ++x) {
        zero |= static_cast<std::uint32_t>(high[x - kHighFirst] == 0) << x;
    }
    return zero;
}

// The hypotheses x of the first test letter that survive its nearest letters: under x, each
// screen letter's partner is forced, and two letters that claim the same partner, or a letter
// claimed by one while it claims another, or a loop whose two sides disagree, make x
// impossible. Bit x of the result is set when x may hold. Only a necessary condition: the
// survivors are followed through the whole menu.
inline std::uint32_t ScreenHypotheses(const Menu& menu, const Scrambler* const* span) {
    static constexpr Scrambler kIdentity = [] {
        Scrambler identity{};
        for (int x = 0; x < kLetters; ++x) identity[x] = static_cast<std::uint8_t>(x);
        return identity;
    }();
    const std::size_t count = menu.Screen.size();
    // The partner of each screen letter under each hypothesis: next to the test letter it is
    // the row of the span as it stands; further out it is looked up letter by letter.
    std::array<const std::uint8_t*, kScreenLetters> partners;
    std::array<Scrambler, kScreenLetters> lookedUp;
    std::array<HalfLanes, kScreenLetters> low, high;
    for (std::size_t s = 0; s < count; ++s) {
        const Menu::ScreenLetter& letter = menu.Screen[s];
        if (s == 0) {
            partners[s] = kIdentity.data();
        } else if (letter.Parent == 0) {
            partners[s] = span[letter.Position]->data();
        } else {
            const Scrambler& row = *span[letter.Position];
            const std::uint8_t* from = partners[letter.Parent];
            for (int x = 0; x < kLetters; ++x) lookedUp[s][x] = row[from[x]];
            partners[s] = lookedUp[s].data();
        }
        low[s] = LoadLanes(partners[s]);
        high[s] = LoadLanes(partners[s] + kHighFirst);
    }
    HalfLanes lowConflict{}, highConflict{};
    for (std::size_t s = 1; s < count; ++s) {
        const std::uint8_t letterA = menu.Screen[s].Letter;
        for (std::size_t t = 0; t < s; ++t) {
            const std::uint8_t letterB = menu.Screen[t].Letter;
            // The pairs (A, a) and (B, b) share a letter without being one cable: one partner for
            // both, or one letter claiming the other without the other claiming it back.
            const auto conflict = [letterA, letterB](HalfLanes a, HalfLanes b) {
                return reinterpret_cast<HalfLanes>((a == b) | ((a == letterB) ^ (b == letterA)));
            };
            lowConflict |= conflict(low[s], low[t]);
            highConflict |= conflict(high[s], high[t]);
        }
    }
    // The loops, letter by letter, for the few hypotheses left.
    const std::uint32_t unpaired = ZeroLanes(lowConflict, highConflict);
    std::uint32_t holding = 0;
    for (std::uint32_t rest = unpaired; rest != 0; rest &= rest - 1) {
        const int x = __builtin_ctz(rest);
        bool closes = true;
        for (const Menu::ScreenLoop& loop : menu.ScreenLoops) {
            closes =
                closes && (*span[loop.Position])[partners[loop.From][x]] == partners[loop.To][x];
        }
        if (closes) holding |= 1u << x;
    }
    return holding;
}

inline bool Propagate(const Menu& menu, const Scrambler* const* span, PartialPlugs& plugs,
                      int letter, int partner) {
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
            if (!assign(link.Other, (*span[link.Position])[x])) return false;
        }
    }
    return true;
}

}  // namespace detail

template <typename OnStop>
void RunBombe(const Menu& menu, const PartialPlugs& known, const Scrambler* const* span,
              OnStop&& stop) {
    if (menu.TestLetters.empty()) return;
    const int test = menu.TestLetters.front();
    const std::uint32_t screened = detail::ScreenHypotheses(menu, span);
    for (int x = 0; x < kLetters; ++x) {
        if ((screened >> x & 1) == 0) continue;
        int around = x;
        for (std::uint8_t position : menu.TestLoop) around = (*span[position])[around];
        if (around != x) continue;
        PartialPlugs plugs = known;
        if (!detail::Propagate(menu, span, plugs, test, x)) continue;
        bool consistent = true;
        for (std::size_t part = 1; part < menu.TestLetters.size() && consistent; ++part) {
            const int letter = menu.TestLetters[part];
            if (plugs[letter] != kUnknown) continue;
            // Keep the part's letters only when exactly one hypothesis holds.
            int holding = 0;
            PartialPlugs decided = plugs;
            for (int y = 0; y < kLetters && holding < 2; ++y) {
                PartialPlugs trial = plugs;
                if (detail::Propagate(menu, span, trial, letter, y)) {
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
