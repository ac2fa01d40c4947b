#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/component_files.h"
#include "components/file_dialogs.h"
#include "components/file_io.h"
#include "core/machine.h"
#include "keygen/key_creation.h"

namespace vexmal {

// Importing one day's key from a key table: a Windows-1252 text laid out like a printed
// monthly key sheet, one line per day in fixed columns (1-based):
//   2-7 "| dd |", 9 reflector B/C, 14/19/24 rotor names, 33-34/36-37/39-40 rings 01..26,
//   45+3k..46+3k ten cables, 77/81/85/89 four groups of three start positions.
// CR LF, CR alone and LF alone each end a line. Any other line is ignored.

// The open dialog of "Importer table de clés".
inline constexpr FileDialogSettings kImportKeyDialog{"ImportKey", "Table de clés (*.txt)|*.txt",
                                                     "txt"};

// "01".."31" for a day.
std::string ShowIntToCharN2(int day);
// "01".."26" gives 1..26; any other text (other lengths included) gives nothing.
std::optional<int> ShowIntToCharN3(std::string_view twoDigits);
// "I".."V" gives 1..5; any other text, other case or spaces included, gives nothing.
std::optional<int> RotIni(std::string_view name);
// The personal rotor file of a rotor number 1..5 ("ROTOR1.ROT"..), in the given folder.
std::string LoadRot(int rotorNumber);
std::filesystem::path PersonalRotorPath(const std::filesystem::path& folder, int rotorNumber);
// "REFB.REF" or "REFC.REF" for the reflector the line names (B or C).
std::filesystem::path PersonalReflectorPath(const std::filesystem::path& folder,
                                            ModelReflector builtinReflector);

// "| 05 |": what columns 2-7 of a day's line hold.
std::string DaySearchText(int day);

// The first line of the bytes whose columns 2-7 hold the day; nothing when there is none.
std::optional<std::string_view> FindDayLine(std::string_view bytes, int day);

// The same search in a file or a stream, read no further than the day's line: a long table
// costs only the lines before it. Nothing past kKeyTableSearchLimit bytes is searched (a table
// whose day comes later is TooLarge).
struct DayLineSearch {
    FileReadStatus Status = FileReadStatus::Ok;
    std::optional<std::string> Line;  // with Ok: the day's line, nothing when there is none

    bool Ok() const { return Status == FileReadStatus::Ok; }
};
DayLineSearch FindDayLineInFile(const std::filesystem::path& path, int day);
DayLineSearch FindDayLineInStream(std::FILE* stream, int day);

enum class KeyTableFormatError {
    None,
    Reflector,      // column 9 is not B or C
    RotorName,      // no space within a rotor field, or a name other than I..V
    RingSetting,    // not 01..26
    Cable,          // not two capitals, or a letter already used in the line
    PositionGroup,  // group outside 1..4, or not three capitals
};

// What one day's line sets. Per-slot arrays are indexed by control index (right 0).
struct KeyTableEntry {
    ModelReflector ReflectorChoice = ModelReflector::B;  // B or C
    PerSlot<std::int16_t> SlotRotor{};                   // 1..5
    PerSlot<LetterIndex> Rings{};
    std::array<Cable, 10> Cables{};  // in the order and letter order of the line
    PerSlot<LetterIndex> Positions{};
    bool operator==(const KeyTableEntry&) const = default;
};

struct KeyTableLineResult {
    KeyTableFormatError Error = KeyTableFormatError::None;
    // Where the bad field starts (for a cable, the bad letter's own column); 0 for a group
    // outside 1..4.
    std::size_t Column = 0;
    KeyTableEntry Entry;  // meaningful only without an error
    bool Ok() const { return Error == KeyTableFormatError::None; }
};

// Reads the fields of a day's line in the order reflector, rotors (left, middle, right),
// rings, cables, then only the chosen position group 1..4; the first bad field decides.
KeyTableLineResult ParseKeyTableLine(std::string_view line, int group);

// Which field of the line failed and what it must hold, in French (UTF-8): "colonnes 19 à 23,
// rotor du milieu : I, II, III, IV ou V suivi d'une espace attendu".
std::string KeyTableFieldFault(KeyTableFormatError error, std::size_t column);

// ---- The whole import ----

struct KeyImportRequest {
    int Day = 1;    // 1..31
    int Group = 1;  // 1..4
    // Replace the named rotors and reflector by the personal files of this folder.
    bool ImportPersonal = false;
    std::filesystem::path PersonalFolder;  // the program's folder
};

enum class KeyImportStatus {
    Imported,
    CannotReadTable,       // the table could not be read: nothing changed
    DateNotFound,          // no line for the day: nothing changed
    FormatError,           // error exit
    PersonalFileMissing,   // error exit with only the missing file's message
    PersonalFileRejected,  // error exit after "Fichier incorrect"
};

inline constexpr const char* kDateNotFoundMessage = "Date non trouvée";
inline constexpr const char* kImportFormatErrorMessage = "Erreur format de fichier";
inline constexpr const char* kPersonalFileMissingMessage = "Fichier perso non trouvé : ";

struct KeyImportResult {
    KeyImportStatus Status = KeyImportStatus::Imported;
    FileReadStatus ReadStatus = FileReadStatus::Ok;  // with CannotReadTable
    KeyTableFormatError FormatError = KeyTableFormatError::None;
    std::size_t FormatErrorColumn = 0;  // as KeyTableLineResult::Column
    ComponentFileStatus PersonalFileStatus = ComponentFileStatus::Ok;  // with ...Rejected
    FileReadStatus PersonalReadStatus = FileReadStatus::Ok;  // ...Rejected, file not readable
    std::filesystem::path PersonalFile;  // the missing or rejected personal file
    KeyTableEntry Entry;                 // the imported line, when Imported

    // The error exit ran (the same machine part as after a failed key load, which notifies
    // the position display): the machine holds the default key (rotors I II III, rings and
    // positions A, reflector B, no cables) and no custom component is flagged as loaded; the
    // custom tables keep their contents. The window then also unticks the two space/X menu
    // options, sets the rotor dialog to I II III with rings A and no custom choices, and the
    // reflector dialog to B.
    bool ErrorExit() const;
    // Imported or ended by the error exit: the window closes itself and the file window.
    bool ClosesWindow() const;
    // The messages to show, in order (UTF-8).
    std::vector<std::string> Messages() const;
};

// The import from the table's bytes. On success the machine holds the line's key (with the
// personal components, all three rotors and the reflector, when asked) and the position
// display is notified. Personal files are all read and checked before any is stored, so a
// failed import leaves every custom table as it was.
KeyImportResult ImportKeyTableBytes(MachineState& machine, std::string_view tableBytes,
                                    const KeyImportRequest& request);
// The import from the day's line that a search found (nothing: "Date non trouvée").
KeyImportResult ImportDayLine(MachineState& machine, std::optional<std::string_view> line,
                              const KeyImportRequest& request);
KeyImportResult ImportKeyTable(MachineState& machine, const std::filesystem::path& tablePath,
                               const KeyImportRequest& request);
// The same from a stream (standard input), read no further than the day's line.
KeyImportResult ImportKeyTable(MachineState& machine, std::FILE* table,
                               const KeyImportRequest& request);

}  // namespace vexmal
