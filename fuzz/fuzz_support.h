#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "keyfiles/key_files.h"

// Shared by the fuzz targets: a start machine made from the input, the checks every loaded
// key must pass, and comparisons of whole machines.
namespace vexmal::fuzzing {

// Prints what failed and stops the run, so that libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(std::string_view what);
inline void Require(bool holds, std::string_view what) {
    if (!holds) Fail(what);
}

std::string_view AsBytes(const std::uint8_t* data, std::size_t size);

// A small deterministic generator (splitmix64), so that an input always gives the same machine.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }
    bool Coin() { return (Next() & 1) != 0; }

  private:
    std::uint64_t state_;
};

std::uint64_t HashBytes(std::string_view bytes);

// A started machine whose catalogue holds random custom components (rotors made from
// permutations, a reflector made from an involution without fixed points, random flags) and
// whose key is random and never the default key: a reader that leaves the machine alone, or
// one that resets it, is told apart from one that changes half of it.
MachineState StartMachine(std::uint64_t seed);

// A new random key (cables, reflector, rotors, rings, positions) on the same catalogue.
void RandomKey(MachineState& machine, Rng& rng);

// The field of the first difference ("" when none). With `anyCableOrder`, the cable records
// may come in any order and either orientation as long as they name the same cables.
std::string FirstDifference(const MachineState& a, const MachineState& b,
                            bool anyCableOrder = false);
void RequireSame(const MachineState& actual, const MachineState& expected, std::string_view what,
                 bool anyCableOrder = false);

// What every machine a reader leaves must satisfy: every displacement (catalogue, installed
// rotors, reflector table) in 0..25, rotor numbers of the catalogue, rings and positions in
// 0..25, the reflector table of the chosen reflector, the installed rotors equal to their
// catalogue entries with the rings folded in, the plugboard its own inverse with one record
// per cable drawn at its sockets, and a few key presses that keep every index in range.
void RequireUsableKey(const MachineState& machine, std::string_view reader);

bool AllDisplacementsInRange(const Displacements& table);

// When 26 partner letters of a file name each other in pairs (or themselves), the plugboard read
// from them must be exactly those partners.
void RequirePlugboardOfPartnerLetters(const MachineState& machine, std::string_view partners,
                                      std::string_view what);

// The machine as a failed key load or import leaves it: the start machine after the error exit.
MachineState AfterErrorExit(const MachineState& start);

// A key file read on the start machine made from the input. Every load, good or bad, ends by
// telling the position display; LoadFromInput requires that.
struct KeyLoadRun {
    MachineState Start;
    MachineState Machine;
    KeyLoadResult Result;
};
KeyLoadRun LoadFromInput(KeyFileFormat format, std::string_view bytes, std::string_view what);

// Saved in `format`, then read over another random key on the same catalogue, the key comes
// back whole and saves to the same bytes again.
void RequireKeyRoundTrip(const MachineState& machine, KeyFileFormat format,
                         std::string (*write)(const MachineState&), std::string_view what,
                         bool anyCableOrder);

}  // namespace vexmal::fuzzing
