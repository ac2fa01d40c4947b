#pragma once

// What the codebreaker chooses from on each machine model: the rotors its wheel orders are made
// of and its fixed reflectors. On the M4 the thin wheel never steps, so a thin wheel at one
// offset (position minus ring) beside a thin reflector acts as one reflector: 2 wheels, 2 thin
// reflectors and 26 offsets make the M4 a three-rotor machine with 104 reflectors.

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/key.h"
#include "core/machine.h"
#include "core/models.h"

namespace vexmal::analysis {

// The rotors of a model's wheel orders: I-V on the Enigma I, I-VIII on the M3 and M4.
std::vector<std::int16_t> SearchedRotors(MachineModel model);
// Its reflectors: B and C, on the M4 B thin and C thin.
std::vector<ModelReflector> SearchedReflectors(MachineModel model);

// One reflector a unit of the search holds fixed.
struct UnitReflector {
    ModelReflector Reflector = ModelReflector::B;
    std::int16_t FourthWheel = 0;  // kRotorBeta or kRotorGamma on the M4, else 0
    LetterIndex FourthOffset = 0;  // the thin wheel's position minus its ring

    bool operator==(const UnitReflector&) const = default;
};

// What is known of the M4's thin wheel.
struct KnownThinWheel {
    std::optional<std::int16_t> Wheel;
    std::optional<LetterIndex> Ring;
    std::optional<LetterIndex> Position;
};

// The unit reflectors of a model from its reflectors to try: each of them on the Enigma I and
// M3; on the M4 each with each thin wheel and offset that the known parts leave.
std::vector<UnitReflector> UnitReflectors(MachineModel model,
                                          const std::vector<ModelReflector>& reflectors,
                                          const KnownThinWheel& known);

// The table of a unit reflector: the catalogue's B, C or Custom, or the thin wheel folded
// around its thin reflector.
Displacements UnitReflectorTable(const ComponentCatalogue& catalogue,
                                 const UnitReflector& reflector);

// Sets the key's model, reflector and thin wheel for a unit reflector: the thin wheel's ring
// and position give its offset, a known one kept (ring A and the offset as the position when
// neither is known).
void SetUnitReflector(CrackKey& key, MachineModel model, const UnitReflector& reflector,
                      const KnownThinWheel& known);

// The unit reflector of a key.
UnitReflector UnitReflectorOf(const CrackKey& key);

}  // namespace vexmal::analysis
