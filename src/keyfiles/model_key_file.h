#pragma once

// The key file of the machine models (".vmm"), read and written by vexmal-cli and the window: text,
// one field a line, that says what it is on its first line and in its comments:
//
//     VEXMAL-CLE-MODELE 1
//     # ... comment lines start with #
//     modele=M4
//     rotors=Beta II IV I
//     bagues=A A A V
//     positions=V J N A
//     reflecteur=B-thin
//     cablage-d=AV CQ ...          (reflector D only)
//     cables=AT BL DF GJ HM NW OP QY RZ VX
//
// Rotors, rings and positions run left to right, the M4's fourth wheel first. Field values take
// what the command-line options take. Lines end in CR LF when written; any line end reads. The
// window's key files (.vmk and the others) are not touched by any of this.

#include <optional>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "core/models.h"

namespace vexmal {

inline constexpr std::string_view kModelKeyEnding = "vmm";
inline constexpr std::string_view kModelKeyFirstLine = "VEXMAL-CLE-MODELE 1";

// Whether a file name ends in ".vmm" (any case).
bool IsModelKeyFileName(std::string_view name);

std::string ModelKeyFileBytes(const ModelKey& key);

struct ModelKeyRead {
    std::optional<ModelKey> Key;
    std::string Problem;  // French, when Key is empty: the line and what is wrong with it
};
// Any bytes: a sound key (ModelKeyProblem gives nothing) or the first problem found.
ModelKeyRead ReadModelKeyBytes(std::string_view bytes);

// A .vmm key for the window, which works every model and reflector the file holds: `start`
// with the key and its model in it, or the message saying why not ("Fichier incorrect" and the
// file's problem).
struct WindowModelKey {
    std::optional<MachineState> Machine;
    std::string Message;
    ModelKey Key;  // the file's, with Machine
};
WindowModelKey WindowKeyFromModelFile(std::string_view bytes, const MachineState& start);

}  // namespace vexmal
