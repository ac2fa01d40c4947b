/*
 * Lists the rotors and reflectors to try for a machine model and translates between a unit
 * reflector and the key fields that express it. UnitReflectors expands the choices into units,
 * UnitReflectorTable gives the wiring of one, and SetUnitReflector writes one into a key.
 * UnitReflectorOf reads it back, so both must agree that the offset is position minus ring.
 */
#include "analysis/model_search.h"

namespace vexmal::analysis {

std::vector<std::int16_t> SearchedRotors(MachineModel model) {
    if (model == MachineModel::EnigmaI) return {1, 2, 3, 4, 5};
    return {1, 2, 3, 4, 5, 6, 7, kRotorVIII};
}

std::vector<ModelReflector> SearchedReflectors(MachineModel model) {
    if (model == MachineModel::M4) return {ModelReflector::BThin, ModelReflector::CThin};
    return {ModelReflector::B, ModelReflector::C};
}

std::vector<UnitReflector> UnitReflectors(MachineModel model,
                                          const std::vector<ModelReflector>& reflectors,
                                          const KnownThinWheel& known) {
    std::vector<UnitReflector> units;
    if (model != MachineModel::M4) {
        for (ModelReflector reflector : reflectors) units.push_back({reflector});
        return units;
    }
    const std::vector<std::int16_t> wheels =
        known.Wheel ? std::vector<std::int16_t>{*known.Wheel}
                    : std::vector<std::int16_t>{kRotorBeta, kRotorGamma};
    for (std::int16_t wheel : wheels) {
        for (ModelReflector reflector : reflectors) {
            // Only ring and position together fix the offset: position 2 with ring 4 gives -2,
            // wrapped to 24. One of them alone rules out no offset, so all 26 are still tried.
            if (known.Ring && known.Position) {
                units.push_back({reflector, wheel, WrapLetterIndex(*known.Position - *known.Ring)});
                continue;
            }
            for (int offset = 0; offset < kLetters; ++offset) {
                units.push_back({reflector, wheel, static_cast<LetterIndex>(offset)});
            }
        }
    }
    return units;
}

Displacements UnitReflectorTable(const ComponentCatalogue& catalogue,
                                 const UnitReflector& reflector) {
    if (reflector.FourthWheel == 0) {
        const Displacements* table = catalogue.Reflector(reflector.Reflector);
        // A reflector for which the catalogue has no table falls back to the built-in B.
        return table != nullptr ? *table : catalogue.BuiltinReflectors[kReflectorTableB];
    }
    // The core folds the thin wheel into the reflector table; only the offset matters.
    MachineState machine;
    // The catalogue plays no part for a thin wheel: the table to fold comes from
    // HistoricalReflector, with a default one if that gives none.
    InstallFourthWheel(machine, reflector.FourthWheel, 0, reflector.FourthOffset,
                       HistoricalReflector(reflector.Reflector).value_or(Displacements{}));
    return machine.ReflectorTable;
}

void SetUnitReflector(CrackKey& key, MachineModel model, const UnitReflector& reflector,
                      const KnownThinWheel& known) {
    key.Model = model;
    key.Reflector = reflector.Reflector;
    key.FourthWheel = reflector.FourthWheel;
    // Cleared before the early return, so that a key used before for a thin wheel keeps no old
    // ring or position.
    key.FourthRing = 0;
    key.FourthPosition = 0;
    if (reflector.FourthWheel == 0) return;
    // Ring 3 with offset 24 gives 27, wrapped to position 1. When the position is known too, this
    // yields that same position, provided the unit's offset was made from both.
    if (known.Ring) {
        key.FourthRing = *known.Ring;
        key.FourthPosition = WrapLetterIndex(*known.Ring + reflector.FourthOffset);
    } else if (known.Position) {
        key.FourthPosition = *known.Position;
        key.FourthRing = WrapLetterIndex(*known.Position - reflector.FourthOffset);
    } else {
        key.FourthPosition = reflector.FourthOffset;
    }
}

// Keys whose ring and position differ but whose offset is the same give equal units.
UnitReflector UnitReflectorOf(const CrackKey& key) {
    if (key.FourthWheel == 0) return {key.Reflector};
    return {key.Reflector, key.FourthWheel, WrapLetterIndex(key.FourthPosition - key.FourthRing)};
}

}  // namespace vexmal::analysis
