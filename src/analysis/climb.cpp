#include "analysis/climb.h"

#include <algorithm>
#include <limits>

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

long LetterPairs(const LetterCounts& seen) {
    long pairs = 0;
    for (int f : seen) pairs += static_cast<long>(f) * (f - 1);
    return pairs;
}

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
            LetterCounts seen{};
            for (int i = 0; i < count; ++i) ++seen[plain[i]];
            return LetterPairs(seen);
        }
        case Measure::Bigrams: {
            long score = 0;
            for (int i = 0; i + 1 < count; ++i)
                score += model_.Bigrams[plain[i] * kLetters + plain[i + 1]];
            return score;
        }
        case Measure::Trigrams:
            return TrigramScore(model_, plain, count);
    }
    return 0;
}

long PlugClimber::Score(Measure measure, const Plugboard& plugs) {
    Decipher(plugs, plain_.data());
    return ScoreText(measure, plain_.data());
}

// The index of coincidence of a board next to the current one. The exit plug only renames the
// letters, which leaves the count of letter pairs as it is, so the count is that of the letters
// between the entry plug and the scrambler's exit. For each cipher letter and entry wire, the
// setting's table holds how often each letter comes out; a board's counts are the sum of the
// rows its entry plugs choose, and a move changes only the rows of the rewired letters.
class PlugClimber::CoincidenceDelta {
  public:
    explicit CoincidenceDelta(PlugClimber& climber) : climber_(climber) {}

    long Reset(const Plugboard& plugs) {
        if (tableFor_ != climber_.paths_ || climber_.pathsChanged_) FillTable();
        plugs_ = plugs;
        Counts seen{};
        for (int x = 0; x < kLetters; ++x) Add(seen, Row(x, plugs[x]));
        seen_ = seen;
        pairs_ = Pairs(seen_);
        return pairs_;
    }

    // A move for the pair a, b rewires no letter but a, b and their partners on the board.
    long Try(const Plugboard& board, int a, int b) {
        const std::array<int, 4> touched{a, b, plugs_[a], plugs_[b]};
        Counts seen = seen_;
        bool any = false;
        for (std::size_t k = 0; k < touched.size(); ++k) {
            const int x = touched[k];
            if (board[x] == plugs_[x] ||
                std::find(touched.begin(), touched.begin() + k, x) != touched.begin() + k) {
                continue;
            }
            any = true;
            Subtract(seen, Row(x, plugs_[x]));
            Add(seen, Row(x, board[x]));
        }
        return any ? Pairs(seen) : pairs_;
    }

    // Counts of 16 bits: twice as many per vector register, and half the table to refill for
    // each setting. Longer texts are climbed on their whole text instead.
    static constexpr std::size_t kLongestText = 32767;

  private:
    // Padded to a whole number of vector registers.
    static constexpr int kWidth = 32;
    using Counts = std::array<std::int16_t, kWidth>;
    using TableRow = std::array<std::int16_t, kWidth>;

    const TableRow& Row(int cipher, int entry) const { return table_[cipher * kLetters + entry]; }

    static void Add(Counts& seen, const TableRow& row) {
        for (int z = 0; z < kWidth; ++z) seen[z] = static_cast<std::int16_t>(seen[z] + row[z]);
    }
    static void Subtract(Counts& seen, const TableRow& row) {
        for (int z = 0; z < kWidth; ++z) seen[z] = static_cast<std::int16_t>(seen[z] - row[z]);
    }
    // The counts add up to the length, so the sum of their squares fits 32 bits.
    static long Pairs(const Counts& seen) {
        std::int32_t pairs = 0;
        for (int z = 0; z < kWidth; ++z)
            pairs += static_cast<std::int32_t>(seen[z]) * (seen[z] - 1);
        return pairs;
    }

    void FillTable() {
        for (TableRow& row : table_) row.fill(0);
        const std::vector<std::uint8_t>& cipher = climber_.cipher_;
        const std::uint8_t* paths = climber_.paths_;
        for (std::size_t i = 0; i < cipher.size(); ++i) {
            TableRow* rows = &table_[cipher[i] * kLetters];
            const std::uint8_t* path = paths + kLetters * i;
            for (int y = 0; y < kLetters; ++y) ++rows[y][path[y]];
        }
        tableFor_ = paths;
        climber_.pathsChanged_ = false;
    }

    PlugClimber& climber_;
    std::array<TableRow, kLetters * kLetters> table_{};
    const std::uint8_t* tableFor_ = nullptr;
    Counts seen_{};
    long pairs_ = 0;
    Plugboard plugs_{};
};

PlugClimber::CoincidenceDelta& PlugClimber::Delta() {
    if (!delta_) delta_ = std::make_unique<CoincidenceDelta>(*this);
    return *delta_;
}

bool PlugClimber::CountsCoincidences() const {
    return cipher_.size() <= CoincidenceDelta::kLongestText;
}

long PlugClimber::SteepestSteps(Plugboard& plugs, const LetterSet& locked, int steps) {
    if (!CountsCoincidences()) return Score(Measure::Coincidence, plugs);
    CoincidenceDelta& delta = Delta();
    return SteepestWith(
        plugs, locked, steps, kLetters / 2, Moves::Light,
        [&](const Plugboard& board) { return delta.Reset(board); },
        [&](const Plugboard& board, int a, int b) { return delta.Try(board, a, b); });
}

long PlugClimber::SteepestClimb(Measure measure, Plugboard& plugs, const LetterSet& locked,
                                int steps, int maxCables, Moves moveSet) {
    const auto score = [&](const Plugboard& board) { return Score(measure, board); };
    return SteepestWith(plugs, locked, steps, maxCables, moveSet, score,
                        [&](const Plugboard& board, int, int) { return Score(measure, board); });
}

template <typename Reset, typename Try>
long PlugClimber::SteepestWith(Plugboard& plugs, const LetterSet& locked, int steps, int maxCables,
                               Moves moveSet, Reset&& reset, Try&& tryBoard) {
    long best = reset(plugs);
    std::array<Plugboard, 3> moves;
    // Thirteen cables fill the board: no move can exceed that, and counting costs a sixth of
    // the first stage.
    const bool capped = maxCables < kLetters / 2;
    for (int step = 0; step < steps; ++step) {
        Plugboard chosen{};
        bool found = false;
        for (int a = 0; a < kLetters; ++a) {
            if (locked[a]) continue;
            for (int b = a + 1; b < kLetters; ++b) {
                if (locked[b]) continue;
                const int count = MovesOf(plugs, a, b, moveSet, moves);
                for (int m = 0; m < count; ++m) {
                    if (capped && CableCount(moves[m]) > maxCables) continue;
                    const long score = tryBoard(moves[m], a, b);
                    ++trials_;
                    if (score > best) {
                        best = score;
                        chosen = moves[m];
                        found = true;
                    }
                }
            }
        }
        if (!found) break;
        plugs = chosen;
        reset(plugs);
    }
    return best;
}

long PlugClimber::Climb(Measure measure, Plugboard& plugs, const LetterSet& locked,
                        const std::array<std::uint8_t, kLetters>& order, int maxPasses,
                        Moves moveSet) {
    if (measure == Measure::Coincidence && CountsCoincidences()) {
        CoincidenceDelta& delta = Delta();
        return ClimbWith(
            plugs, locked, order, maxPasses, moveSet,
            [&](const Plugboard& board) { return delta.Reset(board); },
            [&](const Plugboard& board, int a, int b) { return delta.Try(board, a, b); });
    }
    const auto score = [&](const Plugboard& board) { return Score(measure, board); };
    return ClimbWith(plugs, locked, order, maxPasses, moveSet, score,
                     [&](const Plugboard& board, int, int) { return Score(measure, board); });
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
                    const long score = tryBoard(moves[m], a, b);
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

namespace {

constexpr int kE = 'E' - 'A';
// A steepest climb takes one move a step; ten cables and their corrections fit well within.
constexpr int kTrigramSteps = 30;

// Takes out, one at a time, each free cable whose removal raises the score.
long RemoveHarmfulCables(PlugClimber& climber, Plugboard& plugs, const LetterSet& locked,
                         long score) {
    for (bool removed = true; removed;) {
        removed = false;
        for (int a = 0; a < kLetters; ++a) {
            if (locked[a] || plugs[a] <= a) continue;
            Plugboard without = plugs;
            Unplug(without, a);
            const long trial = climber.Score(Measure::Trigrams, without);
            if (trial > score) {
                plugs = without;
                score = trial;
                removed = true;
            }
        }
    }
    return score;
}

}  // namespace

long EStecker(PlugClimber& climber, Plugboard& plugs, const LetterSet& locked, int cables) {
    Plugboard bestBoard = plugs;
    long best = std::numeric_limits<long>::min();
    for (int partner = 0; partner < kLetters; ++partner) {
        // A known cable of E leaves one start; a known letter is no partner.
        if (locked[kE] ? partner != plugs[kE] : partner != kE && locked[partner]) continue;
        Plugboard board = plugs;
        LetterSet held = locked;
        if (!locked[kE] && partner != kE) Plug(board, kE, partner);
        held[kE] = held[partner] = true;
        climber.SteepestSteps(board, held, std::max(0, cables - CableCount(board)));
        climber.SteepestClimb(Measure::Trigrams, board, held, kTrigramSteps, cables);
        const long score =
            RemoveHarmfulCables(climber, board, locked, climber.Score(Measure::Trigrams, board));
        if (score > best) {
            best = score;
            bestBoard = board;
        }
    }
    plugs = bestBoard;
    return best;
}

}  // namespace vexmal::analysis
