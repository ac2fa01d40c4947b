#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "components/file_io.h"
#include "core/machine.h"

namespace vexmal {

// Saving and loading a whole key: the complete key file (.vmk) and the files of other
// simulators (.eni, .ini, .tir). Readers take the file's bytes and fill a MachineState;
// writers give the bytes to write. Nothing here shows a message: results name what happened
// and carry the French texts (UTF-8) that the window shows, in order.

enum class KeyFileFormat { None, Complete, Eni, Ini, Tir };

// From the last three characters of the name: "vmk"/"VMK", "eni"/"ENI", "ini"/"INI", "tir".
// Mixed case ("Vmk") and every other ending give None. No dot is needed.
KeyFileFormat KeyFileFormatOf(std::string_view path);

inline constexpr const char* kKeyFormatErrorMessage = "Erreur de format de fichier";
inline constexpr const char* kIncorrectCustomBlockMessage = "Fichier incorrect";
inline constexpr const char* kNavalM3Message = "Enigma navale M3 non supportée";
inline constexpr const char* kNavalM4Message = "Enigma navale M4 non supportée";
inline constexpr const char* kCustomInEniMessage =
    "Impossible de sauver rotor ou réflecteur personnel dans le format .eni";
inline constexpr const char* kCustomInIniMessage =
    "Impossible de sauver rotor ou réflecteur personnel dans le format .ini";
inline constexpr const char* kTirNeedsCustomMessage =
    "Il faut une clé avec 3 rotors perso et 1 réflecteur perso pour utiliser le format .tir";
inline constexpr const char* kReflectorNeedsVmmMessage =
    "Aucune clé enregistrée : la clé au réflecteur A ou D ne s'enregistre qu'au format .vmm "
    "(Simulateur Vexmal machines navales).";
// Asked before any key file replaces an existing one: Yes/No, exclamation icon.
inline constexpr const char* kOverwriteQuestion = "Fichier existe Ecraser quand même ?";
inline constexpr const char* kOverwriteTitle = "Attention";

// The two header lines of the complete key file.
inline constexpr std::string_view kCompleteKeyMagic = "ENIGMAVEXMAL";
inline constexpr std::string_view kCompleteKeyHeader =
    "ENIGMA SIMULATOR KEY FORMAT VEXMAL KEY FILE REV. 2008";
bool PassesFirstHeaderTest(std::string_view line);   // line 1, 12 characters
bool PassesSecondHeaderTest(std::string_view line);  // line 2, 53 characters

// ---- Loading ----

enum class KeyLoadStatus {
    Loaded,       // the key is in the machine
    Ignored,      // empty name, or an ending that is not loaded (.tir and others): no change
    CannotRead,   // the file could not be read: no change
    FormatError,  // default key, custom flags cleared
    IncorrectCustomBlock,  // a custom wiring line too long or not capitals; then as FormatError
    RotorTwice,            // one rotor named for two slots; "Fichier incorrect" and why, then
                           // as FormatError
    NavalM3,  // .eni of a naval machine; default key as FormatError, only the naval message
    NavalM4,
};

struct KeyLoadResult {
    KeyLoadStatus Status = KeyLoadStatus::Ignored;
    FileReadStatus ReadStatus = FileReadStatus::Ok;  // why, when Status is CannotRead
    // With IncorrectCustomBlock: "Fichier incorrect", and why when the block could be read but
    // would make the machine unable to decipher.
    std::string_view CustomBlockMessage = kIncorrectCustomBlockMessage;
    std::int16_t RepeatedRotor = 0;  // with RotorTwice: the rotor number

    // The error exit ran: the machine holds the default key (rotors I II III, rings and
    // positions A, reflector B, no cables) and no custom component is flagged as loaded. The
    // window then also removes the two space/X check marks, sets the rotor dialog to I II III
    // with rings A and the "Perso" options deselected and disabled, the reflector dialog to
    // B, shows the main window and closes the key-table import and file-dialog windows.
    bool ErrorExit() const;
    // The messages to show, in order (UTF-8).
    std::vector<std::string> Messages() const;
};

// The machine part of the common exit of every failed load: the default key and every custom
// flag cleared. Custom wiring tables are kept. Notifies the position display.
void KeyFileErrorExit(MachineState& machine);

// Each reader ends either with the key loaded or in KeyFileErrorExit. A successful load
// installs the rotors with their rings and notifies the position display; the window then
// brings the rotor dialog's options and ring boxes in line with SlotRotor and RingSetting.
// None of them touches the reflector dialog except through the error exit. A rotor named for
// two slots is refused (RotorTwice): a machine has one rotor of each kind. A plugboard
// reading that does not give a consistent set of cables (the plugboard its own inverse, one
// record per cable) is a format error.
//
// The complete key: header lines, settings, flags, custom blocks. Custom blocks read before
// a failure stay in the catalogue (with their flags cleared by the error exit).
KeyLoadResult LoadCompleteKey(std::string_view bytes, MachineState& machine);
// One 53-character line; the custom catalogue is not touched; positions become A A A.
KeyLoadResult LoadEniKey(std::string_view bytes, MachineState& machine);
// Sections walzenlage, ringstellung, steckerverbindungen, grundstellung; the custom catalogue
// is not touched. Cable key j fills PlugPairs[j - 1].
KeyLoadResult LoadIniKey(std::string_view bytes, MachineState& machine);
// Dispatches on the format; None and Tir change nothing.
KeyLoadResult LoadKeyBytes(KeyFileFormat format, std::string_view bytes, MachineState& machine);
// Reads the named file and loads it by its ending. An empty name or an ending that is not
// loaded reads nothing.
KeyLoadResult LoadKeyFromFile(const std::string& path, MachineState& machine);

// ---- Saving ----

// The bytes of each format, for a machine the format can hold (see PlanKeySave).
std::string CompleteKeyBytes(const MachineState& machine);  // 14 lines, CR LF each
std::string EniKeyBytes(const MachineState& machine);       // 53 characters, no line end
std::string IniKeyBytes(const MachineState& machine);       // 31 lines, CR LF each
std::string TirKeyBytes(const MachineState& machine);       // 38 lines, CR LF each

// The file the foreign formats write instead of the chosen one: the chosen file's folder
// (up to and including its last separator) followed by this name.
inline constexpr std::string_view kIniTargetName = "ENIGMA3S.INI";
inline constexpr std::string_view kTirTargetName = "ENIGMAT.INI";

enum class KeySaveStatus {
    Ready,        // write Bytes to TargetPath
    Ignored,      // empty name or not a key-file ending: nothing is written or shown
    CustomInEni,  // a custom rotor or reflector in use
    CustomInIni,
    TirNeedsCustom,     // .tir needs three custom rotors and the custom reflector
    ReflectorNeedsVmm,  // reflector A or D, which only the .vmm holds
};

struct KeySavePlan {
    KeySaveStatus Status = KeySaveStatus::Ignored;
    KeyFileFormat Format = KeyFileFormat::None;
    std::string TargetPath;  // the name actually written; the overwrite question is about it
    std::string Bytes;

    // The refusal to show, "" for Ready and Ignored.
    std::string_view RefusalMessage() const;
};

KeySavePlan PlanKeySave(std::string_view path, const MachineState& machine);

enum class KeySaveOutcome {
    Written,
    Ignored,      // empty name or not a key-file ending
    Refused,      // the format cannot hold this key; Message says why
    Declined,     // the target existed and the overwrite was not confirmed
    WriteFailed,  // Message says why; the file that was there is unchanged
};

struct KeySaveResult {
    KeySaveOutcome Outcome = KeySaveOutcome::Ignored;
    std::string TargetPath;
    std::string Message;  // UTF-8; "" when there is nothing to show
};

// Plans the save, asks `confirmOverwrite(target)` when the target exists (only a true answer
// writes), then writes atomically; a new key file is readable by its owner only, a replaced
// one keeps its permissions. Never changes the machine.
KeySaveResult SaveKeyToFile(const std::string& path, const MachineState& machine,
                            const std::function<bool(const std::string& target)>& confirmOverwrite);

// The writing part of SaveKeyToFile: asks before replacing `target`, then writes the bytes
// atomically, a new file readable by its owner only.
KeySaveResult WriteKeyBytes(const std::string& target, std::string_view bytes,
                            const std::function<bool(const std::string& target)>& confirmOverwrite);

}  // namespace vexmal
