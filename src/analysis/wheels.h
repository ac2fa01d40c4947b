#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/machine.h"

namespace vexmal::analysis {

using Row = std::array<std::uint8_t, kLetters>;

// One rotor's two paths by offset (position minus ring): through[offset][contact].
struct RotorPaths {
    std::array<Row, kLetters> Forward{};
    std::array<Row, kLetters> Inverse{};
    int Notch1 = 0;
    int Notch2 = 0;

    bool AtNotch(int position) const { return position == Notch1 || position == Notch2; }
};

// Rotor positions at one key press, as the machine steps them.
struct Stand {
    PerSlot<int> Positions{};
};

// The three rotors and the reflector of one wheel order, laid out for the codebreaker's inner
// loops: a letter's path at a key press is three loads once the middle-left-reflector part of
// the path (the core) is known for the left and middle offsets.
class WheelSet {
  public:
    WheelSet(const ComponentCatalogue& catalogue, const PerSlot<std::int16_t>& rotors,
             const Displacements& reflector);

    const RotorPaths& Rotor(RotorSlot slot) const { return rotors_[ControlIndex(slot)]; }

    // The core for the left and middle offsets: the contact a signal entering the middle rotor
    // at x comes back out at.
    void FillCore(int leftOffset, int middleOffset, Row& core) const;

    // One key press: the double step of the middle rotor, else the right rotor's turnover,
    // and always the right rotor.
    void Step(Stand& stand) const {
        int& left = stand.Positions[ControlIndex(RotorSlot::Left)];
        int& middle = stand.Positions[ControlIndex(RotorSlot::Middle)];
        int& right = stand.Positions[ControlIndex(RotorSlot::Right)];
        const auto next = [](int p) { return p == kLetters - 1 ? 0 : p + 1; };
        if (Rotor(RotorSlot::Middle).AtNotch(middle)) {
            middle = next(middle);
            left = next(left);
        } else if (Rotor(RotorSlot::Right).AtNotch(right)) {
            middle = next(middle);
        }
        right = next(right);
    }

    // `presses` key presses at once: the right rotor jumps from one turnover to the next.
    void Advance(Stand& stand, int presses) const {
        const RotorPaths& right = Rotor(RotorSlot::Right);
        const RotorPaths& middle = Rotor(RotorSlot::Middle);
        int& r = stand.Positions[ControlIndex(RotorSlot::Right)];
        while (presses > 0) {
            if (middle.AtNotch(stand.Positions[ControlIndex(RotorSlot::Middle)]) ||
                right.AtNotch(r)) {
                Step(stand);
                --presses;
                continue;
            }
            const int untilNotch = std::min((right.Notch1 - r + kLetters) % kLetters,
                                            (right.Notch2 - r + kLetters) % kLetters);
            const int jump = std::min(presses, untilNotch);
            r = (r + jump) % kLetters;
            presses -= jump;
        }
    }

    // The whole path (without plugboard) at each of `count` key presses from the start
    // positions: paths[26 * i + x] is where letter x comes out at press i.
    void FillPaths(const PerSlot<LetterIndex>& rings, const PerSlot<LetterIndex>& positions,
                   int count, std::uint8_t* paths) const;
    // The same for one letter a press: only paths[26 * i + letters[i]] is written, all that a
    // text read through a fixed plugboard needs.
    void FillPathsOf(const PerSlot<LetterIndex>& rings, const PerSlot<LetterIndex>& positions,
                     const std::uint8_t* letters, int count, std::uint8_t* paths) const;

  private:
    // fillRow(i, right forward, core, right inverse) for each of `count` presses.
    template <typename FillRow>
    void ForEachPress(const PerSlot<LetterIndex>& rings, const PerSlot<LetterIndex>& positions,
                      int count, FillRow&& fillRow) const;

    std::array<RotorPaths, 3> rotors_;
    Row reflector_{};
};

}  // namespace vexmal::analysis
