#include "analysis/codebreaker.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <set>

#include "analysis/bombe.h"
#include "analysis/climb.h"
#include "analysis/fixed_plugboard.h"
#include "analysis/turnover.h"
#include "analysis/wheels.h"
#include "core/batch.h"

namespace vexmal::analysis {
namespace {

constexpr int kRight = ControlIndex(RotorSlot::Right);
constexpr int kMiddle = ControlIndex(RotorSlot::Middle);
constexpr int kLeft = ControlIndex(RotorSlot::Left);

// The first stage tries every wheel setting with a short climb on the index of coincidence.
constexpr int kFirstStagePasses = 2;
// The strongest cables the first stage takes before it climbs.
constexpr int kSteepestSteps = 2;
// The first stage keeps the best settings of a unit by the index of coincidence; a bigram pass
// from each ranks them again, and the best few get the full refine. Traced on messages with
// known keys: under 200 letters the right setting is among the unit's first 150 of 2028 far
// more often than among its first 10 (at 150 letters, 12 of 16 against 5), and a setting behind
// the 10th after one pass is often the right one, so the prune waits for the 150th; from 200
// letters on it is first or second nearly always, and keeping 30 costs little.
struct Screen {
    std::size_t Kept;       // settings kept by the first stage
    std::size_t PruneRank;  // the kept setting a new one must come near after one pass
};
Screen ScreenFor(int length) {
    return length < 200 ? Screen{150, 150} : Screen{30, 10};
}
constexpr std::size_t kRefinedPerUnit = 10;
// The long mode screens every setting of a unit on bigrams, unpruned, and refines more of them:
// its time goes to the settings the quick search leaves behind.
constexpr Screen kLongScreen{std::numeric_limits<std::size_t>::max(),
                             std::numeric_limits<std::size_t>::max()};
constexpr std::size_t kLongRefinedPerUnit = 30;
constexpr std::size_t kRefinedAll = 64;
constexpr int kScreenPasses = 1;
constexpr int kRingScanPasses = 2;
// The right ring decides where in the text the middle rotor moves; the first stage climbs from a
// few turnover points before it tries them all, so that most of the text deciphers with the
// right middle offset while it climbs. A long text tolerates more wrong letters.
int RightTurnoverStarts(int length) {
    return length < 300 ? 3 : 2;
}
// Traced on messages with known keys, what the second slice adds: a text under 200 letters
// reads too few letters to climb with a turnover point up to four letters off, and the starts
// halfway between the first slice's bring that to two (at 150 letters 37 % of the keys' settings
// came through the refine, 50 % with both slices); a longer text more often holds a double step,
// whose letters after it a setting without one reads wrongly (at 250 letters 64 % alone, 78 %
// with a double step halfway through as well; at 400 letters 62 %, 93 %).
constexpr int kShortestForDoubleStepSlice = 200;
constexpr int kTrigramPasses = 12;
// With the whole plugboard known, the settings of a unit whose middle and left rotors are tried
// in every place of the double step.
constexpr std::size_t kFixedPlugboardKept = 4;
// The share of a unit's time the first stage takes, for the progress.
constexpr double kScanShare = 0.8;

std::vector<LetterIndex> AllLetters() {
    std::vector<LetterIndex> letters(kLetters);
    std::iota(letters.begin(), letters.end(), 0);
    return letters;
}

// The one letter known, or every letter.
std::vector<LetterIndex> LettersOr(std::optional<LetterIndex> known) {
    return known ? std::vector<LetterIndex>{*known} : AllLetters();
}

std::uint64_t UnitSeed(std::uint64_t seed, std::size_t unit) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL * (unit + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

LetterSet LockedLetters(const Plugboard& known) {
    LetterSet locked{};
    for (int i = 0; i < kLetters; ++i) locked[i] = known[i] != i;
    return locked;
}

}  // namespace

bool Better(long scoreA, const std::string& keyLineA, long scoreB, const std::string& keyLineB) {
    if (scoreA != scoreB) return scoreA > scoreB;
    return keyLineA < keyLineB;
}

bool Better(const Candidate& a, const Candidate& b) {
    return Better(a.Score, KeyLine(a.Key), b.Score, KeyLine(b.Key));
}

// The work of one unit: its wheels, its climber and its random stream.
class Codebreaker::UnitRun {
  public:
    UnitRun(Codebreaker& owner, Unit unit)
        : owner_(owner),
          unit_(unit),
          wheels_(owner.catalogue_, unit.Rotors,
                  UnitReflectorTable(owner.catalogue_, unit.Reflector)),
          turnovers_(wheels_, owner.cipher_),
          climber_(owner.cipher_, owner.model_),
          paths_(owner.cipher_.size() * kLetters),
          random_(UnitSeed(owner.options_.Seed, unit.Index)) {
        const KnownParts& known = owner.options_.Known;
        ringsKnown_ = known.Rings.has_value();
        plugsKnown_ = CableCount(known.Plugs) >= kWholePlugboardCables;
        // With the plugboard fixed, each press needs the path of its own letter only.
        if (plugsKnown_) {
            for (const std::uint8_t letter : owner.cipher_)
                entering_.push_back(known.Plugs[letter]);
        }
        base_.Rotors = unit.Rotors;
        SetUnitReflector(base_, owner.options_.Model, unit.Reflector, known.ThinWheel);
        base_.Plugs = known.Plugs;
        base_.Rings = known.Rings.value_or(PerSlot<LetterIndex>{});
        base_.Positions[kLeft] = unit.Left.Position;
        base_.Rings[kLeft] = unit.Left.Ring;
        scramblerBlock_.fill(-1);
    }

    void Run() {
        if (unit_.Offset < 0) {
            plugsKnown_ ? RunWholePlugboard() : RunCiphertextOnly();
        } else {
            RunCrib();
        }
        for (const Candidate& candidate : best_) owner_.Offer(candidate);
        if (Stopped()) return;
        owner_.Finish(unit_, best_, refined_);
        if (leader_) owner_.Lead(unit_, *leader_);
        ReportDone(1.0);
    }

    // The E-Stecker stage at the wheel setting of a key, from the known cables alone, and the
    // refine from its board.
    std::optional<Candidate> RunEStecker(CrackKey key) {
        finalStage_ = true;
        key.Plugs = base_.Plugs;
        Fill(key);
        const LetterSet locked = LockedLetters(base_.Plugs);
        EStecker(climber_, key.Plugs, locked, kWholePlugboardCables);
        // The board found, the text tells the turnover points again as after any climb.
        return Refine(key, locked, false);
    }

  private:
    bool Stopped() const {
        return owner_.stop_.load(std::memory_order_relaxed) ||
               (!finalStage_ && owner_.concluding_.load(std::memory_order_relaxed));
    }

    // With the whole plugboard known there is nothing to climb: the text of each setting is
    // scored as it stands.
    long Climb(Measure measure, Plugboard& plugs, const LetterSet& locked,
               const std::array<std::uint8_t, kLetters>& order, int maxPasses,
               Moves moves = Moves::Full) {
        if (plugsKnown_) return climber_.Score(measure, plugs);
        return climber_.Climb(measure, plugs, locked, order, maxPasses, moves);
    }

    // How far the unit has come, from 0 to 1, for the progress of the whole search.
    void ReportDone(double fraction) {
        const auto done = static_cast<std::uint64_t>(std::clamp(fraction, 0.0, 1.0) * kUnitWork);
        if (done <= reported_) return;
        owner_.workDone_ += done - reported_;
        reported_ = done;
    }

    // One wheel setting of `total` looked at in a stage that takes the unit from `from` to `to`.
    void CountSetting(std::size_t done, std::size_t total, double from, double to) {
        ++owner_.settingsTried_;
        ReportDone(from + (to - from) * static_cast<double>(done) / static_cast<double>(total));
    }

    // Keeps the unit's best distinct keys, as many as the search lists.
    void Keep(Candidate candidate) {
        const std::string line = KeyLine(candidate.Key);
        for (const Candidate& kept : best_) {
            if (KeyLine(kept.Key) == line) return;
        }
        best_.push_back(std::move(candidate));
        std::sort(best_.begin(), best_.end(),
                  [](const Candidate& a, const Candidate& b) { return Better(a, b); });
        if (best_.size() > std::max<std::size_t>(1, owner_.options_.CandidateCount)) {
            best_.pop_back();
        }
    }

    std::array<std::uint8_t, kLetters> ShuffledLetters() {
        std::array<std::uint8_t, kLetters> order;
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random_);
        return order;
    }

    // Every middle offset, from one start of the middle rotor.
    static std::vector<SlotChoice> MiddlesFrom(int start) {
        std::vector<SlotChoice> choices;
        for (int offset = 0; offset < kLetters; ++offset) {
            choices.push_back({WrapLetterIndex(start), WrapLetterIndex(start - offset)});
        }
        return choices;
    }

    // The middle rotor just past its notch: the left rotor then stays put for 650 letters, as it
    // does for most messages.
    std::vector<SlotChoice> MiddlesWithoutDoubleStep() const {
        return MiddlesFrom(wheels_.Rotor(RotorSlot::Middle).Notch1 + 1);
    }

    // The middle rotor at its notch after half the text's turnovers, so that it double-steps
    // halfway through: with the unit of the left rotor one back (early double steps) and the
    // starts without one (late ones), no double step is then far from one of them.
    std::vector<SlotChoice> MiddlesWithDoubleStepHalfway() const {
        const RotorPaths& right = wheels_.Rotor(RotorSlot::Right);
        const RotorPaths& middle = wheels_.Rotor(RotorSlot::Middle);
        const int turnovers = climber_.Length() * (right.Notch1 == right.Notch2 ? 1 : 2) / kLetters;
        // A middle rotor with two notches reaches the other one within 12 turnovers.
        const int quiet = middle.Notch1 == middle.Notch2 ? kLetters - 1 : kLetters / 2 - 1;
        return MiddlesFrom(middle.Notch1 - std::clamp(turnovers / 2, 1, quiet));
    }

    std::vector<SlotChoice> FirstStageMiddles() const {
        if (!RingFree(kMiddle)) return owner_.ScanChoices(kMiddle);
        const bool doubleStepSlice = owner_.options_.Slice == 1 && !owner_.options_.LongMode &&
                                     climber_.Length() >= kShortestForDoubleStepSlice;
        return doubleStepSlice ? MiddlesWithDoubleStepHalfway() : MiddlesWithoutDoubleStep();
    }

    // Whether a slot's ring may still move with its position (same wiring, other turnover).
    bool RingFree(int slot) const {
        return !ringsKnown_ && !owner_.options_.Known.Positions[slot].has_value();
    }

    CrackKey WithChoices(const SlotChoice& middle, const SlotChoice& right) const {
        CrackKey key = base_;
        key.Positions[kMiddle] = middle.Position;
        key.Rings[kMiddle] = middle.Ring;
        key.Positions[kRight] = right.Position;
        key.Rings[kRight] = right.Ring;
        return key;
    }

    void Fill(const CrackKey& key) {
        if (plugsKnown_) {
            wheels_.FillPathsOf(key.Rings, key.Positions, entering_.data(), climber_.Length(),
                                paths_.data());
        } else {
            wheels_.FillPaths(key.Rings, key.Positions, climber_.Length(), paths_.data());
        }
        climber_.SetPaths(paths_.data());
    }

    Candidate Scored(const CrackKey& key) {
        Candidate candidate;
        candidate.Key = key;
        std::vector<std::uint8_t> plain(owner_.cipher_.size());
        climber_.Decipher(key.Plugs, plain.data());
        candidate.Score = TrigramScore(owner_.model_, plain.data(), climber_.Length());
        candidate.Level = MeanTrigramLevel(owner_.model_, plain.data(), climber_.Length());
        candidate.Text = TextOf(plain);
        return candidate;
    }

    bool CribHolds(const CrackKey& key) {
        if (unit_.Offset < 0) return true;
        std::vector<std::uint8_t> plain(owner_.cipher_.size());
        climber_.Decipher(key.Plugs, plain.data());
        const std::vector<std::uint8_t>& crib = owner_.options_.Crib;
        return std::equal(crib.begin(), crib.end(), plain.begin() + unit_.Offset);
    }

    // Moves a slot's ring and position together through all 26 turnover points and keeps the
    // one the measure likes best.
    long ScanTurnover(int slot, CrackKey& key, const LetterSet& locked, bool climb) {
        CrackKey best = key;
        long bestScore = -1;
        // A turnover point moved past the first letters also changes the middle offset those
        // letters have; with the middle ring free each point is tried with it one either way.
        const bool shiftMiddle = slot == kRight && !climb && RingFree(kMiddle);
        const std::vector<int> shifts =
            shiftMiddle ? std::vector<int>{0, -1, 1} : std::vector<int>{0};
        for (int n = 0; n < kLetters * static_cast<int>(shifts.size()); ++n) {
            const int d = n / static_cast<int>(shifts.size());
            CrackKey trial = key;
            trial.Rings[slot] = WrapLetterIndex(key.Rings[slot] + d);
            trial.Positions[slot] = WrapLetterIndex(key.Positions[slot] + d);
            trial.Rings[kMiddle] =
                WrapLetterIndex(trial.Rings[kMiddle] + shifts[n % shifts.size()]);
            Fill(trial);
            if (!CribHolds(trial)) continue;
            const long score = climb ? Climb(Measure::Coincidence, trial.Plugs, locked,
                                             ShuffledLetters(), kRingScanPasses, Moves::Light)
                                     : climber_.Score(Measure::Trigrams, trial.Plugs);
            if (score > bestScore) {
                bestScore = score;
                best = trial;
            }
        }
        key = best;
        return bestScore;
    }

    // From a wheel setting with a first plugboard to a whole key: the right ring (when it is
    // free), the trigram climb, the middle ring, and the climb again.
    // Returns the refined candidate, if the crib still holds.
    std::optional<Candidate> Refine(CrackKey key, const LetterSet& locked, bool scanRight) {
        if (scanRight && RingFree(kRight)) ScanTurnover(kRight, key, locked, true);
        Fill(key);
        Climb(Measure::Bigrams, key.Plugs, locked, ShuffledLetters(), kTrigramPasses);
        Climb(Measure::Trigrams, key.Plugs, locked, ShuffledLetters(), kTrigramPasses);
        // With most of the plugboard found, the text itself tells the turnover points apart
        // (a crib's stops have theirs from the bombe).
        const bool turnoverByText = unit_.Offset < 0 && RingFree(kRight);
        if (turnoverByText) ScanTurnover(kRight, key, locked, false);
        if (RingFree(kMiddle)) {
            const long stayed = ScanTurnover(kMiddle, key, locked, false);
            // The same wiring from the first letter on may also come from a left rotor one back
            // that a double step moves early in the text.
            if (RingFree(kLeft)) {
                CrackKey earlier = key;
                for (const int slot : {kLeft, kMiddle}) {
                    earlier.Positions[slot] = WrapLetterIndex(key.Positions[slot] - 1);
                }
                if (ScanTurnover(kMiddle, earlier, locked, false) > stayed) key = earlier;
            }
            // The turnover point again, now that the double step is in its place.
            if (turnoverByText) ScanTurnover(kRight, key, locked, false);
            Fill(key);
            Climb(Measure::Trigrams, key.Plugs, locked, ShuffledLetters(), kTrigramPasses);
        }
        if (!CribHolds(key)) return std::nullopt;
        Candidate candidate = Scored(key);
        Keep(candidate);
        refined_.push_back(candidate);
        return candidate;
    }

    void RunCiphertextOnly() {
        struct Kept {
            long Score;  // letter pairs in the first stage, bigram levels after the screen
            CrackKey Key;
            bool Traced = false;
        };
        // The traced key's offsets at the first letter, which its first-stage settings share.
        const std::optional<CrackKey>& traced = owner_.options_.Traced;
        const auto offsetOf = [](const CrackKey& key, int slot) {
            return WrapLetter(key.Positions[slot] - key.Rings[slot]);
        };
        std::vector<long> stageScores;  // every setting's, when tracing
        const bool longMode = owner_.options_.LongMode;
        const Screen screen = longMode ? kLongScreen : ScreenFor(climber_.Length());
        TraceReport trace;
        std::vector<Kept> kept;
        const LetterSet locked = LockedLetters(base_.Plugs);
        const std::vector<SlotChoice> middles = FirstStageMiddles();
        const std::vector<SlotChoice> rights =
            owner_.ScanChoices(kRight, RightTurnoverStarts(climber_.Length()));
        // Where the middle rotor moves decides which letters decipher with which middle offset:
        // after the first climb its board is tried under every turnover point and double step.
        const bool scanFollows = TurnoverScan::Follows(wheels_);
        TurnoverScan::Freedom freedom;
        freedom.First = scanFollows && RingFree(kRight);
        freedom.DoubleStep = scanFollows && RingFree(kMiddle);
        freedom.LeftBack = !owner_.options_.Known.Positions[kLeft].has_value();
        turnovers_.SetLeftOffset(WrapLetter(base_.Positions[kLeft] - base_.Rings[kLeft]));
        const std::size_t settings = middles.size() * rights.size();
        std::size_t looked = 0;
        // Stopped in the first stage, the unit still offers the best setting it has seen, on
        // its first board.
        const auto offerKept = [&] {
            if (kept.empty() || !best_.empty()) return;
            Fill(kept.front().Key);
            Keep(Scored(kept.front().Key));
            refined_.push_back(best_.front());
        };
        for (const SlotChoice& middle : middles) {
            for (const SlotChoice& right : rights) {
                if (Stopped()) return offerKept();
                CountSetting(++looked, settings, 0, kScanShare);
                CrackKey key = WithChoices(middle, right);
                const bool isTraced = traced &&
                                      offsetOf(key, kMiddle) == offsetOf(*traced, kMiddle) &&
                                      offsetOf(key, kRight) == offsetOf(*traced, kRight);
                Fill(key);
                const std::array<std::uint8_t, kLetters> order = ShuffledLetters();
                if (!plugsKnown_) climber_.SteepestSteps(key.Plugs, locked, kSteepestSteps);
                long coincidence =
                    Climb(Measure::Coincidence, key.Plugs, locked, order, 1, Moves::Light);
                // A setting well behind the kept ones after one pass is not worth a second.
                const bool behind = kept.size() >= screen.PruneRank &&
                                    coincidence * 10 < kept[screen.PruneRank - 1].Score * 9;
                if (isTraced && coincidence > trace.FirstPass) {
                    trace.FirstPass = coincidence;
                    trace.Pruned = behind;
                }
                if (traced) stageScores.push_back(coincidence);
                if (behind) continue;
                if (freedom.First || freedom.DoubleStep) {
                    const int middleOffset =
                        WrapLetter(key.Positions[kMiddle] - key.Rings[kMiddle]);
                    const int rightOffset = WrapLetter(key.Positions[kRight] - key.Rings[kRight]);
                    const Turnover start = turnovers_.Of(key.Rings, key.Positions);
                    long pairs = 0;
                    const Turnover best = turnovers_.Best(middleOffset, rightOffset, key.Plugs,
                                                          start, freedom, pairs);
                    if (!(best == start)) {
                        turnovers_.Apply(best, middleOffset, rightOffset, key.Rings, key.Positions);
                        Fill(key);
                    }
                }
                coincidence = Climb(Measure::Coincidence, key.Plugs, locked, order,
                                    kFirstStagePasses - 1, Moves::Light);
                if (traced) stageScores.back() = coincidence;
                if (isTraced && coincidence > trace.FirstStage) {
                    trace.FirstStage = coincidence;
                    trace.Pruned = false;
                }
                const auto place =
                    std::upper_bound(kept.begin(), kept.end(), coincidence,
                                     [](long score, const Kept& k) { return score > k.Score; });
                kept.insert(place, {coincidence, key, isTraced});
                if (kept.size() > screen.Kept) kept.pop_back();
            }
        }
        if (!kept.empty()) leader_ = kept.front().Key;
        std::vector<std::uint8_t> truth;
        if (traced) {
            trace.UnitRun = true;
            trace.Settings = settings;
            const long score = trace.FirstStage >= 0 ? trace.FirstStage : trace.FirstPass;
            trace.Rank = 1 + static_cast<std::size_t>(
                                 std::count_if(stageScores.begin(), stageScores.end(),
                                               [&](long other) { return other > score; }));
            truth = owner_.Plaintext(*traced);
        }
        const auto lettersRight = [&](const Candidate& candidate) {
            int right = 0;
            for (std::size_t i = 0; i < truth.size(); ++i) {
                right += candidate.Text[i] - 'A' == truth[i] ? 1 : 0;
            }
            return right;
        };
        // The bigram screen: a pass from each kept board, the best boards go on. A unit of few
        // settings (the rings and the middle position known) refines them all.
        const bool screened = settings > kRefinedAll;
        for (std::size_t k = 0; screened && k < kept.size(); ++k) {
            if (Stopped()) return offerKept();
            Fill(kept[k].Key);
            kept[k].Score = Climb(Measure::Bigrams, kept[k].Key.Plugs, locked, ShuffledLetters(),
                                  kScreenPasses, Moves::Light);
            ReportDone(kScanShare + (1 - kScanShare) / 2 * static_cast<double>(k + 1) /
                                        static_cast<double>(kept.size()));
        }
        std::stable_sort(kept.begin(), kept.end(),
                         [](const Kept& a, const Kept& b) { return a.Score > b.Score; });
        if (traced) {
            for (std::size_t k = 0; k < kept.size(); ++k) {
                if (kept[k].Traced) trace.ScreenRank = k + 1;
            }
        }
        const std::size_t refined = longMode ? kLongRefinedPerUnit : kRefinedPerUnit;
        if (screened && kept.size() > refined) kept.resize(refined);
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (Stopped()) return offerKept();
            const std::optional<Candidate> refined = Refine(kept[k].Key, locked, !freedom.First);
            if (kept[k].Traced && refined) {
                trace.Kept = true;
                const int right = lettersRight(*refined);
                trace.RefinedLettersRight = std::max(trace.RefinedLettersRight, right);
                trace.Recovered = trace.Recovered || right == static_cast<int>(truth.size());
            }
            ReportDone(kScanShare +
                       (1 - kScanShare) / 2 *
                           (1 + static_cast<double>(k + 1) / static_cast<double>(kept.size())));
        }
        if (traced) {
            if (!best_.empty()) trace.BestLettersRight = lettersRight(best_.front());
            owner_.Traces(trace);
        }
    }

    // The whole plugboard known ------------------------------------------------------------

    // The right rings that give the right rotor this offset at the start.
    std::vector<LetterIndex> RightRingsWithOffset(int offset) const {
        const std::optional<LetterIndex> position = owner_.options_.Known.Positions[kRight];
        if (ringsKnown_) {
            const LetterIndex ring = base_.Rings[kRight];
            if (position && WrapLetter(*position - ring) != offset) return {};
            return {ring};
        }
        if (position) return {WrapLetterIndex(*position - offset)};
        return AllLetters();
    }

    // The (position, ring) pairs that give the middle rotor this offset at the start.
    std::vector<SlotChoice> MiddlesWithOffset(int offset) const {
        const std::optional<LetterIndex> position = owner_.options_.Known.Positions[kMiddle];
        std::vector<SlotChoice> choices;
        if (ringsKnown_) {
            const LetterIndex ring = base_.Rings[kMiddle];
            const LetterIndex at = WrapLetterIndex(offset + ring);
            if (!position || *position == at) choices.push_back({at, ring});
        } else if (position) {
            choices.push_back({*position, WrapLetterIndex(*position - offset)});
        } else {
            for (LetterIndex ring : AllLetters()) {
                choices.push_back({WrapLetterIndex(offset + ring), ring});
            }
        }
        return choices;
    }

    bool LeftStepsInText(const CrackKey& key) const {
        Stand stand;
        for (int n = 0; n < 3; ++n) stand.Positions[n] = key.Positions[n];
        wheels_.Advance(stand, climber_.Length());
        return stand.Positions[kLeft] != key.Positions[kLeft];
    }

    // The first stage leaves out the trigrams across a step of the middle rotor, where a right
    // ring one or two letters off reads differently: the whole text chooses among them.
    void NearRightRings(int rightOffset, CrackKey& key) {
        const std::vector<LetterIndex> allowed = RightRingsWithOffset(rightOffset);
        const CrackKey start = key;
        long bestScore = -1;
        for (int shift = -2; shift <= 2; ++shift) {
            CrackKey trial = start;
            trial.Rings[kRight] = WrapLetterIndex(start.Rings[kRight] + shift);
            if (std::find(allowed.begin(), allowed.end(), trial.Rings[kRight]) == allowed.end()) {
                continue;
            }
            trial.Positions[kRight] = WrapLetterIndex(rightOffset + trial.Rings[kRight]);
            Fill(trial);
            const long score = climber_.Score(Measure::Trigrams, trial.Plugs);
            if (score > bestScore) {
                bestScore = score;
                key = trial;
            }
        }
    }

    // The text of each setting read through the known plugboard: first every right offset and
    // ring with every middle offset, without double step; then the best few with the double
    // step in each place and the right ring a letter or two either way.
    void RunWholePlugboard() {
        FixedPlugboardScan scan(wheels_, owner_.cipher_, base_.Plugs, owner_.model_,
                                kFixedPlugboardKept);
        const int leftOffset = WrapLetter(base_.Positions[kLeft] - base_.Rings[kLeft]);
        std::vector<int> middleOffsets;
        for (int offset = 0; offset < kLetters; ++offset) {
            if (!MiddlesWithOffset(offset).empty()) middleOffsets.push_back(offset);
        }
        bool stopped = false;
        for (int rightOffset = 0; rightOffset < kLetters && !stopped; ++rightOffset) {
            const std::vector<LetterIndex> rings = RightRingsWithOffset(rightOffset);
            scan.Scan(leftOffset, rightOffset, rings, middleOffsets);
            owner_.settingsTried_ += rings.size() * middleOffsets.size();
            ReportDone(kScanShare * (rightOffset + 1) / kLetters);
            stopped = Stopped();
        }
        for (const OffsetSetting& setting : scan.Kept()) {
            CrackKey key = base_;
            key.Rings[kRight] = setting.RightRing;
            key.Positions[kRight] = WrapLetterIndex(setting.RightOffset + setting.RightRing);
            // As the first stage read it: a middle start without a double step in the text,
            // where there is one.
            for (const SlotChoice& middle : MiddlesWithOffset(setting.MiddleOffset)) {
                key.Positions[kMiddle] = middle.Position;
                key.Rings[kMiddle] = middle.Ring;
                if (!LeftStepsInText(key)) break;
            }
            if (!stopped) {
                BestDoubleStep(setting.MiddleOffset, key);
                // The turnover by the whole text, now that the double step is in its place.
                const LetterIndex ring = key.Rings[kRight];
                NearRightRings(setting.RightOffset, key);
                if (key.Rings[kRight] != ring) BestDoubleStep(setting.MiddleOffset, key);
            }
            Fill(key);
            Keep(Scored(key));
            // Stopped, the unit offers the best setting of the first stage as it stands.
            if (stopped || Stopped()) return;
        }
    }

    // Every middle start that keeps the first stage's middle offset (the double step in each
    // place), with the unit's left rotor and with it one back, whose double step early in the
    // text brings it to the unit's offset; the key's right rotor stays.
    void BestDoubleStep(int middleOffset, CrackKey& key) {
        const bool leftMoves = !owner_.options_.Known.Positions[kLeft].has_value();
        const CrackKey start = key;
        long bestScore = -1;
        for (int back = 0; back <= (leftMoves ? 1 : 0); ++back) {
            CrackKey trial = start;
            trial.Positions[kLeft] = WrapLetterIndex(base_.Positions[kLeft] - back);
            // The starts without a double step in the text all read it alike: one of them is
            // enough, and none with the left rotor back, which is another unit's.
            bool steadyTried = back > 0;
            for (const SlotChoice& middle : MiddlesWithOffset(middleOffset - back)) {
                trial.Positions[kMiddle] = middle.Position;
                trial.Rings[kMiddle] = middle.Ring;
                if (!LeftStepsInText(trial)) {
                    if (steadyTried) continue;
                    steadyTried = true;
                }
                Fill(trial);
                const long score = climber_.Score(Measure::Trigrams, trial.Plugs);
                if (score > bestScore) {
                    bestScore = score;
                    key = trial;
                }
            }
        }
    }

    // Crib attack --------------------------------------------------------------------------

    // The scramblers of one left and middle offset, by right offset; built the first time the
    // bombe meets that pair, so that a crib letter's path is a single load. The 26 rows come
    // twice, so that a right position minus any ring finds its row without wrapping.
    using Scramblers = std::array<Row, 2 * kLetters>;

    const Scramblers& ScramblersAt(int leftOffset, int middleOffset) {
        std::int16_t& block = scramblerBlock_[leftOffset * kLetters + middleOffset];
        if (block < 0) {
            block = static_cast<std::int16_t>(scramblers_.size());
            Row core;
            wheels_.FillCore(leftOffset, middleOffset, core);
            const RotorPaths& right = wheels_.Rotor(RotorSlot::Right);
            Scramblers& rows = scramblers_.emplace_back();
            for (int r = 0; r < kLetters; ++r) {
                for (int x = 0; x < kLetters; ++x)
                    rows[r][x] = right.Inverse[r][core[right.Forward[r][x]]];
                rows[r + kLetters] = rows[r];
            }
        }
        return scramblers_[block];
    }

    // How the machine stands at each crib letter, whatever the right ring: the row of its
    // scramblers for ring A, from which ring r is r rows back.
    using Stepping = std::vector<const Row*>;

    // Steps the machine from its start (the right ring aside) to the end of the crib.
    void Simulate(const CrackKey& key, int offset, int length, Stepping& stepping) {
        Stand stand;
        for (int n = 0; n < 3; ++n) stand.Positions[n] = key.Positions[n];
        stepping.resize(length);
        wheels_.Advance(stand, offset);
        for (int j = 0; j < length; ++j) {
            wheels_.Step(stand);
            const Scramblers& block =
                ScramblersAt(WrapLetter(stand.Positions[kLeft] - key.Rings[kLeft]),
                             WrapLetter(stand.Positions[kMiddle] - key.Rings[kMiddle]));
            stepping[j] = &block[kLetters + stand.Positions[kRight]];
        }
    }

    // Another start of the right rotor that gives the crib the same scramblers: its position
    // and ring both move on by RightShift, and the middle offset by MiddleShift, which makes up
    // for the carries it has before the crib.
    struct Alike {
        int RightShift;
        int MiddleShift;
    };

    // The bombe on one stepping with each right ring of the search; each stop is completed for
    // the key tested and for its alikes.
    void TestRightRings(CrackKey key, const Stepping& stepping,
                        const std::vector<LetterIndex>& rings, const Menu& menu,
                        const PartialPlugs& known, std::vector<const Row*>& span,
                        const std::vector<Alike>& alikes = {}) {
        const std::size_t length = stepping.size();
        span.resize(length);
        for (LetterIndex ring : rings) {
            for (std::size_t j = 0; j < length; ++j) span[j] = stepping[j] - ring;
            key.Rings[kRight] = ring;
            TestSpan(key, span, menu, known, alikes);
        }
    }

    void TestSpan(const CrackKey& key, const std::vector<const Row*>& span, const Menu& menu,
                  const PartialPlugs& known, const std::vector<Alike>& alikes) {
        RunBombe(menu, known, span.data(), [&](const PartialPlugs& stop) {
            CrackKey found = key;
            LetterSet locked{};
            found.Plugs = IdentityPlugboard();
            for (int i = 0; i < kLetters; ++i) {
                if (stop[i] == kUnknown) continue;
                found.Plugs[i] = stop[i];
                locked[i] = true;
            }
            Fill(found);
            Refine(found, locked, false);
            for (const Alike& alike : alikes) {
                CrackKey other = found;
                other.Positions[kRight] =
                    WrapLetterIndex(found.Positions[kRight] + alike.RightShift);
                other.Rings[kRight] = WrapLetterIndex(found.Rings[kRight] + alike.RightShift);
                other.Rings[kMiddle] = WrapLetterIndex(found.Rings[kMiddle] - alike.MiddleShift);
                Fill(other);
                Refine(other, locked, false);
            }
        });
    }

    // The carries the middle rotor takes from just past its (first) notch before it reaches a
    // notch again and double-steps: 25, or 12 for a rotor with two.
    std::size_t QuietCarries() const {
        const RotorPaths& middle = wheels_.Rotor(RotorSlot::Middle);
        const int start = middle.Notch1 + 1;
        return static_cast<std::size_t>(
            std::min(WrapLetter(middle.Notch1 - start), WrapLetter(middle.Notch2 - start)));
    }

    // The presses of the crib at which the middle rotor double-steps from `start`, the right
    // rotor carrying it on at `carries`. The middle rotor moves only on a carry and on the
    // press after the carry that brings it to a notch (or on the first, from a notch).
    std::vector<int> DoubleStepsInCrib(int start, const std::vector<int>& carries, int offset,
                                       int length) const {
        const RotorPaths& middle = wheels_.Rotor(RotorSlot::Middle);
        std::vector<int> presses;
        int at = WrapLetter(start);
        const auto doubleStep = [&](int press) {
            if (press >= offset) presses.push_back(press);
            at = at == kLetters - 1 ? 0 : at + 1;
        };
        const bool fromNotch = middle.AtNotch(at);
        if (fromNotch) doubleStep(0);
        for (const int carry : carries) {
            if (carry == 0 && fromNotch) continue;  // one move for both
            at = at == kLetters - 1 ? 0 : at + 1;
            if (middle.AtNotch(at) && carry + 1 < offset + length) doubleStep(carry + 1);
        }
        return presses;
    }

    // Beside the start just past the notch, the starts of the middle rotor that give the crib
    // other double steps: one start for each way they fall in the crib. A double step before
    // the crib only moves the left offset, which other units try. With one notch these are the
    // starts that bring a double step into the crib; with two, every start double-steps within
    // 13 carries, and the start just past the notch may have one in the crib where another has
    // none.
    std::vector<int> DoubleStepStarts(const std::vector<int>& carries, int offset,
                                      int length) const {
        const int quiet = wheels_.Rotor(RotorSlot::Middle).Notch1 + 1;
        std::vector<std::vector<int>> patterns{DoubleStepsInCrib(quiet, carries, offset, length)};
        std::vector<int> starts;
        for (int n = 1; n < kLetters; ++n) {
            std::vector<int> pattern = DoubleStepsInCrib(quiet + n, carries, offset, length);
            if (std::find(patterns.begin(), patterns.end(), pattern) != patterns.end()) continue;
            patterns.push_back(std::move(pattern));
            starts.push_back(WrapLetter(quiet + n));
        }
        return starts;
    }

    void RunCrib() {
        const std::vector<std::uint8_t>& crib = owner_.options_.Crib;
        const int offset = unit_.Offset, length = static_cast<int>(crib.size());
        const Menu menu = BuildMenu(owner_.cipher_, crib, offset);
        PartialPlugs known;
        known.fill(kUnknown);
        for (int i = 0; i < kLetters; ++i) {
            if (base_.Plugs[i] != i) known[i] = base_.Plugs[i];
        }
        const std::vector<LetterIndex> rightPositions = owner_.CribRightPositions();
        const std::vector<LetterIndex> rightRings = owner_.CribRightRings();
        const bool middleTimingFree = RingFree(kMiddle);
        const int notch = wheels_.Rotor(RotorSlot::Middle).Notch1;
        const RotorPaths& rightRotor = wheels_.Rotor(RotorSlot::Right);
        Stepping stepping;
        std::vector<const Row*> span;
        // A right position whose carries all come before the crib's second letter or after its
        // last leaves the crib's stepping as it is: every such position gives the crib the same
        // scramblers as the first of them, with the ring and the middle offset moved. Only the
        // first is tested, and its stops are completed for the others as well. (From 650
        // letters on a double step may come before the crib, and each position is tested.)
        std::vector<bool> sameAsFirstQuiet(kLetters, false);
        int firstQuiet = -1;
        std::vector<Alike> alikes;
        const std::vector<Alike> none;
        // The key presses up to the crib's end at which the right rotor, from each start,
        // carries the middle one on.
        std::array<std::vector<int>, kLetters> carriesFrom;
        for (int p = 0; p < kLetters; ++p) {
            for (int k = 0, at = p; k < offset + length;
                 ++k, at = at == kLetters - 1 ? 0 : at + 1) {
                if (rightRotor.AtNotch(at)) carriesFrom[p].push_back(k);
            }
        }
        const std::size_t mostCarries =
            std::max_element(carriesFrom.begin(), carriesFrom.end(),
                             [](const auto& a, const auto& b) { return a.size() < b.size(); })
                ->size();
        if (middleTimingFree && rightPositions.size() == kLetters &&
            rightRings.size() == kLetters && mostCarries < QuietCarries()) {
            int firstBefore = 0;
            for (int p = 0; p < kLetters; ++p) {
                const std::vector<int>& carries = carriesFrom[p];
                const bool quiet =
                    std::all_of(carries.begin(), carries.end(), [&](int k) { return k <= offset; });
                if (!quiet) continue;
                const int before = static_cast<int>(carries.size());
                if (firstQuiet < 0) {
                    firstQuiet = p;
                    firstBefore = before;
                } else {
                    sameAsFirstQuiet[p] = true;
                    alikes.push_back({p - firstQuiet, firstBefore - before});
                }
            }
        }
        std::array<std::vector<int>, kLetters> doubleStepStarts;
        for (int p = 0; middleTimingFree && p < kLetters; ++p) {
            doubleStepStarts[p] = DoubleStepStarts(carriesFrom[p], offset, length);
        }
        const std::vector<SlotChoice> middles = owner_.ScanChoices(kMiddle);
        const std::size_t rows = middles.size() * rightPositions.size();
        std::size_t looked = 0;
        for (const SlotChoice& middle : middles) {
            for (LetterIndex rightPosition : rightPositions) {
                if (Stopped()) return;
                ++looked;
                ReportDone(static_cast<double>(looked - 1) / static_cast<double>(rows));
                owner_.settingsTried_ += rightRings.size();
                CrackKey key = WithChoices(middle, {rightPosition, 0});
                if (!middleTimingFree) {
                    Simulate(key, offset, length, stepping);
                    TestRightRings(key, stepping, rightRings, menu, known, span);
                    continue;
                }
                // The middle offset is what the scan gives; its turnover only matters where it
                // makes the left rotor step before or inside the crib. Start just past the notch,
                // where the middle rotor moves only on the right rotor's carries for the next 25
                // of them (650 letters, so also for a crib far into the text; 12 for a rotor
                // with two notches), then try each start that brings a double step into the crib.
                const int middleOffset = middle.Position;
                const auto atStart = [&](int start) {
                    key.Positions[kMiddle] = WrapLetterIndex(start);
                    key.Rings[kMiddle] = WrapLetterIndex(start - middleOffset);
                };
                atStart(notch + 1);
                if (!sameAsFirstQuiet[rightPosition]) {
                    Simulate(key, offset, length, stepping);
                    TestRightRings(key, stepping, rightRings, menu, known, span,
                                   rightPosition == firstQuiet ? alikes : none);
                }
                for (int start : doubleStepStarts[rightPosition]) {
                    atStart(start);
                    Simulate(key, offset, length, stepping);
                    TestRightRings(key, stepping, rightRings, menu, known, span);
                }
            }
        }
    }

    Codebreaker& owner_;
    const Unit unit_;
    WheelSet wheels_;
    TurnoverScan turnovers_;
    PlugClimber climber_;
    std::vector<std::uint8_t> paths_;
    std::vector<std::uint8_t> entering_;  // the cipher letters through the known plugboard
    std::mt19937_64 random_;
    bool ringsKnown_ = false;
    bool plugsKnown_ = false;
    CrackKey base_;
    std::vector<Candidate> best_;     // best first
    std::vector<Candidate> refined_;  // every key the unit refined
    std::optional<CrackKey> leader_;  // the first stage's best setting
    bool finalStage_ = false;
    std::uint64_t reported_ = 0;         // the unit's work counted so far
    std::deque<Scramblers> scramblers_;  // a deque: the spans point into it while it grows
    std::array<std::int16_t, kLetters * kLetters> scramblerBlock_;
};

Codebreaker::Codebreaker(const ComponentCatalogue& catalogue, std::vector<std::uint8_t> cipher,
                         SearchOptions options)
    : catalogue_(catalogue),
      cipher_(std::move(cipher)),
      options_(std::move(options)),
      model_(LoadLanguage(options_.TextLanguage)) {
    BuildUnits();
    resumedUnits_.assign(MineCount(), false);
    if (options_.Resume && options_.Resume->Round == options_.Round) TakeResumed(*options_.Resume);
    if (Staged()) Pool(options_.EarlierRefined);
}

Codebreaker::~Codebreaker() {
    Stop();
    Wait();
}

void Codebreaker::BuildUnits() {
    constexpr std::size_t kShortest = 3;
    if (cipher_.size() < kShortest) return;
    const KnownParts& known = options_.Known;
    offsets_ = {-1};
    if (!options_.Crib.empty()) {
        offsets_.clear();
        if (options_.CribOffset) {
            if (CribFits(cipher_, options_.Crib, *options_.CribOffset))
                offsets_.push_back(*options_.CribOffset);
        } else {
            for (int o = 0; o + options_.Crib.size() <= cipher_.size(); ++o) {
                if (CribFits(cipher_, options_.Crib, o)) offsets_.push_back(o);
            }
        }
    }
    const std::vector<std::int16_t> rotors =
        options_.RotorChoices.empty() ? SearchedRotors(options_.Model) : options_.RotorChoices;
    if (known.Rotors) {
        orders_.push_back(*known.Rotors);
    } else {
        for (std::int16_t l : rotors) {
            for (std::int16_t m : rotors) {
                for (std::int16_t r : rotors) {
                    if (l == m || m == r || l == r) continue;
                    PerSlot<std::int16_t> order{};
                    order[kLeft] = l;
                    order[kMiddle] = m;
                    order[kRight] = r;
                    orders_.push_back(order);
                }
            }
        }
    }
    const std::vector<ModelReflector> reflectors =
        known.Reflector                     ? std::vector<ModelReflector>{*known.Reflector}
        : options_.ReflectorChoices.empty() ? SearchedReflectors(options_.Model)
                                            : options_.ReflectorChoices;
    reflectors_ = UnitReflectors(options_.Model, reflectors, known.ThinWheel);
    if (known.Rings) {
        for (LetterIndex p : known.Positions[kLeft]
                                 ? std::vector<LetterIndex>{*known.Positions[kLeft]}
                                 : AllLetters()) {
            lefts_.push_back({p, (*known.Rings)[kLeft]});
        }
    } else if (known.Positions[kLeft]) {
        for (LetterIndex r : AllLetters()) lefts_.push_back({*known.Positions[kLeft], r});
    } else {
        // Without a turnover to watch, the left ring only moves the wiring as the position does.
        for (LetterIndex p : AllLetters()) lefts_.push_back({p, 0});
    }
    unitCount_ = offsets_.size() * orders_.size() * reflectors_.size() * lefts_.size();

    // What the search chooses from: the crib's place, the wheels, the middle and right rotors'
    // positions and rings (the left ring only matters with a known position), and the cables
    // not given, of the ten a day's key has.
    double settings = static_cast<double>(unitCount_);
    for (const int slot : {kMiddle, kRight}) {
        if (!known.Positions[slot]) settings *= kLetters;
        if (!known.Rings) settings *= kLetters;
    }
    constexpr int kDayCables = 10;
    int freeLetters = 0;
    for (int i = 0; i < kLetters; ++i) freeLetters += known.Plugs[i] == i ? 1 : 0;
    const int cables = std::min(kDayCables - CableCount(known.Plugs), freeLetters / 2);
    double boards = 1;  // free letters choose 2c of them, paired: n! / ((n-2c)! c! 2^c)
    for (int c = 0; c < std::max(0, cables); ++c) {
        boards *= static_cast<double>((freeLetters - 2 * c) * (freeLetters - 2 * c - 1)) /
                  (2.0 * (c + 1));
    }
    searchBits_ = std::log2(std::max(1.0, settings)) + std::log2(boards);
}

std::vector<Codebreaker::SlotChoice> Codebreaker::ScanChoices(int slot, int phases) const {
    std::vector<SlotChoice> choices;
    const KnownParts& known = options_.Known;
    const std::optional<LetterIndex> position = known.Positions[slot];
    if (known.Rings) {
        for (LetterIndex p : LettersOr(position)) choices.push_back({p, (*known.Rings)[slot]});
    } else if (position) {
        for (LetterIndex r : AllLetters()) choices.push_back({*position, r});
    } else {
        // Each round of a long walk starts the right ring one further from each phase; the
        // quick search's second slice of a short text halfway between the phases.
        const bool betweenPhases = options_.Slice == 1 && !options_.LongMode &&
                                   CipherLength() < kShortestForDoubleStepSlice;
        const int shift =
            slot == kRight ? options_.Round + (betweenPhases ? kLetters / (2 * phases) : 0) : 0;
        for (int phase = 0; phase < phases; ++phase) {
            const auto ring = WrapLetterIndex(phase * kLetters / phases + shift);
            for (LetterIndex p : AllLetters()) choices.push_back({p, ring});
        }
    }
    return choices;
}

std::vector<LetterIndex> Codebreaker::CribRightPositions() const {
    return LettersOr(options_.Known.Positions[kRight]);
}

std::vector<LetterIndex> Codebreaker::CribRightRings() const {
    const std::optional<PerSlot<LetterIndex>>& rings = options_.Known.Rings;
    return LettersOr(rings ? std::optional<LetterIndex>((*rings)[kRight]) : std::nullopt);
}

std::uint64_t Codebreaker::SettingCount() const {
    // Every middle choice of the first stage and of the bombe has as many entries as the
    // position and ring the scan takes when both are free, past the notch or not.
    // With the whole plugboard known, every right ring is read, not a few turnover starts.
    const bool wholePlugboard = CableCount(options_.Known.Plugs) >= kWholePlugboardCables;
    const int rightPhases = wholePlugboard ? kLetters : RightTurnoverStarts(CipherLength());
    const std::size_t middles = ScanChoices(kMiddle).size();
    const std::size_t rights = options_.Crib.empty()
                                   ? ScanChoices(kRight, rightPhases).size()
                                   : CribRightPositions().size() * CribRightRings().size();
    return static_cast<std::uint64_t>(MineCount()) * middles * rights;
}

Codebreaker::Unit Codebreaker::UnitAt(std::size_t index) const {
    std::size_t rest = index;
    const SlotChoice left = lefts_[rest % lefts_.size()];
    rest /= lefts_.size();
    const UnitReflector reflector = reflectors_[rest % reflectors_.size()];
    rest /= reflectors_.size();
    const PerSlot<std::int16_t> order = orders_[rest % orders_.size()];
    rest /= orders_.size();
    return {index, offsets_[rest], order, reflector, left};
}

bool Codebreaker::HoldsTracedKey(const Unit& unit) const {
    const CrackKey& key = *options_.Traced;
    return unit.Offset < 0 && unit.Rotors == key.Rotors && unit.Reflector == UnitReflectorOf(key) &&
           WrapLetter(unit.Left.Position - unit.Left.Ring) ==
               WrapLetter(key.Positions[kLeft] - key.Rings[kLeft]);
}

std::vector<std::uint8_t> Codebreaker::Plaintext(const CrackKey& key) const {
    MachineState machine;
    InitMachineTables(machine);
    InstallKey(key, machine);
    std::vector<std::uint8_t> plain(cipher_.size());
    EncipherBatch(machine, cipher_.data(), plain.data(), plain.size());
    return plain;
}

void Codebreaker::Traces(const TraceReport& report) {
    const std::lock_guard lock(traceMutex_);
    trace_ = report;
}

TraceReport Codebreaker::Trace() const {
    const std::lock_guard lock(traceMutex_);
    return trace_;
}

std::size_t Codebreaker::MineCount() const {
    const auto count = static_cast<std::size_t>(std::max(1, options_.ShardCount));
    const auto shard = static_cast<std::size_t>(options_.Shard);
    return unitCount_ > shard ? (unitCount_ - shard + count - 1) / count : 0;
}

namespace {

// The best wrong key's text stands above letters drawn at random by about
// kWrongKeyRise * sqrt(bits / letters) trigram levels: the best of 2^bits tries, each text's
// level spread as one over the square root of its length. Measured on the best keys of whole
// searches without a true key (random letters, and a real cipher text under a wrong machine),
// E-Stecker stage included: 26 searches, quick and long mode, of 56 to 86 bits at 100 to 700
// letters rose by 25.2 to 28.6 times that root (at most 39.9 at 100 letters, 32.2 at 232, 24.7
// at 700). A found key must clear the rise of 28 by kFoundMargin, which keeps it 2.7 levels or
// more above them all.
constexpr double kWrongKeyRise = 28;
constexpr double kFoundMargin = 3;
// A crib letter is all its own: log2 26 bits.
constexpr double kCribLetterBits = 4.70;

}  // namespace

double Codebreaker::FreeBits() const {
    return std::max(0.0, searchBits_ - static_cast<double>(options_.Crib.size()) * kCribLetterBits);
}

int Codebreaker::LettersNeeded() const {
    // Where the best wrong key comes within a few levels of what a right key's text scores.
    const double room = model_.MeanTrigramLevel - model_.UniformTrigramLevel - 2 * kFoundMargin;
    const double letters = FreeBits() * kWrongKeyRise * kWrongKeyRise / (room * room);
    return std::max(3,
                    static_cast<int>(options_.Crib.size()) + static_cast<int>(std::ceil(letters)));
}

double Codebreaker::PlausibleLevel() const {
    const double length = std::max<double>(1, static_cast<double>(cipher_.size()));
    const double wrong =
        model_.UniformTrigramLevel + kWrongKeyRise * std::sqrt(FreeBits() / length);
    // A crib's stops are climbed from a board the bombe fixed, whose wrong keys the bound
    // of the whole search does not describe: they keep the language's own floor.
    if (!options_.Crib.empty()) return std::max(model_.PlausibleLevel(), wrong + kFoundMargin);
    return wrong + kFoundMargin;
}

void Codebreaker::Start() {
    started_ = std::chrono::steady_clock::now();
    unsigned threads = options_.Threads;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(
        std::min<std::size_t>(threads, std::max<std::size_t>(1, MineCount())));
    workersLeft_ = threads;
    unitWorkersLeft_ = threads;
    try {
        for (unsigned t = 0; t < threads; ++t) workers_.emplace_back([this] { Work(); });
    } catch (...) {
        // No thread could be made: the ones running stop, and the search is finished.
        workersLeft_ -= threads - static_cast<unsigned>(workers_.size());
        Stop();
        Wait();
        throw;
    }
}

void Codebreaker::Work() {
    try {
        while (!stop_.load()) {
            const std::size_t next = nextUnit_.fetch_add(1);
            if (next >= MineCount()) break;
            const auto shardCount = static_cast<std::size_t>(std::max(1, options_.ShardCount));
            const Unit unit = UnitAt(next * shardCount + static_cast<std::size_t>(options_.Shard));
            // A resumed run's progress counts only the units it has left.
            if (resumedUnits_[next]) continue;
            if (options_.Traced && !HoldsTracedKey(unit)) {
                workDone_ += kUnitWork;
                continue;
            }
            UnitRun run(*this, unit);
            run.Run();
        }
        RunESteckerStage();
    } catch (...) {
        // An exception may not leave a thread: it is kept for the caller and ends the search.
        {
            const std::lock_guard lock(failureMutex_);
            if (!failure_) failure_ = std::current_exception();
        }
        Stop();
    }
    if (--workersLeft_ == 0) {
        seconds_ =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        const std::lock_guard lock(finishedMutex_);
        finished_.notify_all();
    }
}

void Codebreaker::Stop() {
    const std::lock_guard lock(poolMutex_);
    stop_ = true;
    poolReady_.notify_all();
}

bool Codebreaker::Staged() const {
    return options_.Crib.empty() && !options_.Traced && options_.ESteckerSettings > 0 &&
           CableCount(options_.Known.Plugs) < kWholePlugboardCables;
}

bool Codebreaker::Conclude() {
    if (Staged()) concluding_ = true;
    return Staged();
}

namespace {

// A key's wheel setting as a text: the key without its cables.
std::string SettingLine(CrackKey key) {
    key.Plugs = IdentityPlugboard();
    return KeyLine(key);
}

}  // namespace

void Codebreaker::Pool(const std::vector<Candidate>& refined) {
    const std::lock_guard lock(poolMutex_);
    // Each pooled setting's line once, not once for every candidate offered.
    std::map<std::string, std::size_t> placeOf;
    for (std::size_t k = 0; k < pool_.size(); ++k) placeOf.emplace(SettingLine(pool_[k].Key), k);
    for (const Candidate& candidate : refined) {
        const auto [place, added] = placeOf.emplace(SettingLine(candidate.Key), pool_.size());
        if (added) {
            pool_.push_back(candidate);
        } else if (Better(candidate, pool_[place->second])) {
            pool_[place->second] = candidate;
        }
    }
    // The best of each setting stays, so trimming to the best leaves the same pool whatever
    // order the units end in.
    const std::size_t keep = std::max<std::size_t>(1, StageSettings());
    if (pool_.size() > 2 * keep) {
        std::sort(pool_.begin(), pool_.end(),
                  [](const Candidate& a, const Candidate& b) { return Better(a, b); });
        pool_.resize(keep);
    }
}

std::vector<Candidate> Codebreaker::Refined() const {
    const std::lock_guard lock(poolMutex_);
    return pool_;
}

std::size_t Codebreaker::StageSettings() const {
    if (!options_.WholePassStage) return options_.ESteckerSettings;
    // A setting costs the stage about a quarter of what a unit of 2028 settings costs the first
    // stage and the refine (at 232 letters on the M4: 63 ms against 250 ms), so one for each
    // 2028 settings of the pass keeps it within a quarter of the pass, the units' leaders aside.
    constexpr std::uint64_t kUnitSettings = 2028;
    return static_cast<std::size_t>(std::min<std::uint64_t>(
        options_.ESteckerSettings, std::max<std::uint64_t>(1, SettingCount() / kUnitSettings)));
}

void Codebreaker::Lead(const Unit& unit, const CrackKey& setting) {
    if (!Staged() || !options_.WholePassStage) return;
    const std::lock_guard lock(poolMutex_);
    leaders_.emplace_back(unit.Index, Candidate{setting, 0, 0, {}});
}

void Codebreaker::AddLeaders() {
    // In the order of the units, so that the stage is the same whatever the threads.
    std::sort(leaders_.begin(), leaders_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::set<std::string> pooled;
    for (const Candidate& kept : pool_) pooled.insert(SettingLine(kept.Key));
    for (const auto& [unit, leader] : leaders_) {
        if (pooled.insert(SettingLine(leader.Key)).second) pool_.push_back(leader);
    }
    leaders_.clear();
}

void Codebreaker::RunESteckerStage() {
    if (!Staged()) return;
    {
        std::unique_lock lock(poolMutex_);
        if (--unitWorkersLeft_ == 0) {
            std::sort(pool_.begin(), pool_.end(),
                      [](const Candidate& a, const Candidate& b) { return Better(a, b); });
            if (pool_.size() > StageSettings()) pool_.resize(StageSettings());
            AddLeaders();
            // A quick search whose units ended before the time's last share leaves the stage to
            // the next pass, which takes these settings along with its own; and a key the units
            // found already needs no stage.
            stageRuns_ = (options_.LongMode || options_.WholePassStage || concluding_.load()) &&
                         (finishedBest_.empty() || !Plausible(finishedBest_.front()));
            poolFrozen_ = true;
            stageStarted_ = std::chrono::steady_clock::now();
            poolReady_.notify_all();
        } else {
            poolReady_.wait(lock, [&] { return poolFrozen_ || stop_.load(); });
        }
    }
    while (stageRuns_ && !stop_.load()) {
        const std::size_t next = nextPooled_.fetch_add(1);
        if (next >= pool_.size()) break;
        if (std::binary_search(resumedStage_.begin(), resumedStage_.end(), next)) continue;
        const CrackKey& key = pool_[next].Key;
        UnitRun run(
            *this,
            {0, -1, key.Rotors, UnitReflectorOf(key), {key.Positions[kLeft], key.Rings[kLeft]}});
        const std::optional<Candidate> found = run.RunEStecker(key);
        if (found) Offer(*found);
        const std::lock_guard lock(poolMutex_);
        if (found) Insert(finishedBest_, *found, options_.CandidateCount);
        stageDone_.push_back(next);
    }
}

void Codebreaker::Finish(const Unit& unit, const std::vector<Candidate>& best,
                         const std::vector<Candidate>& refined) {
    const auto shardCount = static_cast<std::size_t>(std::max(1, options_.ShardCount));
    {
        const std::lock_guard lock(poolMutex_);
        unitsDone_.push_back((unit.Index - static_cast<std::size_t>(options_.Shard)) / shardCount);
        for (const Candidate& candidate : best)
            Insert(finishedBest_, candidate, options_.CandidateCount);
    }
    if (Staged()) Pool(refined);
}

int Codebreaker::RoundCount() const {
    const KnownParts& known = options_.Known;
    if (!options_.Crib.empty() || known.Rings || known.Positions[kRight]) return 1;
    const int phases = RightTurnoverStarts(CipherLength());
    return (kLetters + phases - 1) / phases;
}

Candidate Codebreaker::CandidateOf(const CrackKey& key) const {
    const std::vector<std::uint8_t> plain = Plaintext(key);
    const int count = static_cast<int>(plain.size());
    return {key, TrigramScore(model_, plain.data(), count),
            MeanTrigramLevel(model_, plain.data(), count), TextOf(plain)};
}

ResumeState Codebreaker::Snapshot() const {
    ResumeState state;
    state.Round = options_.Round;
    const std::lock_guard lock(poolMutex_);
    state.UnitsDone = unitsDone_;
    std::sort(state.UnitsDone.begin(), state.UnitsDone.end());
    for (const Candidate& candidate : finishedBest_) state.Best.push_back(candidate.Key);
    for (const Candidate& candidate : pool_) state.Pool.push_back(candidate.Key);
    state.StageDone = stageDone_;
    std::sort(state.StageDone.begin(), state.StageDone.end());
    return state;
}

void Codebreaker::TakeResumed(const ResumeState& state) {
    resumedUnits_.assign(MineCount(), false);
    for (std::size_t unit : state.UnitsDone) {
        if (unit < resumedUnits_.size()) resumedUnits_[unit] = true;
    }
    unitsDone_ = state.UnitsDone;
    for (const CrackKey& key : state.Best) {
        const Candidate candidate = CandidateOf(key);
        Insert(finishedBest_, candidate, options_.CandidateCount);
        Insert(best_, candidate, options_.CandidateCount);
    }
    for (const CrackKey& key : state.Pool) pool_.push_back(CandidateOf(key));
    resumedStage_ = state.StageDone;
    stageDone_ = state.StageDone;
}

void Codebreaker::Wait() {
    for (std::thread& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
}

bool Codebreaker::Finished() const {
    return !workers_.empty() && workersLeft_.load() == 0;
}

bool Codebreaker::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(finishedMutex_);
    return finished_.wait_for(lock, timeout, [this] { return Finished(); });
}

std::exception_ptr Codebreaker::Failure() const {
    const std::lock_guard lock(failureMutex_);
    return failure_;
}

std::optional<std::string> Codebreaker::FailureMessage() const {
    const std::exception_ptr failure = Failure();
    if (!failure) return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& caught) {
        return std::string(caught.what());
    } catch (...) {
        return std::string();
    }
}

void Codebreaker::Insert(std::vector<Candidate>& list, const Candidate& candidate,
                         std::size_t most) {
    const std::string line = KeyLine(candidate.Key);
    for (const Candidate& kept : list) {
        if (KeyLine(kept.Key) == line) return;
    }
    const auto place = std::find_if(list.begin(), list.end(),
                                    [&](const Candidate& kept) { return Better(candidate, kept); });
    list.insert(place, candidate);
    if (list.size() > std::max<std::size_t>(1, most)) list.pop_back();
}

void Codebreaker::Offer(const Candidate& candidate) {
    const std::lock_guard lock(bestMutex_);
    Insert(best_, candidate, options_.CandidateCount);
}

std::optional<Candidate> Codebreaker::Best() const {
    const std::lock_guard lock(bestMutex_);
    if (best_.empty()) return std::nullopt;
    return best_.front();
}

std::vector<Candidate> Codebreaker::Candidates() const {
    const std::lock_guard lock(bestMutex_);
    return best_;
}

Progress Codebreaker::CurrentProgress() const {
    Progress progress;
    const auto resumed =
        static_cast<std::size_t>(std::count(resumedUnits_.begin(), resumedUnits_.end(), true));
    const double work = static_cast<double>(MineCount() - resumed) * kUnitWork;
    progress.Fraction =
        work > 0 ? std::min(1.0, static_cast<double>(workDone_.load()) / work) : 1.0;
    if (Finished() && !stop_.load() && !concluding_.load()) progress.Fraction = 1.0;
    progress.SettingsTried = settingsTried_.load();
    progress.Best = Best();
    progress.Running = !workers_.empty() && !Finished();
    progress.Seconds =
        progress.Running
            ? std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count()
            : seconds_.load();
    const std::lock_guard lock(poolMutex_);
    if (poolFrozen_ && stageRuns_) {
        progress.StageSettings = pool_.size();
        progress.StageDone = std::min(stageDone_.size(), pool_.size());
        progress.StageSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - stageStarted_).count();
    }
    return progress;
}

bool Codebreaker::Plausible(const Candidate& candidate) const {
    return !TooShort() && candidate.Level >= PlausibleLevel();
}

}  // namespace vexmal::analysis
