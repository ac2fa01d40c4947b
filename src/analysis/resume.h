#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/key.h"

namespace vexmal::analysis {

// Where a long search stands, for a run that goes on where a stopped one ended: only what the
// units and the E-Stecker stage finished counts, so that the rest of the walk gives what an
// uninterrupted run would. Scores are not kept: the search scores the keys again from its text.
struct ResumeState {
    // The message and the options that shape the search, which a file must match.
    std::string Digest;
    int Round = 0;                       // the slice of the walk under way
    std::vector<std::size_t> UnitsDone;  // of the round, counted in this shard's units
    std::vector<CrackKey> Best;          // the best keys of finished work, best first
    std::vector<CrackKey> Pool;          // the round's settings for the E-Stecker stage
    std::vector<std::size_t> StageDone;  // the pool's places the stage has finished

    bool operator==(const ResumeState&) const = default;
};

// One line a field, a key as its key line:
// vexmal-crack-reprise 1 / empreinte D / tour R / faites 0 3 4 / meilleure KEY / ...
std::string ResumeText(const ResumeState& state);
// The state of a text ResumeText wrote; nothing for any other bytes, and for numbers or lists
// beyond `units` units and `poolSize` pool places.
std::optional<ResumeState> ResumeFromText(std::string_view text, std::size_t units,
                                          std::size_t poolSize);

}  // namespace vexmal::analysis
