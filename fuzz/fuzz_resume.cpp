// The reader of a crack --resume file: any bytes give a state or nothing. A state keeps to the
// units and pool places it was read for, its lists rising, and written out reads back the same.
#include <optional>
#include <string>

#include "analysis/resume.h"
#include "fuzz_support.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

namespace {

bool Rising(const std::vector<std::size_t>& numbers, std::size_t limit) {
    for (std::size_t n = 0; n < numbers.size(); ++n) {
        if (numbers[n] >= limit || (n > 0 && numbers[n] <= numbers[n - 1])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(AsBytes(data, size));
    // The search's size from the bytes' hash, so that the limits are tried too.
    const std::size_t hash = HashBytes(bytes);
    const std::size_t units = hash % 4000, poolSize = (hash >> 16) % 40;
    const std::optional<analysis::ResumeState> state =
        analysis::ResumeFromText(bytes, units, poolSize);
    if (!state) return 0;
    Require(Rising(state->UnitsDone, units), "resume: units not rising or past the search's");
    Require(state->Pool.size() <= poolSize, "resume: a pool larger than the stage's");
    Require(Rising(state->StageDone, state->Pool.size()), "resume: stage places not rising");
    Require(!state->Digest.empty(), "resume: no digest");
    const std::string written = analysis::ResumeText(*state);
    Require(analysis::ResumeFromText(written, units, poolSize) == state,
            "resume: the state written out reads back otherwise");
    return 0;
}
