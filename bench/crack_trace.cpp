// What the cipher-text-only search does with a message's known key: runs only the unit that
// holds it and prints what became of its wheel setting, for tools/crack_test_set.py trace.
//
//   vexmal_crack_trace CIPHER-FILE 'KEY LINE' [SEED [SLICE]]

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/codebreaker.h"

int main(int argc, char** argv) {
    using namespace vexmal;
    using namespace vexmal::analysis;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CIPHER-FILE 'KEY LINE' [SEED [SLICE]]\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1]);
    std::stringstream text;
    text << file.rdbuf();
    const std::optional<CrackKey> key = KeyFromLine(argv[2]);
    if (!file || !key) {
        std::fprintf(stderr, "unreadable cipher file or key line\n");
        return 2;
    }
    SearchOptions options;
    options.Traced = key;
    options.Threads = 1;
    if (argc > 3) options.Seed = std::stoull(argv[3]);
    if (argc > 4) options.Slice = std::stoi(argv[4]);
    MachineState machine;
    InitMachineTables(machine);
    Codebreaker search(machine.Catalogue, LettersOf(text.str()), options);
    const std::clock_t started = std::clock();  // processor time: the machine may be busy
    search.Start();
    search.Wait();
    const TraceReport trace = search.Trace();
    std::printf(
        "unit_run=%d settings=%zu first_pass=%ld pruned=%d first_stage=%ld rank=%zu "
        "screen_rank=%zu kept=%d recovered=%d refined_right=%d best_right=%d ms=%d\n",
        trace.UnitRun, trace.Settings, trace.FirstPass, trace.Pruned, trace.FirstStage, trace.Rank,
        trace.ScreenRank, trace.Kept, trace.Recovered, trace.RefinedLettersRight,
        trace.BestLettersRight,
        static_cast<int>(1000.0 * static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC));
    return 0;
}
