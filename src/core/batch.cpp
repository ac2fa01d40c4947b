#include "core/batch.h"

#include <array>

namespace vexmal {

namespace {

using Row = std::array<std::uint8_t, kLetters>;
using ByPosition = std::array<Row, kLetters>;

// through[p][x]: the contact a signal entering at x leaves by when the rotor stands at p.
void FillRotorTables(const RotorWiring& rotor, ByPosition& forward, ByPosition& inverse) {
    for (int p = 0; p < kLetters; ++p) {
        for (int x = 0; x < kLetters; ++x) {
            const int k = (p + x) % kLetters;
            forward[p][x] = static_cast<std::uint8_t>((x + rotor.Forward[k]) % kLetters);
            inverse[p][x] = static_cast<std::uint8_t>((x + rotor.Inverse[k]) % kLetters);
        }
    }
}

int NotchOf(const std::string& notch) {
    return LetterToIndex(notch);
}

}  // namespace

void EncipherBatch(MachineState& machine, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t count) {
    RotorWiring& left = machine.Installed[ControlIndex(RotorSlot::Left)];
    RotorWiring& middle = machine.Installed[ControlIndex(RotorSlot::Middle)];
    RotorWiring& right = machine.Installed[ControlIndex(RotorSlot::Right)];

    ByPosition leftForward, leftInverse, middleForward, middleInverse, rightForward, rightInverse;
    FillRotorTables(left, leftForward, leftInverse);
    FillRotorTables(middle, middleForward, middleInverse);
    FillRotorTables(right, rightForward, rightInverse);
    Row reflector{};
    for (int x = 0; x < kLetters; ++x) {
        reflector[x] = static_cast<std::uint8_t>((x + machine.ReflectorTable[x]) % kLetters);
    }
    // The plugboard folded into the right rotor's two paths.
    ByPosition entry, exit;
    for (int p = 0; p < kLetters; ++p) {
        for (int x = 0; x < kLetters; ++x) {
            entry[p][x] = rightForward[p][machine.Plugboard[x]];
            exit[p][x] = static_cast<std::uint8_t>(machine.Plugboard[rightInverse[p][x]]);
        }
    }

    const int mNotch1 = NotchOf(middle.Notch1), mNotch2 = NotchOf(middle.Notch2);
    const int rNotch1 = NotchOf(right.Notch1), rNotch2 = NotchOf(right.Notch2);
    int pL = left.Position, pM = middle.Position, pR = right.Position;

    // The middle-left-reflector-left-middle table of each pair of middle and left positions,
    // built the first time the pair comes up: a long text goes round the pairs many times, and
    // the two-notch rotors move the middle one twice as often.
    std::array<Row, kLetters * kLetters> cores;
    std::array<bool, kLetters * kLetters> built{};
    const Row* core = nullptr;
    const auto selectCore = [&] {
        const int pair = pL * kLetters + pM;
        Row& row = cores[pair];
        if (!built[pair]) {
            for (int x = 0; x < kLetters; ++x) {
                const int throughLeft = leftForward[pL][middleForward[pM][x]];
                row[x] = middleInverse[pM][leftInverse[pL][reflector[throughLeft]]];
            }
            built[pair] = true;
        }
        core = &row;
    };
    selectCore();
    const auto wrap = [](int value) { return value == kLetters ? 0 : value; };

    for (std::size_t n = 0; n < count; ++n) {
        const bool middleAtNotch = pM == mNotch1 || pM == mNotch2;
        const bool rightAtNotch = pR == rNotch1 || pR == rNotch2;
        if (middleAtNotch) {
            pM = wrap(pM + 1);
            pL = wrap(pL + 1);
            selectCore();
        } else if (rightAtNotch) {
            pM = wrap(pM + 1);
            selectCore();
        }
        pR = wrap(pR + 1);
        out[n] = exit[pR][(*core)[entry[pR][in[n]]]];
    }

    left.Position = static_cast<std::int16_t>(pL);
    middle.Position = static_cast<std::int16_t>(pM);
    right.Position = static_cast<std::int16_t>(pR);
    machine.NotifyPositionsChanged();
}

}  // namespace vexmal
