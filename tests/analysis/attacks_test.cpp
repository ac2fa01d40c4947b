#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "analysis/bombe.h"
#include "analysis/codebreaker.h"
#include "analysis_fixtures.h"

namespace vexmal::analysis {
namespace {

using testing::Encipher;
using testing::KeyOf;

const CrackKey kKey =
    KeyOf(2, 4, 5, ModelReflector::B, "BUL", "BLA", "AV BS CG DL FU HZ IN KM OW RX");

std::optional<Candidate> RunToEnd(const std::vector<std::uint8_t>& cipher, SearchOptions options) {
    Codebreaker codebreaker(testing::StartupMachine().Catalogue, cipher, std::move(options));
    codebreaker.Start();
    codebreaker.Wait();
    const Progress progress = codebreaker.CurrentProgress();
    EXPECT_DOUBLE_EQ(progress.Fraction, 1.0);
    // The size the window shows before the start is what the search then looks at.
    EXPECT_EQ(progress.SettingsTried, codebreaker.SettingCount());
    return codebreaker.Best();
}

// Wheels, reflector and rings known (the M4's thin wheel too), and the positions of the slots
// given.
SearchOptions KnownWith(const CrackKey& key, std::initializer_list<RotorSlot> positionsKnown) {
    SearchOptions options;
    options.Model = key.Model;
    if (key.Model == MachineModel::M4)
        options.Known.ThinWheel = {key.FourthWheel, key.FourthRing, key.FourthPosition};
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
    EXPECT_FALSE(CribFits(cipher, crib, 5));  // runs past the end
    EXPECT_FALSE(CribFits(cipher, crib, -1));
    EXPECT_FALSE(CribFits(cipher, LettersOf("XE"), 1));  // E under E
    EXPECT_FALSE(CribFits(cipher, {}, 0));
}

TEST(Crib, MenuCountsItsLoops) {
    // A-B, B-C, C-A close one loop; D-E stands apart.
    const Menu menu = BuildMenu(LettersOf("BCAE"), LettersOf("ABCD"), 0);
    EXPECT_EQ(menu.Loops, 1);
    ASSERT_EQ(menu.TestLetters.size(), 2u);
    EXPECT_LT(menu.TestLetters[0], 3);  // the loop's part comes first
}

// A crib's letters under a plugboard and a scrambler per position that agree with them: each
// scrambler swaps the plugged plain and cipher letters and pairs the others at random.
struct BombeCase {
    std::vector<std::uint8_t> Plain, Cipher;
    Plugboard Plugs;
    std::vector<Scrambler> Span;
};

BombeCase MakeBombeCase(std::vector<std::uint8_t> plain, std::vector<std::uint8_t> cipher,
                        std::mt19937& random) {
    BombeCase c{std::move(plain), std::move(cipher), IdentityPlugboard(), {}};
    std::array<std::uint8_t, kLetters> letters;
    std::iota(letters.begin(), letters.end(), 0);
    std::shuffle(letters.begin(), letters.end(), random);
    for (int n = 0; n < 20; n += 2) {
        c.Plugs[letters[n]] = letters[n + 1];
        c.Plugs[letters[n + 1]] = letters[n];
    }
    for (std::size_t j = 0; j < c.Plain.size(); ++j) {
        const int u = c.Plugs[c.Plain[j]], v = c.Plugs[c.Cipher[j]];
        std::vector<std::uint8_t> rest;
        for (int x = 0; x < kLetters; ++x) {
            if (x != u && x != v) rest.push_back(static_cast<std::uint8_t>(x));
        }
        std::shuffle(rest.begin(), rest.end(), random);
        Scrambler row{};
        row[u] = static_cast<std::uint8_t>(v);
        row[v] = static_cast<std::uint8_t>(u);
        for (std::size_t n = 0; n < rest.size(); n += 2) {
            row[rest[n]] = rest[n + 1];
            row[rest[n + 1]] = rest[n];
        }
        c.Span.push_back(row);
    }
    return c;
}

// The screen that rejects most hypotheses of the test letter at once must never reject one
// the whole menu lets through, on menus with loops and without; and it must reject most of
// those the menu contradicts, or it saves nothing.
TEST(Bombe, ScreenRejectsOnlyContradictedHypotheses) {
    std::mt19937 random(7);
    std::vector<BombeCase> cases;
    // A crib whose menu has no loop at all.
    for (int n = 0; n < 20; ++n) {
        cases.push_back(MakeBombeCase(LettersOf("ALTENXAUSXDEMXDEBIAN"),
                                      LettersOf("BKYYBPRVXJXWTUEHCXTK"), random));
    }
    for (int n = 0; n < 200; ++n) {
        std::vector<std::uint8_t> plain, cipher;
        for (int j = 0; j < 20; ++j) {
            plain.push_back(static_cast<std::uint8_t>(random() % kLetters));
            cipher.push_back(static_cast<std::uint8_t>(
                (plain.back() + 1 + random() % (kLetters - 1)) % kLetters));
        }
        cases.push_back(MakeBombeCase(plain, cipher, random));
    }
    int contradicted = 0, screenedOut = 0;
    for (const BombeCase& c : cases) {
        const Menu menu = BuildMenu(c.Cipher, c.Plain, 0);
        std::vector<const Scrambler*> span;
        for (const Scrambler& row : c.Span) span.push_back(&row);
        const std::uint32_t screened = detail::ScreenHypotheses(menu, span.data());
        const int test = menu.TestLetters.front();
        for (int x = 0; x < kLetters; ++x) {
            PartialPlugs plugs;
            plugs.fill(kUnknown);
            const bool holds = detail::Propagate(menu, span.data(), plugs, test, x);
            const bool passes = (screened >> x & 1) != 0;
            if (holds) {
                ASSERT_TRUE(passes)
                    << TextOf(c.Plain) << " / " << TextOf(c.Cipher) << " hypothesis " << x;
            } else {
                ++contradicted;
                if (!passes) ++screenedOut;
            }
        }
        // The true cables are among the stops.
        bool found = false;
        PartialPlugs none;
        none.fill(kUnknown);
        RunBombe(menu, none, span.data(), [&](const PartialPlugs& stop) {
            bool agrees = true;
            for (int a = 0; a < kLetters; ++a)
                agrees &= stop[a] == kUnknown || stop[a] == c.Plugs[a];
            found |= agrees;
        });
        EXPECT_TRUE(found) << TextOf(c.Plain) << " / " << TextOf(c.Cipher);
    }
    EXPECT_GT(screenedOut * 4, contradicted * 3);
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

// Where the rotors turn before and around the crib, the search must still reach the key with
// its own starts, the left rotor's position known, the rings not.
TEST(CribAttack, FindsTheStartsAroundTheCrib) {
    struct Case {
        const char* Name;
        CrackKey Key;
        std::string Message;
        int Offset;
        bool RightPositionKnown;
    };
    const std::string twice = std::string(testing::kGermanMessage) + testing::kGermanMessage;
    const Case cases[] = {
        // Turns of the middle rotor at letters 0, 26 and 52 only, outside the crib: other right
        // starts, some with one turn more before the crib, give it the same scramblers, and
        // only the text outside the crib tells them apart.
        {"right rotor turning outside the crib",
         KeyOf(2, 4, 5, ModelReflector::B, "BUL", "BLZ", "AV BS CG DL FU HZ IN KM OW RX"),
         testing::kGermanMessage, 28, false},
        // The middle rotor's 13th turn falls in the crib, and no double step comes in the whole
        // message: the search must try the crib without one.
        {"crib far into the message", kKey, twice, 330, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::uint8_t> cipher = Encipher(c.Key, c.Message);
        const std::string plain = TextOf(LettersOf(c.Message));
        SearchOptions options = Known(c.Key);
        for (const RotorSlot slot : {RotorSlot::Left, RotorSlot::Right}) {
            if (slot == RotorSlot::Left || c.RightPositionKnown) {
                options.Known.Positions[ControlIndex(slot)] = c.Key.Positions[ControlIndex(slot)];
            }
        }
        options.Crib = LettersOf(plain.substr(c.Offset, 20));
        options.CribOffset = c.Offset;
        const std::optional<Candidate> best = RunToEnd(cipher, options);
        ASSERT_TRUE(best);
        EXPECT_EQ(best->Text, plain);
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

// A naval key: rotors left to right (VI-VIII among them), and on the M4 its thin wheel first.
CrackKey NavalKey(MachineModel model, std::array<int, 3> order, ModelReflector reflector,
                  const char* rings, const char* positions) {
    CrackKey key = KeyOf(order[0], order[1], order[2], reflector, rings + (rings[3] ? 1 : 0),
                         positions + (positions[3] ? 1 : 0), "AV BS CG DL FU HZ IN KM OW RX");
    key.Model = model;
    if (model == MachineModel::M4) {
        key.FourthWheel = kRotorGamma;
        key.FourthRing = static_cast<LetterIndex>(rings[0] - 'A');
        key.FourthPosition = static_cast<LetterIndex>(positions[0] - 'A');
    }
    return key;
}

// The naval machines from a crib. Rotors VI-VIII turn the next rotor at two notches, so the
// middle rotor may double-step twice as often, and far into a text no start of it stays quiet
// for 25 carries; the M4's thin wheel, which never steps, is searched as one of 104 reflectors
// beside the known order.
TEST(CribAttack, BreaksNavalKeys) {
    const std::string twice = std::string(testing::kGermanMessage) + testing::kGermanMessage;
    // The right position known in the M3 cases, the rings and the left position in the M4's
    // (its thin wheel, reflector and the wheel's offset searched): short enough for CI.
    struct Case {
        const char* Name;
        CrackKey Key;
        std::string Message;
        int Offset;
        bool RingsKnown;
    };
    const Case cases[] = {
        // From I, carries at letters 12, 25, 38 and 51 bring VI to M: a double step at 52.
        {"M3, a double step of rotor VI in the crib",
         NavalKey(MachineModel::M3, {1, 6, 8}, ModelReflector::C, "BUL", "AIA"),
         testing::kGermanMessage, 42, false},
        // Twelve carries before the crib's end: every start of VI double-steps, this one at 222,
        // and the start just past Z inside the crib, so neither stands for a crib without one.
        {"M3, crib far into the text",
         NavalKey(MachineModel::M3, {1, 6, 2}, ModelReflector::B, "QEX", "BQR"), twice, 290, false},
        {"M4, order known",
         NavalKey(MachineModel::M4, {7, 3, 5}, ModelReflector::CThin, "CDMT", "RBLA"),
         testing::kGermanMessage, 42, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string plain = TextOf(LettersOf(c.Message));
        const std::vector<std::uint8_t> cipher = Encipher(c.Key, c.Message);
        SearchOptions options;
        options.Model = c.Key.Model;
        options.Known.Rotors = c.Key.Rotors;
        if (c.Key.Model != MachineModel::M4) options.Known.Reflector = c.Key.Reflector;
        if (c.RingsKnown) {
            options.Known.Rings = c.Key.Rings;
            options.Known.Positions[ControlIndex(RotorSlot::Left)] =
                c.Key.Positions[ControlIndex(RotorSlot::Left)];
        } else {
            options.Known.Positions[ControlIndex(RotorSlot::Right)] =
                c.Key.Positions[ControlIndex(RotorSlot::Right)];
        }
        options.Threads = 2;
        options.Crib = LettersOf(plain.substr(c.Offset, 20));
        options.CribOffset = c.Offset;
        const std::optional<Candidate> best = RunToEnd(cipher, options);
        ASSERT_TRUE(best);
        EXPECT_EQ(best->Text, plain);
        EXPECT_EQ(best->Key.Model, c.Key.Model);
        EXPECT_EQ(Encipher(best->Key, plain), cipher);
        if (c.Key.Model == MachineModel::M4) {
            EXPECT_EQ(best->Key.FourthWheel, kRotorGamma);
            EXPECT_EQ(best->Key.Reflector, ModelReflector::CThin);
        }
    }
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

// The quick search's second slice reads the settings its first leaves between its own. On these
// messages the first slice's climbs miss the key's wheel setting in the unit that holds it and
// the second's recover the whole key: 150 letters whose turnover point lies between the first
// slice's starts, and 248 letters whose middle rotor double-steps halfway through.
TEST(CiphertextOnly, SecondSliceRecoversWhatTheFirstMisses) {
    struct Case {
        const char* Rings;
        const char* Positions;
        std::size_t Letters;
    };
    const std::string message = testing::kGermanMessage;
    for (const Case& c : {Case{"BUE", "BLA", 150}, Case{"BUA", "BFA", message.size()}}) {
        const CrackKey key = KeyOf(2, 4, 5, ModelReflector::B, c.Rings, c.Positions,
                                   "AV BS CG DL FU HZ IN KM OW RX");
        const std::vector<std::uint8_t> cipher = Encipher(key, message.substr(0, c.Letters));
        for (const int slice : {0, 1}) {
            SearchOptions options;
            options.Traced = key;
            options.Threads = 1;
            options.Slice = slice;
            Codebreaker codebreaker(testing::StartupMachine().Catalogue, cipher, options);
            codebreaker.Start();
            codebreaker.Wait();
            const TraceReport trace = codebreaker.Trace();
            ASSERT_TRUE(trace.UnitRun) << c.Positions;
            EXPECT_EQ(trace.Recovered, slice == 1) << c.Positions << " slice " << slice;
        }
    }
}

// The real signal at its own wheel setting: the climbs of seed 1 miss its board, and a whole
// pass that found no plausible key ends with the E-Stecker stage, which finds it. Its text reads
// at a mean level of 36.5, far below the 50 of the German the statistics were counted from, and
// is still found by the bound of the whole M4 search from nothing; the climbs' wrong board is
// not, even at the setting.
TEST(CiphertextOnly, WholePassEndsWithTheStageWhereTheClimbsMiss) {
    const std::optional<CrackKey> key = KeyFromLine(testing::kU264Key);
    ASSERT_TRUE(key);
    const std::vector<std::uint8_t> cipher = LettersOf(testing::kU264Cipher);
    const ComponentCatalogue catalogue = testing::StartupMachine().Catalogue;
    SearchOptions options = KnownWith(*key, {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right});
    options.Threads = 1;
    options.ESteckerSettings = 1000;
    const auto best = [&](bool wholePassStage) {
        SearchOptions run = options;
        run.WholePassStage = wholePassStage;
        Codebreaker codebreaker(catalogue, cipher, run);
        codebreaker.Start();
        codebreaker.Wait();
        return std::pair(codebreaker.Best().value_or(Candidate{}),
                         codebreaker.Best() && codebreaker.Plausible(*codebreaker.Best()));
    };
    const auto [climbed, climbedPlausible] = best(false);
    EXPECT_NE(climbed.Key.Plugs, key->Plugs);
    EXPECT_FALSE(climbedPlausible) << climbed.Level;
    const auto [staged, stagedPlausible] = best(true);
    EXPECT_EQ(staged.Key, *key);
    EXPECT_TRUE(stagedPlausible) << staged.Level;

    SearchOptions nothingKnown;
    nothingKnown.Model = MachineModel::M4;
    const Codebreaker walk(catalogue, cipher, nothingKnown);
    EXPECT_FALSE(walk.TooShort());
    EXPECT_TRUE(walk.Plausible(walk.CandidateOf(*key))) << walk.PlausibleLevel();
}

// The stage of a whole pass also takes the setting that led each unit's first stage, whatever
// its refine scored. Here the right position is unknown: with seed 1 the unit's first stage puts
// the right setting first, its refine misses the board, and the best refined key, the only other
// setting the stage takes, is at another position.
TEST(CiphertextOnly, WholePassStageTakesEachUnitsLeadingSetting) {
    const CrackKey key =
        KeyOf(2, 4, 5, ModelReflector::B, "BUL", "BLA", "AJ BP CK DZ EX FQ GT HO IY LV");
    const std::vector<std::uint8_t> cipher =
        Encipher(key, std::string(testing::kGermanMessage).substr(0, 80));
    SearchOptions options = KnownWith(key, {RotorSlot::Left, RotorSlot::Middle});
    options.Threads = 1;
    options.ESteckerSettings = 1;
    const auto best = [&](bool wholePassStage) {
        SearchOptions run = options;
        run.WholePassStage = wholePassStage;
        Codebreaker codebreaker(testing::StartupMachine().Catalogue, cipher, run);
        codebreaker.Start();
        codebreaker.Wait();
        // The progress counts the stage's settings, all of them done at the end.
        const Progress progress = codebreaker.CurrentProgress();
        EXPECT_EQ(progress.StageSettings > 0, wholePassStage);
        EXPECT_EQ(progress.StageDone, progress.StageSettings);
        return codebreaker.Best().value_or(Candidate{});
    };
    EXPECT_NE(best(false).Key.Positions, key.Positions);
    EXPECT_EQ(best(true).Key, key);
}

// Ten cables given are the whole plugboard: each wheel setting's text is read through it as it
// stands, and the rings and positions found read the message.
TEST(CiphertextOnly, ReadsTheTextThroughTheWholePlugboardGiven) {
    const std::vector<std::uint8_t> cipher = Encipher(kKey, testing::kGermanMessage);
    SearchOptions options = Known(kKey);
    options.Known.Plugs = kKey.Plugs;
    const std::optional<Candidate> best = RunToEnd(cipher, options);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->Text, testing::kGermanMessage);
    EXPECT_EQ(best->Key.Plugs, kKey.Plugs);
}

// With the whole plugboard given the right and middle rings come from the text alone: where
// the middle rotor moves and where it double-steps, late in the text or just after its start
// (from a left rotor one back), and with rings or positions given as well.
TEST(CiphertextOnly, FindsRingsAndPositionsAroundTheWholePlugboardGiven) {
    struct Case {
        const char* Name;
        std::array<int, 3> Rotors;  // left to right
        ModelReflector Reflector;
        const char* Rings;
        const char* Positions;
        const char* Plugs;
        bool RingsKnown;
        std::vector<RotorSlot> PositionsKnown;
        std::size_t Letters;  // of the message
    };
    const char* cables = "AV BS CG DL FU HZ IN KM OW RX";
    const std::size_t whole = std::string(testing::kGermanMessage).size();
    const ModelReflector B = ModelReflector::B;
    const Case cases[] = {
        {"double step late in the text", {2, 4, 5}, B, "AUL", "BEA", cables, false, {}, whole},
        {"double step after the first carry", {2, 4, 5}, B, "AUL", "BIA", cables, false, {}, whole},
        {"rings given", {2, 4, 5}, B, "BUL", "BEA", cables, true, {}, whole},
        {"middle position given",
         {2, 4, 5},
         B,
         "AUL",
         "BEA",
         cables,
         false,
         {RotorSlot::Middle},
         whole},
        // The first stage leaves out the trigrams across each step of the middle rotor, and
        // with them what tells a turnover one letter off: the whole text decides, once the
        // double step is in its place.
        {"turnover in a short text", {3, 2, 4}, B, "ABC", "XDL", cables, false, {}, 45},
        {"turnover told once the double step is placed",
         {3, 2, 4},
         ModelReflector::C,
         "AJK",
         "HCC",
         "AB EU FL HJ KV OP QS RZ TY WX",
         false,
         {},
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const CrackKey key = KeyOf(c.Rotors[0], c.Rotors[1], c.Rotors[2], c.Reflector, c.Rings,
                                   c.Positions, c.Plugs);
        const std::string message = std::string(testing::kGermanMessage).substr(0, c.Letters);
        SearchOptions options = Known(key);
        options.Known.Plugs = key.Plugs;
        if (c.RingsKnown) options.Known.Rings = key.Rings;
        for (const RotorSlot slot : c.PositionsKnown) {
            options.Known.Positions[ControlIndex(slot)] = key.Positions[ControlIndex(slot)];
        }
        const std::optional<Candidate> best = RunToEnd(Encipher(key, message), options);
        ASSERT_TRUE(best);
        EXPECT_EQ(KeyLine(best->Key), KeyLine(key));
        EXPECT_EQ(best->Text, message);
    }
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
    // The naval searches: 336 orders of I-VIII; on the M4 two thin wheels by two thin
    // reflectors by 26 offsets of the wheel.
    for (const auto& [model, reflectors] :
         {std::pair{MachineModel::M3, 2u}, std::pair{MachineModel::M4, 104u}}) {
        SearchOptions naval;
        naval.Model = model;
        EXPECT_EQ(Codebreaker(testing::StartupMachine().Catalogue, cipher, naval).UnitCount(),
                  336u * reflectors * 26u);
    }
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
    const Codebreaker codebreaker(testing::StartupMachine().Catalogue, LettersOf("ABCDEF"),
                                  options);
    EXPECT_EQ(codebreaker.UnitCount(), 0u);
}

}  // namespace
}  // namespace vexmal::analysis
