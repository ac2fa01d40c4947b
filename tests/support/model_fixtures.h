/*
 * Draws a random key for a given machine model by taking the model's default key and overwriting
 * its rotors, rings, positions, reflector and plugs. The caller's generator makes the draws, so
 * the same seed gives the same keys within one build.
 */
#pragma once

#include <algorithm>
#include <random>
#include <vector>

#include "core/models.h"

namespace vexmal::testing_support {

// A random sound key of the model, any rotor of the model in any slot.
inline ModelKey RandomKey(std::mt19937& random, MachineModel model) {
    ModelKey key = DefaultModelKey(model);
    std::vector<std::int16_t> rotors{1, 2, 3, 4, 5};
    // Shuffling distinct numbers and taking the first three keeps a rotor from appearing in two
    // slots.
    if (model != MachineModel::EnigmaI) rotors.insert(rotors.end(), {6, 7, 8});
    std::shuffle(rotors.begin(), rotors.end(), random);
    const auto letter = [&] { return static_cast<LetterIndex>(random() % kLetters); };
    for (int n = 0; n < 3; ++n) {
        key.Rotors[n] = rotors[n];
        key.Rings[n] = letter();
        key.Positions[n] = letter();
    }
    // The fourth wheel goes together with the thin reflectors; the other models keep their default
    // fourth-wheel fields.
    if (model == MachineModel::M4) {
        key.FourthWheel = random() % 2 ? kRotorBeta : kRotorGamma;
        key.FourthRing = letter();
        key.FourthPosition = letter();
        key.Reflector = random() % 2 ? ModelReflector::BThin : ModelReflector::CThin;
    } else {
        key.Reflector = random() % 2 ? ModelReflector::B : ModelReflector::C;
    }
    std::vector<LetterIndex> letters(kLetters);
    for (int x = 0; x < kLetters; ++x) letters[x] = static_cast<LetterIndex>(x);
    std::shuffle(letters.begin(), letters.end(), random);
    for (int c = 0; c < static_cast<int>(random() % 14); ++c) {
        // At most 13 pairs are taken from 26 distinct letters, so no letter is plugged twice.
        key.Plugs.emplace_back(letters[2 * c], letters[2 * c + 1]);
    }
    return key;
}

}  // namespace vexmal::testing_support
