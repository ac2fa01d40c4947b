#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/machine.h"

namespace vexmal {

// Rotor files (.rot): three lines ended by CR LF, the Forward letters, the Inverse letters and
// "Notch1,Notch2". Reflector files (.ref): one line of 26 displacement letters. A letter stands
// for the value letter - 'A'. Readers accept CR LF, LF alone and CR alone as line ends and
// ignore anything after the lines they need.

enum class ComponentFileStatus {
    Ok,
    LineTooLong,    // a line longer than 26 (wirings) or 3 (notches)
    MissingLine,    // the bytes end before the lines the format needs
    NotALetter,     // a wiring or notch place holds something other than a letter A..Z
    NotInverse,     // a rotor's second line is not the inverse of its first (after filling)
    NotOwnInverse,  // a reflector whose letters do not lead back to each other
};

// A component that would make the machine unable to decipher, refused with "Fichier incorrect"
// and why; also for the custom blocks of key files.
inline constexpr const char* kRotorNotInverseMessage =
    "Fichier incorrect\rLes deux lignes du rotor ne sont pas un câblage et son inverse : la "
    "machine ne pourrait pas déchiffrer.";
inline constexpr const char* kReflectorNotOwnInverseMessage =
    "Fichier incorrect\rLe réflecteur n'est pas son propre inverse : la machine ne pourrait pas "
    "déchiffrer.";

// The French text the windows show for a failed read (UTF-8); "" for Ok.
std::string_view ComponentFileMessage(ComponentFileStatus status);

inline constexpr const char* kIncorrectFileMessage = "Fichier incorrect";
inline constexpr const char* kRotorAlreadyUsedQuestion = "Rotor déjà utilisé\rChanger quand même ?";
inline constexpr const char* kReflectorAlreadyUsedQuestion =
    "Ce réflecteur est déjà utilisé.\rChanger quand même ?";

struct RotorFileResult {
    ComponentFileStatus Status = ComponentFileStatus::MissingLine;
    RotorWiring Wiring;  // Forward, Inverse, Notch1, Notch2 when Ok; Position 0

    bool Ok() const { return Status == ComponentFileStatus::Ok; }
};

struct ReflectorFileResult {
    ComponentFileStatus Status = ComponentFileStatus::MissingLine;
    Displacements Table{};

    bool Ok() const { return Status == ComponentFileStatus::Ok; }
};

// The three lines of a rotor record, also embedded in key files. Places missing from a short
// wiring line give 0; missing notch places give ""; notch letters are upper-cased. The two
// wiring lines, once filled, must be a permutation and its inverse, and a reflector its own
// inverse.
RotorFileResult ParseRotorLines(std::string_view forwardLine, std::string_view inverseLine,
                                std::string_view notchLine);
RotorFileResult ParseRotorFile(std::string_view bytes);
ReflectorFileResult ParseReflectorFile(std::string_view bytes);

// The lines without their ends; nullopt when a displacement lies outside 0..25, a notch is
// not "" or one letter A..Z, or the tables are not inverse (a reflector not its own inverse),
// since such a record could not be read back.
std::optional<std::array<std::string, 3>> RotorRecordLines(const RotorWiring& rotor);
std::optional<std::string> RotorFileBytes(const RotorWiring& rotor);
std::optional<std::string> ReflectorFileBytes(const Displacements& table);

// Replace a custom catalogue entry with a parsed one and mark it loaded. The rotor number is
// the custom index 1..3; any other index is a caller's bug: it fails the assertion, and where
// assertions do not run it changes nothing and returns false.
bool StoreCustomRotor(ComponentCatalogue& catalogue, int customIndex, const RotorWiring& wiring);
void StoreCustomReflector(ComponentCatalogue& catalogue, const Displacements& table);

// Parse, then store only on success: the catalogue is either fully updated or untouched.
// A custom index outside 1..3 is a caller's bug, as for StoreCustomRotor.
ComponentFileStatus LoadCustomRotorFile(ComponentCatalogue& catalogue, int customIndex,
                                        std::string_view bytes);
ComponentFileStatus LoadCustomReflectorFile(ComponentCatalogue& catalogue, std::string_view bytes);

}  // namespace vexmal
