/*
 * Supports long searches: it decides when one applies, estimates its duration, notes interrupts
 * and keeps a resume file. The estimate comes from running small samples of the real search on one
 * thread and scaling the times up. A resume file carries a digest of the message and the options,
 * and reading it back is refused when that digest differs. The interrupt flag and the saved signal
 * actions are shared by the whole process, so one InterruptCatcher should exist at a time.
 */
#include "cli/long_mode.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "cli/shard_part.h"
#include "components/file_io.h"

namespace vexmal::cli {
namespace {

// A resume file holds a few thousand key lines at most.
constexpr std::size_t kResumeFileLimit = 4 * 1024 * 1024;

std::atomic<bool> interrupted{false};
// A signal handler may touch an atomic only if it is lock-free; with a lock it could wait for the
// very thread it interrupted.
static_assert(std::atomic<bool>::is_always_lock_free);

// Only sets the flag. Stopping is left to code that polls Caught, because little else is allowed
// inside a handler.
extern "C" void CatchInterrupt(int) {
    interrupted.store(true);
}

struct sigaction previousInt {};
struct sigaction previousTerm {};

// Runs the search to its end and blocks meanwhile. The steady clock keeps the measure right if the
// system time is changed during the run.
double SecondsOf(analysis::Codebreaker& codebreaker) {
    const auto begun = std::chrono::steady_clock::now();
    codebreaker.Start();
    codebreaker.Wait();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
}

}  // namespace

// All conditions must hold: a time limit of at least kLongModeLimit, no crib, and fewer known
// cables than a whole plugboard. Without a time limit the answer is false.
bool LongModeFor(const analysis::SearchOptions& options, std::optional<double> timeLimit) {
    return timeLimit && *timeLimit >= kLongModeLimit && options.Crib.empty() &&
           analysis::CableCount(options.Known.Plugs) < analysis::kWholePlugboardCables;
}

std::string ResumeDigest(const std::vector<std::uint8_t>& cipher,
                         const ParsedArguments& arguments) {
    std::string shaping;
    for (const char* name : {"--model", "--rotors", "--reflector", "--rings", "--plugs",
                             "--positions", "--language", "--seed", "--shard", "--candidates"}) {
        // Name and line feed keep neighbouring values apart. An absent option and an empty one
        // give the same text, while two spellings of one setting give different digests.
        shaping += std::string(name) + "=" + arguments.Value(name).value_or("") + "\n";
    }
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : shaping) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ULL;
    }
    // The text takes 10 characters, 16 hexadecimal digits and the closing zero, 27 bytes in all.
    char options[40];
    std::snprintf(options, sizeof options, ", options %016llx",
                  static_cast<unsigned long long>(hash));
    return CipherDigest(cipher) + options;
}

std::optional<analysis::ResumeState> ReadResumeFile(const std::string& path,
                                                    const std::string& digest, std::size_t units,
                                                    std::size_t poolSize) {
    const FileReadResult read = ReadFileBytes(path, kResumeFileLimit);
    // A missing file is the one case that returns nothing, meaning a fresh start. Any other
    // trouble ends the command, so an unreadable resume file is not mistaken for a new search.
    if (read.Status == FileReadStatus::NotFound) return std::nullopt;
    if (!read.Ok()) FailInput({path + " : " + FileReadMessage(read.Status, kResumeFileLimit)});
    std::optional<analysis::ResumeState> state =
        analysis::ResumeFromText(read.Bytes, units, poolSize);
    if (!state) FailInput({path + " : pas un fichier de reprise de crack"});
    // Compared after the text has parsed, so a file of another kind gets its own message instead
    // of a digest mismatch.
    if (state->Digest != digest) {
        FailInput({path + " : la reprise d'un autre message ou d'autres options (" + state->Digest +
                   " ; ici : " + digest + ")"});
    }
    return state;
}

void WriteResumeFile(const std::string& path, const analysis::ResumeState& state) {
    // Replaces the previous state without asking; the atomic write keeps an interrupted save from
    // leaving half a file.
    const FileWriteResult written = WriteFileAtomically(path, analysis::ResumeText(state));
    if (!written.Ok()) FailInput({path + " : " + FileWriteMessage(written)});
}

InterruptCatcher::InterruptCatcher() {
    // Zeroed flags mean no automatic restart, so a blocking system call can return early when the
    // signal arrives.
    struct sigaction action {};
    action.sa_handler = CatchInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

// Puts back the actions the constructor saved. The flag is not cleared, so an interrupt caught
// earlier still shows afterwards.
InterruptCatcher::~InterruptCatcher() {
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

bool InterruptCatcher::Caught() {
    return interrupted.load();
}

WalkEstimate EstimateWalk(const ComponentCatalogue& catalogue,
                          const std::vector<std::uint8_t>& cipher,
                          const analysis::SearchOptions& options, unsigned threads) {
    // Never started; it only gives the unit and round counts of the full search.
    const analysis::Codebreaker whole(catalogue, cipher, options);
    // The shard's first unit alone, as a shard of one unit; then with two settings of the stage,
    // whose cost is the difference.
    analysis::SearchOptions one = options;
    // With as many shards as units, each shard holds one unit. The minimum of 1 keeps the count
    // valid when there are no units.
    one.ShardCount = static_cast<int>(std::max<std::size_t>(1, whole.UnitCount()));
    one.Threads = 1;
    one.CandidateCount = 1;
    one.ESteckerSettings = 0;
    analysis::Codebreaker unit(catalogue, cipher, one);
    WalkEstimate estimate;
    estimate.UnitSeconds = SecondsOf(unit);
    constexpr std::size_t kStageSample = 2;
    one.ESteckerSettings = kStageSample;
    analysis::Codebreaker withStage(catalogue, cipher, one);
    // The two runs differ only in the stage settings. If they take 2 s and 3 s, one setting costs
    // (3 - 2) / 2 = 0.5 s. The floor of a hundredth of a unit, 0.02 s here, keeps timing noise
    // from giving a zero or negative cost.
    const double stageSeconds =
        std::max(estimate.UnitSeconds / 100,
                 (SecondsOf(withStage) - estimate.UnitSeconds) / static_cast<double>(kStageSample));
    const auto shardCount = static_cast<std::size_t>(std::max(1, options.ShardCount));
    // Counts the units of this shard when they are dealt out in turn. Of 10 units in 3 shards,
    // shard 0 gets (10 + 2 - 0) / 3 = 4, and shards 1 and 2 get 3 each.
    const std::size_t units =
        (whole.UnitCount() + shardCount - 1 - static_cast<std::size_t>(options.Shard)) / shardCount;
    const int rounds = whole.RoundCount();
    // The progress is meaningful only because SecondsOf has already run this unit to its end.
    const std::uint64_t perRound = unit.CurrentProgress().SettingsTried * units;
    estimate.Settings = perRound * static_cast<std::uint64_t>(rounds);
    // The stage takes no more settings than the round has.
    const auto staged = std::min<std::uint64_t>(options.ESteckerSettings, perRound);
    const double roundSeconds = static_cast<double>(units) * estimate.UnitSeconds +
                                static_cast<double>(staged) * stageSeconds;
    // Assumes the work divides evenly among the threads. Four units of 2 s and 10 staged settings
    // of 0.5 s make 13 s, or 3.25 s on 4 threads.
    estimate.RoundSeconds = roundSeconds / std::max(1u, threads);
    estimate.Seconds = estimate.RoundSeconds * rounds;
    return estimate;
}

std::string Duration(double seconds) {
    // Rounded before the unit is chosen, so 59.7 s reads "1 min 00 s" and not "60 s". Larger
    // values drop the smallest part: 3725 s gives "1 h 02 min".
    const long total = std::lround(std::max(0.0, seconds));
    char text[48];
    if (total >= 3600) {
        std::snprintf(text, sizeof text, "%ld h %02ld min", total / 3600, total / 60 % 60);
    } else if (total >= 60) {
        std::snprintf(text, sizeof text, "%ld min %02ld s", total / 60, total % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld s", total);
    }
    return text;
}

std::string EstimateText(const WalkEstimate& estimate, int rounds, std::size_t units,
                         unsigned threads) {
    char text[256];
    // The strings from Duration are temporaries that live until the end of this statement, long
    // enough for their c_str pointers. Counts of 0 and 1 take the singular.
    std::snprintf(text, sizeof text,
                  "mode long : %d tour%s de %zu unité%s, %llu réglage%s, environ %s sur %u fil%s "
                  "(un tour : %s ; une unité : %.1f s sur un fil)\n",
                  rounds, rounds > 1 ? "s" : "", units, units > 1 ? "s" : "",
                  static_cast<unsigned long long>(estimate.Settings),
                  estimate.Settings > 1 ? "s" : "", Duration(estimate.Seconds).c_str(), threads,
                  threads > 1 ? "s" : "", Duration(estimate.RoundSeconds).c_str(),
                  estimate.UnitSeconds);
    return text;
}

}  // namespace vexmal::cli
