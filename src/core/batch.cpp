#include "core/batch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "core/stepping.h"

#if defined(__x86_64__) || defined(__i386__)
#define VEXMAL_BATCH_X86 1
#include <immintrin.h>
#endif

namespace vexmal {

namespace {

constexpr int kPairs = kLetters * kLetters;

// A table of 26 entries padded to two 16-byte halves, so that a vector register loads it whole.
struct alignas(32) VectorRow {
    std::array<std::uint8_t, 32> Entries{};
    constexpr std::uint8_t operator[](std::size_t x) const { return Entries[x]; }
    constexpr std::uint8_t& operator[](std::size_t x) { return Entries[x]; }
    const std::uint8_t* data() const { return Entries.data(); }
};

// A rotor's contact table in its own frame: the contact a signal entering at contact u leaves by.
VectorRow ContactTable(const Displacements& displacements) {
    VectorRow row;
    for (int u = 0; u < kLetters; ++u) {
        row[u] = static_cast<std::uint8_t>((u + displacements[u]) % kLetters);
    }
    return row;
}

}  // namespace

struct BatchTables {
    // What the tables were built from; positions and notches are read on every call.
    PerSlot<Displacements> Forward{};
    PerSlot<Displacements> Inverse{};
    Displacements Reflector{};
    std::array<LetterIndex, kLetters> Plugboard{};

    // The machine's tables for that key: the right rotor's two paths with the plugboard folded
    // in, and the parts of the cores.
    KeyTables Key;
    // The same parts for the vector paths, which add the right rotor's position lane by lane: the
    // plugboard, and the right rotor's contact tables in its own frame.
    VectorRow PlugboardRow, RightForward, RightInverse;
    // The middle-left-reflector-left-middle table of each pair of left and middle positions,
    // built the first time the pair comes up: a short text meets few pairs, a long one goes
    // round them many times.
    std::array<VectorRow, kPairs> Cores;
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
        Key = machine.Tables();
        for (int x = 0; x < kLetters; ++x) {
            PlugboardRow[x] = static_cast<std::uint8_t>(Plugboard[x]);
        }
        const RotorWiring& right = machine.Installed[ControlIndex(RotorSlot::Right)];
        RightForward = ContactTable(right.Forward);
        RightInverse = ContactTable(right.Inverse);
        Built.fill(false);
    }

    const VectorRow& Core(int left, int middle) {
        const int pair = left * kLetters + middle;
        VectorRow& row = Cores[pair];
        if (!Built[pair]) {
            for (int x = 0; x < kLetters; ++x) {
                row[x] = Key.MiddleOut[middle][Key.LeftTurn[left][Key.MiddleIn[middle][x]]];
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

// The positions and notches of one call, read from the machine and written back at its end.
struct Walk {
    int Left, Middle, Right;
    std::uint32_t MiddleNotches, RightNotches;  // bit p: a notch at position p

    bool MiddleAtNotch() const { return detail::AtNotch(MiddleNotches, Middle); }
    bool RightAtNotch() const { return detail::AtNotch(RightNotches, Right); }
    // The key press before each letter: the double step, else the right rotor's turnover, and
    // always the right rotor.
    void Step() {
        const bool middleMoves = MiddleAtNotch() || RightAtNotch();
        if (MiddleAtNotch()) Left = detail::Next(Left);
        if (middleMoves) Middle = detail::Next(Middle);
        Right = detail::Next(Right);
    }
};

Walk WalkOf(const MachineState& machine) {
    const detail::Stand stand = detail::StandOf(machine);
    return {stand.Left, stand.Middle, stand.Right, machine.Tables().MiddleNotches,
            machine.Tables().RightNotches};
}

void PutBack(MachineState& machine, const Walk& walk) {
    machine.Position(RotorSlot::Left) = walk.Left;
    machine.Position(RotorSlot::Middle) = walk.Middle;
    machine.Position(RotorSlot::Right) = walk.Right;
}

// Letter by letter, three table loads each.
void EncipherLetters(BatchTables& tables, Walk& walk, const std::uint8_t* in, std::uint8_t* out,
                     std::size_t count) {
    // In locals, whatever memory the letters are written to.
    const std::uint32_t middleNotches = walk.MiddleNotches, rightNotches = walk.RightNotches;
    int pL = walk.Left, pM = walk.Middle, pR = walk.Right;
    const VectorRow* core = &tables.Core(pL, pM);
    const auto wrap = [](int value) { return value == kLetters ? 0 : value; };
    for (std::size_t n = 0; n < count; ++n) {
        const bool middleAtNotch = detail::AtNotch(middleNotches, pM);
        const bool rightAtNotch = detail::AtNotch(rightNotches, pR);
        if (middleAtNotch) {
            pM = wrap(pM + 1);
            pL = wrap(pL + 1);
            core = &tables.Core(pL, pM);
        } else if (rightAtNotch) {
            pM = wrap(pM + 1);
            core = &tables.Core(pL, pM);
        }
        pR = wrap(pR + 1);
        out[n] = tables.Key.Exit[pR][(*core)[tables.Key.Entry[pR][in[n]]]];
    }
    walk.Left = pL;
    walk.Middle = pM;
    walk.Right = pR;
}

#ifdef VEXMAL_BATCH_X86

// The vector paths encipher the letters that share the middle and left positions (a run, up to
// 26 letters; 13 with two notches on the right rotor, one at a double step) a register at a time,
// the right rotor's position rising by one from lane to lane. A register's lanes past the letters
// it holds are written too, with letters the next register overwrites, so the registers go in
// order and the text's last kRegister letters pass through a buffer.
constexpr std::size_t kRegister = 32;
constexpr std::size_t kHalf = 16;

// kLaneRight[p][lane]: the right rotor's position in each lane when the first lane sees p.
constexpr auto kLaneRight = [] {
    std::array<VectorRow, kLetters> lanes{};
    for (int p = 0; p < kLetters; ++p) {
        for (std::size_t lane = 0; lane < kRegister; ++lane) {
            lanes[p][lane] = static_cast<std::uint8_t>((p + lane) % kLetters);
        }
    }
    return lanes;
}();

// Letters of one run: its core, and the right rotor's positions from the first of them.
struct Run {
    const VectorRow* Core;
    const std::uint8_t* Lanes;
    std::size_t Length;
};

// Cuts the text into runs. A run that ends before the text does ends on a notch of the right
// rotor, or is the one letter of a double step, so the next one always steps the middle rotor,
// and the left one after a double step: from run to run the right rotor's position is carried
// by one load, and no notch of the right rotor is tested.
class Runs {
  public:
    Runs(BatchTables& tables, const Walk& walk, std::size_t count)
        : tables_(tables), walk_(walk), textLeft_(count) {
        // Backwards round the rotor from a notch: a run is one letter at a notch, else one more
        // than the run from the next position.
        const int notch = std::countr_zero(walk.RightNotches);
        int length = 0;
        for (int back = 0; back < kLetters; ++back) {
            const int p = (notch - back + kLetters) % kLetters;
            length = detail::AtNotch(walk.RightNotches, p) ? 1 : length + 1;
            runLengths_[p] = static_cast<std::uint8_t>(length);
            nextRunRight_[p] = static_cast<std::uint8_t>((p + length) % kLetters);
        }
        middleNotches_ = walk.MiddleNotches;
        if (count == 0) return;
        walk_.Step();
        Measure();
    }

    std::size_t TextLeft() const { return textLeft_; }
    // The length of the next run, whole: it may go past the end of the text.
    std::size_t NextLength() const { return length_; }
    // The positions at the last letter taken.
    const Walk& WalkSoFar() const { return walk_; }

    // The next run; whole tells that the text goes on past it. Otherwise it is cut at the end of
    // the text, and empty past it. Until the end, walk_ holds the positions at the first letter
    // of the next run.
    template <bool whole>
    Run Take() {
        Run run{&tables_.PlugboardRow, kLaneRight[0].data(), 0};
        if (!whole && textLeft_ == 0) return run;
        run = {&tables_.Core(walk_.Left, walk_.Middle), kLaneRight[walk_.Right].data(), length_};
        if (!whole && length_ >= textLeft_) {
            run.Length = textLeft_;
            walk_.Right = static_cast<int>((walk_.Right + textLeft_ - 1) % kLetters);
            textLeft_ = 0;
            return run;
        }
        textLeft_ -= length_;
        const bool doubleStep = MiddleAtNotch();
        walk_.Right = doubleStep ? Next(walk_.Right) : nextRunRight_[walk_.Right];
        walk_.Left = doubleStep ? Next(walk_.Left) : walk_.Left;
        walk_.Middle = Next(walk_.Middle);
        Measure();
        return run;
    }

  private:
    static int Next(int position) { return position == kLetters - 1 ? 0 : position + 1; }
    bool MiddleAtNotch() const { return (middleNotches_ >> walk_.Middle) & 1u; }
    void Measure() { length_ = MiddleAtNotch() ? 1 : runLengths_[walk_.Right]; }

    BatchTables& tables_;
    Walk walk_;  // a copy: the letters written could be any memory, so it stays in registers
    std::array<std::uint8_t, kLetters> runLengths_{}, nextRunRight_{};
    std::uint32_t middleNotches_ = 0;
    std::size_t textLeft_;
    std::size_t length_ = 0;
};

// Register by register: Kernel::Encipher<whole>(runs, in, out) takes the runs one register holds
// and returns how many letters they were; whole while more than a register's width of text is left
// (the runs it takes end before the text).
template <typename Kernel>
void EncipherRuns(BatchTables& tables, Walk& walk, const std::uint8_t* in, std::uint8_t* out,
                  std::size_t count, const Kernel& kernel) {
    Runs runs(tables, walk, count);
    std::size_t n = 0;
    while (runs.TextLeft() > kRegister) n += kernel.template Encipher<true>(runs, in + n, out + n);
    if (n < count) {
        alignas(32) std::array<std::uint8_t, 2 * kRegister> last{}, lamps{};
        std::memcpy(last.data(), in + n, count - n);
        for (std::size_t at = 0; runs.TextLeft() > 0;) {
            at += kernel.template Encipher<false>(runs, last.data() + at, lamps.data() + at);
        }
        std::memcpy(out + n, lamps.data(), count - n);
    }
    walk = runs.WalkSoFar();
}

#define VEXMAL_TARGET(features) __attribute__((target(features)))

// A 26-entry table is two registers, its halves. The path of a register of letters: plugboard,
// right rotor in its own frame (the lane's right position added), the core in the machine's frame
// (the position taken off again, as 26 minus it added), back through the right rotor and the
// plugboard. (a + b) mod 26 for a and b in 0..25 is the lesser, as unsigned bytes, of a + b and
// a + b - 26.

// 16 lanes a register: a run in one or two. Each table half is zeroed where the other serves: the
// shuffle gives 0 for an index whose sign bit is set.
struct Ssse3Kernel {
    VEXMAL_TARGET("ssse3") static __m128i Load(const std::uint8_t* bytes) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    }
    VEXMAL_TARGET("ssse3") static __m128i Lookup(const __m128i table[2], __m128i index) {
        const __m128i fromLow =
            _mm_shuffle_epi8(table[0], _mm_add_epi8(index, _mm_set1_epi8(0x70)));
        const __m128i fromHigh = _mm_shuffle_epi8(table[1], _mm_sub_epi8(index, _mm_set1_epi8(16)));
        return _mm_or_si128(fromLow, fromHigh);
    }
    VEXMAL_TARGET("ssse3") static __m128i AddWrap(__m128i a, __m128i b) {
        const __m128i sum = _mm_add_epi8(a, b);
        return _mm_min_epu8(sum, _mm_sub_epi8(sum, _mm_set1_epi8(kLetters)));
    }

    __m128i Plug[2], Forward[2], Inverse[2];

    VEXMAL_TARGET("ssse3")
    explicit Ssse3Kernel(const BatchTables& tables)
        : Plug{Load(tables.PlugboardRow.data()), Load(tables.PlugboardRow.data() + kHalf)},
          Forward{Load(tables.RightForward.data()), Load(tables.RightForward.data() + kHalf)},
          Inverse{Load(tables.RightInverse.data()), Load(tables.RightInverse.data() + kHalf)} {}

    template <bool whole>
    VEXMAL_TARGET("ssse3")
    std::size_t Encipher(Runs& runs, const std::uint8_t* in, std::uint8_t* out) const {
        const Run run = runs.Take<whole>();
        const __m128i core[2] = {Load(run.Core->data()), Load(run.Core->data() + kHalf)};
        for (std::size_t at = 0; at < run.Length; at += kHalf) {
            const __m128i right = Load(run.Lanes + at);
            const __m128i back = _mm_sub_epi8(_mm_set1_epi8(kLetters), right);
            __m128i x = AddWrap(Lookup(Plug, Load(in + at)), right);
            x = AddWrap(Lookup(core, AddWrap(Lookup(Forward, x), back)), right);
            x = Lookup(Plug, AddWrap(Lookup(Inverse, x), back));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), x);
        }
        return run.Length;
    }
};

// 32 lanes a register: a run alone, or two side by side that fit in it. The shuffles work in each
// 16-byte half, so every table is in both halves, and a blend picks the entry from a table's first
// or second half. The right rotor's position rises by one across both runs, so one load gives the
// lanes' positions, and the second run's lanes take their core entry from its own table by a mask.
struct Avx2Kernel {
    // 16 bytes from low in the first half, from high in the second.
    VEXMAL_TARGET("avx2") static __m256i Load(const std::uint8_t* low, const std::uint8_t* high) {
        return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high),
                                   reinterpret_cast<const __m128i*>(low));
    }
    VEXMAL_TARGET("avx2") static __m256i Load(const std::uint8_t* bytes) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    }
    VEXMAL_TARGET("avx2") static __m256i InHigh(__m256i index) {
        return _mm256_cmpgt_epi8(index, _mm256_set1_epi8(15));
    }
    VEXMAL_TARGET("avx2")
    static __m256i Lookup(const __m256i table[2], __m256i index, __m256i inHigh) {
        return _mm256_blendv_epi8(_mm256_shuffle_epi8(table[0], index),
                                  _mm256_shuffle_epi8(table[1], index), inHigh);
    }
    VEXMAL_TARGET("avx2") static __m256i Lookup(const __m256i table[2], __m256i index) {
        return Lookup(table, index, InHigh(index));
    }
    VEXMAL_TARGET("avx2") static __m256i AddWrap(__m256i a, __m256i b) {
        const __m256i sum = _mm256_add_epi8(a, b);
        return _mm256_min_epu8(sum, _mm256_sub_epi8(sum, _mm256_set1_epi8(kLetters)));
    }
    VEXMAL_TARGET("avx2") static void Halves(const VectorRow& row, __m256i table[2]) {
        table[0] = Load(row.data(), row.data());
        table[1] = Load(row.data() + kHalf, row.data() + kHalf);
    }

    // Read from kRegister - n: set in the lanes from n on.
    static constexpr auto kFromLane = [] {
        std::array<std::uint8_t, 2 * kRegister> mask{};
        for (std::size_t lane = kRegister; lane < mask.size(); ++lane) mask[lane] = 0xff;
        return mask;
    }();

    __m256i Plug[2], Forward[2], Inverse[2];

    VEXMAL_TARGET("avx2") explicit Avx2Kernel(const BatchTables& tables) {
        Halves(tables.PlugboardRow, Plug);
        Halves(tables.RightForward, Forward);
        Halves(tables.RightInverse, Inverse);
    }

    // The path of a register of letters; core(index) is the core's entry in each lane.
    template <typename Core>
    VEXMAL_TARGET("avx2")
    __m256i Pass(__m256i x, __m256i right, const Core& core) const {
        const __m256i back = _mm256_sub_epi8(_mm256_set1_epi8(kLetters), right);
        x = AddWrap(Lookup(Plug, x), right);
        x = AddWrap(core(AddWrap(Lookup(Forward, x), back)), right);
        return Lookup(Plug, AddWrap(Lookup(Inverse, x), back));
    }

    template <bool whole>
    VEXMAL_TARGET("avx2")
    std::size_t Encipher(Runs& runs, const std::uint8_t* in, std::uint8_t* out) const {
        const Run first = runs.Take<whole>();
        __m256i firstCore[2];
        Halves(*first.Core, firstCore);
        const __m256i lanes = Load(first.Lanes);
        if (first.Length + runs.NextLength() > kRegister) {
            const auto core = [&](__m256i index)
                                  VEXMAL_TARGET("avx2") { return Lookup(firstCore, index); };
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Pass(Load(in), lanes, core));
            return first.Length;
        }
        // The second run's spare lanes are written too, and overwritten by the next register.
        const Run second = runs.Take<whole>();
        __m256i secondCore[2];
        Halves(*second.Core, secondCore);
        const __m256i inSecond = Load(kFromLane.data() + kRegister - first.Length);
        const auto core = [&](__m256i index) VEXMAL_TARGET("avx2") {
            const __m256i inHigh = InHigh(index);
            return _mm256_blendv_epi8(Lookup(firstCore, index, inHigh),
                                      Lookup(secondCore, index, inHigh), inSecond);
        };
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Pass(Load(in), lanes, core));
        return first.Length + second.Length;
    }
};

// Flattened: the run loop, the kernel and the register's operations are inlined into one loop with
// the tables in registers, compiled for the instructions named.
VEXMAL_TARGET("ssse3")
__attribute__((flatten)) void EncipherRunsSsse3(BatchTables& tables, Walk& walk,
                                                const std::uint8_t* in, std::uint8_t* out,
                                                std::size_t count) {
    EncipherRuns(tables, walk, in, out, count, Ssse3Kernel(tables));
}

VEXMAL_TARGET("avx2")
__attribute__((flatten)) void EncipherRunsAvx2(BatchTables& tables, Walk& walk,
                                               const std::uint8_t* in, std::uint8_t* out,
                                               std::size_t count) {
    EncipherRuns(tables, walk, in, out, count, Avx2Kernel(tables));
}

#undef VEXMAL_TARGET

#endif  // VEXMAL_BATCH_X86

}  // namespace

void EncipherBatchWith(VectorKernel kernel, MachineState& machine, const std::uint8_t* in,
                       std::uint8_t* out, std::size_t count) {
    BatchTables& tables = TablesFor(machine);
    Walk walk = WalkOf(machine);
#ifdef VEXMAL_BATCH_X86
    // The runs write lanes past their end before the next run reads its letters, so a text
    // enciphered where it lies goes through a buffer, a block at a time.
    const auto enciphered = [&](const auto& runs) {
        const auto address = [](const void* bytes) {
            return reinterpret_cast<std::uintptr_t>(bytes);
        };
        if (address(in) + count <= address(out) || address(out) + count <= address(in)) {
            return runs(in, out, count);
        }
        std::array<std::uint8_t, 4096> block;
        for (std::size_t n = 0; n < count; n += block.size()) {
            const std::size_t length = std::min(block.size(), count - n);
            std::memcpy(block.data(), in + n, length);
            runs(block.data(), out + n, length);
        }
    };
    // The runs end at the right rotor's notches; a rotor without one goes letter by letter.
    switch (walk.RightNotches != 0 ? kernel : VectorKernel::Portable) {
        case VectorKernel::Avx2:
            enciphered([&](const std::uint8_t* from, std::uint8_t* to, std::size_t length) {
                EncipherRunsAvx2(tables, walk, from, to, length);
            });
            break;
        case VectorKernel::Ssse3:
            enciphered([&](const std::uint8_t* from, std::uint8_t* to, std::size_t length) {
                EncipherRunsSsse3(tables, walk, from, to, length);
            });
            break;
        default:
            EncipherLetters(tables, walk, in, out, count);
            break;
    }
#else
    (void)kernel;
    EncipherLetters(tables, walk, in, out, count);
#endif
    PutBack(machine, walk);
    machine.NotifyPositionsChanged();
}

void EncipherBatch(MachineState& machine, const std::uint8_t* in, std::uint8_t* out,
                   std::size_t count) {
    EncipherBatchWith(FastestVectorKernel(), machine, in, out, count);
}

}  // namespace vexmal
