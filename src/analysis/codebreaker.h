#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/key.h"
#include "analysis/language.h"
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
};

struct SearchOptions {
    KnownParts Known;
    // With a crib, the crib attack; without, the attack on the cipher text alone. No offset:
    // every offset where the crib fits.
    std::vector<std::uint8_t> Crib;
    std::optional<int> CribOffset;
    // The rotors the wheel orders are made of, and the reflectors (B, C or Custom).
    std::vector<std::int16_t> RotorChoices{1, 2, 3, 4, 5};
    std::vector<ModelReflector> ReflectorChoices{ModelReflector::B, ModelReflector::C};
    Language TextLanguage = Language::German;
    unsigned Threads = 0;  // 0: every core
    std::uint64_t Seed = 1;
    // The part of the search to run: shard Shard (0-based) of ShardCount.
    int Shard = 0;
    int ShardCount = 1;
};

struct Candidate {
    CrackKey Key;
    long Score = 0;    // trigram levels of the whole text
    double Level = 0;  // per trigram
    std::string Text;  // the deciphered letters
};

// Better first: the higher score, then the smaller key line, so that any split of the search
// picks the same key.
bool Better(const Candidate& a, const Candidate& b);
bool Better(long scoreA, const std::string& keyLineA, long scoreB, const std::string& keyLineB);

struct Progress {
    double Fraction = 0;              // of this run's part of the search
    std::uint64_t SettingsTried = 0;  // wheel settings looked at so far
    std::optional<Candidate> Best;
    bool Running = false;
    double Seconds = 0;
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
    // (no offset where the crib fits, too few letters).
    std::size_t UnitCount() const { return units_.size(); }

    void Start();
    void Stop();
    void Wait();
    bool Finished() const;
    // What ended the search early when a worker failed (memory, the system): the first such
    // failure stops every worker; null otherwise. Its text, for a message.
    std::exception_ptr Failure() const;
    std::optional<std::string> FailureMessage() const;

    Progress CurrentProgress() const;
    std::optional<Candidate> Best() const;
    // Whether a candidate reads as the language of the search.
    bool Plausible(const Candidate& candidate) const;
    const LanguageModel& Model() const { return model_; }

  private:
    struct SlotChoice {
        LetterIndex Position;
        LetterIndex Ring;
    };
    struct Unit {
        std::size_t Index;
        int Offset;  // crib offset, -1 without crib
        PerSlot<std::int16_t> Rotors;
        ModelReflector Reflector;
        SlotChoice Left;
    };
    class UnitRun;

    void BuildUnits();
    void Work();
    void Offer(const Candidate& candidate);

    ComponentCatalogue catalogue_;
    std::vector<std::uint8_t> cipher_;
    SearchOptions options_;
    LanguageModel model_;
    std::vector<Unit> units_;        // the whole search
    std::vector<std::size_t> mine_;  // this shard's units
    std::size_t rowsPerUnit_ = 1;

    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> nextUnit_{0};
    std::atomic<std::uint64_t> rowsDone_{0};
    std::atomic<std::uint64_t> settingsTried_{0};
    std::atomic<unsigned> workersLeft_{0};
    std::chrono::steady_clock::time_point started_;
    std::atomic<double> seconds_{0};
    mutable std::mutex bestMutex_;
    std::optional<Candidate> best_;
    std::vector<std::thread> workers_;
    mutable std::mutex failureMutex_;
    std::exception_ptr failure_;
};

}  // namespace vexmal::analysis
