#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/codebreaker.h"
#include "analysis/resume.h"
#include "cli/arguments.h"

namespace vexmal::cli {

// From ten minutes on, a text-only search is a long walk: rounds over disjoint slices of the
// settings, each with the full screen and the E-Stecker stage on its best.
inline constexpr double kLongModeLimit = 600;
bool LongModeFor(const analysis::SearchOptions& options, std::optional<double> timeLimit);
// The settings the stage of each round takes.
inline constexpr std::size_t kLongESteckerSettings = 1000;

// What a resume file must carry: the cipher text and every option that shapes the walk (not
// the time limit, the threads or --quiet, which a later sitting may change).
std::string ResumeDigest(const std::vector<std::uint8_t>& cipher, const ParsedArguments& arguments);

// The state in the file, nothing when there is no file yet. A file that is not one crack wrote
// for this message and these options is an input failure that names it.
std::optional<analysis::ResumeState> ReadResumeFile(const std::string& path,
                                                    const std::string& digest, std::size_t units,
                                                    std::size_t poolSize);
void WriteResumeFile(const std::string& path, const analysis::ResumeState& state);

// While it lives, SIGINT and SIGTERM raise a flag instead of ending the program, so that the
// search can stop and leave its resume file.
class InterruptCatcher {
  public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;
    static bool Caught();
};

// What a long walk costs on this machine, from one unit run here on one thread.
struct WalkEstimate {
    std::uint64_t Settings = 0;  // wheel settings of the whole walk
    double RoundSeconds = 0;     // one round on `threads` threads
    double Seconds = 0;          // every round
    double UnitSeconds = 0;      // the unit measured, on one thread
};
WalkEstimate EstimateWalk(const ComponentCatalogue& catalogue,
                          const std::vector<std::uint8_t>& cipher,
                          const analysis::SearchOptions& options, unsigned threads);
// "mode long : 9 tours de 3120 unités, ..." for standard error.
std::string EstimateText(const WalkEstimate& estimate, int rounds, std::size_t units,
                         unsigned threads);
// "2 h 10 min", "4 min 05 s", "12 s".
std::string Duration(double seconds);

}  // namespace vexmal::cli
