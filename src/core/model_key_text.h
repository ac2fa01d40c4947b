#pragma once

// The parts of a ModelKey as an operator writes them, left to right, the fourth wheel first on
// the M4: the command line's options and the model key file share these. Each setter reads the
// text for the key's model and returns a French problem that says what is allowed, or nothing
// (and changes the key only then). Case does not matter; blanks part the words.

#include <optional>
#include <string>
#include <string_view>

#include "core/models.h"

namespace vexmal {

// "II IV V"; on the M4 "Beta II IV I". Sets Rotors (and FourthWheel on the M4).
std::optional<std::string> SetRotorsFromText(ModelKey& key, std::string_view text);
// "BUL", "B U L" or "02 21 12" (01 = A); four of them on the M4.
std::optional<std::string> SetRingsFromText(ModelKey& key, std::string_view text);
// "BLA" or "B L A"; four letters on the M4.
std::optional<std::string> SetPositionsFromText(ModelKey& key, std::string_view text);
// "B", "B-thin", "D"...: the reflector only; reflector D's pairing is set apart.
std::optional<std::string> SetReflectorFromText(ModelKey& key, std::string_view text);
// "AV BS CG" or "" for none; no letter twice.
std::optional<std::string> SetPlugsFromText(ModelKey& key, std::string_view text);

// The texts the setters read back: "Beta II IV I", "A A A V", "V J N A", "B-thin", "AT BL".
std::string RotorsText(const ModelKey& key);
std::string RingsText(const ModelKey& key);
std::string PositionsText(const ModelKey& key);
std::string PlugsText(const ModelKey& key);

}  // namespace vexmal
