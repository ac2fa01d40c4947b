// What the cipher-text-only search does with a message's known key (any model): runs only the
// unit that holds it and prints what became of its wheel setting, for tools/crack_test_set.py
// trace. With --at-setting it gives the search the key's whole wheel setting instead and prints
// the cables that the refine alone and the E-Stecker stage find there, seed by seed.
//
//   vexmal_crack_trace CIPHER-FILE 'KEY LINE' [SEED [SLICE]]
//   vexmal_crack_trace --at-setting CIPHER-FILE 'KEY LINE' [SEEDS]

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/codebreaker.h"

namespace {

using namespace vexmal;
using namespace vexmal::analysis;

// Processor time: the machine may be busy.
int MillisecondsSince(std::clock_t started) {
    return static_cast<int>(1000.0 * static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC);
}

void TraceUnit(const std::vector<std::uint8_t>& cipher, const CrackKey& key, std::uint64_t seed,
               int slice) {
    SearchOptions options;
    options.Traced = key;
    options.Model = key.Model;
    options.Threads = 1;
    options.Seed = seed;
    options.Slice = slice;
    MachineState machine;
    InitMachineTables(machine);
    Codebreaker search(machine.Catalogue, cipher, options);
    const std::clock_t started = std::clock();
    search.Start();
    search.Wait();
    const TraceReport trace = search.Trace();
    std::printf(
        "unit_run=%d settings=%zu first_pass=%ld pruned=%d first_stage=%ld rank=%zu "
        "screen_rank=%zu kept=%d recovered=%d refined_right=%d best_right=%d ms=%d\n",
        trace.UnitRun, trace.Settings, trace.FirstPass, trace.Pruned, trace.FirstStage, trace.Rank,
        trace.ScreenRank, trace.Kept, trace.Recovered, trace.RefinedLettersRight,
        trace.BestLettersRight, MillisecondsSince(started));
}

// The key's wheels, rings and positions known, its cables not: the search's best board, with
// and without the E-Stecker stage after the units.
void AtSetting(const std::vector<std::uint8_t>& cipher, const CrackKey& key, int seeds) {
    MachineState machine;
    InitMachineTables(machine);
    for (int seed = 1; seed <= seeds; ++seed) {
        for (const bool staged : {false, true}) {
            SearchOptions options;
            options.Model = key.Model;
            options.Known.Rotors = key.Rotors;
            options.Known.Reflector = key.Reflector;
            options.Known.Rings = key.Rings;
            for (int slot = 0; slot < 3; ++slot)
                options.Known.Positions[slot] = key.Positions[slot];
            if (key.Model == MachineModel::M4) {
                options.Known.ThinWheel = {key.FourthWheel, key.FourthRing, key.FourthPosition};
            }
            options.Threads = 1;
            options.Seed = static_cast<std::uint64_t>(seed);
            options.ESteckerSettings = staged ? 1 : 0;
            options.WholePassStage = staged;
            Codebreaker search(machine.Catalogue, cipher, options);
            const std::clock_t started = std::clock();
            search.Start();
            search.Wait();
            const std::optional<Candidate> best = search.Best();
            if (!best) continue;
            std::printf("seed=%d stage=%d right=%d level=%.2f plausible=%d ms=%d %s\n", seed,
                        staged, best->Key.Plugs == key.Plugs, best->Level, search.Plausible(*best),
                        MillisecondsSince(started), KeyLine(best->Key).c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool atSetting = argc > 1 && std::string(argv[1]) == "--at-setting";
    const int first = atSetting ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--at-setting] CIPHER-FILE 'KEY LINE' [SEED [SLICE]]\n",
                     argv[0]);
        return 2;
    }
    std::ifstream file(argv[first]);
    std::stringstream text;
    text << file.rdbuf();
    const std::optional<CrackKey> key = KeyFromLine(argv[first + 1]);
    if (!file || !key) {
        std::fprintf(stderr, "unreadable cipher file or key line\n");
        return 2;
    }
    const std::uint64_t number = argc > first + 2 ? std::stoull(argv[first + 2]) : 0;
    if (atSetting) {
        AtSetting(LettersOf(text.str()), *key, number > 0 ? static_cast<int>(number) : 8);
    } else {
        const int slice = argc > first + 3 ? std::stoi(argv[first + 3]) : 0;
        TraceUnit(LettersOf(text.str()), *key, number > 0 ? number : 1, slice);
    }
    return 0;
}
