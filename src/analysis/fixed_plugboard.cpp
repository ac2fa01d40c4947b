#include "analysis/fixed_plugboard.h"

#include <algorithm>

namespace vexmal::analysis {

FixedPlugboardScan::FixedPlugboardScan(const WheelSet& wheels,
                                       const std::vector<std::uint8_t>& cipher,
                                       const Plugboard& plugs, const LanguageModel& model,
                                       std::size_t kept)
    : wheels_(wheels),
      model_(model),
      keptCount_(kept),
      length_(static_cast<int>(cipher.size())),
      levels_(static_cast<std::size_t>(kLetters) * (cipher.size() + 1)) {
    for (const std::uint8_t letter : cipher) entering_.push_back(plugs[letter]);
    coreEntries_.resize(cipher.size());
    leavingRows_.resize(cipher.size());
    const RotorPaths& right = wheels.Rotor(RotorSlot::Right);
    for (int r = 0; r < kLetters; ++r) {
        for (int y = 0; y < kLetters; ++y) leaving_[r][y] = plugs[right.Inverse[r][y]];
    }
}

void FixedPlugboardScan::SumLevels(int leftOffset, int rightOffset) {
    if (coresLeft_ != leftOffset) {
        for (int m = 0; m < kLetters; ++m) wheels_.FillCore(leftOffset, m, cores_[m]);
        coresLeft_ = leftOffset;
    }
    // What goes into the core at each letter and, by right offset, what comes out of the
    // plugboard for what leaves it: the parts of the path that the middle offset leaves alone.
    const RotorPaths& right = wheels_.Rotor(RotorSlot::Right);
    int r = WrapLetter(rightOffset + 1);  // the right rotor steps before each letter goes through
    for (int i = 0; i < length_; ++i, r = r == kLetters - 1 ? 0 : r + 1) {
        coreEntries_[i] = right.Forward[r][entering_[i]];
        leavingRows_[i] = &leaving_[r];
    }
    std::fill(levels_.begin(), levels_.begin() + kLetters, 0);
    const std::uint8_t* trigrams = model_.Trigrams.data();
    const std::uint8_t* entries = coreEntries_.data();
    const Row* const* leaving = leavingRows_.data();
    const int length = length_;
    for (int m = 0; m < kLetters; ++m) {
        const Row& core = cores_[m];
        std::int32_t* sums = levels_.data() + m;
        const auto plainAt = [&](int i) { return (*leaving[i])[core[entries[i]]]; };
        // The letter two before and the one before, at their places in a trigram's index.
        int twoBefore = 0, oneBefore = 0;
        std::int32_t sum = 0;
        for (int i = 0; i < length; ++i) {
            const int plain = plainAt(i);
            if (i >= 2) sum += trigrams[twoBefore + oneBefore + plain];
            twoBefore = oneBefore * kLetters;
            oneBefore = plain * kLetters;
            sums[kLetters * (i + 1)] = sum;
        }
    }
}

void FixedPlugboardScan::Scan(int leftOffset, int rightOffset,
                              const std::vector<LetterIndex>& rightRings,
                              const std::vector<int>& middleOffsets) {
    if (length_ < 3 || rightRings.empty() || middleOffsets.empty()) return;
    SumLevels(leftOffset, rightOffset);
    const RotorPaths& right = wheels_.Rotor(RotorSlot::Right);
    std::vector<OffsetSetting> best(middleOffsets.size());
    for (std::size_t n = 0; n < middleOffsets.size(); ++n) best[n].Score = -1;
    for (const LetterIndex ring : rightRings) {
        // The middle rotor moves at the letters whose key press finds the right rotor at a
        // notch; between two of them its offset stays.
        carries_.assign(1, 0);
        const int position = WrapLetter(rightOffset + ring);
        const std::array<int, 2> notches{right.Notch1, right.Notch2};
        for (std::size_t n = 0; n < (right.Notch1 == right.Notch2 ? 1u : 2u); ++n) {
            const int first = WrapLetter(notches[n] - position);
            for (int i = first == 0 ? kLetters : first; i < length_; i += kLetters) {
                carries_.push_back(i);
            }
        }
        std::sort(carries_.begin(), carries_.end());
        carries_.push_back(length_);
        // scores[o]: the setting whose middle offset is o at the start, which stretch k reads
        // with offset o + k.
        std::array<std::int32_t, kLetters> scores{};
        int shift = right.AtNotch(position) ? 1 : 0;
        for (std::size_t k = 0; k + 1 < carries_.size(); ++k, shift = (shift + 1) % kLetters) {
            const int from = carries_[k], to = carries_[k + 1];
            // Only the trigrams wholly inside the stretch.
            const std::int32_t* end = levels_.data() + kLetters * to;
            const std::int32_t* begin = levels_.data() + kLetters * std::min(from + 2, to);
            const int unwrapped = kLetters - shift;
            for (int o = 0; o < unwrapped; ++o) scores[o] += end[o + shift] - begin[o + shift];
            for (int o = unwrapped; o < kLetters; ++o) {
                scores[o] += end[o - unwrapped] - begin[o - unwrapped];
            }
        }
        for (std::size_t n = 0; n < middleOffsets.size(); ++n) {
            if (scores[middleOffsets[n]] > best[n].Score) {
                best[n] = {rightOffset, ring, middleOffsets[n], scores[middleOffsets[n]]};
            }
        }
    }
    for (const OffsetSetting& setting : best) Keep(setting);
}

void FixedPlugboardScan::Keep(const OffsetSetting& setting) {
    if (kept_.size() >= keptCount_ && setting.Score <= kept_.back().Score) return;
    const auto place = std::upper_bound(
        kept_.begin(), kept_.end(), setting.Score,
        [](long score, const OffsetSetting& other) { return score > other.Score; });
    kept_.insert(place, setting);
    if (kept_.size() > keptCount_) kept_.pop_back();
}

}  // namespace vexmal::analysis
