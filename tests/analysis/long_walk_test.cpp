#include <gtest/gtest.h>

#include <thread>

#include "analysis/codebreaker.h"
#include "analysis/resume.h"
#include "analysis_fixtures.h"

namespace vexmal::analysis {
namespace {

using testing::Encipher;
using testing::KeyOf;

std::vector<std::string> KeyLines(const std::vector<Candidate>& candidates) {
    std::vector<std::string> lines;
    for (const Candidate& candidate : candidates) lines.push_back(KeyLine(candidate.Key));
    return lines;
}

// A long search of two units (the reflector unknown) on a text too short for its units, so that
// the E-Stecker stage runs: stopped once its first unit is done, written out, read back and run
// on, it ends with what a run without a stop gives, its finished work included.
TEST(LongWalk, ResumedRunEndsAsAnUninterruptedOne) {
    const CrackKey key =
        KeyOf(2, 4, 5, ModelReflector::C, "BUL", "BLA", "AV BS CG DL FU HZ IN KM OW RX");
    const std::string plain = std::string(testing::kGermanMessage).substr(0, 70);
    const std::vector<std::uint8_t> cipher = Encipher(key, plain);
    SearchOptions options;
    options.Known.Rotors = key.Rotors;
    options.Known.Rings = key.Rings;
    options.Known.Positions[ControlIndex(RotorSlot::Left)] = key.Positions[2];
    options.Known.Positions[ControlIndex(RotorSlot::Middle)] = key.Positions[1];
    options.LongMode = true;
    options.ESteckerSettings = 2;
    options.CandidateCount = 3;
    options.Threads = 1;
    const ComponentCatalogue catalogue = testing::StartupMachine().Catalogue;

    Codebreaker whole(catalogue, cipher, options);
    ASSERT_EQ(whole.UnitCount(), 2u);
    whole.Start();
    whole.Wait();
    const ResumeState ended = whole.Snapshot();
    EXPECT_EQ(ended.UnitsDone, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(ended.StageDone, (std::vector<std::size_t>{0, 1}));

    Codebreaker stopped(catalogue, cipher, options);
    stopped.Start();
    while (stopped.Snapshot().UnitsDone.empty() && !stopped.Finished()) std::this_thread::yield();
    stopped.Stop();
    stopped.Wait();
    ResumeState left = stopped.Snapshot();
    left.Digest = "120 lettres";
    const std::string written = ResumeText(left);
    const std::optional<ResumeState> read = ResumeFromText(written, 2, 4);
    ASSERT_TRUE(read) << written;
    EXPECT_EQ(*read, left);

    options.Resume = read;
    Codebreaker resumed(catalogue, cipher, options);
    resumed.Start();
    resumed.Wait();
    EXPECT_EQ(resumed.Snapshot(), ended);
    EXPECT_EQ(KeyLines(resumed.Candidates()), KeyLines(whole.Candidates()));
}

// The reader takes only what the writer writes, within the search's units and pool.
TEST(LongWalk, ResumeTextRefusesWhatItDidNotWrite) {
    ResumeState state;
    state.Digest = "120 lettres, empreinte 00ff, options 12";
    state.Round = 3;
    state.UnitsDone = {0, 2, 7};
    state.Best = {KeyOf(2, 4, 5, ModelReflector::C, "BUL", "BLA", "AV BS")};
    state.Pool = {KeyOf(1, 2, 3, ModelReflector::B, "AAA", "QRS", ""),
                  KeyOf(3, 2, 1, ModelReflector::B, "ABA", "QRT", "EN")};
    state.StageDone = {1};
    const std::string text = ResumeText(state);
    ASSERT_EQ(ResumeFromText(text, 8, 2), state) << text;
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    const std::vector<std::string> refused{
        "",
        text.substr(0, text.size() - 1),  // the last line cut short
        replaced("reprise 1", "reprise 2"),
        replaced("faites 0 2 7", "faites 0 7 2"),
        replaced("faites 0 2 7", "faites 0 2 7x"),
        replaced("tour 3", "tour -3"),
        replaced("tour 3", "tour 1000"),
        replaced("--rotors \"II IV V\"", "--rotors \"II IV VI\""),
        replaced("essayés 1", "essayés 2"),
        text + "meilleure " + KeyLine(state.Best.front()) + "\n",
    };
    for (const std::string& bytes : refused) {
        SCOPED_TRACE(bytes);
        EXPECT_FALSE(ResumeFromText(bytes, 8, 2));
    }
    EXPECT_FALSE(ResumeFromText(text, 7, 2));  // a unit past the search's
    EXPECT_FALSE(ResumeFromText(text, 8, 1));  // a pool larger than the stage's
}

}  // namespace
}  // namespace vexmal::analysis
