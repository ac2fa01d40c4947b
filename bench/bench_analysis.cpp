// The codebreaker's inner loops, per core, beside the batch enciphering path, the speed-up of
// whole searches from one thread to every core, and searches that known parts make short.
//
//   vexmal_analysis_bench [threads]     (every core by default)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/climb.h"
#include "analysis/codebreaker.h"
#include "analysis/wheels.h"
#include "core/batch.h"

namespace {

using namespace vexmal;
using namespace vexmal::analysis;
using Clock = std::chrono::steady_clock;

// German in the style of the radio traffic, written for the benchmarks.
constexpr const char* kPlain =
    "ANXDASXOBERKOMMANDOXDERXHEERESGRUPPEXSUEDXFEINDLICHEXPANZERVERBAENDEXSTEHENXOESTLICHX"
    "DESXFLUSSESXBEREITXZUMXANGRIFFXERBITTEXSOFORTIGEXVERSTAERKUNGXDURCHXDIEXDRITTEXDIVISION"
    "XUNDXNEUEXBEFEHLEXFUERXDENXRUECKZUGXDERXTRUPPENXNACHXWESTENXENDEXDERXMELDUNGXXX";

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

MachineState KeyedMachine(CrackKey& key) {
    MachineState machine;
    InitMachineTables(machine);
    key.Rotors = {5, 4, 2};
    key.Rings = {11, 20, 1};
    key.Positions = {0, 11, 1};
    key.Plugs = IdentityPlugboard();
    const std::string cables = "AVBSCGDLFUHZINKMOWRX";
    for (std::size_t n = 0; n < cables.size(); n += 2) {
        key.Plugs[cables[n] - 'A'] = static_cast<std::uint8_t>(cables[n + 1] - 'A');
        key.Plugs[cables[n + 1] - 'A'] = static_cast<std::uint8_t>(cables[n] - 'A');
    }
    InstallKey(key, machine);
    return machine;
}

double BatchLettersPerSecond(MachineState machine) {
    std::vector<std::uint8_t> in(1 << 20), out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint8_t>((i * 7) % 26);
    const auto start = Clock::now();
    int rounds = 0;
    while (Seconds(start) < 1.0) {
        EncipherBatch(machine, in.data(), out.data(), in.size());
        ++rounds;
    }
    return rounds * static_cast<double>(in.size()) / Seconds(start);
}

// Plugboards scored per second by the first stage's steepest steps (coincidences, every
// pair) and its climb (coincidences, light moves), by the last stage's climb (trigrams, every
// move) and by the E-Stecker stage, on one core, over many wheel settings.
void ClimbFigures(const MachineState& machine, const std::vector<std::uint8_t>& cipher) {
    const LanguageModel model = LoadLanguage(Language::German);
    const WheelSet wheels(machine.Catalogue, {5, 4, 2}, machine.Catalogue.BuiltinReflectors[1]);
    PlugClimber climber(cipher, model);
    std::vector<std::uint8_t> paths(cipher.size() * kLetters);
    std::array<std::uint8_t, kLetters> order;
    for (int i = 0; i < kLetters; ++i) order[i] = static_cast<std::uint8_t>(i);
    const LetterSet locked{};
    struct Figure {
        const char* Name;
        std::function<void(Plugboard&)> Run;
    };
    const Figure figures[] = {
        {"steepest steps, coincidences",
         [&](Plugboard& plugs) { climber.SteepestSteps(plugs, locked, 2); }},
        {"climb, coincidences, light moves",
         [&](Plugboard& plugs) {
             climber.Climb(Measure::Coincidence, plugs, locked, order, 2, Moves::Light);
         }},
        {"climb, trigrams, every move",
         [&](Plugboard& plugs) {
             climber.Climb(Measure::Trigrams, plugs, locked, order, 12, Moves::Full);
         }},
        {"E-Stecker, ten cables",
         [&](Plugboard& plugs) { EStecker(climber, plugs, locked, kWholePlugboardCables); }},
    };
    for (const Figure& figure : figures) {
        const std::uint64_t before = climber.Trials();
        const auto start = Clock::now();
        int settings = 0;
        while (Seconds(start) < 2.0) {
            const PerSlot<LetterIndex> positions{static_cast<LetterIndex>(settings % 26),
                                                 static_cast<LetterIndex>(settings / 26 % 26), 3};
            wheels.FillPaths({0, 0, 0}, positions, static_cast<int>(cipher.size()), paths.data());
            climber.SetPaths(paths.data());
            Plugboard plugs = IdentityPlugboard();
            figure.Run(plugs);
            ++settings;
        }
        const double seconds = Seconds(start);
        std::printf("  %-34s %12.0f boards/s  %9.0f settings/s\n", figure.Name,
                    (climber.Trials() - before) / seconds, settings / seconds);
    }
}

// A whole search with the given number of threads, for a few seconds or to its end: wheel
// settings per second. A fixed time measures the throughput of every thread at work, without
// the tail where the last units leave threads idle.
double SearchRate(const MachineState& machine, const std::vector<std::uint8_t>& cipher,
                  const SearchOptions& base, unsigned threads, double& seconds) {
    constexpr double kMeasured = 8.0;
    SearchOptions options = base;
    options.Threads = threads;
    Codebreaker search(machine.Catalogue, cipher, options);
    const auto start = Clock::now();
    search.Start();
    while (!search.Finished() && Seconds(start) < kMeasured) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::uint64_t tried = search.CurrentProgress().SettingsTried;
    seconds = Seconds(start);
    search.Stop();
    search.Wait();
    return tried / seconds;
}

void Speedup(const char* name, const MachineState& machine, const std::vector<std::uint8_t>& cipher,
             const SearchOptions& options, unsigned threads) {
    double one = 0, all = 0;
    const double single = SearchRate(machine, cipher, options, 1, one);
    const double many = SearchRate(machine, cipher, options, threads, all);
    std::printf(
        "  %-34s %10.0f settings/s on 1 thread (%.1f s), %10.0f on %u (%.1f s): x%.2f, %.0f %% of "
        "linear\n",
        name, single, one, many, threads, all, many / single, 100 * many / single / threads);
}

// A search with most of the key known, from its making to its end: the median of a few runs,
// and whether it read the message.
void ToTheEnd(const char* name, const MachineState& machine,
              const std::vector<std::uint8_t>& cipher, const std::vector<std::uint8_t>& plain,
              SearchOptions options, unsigned threads) {
    constexpr int kRounds = 7;
    options.Threads = threads;
    std::vector<double> seconds;
    bool read = true;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        Codebreaker search(machine.Catalogue, cipher, options);
        search.Start();
        search.Wait();
        seconds.push_back(Seconds(start));
        const std::optional<Candidate> best = search.Best();
        read = read && best && best->Text == TextOf(plain);
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("  %-44s %8.4f s on %u thread(s)%s\n", name, seconds[kRounds / 2], threads,
                read ? "" : "  (message not read)");
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned threads = argc > 1 ? static_cast<unsigned>(std::stoul(argv[1]))
                                      : std::max(1u, std::thread::hardware_concurrency());
    CrackKey key;
    const MachineState machine = KeyedMachine(key);
    MachineState enciphering = machine;
    const std::vector<std::uint8_t> plain = LettersOf(kPlain);
    std::vector<std::uint8_t> cipher(plain.size());
    EncipherBatch(enciphering, plain.data(), cipher.data(), plain.size());

    std::printf("Batch enciphering: %.0f letters/s on one core\n", BatchLettersPerSecond(machine));
    std::printf("Codebreaker inner loops on one core, %zu-letter message:\n", cipher.size());
    ClimbFigures(machine, cipher);

    std::printf("Whole searches, 1 thread and %u:\n", threads);
    // Each search runs for a few seconds, on enough units that every thread keeps busy: the
    // bombe on every rotor order, since its units are short.
    SearchOptions crib;
    crib.Crib = std::vector<std::uint8_t>(plain.begin() + 40, plain.begin() + 60);
    crib.CribOffset = 40;
    Speedup("bombe, 60 rotor orders", machine, cipher, crib, threads);
    SearchOptions alone;
    alone.RotorChoices = {2, 4, 5};
    Speedup("cipher text alone, 6 rotor orders", machine, cipher, alone, threads);

    std::printf("Searches to their end with parts of the key known:\n");
    SearchOptions plugsKnown;
    plugsKnown.Known.Rotors = key.Rotors;
    plugsKnown.Known.Reflector = key.Reflector;
    plugsKnown.Known.Plugs = key.Plugs;
    SearchOptions wholeKey = plugsKnown;
    wholeKey.Known.Rings = key.Rings;
    wholeKey.Known.Positions = {key.Positions[0], key.Positions[1], key.Positions[2]};
    for (const unsigned count : {1u, threads}) {
        ToTheEnd("rotors, reflector and the ten cables", machine, cipher, plain, plugsKnown, count);
        ToTheEnd("the whole key", machine, cipher, plain, wholeKey, count);
    }
    return 0;
}
