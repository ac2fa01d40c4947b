#include <gtest/gtest.h>

#include "analysis/bombe.h"
#include "analysis/codebreaker.h"
#include "analysis_fixtures.h"

namespace vexmal::analysis {
namespace {

using testing::Encipher;
using testing::KeyOf;

const CrackKey kKey = KeyOf(2, 4, 5, 0, "BUL", "BLA", "AV BS CG DL FU HZ IN KM OW RX");

std::optional<Candidate> RunToEnd(const std::vector<std::uint8_t>& cipher, SearchOptions options) {
    Codebreaker codebreaker(testing::StartupMachine().Catalogue, cipher, std::move(options));
    codebreaker.Start();
    codebreaker.Wait();
    EXPECT_DOUBLE_EQ(codebreaker.CurrentProgress().Fraction, 1.0);
    return codebreaker.Best();
}

// Wheels, reflector and rings known, and the positions of the slots given.
SearchOptions KnownWith(const CrackKey& key, std::initializer_list<RotorSlot> positionsKnown) {
    SearchOptions options;
    options.Known.Rotors = key.Rotors;
    options.Known.Reflector = key.Reflector;
    options.Known.Rings = key.Rings;
    for (RotorSlot slot : positionsKnown) {
        options.Known.Positions[ControlIndex(slot)] = key.Positions[ControlIndex(slot)];
    }
    options.Threads = 2;
    return options;
}

SearchOptions Known(const CrackKey& key) {
    SearchOptions options;
    options.Known.Rotors = key.Rotors;
    options.Known.Reflector = key.Reflector;
    options.Threads = 2;
    return options;
}

TEST(Crib, FitsOnlyWhereNoLetterEnciphersToItself) {
    const std::vector<std::uint8_t> cipher = LettersOf("QWERTZ");
    const std::vector<std::uint8_t> crib = LettersOf("AB");
    EXPECT_TRUE(CribFits(cipher, crib, 0));
    EXPECT_TRUE(CribFits(cipher, crib, 4));
    EXPECT_FALSE(CribFits(cipher, crib, 5));                    // runs past the end
    EXPECT_FALSE(CribFits(cipher, crib, -1));
    EXPECT_FALSE(CribFits(cipher, LettersOf("XE"), 1));         // E under E
    EXPECT_FALSE(CribFits(cipher, {}, 0));
}

TEST(Crib, MenuCountsItsLoops) {
    // A-B, B-C, C-A close one loop; D-E stands apart.
    const Menu menu = BuildMenu(LettersOf("BCAE"), LettersOf("ABCD"), 0);
    EXPECT_EQ(menu.Loops, 1);
    ASSERT_EQ(menu.TestLetters.size(), 2u);
    EXPECT_LT(menu.TestLetters[0], 3);  // the loop's part comes first
}

// The whole message comes back from a crib of twenty letters, with the rings found by the
// search where they are unknown.
TEST(CribAttack, BreaksTheMessage) {
    const std::vector<std::uint8_t> cipher = Encipher(kKey, testing::kGermanMessage);
    const std::string plain = TextOf(LettersOf(testing::kGermanMessage));
    struct Case {
        const char* Name;
        bool RingsKnown;
        bool PositionsKnown;
    };
    for (const Case& c : {Case{"rings known", true, false}, Case{"positions known", false, true}}) {
        SCOPED_TRACE(c.Name);
        SearchOptions options = Known(kKey);
        if (c.RingsKnown) options.Known.Rings = kKey.Rings;
        if (c.PositionsKnown) {
            for (int n = 0; n < 3; ++n) options.Known.Positions[n] = kKey.Positions[n];
        }
        options.Crib = LettersOf(plain.substr(40, 20));
        options.CribOffset = 40;
        const std::optional<Candidate> best = RunToEnd(cipher, options);
        ASSERT_TRUE(best);
        EXPECT_EQ(best->Text, plain);
        EXPECT_EQ(best->Key.Plugs, kKey.Plugs);
    }
}

TEST(CribAttack, FindsTheOffsetWhenNotGiven) {
    const std::vector<std::uint8_t> cipher = Encipher(kKey, testing::kGermanMessage);
    const std::string plain = TextOf(LettersOf(testing::kGermanMessage));
    SearchOptions options = KnownWith(kKey, {RotorSlot::Left});
    options.Crib = LettersOf("VERSTAERKUNG");
    const std::optional<Candidate> best = RunToEnd(cipher, options);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->Text, plain);
}

// From the cipher text alone, with the wheels known and the plugboard and right position
// unknown, the climb finds all ten cables.
TEST(CiphertextOnly, ClimbsToTheWholePlugboard) {
    const std::vector<std::uint8_t> cipher = Encipher(kKey, testing::kGermanMessage);
    const SearchOptions options = KnownWith(kKey, {RotorSlot::Left, RotorSlot::Middle});
    Codebreaker codebreaker(testing::StartupMachine().Catalogue, cipher, options);
    codebreaker.Start();
    codebreaker.Wait();
    const std::optional<Candidate> best = codebreaker.Best();
    ASSERT_TRUE(best);
    EXPECT_EQ(best->Key, kKey);
    EXPECT_TRUE(codebreaker.Plausible(*best));
}

// The same seed gives the same key whatever the number of threads; another split of the search
// into shards gives the same best key too.
TEST(Codebreaker, SameResultForAnyThreadsAndShards) {
    const std::vector<std::uint8_t> cipher = Encipher(kKey, testing::kGermanMessage);
    SearchOptions options = KnownWith(kKey, {RotorSlot::Middle, RotorSlot::Right});
    options.Seed = 99;
    options.Threads = 1;
    const std::optional<Candidate> alone = RunToEnd(cipher, options);
    ASSERT_TRUE(alone);
    options.Threads = 3;
    const std::optional<Candidate> threaded = RunToEnd(cipher, options);
    ASSERT_TRUE(threaded);
    EXPECT_EQ(KeyLine(threaded->Key), KeyLine(alone->Key));

    std::optional<Candidate> merged;
    options.ShardCount = 3;
    for (int shard = 0; shard < 3; ++shard) {
        options.Shard = shard;
        const std::optional<Candidate> part = RunToEnd(cipher, options);
        if (part && (!merged || Better(*part, *merged))) merged = part;
    }
    ASSERT_TRUE(merged);
    EXPECT_EQ(KeyLine(merged->Key), KeyLine(alone->Key));
}

TEST(Codebreaker, StopsWhenAsked) {
    const std::vector<std::uint8_t> cipher = Encipher(kKey, testing::kGermanMessage);
    SearchOptions options;  // the whole search: far more than this test waits for
    options.Threads = 2;
    Codebreaker codebreaker(testing::StartupMachine().Catalogue, cipher, options);
    EXPECT_EQ(codebreaker.UnitCount(), 60u * 2u * 26u);
    codebreaker.Start();
    codebreaker.Stop();
    codebreaker.Wait();
    EXPECT_TRUE(codebreaker.Finished());
    const Progress progress = codebreaker.CurrentProgress();
    EXPECT_FALSE(progress.Running);
    EXPECT_LT(progress.Fraction, 0.01);
}

TEST(Codebreaker, NothingToTryWithoutRoomForTheCrib) {
    SearchOptions options;
    options.Crib = LettersOf("LANGERXMOTXPROBABLE");
    const Codebreaker codebreaker(testing::StartupMachine().Catalogue, LettersOf("ABCDEF"), options);
    EXPECT_EQ(codebreaker.UnitCount(), 0u);
}

}  // namespace
}  // namespace vexmal::analysis
