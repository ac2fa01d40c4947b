#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/key.h"
#include "analysis/language.h"

namespace vexmal::analysis {

// What a plugboard is judged by: the index of coincidence (as the count of letter pairs, which
// finds cables before the text reads), then bigram and trigram levels.
enum class Measure { Coincidence, Bigrams, Trigrams };

// Light moves only add, remove or move one cable; full moves also exchange two cables' ends.
enum class Moves { Light, Full };

using LetterSet = std::array<bool, kLetters>;
using LetterCounts = std::array<int, kLetters>;

// The index of coincidence as the count of ordered pairs of equal letters.
long LetterPairs(const LetterCounts& seen);

// Hill climbing of the plugboard for one wheel setting. The setting is given as its paths
// (WheelSet::FillPaths); a letter deciphers as plugs[path[plugs[cipher]]].
class PlugClimber {
  public:
    PlugClimber(const std::vector<std::uint8_t>& cipher, const LanguageModel& model);

    // Called again whenever the paths behind the pointer are refilled.
    void SetPaths(const std::uint8_t* paths) {
        paths_ = paths;
        pathsChanged_ = true;
    }
    int Length() const { return static_cast<int>(cipher_.size()); }

    void Decipher(const Plugboard& plugs, std::uint8_t* plain) const;
    long Score(Measure measure, const Plugboard& plugs);

    // Tries every pair of free letters (in the order given) with the moves that add, remove
    // or exchange a cable, keeps each change that raises the score, and goes round again
    // until a pass changes nothing or maxPasses are done. Locked letters keep their cables.
    // Returns the final score.
    long Climb(Measure measure, Plugboard& plugs, const LetterSet& locked,
               const std::array<std::uint8_t, kLetters>& order, int maxPasses,
               Moves moves = Moves::Full);

    // On the index of coincidence only: up to `steps` times, takes the best of all light moves
    // of the free letters while it raises the count. Taking the strongest cables first keeps
    // a later climb from building on a weak wrong one. Returns the final count.
    long SteepestSteps(Plugboard& plugs, const LetterSet& locked, int steps);
    // Up to `steps` times, takes the best of all moves of the free letters that leave at most
    // maxCables cables while it raises the score. Returns the final score.
    long SteepestClimb(Measure measure, Plugboard& plugs, const LetterSet& locked, int steps,
                       int maxCables, Moves moves = Moves::Full);

    ~PlugClimber();

    // Boards scored by the climbs so far: the codebreaker's unit of work.
    std::uint64_t Trials() const { return trials_; }

  private:
    class CoincidenceDelta;
    template <typename Reset, typename Try>
    long SteepestWith(Plugboard& plugs, const LetterSet& locked, int steps, int maxCables,
                      Moves moveSet, Reset&& reset, Try&& tryBoard);
    template <typename Reset, typename Try>
    long ClimbWith(Plugboard& plugs, const LetterSet& locked,
                   const std::array<std::uint8_t, kLetters>& order, int maxPasses, Moves moveSet,
                   Reset&& reset, Try&& tryBoard);
    long ScoreText(Measure measure, const std::uint8_t* plain) const;
    // Whether the text is short enough for the coincidence climb's table of counts.
    bool CountsCoincidences() const;
    CoincidenceDelta& Delta();

    std::vector<std::uint8_t> cipher_;
    const LanguageModel& model_;
    const std::uint8_t* paths_ = nullptr;
    bool pathsChanged_ = false;
    std::vector<std::uint8_t> plain_;
    std::unique_ptr<CoincidenceDelta> delta_;
    std::uint64_t trials_ = 0;
};

// Ostwald and Weierud's partial exhaustion of the plugboard at one wheel setting: from each of
// E's 26 partners (E unplugged too), cables added greedily by the index of coincidence, at most
// `cables` in all, a steepest trigram climb within as many, and the removal of cables whose removal
// raises the trigram score. The most frequent letter is nearly always right when its cable is, and
// the rest of the board then shows through. Leaves the best board in `plugs`; returns its trigram
// score.
long EStecker(PlugClimber& climber, Plugboard& plugs, const LetterSet& locked, int cables);

}  // namespace vexmal::analysis
