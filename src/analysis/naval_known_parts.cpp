/*
 * Parses rotor and ring text into a scratch key with the core's own readers, then copies over only
 * the parts the text gave. A problem returns before any copy, so refused text leaves the known
 * parts as they were.
 */
#include "analysis/naval_known_parts.h"

#include "core/letters.h"
#include "core/model_key_text.h"

namespace vexmal::analysis {

std::optional<std::string> ReadNavalRotors(MachineModel model, std::string_view text,
                                           KnownParts& known) {
    // Three words on the M4 are read as an M3 order, which has no thin wheel;
    // known.ThinWheel.Wheel then keeps what it held.
    const bool orderAlone = model == MachineModel::M4 && Words(text).size() == 3;
    ModelKey key = DefaultModelKey(orderAlone ? MachineModel::M3 : model);
    if (std::optional<std::string> problem = SetRotorsFromText(key, text)) return problem;
    known.Rotors = key.Rotors;
    if (model == MachineModel::M4 && !orderAlone) known.ThinWheel.Wheel = key.FourthWheel;
    return std::nullopt;
}

std::optional<std::string> ReadNavalRings(MachineModel model, std::string_view text,
                                          KnownParts& known) {
    ModelKey key = DefaultModelKey(model);
    if (std::optional<std::string> problem = SetRingsFromText(key, text)) return problem;
    known.Rings = key.Rings;
    if (model == MachineModel::M4) known.ThinWheel.Ring = key.FourthRing;
    return std::nullopt;
}

}  // namespace vexmal::analysis
