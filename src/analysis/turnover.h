#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/key.h"
#include "analysis/wheels.h"

namespace vexmal::analysis {

// Where the middle rotor moves in a message: the letter of the right rotor's first turnover
// (0..25; it recurs every 26 letters), and after which turnover the middle rotor double-steps
// and takes the left rotor along (0: not within the message). A negative count -n is the
// double step after turnover n of a left rotor that starts one letter back, so that the
// letters after it have the left offset of the setting: a setting sees a double step early in
// the text as well as one late in it.
struct Turnover {
    int First = 0;
    int DoubleStepAfter = 0;

    bool operator==(const Turnover&) const = default;
};

// For one wheel setting given by its rotor offsets (position minus ring) at the start, and one
// plugboard, the index of coincidence under every turnover point and every double step, found
// letter by letter from the one before: moving the turnover one letter earlier changes the
// middle offset of one letter in 26, a double step one turnover earlier changes one turnover's
// letters. A rotor with two notches 13 apart (VI-VIII) turns the next one every 13 letters
// (the right rotor: the turnover point is then 0..12) or double-steps every 12 turnovers (the
// middle rotor, which a double step leaves one past a notch: a double step recurs 12 turnovers
// after the one the turnover names, 25 with one notch, and a setting without one named has its
// first after turnover 12, or 25).
class TurnoverScan {
  public:
    TurnoverScan(const WheelSet& wheels, const std::vector<std::uint8_t>& cipher);

    // Whether the scan follows the wheels' stepping: the right and middle rotors each have one
    // notch, or two 13 apart.
    static bool Follows(const WheelSet& wheels);

    // The cores of the left offset and of its neighbours, which a double step brings or
    // leaves, are kept until the left offset changes.
    void SetLeftOffset(int leftOffset);

    // What a scan may move: the turnover point, the double step, the left rotor one back.
    struct Freedom {
        bool First = true;
        bool DoubleStep = true;
        bool LeftBack = true;
    };

    // The turnover with the highest count of letter pairs, and that count (the same measure as
    // the coincidence climb's). Ties keep the turnover tried first: `start` itself, then no
    // double step.
    Turnover Best(int middleOffset, int rightOffset, const Plugboard& plugs, Turnover start,
                  Freedom freedom, long& pairs);

    // The key positions and rings that give a turnover for the offsets (the left ring stays,
    // its position follows); the middle rotor starts just past its notch when it does not
    // double-step.
    void Apply(const Turnover& turnover, int middleOffset, int rightOffset,
               PerSlot<LetterIndex>& rings, PerSlot<LetterIndex>& positions) const;

    // The turnover that a key gives, with the left offset of the scan.
    Turnover Of(const PerSlot<LetterIndex>& rings, const PerSlot<LetterIndex>& positions) const;

  private:
    const WheelSet& wheels_;
    const std::vector<std::uint8_t>& cipher_;
    // The letters between two turnovers of the right rotor, and the turnovers between two
    // double steps of the middle rotor.
    int rightPeriod_ = kLetters;
    int middlePeriod_ = kLetters;
    int leftOffset_ = -1;
    // cores_[s + 1][m]: left offset plus s (-1 up to the most double steps a message has),
    // middle offset m.
    std::vector<std::array<Row, kLetters>> cores_;
    std::vector<std::uint8_t> entry_;  // the contact each letter enters the core at
};

}  // namespace vexmal::analysis
