/*
 * Builds the machines that the fuzz targets start from and checks the machines that readers leave
 * behind. The input's hash seeds a generator whose draws fill the custom catalogue entries first
 * and the key after them, so the same bytes give the same start machine and a crash can be
 * replayed. For that reason the order of the draws matters: adding or moving one changes the
 * machine that a kept input leads to. The checks end in Fail, which names the broken property and
 * traps.
 */
#include "fuzz_support.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <utility>
#include <vector>

#include "core/stepping.h"
#include "settings/plugboard.h"

namespace vexmal::fuzzing {

namespace {

// Shuffles from the end: place i takes one of the i + 1 letters not yet fixed, possibly its own,
// so each letter stays in the table exactly once.
std::array<int, kLetters> Permutation(Rng& rng) {
    std::array<int, kLetters> letters{};
    std::iota(letters.begin(), letters.end(), 0);
    for (int i = kLetters - 1; i > 0; --i) std::swap(letters[i], letters[rng.Below(i + 1)]);
    return letters;
}

// Turns output letters into steps forward from each input letter. Adding kLetters before the
// remainder keeps it from going negative: 25 to 0 gives (0 - 25 + 26) % 26 = 1, and 3 to 1 gives
// 24.
Displacements DisplacementsOf(const std::array<int, kLetters>& outputs) {
    Displacements table{};
    for (int i = 0; i < kLetters; ++i) {
        table[i] = static_cast<std::int16_t>((outputs[i] - i + kLetters) % kLetters);
    }
    return table;
}

std::string RandomNotch(Rng& rng) {
    // One draw in four gives no notch. The two notches of a rotor are drawn apart, so it may have
    // two, one or none, and both may be the same letter.
    if (rng.Below(4) == 0) return {};
    return IndexToLetter(static_cast<LetterIndex>(rng.Below(kLetters)));
}

// The cables as sorted "AB" texts, lower letter first, and the records' drawn end points.
std::vector<std::string> CableSet(const MachineState& machine) {
    std::vector<std::string> cables;
    for (const PlugPair& pair : machine.PlugPairs) {
        if (!pair.InUse()) continue;
        std::string cable{static_cast<char>('A' + pair.LetterA),
                          static_cast<char>('A' + pair.LetterB)};
        // Drops the direction of the cable: letters 4 and 1 give "EB", which becomes "BE", the
        // same text as for 1 and 4.
        std::sort(cable.begin(), cable.end());
        cables.push_back(cable);
    }
    // Drops the order of the records. Nothing is merged, so a cable recorded twice still differs
    // from one recorded once.
    std::sort(cables.begin(), cables.end());
    return cables;
}

// A free record's other fields mean nothing: clearing the plugboard leaves them as they were.
bool SameRecords(const MachineState& a, const MachineState& b) {
    // Compares place by place: the same cable held at another index counts as a difference, unlike
    // in CableSet.
    for (int k = 0; k < kPlugPairCount; ++k) {
        const PlugPair& x = a.PlugPairs[k];
        const PlugPair& y = b.PlugPairs[k];
        if (x.InUse() != y.InUse() || (x.InUse() && x != y)) return false;
    }
    return true;
}

bool InLetters(int value) {
    return value >= 0 && value < kLetters;
}

}  // namespace

void Fail(std::string_view what) {
    // The precision bounds the print, because a string_view need not end in a zero byte.
    std::fprintf(stderr, "\n*** property failed: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    // A trap is not an exception, so a catch block in a target cannot swallow the failure, and the
    // function never returns, as its declaration promises.
    __builtin_trap();
}

std::string_view AsBytes(const std::uint8_t* data, std::size_t size) {
    // No view is built on the pointer when there are no bytes, since it may then be null. The view
    // owns nothing and is valid only as long as the input buffer.
    return size == 0 ? std::string_view{}
                     : std::string_view(reinterpret_cast<const char*>(data), size);
}

std::uint64_t Rng::Next() {
    // Only the fixed step changes the state; the mixing below works on the copy z. The step is
    // odd, so the state runs through all 64-bit values before repeating, and a seed of 0 works
    // like any other.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t HashBytes(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;  // FNV-1a
    for (char c : bytes) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed and would
        // flip the upper bits too, giving another hash than on platforms where char is unsigned.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

void RandomKey(MachineState& machine, Rng& rng) {
    // Three different rotors: a machine holds one of each, and the readers refuse a key with
    // one rotor in two slots.
    std::array<std::int16_t, 8> rotorNumbers{1, 2, 3, 4, 5, 11, 12, 13};
    int drawn = 0;
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int i = ControlIndex(slot);
        // The numbers already drawn stay in front and the next comes from the rest, so none comes
        // twice: with drawn = 1, Below(7) gives 0..6 and the choice falls on places 1..7.
        std::swap(rotorNumbers[drawn], rotorNumbers[drawn + rng.Below(8 - drawn)]);
        machine.RingSetting[i] = static_cast<LetterIndex>(rng.Below(kLetters));
        InstallRotor(machine, slot, rotorNumbers[drawn++], machine.RingSetting[i]);
        machine.Position(slot) = static_cast<std::int16_t>(rng.Below(kLetters));
    }
    // Ring B or later on the right rotor: never the default key.
    const int right = ControlIndex(RotorSlot::Right);
    // 1 + Below(25) gives 1..25, never 0. The rotor must then be installed again, because the
    // installed tables have the ring folded in and the loop used the earlier ring.
    machine.RingSetting[right] = static_cast<LetterIndex>(1 + rng.Below(kLetters - 1));
    InstallRotor(machine, RotorSlot::Right, machine.SlotRotor[right], machine.RingSetting[right]);
    SelectReflector(machine, kWindowReflectors.at(rng.Below(3)));
    // The machine may already carry a key, as in RequireKeyRoundTrip, so the old cables go before
    // new ones are recorded.
    ClearPlugboard(machine);
    const int cables = rng.Below(kPlugPairCount + 1);
    for (int n = 0; n < cables; ++n) {
        // The ends are drawn independently: a draw may name one letter twice, or a letter that
        // already has a cable. Handling that is left to RecordCable.
        RecordCable(machine, static_cast<LetterIndex>(rng.Below(kLetters)),
                    static_cast<LetterIndex>(rng.Below(kLetters)));
    }
}

MachineState StartMachine(std::uint64_t seed) {
    Rng rng(seed);
    MachineState machine;
    InitMachineTables(machine);
    ComponentCatalogue& catalogue = machine.Catalogue;
    for (int k = 1; k <= kCustomRotorCount; ++k) {
        RotorWiring& rotor = catalogue.CustomRotors[k];
        if (rng.Below(4) != 0) {
            rotor.Forward = DisplacementsOf(Permutation(rng));
            // Derived from Forward rather than drawn, because RequireUsableKey demands that the
            // two tables undo each other.
            rotor.Inverse = InverseDisplacements(rotor.Forward);
            rotor.Notch1 = RandomNotch(rng);
            rotor.Notch2 = RandomNotch(rng);
        }
        // The flag is drawn apart from the contents, so a newly filled rotor may be unflagged and
        // one left as initialised may be flagged.
        catalogue.CustomRotorLoaded[k] = static_cast<std::int16_t>(rng.Coin());
    }
    if (rng.Below(4) != 0) {
        const std::array<int, kLetters> order = Permutation(rng);
        std::array<int, kLetters> partner{};
        // Pairs neighbours in the shuffled order, so no letter meets itself. An order starting 7,
        // 2 makes 7 and 2 partners, with displacements (2 - 7 + 26) % 26 = 21 at 7 and 5 at 2.
        for (int i = 0; i < kLetters; i += 2) {
            partner[order[i]] = order[i + 1];
            partner[order[i + 1]] = order[i];
        }
        catalogue.CustomReflector = DisplacementsOf(partner);
    }
    catalogue.CustomReflectorLoaded = static_cast<std::int16_t>(rng.Coin());
    // Comes last because installing a rotor takes its tables from the catalogue, which must be
    // complete by then.
    RandomKey(machine, rng);
    return machine;
}

// Compares sources before what is derived from them: the catalogue, then the choices, then the
// installed tables. A wrong catalogue entry is thus reported under its own name and not as the
// installed rotor it spoils. The PositionsChanged callback is not compared.
std::string FirstDifference(const MachineState& a, const MachineState& b, bool anyCableOrder) {
    const ComponentCatalogue& x = a.Catalogue;
    const ComponentCatalogue& y = b.Catalogue;
    if (x.BuiltinRotors != y.BuiltinRotors) return "BuiltinRotors";
    // Custom rotors count from 1, so element 0 is not compared.
    for (int k = 1; k <= kCustomRotorCount; ++k) {
        if (x.CustomRotors[k] != y.CustomRotors[k])
            return "CustomRotors[" + std::to_string(k) + "]";
    }
    if (x.CustomRotorLoaded != y.CustomRotorLoaded) return "CustomRotorLoaded";
    if (x.BuiltinReflectors != y.BuiltinReflectors) return "BuiltinReflectors";
    if (x.CustomReflector != y.CustomReflector) return "CustomReflector";
    if (x.CustomReflectorLoaded != y.CustomReflectorLoaded) return "CustomReflectorLoaded";
    if (a.SlotRotor != b.SlotRotor) return "SlotRotor";
    if (a.RingSetting != b.RingSetting) return "RingSetting";
    if (a.ReflectorChoice != b.ReflectorChoice) return "ReflectorChoice";
    for (RotorSlot slot : kSlotsRightToLeft) {
        if (a.Installed[ControlIndex(slot)] != b.Installed[ControlIndex(slot)]) {
            return "Installed[" + std::to_string(ControlIndex(slot)) + "]";
        }
    }
    if (a.ReflectorTable != b.ReflectorTable) return "ReflectorTable";
    if (a.Plugboard != b.Plugboard) return "Plugboard";
    if (anyCableOrder ? CableSet(a) != CableSet(b) : !SameRecords(a, b)) return "PlugPairs";
    return {};
}

void RequireSame(const MachineState& actual, const MachineState& expected, std::string_view what,
                 bool anyCableOrder) {
    const std::string difference = FirstDifference(actual, expected, anyCableOrder);
    if (!difference.empty()) Fail(std::string(what) + ": " + difference + " differs");
}

bool AllDisplacementsInRange(const Displacements& table) {
    return std::all_of(table.begin(), table.end(), [](std::int16_t d) { return InLetters(d); });
}

void RequirePlugboardOfPartnerLetters(const MachineState& machine, std::string_view partners,
                                      std::string_view what) {
    // Only the first 26 characters are read, so a caller may pass a whole settings line. A shorter
    // one is not checked.
    if (partners.size() < kLetters) return;
    for (int i = 0; i < kLetters; ++i) {
        const int partner = static_cast<unsigned char>(partners[i]) - 'A';
        // The range test must come first, since partner is then used as an index. 'B' at place 0
        // needs 'A' at place 1, and an unplugged letter names itself. One mismatch ends the check
        // without a failure, because the letters then give no clear set of pairs to expect.
        if (!InLetters(partner) || partners[partner] != 'A' + i) return;
    }
    for (int i = 0; i < kLetters; ++i) {
        Require(machine.Plugboard[i] == partners[i] - 'A',
                std::string(what) + ": the plugboard is not the file's pairs");
    }
}

void RequireUsableKey(const MachineState& machine, std::string_view reader) {
    const std::string prefix = std::string(reader) + ": ";
    const auto require = [&prefix](bool holds, std::string_view what) {
        Require(holds, prefix + std::string(what));
    };
    const ComponentCatalogue& catalogue = machine.Catalogue;
    for (int n = 1; n <= 5; ++n) {
        require(AllDisplacementsInRange(catalogue.BuiltinRotors[n].Forward) &&
                    AllDisplacementsInRange(catalogue.BuiltinRotors[n].Inverse),
                "built-in rotor displacement outside 0..25");
    }
    for (int k = 1; k <= kCustomRotorCount; ++k) {
        require(AllDisplacementsInRange(catalogue.CustomRotors[k].Forward) &&
                    AllDisplacementsInRange(catalogue.CustomRotors[k].Inverse),
                "custom rotor displacement outside 0..25");
        require(catalogue.CustomRotorLoaded[k] == 0 || catalogue.CustomRotorLoaded[k] == 1,
                "custom rotor flag other than 0 or 1");
        // Holds for unflagged rotors too, so a reader may not leave half a rotor behind by leaving
        // its flag at 0.
        require(IsInversePair(catalogue.CustomRotors[k].Forward, catalogue.CustomRotors[k].Inverse),
                "custom rotor that could not decipher (tables not inverse)");
    }
    require(AllDisplacementsInRange(catalogue.BuiltinReflectors[1]) &&
                AllDisplacementsInRange(catalogue.BuiltinReflectors[2]) &&
                AllDisplacementsInRange(catalogue.CustomReflector),
            "reflector displacement outside 0..25");
    require(catalogue.CustomReflectorLoaded == 0 || catalogue.CustomReflectorLoaded == 1,
            "custom reflector flag other than 0 or 1");

    require(AllDisplacementsInRange(machine.ReflectorTable), "reflector table outside 0..25");
    require(IsOwnInverse(catalogue.CustomReflector) && IsOwnInverse(machine.ReflectorTable),
            "reflector that could not decipher (not its own inverse)");
    switch (machine.ReflectorChoice) {
        case ModelReflector::B:
        case ModelReflector::C:
            // Reflector gives a pointer, which is followed here only for B and C; the custom table
            // is compared directly below.
            require(machine.ReflectorTable == *catalogue.Reflector(machine.ReflectorChoice),
                    "reflector table is not the chosen built-in reflector");
            break;
        case ModelReflector::Custom:
            require(machine.ReflectorTable == catalogue.CustomReflector,
                    "reflector table is not the custom reflector");
            break;
        default:
            require(false, "reflector choice other than B, C or custom");
    }

    for (RotorSlot slot : kSlotsRightToLeft) {
        const int i = ControlIndex(slot);
        const RotorWiring& installed = machine.Installed[i];
        require(IsCatalogueRotorNumber(machine.SlotRotor[i]), "slot holds no catalogue rotor");
        require(InLetters(machine.RingSetting[i]), "ring outside 0..25");
        require(InLetters(installed.Position), "position outside 0..25");
        require(AllDisplacementsInRange(installed.Forward) &&
                    AllDisplacementsInRange(installed.Inverse),
                "installed displacement outside 0..25");
        // Rebuilds the slot on a fresh machine from the catalogue, rotor number and ring. This
        // catches a reader that changes one of them without installing the rotor again. The
        // position is copied over, since those three do not determine it.
        MachineState reinstalled;
        reinstalled.Catalogue = catalogue;
        InstallRotor(reinstalled, slot, machine.SlotRotor[i], machine.RingSetting[i]);
        reinstalled.Position(slot) = installed.Position;
        require(reinstalled.Installed[i] == installed,
                "installed rotor differs from its catalogue entry with the ring");
    }

    require(PlugboardIsConsistent(machine), "plugboard not an involution matching its records");
    for (const PlugPair& pair : machine.PlugPairs) {
        if (!pair.InUse()) continue;
        require(pair.CableX1 == PlugSocketCentreX(pair.LetterA) &&
                    pair.CableY1 == PlugRowY(pair.LetterA) &&
                    pair.CableX2 == PlugSocketCentreX(pair.LetterB) &&
                    pair.CableY2 == PlugRowY(pair.LetterB),
                "cable record not drawn at its sockets");
    }

    // Typing moves the rotors, so it is done on a copy. The copy also carries the callback, which
    // is removed so that these trial keys do not reach a display.
    MachineState typing = machine;
    typing.PositionsChanged = nullptr;
    for (int n = 0; n < 30; ++n) {
        require(InLetters(EncipherIndex(typing, static_cast<LetterIndex>(n % kLetters))),
                "enciphered letter outside 0..25");
    }
}

KeyLoadRun LoadFromInput(KeyFileFormat format, std::string_view bytes, std::string_view what) {
    KeyLoadRun run{StartMachine(HashBytes(bytes)), {}, {}};
    // Start keeps the machine as it was before the load, for the targets to compare with.
    run.Machine = run.Start;
    int notified = 0;
    run.Machine.PositionsChanged = [&notified] { ++notified; };
    run.Result = LoadKeyBytes(format, bytes, run.Machine);
    // The callback refers to the local counter, and the machine outlives this function, so it must
    // be removed before the return.
    run.Machine.PositionsChanged = nullptr;
    Require(notified > 0, std::string(what) + ": the position display was not told");
    return run;
}

void RequireKeyRoundTrip(const MachineState& machine, KeyFileFormat format,
                         std::string (*write)(const MachineState&), std::string_view what,
                         bool anyCableOrder) {
    const std::string prefix(what);
    const std::string saved = write(machine);
    MachineState reread = machine;
    Rng rng(HashBytes(saved));
    // Overwrites the key but not the catalogue, so a field that the reader skips keeps a random
    // value and most likely shows up as a difference. The seed comes from the saved bytes, which
    // keeps the run repeatable.
    RandomKey(reread, rng);
    Require(LoadKeyBytes(format, saved, reread).Status == KeyLoadStatus::Loaded,
            prefix + ": a written key does not load");
    RequireSame(reread, machine, prefix + ": save and reload changed the key", anyCableOrder);
    // Stricter than the comparison above when anyCableOrder is set: the records may then change
    // order, but the saved bytes must still be equal.
    Require(write(reread) == saved, prefix + ": a reloaded key saves differently");
}

MachineState AfterErrorExit(const MachineState& start) {
    MachineState expected = start;
    // Cleared before the error exit runs, so that working out the expected machine notifies
    // nobody.
    expected.PositionsChanged = nullptr;
    KeyFileErrorExit(expected);
    return expected;
}

}  // namespace vexmal::fuzzing
