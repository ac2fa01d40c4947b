#pragma once

// The machine models: Enigma I (the window's machine), the naval M3 and the four-rotor M4, with
// the historical rotors I-VIII, Beta and Gamma and the reflectors A, B, C, B thin, C thin and the
// rewirable D.
//
// A whole key of any model is a ModelKey, plain data:
//
//     ModelKey key = DefaultModelKey(MachineModel::M4);
//     key.Rotors = {1, 4, 2};                  // by control index: right I, middle IV, left II
//     key.FourthWheel = kRotorBeta;            // M4 only
//     key.FourthRing = 0; key.FourthPosition = LetterIndex('V' - 'A');
//     key.Reflector = ModelReflector::BThin;
//     if (auto problem = ModelKeyProblem(key)) { /* French text saying what is allowed */ }
//     MachineState machine;
//     InitMachineTables(machine);
//     ApplyModelKey(machine, key);             // rotors, fourth wheel, reflector, plugs, positions
//
// after which EncipherIndex, EncipherLetter, EncipherBatch and StepBack work as for Enigma I: the
// two-notch rotors VI-VIII carry both notches in Notch1/Notch2, and the fourth wheel is folded
// into machine.ReflectorTable (see FourthWheel in core/machine.h). A signal-path display reads
// the fourth wheel's own stages from machine.Fourth (PassFourthWheelForward/Back below).
//
// Keys as text (the command line, the .vmm key file): core/model_key_text.h. A key drawn from
// the keystream generator: DrawModelKey. The window's key as a ModelKey: ModelKeyFromMachine.
//
// Rotor numbers: 1..5 = I..V (the catalogue's), 6..8 = VI..VIII, 11..13 = the custom rotors
// (Enigma I through MachineState only, never in a ModelKey), kRotorBeta and kRotorGamma.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/keystream.h"
#include "core/machine.h"

namespace vexmal {

constexpr std::int16_t kRotorVI = 6;
constexpr std::int16_t kRotorVIII = 8;
constexpr std::int16_t kRotorBeta = 21;
constexpr std::int16_t kRotorGamma = 22;

// "I", "M3", "M4" (case-insensitive); "I" is written as is.
std::optional<MachineModel> ModelFromName(std::string_view name);
std::string_view ModelName(MachineModel model);
// "Enigma I", "M3", "M4": the name a message gives.
std::string_view ModelTitle(MachineModel model);

// "I".."VIII", "Beta", "Gamma", case-insensitive.
std::optional<std::int16_t> HistoricalRotorFromName(std::string_view name);
// The name of 1..8, kRotorBeta, kRotorGamma; "" for any other number.
std::string_view HistoricalRotorName(int rotorNumber);
bool IsThinWheel(int rotorNumber);

// "A", "B", "C", "B-thin", "C-thin", "D", case-insensitive.
std::optional<ModelReflector> ReflectorFromName(std::string_view name);
std::string_view ReflectorName(ModelReflector reflector);

// The historical wiring and notches of 1..8, kRotorBeta or kRotorGamma (the thin wheels have
// no notch: both fields are empty); nothing for any other number.
std::optional<RotorWiring> HistoricalRotor(int rotorNumber);
// The fixed reflectors; nothing for D, whose table comes from its pairing.
std::optional<Displacements> HistoricalReflector(ModelReflector reflector);

// Reflector D: the partner of every letter (partner[partner[x]] == x, no letter alone), with
// B and O joined inside the reflector. Pairs are written in the letters of the machine's entry
// contacts, the notation in which B and O are the fixed pair.
using ReflectorPairing = std::array<LetterIndex, kLetters>;
inline constexpr LetterIndex kReflectorDFixedA = 1;   // B
inline constexpr LetterIndex kReflectorDFixedB = 14;  // O

struct ReflectorDParse {
    std::optional<ReflectorPairing> Pairing;
    std::string Problem;  // French, when Pairing is empty
};
// "AC DK ..." : 12 disjoint pairs of the 24 letters other than B and O, blanks anywhere between
// pairs, any case. Any bytes; a UTF-8 character that is no letter is named whole in Problem.
ReflectorDParse ParseReflectorD(std::string_view text);
// The 12 pairs in alphabetical order of their first letter, "AC DK ...".
std::string ReflectorDText(const ReflectorPairing& pairing);
Displacements ReflectorTableFromPairing(const ReflectorPairing& pairing);

struct ModelKey {
    MachineModel Model = MachineModel::EnigmaI;
    PerSlot<std::int16_t> Rotors{3, 2, 1};  // by control index: right III, middle II, left I
    PerSlot<LetterIndex> Rings{};
    PerSlot<LetterIndex> Positions{};
    std::int16_t FourthWheel = 0;  // M4: kRotorBeta or kRotorGamma; 0 otherwise
    LetterIndex FourthRing = 0;
    LetterIndex FourthPosition = 0;
    ModelReflector Reflector = ModelReflector::B;
    std::optional<ReflectorPairing> ReflectorD;  // with Reflector D only
    std::vector<std::pair<LetterIndex, LetterIndex>> Plugs;

    bool operator==(const ModelKey&) const = default;
};

// Rotors I-II-III (M4: Beta before them), rings and positions A, reflector B (M4: B thin), no
// cables.
ModelKey DefaultModelKey(MachineModel model);

// What is wrong with a key for its model, in French, saying what the model allows; nothing for
// a sound key. Checks rotors and their count, the fourth wheel, the reflector, reflector D's
// pairing, letters in 0..25 and the plugs (13 at most, no letter twice).
std::optional<std::string> ModelKeyProblem(const ModelKey& key);

// The French texts of ModelKeyProblem for a model's rotors and reflectors: what the model allows.
std::string ModelKeyRotorsAllowed(MachineModel model);
std::string ModelKeyReflectorsAllowed(MachineModel model);
bool ReflectorFitsModel(ModelReflector reflector, MachineModel model);

// Installs a sound key (ModelKeyProblem gives nothing) into a started machine: rotors with
// rings, the fourth wheel or none, the reflector table, the plugboard (PlugPairs hold the
// letters, no cable drawing) and the positions. SlotRotor gets the rotor numbers;
// ReflectorChoice becomes A, B, C or D for those and is left alone for the thin ones, which
// ReflectorChoice does not name.
void ApplyModelKey(MachineState& machine, const ModelKey& key);

// A whole key of the model drawn from a keyed generator, in a fixed order (a password key
// depends on it): reflector, the rotors left to right (the thin wheel first on the M4), each
// once, their rings, `cableCount` cables (0..13) on distinct letters, and the positions when
// asked (else A).
ModelKey DrawModelKey(KeystreamGenerator& generator, MachineModel model, int cableCount,
                      bool drawPositions);

// The Enigma I key of a machine with rotors I-V and reflector A, B, C or D as its
// ReflectorChoice says (the window's key, as a key file loads it); nothing for custom rotors or
// reflector.
std::optional<ModelKey> ModelKeyFromMachine(const MachineState& machine);

// The window's Enigma I reflector by its choice: B, C or Custom from the catalogue as
// SelectReflector puts them, A, or D with `pairingD`. False, and nothing changed, for a thin
// reflector or for D without a pairing.
bool SelectEnigmaIReflector(MachineState& machine, ModelReflector reflector,
                            const std::optional<ReflectorPairing>& pairingD = std::nullopt);
// Reflector D's pairing as the machine's reflector table holds it, while ReflectorChoice is D
// and no fourth wheel is folded in; nothing otherwise.
std::optional<ReflectorPairing> MachineReflectorD(const MachineState& machine);

// The key a machine set up as machine.Model holds now. The Enigma I: ModelKeyFromMachine. A
// naval model (set up by ApplyModelKey and the calls below): its rotors, rings, positions,
// fourth wheel, reflector and plugs, which are never custom.
std::optional<ModelKey> CurrentModelKey(const MachineState& machine);

// Puts a rotor 1..8 or a custom rotor into a slot, ring folded in, position kept. False (and
// nothing changed) for any other number.
bool InstallModelRotor(MachineState& machine, RotorSlot slot, int rotorNumber, LetterIndex ring);

// Puts the thin wheel (kRotorBeta or kRotorGamma) with its ring and position beside the thin
// reflector table and folds them into ReflectorTable. False (and nothing changed) for any
// other wheel number.
bool InstallFourthWheel(MachineState& machine, int wheelNumber, LetterIndex ring,
                        LetterIndex position, const Displacements& thinReflector);
// Turns the fourth wheel by hand (it never steps) and refolds ReflectorTable.
void SetFourthWheelPosition(MachineState& machine, LetterIndex position);
// Takes the fourth wheel out; the reflector table is left for the caller to choose.
void RemoveFourthWheel(MachineState& machine);

// The fourth wheel's own stages, for a display of the signal path: the contact a signal leaves
// by, entering at x, on the way to the thin reflector and on the way back.
LetterIndex PassFourthWheelForward(const FourthWheel& fourth, LetterIndex x);
LetterIndex PassFourthWheelBack(const FourthWheel& fourth, LetterIndex x);

}  // namespace vexmal
