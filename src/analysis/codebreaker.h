#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/key.h"
#include "analysis/language.h"
#include "analysis/model_search.h"
#include "analysis/resume.h"
#include "core/machine.h"

namespace vexmal::analysis {

// The parts of the key that are known; everything else is searched. Known cables are kept and
// the rest of the plugboard is searched around them; ten cables or more, the count the keys of
// the time used, are the whole plugboard and nothing is searched around them.
inline constexpr int kWholePlugboardCables = 10;
struct KnownParts {
    std::optional<PerSlot<std::int16_t>> Rotors;
    std::optional<ModelReflector> Reflector;
    std::optional<PerSlot<LetterIndex>> Rings;
    PerSlot<std::optional<LetterIndex>> Positions{};
    Plugboard Plugs = IdentityPlugboard();
    KnownThinWheel ThinWheel;  // the M4's
};

struct Candidate {
    CrackKey Key;
    long Score = 0;    // trigram levels of the whole text
    double Level = 0;  // per trigram
    std::string Text;  // the deciphered letters
};

struct SearchOptions {
    KnownParts Known;
    // With a crib, the crib attack; without, the attack on the cipher text alone. No offset:
    // every offset where the crib fits.
    std::vector<std::uint8_t> Crib;
    std::optional<int> CribOffset;
    // The machine whose keys are searched.
    MachineModel Model = MachineModel::EnigmaI;
    // The rotors the wheel orders are made of, and the reflectors (B, C or Custom; B thin or C
    // thin on the M4); empty: the model's own (analysis/model_search.h).
    std::vector<std::int16_t> RotorChoices;
    std::vector<ModelReflector> ReflectorChoices;
    Language TextLanguage = Language::German;
    unsigned Threads = 0;  // 0: every core
    std::uint64_t Seed = 1;
    // The part of the search to run: shard Shard (0-based) of ShardCount.
    int Shard = 0;
    int ShardCount = 1;
    // How many of the best keys (distinct) the search keeps for its list of candidates.
    std::size_t CandidateCount = 1;
    // For measuring the search on a message whose key is known: only the unit that holds the
    // key runs, and what becomes of the key's wheel setting in it is reported (Trace()).
    std::optional<CrackKey> Traced;
    // Without a crib, the best wheel settings the units refined (distinct, best first) get the
    // E-Stecker stage once the units are done: at most this many. A setting's stage costs
    // about a third of a whole unit (52 ms of one core at 250 letters, the analysis bench), so
    // it is for searches that have the time (none by default): it runs in the long mode, or in
    // the share of a time limit that Conclude() begins, and not when the units found a
    // plausible key.
    std::size_t ESteckerSettings = 0;
    // A search run to its end without a time limit (a shard, say) also ends with the stage
    // when its units found no plausible key: a single pass has no next seed to try.
    bool WholePassStage = false;
    // The long mode: every setting of a unit gets the bigram screen, unpruned, and three times
    // as many the refine. Round is the slice of a long walk: the right ring's starts move on by
    // it, so that no two rounds try the same settings.
    bool LongMode = false;
    int Round = 0;
    // The quick search's slice: 0, the settings its first pass tries; 1, the settings that pass
    // leaves between them (other turnover starts of the right rotor under 200 letters, a double
    // step halfway through the text from 200 on), where the rotors' rings and positions leave
    // them free; otherwise the same settings again, as with any other seed.
    int Slice = 0;
    // The settings that earlier passes of the same search refined: the E-Stecker stage takes
    // them with this pass's own.
    std::vector<Candidate> EarlierRefined;
    // What a stopped run of the same round finished is taken as done, and its keys as found.
    std::optional<ResumeState> Resume;
};

// What the cipher-text-only search did with the known key's wheel setting in its unit.
struct TraceReport {
    bool UnitRun = false;
    std::size_t Settings = 0;  // wheel settings the unit's first stage looked at
    // Each start of the right ring (a setting per turnover phase) with the key's offsets; the
    // best of them is reported.
    long FirstPass = -1;   // letter pairs after one light pass
    bool Pruned = false;   // dropped before the turnover scan, behind the kept ones
    long FirstStage = -1;  // letter pairs at the end of the first stage
    std::size_t Rank = 0;  // among the unit's settings by that score, 1 the best
    bool Kept = false;     // among those the unit refines
    // Among the kept after the bigram screen (0: not kept).
    std::size_t ScreenRank = 0;
    bool Recovered = false;       // its refine gave the message's own text
    int BestLettersRight = 0;     // of the unit's best key
    int RefinedLettersRight = 0;  // of the refine from the key's setting, when kept
};

// Better first: the higher score, then the smaller key line, so that any split of the search
// picks the same key.
bool Better(const Candidate& a, const Candidate& b);
bool Better(long scoreA, const std::string& keyLineA, long scoreB, const std::string& keyLineB);

struct Progress {
    double Fraction = 0;              // of this run's part of the search, counted inside units
    std::uint64_t SettingsTried = 0;  // wheel settings looked at so far
    std::optional<Candidate> Best;
    bool Running = false;
    double Seconds = 0;
    // The E-Stecker stage, once the units are done and it runs: its settings, those finished,
    // and its time so far.
    std::size_t StageSettings = 0;
    std::size_t StageDone = 0;
    double StageSeconds = 0;
};

// A search on worker threads. The work is split into units (crib offset, wheel order,
// reflector, left rotor); each unit runs with its own random stream drawn from the seed, and
// the best candidate is the best of the units', so a run that ends on its own gives the same
// key whatever the number of threads. Stop() may be called at any time from any thread.
class Codebreaker {
  public:
    Codebreaker(const ComponentCatalogue& catalogue, std::vector<std::uint8_t> cipher,
                SearchOptions options);
    ~Codebreaker();
    Codebreaker(const Codebreaker&) = delete;
    Codebreaker& operator=(const Codebreaker&) = delete;

    // The number of units of the whole search (before sharding); 0 when there is nothing to try
    // (no offset where the crib fits, too few letters). Units are made as they are needed, so
    // memory does not grow with their number.
    std::size_t UnitCount() const { return unitCount_; }
    // The wheel settings this run (its shard) looks at, all its units together: what
    // Progress::SettingsTried comes to when it ends on its own.
    std::uint64_t SettingCount() const;

    // The letters from which this search can tell the right key from the best of the wrong
    // ones: the more it has to find beyond what a crib gives (in bits), the higher the best
    // wrong key's text climbs, and the less so the longer the text. Below it no key is found.
    int LettersNeeded() const;
    // The mean trigram level from which a key of this search is taken as found.
    double PlausibleLevel() const;
    bool TooShort() const { return CipherLength() < LettersNeeded(); }
    int CipherLength() const { return static_cast<int>(cipher_.size()); }

    void Start();
    void Stop();
    // Ends the units early and goes on to the E-Stecker stage on the settings they have found,
    // so that a time limit leaves it its share. Whether the search has the stage (no crib, not
    // the whole plugboard known).
    bool Conclude();
    void Wait();
    bool Finished() const;
    // Waits until the search is finished or the time is up: whether it is finished.
    bool WaitFor(std::chrono::milliseconds timeout);
    // What ended the search early when a worker failed (memory, the system): the first such
    // failure stops every worker; null otherwise. Its text, for a message.
    std::exception_ptr Failure() const;
    std::optional<std::string> FailureMessage() const;

    Progress CurrentProgress() const;
    std::optional<Candidate> Best() const;
    // The best distinct keys so far, best first: at most CandidateCount.
    std::vector<Candidate> Candidates() const;
    // The refined settings the E-Stecker stage takes, this pass's and the earlier ones', one a
    // setting; for the next pass.
    std::vector<Candidate> Refined() const;
    // Whether a candidate reads as the language of the search, on a text long enough for the
    // search to make its key the only one that reads so.
    bool Plausible(const Candidate& candidate) const;
    const LanguageModel& Model() const { return model_; }
    TraceReport Trace() const;

    // The rounds of a long walk: the right ring's starts move by one a round until every ring
    // has been one (1 when the right ring is not searched).
    int RoundCount() const;
    // What the search has finished (its digest left to the caller), for --resume.
    ResumeState Snapshot() const;
    // A key with its text and scores on this search's message.
    Candidate CandidateOf(const CrackKey& key) const;

  private:
    struct SlotChoice {
        LetterIndex Position;
        LetterIndex Ring;
    };
    struct Unit {
        std::size_t Index;
        int Offset;  // crib offset, -1 without crib
        PerSlot<std::int16_t> Rotors;
        UnitReflector Reflector;
        SlotChoice Left;
    };
    class UnitRun;

    void BuildUnits();
    // The (position, ring) pairs a slot takes in the first stage and the bombe: with unknown
    // rings the ring stays at A (or one start per turnover phase), except where the position
    // is known and only the ring can move the wiring.
    std::vector<SlotChoice> ScanChoices(int slot, int phases = 1) const;
    // The bombe tries every position of the right rotor with every ring, unless known.
    std::vector<LetterIndex> CribRightPositions() const;
    std::vector<LetterIndex> CribRightRings() const;
    Unit UnitAt(std::size_t index) const;
    bool HoldsTracedKey(const Unit& unit) const;
    std::vector<std::uint8_t> Plaintext(const CrackKey& key) const;
    void Traces(const TraceReport& report);
    // What the search has to find beyond what its crib tells, in bits.
    double FreeBits() const;
    std::size_t MineCount() const;
    void Work();
    void Offer(const Candidate& candidate);
    // Keeps `list` best first, distinct keys, at most `most` of them.
    static void Insert(std::vector<Candidate>& list, const Candidate& candidate, std::size_t most);
    // A unit done to its end: its keys and settings count as finished work.
    void Finish(const Unit& unit, const std::vector<Candidate>& best,
                const std::vector<Candidate>& refined);
    void TakeResumed(const ResumeState& state);
    // Whether the search ends with the E-Stecker stage.
    bool Staged() const;
    // How many of the best settings the E-Stecker stage takes.
    std::size_t StageSettings() const;
    // A whole pass also gives the stage each unit's best setting by the first stage, however
    // its refine scored: on a long text the right setting leads its unit by the index of
    // coincidence far more often than its refine finds the board that lifts it among the best.
    void Lead(const Unit& unit, const CrackKey& setting);
    void AddLeaders();  // under poolMutex_, when the pool is frozen
    // The units' refined keys, for the E-Stecker stage.
    void Pool(const std::vector<Candidate>& refined);
    // Waits for the other workers' units, then takes the E-Stecker stage's settings in turn.
    void RunESteckerStage();

    ComponentCatalogue catalogue_;
    std::vector<std::uint8_t> cipher_;
    SearchOptions options_;
    LanguageModel model_;
    // The whole search is every crib offset by every wheel order, reflector and left choice,
    // in that order; this shard's units are those whose index leaves its remainder.
    std::vector<int> offsets_;
    std::vector<PerSlot<std::int16_t>> orders_;
    std::vector<UnitReflector> reflectors_;
    std::vector<SlotChoice> lefts_;
    std::size_t unitCount_ = 0;
    double searchBits_ = 0;  // log2 of the keys the search chooses from

    std::atomic<bool> stop_{false};
    std::atomic<bool> concluding_{false};
    std::atomic<std::size_t> nextUnit_{0};
    // Work done, a unit counting kUnitWork however far its stages are.
    static constexpr std::uint64_t kUnitWork = 1'000'000;
    std::atomic<std::uint64_t> workDone_{0};
    std::atomic<std::uint64_t> settingsTried_{0};
    std::atomic<unsigned> workersLeft_{0};
    std::mutex finishedMutex_;
    std::condition_variable finished_;
    std::chrono::steady_clock::time_point started_;
    std::atomic<double> seconds_{0};
    mutable std::mutex bestMutex_;
    std::vector<Candidate> best_;  // best first, distinct keys
    std::vector<std::thread> workers_;
    // The E-Stecker stage: settings by the units' best trigram score, one key a wheel setting.
    mutable std::mutex poolMutex_;
    std::condition_variable poolReady_;
    std::vector<Candidate> pool_;
    std::vector<std::pair<std::size_t, Candidate>> leaders_;  // by unit, under poolMutex_
    unsigned unitWorkersLeft_ = 0;                            // under poolMutex_
    bool poolFrozen_ = false;                                 // under poolMutex_
    bool stageRuns_ = false;                                  // set with poolFrozen_
    std::chrono::steady_clock::time_point stageStarted_;      // set with poolFrozen_
    std::atomic<std::size_t> nextPooled_{0};
    // Finished work, under poolMutex_: units (this shard's count), the best keys they and the
    // stage gave, the stage's pool places. What a resumed run had finished is skipped.
    std::vector<std::size_t> unitsDone_;
    std::vector<Candidate> finishedBest_;
    std::vector<std::size_t> stageDone_;
    std::vector<bool> resumedUnits_;
    std::vector<std::size_t> resumedStage_;
    mutable std::mutex traceMutex_;
    TraceReport trace_;
    mutable std::mutex failureMutex_;
    std::exception_ptr failure_;
};

}  // namespace vexmal::analysis
