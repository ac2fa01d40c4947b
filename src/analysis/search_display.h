#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/codebreaker.h"

namespace vexmal::analysis {

// The keys a window lists while a search runs, and the letters of each it shows: enough to
// tell a text of the language from noise at a glance.
inline constexpr std::size_t kListedCandidates = 20;
inline constexpr std::size_t kCandidateOpeningLetters = 40;

std::string CandidateOpening(const Candidate& candidate);

// The list of a running search's best keys and the one the user chose from it. Until the user
// chooses, the choice is the best key; a chosen key stays chosen while better keys push it
// down the list, or off it.
class CandidateList {
  public:
    // The search's best keys now, best first; whether the list changed.
    bool Update(std::vector<Candidate> candidates);
    // The user's pick; a row past the end of the list changes nothing.
    void Choose(std::size_t row);
    void Clear();

    const std::vector<Candidate>& Rows() const { return rows_; }
    // The key to show and to install: the pick, else the best; null while nothing is listed.
    const Candidate* Chosen() const;
    // The chosen key's row, while the list holds it.
    std::optional<std::size_t> ChosenRow() const;
    bool Picked() const { return picked_.has_value(); }

  private:
    std::vector<Candidate> rows_;
    std::optional<Candidate> picked_;
};

// The seconds a whole search should take, from its first ones: its share done grows evenly,
// since progress is counted inside each unit. Nothing until it has run `measured` seconds
// and done some work; a search that ended on its own took what it took.
std::optional<double> ProjectedSeconds(const Progress& progress, double measured);

}  // namespace vexmal::analysis
