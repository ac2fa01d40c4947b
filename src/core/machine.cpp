/*
 * Builds the machine's key and the lookup tables that enciphering reads from it. Wirings go from
 * letter strings to displacements in the catalogue, get their ring folded in on the way into a
 * slot, and pass through a MachineState setter that remakes the tables fed by that part. Free
 * functions such as InstallRotor and ClearPlugboard therefore change wiring, reflector and
 * plugboard only through those setters. InitMachineTables has to run before a rotor or reflector
 * is chosen by number, since the choices copy from the catalogue it fills.
 */
#include "core/machine.h"

namespace vexmal {

namespace {

struct BuiltinRotorData {
    const char* wiring;
    const char* notch;
};

constexpr std::array<BuiltinRotorData, 5> kBuiltinRotors{{
    {"EKMFLGDQVZNTOWYHXUSPAIBRCJ", "Q"},
    {"AJDKSIRUXBLHWTMCQGZNPYFVOE", "E"},
    {"BDFHJLCPRTXVZNYEIWGAKMUSQO", "V"},
    {"ESOVPZJAYQUIRHXLNFTGKDCMWB", "J"},
    {"VZBRGITYUPSDNHLXAWMJQOFECK", "Z"},
}};

// The order must follow kReflectorTableB and kReflectorTableC, less one.
constexpr std::array<const char*, 2> kBuiltinReflectors{
    "YRUHQSLDPXNGOKMIEBFZCWVJAT",
    "FVPJIAOYEDRZXWGCTKUQSBNMHL",
};

// A part's wiring as the contact each contact leads to, wrapped once for the many passes the
// tables take through it: entry c, for c in 0..51, is what contact c mod 26 leads to, plus 26.
class Contacts {
  public:
    // Storing 52 entries, each raised by 26, spares Through any modulo: x + p is at most 50, and
    // taking p off still leaves 1..51.
    explicit Contacts(const Displacements& displacements) {
        for (int c = 0; c < kLetters; ++c) {
            const auto to = static_cast<std::uint8_t>(kLetters + WrapLetter(c + displacements[c]));
            out_[c] = out_[c + kLetters] = to;
        }
    }
    // The letter the part at position p passes x on to, both in the machine's frame.
    int Through(int p, int x) const {
        const int letter = out_[x + p] - p;
        return letter >= kLetters ? letter - kLetters : letter;
    }

  private:
    std::array<std::uint8_t, 2 * kLetters> out_{};
};

// An empty notch field acts as notch A; a notch that is no capital letter is never met.
std::uint32_t NotchBit(const std::string& notch) {
    const int index = notch.empty() ? 0 : notch.front() - 'A';
    // Q gives bit 16. The range test also keeps the shift within the 32 bits.
    return index >= 0 && index < kLetters ? 1u << index : 0u;
}

template <typename Pass>
void Fill(KeyTables::ByPosition& table, Pass pass) {
    // The six spare columns of each row are not written and keep their zeros, so they cannot make
    // two equal keys' tables compare unequal.
    for (int p = 0; p < kLetters; ++p) {
        for (int x = 0; x < kLetters; ++x) table[p][x] = static_cast<std::uint8_t>(pass(p, x));
    }
}

// What RemakeTablesOf makes of a machine's default key, without its passes: every wiring and
// the reflector lead each letter to itself, every plug to A, and the empty notches act as A.
constexpr KeyTables DefaultKeyTables() {
    // Entry and Exit can stay zero: with every plug leading to A and straight wiring, both give 0
    // for each position and letter.
    KeyTables tables{};
    tables.MiddleNotches = 1u;
    tables.RightNotches = 1u;
    for (int p = 0; p < kLetters; ++p) {
        for (int x = 0; x < kLetters; ++x) {
            const auto letter = static_cast<std::uint8_t>(x);
            tables.MiddleIn[p][x] = tables.LeftTurn[p][x] = tables.MiddleOut[p][x] = letter;
        }
    }
    return tables;
}

}  // namespace

// The members' default values never pass through a setter, so the tables that match them are put
// in place here.
MachineState::MachineState() : tables_(DefaultKeyTables()) {}

void MachineState::SetInstalled(RotorSlot slot, const RotorWiring& wiring) {
    Installed.value_[ControlIndex(slot)] = wiring;
    // The new value must be stored first, because the remake reads it back from the members.
    RemakeTablesOf(slot);
}

void MachineState::SetReflectorTable(const Displacements& table) {
    ReflectorTable.value_ = table;
    RemakeTablesOf(RotorSlot::Left);
}

void MachineState::SetPlugboard(const std::array<LetterIndex, kLetters>& board) {
    // Entries serve as indices when Entry and Exit are filled, so one outside 0..25 would read
    // beyond the arrays.
    for (LetterIndex partner : board) VEXMAL_ASSERT(partner >= 0 && partner < kLetters);
    Plugboard.value_ = board;
    RemakeTablesOf(RotorSlot::Right);
}

void MachineState::SetPlugPartner(LetterIndex letter, LetterIndex partner) {
    VEXMAL_ASSERT(letter >= 0 && letter < kLetters && partner >= 0 && partner < kLetters);
    // Only one direction is written, so a cable between two letters takes two calls, and the board
    // is not reciprocal between them. Each call refills Entry and Exit; SetPlugboard does a whole
    // board with one refill.
    Plugboard.value_[letter] = partner;
    RemakeTablesOf(RotorSlot::Right);
}

// The tables the rotor in slot turns; the reflector comes with the left one, the plugboard with
// the right one.
void MachineState::RemakeTablesOf(RotorSlot slot) {
    // The rotor's Position is not read: the tables cover all 26 positions, which is why stepping
    // needs no remake.
    const RotorWiring& rotor = Installed[ControlIndex(slot)];
    const std::uint32_t notches = NotchBit(rotor.Notch1) | NotchBit(rotor.Notch2);
    const Contacts forward(rotor.Forward), inverse(rotor.Inverse);
    switch (slot) {
        case RotorSlot::Right: {
            const auto& board = Plugboard.value_;
            tables_.RightNotches = notches;
            Fill(tables_.Entry, [&](int p, int x) { return forward.Through(p, board[x]); });
            // On the way back the signal meets the rotor first and the plugboard last, the reverse
            // of Entry.
            Fill(tables_.Exit, [&](int p, int x) { return board[inverse.Through(p, x)]; });
            break;
        }
        case RotorSlot::Middle:
            tables_.MiddleNotches = notches;
            Fill(tables_.MiddleIn, [&](int p, int x) { return forward.Through(p, x); });
            Fill(tables_.MiddleOut, [&](int p, int x) { return inverse.Through(p, x); });
            break;
        case RotorSlot::Left: {
            const Contacts reflector(ReflectorTable.value_);
            Fill(tables_.LeftTurn, [&](int p, int x) {
                // The reflector does not turn, so it is passed at position 0, while the left rotor
                // has the same position p both ways.
                return inverse.Through(p, reflector.Through(0, forward.Through(p, x)));
            });
            break;
        }
    }
}

std::string_view SlotString(RotorSlot slot) {
    switch (slot) {
        case RotorSlot::Left:
            return "links";
        case RotorSlot::Middle:
            return "mitte";
        case RotorSlot::Right:
            return "rechts";
    }
    return {};
}

std::optional<RotorSlot> SlotFromString(std::string_view slotString) {
    for (RotorSlot slot : kSlotsRightToLeft) {
        // The match is exact, including case; an empty text matches no slot.
        if (SlotString(slot) == slotString) return slot;
    }
    return std::nullopt;
}

bool IsCatalogueRotorNumber(int rotorNumber) {
    return (rotorNumber >= 1 && rotorNumber <= 5) ||
           (rotorNumber >= kFirstCustomRotor && rotorNumber <= kLastCustomRotor);
}

std::optional<std::int16_t> RotorInTwoSlots(const PerSlot<std::int16_t>& slotRotor) {
    for (std::size_t a = 0; a < slotRotor.size(); ++a) {
        for (std::size_t b = a + 1; b < slotRotor.size(); ++b) {
            if (slotRotor[a] == slotRotor[b]) return slotRotor[a];
        }
    }
    return std::nullopt;
}

const RotorWiring* ComponentCatalogue::Rotor(int rotorNumber) const {
    if (!IsCatalogueRotorNumber(rotorNumber)) return nullptr;
    if (rotorNumber <= 5) return &BuiltinRotors[rotorNumber];
    // Numbers 11..13 become elements 1..3. The pointer leads into the catalogue itself, so it
    // shows later changes there and must not outlive it.
    return &CustomRotors[rotorNumber - 10];
}

const Displacements* ComponentCatalogue::Reflector(ModelReflector reflector) const {
    switch (reflector) {
        case ModelReflector::B:
            return &BuiltinReflectors[kReflectorTableB];
        case ModelReflector::C:
            return &BuiltinReflectors[kReflectorTableC];
        case ModelReflector::Custom:
            return &CustomReflector;
        default:
            return nullptr;
    }
}

Displacements DisplacementsFromWiring(std::string_view outputs) {
    Displacements table{};
    // Letters missing from a short string leave displacement 0, so those contacts lead to
    // themselves. In rotor I, input A to E gives 4, and input U (20) to A gives -20, wrapped to 6.
    for (int i = 0; i < kLetters && i < static_cast<int>(outputs.size()); ++i) {
        table[i] = WrapLetterIndex((outputs[i] - 'A') - i);
    }
    return table;
}

std::string WiringFromDisplacements(const Displacements& table) {
    std::string outputs(kLetters, 'A');
    for (int i = 0; i < kLetters; ++i) {
        outputs[i] = IndexToChar(WrapLetterIndex(i + table[i]));
    }
    return outputs;
}

Displacements InverseDisplacements(const Displacements& forward) {
    Displacements inverse{};
    for (int i = 0; i < kLetters; ++i) {
        const int j = WrapLetter(i + forward[i]);
        // If A leads to E, forward[0] is 4, so inverse[4] becomes -4, wrapped to 22, and 4 + 22
        // leads back to 0. Should two inputs share an output, the later one overwrites the
        // earlier; IsInversePair then fails.
        inverse[j] = WrapLetterIndex(i - j);
    }
    return inverse;
}

bool IsInversePair(const Displacements& forward, const Displacements& inverse) {
    for (int i = 0; i < kLetters; ++i) {
        const int j = WrapLetter(i + forward[i]);
        // Bringing all 26 letters back also proves that no two share an output, so no separate
        // permutation check is needed.
        if (WrapLetter(j + inverse[j]) != i) return false;
    }
    return true;
}

bool IsOwnInverse(const Displacements& reflector) {
    return IsInversePair(reflector, reflector);
}

void FoldRingInto(RotorWiring& destination, const RotorWiring& source, LetterIndex ring) {
    for (int i = 0; i < kLetters; ++i) {
        const int k = WrapLetter(i + ring);
        // Turning the wiring by the ring moves both ends of a wire equally, so the displacement
        // moves to contact i + ring unchanged. With ring 1, rotor I's A to E (4) becomes B to F,
        // still 4. The source must be a different object unless the ring is 0, or entries would be
        // overwritten before they are read.
        destination.Forward[k] = source.Forward[i];
        destination.Inverse[k] = source.Inverse[i];
    }
    // Notches are compared with the rotor's position, so the ring does not shift them.
    destination.Notch1 = source.Notch1;
    destination.Notch2 = source.Notch2;
}

void InstallWiring(MachineState& machine, RotorSlot slot, const RotorWiring& source,
                   LetterIndex ring) {
    // Starting from the slot's present rotor carries its Position through, as SetInstalled
    // replaces the whole record.
    RotorWiring wiring = machine.Installed[ControlIndex(slot)];
    FoldRingInto(wiring, source, ring);
    machine.SetInstalled(slot, wiring);
}

bool InstallRotor(MachineState& machine, RotorSlot slot, int rotorNumber, LetterIndex ring) {
    const RotorWiring* source = machine.Catalogue.Rotor(rotorNumber);
    if (source == nullptr) return false;
    InstallWiring(machine, slot, *source, ring);
    // The ring is not recorded here; a caller that wants RingSetting to agree sets it, as
    // ResetMachineKey does.
    machine.SlotRotor[ControlIndex(slot)] = static_cast<std::int16_t>(rotorNumber);
    return true;
}

bool InstallRotor(MachineState& machine, std::string_view slotString, int rotorNumber,
                  LetterIndex ring) {
    const std::optional<RotorSlot> slot = SlotFromString(slotString);
    return slot && InstallRotor(machine, *slot, rotorNumber, ring);
}

void SelectReflectorTable(MachineState& machine, ModelReflector reflector) {
    const Displacements* table = machine.Catalogue.Reflector(reflector);
    if (table != nullptr) machine.SetReflectorTable(*table);
}

void SelectReflector(MachineState& machine, ModelReflector reflector) {
    const Displacements* table = machine.Catalogue.Reflector(reflector);
    // Leaving before ReflectorChoice is written keeps the choice and the table in step.
    if (table == nullptr) return;
    machine.ReflectorChoice = reflector;
    machine.SetReflectorTable(*table);
}

void ClearPlugboard(MachineState& machine) {
    std::array<LetterIndex, kLetters> identity{};
    // A straight board maps each letter to itself; a zeroed one would send every letter to A.
    for (int i = 0; i < kLetters; ++i) identity[i] = static_cast<LetterIndex>(i);
    machine.SetPlugboard(identity);
    for (PlugPair& pair : machine.PlugPairs) pair.LetterA = -1;
}

void ResetMachineKey(MachineState& machine) {
    ClearPlugboard(machine);
    // The fourth wheel goes before the plain reflector B table comes in, because while it is
    // present ReflectorTable stands for wheel and thin reflector together.
    machine.Fourth = FourthWheel{};
    SelectReflectorTable(machine, ModelReflector::B);
    for (RotorSlot slot : kSlotsRightToLeft) {
        machine.Position(slot) = 0;
        machine.RingSetting[ControlIndex(slot)] = LetterToIndex("A");
    }
    machine.SlotRotor[ControlIndex(RotorSlot::Left)] = 1;
    machine.SlotRotor[ControlIndex(RotorSlot::Middle)] = 2;
    machine.SlotRotor[ControlIndex(RotorSlot::Right)] = 3;
    // Rotors go in last, since this loop reads the numbers and rings set above; the positions
    // already set to 0 survive the installation.
    for (RotorSlot slot : kSlotsRightToLeft) {
        InstallRotor(machine, slot, machine.SlotRotor[ControlIndex(slot)],
                     machine.RingSetting[ControlIndex(slot)]);
    }
}

void ResetToDefaultKey(MachineState& machine) {
    ResetMachineKey(machine);
    SelectReflector(machine, ModelReflector::B);
}

void InitMachineTables(MachineState& machine) {
    for (int n = 1; n <= 5; ++n) {
        RotorWiring& rotor = machine.Catalogue.BuiltinRotors[n];
        rotor.Forward = DisplacementsFromWiring(kBuiltinRotors[n - 1].wiring);
        rotor.Inverse = InverseDisplacements(rotor.Forward);
        rotor.Position = 0;
        // Single-notch rotors carry the same letter in both fields, because an empty Notch2 would
        // add a notch at A.
        rotor.Notch1 = kBuiltinRotors[n - 1].notch;
        rotor.Notch2 = kBuiltinRotors[n - 1].notch;
    }
    for (int t = 1; t <= 2; ++t) {
        machine.Catalogue.BuiltinReflectors[t] = DisplacementsFromWiring(kBuiltinReflectors[t - 1]);
    }
    ResetMachineKey(machine);
}

}  // namespace vexmal
