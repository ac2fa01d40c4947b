// Letters per second through the core's enciphering call on letter indexes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/batch.h"
#include "core/models.h"
#include "core/signal_path.h"
#include "core/stepping.h"

namespace {

vexmal::MachineState TenCableMachine() {
    using namespace vexmal;
    MachineState machine;
    InitMachineTables(machine);
    const char* cables = "AVBSCGDLFUHZINKMOWRX";
    // Starting from the machine's own board leaves the six letters without a cable (E, J, P, Q, T,
    // Y) as InitMachineTables set them.
    std::array<LetterIndex, kLetters> board = machine.Plugboard;
    for (int c = 0; c < 10; ++c) {
        const LetterIndex a = LetterToIndex(std::string(1, cables[2 * c]));
        const LetterIndex b = LetterToIndex(std::string(1, cables[2 * c + 1]));
        // A cable swaps its two letters, so both directions are written: the first pair sets A to
        // V and V to A. With one of them missing the board would no longer be its own inverse.
        board[a] = b;
        board[b] = a;
    }
    machine.SetPlugboard(board);
    return machine;
}

// Ten cables on a naval key: M3 with two two-notch rotors, or M4 with its fourth wheel.
vexmal::MachineState NavalMachine(vexmal::MachineModel model) {
    using namespace vexmal;
    MachineState machine;
    InitMachineTables(machine);
    ModelKey key = DefaultModelKey(model);
    key.Rotors = {8, 7, 6};  // right VIII, middle VII, left VI
    if (model == MachineModel::M4) key.FourthPosition = 7;
    const char* cables = "AVBSCGDLFUHZINKMOWRX";
    for (int c = 0; c < 10; ++c) {
        // The key takes letter indexes from 0 to 25, so the first cable, AV, becomes the pair (0,
        // 21).
        key.Plugs.emplace_back(cables[2 * c] - 'A', cables[2 * c + 1] - 'A');
    }
    ApplyModelKey(machine, key);
    return machine;
}

// Takes a callable instead of a machine, because enciphering moves the rotors: each iteration
// builds its own machine and so repeats the same work from the same start.
template <typename MakeMachine>
void EncipherIndexOn(benchmark::State& state, MakeMachine makeMachine) {
    constexpr int kLetters = 10'000'000;
    std::vector<vexmal::LetterIndex> text(kLetters);
    std::uint32_t seed = 12345;  // a fixed pseudo-random text: no pattern for the branch predictor
    for (int n = 0; n < kLetters; ++n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the upper 16 are used.
        // The first step wraps modulo 2^32 to 87628868; shifted right by 16 that is 1337, and 1337
        // % 26 gives letter 11.
        text[n] = static_cast<vexmal::LetterIndex>((seed >> 16) % 26);
    }
    for (auto _ : state) {
        // Building the machine falls inside the timed loop, but its cost is spread over ten
        // million letters.
        vexmal::MachineState machine = makeMachine();
        unsigned sum = 0;
        // Adding up the results makes each call count towards a value that is kept, so the
        // compiler can't drop the loop. The sum stays below 250 million and fits an unsigned.
        for (vexmal::LetterIndex letter : text) sum += vexmal::EncipherIndex(machine, letter);
        benchmark::DoNotOptimize(sum);
    }
    // Counting letters as items makes the library report letters per second beside the time per
    // iteration.
    state.SetItemsProcessed(state.iterations() * kLetters);
}

void BM_EncipherIndex(benchmark::State& state) {
    EncipherIndexOn(state, TenCableMachine);
}
BENCHMARK(BM_EncipherIndex)->Unit(benchmark::kMillisecond);

void BM_EncipherIndexM4(benchmark::State& state) {
    EncipherIndexOn(state, [] { return NavalMachine(vexmal::MachineModel::M4); });
}
BENCHMARK(BM_EncipherIndexM4)->Unit(benchmark::kMillisecond);

// The batch path on a 1,000,000-letter text.
template <typename MakeMachine>
void EncipherBatchOn(benchmark::State& state, MakeMachine makeMachine,
                     vexmal::VectorKernel kernel = vexmal::FastestVectorKernel()) {
    constexpr int kLetters = 1'000'000;
    std::vector<std::uint8_t> text(kLetters), out(kLetters);
    std::uint32_t seed = 12345;
    for (auto& letter : text) {
        seed = seed * 1664525u + 1013904223u;
        letter = static_cast<std::uint8_t>((seed >> 16) % 26);
    }
    for (auto _ : state) {
        vexmal::MachineState machine = makeMachine();
        vexmal::EncipherBatchWith(kernel, machine, text.data(), out.data(), text.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kLetters);
}

void BM_EncipherBatch(benchmark::State& state) {
    // With no kernel given, the default argument picks the fastest one when the call is made.
    EncipherBatchOn(state, TenCableMachine);
}
BENCHMARK(BM_EncipherBatch)->Unit(benchmark::kMillisecond);

void BM_EncipherBatchM3(benchmark::State& state) {
    EncipherBatchOn(state, [] { return NavalMachine(vexmal::MachineModel::M3); });
}
BENCHMARK(BM_EncipherBatchM3)->Unit(benchmark::kMillisecond);

void BM_EncipherBatchM4(benchmark::State& state) {
    EncipherBatchOn(state, [] { return NavalMachine(vexmal::MachineModel::M4); });
}
BENCHMARK(BM_EncipherBatchM4)->Unit(benchmark::kMillisecond);

// Each way the batch path can run, on the first machine: 0 portable, 1 SSSE3, 2 AVX2.
void BM_EncipherVectorKernel(benchmark::State& state) {
    const auto kernel = static_cast<vexmal::VectorKernel>(state.range(0));
    // Checked before any enciphering, since running instructions the processor lacks would end the
    // whole program.
    if (!vexmal::VectorKernelAvailable(kernel)) {
        state.SkipWithError("this processor lacks the kernel");
        // SkipWithError marks the run but doesn't leave the function, so the return is needed to
        // keep the kernel from being called.
        return;
    }
    EncipherBatchOn(state, TenCableMachine, kernel);
}
// DenseRange includes both ends, which registers three runs with the arguments 0, 1 and 2.
BENCHMARK(BM_EncipherVectorKernel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One short message at a time, as a search over keys calls it: the per-call cost shows.
void BM_EncipherBatchMessage(benchmark::State& state) {
    constexpr int kLetters = 250;
    std::vector<std::uint8_t> text(kLetters), out(kLetters);
    std::uint32_t seed = 12345;
    for (auto& letter : text) {
        seed = seed * 1664525u + 1013904223u;
        letter = static_cast<std::uint8_t>((seed >> 16) % 26);
    }
    // Built once, outside the timed loop: at 250 letters a message, building a machine each time
    // would weigh on the figure.
    const vexmal::MachineState prepared = TenCableMachine();
    vexmal::MachineState machine = prepared;
    for (auto _ : state) {
        for (vexmal::RotorSlot slot : vexmal::kSlotsRightToLeft) {
            // Puts the rotors back to the start, so each iteration enciphers the same message at
            // the same positions without copying the whole machine.
            machine.Position(slot) = prepared.Position(slot);
        }
        vexmal::EncipherBatch(machine, text.data(), out.data(), text.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kLetters);
}
BENCHMARK(BM_EncipherBatchMessage);

}  // namespace

// A traced key press (what the console records for the signal-path window), then the step.
void BM_TraceKeyPress(benchmark::State& state) {
    // One machine serves the whole run and is never reset, so the rotors move on and successive
    // traces follow different wirings.
    vexmal::MachineState machine = TenCableMachine();
    std::uint32_t seed = 12345;
    for (auto _ : state) {
        seed = seed * 1664525u + 1013904223u;
        const auto key = static_cast<vexmal::LetterIndex>((seed >> 16) % 26);
        // The trace comes before EncipherIndex and gets the same key, so it sees the machine as it
        // stands before that press moves the rotors.
        const vexmal::SignalPath path = vexmal::TraceKeyPress(machine, key);
        benchmark::DoNotOptimize(path);
        benchmark::DoNotOptimize(vexmal::EncipherIndex(machine, key));
    }
    // One item is one key press, with its trace and its enciphering together.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceKeyPress);
