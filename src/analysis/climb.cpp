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
int MovesOf(const Plugboard& plugs, int a, int b, Moves moveSet, std::array<Plugboard, 3>& moves) {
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
    if (moveSet == Moves::Light) return 0;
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

PlugClimber::~PlugClimber() = default;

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

// The index of coincidence of a board next to the current one, from the letters that change:
// only the positions whose cipher letter or middle letter (after the entry plug and the
// scrambler) is one of the rewired letters decipher differently.
class PlugClimber::CoincidenceDelta {
  public:
    explicit CoincidenceDelta(PlugClimber& climber) : climber_(climber) {
        const std::size_t count = climber.cipher_.size();
        byCipher_.fill({});
        for (std::size_t i = 0; i < count; ++i) byCipher_[climber.cipher_[i]].push_back(static_cast<int>(i));
        middle_.resize(count);
        plain_.resize(count);
    }

    long Reset(const Plugboard& plugs) {
        plugs_ = plugs;
        seen_.fill(0);
        for (auto& bucket : byMiddle_) bucket.clear();
        const std::size_t count = climber_.cipher_.size();
        const std::uint8_t* paths = climber_.paths_;
        for (std::size_t i = 0; i < count; ++i) {
            middle_[i] = paths[kLetters * i + plugs[climber_.cipher_[i]]];
            plain_[i] = plugs[middle_[i]];
            byMiddle_[middle_[i]].push_back(static_cast<int>(i));
            ++seen_[plain_[i]];
        }
        pairs_ = 0;
        for (int f : seen_) pairs_ += static_cast<long>(f) * (f - 1);
        return pairs_;
    }

    long Try(const Plugboard& board) {
        std::array<bool, kLetters> changed{};
        bool any = false;
        for (int x = 0; x < kLetters; ++x) {
            changed[x] = board[x] != plugs_[x];
            any = any || changed[x];
        }
        if (!any) return pairs_;
        std::array<int, kLetters> seen = seen_;
        long pairs = pairs_;
        const auto move = [&](int from, int to) {
            if (from == to) return;
            pairs -= 2L * (--seen[from]);
            pairs += 2L * (seen[to]++);
        };
        const std::uint8_t* paths = climber_.paths_;
        const std::vector<std::uint8_t>& cipher = climber_.cipher_;
        for (int x = 0; x < kLetters; ++x) {
            if (!changed[x]) continue;
            for (int i : byCipher_[x]) {
                move(plain_[i], board[paths[kLetters * i + board[x]]]);
            }
            for (int i : byMiddle_[x]) {
                if (!changed[cipher[i]]) move(plain_[i], board[x]);
            }
        }
        return pairs;
    }

  private:
    PlugClimber& climber_;
    std::array<std::vector<int>, kLetters> byCipher_;
    std::array<std::vector<int>, kLetters> byMiddle_;
    std::vector<std::uint8_t> middle_, plain_;
    std::array<int, kLetters> seen_{};
    long pairs_ = 0;
    Plugboard plugs_{};
};

long PlugClimber::Climb(Measure measure, Plugboard& plugs, const LetterSet& locked,
                        const std::array<std::uint8_t, kLetters>& order, int maxPasses,
                        Moves moveSet) {
    if (measure == Measure::Coincidence) {
        if (!delta_) delta_ = std::make_unique<CoincidenceDelta>(*this);
        CoincidenceDelta& delta = *delta_;
        return ClimbWith(plugs, locked, order, maxPasses, moveSet, [&](const Plugboard& board) { return delta.Reset(board); },
                         [&](const Plugboard& board) { return delta.Try(board); });
    }
    const auto score = [&](const Plugboard& board) { return Score(measure, board); };
    return ClimbWith(plugs, locked, order, maxPasses, moveSet, score, score);
}

template <typename Reset, typename Try>
long PlugClimber::ClimbWith(Plugboard& plugs, const LetterSet& locked,
                            const std::array<std::uint8_t, kLetters>& order, int maxPasses,
                            Moves moveSet, Reset&& reset, Try&& tryBoard) {
    long best = reset(plugs);
    std::array<Plugboard, 3> moves;
    for (int pass = 0; pass < maxPasses; ++pass) {
        bool improved = false;
        for (int i = 0; i < kLetters; ++i) {
            const int a = order[i];
            if (locked[a]) continue;
            for (int j = i + 1; j < kLetters; ++j) {
                const int b = order[j];
                if (locked[b]) continue;
                const int count = MovesOf(plugs, a, b, moveSet, moves);
                int taken = -1;
                for (int m = 0; m < count; ++m) {
                    const long score = tryBoard(moves[m]);
                    ++trials_;
                    if (score > best) {
                        best = score;
                        taken = m;
                    }
                }
                if (taken >= 0) {
                    plugs = moves[taken];
                    reset(plugs);
                    improved = true;
                }
            }
        }
        if (!improved) break;
    }
    return best;
}

}  // namespace vexmal::analysis
