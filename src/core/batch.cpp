#include "core/batch.h"

#include <array>

#include "core/stepping.h"

namespace vexmal {

namespace {

using Row = std::array<std::uint8_t, kLetters>;
using ByPosition = std::array<Row, kLetters>;
constexpr int kPairs = kLetters * kLetters;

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

}  // namespace

struct BatchTables {
    // What the tables were built from; positions and notches are read on every call.
    PerSlot<Displacements> Forward{};
    PerSlot<Displacements> Inverse{};
    Displacements Reflector{};
    std::array<LetterIndex, kLetters> Plugboard{};

    ByPosition LeftForward, LeftInverse, MiddleForward, MiddleInverse;
    Row ReflectorThrough;
    // The right rotor's two paths with the plugboard folded in.
    ByPosition Entry, Exit;
    // The middle-left-reflector-left-middle table of each pair of left and middle positions,
    // built the first time the pair comes up: a short text meets few pairs, a long one goes
    // round them many times.
    std::array<Row, kPairs> Cores;
    std::array<bool, kPairs> Built{};

    bool BuiltFor(const MachineState& machine) const {
        for (int slot = 0; slot < 3; ++slot) {
            if (Forward[slot] != machine.Installed[slot].Forward) return false;
            if (Inverse[slot] != machine.Installed[slot].Inverse) return false;
        }
        return Reflector == machine.ReflectorTable && Plugboard == machine.Plugboard;
    }

    void Build(const MachineState& machine) {
        for (int slot = 0; slot < 3; ++slot) {
            Forward[slot] = machine.Installed[slot].Forward;
            Inverse[slot] = machine.Installed[slot].Inverse;
        }
        Reflector = machine.ReflectorTable;
        Plugboard = machine.Plugboard;
        FillRotorTables(machine.Installed[ControlIndex(RotorSlot::Left)], LeftForward, LeftInverse);
        FillRotorTables(machine.Installed[ControlIndex(RotorSlot::Middle)], MiddleForward,
                        MiddleInverse);
        ByPosition rightForward, rightInverse;
        FillRotorTables(machine.Installed[ControlIndex(RotorSlot::Right)], rightForward,
                        rightInverse);
        for (int x = 0; x < kLetters; ++x) {
            ReflectorThrough[x] = static_cast<std::uint8_t>((x + Reflector[x]) % kLetters);
        }
        for (int p = 0; p < kLetters; ++p) {
            for (int x = 0; x < kLetters; ++x) {
                Entry[p][x] = rightForward[p][Plugboard[x]];
                Exit[p][x] = static_cast<std::uint8_t>(Plugboard[rightInverse[p][x]]);
            }
        }
        Built.fill(false);
    }

    const Row& Core(int left, int middle) {
        const int pair = left * kLetters + middle;
        Row& row = Cores[pair];
        if (!Built[pair]) {
            for (int x = 0; x < kLetters; ++x) {
                const int throughLeft = LeftForward[left][MiddleForward[middle][x]];
                row[x] = MiddleInverse[middle][LeftInverse[left][ReflectorThrough[throughLeft]]];
            }
            Built[pair] = true;
        }
        return row;
    }
};

BatchTableCache::BatchTableCache() = default;
BatchTableCache::BatchTableCache(const BatchTableCache&) {}
BatchTableCache& BatchTableCache::operator=(const BatchTableCache&) {
    return *this;  // the tables this machine has stay: they are checked on every call
}
BatchTableCache::BatchTableCache(BatchTableCache&&) noexcept = default;
BatchTableCache& BatchTableCache::operator=(BatchTableCache&&) noexcept = default;
BatchTableCache::~BatchTableCache() = default;

namespace {

BatchTables& TablesFor(MachineState& machine) {
    std::unique_ptr<BatchTables>& tables = machine.Batch.Tables;
    if (!tables) tables = std::make_unique<BatchTables>();
    if (!tables->BuiltFor(machine)) tables->Build(machine);
    return *tables;
}

}  // namespace

void EncipherBatch(MachineState& machine, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t count) {
    RotorWiring& left = machine.Installed[ControlIndex(RotorSlot::Left)];
    RotorWiring& middle = machine.Installed[ControlIndex(RotorSlot::Middle)];
    RotorWiring& right = machine.Installed[ControlIndex(RotorSlot::Right)];
    BatchTables& tables = TablesFor(machine);

    using detail::NotchIndex;
    const int mNotch1 = NotchIndex(middle.Notch1), mNotch2 = NotchIndex(middle.Notch2);
    const int rNotch1 = NotchIndex(right.Notch1), rNotch2 = NotchIndex(right.Notch2);
    int pL = left.Position, pM = middle.Position, pR = right.Position;
    const Row* core = &tables.Core(pL, pM);
    const auto wrap = [](int value) { return value == kLetters ? 0 : value; };

    for (std::size_t n = 0; n < count; ++n) {
        const bool middleAtNotch = pM == mNotch1 || pM == mNotch2;
        const bool rightAtNotch = pR == rNotch1 || pR == rNotch2;
        if (middleAtNotch) {
            pM = wrap(pM + 1);
            pL = wrap(pL + 1);
            core = &tables.Core(pL, pM);
        } else if (rightAtNotch) {
            pM = wrap(pM + 1);
            core = &tables.Core(pL, pM);
        }
        pR = wrap(pR + 1);
        out[n] = tables.Exit[pR][(*core)[tables.Entry[pR][in[n]]]];
    }

    left.Position = static_cast<std::int16_t>(pL);
    middle.Position = static_cast<std::int16_t>(pM);
    right.Position = static_cast<std::int16_t>(pR);
    machine.NotifyPositionsChanged();
}

}  // namespace vexmal
