// Letters per second through the core's enciphering call on letter indexes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/batch.h"
#include "core/signal_path.h"
#include "core/stepping.h"

namespace {

vexmal::MachineState TenCableMachine() {
    using namespace vexmal;
    MachineState machine;
    InitMachineTables(machine);
    const char* cables = "AVBSCGDLFUHZINKMOWRX";
    for (int c = 0; c < 10; ++c) {
        const LetterIndex a = LetterToIndex(std::string(1, cables[2 * c]));
        const LetterIndex b = LetterToIndex(std::string(1, cables[2 * c + 1]));
        machine.Plugboard[a] = b;
        machine.Plugboard[b] = a;
    }
    return machine;
}

void BM_EncipherIndex(benchmark::State& state) {
    constexpr int kLetters = 10'000'000;
    std::vector<vexmal::LetterIndex> text(kLetters);
    std::uint32_t seed = 12345;  // a fixed pseudo-random text: no pattern for the branch predictor
    for (int n = 0; n < kLetters; ++n) {
        seed = seed * 1664525u + 1013904223u;
        text[n] = static_cast<vexmal::LetterIndex>((seed >> 16) % 26);
    }
    for (auto _ : state) {
        vexmal::MachineState machine = TenCableMachine();
        unsigned sum = 0;
        for (vexmal::LetterIndex letter : text) sum += vexmal::EncipherIndex(machine, letter);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLetters);
}
BENCHMARK(BM_EncipherIndex)->Unit(benchmark::kMillisecond);

// The batch path on a 1,000,000-letter text.
void BM_EncipherBatch(benchmark::State& state) {
    constexpr int kLetters = 1'000'000;
    std::vector<std::uint8_t> text(kLetters), out(kLetters);
    std::uint32_t seed = 12345;
    for (auto& letter : text) {
        seed = seed * 1664525u + 1013904223u;
        letter = static_cast<std::uint8_t>((seed >> 16) % 26);
    }
    for (auto _ : state) {
        vexmal::MachineState machine = TenCableMachine();
        vexmal::EncipherBatch(machine, text.data(), out.data(), text.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kLetters);
}
BENCHMARK(BM_EncipherBatch)->Unit(benchmark::kMillisecond);

}  // namespace

// A traced key press (what the console records for the signal-path window), then the step.
void BM_TraceKeyPress(benchmark::State& state) {
    vexmal::MachineState machine = TenCableMachine();
    std::uint32_t seed = 12345;
    for (auto _ : state) {
        seed = seed * 1664525u + 1013904223u;
        const auto key = static_cast<vexmal::LetterIndex>((seed >> 16) % 26);
        const vexmal::SignalPath path = vexmal::TraceKeyPress(machine, key);
        benchmark::DoNotOptimize(path);
        benchmark::DoNotOptimize(vexmal::EncipherIndex(machine, key));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraceKeyPress);
