#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/assert.h"
#include "core/letters.h"

namespace vexmal {

// The value of each slot is its control index: every per-rotor array of the program,
// in the model and in the windows, is indexed right 0, middle 1, left 2.
enum class RotorSlot : int { Right = 0, Middle = 1, Left = 2 };

constexpr std::array<RotorSlot, 3> kSlotsRightToLeft{RotorSlot::Right, RotorSlot::Middle,
                                                     RotorSlot::Left};

constexpr int ControlIndex(RotorSlot slot) {
    VEXMAL_ASSERT(slot >= RotorSlot::Right && slot <= RotorSlot::Left);
    return static_cast<int>(slot);
}
std::string_view SlotString(RotorSlot slot);  // "links", "mitte", "rechts"
std::optional<RotorSlot> SlotFromString(std::string_view slotString);

template <typename T>
using PerSlot = std::array<T, 3>;  // indexed by ControlIndex

using Displacements = std::array<std::int16_t, kLetters>;

// Wirings are kept as displacements: entry i is (output - i) mod 26.
struct RotorWiring {
    Displacements Forward{};
    Displacements Inverse{};
    int Position = 0;  // a whole word, which the next key press reads straight from its store
    std::string Notch1;
    std::string Notch2;

    bool operator==(const RotorWiring&) const = default;
};

// The machine models (core/models.h). The window starts with the Enigma I, the only one its
// custom rotors and reflector, key files and key tables know.
enum class MachineModel : std::uint8_t { EnigmaI, M3, M4 };

// Rotor numbers: 1..5 = I..V, 11..13 = custom rotors 1..3.
constexpr std::int16_t kFirstCustomRotor = 11;
constexpr std::int16_t kLastCustomRotor = 13;
constexpr int kCustomRotorCount = 3;
// Every reflector the program knows: those of the machine models, and the catalogue's custom
// reflector, which only the window's Enigma I uses (never a ModelKey). The window's Enigma I
// takes A, B, C, D or Custom (A and D through SelectEnigmaIReflector in core/models.h).
enum class ModelReflector : std::uint8_t { A, B, C, BThin, CThin, D, Custom };

// The catalogue's reflector choices, in the order the window's dialogs list them first.
constexpr std::array<ModelReflector, 3> kWindowReflectors{ModelReflector::B, ModelReflector::C,
                                                          ModelReflector::Custom};

// Where BuiltinReflectors keeps B and C.
constexpr std::int16_t kReflectorTableB = 1;
constexpr std::int16_t kReflectorTableC = 2;

bool IsCatalogueRotorNumber(int rotorNumber);
// A machine has one rotor of each kind: the rotor number that two slots hold, if any.
std::optional<std::int16_t> RotorInTwoSlots(const PerSlot<std::int16_t>& slotRotor);

struct ComponentCatalogue {
    // Element 0 of the 1-based tables is unused so that rotor and table numbers index directly.
    std::array<RotorWiring, 6> BuiltinRotors{};        // 1..5
    std::array<RotorWiring, 4> CustomRotors{};         // 1..3 = rotor numbers 11..13
    std::array<std::int16_t, 4> CustomRotorLoaded{};   // 1..3
    std::array<Displacements, 3> BuiltinReflectors{};  // 1 = B, 2 = C
    Displacements CustomReflector{};
    std::int16_t CustomReflectorLoaded = 0;

    // Rotor number 1..5 or 11..13; nullptr for any other number.
    const RotorWiring* Rotor(int rotorNumber) const;
    // B, C or Custom; nullptr for any other reflector.
    const Displacements* Reflector(ModelReflector reflector) const;
    RotorWiring& CustomRotor(int customIndex) { return CustomRotors.at(customIndex); }

    bool operator==(const ComponentCatalogue&) const = default;
};

struct PlugPair {
    std::int16_t LetterA = -1;  // -1 marks an empty record
    std::int16_t LetterB = 0;
    std::int16_t CableX1 = 0;
    std::int16_t CableY1 = 0;
    std::int16_t CableX2 = 0;
    std::int16_t CableY2 = 0;

    bool InUse() const { return LetterA != -1; }
    bool operator==(const PlugPair&) const = default;
};

constexpr int kPlugPairCount = 13;

// The M4's fourth, thin wheel (Beta or Gamma) and the thin reflector beside it. The wheel has
// its own ring and position and never steps. While Present, ReflectorTable holds wheel, thin
// reflector and wheel back folded into one table, so both enciphering paths pass the fourth
// wheel at no extra cost; change it only through the calls of core/models.h, which refold it.
// The window's machine never has one.
struct FourthWheel {
    bool Present = false;
    std::int16_t WheelNumber = 0;  // kRotorBeta or kRotorGamma
    LetterIndex Ring = 0;
    RotorWiring Wheel{};  // ring folded in; Wheel.Position is the letter in its window
    Displacements ThinReflector{};
};

// The batch path's tables (core/batch.cpp) for the wiring, reflector and plugboard it last met,
// kept between calls so that a short message costs what its letters cost. Every call checks them
// against the machine, so any change of key rebuilds them. A copy starts without tables.
struct BatchTables;
class BatchTableCache {
  public:
    BatchTableCache();
    BatchTableCache(const BatchTableCache&);
    BatchTableCache& operator=(const BatchTableCache&);
    BatchTableCache(BatchTableCache&&) noexcept;
    BatchTableCache& operator=(BatchTableCache&&) noexcept;
    ~BatchTableCache();

    std::unique_ptr<BatchTables> Tables;
};

// A part of the key that the machine's KeyTables are made from: read as the value it holds,
// written only through the machine's setters, which remake the tables it feeds.
template <typename T>
class KeyPart {
  public:
    operator const T&() const { return value_; }
    const T& Value() const { return value_; }
    const auto& operator[](std::size_t index) const { return value_[index]; }
    auto begin() const { return value_.begin(); }
    auto end() const { return value_.end(); }
    bool operator==(const KeyPart&) const = default;
    bool operator==(const T& other) const { return value_ == other; }

  private:
    friend struct MachineState;
    T value_{};
};

// What a key press reads, made from the key whenever a part of it changes, so that stepping
// and enciphering one letter cost a few loads. Each table takes a letter in the machine's frame
// (where the signal meets the next part) to the one it leaves by, for each position of the rotor
// that turns it.
struct KeyTables {
    using Row = std::array<std::uint8_t, 32>;  // 26 entries, a row a power of two apart
    using ByPosition = std::array<Row, kLetters>;

    std::uint32_t MiddleNotches = 0;  // bit p: a notch at position p
    std::uint32_t RightNotches = 0;
    ByPosition Entry{};      // the plugboard and the right rotor, by the right rotor's position
    ByPosition MiddleIn{};   // the middle rotor toward the reflector
    ByPosition LeftTurn{};   // the left rotor, the reflector and the left rotor back
    ByPosition MiddleOut{};  // the middle rotor back
    ByPosition Exit{};       // the right rotor back and the plugboard

    bool operator==(const KeyTables&) const = default;
};

struct MachineState {
    MachineState();

    MachineModel Model = MachineModel::EnigmaI;  // the window's choice; the key follows it
    ComponentCatalogue Catalogue;
    PerSlot<std::int16_t> SlotRotor{3, 2, 1};
    PerSlot<LetterIndex> RingSetting{0, 0, 0};
    ModelReflector ReflectorChoice = ModelReflector::B;  // A, B, C, D or Custom
    KeyPart<PerSlot<RotorWiring>> Installed;
    KeyPart<Displacements> ReflectorTable;
    KeyPart<std::array<LetterIndex, kLetters>> Plugboard;
    std::array<PlugPair, kPlugPairCount> PlugPairs{};
    FourthWheel Fourth;
    BatchTableCache Batch;

    // Called after every change of positions by the core; a window shows the rotor windows.
    std::function<void()> PositionsChanged;

    // Positions are no part of the key: they change on every key press and feed no table.
    int& Position(RotorSlot slot) { return Installed.value_[ControlIndex(slot)].Position; }
    int Position(RotorSlot slot) const { return Installed[ControlIndex(slot)].Position; }
    void NotifyPositionsChanged() const {
        if (PositionsChanged) PositionsChanged();
    }

    // The key's setters. A rotor's wiring has its ring folded in (FoldRingInto); its position
    // comes along. A plugboard entry in 0..25; the partner's entry is the caller's to set.
    void SetInstalled(RotorSlot slot, const RotorWiring& wiring);
    void SetReflectorTable(const Displacements& table);
    void SetPlugboard(const std::array<LetterIndex, kLetters>& board);
    void SetPlugPartner(LetterIndex letter, LetterIndex partner);

    const KeyTables& Tables() const { return tables_; }

  private:
    void RemakeTablesOf(RotorSlot slot);

    KeyTables tables_;
};

// The wiring strings of the catalogue: output letter for inputs A..Z.
Displacements DisplacementsFromWiring(std::string_view outputs);
std::string WiringFromDisplacements(const Displacements& table);
Displacements InverseDisplacements(const Displacements& forward);

// What a machine needs to decipher what it enciphers: a rotor's Forward table a permutation
// and Inverse its inverse; a reflector its own inverse (each letter's partner leads back).
bool IsInversePair(const Displacements& forward, const Displacements& inverse);
bool IsOwnInverse(const Displacements& reflector);

// Copies the wiring and notches of source into destination with the ring folded into its
// tables; destination keeps its position.
void FoldRingInto(RotorWiring& destination, const RotorWiring& source, LetterIndex ring);

// Copies source into a slot with the ring folded into its tables; the slot keeps its position.
void InstallWiring(MachineState& machine, RotorSlot slot, const RotorWiring& source,
                   LetterIndex ring);

// Copies a catalogue rotor into a slot with the ring folded into its tables.
// Returns false (and changes nothing) for an unknown slot string or rotor number.
bool InstallRotor(MachineState& machine, std::string_view slotString, int rotorNumber,
                  LetterIndex ring);
bool InstallRotor(MachineState& machine, RotorSlot slot, int rotorNumber, LetterIndex ring);

// The catalogue's table of B, C or Custom into ReflectorTable; ReflectorChoice stays. Any other
// reflector changes nothing.
void SelectReflectorTable(MachineState& machine, ModelReflector reflector);
// ReflectorChoice and its table, for B, C or Custom; any other reflector changes nothing.
void SelectReflector(MachineState& machine, ModelReflector reflector);

// The machine's part of the start-up fill: catalogue and default key.
void InitMachineTables(MachineState& machine);

// Steps 3 to 6 of the start-up fill: no cables, reflector B table, rotors I-II-III,
// rings and positions A, no fourth wheel. Leaves ReflectorChoice and the custom catalogue alone.
void ResetMachineKey(MachineState& machine);
// The default key after a failed load or import: as above, and ReflectorChoice B.
void ResetToDefaultKey(MachineState& machine);

void ClearPlugboard(MachineState& machine);

}  // namespace vexmal
