#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/keystream.h"
#include "core/machine.h"

namespace vexmal {

// Creating a whole key in one step from the keystream generator. The draws come in a fixed
// order, and a password key depends on that order, so DrawKey must never be reordered.

enum class KeySource { Random, Password };

// The choices of the key-creation window.
struct KeyCreationOptions {
    KeySource Source = KeySource::Random;
    std::string Password;           // UTF-8 as typed; used with KeySource::Password
    int CableCount = 10;            // 0..13, or -1 to let the generator draw 0..12
    bool DrawPositions = true;      // also draw the three start positions
    bool CreateComponents = false;  // three new custom rotors and a custom reflector
    int NotchCount = 1;             // notches of each created custom rotor: 1 or 2
};

// The generator's key: the entropy pool as it stands (only read), or PasswordKey of the
// password's Windows-1252 bytes.
KeyBytes CreationKeyBytes(const KeyCreationOptions& options, const KeyBytes& entropyPool);

struct Cable {
    LetterIndex A = 0;
    LetterIndex B = 0;
    bool operator==(const Cable&) const = default;
};

struct CreatedComponents {
    Displacements Reflector{};
    std::array<RotorWiring, kCustomRotorCount> Rotors{};  // custom rotors 1..3 at 0..2
    PerSlot<std::int16_t> SlotRotor{};                    // 11..13 per control index
    bool operator==(const CreatedComponents&) const = default;
};

struct CreatedKey {
    ModelReflector BuiltinReflectorChoice = ModelReflector::B;  // B or C, from the first byte
    PerSlot<std::int16_t> BuiltinSlotRotor{};                   // 1..5 per control index
    PerSlot<LetterIndex> Rings{};
    std::vector<Cable> Cables;  // sorted by first letter, A < B in each
    std::optional<PerSlot<LetterIndex>> Positions;
    // When present these replace the built-in rotors and reflector.
    std::optional<CreatedComponents> Custom;

    ModelReflector ReflectorChoice() const {
        return Custom ? ModelReflector::Custom : BuiltinReflectorChoice;
    }
    PerSlot<std::int16_t> SlotRotor() const {
        return Custom ? Custom->SlotRotor : BuiltinSlotRotor;
    }
    bool operator==(const CreatedKey&) const = default;
};

// Every draw of a creation, from a generator that is already keyed. A cable count outside
// -1..13 is taken as the nearest count the board can hold.
CreatedKey DrawKey(KeystreamGenerator& generator, const KeyCreationOptions& options);

// The two custom-component draws on their own: 13 letter pairs; 26 output letters then the
// notch letters (the second rejects the first; with one notch both fields get one letter).
Displacements DrawCustomReflector(KeystreamGenerator& generator);
RotorWiring DrawCustomRotor(KeystreamGenerator& generator, int notchCount);

// Installs the key: plugboard cleared, then reflector, rings, rotors, cables (PlugPairs in the
// key's order with their drawn end points), positions when drawn, and the custom components
// stored, flagged loaded and installed. Notifies the position display.
void ApplyCreatedKey(MachineState& machine, const CreatedKey& key);

// What the OK button does to the model: key the generator, draw, install. The window then
// sets its rotor and reflector dialogs from the returned key.
CreatedKey CreateKey(MachineState& machine, KeystreamGenerator& generator,
                     const KeyBytes& entropyPool, const KeyCreationOptions& options);

// The texts of the result window: wirings as the 26 output letters for A..Z, and notch texts
// as one letter, or both joined by "," when they differ.
std::string NotchText(const RotorWiring& rotor);
struct CreationResultTexts {
    std::array<std::string, kCustomRotorCount> RotorWirings;
    std::array<std::string, kCustomRotorCount> NotchTexts;
    std::string ReflectorWiring;
};
CreationResultTexts ResultTexts(const CreatedComponents& components);

}  // namespace vexmal
