/*
 * Turns rotor wirings and a reflector into tables of exit contacts by offset and entry contact,
 * then chains them into a letter's path at successive key presses. The constructor fills the
 * tables; the two path fillers only read them, through one shared stepping loop that differs
 * between them just in what it writes per press. That loop steps its own copy of the start
 * positions, so no call leaves a trace for the next.
 */
#include "analysis/wheels.h"

#include "core/models.h"

namespace vexmal::analysis {
namespace {

// The wiring is stored as displacements, so the exit is the entry contact plus the displacement at
// the shifted contact. With offset 3 and x = 25, k is 28 % 26 = 2; a displacement of 4 there gives
// 29 % 26 = 3.
RotorPaths PathsOf(const RotorWiring& rotor) {
    RotorPaths paths;
    for (int offset = 0; offset < kLetters; ++offset) {
        for (int x = 0; x < kLetters; ++x) {
            const int k = (offset + x) % kLetters;
            paths.Forward[offset][x] = static_cast<std::uint8_t>((x + rotor.Forward[k]) % kLetters);
            paths.Inverse[offset][x] = static_cast<std::uint8_t>((x + rotor.Inverse[k]) % kLetters);
        }
    }
    // Notches stay positions, not offsets: stepping compares them before any ring is subtracted.
    paths.Notch1 = LetterToIndex(rotor.Notch1);
    paths.Notch2 = LetterToIndex(rotor.Notch2);
    return paths;
}

}  // namespace

WheelSet::WheelSet(const ComponentCatalogue& catalogue, const PerSlot<std::int16_t>& rotors,
                   const Displacements& reflector) {
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int number = rotors[ControlIndex(slot)];
        // The naval rotors VI-VIII are the core's, not the catalogue's.
        const RotorWiring* wiring = catalogue.Rotor(number);
        const std::optional<RotorWiring> naval = wiring ? std::nullopt : HistoricalRotor(number);
        // A number found in neither place leaves zeroed tables, which send every contact to 0.
        rotors_[ControlIndex(slot)] = wiring  ? PathsOf(*wiring)
                                      : naval ? PathsOf(*naval)
                                              : RotorPaths{};
    }
    for (int x = 0; x < kLetters; ++x) {
        reflector_[x] = static_cast<std::uint8_t>((x + reflector[x]) % kLetters);
    }
}

// The right rotor is left out because it moves at every press, while this part holds between
// turnovers. Both offsets index the tables directly and must be in 0..25.
void WheelSet::FillCore(int leftOffset, int middleOffset, Row& core) const {
    const RotorPaths& left = Rotor(RotorSlot::Left);
    const RotorPaths& middle = Rotor(RotorSlot::Middle);
    for (int x = 0; x < kLetters; ++x) {
        const int throughLeft = left.Forward[leftOffset][middle.Forward[middleOffset][x]];
        core[x] = middle.Inverse[middleOffset][left.Inverse[leftOffset][reflector_[throughLeft]]];
    }
}

template <typename FillRow>
void WheelSet::ForEachPress(const PerSlot<LetterIndex>& rings,
                            const PerSlot<LetterIndex>& positions, int count,
                            FillRow&& fillRow) const {
    Stand stand;
    for (int n = 0; n < 3; ++n) stand.Positions[n] = positions[n];
    const auto offset = [&](RotorSlot slot) {
        const int n = ControlIndex(slot);
        return WrapLetter(stand.Positions[n] - rings[n]);
    };
    const RotorPaths& right = Rotor(RotorSlot::Right);
    Row core{};
    // No offset is -1, so the first press always fills the core.
    int coreLeft = -1, coreMiddle = -1;
    for (int i = 0; i < count; ++i) {
        // The rotors move before the contact closes, so press 0 already reads the stepped
        // positions.
        Step(stand);
        const int l = offset(RotorSlot::Left), m = offset(RotorSlot::Middle);
        if (l != coreLeft || m != coreMiddle) {
            FillCore(l, m, core);
            coreLeft = l;
            coreMiddle = m;
        }
        const int r = offset(RotorSlot::Right);
        fillRow(i, right.Forward[r], core, right.Inverse[r]);
    }
}

void WheelSet::FillPaths(const PerSlot<LetterIndex>& rings, const PerSlot<LetterIndex>& positions,
                         int count, std::uint8_t* paths) const {
    ForEachPress(rings, positions, count,
                 [paths](int i, const Row& in, const Row& core, const Row& out) {
                     // The caller provides 26 * count bytes; widening before the product keeps a
                     // long text's index from overflowing an int.
                     std::uint8_t* row = paths + static_cast<std::size_t>(kLetters) * i;
                     for (int x = 0; x < kLetters; ++x) row[x] = out[core[in[x]]];
                 });
}

void WheelSet::FillPathsOf(const PerSlot<LetterIndex>& rings, const PerSlot<LetterIndex>& positions,
                           const std::uint8_t* letters, int count, std::uint8_t* paths) const {
    ForEachPress(rings, positions, count,
                 [paths, letters](int i, const Row& in, const Row& core, const Row& out) {
                     const std::size_t x = letters[i];
                     // The row's other 25 entries keep whatever the buffer held.
                     paths[static_cast<std::size_t>(kLetters) * i + x] = out[core[in[x]]];
                 });
}

}  // namespace vexmal::analysis
