/*
 * Supplies the machines, expected bytes and comparisons that the key file tests share. Small
 * helpers fill the catalogue, install rotors and record cables, and they are combined into one
 * fixed unusual machine and a generator of random ones. Components must be loaded before they are
 * installed or selected, since loading only fills the catalogue and sets a flag. The comparison
 * helpers work on a whole machine, either against another one or against the default key.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "components/file_io.h"
#include "core/machine.h"
#include "settings/plugboard.h"
#include "support/machine_fixtures.h"

namespace vexmal::keyfiles_testing {

using testing_support::StartedMachine;

inline std::string Fixture(std::string_view name) {
    return ReadFileBytes(std::string(VEXMAL_TEST_DATA) + "/keyfiles/" + std::string(name),
                         kTextFileSizeLimit)
        .Bytes;
}

// Lines joined with CR LF after each, as the writers end them.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

inline RotorWiring CustomRotorFrom(std::string_view wiring, std::string notch1,
                                   std::string notch2) {
    RotorWiring rotor;
    rotor.Forward = DisplacementsFromWiring(wiring);
    // Derived from the forward table so that the two directions cannot disagree.
    rotor.Inverse = InverseDisplacements(rotor.Forward);
    rotor.Notch1 = std::move(notch1);
    rotor.Notch2 = std::move(notch2);
    return rotor;
}

inline void LoadCustomRotor(MachineState& machine, int k, const RotorWiring& rotor) {
    // k counts from 1 and is also the last digit of the rotor's number, so k = 1 is installed as
    // rotor 11. Nothing is put in a slot here.
    machine.Catalogue.CustomRotors[k] = rotor;
    machine.Catalogue.CustomRotorLoaded[k] = 1;
}

inline void LoadCustomReflector(MachineState& machine, std::string_view wiring) {
    // Makes the reflector available without putting it in use, so SelectReflector has to follow.
    machine.Catalogue.CustomReflector = DisplacementsFromWiring(wiring);
    machine.Catalogue.CustomReflectorLoaded = 1;
}

inline void SetRotors(MachineState& machine, int left, int middle, int right,
                      std::string_view ringsLeftMiddleRight = "AAA") {
    const int numbers[3] = {right, middle, left};  // by control index
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int i = ControlIndex(slot);
        // Control index 0 is the right slot, while the letters are given from left to right, hence
        // 2 - i. With "KLM", i = 0 takes M for the right rotor and i = 2 takes K for the left. The
        // string must hold three letters.
        machine.RingSetting[i] = LetterToIndex(ringsLeftMiddleRight.substr(2 - i, 1));
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // the remaining slots not installed.
        ASSERT_TRUE(InstallRotor(machine, slot, numbers[i], machine.RingSetting[i]));
    }
}

// The cables as sorted letter pairs, lower letter first, whatever the records' order.
inline std::vector<std::string> CableSet(const MachineState& machine) {
    std::vector<std::string> cables;
    for (const PlugPair& pair : machine.PlugPairs) {
        // Unused records are skipped, and sorting inside and between pairs removes the differences
        // a format may introduce: a cable recorded as B to A comes out as "AB".
        if (!pair.InUse()) continue;
        std::string cable{IndexToChar(pair.LetterA), IndexToChar(pair.LetterB)};
        std::sort(cable.begin(), cable.end());
        cables.push_back(cable);
    }
    std::sort(cables.begin(), cables.end());
    return cables;
}

// Everything of the key but the order and orientation of the cable records.
inline void ExpectSameKey(const MachineState& actual, const MachineState& expected) {
    EXPECT_EQ(actual.Catalogue, expected.Catalogue);
    EXPECT_EQ(actual.SlotRotor, expected.SlotRotor);
    EXPECT_EQ(actual.RingSetting, expected.RingSetting);
    EXPECT_EQ(actual.ReflectorChoice, expected.ReflectorChoice);
    EXPECT_EQ(actual.ReflectorTable, expected.ReflectorTable);
    EXPECT_EQ(actual.Installed, expected.Installed);
    EXPECT_EQ(actual.Plugboard, expected.Plugboard);
    EXPECT_EQ(CableSet(actual), CableSet(expected));
    // The cables are held both as records and as the Plugboard table, so the loaded machine is
    // also checked for agreement between the two.
    EXPECT_TRUE(PlugboardIsConsistent(actual));
}

// The key after a failed load: rotors I II III, rings and positions A, reflector B, no
// cables, no custom component flagged.
inline void ExpectDefaultKey(const MachineState& machine) {
    MachineState expected = StartedMachine();
    // Copies the wirings from the machine under test, so leftover custom tables are accepted
    // whatever they hold. The loaded flags still come from a started machine, so a flag left set
    // fails the comparison below.
    expected.Catalogue.CustomRotors = machine.Catalogue.CustomRotors;
    expected.Catalogue.CustomReflector = machine.Catalogue.CustomReflector;
    EXPECT_EQ(machine.Catalogue, expected.Catalogue);
    EXPECT_EQ(machine.SlotRotor, expected.SlotRotor);
    EXPECT_EQ(machine.RingSetting, expected.RingSetting);
    EXPECT_EQ(machine.ReflectorChoice, ModelReflector::B);
    EXPECT_EQ(machine.ReflectorTable, expected.ReflectorTable);
    EXPECT_EQ(machine.Installed, expected.Installed);
    EXPECT_EQ(machine.Plugboard, expected.Plugboard);
    EXPECT_TRUE(CableSet(machine).empty());
}

// A machine that stands far from the default key, to see what a load changes.
inline MachineState MachineAwayFromDefault() {
    // Builds the same machine on each call, so a test can load into one and compare it with a
    // second. From left to right it has rotors 5, 11 and 4 with rings K, L and M.
    MachineState machine = StartedMachine();
    LoadCustomRotor(machine, 1, CustomRotorFrom("BCDEFGHIJKLMNOPQRSTUVWXYZA", "Q", "Q"));
    LoadCustomReflector(machine, "BADCFEHGJILKNMPORQTSVUXWZY");
    SetRotors(machine, 5, 11, 4, "KLM");
    SelectReflector(machine, ModelReflector::Custom);
    RecordCable(machine, LetterToIndex("Q"), LetterToIndex("W"));
    testing_support::SetPositions(machine, "XYZ");
    return machine;
}

// A random key that every format able to hold it writes and reads back unchanged.
class RandomKeys {
  public:
    explicit RandomKeys(unsigned seed) : random_(seed) {}

    MachineState Next(bool withCustom) {
        MachineState machine = StartedMachine();
        std::vector<int> rotors{1, 2, 3, 4, 5};
        if (withCustom) {
            for (int k = 1; k <= kCustomRotorCount; ++k) {
                if (Chance()) continue;
                // Arguments are evaluated in an unspecified order, so the same seed may give
                // different keys with another compiler.
                LoadCustomRotor(machine, k, CustomRotorFrom(Permutation(), Letter(), Letter()));
                rotors.push_back(10 + k);
            }
            if (Chance()) LoadCustomReflector(machine, Pairing());
        }
        // Taking the first three of a shuffled list without repeats guarantees three different
        // rotors, as a key with a rotor in two slots would be refused on loading.
        std::shuffle(rotors.begin(), rotors.end(), random_);
        const std::string rings{Letter()[0], Letter()[0], Letter()[0]};
        SetRotors(machine, rotors[0], rotors[1], rotors[2], rings);
        // A loaded custom reflector is always read back in use.
        SelectReflector(machine, machine.Catalogue.CustomReflectorLoaded
                                     ? ModelReflector::Custom
                                     : kWindowReflectors.at(Below(2)));
        std::vector<int> letters(kLetters);
        std::iota(letters.begin(), letters.end(), 0);
        std::shuffle(letters.begin(), letters.end(), random_);
        // The + 1 makes the full number of cables possible as well as none. Cable c uses the
        // shuffled letters 2c and 2c + 1, so no letter is drawn twice and each RecordCable call
        // must succeed.
        const int cables = Below(kPlugPairCount + 1);
        for (int c = 0; c < cables; ++c) {
            EXPECT_TRUE(RecordCable(machine, static_cast<LetterIndex>(letters[2 * c]),
                                    static_cast<LetterIndex>(letters[2 * c + 1])));
        }
        testing_support::SetPositions(machine, std::string{Letter()[0], Letter()[0], Letter()[0]});
        return machine;
    }

  private:
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance() { return Below(2) == 0; }
    std::string Letter() { return IndexToLetter(static_cast<LetterIndex>(Below(kLetters))); }
    std::string Permutation() {
        std::string wiring = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::shuffle(wiring.begin(), wiring.end(), random_);
        return wiring;
    }
    // A reflector wiring: thirteen pairs of letters, each the other's partner.
    std::string Pairing() {
        const std::string order = Permutation();
        std::string wiring(kLetters, ' ');
        for (std::size_t i = 0; i < order.size(); i += 2) {
            // Each two neighbours of the random order are wired to each other. If it begins with Q
            // and A, position 16 receives A and position 0 receives Q. No letter can meet itself,
            // because the order holds each letter once.
            wiring[order[i] - 'A'] = order[i + 1];
            wiring[order[i + 1] - 'A'] = order[i];
        }
        return wiring;
    }

    // Every draw advances this generator, so adding or moving a draw changes all the keys that
    // follow for a given seed.
    std::mt19937 random_;
};

}  // namespace vexmal::keyfiles_testing
