#pragma once

#include <string>
#include <vector>

#include "analysis/key.h"
#include "core/batch.h"
#include "core/machine.h"

namespace vexmal::analysis::testing {

// A German message in the style of the radio traffic, written for these tests (not taken from
// the texts the letter statistics were counted from).
inline constexpr const char* kGermanMessage =
    "ANXDASXOBERKOMMANDOXDERXHEERESGRUPPEXSUEDXFEINDLICHEXPANZERVERBAENDEXSTEHENXOESTLICHX"
    "DESXFLUSSESXBEREITXZUMXANGRIFFXERBITTEXSOFORTIGEXVERSTAERKUNGXDURCHXDIEXDRITTEXDIVISION"
    "XUNDXNEUEXBEFEHLEXFUERXDENXRUECKZUGXDERXTRUPPENXNACHXWESTENXENDEXDERXMELDUNG";

// A real signal: a U-boat's of November 1942 on the M4, its key, and its text as sent
// (abbreviations, VONVON, Y for the comma).
inline constexpr const char* kU264Key =
    "--model M4 --rotors \"Beta II IV I\" --reflector B-thin --rings AAAV --plugs \"AT BL DF GJ "
    "HM NW OP QY RZ VX\" --positions VJNA";
inline constexpr const char* kU264Cipher =
    "NCZWVUSXPNYMINHZXMQXSFWXWLKJAHSHNMCOCCAKUQPMKCSMHKSEINJUSBLKIOSXCKUBHMLLXCSJUSRRDVKOHULX"
    "WCCBGVLIYXEOAHXRHKKFVDREWEZLXOBAFGYUJQUKGRTVUKAMEURBVEKSUHHVOYHABCJWMAKLFKLMYFVNRIZRVVRT"
    "KOFDANJMOLBGFFLEOPRGTFLVRHOWOPBEKVWMUQFMPWPARMFHAGKXIIBG";

inline MachineState StartupMachine() {
    MachineState machine;
    InitMachineTables(machine);
    return machine;
}

// The cipher text of a plain text under a key, by the core's own batch path.
inline std::vector<std::uint8_t> Encipher(const CrackKey& key, const std::string& plain) {
    MachineState machine = StartupMachine();
    InstallKey(key, machine);
    const std::vector<std::uint8_t> in = LettersOf(plain);
    std::vector<std::uint8_t> out(in.size());
    EncipherBatch(machine, in.data(), out.data(), in.size());
    return out;
}

// "AV BS" as a plugboard.
inline Plugboard PlugsOf(const std::string& pairs) {
    Plugboard plugs = IdentityPlugboard();
    const std::vector<std::uint8_t> letters = LettersOf(pairs);
    for (std::size_t n = 0; n + 1 < letters.size(); n += 2) {
        plugs[letters[n]] = letters[n + 1];
        plugs[letters[n + 1]] = letters[n];
    }
    return plugs;
}

// Rotors, rings and positions left to right, as an operator reads them.
inline CrackKey KeyOf(int left, int middle, int right, ModelReflector reflector, const char* rings,
                      const char* positions, const std::string& plugs) {
    CrackKey key;
    key.Rotors = {static_cast<std::int16_t>(right), static_cast<std::int16_t>(middle),
                  static_cast<std::int16_t>(left)};
    key.Reflector = reflector;
    for (int n = 0; n < 3; ++n) {
        key.Rings[2 - n] = static_cast<LetterIndex>(rings[n] - 'A');
        key.Positions[2 - n] = static_cast<LetterIndex>(positions[n] - 'A');
    }
    key.Plugs = PlugsOf(plugs);
    return key;
}

}  // namespace vexmal::analysis::testing
