/*
 * Writes the state of a search as lines of text and reads it back strictly. ResumeFromText expects
 * the lines in the order ResumeText writes them, so the two must change together. It fills a local
 * state and returns it only once the last line is accepted, so damaged text never yields part of a
 * state.
 */
#include "analysis/resume.h"

#include <algorithm>
#include <charconv>

namespace vexmal::analysis {
namespace {

constexpr std::string_view kHeader = "vexmal-crack-reprise 1";
constexpr std::string_view kDigest = "empreinte ";
constexpr std::string_view kRound = "tour ";
constexpr std::string_view kUnitsDone = "faites";
constexpr std::string_view kBest = "meilleure ";
constexpr std::string_view kPool = "réglage ";
constexpr std::string_view kStageDone = "essayés";
// Far more rounds than any walk has; a bigger number is no file of ours.
constexpr int kMostRounds = 1000;

// The lead carries no trailing blank, since each number brings its own. An empty list leaves the
// bare lead, which NumbersOf reads back as an empty list.
std::string Numbers(std::string_view lead, const std::vector<std::size_t>& numbers) {
    std::string line(lead);
    for (std::size_t n : numbers) line += " " + std::to_string(n);
    return line + "\n";
}

// Strictly rising numbers below `limit`, each after one blank.
std::optional<std::vector<std::size_t>> NumbersOf(std::string_view text, std::size_t limit) {
    std::vector<std::size_t> numbers;
    while (!text.empty()) {
        // Refuses a doubled blank, a trailing one and a sign.
        if (text.front() != ' ' || text.size() < 2 || text[1] < '0' || text[1] > '9')
            return std::nullopt;
        text.remove_prefix(1);
        std::size_t n = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
        // A number too big for size_t comes back as an error rather than wrapped. With limit 5, "
        // 0 3 4" passes, while " 3 3" fails on order and " 5" on the limit.
        if (error != std::errc() || n >= limit || (!numbers.empty() && n <= numbers.back()))
            return std::nullopt;
        numbers.push_back(n);
        // What is left must be empty or start with a blank, so the x of "3x" is refused on the
        // next turn.
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    return numbers;
}

// Takes the lead off the line; a line without it stays untouched.
bool Lead(std::string_view& line, std::string_view lead) {
    if (!line.starts_with(lead)) return false;
    line.remove_prefix(lead.size());
    return true;
}

}  // namespace

std::string ResumeText(const ResumeState& state) {
    std::string text = std::string(kHeader) + "\n";
    text += std::string(kDigest) + state.Digest + "\n";
    text += std::string(kRound) + std::to_string(state.Round) + "\n";
    text += Numbers(kUnitsDone, state.UnitsDone);
    for (const CrackKey& key : state.Best) text += std::string(kBest) + KeyLine(key) + "\n";
    for (const CrackKey& key : state.Pool) text += std::string(kPool) + KeyLine(key) + "\n";
    text += Numbers(kStageDone, state.StageDone);
    return text;
}

// The digest is only read here, not compared with the search's own; that is left to the caller.
std::optional<ResumeState> ResumeFromText(std::string_view text, std::size_t units,
                                          std::size_t poolSize) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // The least a text can hold is header, digest, round, finished units and finished pool places,
    // with no key lines.
    if (lines.size() < 5 || lines[0] != kHeader) return std::nullopt;
    ResumeState state;
    std::string_view line = lines[1];
    if (!Lead(line, kDigest) || line.empty() || line.size() > 200) return std::nullopt;
    state.Digest = std::string(line);
    line = lines[2];
    if (!Lead(line, kRound)) return std::nullopt;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), state.Round);
    // The whole line must be the number, and a leading zero is refused: "0" passes, "07" does not.
    if (error != std::errc() || end != line.data() + line.size() || state.Round < 0 ||
        state.Round >= kMostRounds || (line.size() > 1 && line.front() == '0')) {
        return std::nullopt;
    }
    line = lines[3];
    if (!Lead(line, kUnitsDone)) return std::nullopt;
    std::optional<std::vector<std::size_t>> done = NumbersOf(line, units);
    if (!done) return std::nullopt;
    state.UnitsDone = std::move(*done);
    std::size_t n = 4;
    // Best keys come first, then the pool. Stopping before the last line keeps that one for the
    // stage's list.
    for (const auto& [lead, keys] : {std::pair{kBest, &state.Best}, {kPool, &state.Pool}}) {
        for (; n + 1 < lines.size() && lines[n].starts_with(lead); ++n) {
            std::string_view keyText = lines[n];
            Lead(keyText, lead);
            std::optional<CrackKey> key = KeyFromLine(std::string(keyText));
            if (!key) return std::nullopt;
            keys->push_back(*key);
        }
    }
    // A line with an unexpected lead stops the loops early, and n then falls short of the last
    // line.
    if (state.Pool.size() > poolSize || n + 1 != lines.size()) return std::nullopt;
    line = lines[n];
    if (!Lead(line, kStageDone)) return std::nullopt;
    // The limit is the number of pool keys just read, so this list has to be parsed after them;
    // with an empty pool only an empty list passes.
    done = NumbersOf(line, state.Pool.size());
    if (!done) return std::nullopt;
    state.StageDone = std::move(*done);
    return state;
}

}  // namespace vexmal::analysis
