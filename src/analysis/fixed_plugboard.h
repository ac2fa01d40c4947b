#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/key.h"
#include "analysis/language.h"
#include "analysis/wheels.h"

namespace vexmal::analysis {

// A wheel setting by its offsets (position minus ring) at the first letter and the right ring,
// which places the middle rotor's steps in the text.
struct OffsetSetting {
    int RightOffset = 0;
    LetterIndex RightRing = 0;
    int MiddleOffset = 0;
    long Score = 0;  // trigram levels inside the stretches of one middle offset
};

// The first stage of a search with the whole plugboard known: nothing is climbed, so a setting
// is judged by its text alone. For one left offset and one right offset the trigram levels of
// the text under each of the 26 middle offsets are summed along the letters, 26 decipherments;
// each of the 676 pairs of right ring and middle offset then costs one difference of those sums
// per stretch between two steps of the middle rotor.
class FixedPlugboardScan {
  public:
    FixedPlugboardScan(const WheelSet& wheels, const std::vector<std::uint8_t>& cipher,
                       const Plugboard& plugs, const LanguageModel& model, std::size_t kept);

    // Scores the right rings with the middle offsets, the middle rotor moving on each carry of
    // the right one and never double-stepping, and keeps the best settings: for each right and
    // middle offset its best ring, and the `kept` best of those, best first.
    void Scan(int leftOffset, int rightOffset, const std::vector<LetterIndex>& rightRings,
              const std::vector<int>& middleOffsets);

    const std::vector<OffsetSetting>& Kept() const { return kept_; }

  private:
    void SumLevels(int leftOffset, int rightOffset);
    void Keep(const OffsetSetting& setting);

    const WheelSet& wheels_;
    const LanguageModel& model_;
    std::vector<std::uint8_t> entering_;  // each cipher letter through the plugboard
    std::size_t keptCount_;
    int length_;
    int coresLeft_ = -1;
    std::array<Row, kLetters> cores_{};  // by middle offset, for coresLeft_
    // By right offset: the letter that comes out of the plugboard for each contact that leaves
    // the core.
    std::array<Row, kLetters> leaving_{};
    std::vector<std::uint8_t> coreEntries_;  // by letter, for the right offset summed
    std::vector<const Row*> leavingRows_;
    // levels_[26 * i + m]: the levels of the trigrams ending before letter i, each read with
    // middle offset m throughout.
    std::vector<std::int32_t> levels_;
    std::vector<int> carries_;  // the letters at which the middle rotor moves
    std::vector<OffsetSetting> kept_;
};

}  // namespace vexmal::analysis
