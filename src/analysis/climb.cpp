#include "analysis/climb.h"

namespace vexmal::analysis {
namespace {

void Unplug(Plugboard& plugs, int a) {
    const int x = plugs[a];
    plugs[a] = static_cast<std::uint8_t>(a);
    plugs[x] = static_cast<std::uint8_t>(x);
}

void Plug(Plugboard& plugs, int a, int b) {
    plugs[a] = static_cast<std::uint8_t>(b);
    plugs[b] = static_cast<std::uint8_t>(a);
}

// The boards one move away for the pair a, b: at most three.
int Moves(const Plugboard& plugs, int a, int b, std::array<Plugboard, 3>& moves) {
    const int x = plugs[a], y = plugs[b];
    if (x == b) {
        moves[0] = plugs;
        Unplug(moves[0], a);
        return 1;
    }
    if (x == a && y == b) {
        moves[0] = plugs;
        Plug(moves[0], a, b);
        return 1;
    }
    if (x == a || y == b) {
        // One of them free: take the cable of the other, or hand it over.
        const int free = x == a ? a : b, plugged = x == a ? b : a, partner = plugs[plugged];
        moves[0] = plugs;
        Unplug(moves[0], plugged);
        Plug(moves[0], free, plugged);
        moves[1] = plugs;
        Unplug(moves[1], plugged);
        Plug(moves[1], free, partner);
        return 2;
    }
    moves[0] = plugs;
    Unplug(moves[0], a);
    Unplug(moves[0], b);
    Plug(moves[0], a, b);
    moves[1] = moves[0];
    Plug(moves[1], x, y);
    moves[2] = plugs;
    Unplug(moves[2], a);
    Unplug(moves[2], b);
    Plug(moves[2], a, y);
    Plug(moves[2], b, x);
    return 3;
}

}  // namespace

PlugClimber::PlugClimber(const std::vector<std::uint8_t>& cipher, const LanguageModel& model)
    : cipher_(cipher), model_(model), plain_(cipher.size()) {}

void PlugClimber::Decipher(const Plugboard& plugs, std::uint8_t* plain) const {
    const std::size_t count = cipher_.size();
    for (std::size_t i = 0; i < count; ++i) {
        plain[i] = plugs[paths_[kLetters * i + plugs[cipher_[i]]]];
    }
}

long PlugClimber::ScoreText(Measure measure, const std::uint8_t* plain) const {
    const int count = Length();
    switch (measure) {
        case Measure::Coincidence: {
            std::array<int, kLetters> seen{};
            for (int i = 0; i < count; ++i) ++seen[plain[i]];
            long pairs = 0;
            for (int f : seen) pairs += static_cast<long>(f) * (f - 1);
            return pairs;
        }
        case Measure::Bigrams: {
            long score = 0;
            for (int i = 0; i + 1 < count; ++i) score += model_.Bigrams[plain[i] * kLetters + plain[i + 1]];
            return score;
        }
        case Measure::Trigrams: return TrigramScore(model_, plain, count);
    }
    return 0;
}

long PlugClimber::Score(Measure measure, const Plugboard& plugs) {
    Decipher(plugs, plain_.data());
    return ScoreText(measure, plain_.data());
}

long PlugClimber::Climb(Measure measure, Plugboard& plugs, const LetterSet& locked,
                        const std::array<std::uint8_t, kLetters>& order, int maxPasses) {
    long best = Score(measure, plugs);
    std::array<Plugboard, 3> moves;
    for (int pass = 0; pass < maxPasses; ++pass) {
        bool improved = false;
        for (int i = 0; i < kLetters; ++i) {
            const int a = order[i];
            if (locked[a]) continue;
            for (int j = i + 1; j < kLetters; ++j) {
                const int b = order[j];
                if (locked[b]) continue;
                const int count = Moves(plugs, a, b, moves);
                for (int m = 0; m < count; ++m) {
                    const long score = Score(measure, moves[m]);
                    if (score > best) {
                        best = score;
                        plugs = moves[m];
                        improved = true;
                    }
                }
            }
        }
        if (!improved) break;
    }
    return best;
}

}  // namespace vexmal::analysis
