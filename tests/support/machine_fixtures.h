/*
 * Builds machine states for tests and reads or sets their window letters. StartedMachine fills the
 * tables, and RandomMachine starts from it, puts three custom rotors in the catalogue, then
 * installs rotors, picks a reflector and plugs letter pairs. Every random choice comes from the
 * caller's generator, so an added or moved draw changes the machines that follow from a given
 * seed.
 */
#pragma once

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>

#include "core/machine.h"

namespace vexmal::testing_support {

inline MachineState StartedMachine() {
    MachineState machine;
    InitMachineTables(machine);
    return machine;
}

// The three window letters as an operator reads them, left to right.
inline std::string Positions(const MachineState& machine) {
    return IndexToLetter(machine.Position(RotorSlot::Left)) +
           IndexToLetter(machine.Position(RotorSlot::Middle)) +
           IndexToLetter(machine.Position(RotorSlot::Right));
}

// Needs at least three letters, left rotor first: "ABC" puts A in the left window and C in the
// right.
inline void SetPositions(MachineState& machine, std::string_view leftMiddleRight) {
    machine.Position(RotorSlot::Left) = LetterToIndex(leftMiddleRight.substr(0, 1));
    machine.Position(RotorSlot::Middle) = LetterToIndex(leftMiddleRight.substr(1, 1));
    machine.Position(RotorSlot::Right) = LetterToIndex(leftMiddleRight.substr(2, 1));
}

// A random key with custom rotors of one or two notches in the mix, as the catalogue allows.
inline MachineState RandomMachine(std::mt19937& random) {
    const auto pick = [&](int n) { return static_cast<int>(random() % n); };
    MachineState machine = StartedMachine();
    for (int c = 1; c <= 3; ++c) {
        std::array<int, 26> wiring{};
        for (int i = 0; i < 26; ++i) wiring[i] = i;
        std::shuffle(wiring.begin(), wiring.end(), random);
        std::string letters;
        for (int v : wiring) letters += static_cast<char>('A' + v);
        RotorWiring& rotor = machine.Catalogue.CustomRotors[c];
        rotor.Forward = DisplacementsFromWiring(letters);
        // Derived from Forward, so Forward must be set first.
        rotor.Inverse = InverseDisplacements(rotor.Forward);
        rotor.Notch1 = IndexToLetter(static_cast<LetterIndex>(pick(26)));
        // Two equal notch letters make a rotor with one notch; the second draw can also hit the
        // same letter by chance.
        rotor.Notch2 = pick(2) ? rotor.Notch1 : IndexToLetter(static_cast<LetterIndex>(pick(26)));
    }
    // Slots read different entries of the shuffled list, so no number is installed twice.
    std::array<int, 8> numbers{1, 2, 3, 4, 5, 11, 12, 13};
    std::shuffle(numbers.begin(), numbers.end(), random);
    for (RotorSlot slot : kSlotsRightToLeft) {
        InstallRotor(machine, slot, numbers[ControlIndex(slot)],
                     static_cast<LetterIndex>(pick(26)));
        machine.Position(slot) = static_cast<std::int16_t>(pick(26));
    }
    SelectReflector(machine, kWindowReflectors.at(pick(2)));
    std::array<int, 26> letters{};
    for (int i = 0; i < 26; ++i) letters[i] = i;
    std::shuffle(letters.begin(), letters.end(), random);
    // c is at most 12 here, so 2 * c + 1 stays within 25. Pairs taken from a shuffled alphabet
    // share no letter, and both directions are set to keep the plugging symmetric.
    for (int c = 0; c < pick(14); ++c) {
        const auto a = static_cast<LetterIndex>(letters[2 * c]);
        const auto b = static_cast<LetterIndex>(letters[2 * c + 1]);
        machine.SetPlugPartner(a, b);
        machine.SetPlugPartner(b, a);
    }
    return machine;
}

}  // namespace vexmal::testing_support
