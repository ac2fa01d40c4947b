/*
 * Holds rows of candidates with the one picked among them, and projects a search's total time from
 * its progress. The pick is a copy, so it outlives an Update that drops its row; until there is
 * one, the first row counts as chosen.
 */
#include "analysis/search_display.h"

#include <algorithm>

namespace vexmal::analysis {

std::string CandidateOpening(const Candidate& candidate) {
    return candidate.Text.substr(0, kCandidateOpeningLetters);
}

bool CandidateList::Update(std::vector<Candidate> candidates) {
    // Lengths are compared too, so an added or dropped row counts as a change.
    const bool same = std::equal(candidates.begin(), candidates.end(), rows_.begin(), rows_.end(),
                                 [](const Candidate& a, const Candidate& b) {
                                     return a.Key == b.Key && a.Score == b.Score;
                                 });
    if (same) return false;
    rows_ = std::move(candidates);
    return true;
}

void CandidateList::Choose(std::size_t row) {
    if (row < rows_.size()) picked_ = rows_[row];
}

void CandidateList::Clear() {
    rows_.clear();
    picked_.reset();
}

// The pointer leads into this object, so use it before the next Update, Choose or Clear.
const Candidate* CandidateList::Chosen() const {
    if (picked_) return &*picked_;
    return rows_.empty() ? nullptr : &rows_.front();
}

std::optional<std::size_t> CandidateList::ChosenRow() const {
    const Candidate* chosen = Chosen();
    if (chosen == nullptr) return std::nullopt;
    // Matched by key alone, as the picked copy may hold an older score.
    const auto row = std::find_if(rows_.begin(), rows_.end(),
                                  [&](const Candidate& c) { return c.Key == chosen->Key; });
    if (row == rows_.end()) return std::nullopt;
    return static_cast<std::size_t>(row - rows_.begin());
}

std::optional<double> ProjectedSeconds(const Progress& progress, double measured) {
    if (!progress.Running && progress.Fraction >= 1.0) return progress.Seconds;
    if (progress.Fraction <= 0 || progress.Seconds < measured) return std::nullopt;
    // 30 seconds at a fraction of 0.25 project to 120 in all.
    return progress.Seconds / progress.Fraction;
}

}  // namespace vexmal::analysis
