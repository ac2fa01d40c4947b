/*
 * Finds one day's line in a key table, decodes it by fixed columns and installs its key. The two
 * ImportKeyTable overloads search a file or stream piece by piece, ImportKeyTableBytes searches
 * bytes in memory, and all lead to ImportDayLine. There the whole line is parsed and the personal
 * files are read before InstallEntry touches the machine; a failure at either step goes to
 * KeyFileErrorExit instead. KeyImportResult carries the outcome, from which its methods derive the
 * messages and whether the window closes.
 */
#include "keygen/key_table.h"

#include <algorithm>
#include <functional>

#include "keyfiles/key_files.h"
#include "settings/plugboard.h"

namespace vexmal {
namespace {

// Columns count from 1, as in the messages shown to the user; At and Columns subtract the 1.
// Column 2 is the bar to the left of the day number.
constexpr std::size_t kDayFieldColumn = 2;
constexpr std::size_t kReflectorColumn = 9;
constexpr std::size_t kRotorFieldWidth = 5;
constexpr std::size_t kFirstCableColumn = 45;
constexpr std::size_t kFirstGroupColumn = 77;
constexpr int kLineCables = 10;

// The order in which the line names its rotors, rings and positions.
constexpr std::array<RotorSlot, 3> kSlotsLeftToRight{RotorSlot::Left, RotorSlot::Middle,
                                                     RotorSlot::Right};
constexpr std::array<std::size_t, 3> kRotorColumns{14, 19, 24};
constexpr std::array<std::size_t, 3> kRingColumns{33, 36, 39};

// The character of a 1-based column, or NUL past the end of the line: no field accepts NUL.
char At(std::string_view line, std::size_t column) {
    return column - 1 < line.size() ? line[column - 1] : '\0';
}

// The result is shorter than `length` when the line ends inside the field. Callers must refuse
// that themselves, by comparing the whole text or checking the size.
std::string_view Columns(std::string_view line, std::size_t column, std::size_t length) {
    if (column - 1 >= line.size()) return {};
    return line.substr(column - 1, length);
}

// Characters up to the first space that follows at least one of them, within the field.
std::optional<int> RotorField(std::string_view line, std::size_t start) {
    std::string name;
    for (std::size_t i = 0; i < kRotorFieldWidth; ++i) {
        const char c = At(line, start + i);
        // "IV" followed by a space ends here and gives 4. A leading space is added to the name
        // instead, so a name shifted to the right fails in RotIni, and a field without a closing
        // space in its five columns is refused below.
        if (c == ' ' && !name.empty()) return RotIni(name);
        name.push_back(c);
    }
    return std::nullopt;
}

std::optional<LetterIndex> CapitalAt(std::string_view line, std::size_t column) {
    const char c = At(line, column);
    if (!IsCapitalLetter(c)) return std::nullopt;
    return static_cast<LetterIndex>(c - 'A');
}

// The column of the first letter at fault, 0 when all ten cables are sound.
std::size_t ReadCables(std::string_view line, std::array<Cable, 10>& cables) {
    std::array<bool, kLetters> used{};
    for (int k = 0; k < kLineCables; ++k) {
        // Cables stand three columns apart, two letters and a separator that is not checked: the
        // first is at 45, the tenth at 72.
        const std::size_t column = kFirstCableColumn + 3 * static_cast<std::size_t>(k);
        const std::optional<LetterIndex> a = CapitalAt(line, column);
        if (!a || used[*a]) return column;
        // Marked before the second letter is read, so a cable such as "AA" is reported at its
        // second column.
        used[*a] = true;
        const std::optional<LetterIndex> b = CapitalAt(line, column + 1);
        if (!b || used[*b]) return column + 1;
        used[*b] = true;
        cables[k] = {*a, *b};
    }
    // Zero can mean success because cable columns start at 45.
    return 0;
}

std::size_t GroupColumn(int group) {
    return kFirstGroupColumn + 4 * static_cast<std::size_t>(group - 1);
}

KeyTableFormatError ReadPositions(std::string_view line, int group,
                                  PerSlot<LetterIndex>& positions) {
    // Must come before the column is computed: group 0 would lead to column 73, inside the last
    // cable.
    if (group < 1 || group > 4) return KeyTableFormatError::PositionGroup;
    const std::size_t start = GroupColumn(group);
    for (std::size_t i = 0; i < kSlotsLeftToRight.size(); ++i) {
        const std::optional<LetterIndex> letter = CapitalAt(line, start + i);
        if (!letter) return KeyTableFormatError::PositionGroup;
        positions[ControlIndex(kSlotsLeftToRight[i])] = *letter;
    }
    return KeyTableFormatError::None;
}

// Personal files are read in the import's order (rotors left, middle, right, then the
// reflector); the first failure is the import's result.
struct PersonalComponents {
    std::array<RotorWiring, kCustomRotorCount> Rotors{};  // custom rotors 1..3 at 0..2
    Displacements Reflector{};
};

// On failure `bytes` is left alone and `result` receives the path and the reason, so the caller
// only has to stop.
bool ReadPersonalFile(const std::filesystem::path& path, KeyImportResult& result,
                      std::string& bytes) {
    FileReadResult read = ReadFileBytes(path, kComponentFileSizeLimit);
    if (read.Ok()) {
        bytes = std::move(read.Bytes);
        return true;
    }
    result.PersonalFile = path;
    if (read.Status == FileReadStatus::NotFound) {
        result.Status = KeyImportStatus::PersonalFileMissing;
    } else {
        result.Status = KeyImportStatus::PersonalFileRejected;
        // A status other than Ok tells Messages that the file could not be read, as opposed to one
        // that was read but has faulty contents.
        result.PersonalReadStatus = read.Status;
    }
    return false;
}

// The search text includes both bars, so a day number elsewhere in the line does not match, nor
// does a line too short to hold the field.
bool IsDayLine(std::string_view line, std::string_view search) {
    return Columns(line, kDayFieldColumn, search.size()) == search;
}

// Splits the pieces of a read into lines as SplitLines does and stops at the day's line. A CR
// at the end of one piece and an LF at the start of the next give an extra empty line, which
// is never a day's line.
DayLineSearch SearchDayLine(int day,
                            const std::function<FileReadStatus(const ByteConsumer&)>& read) {
    DayLineSearch search;
    // Returns before anything is read, with no line set.
    if (day < 1 || day > 31) return search;
    const std::string wanted = DaySearchText(day);
    std::string partial;
    // Lives outside the consumer, as `partial` does, so a line cut between two pieces is joined
    // again and a CR LF split between them still ends just one line.
    bool afterCr = false;
    search.Status = read([&](std::string_view piece) {
        for (const char c : piece) {
            const bool lfOfCrLf = afterCr && c == '\n';
            afterCr = c == '\r';
            if (lfOfCrLf) continue;
            if (c == '\r' || c == '\n') {
                if (IsDayLine(partial, wanted)) {
                    search.Line = std::move(partial);
                    // Returning false ends the read early, so the first matching line wins.
                    return false;
                }
                partial.clear();
            } else {
                partial.push_back(c);
            }
        }
        return true;
    });
    // Covers a last line without a line end. Once a line was found `partial` has been moved from,
    // so the test of search.Line must come before its use.
    if (search.Ok() && !search.Line && IsDayLine(partial, wanted)) search.Line = std::move(partial);
    // A line counts only if the read as a whole succeeded.
    if (!search.Ok()) search.Line.reset();
    return search;
}

void Reject(const std::filesystem::path& path, ComponentFileStatus status,
            KeyImportResult& result) {
    result.Status = KeyImportStatus::PersonalFileRejected;
    result.PersonalFileStatus = status;
    result.PersonalFile = path;
}

std::optional<PersonalComponents> ReadPersonalComponents(const KeyTableEntry& entry,
                                                         const std::filesystem::path& folder,
                                                         KeyImportResult& result) {
    PersonalComponents personal;
    std::string bytes;
    for (std::size_t n = 0; n < kSlotsLeftToRight.size(); ++n) {
        // The files are chosen by the rotor numbers in the line but stored by place. With II, IV
        // and V from left to right, ROTOR2.ROT, ROTOR4.ROT and ROTOR5.ROT become custom rotors 1,
        // 2 and 3.
        const int rotorNumber = entry.SlotRotor[ControlIndex(kSlotsLeftToRight[n])];
        const std::filesystem::path path = PersonalRotorPath(folder, rotorNumber);
        if (!ReadPersonalFile(path, result, bytes)) return std::nullopt;
        const RotorFileResult rotor = ParseRotorFile(bytes);
        if (!rotor.Ok()) {
            Reject(path, rotor.Status, result);
            return std::nullopt;
        }
        personal.Rotors[n] = rotor.Wiring;
    }
    const std::filesystem::path path = PersonalReflectorPath(folder, entry.ReflectorChoice);
    if (!ReadPersonalFile(path, result, bytes)) return std::nullopt;
    const ReflectorFileResult reflector = ParseReflectorFile(bytes);
    if (!reflector.Ok()) {
        Reject(path, reflector.Status, result);
        return std::nullopt;
    }
    personal.Reflector = reflector.Table;
    return personal;
}

void InstallEntry(MachineState& machine, const KeyTableEntry& entry,
                  const std::optional<PersonalComponents>& personal) {
    // The built-in parts are installed even when personal ones follow; the block at the end then
    // replaces the reflector and the three rotors, while rings, cables and positions stay.
    SelectReflector(machine, entry.ReflectorChoice);
    machine.RingSetting = entry.Rings;
    for (RotorSlot slot : kSlotsLeftToRight) {
        const int i = ControlIndex(slot);
        InstallRotor(machine, slot, entry.SlotRotor[i], entry.Rings[i]);
    }
    // The old cables have to go before the ten new ones are recorded, or both sets would be
    // plugged.
    ClearPlugboard(machine);
    for (const Cable& cable : entry.Cables) RecordCable(machine, cable.A, cable.B);
    for (RotorSlot slot : kSlotsLeftToRight) {
        machine.Position(slot) = entry.Positions[ControlIndex(slot)];
    }
    if (personal) {
        for (std::size_t n = 0; n < kSlotsLeftToRight.size(); ++n) {
            const int customIndex = static_cast<int>(n) + 1;
            const RotorSlot slot = kSlotsLeftToRight[n];
            // Stored before it is installed under its number: 11 on the left, 12 in the middle, 13
            // on the right.
            StoreCustomRotor(machine.Catalogue, customIndex, personal->Rotors[n]);
            InstallRotor(machine, slot, 10 + customIndex, entry.Rings[ControlIndex(slot)]);
        }
        StoreCustomReflector(machine.Catalogue, personal->Reflector);
        SelectReflector(machine, ModelReflector::Custom);
    }
    // Comes last, so the position display is told once, with the complete key in place.
    machine.NotifyPositionsChanged();
}

}  // namespace

std::string ShowIntToCharN2(int day) {
    // Keeps two digits for any int: 5 gives "05", 105 also gives "05" and -3 gives "97". Callers
    // that need a real day must check the range first.
    const int value = ((day % 100) + 100) % 100;
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// Accepts exactly two digits from 01 to 26, so "5", " 5", "00" and "27" give no value. The result
// counts from 1; ParseKeyTableLine subtracts 1 to get the ring index.
std::optional<int> ShowIntToCharN3(std::string_view twoDigits) {
    if (twoDigits.size() != 2) return std::nullopt;
    const char tens = twoDigits[0];
    const char units = twoDigits[1];
    if (tens < '0' || tens > '9' || units < '0' || units > '9') return std::nullopt;
    const int value = (tens - '0') * 10 + (units - '0');
    if (value < 1 || value > kLetters) return std::nullopt;
    return value;
}

// The match is exact: lower case, added spaces and other numerals such as "VI" give no value.
std::optional<int> RotIni(std::string_view name) {
    static constexpr std::array<std::string_view, 5> kNames{"I", "II", "III", "IV", "V"};
    for (std::size_t n = 0; n < kNames.size(); ++n) {
        if (name == kNames[n]) return static_cast<int>(n) + 1;
    }
    return std::nullopt;
}

// Only builds the file name, "ROTOR3.ROT" for 3; nothing is opened here.
std::string LoadRot(int rotorNumber) {
    return "ROTOR" + std::to_string(rotorNumber) + ".ROT";
}

std::filesystem::path PersonalRotorPath(const std::filesystem::path& folder, int rotorNumber) {
    return folder / LoadRot(rotorNumber);
}

std::filesystem::path PersonalReflectorPath(const std::filesystem::path& folder,
                                            ModelReflector builtinReflector) {
    return folder / (builtinReflector == ModelReflector::C ? "REFC.REF" : "REFB.REF");
}

// KeySheetLine writes its day field with this same function, so the sheet and the search cannot
// drift apart.
std::string DaySearchText(int day) {
    return "| " + ShowIntToCharN2(day) + " |";
}

std::optional<std::string_view> FindDayLine(std::string_view bytes, int day) {
    // Needed because the two-digit text wraps: day 105 would otherwise find the line of day 5.
    if (day < 1 || day > 31) return std::nullopt;
    const std::string search = DaySearchText(day);
    for (std::string_view line : SplitLines(bytes)) {
        // The view points into `bytes`, which must outlive it. If a day occurs twice, the first
        // line is used.
        if (IsDayLine(line, search)) return line;
    }
    return std::nullopt;
}

DayLineSearch FindDayLineInFile(const std::filesystem::path& path, int day) {
    return SearchDayLine(day, [&path](const ByteConsumer& consume) {
        return ReadFileInPieces(path, kKeyTableSearchLimit, consume);
    });
}

DayLineSearch FindDayLineInStream(std::FILE* stream, int day) {
    return SearchDayLine(day, [stream](const ByteConsumer& consume) {
        return ReadStreamInPieces(stream, kKeyTableSearchLimit, consume);
    });
}

// Checks the fields from left to right and stops at the first fault, giving its column. Entry may
// then be partly filled, so it is usable only when the result is Ok.
KeyTableLineResult ParseKeyTableLine(std::string_view line, int group) {
    KeyTableLineResult result;
    KeyTableEntry& entry = result.Entry;
    auto fail = [&](KeyTableFormatError error, std::size_t column) {
        result.Error = error;
        result.Column = column;
        return result;
    };

    const char reflector = At(line, kReflectorColumn);
    if (reflector != 'B' && reflector != 'C') {
        return fail(KeyTableFormatError::Reflector, kReflectorColumn);
    }
    entry.ReflectorChoice = reflector == 'B' ? ModelReflector::B : ModelReflector::C;

    for (std::size_t n = 0; n < kSlotsLeftToRight.size(); ++n) {
        const std::optional<int> rotor = RotorField(line, kRotorColumns[n]);
        if (!rotor) return fail(KeyTableFormatError::RotorName, kRotorColumns[n]);
        entry.SlotRotor[ControlIndex(kSlotsLeftToRight[n])] = static_cast<std::int16_t>(*rotor);
    }
    for (std::size_t n = 0; n < kSlotsLeftToRight.size(); ++n) {
        const std::optional<int> ring = ShowIntToCharN3(Columns(line, kRingColumns[n], 2));
        if (!ring) return fail(KeyTableFormatError::RingSetting, kRingColumns[n]);
        entry.Rings[ControlIndex(kSlotsLeftToRight[n])] = static_cast<LetterIndex>(*ring - 1);
    }
    if (const std::size_t column = ReadCables(line, entry.Cables); column != 0) {
        return fail(KeyTableFormatError::Cable, column);
    }
    if (const KeyTableFormatError error = ReadPositions(line, group, entry.Positions);
        error != KeyTableFormatError::None) {
        // Names the first column of the group even if a later letter is at fault. Column 0 means
        // that the requested group number itself is out of range, which KeyTableFieldFault words
        // differently.
        return fail(error, group >= 1 && group <= 4 ? GroupColumn(group) : 0);
    }
    return result;
}

std::string KeyTableFieldFault(KeyTableFormatError error, std::size_t column) {
    static constexpr std::array<const char*, 3> kSlotNames{"de gauche", "du milieu", "de droite"};
    const auto slotOf = [column](const std::array<std::size_t, 3>& columns) {
        const auto found = std::find(columns.begin(), columns.end(), column);
        // The remainder keeps the index inside the names: a column that is not in the table gives
        // position 3, which becomes 0.
        return kSlotNames[static_cast<std::size_t>(found - columns.begin()) % 3];
    };
    // The last column is included: column 19 with width 5 reads "colonnes 19 à 23", and column 33
    // with width 2 reads "colonnes 33 et 34".
    const auto span = [column](std::size_t width) {
        return "colonnes " + std::to_string(column) + (width == 2 ? " et " : " à ") +
               std::to_string(column + width - 1);
    };
    switch (error) {
        case KeyTableFormatError::None:
            return "";
        case KeyTableFormatError::Reflector:
            return "colonne 9, réflecteur : B ou C attendu";
        case KeyTableFormatError::RotorName:
            return span(kRotorFieldWidth) + ", rotor " + slotOf(kRotorColumns) +
                   " : I, II, III, IV ou V suivi d'une espace attendu";
        case KeyTableFormatError::RingSetting:
            return span(2) + ", bague " + slotOf(kRingColumns) + " : 01 à 26 attendu";
        case KeyTableFormatError::Cable: {
            // Either letter leads to the same cable: columns 51 and 52 both give 6 / 3 + 1 = 7 / 3
            // + 1 = 3 in whole numbers.
            const std::size_t cable = (column - kFirstCableColumn) / 3 + 1;
            return "colonne " + std::to_string(column) + ", câble " + std::to_string(cable) +
                   " : une majuscule attendue, qu'aucun câble précédent de la ligne n'utilise";
        }
        case KeyTableFormatError::PositionGroup:
            if (column == 0) return "groupe de positions : 1 à 4 attendu";
            return span(3) + ", groupe de positions " +
                   std::to_string((column - kFirstGroupColumn) / 4 + 1) +
                   " : trois majuscules attendues";
    }
    return "";
}

// These are the outcomes for which ImportDayLine has called KeyFileErrorExit. A missing date or an
// unreadable table leaves the machine as it was.
bool KeyImportResult::ErrorExit() const {
    return Status == KeyImportStatus::FormatError ||
           Status == KeyImportStatus::PersonalFileMissing ||
           Status == KeyImportStatus::PersonalFileRejected;
}

bool KeyImportResult::ClosesWindow() const {
    return Status != KeyImportStatus::CannotReadTable;
}

std::vector<std::string> KeyImportResult::Messages() const {
    switch (Status) {
        case KeyImportStatus::Imported:
            return {};
        case KeyImportStatus::CannotReadTable:
            return {FileReadMessage(ReadStatus, kKeyTableSearchLimit)};
        case KeyImportStatus::DateNotFound:
            return {kDateNotFoundMessage};
        case KeyImportStatus::FormatError:
            return {kImportFormatErrorMessage};
        case KeyImportStatus::PersonalFileMissing:
            return {kPersonalFileMissingMessage + PersonalFile.string()};
        case KeyImportStatus::PersonalFileRejected:
            // Both cases give two messages, the particular reason and then the general format
            // error; the read status decides which reason applies.
            if (PersonalReadStatus != FileReadStatus::Ok) {
                return {std::string(kIncorrectFileMessage) + "\r" +
                            FileReadMessage(PersonalReadStatus, kComponentFileSizeLimit),
                        kImportFormatErrorMessage};
            }
            return {std::string(ComponentFileMessage(PersonalFileStatus)),
                    kImportFormatErrorMessage};
    }
    return {};
}

KeyImportResult ImportKeyTableBytes(MachineState& machine, std::string_view tableBytes,
                                    const KeyImportRequest& request) {
    return ImportDayLine(machine, FindDayLine(tableBytes, request.Day), request);
}

KeyImportResult ImportDayLine(MachineState& machine, std::optional<std::string_view> line,
                              const KeyImportRequest& request) {
    KeyImportResult result;
    if (!line) {
        result.Status = KeyImportStatus::DateNotFound;
        return result;
    }
    const KeyTableLineResult parsed = ParseKeyTableLine(*line, request.Group);
    if (!parsed.Ok()) {
        result.Status = KeyImportStatus::FormatError;
        result.FormatError = parsed.Error;
        result.FormatErrorColumn = parsed.Column;
        // The line was found but cannot be used, so the machine goes through the error exit rather
        // than keeping its former key.
        KeyFileErrorExit(machine);
        return result;
    }
    std::optional<PersonalComponents> personal;
    if (request.ImportPersonal) {
        personal = ReadPersonalComponents(parsed.Entry, request.PersonalFolder, result);
        // ReadPersonalComponents has already put the status and path into `result`, so it is
        // returned as it stands.
        if (!personal) {
            KeyFileErrorExit(machine);
            return result;
        }
    }
    InstallEntry(machine, parsed.Entry, personal);
    result.Entry = parsed.Entry;
    return result;
}

namespace {

KeyImportResult ImportSearchedLine(MachineState& machine, const DayLineSearch& search,
                                   const KeyImportRequest& request) {
    // Checked before the line, so that a failed read is not reported as a missing date.
    if (!search.Ok()) {
        KeyImportResult result;
        result.Status = KeyImportStatus::CannotReadTable;
        result.ReadStatus = search.Status;
        return result;
    }
    // Passes a view of the text held by `search`, which the callers keep alive until the import
    // returns.
    return ImportDayLine(machine, search.Line, request);
}

}  // namespace

KeyImportResult ImportKeyTable(MachineState& machine, const std::filesystem::path& tablePath,
                               const KeyImportRequest& request) {
    return ImportSearchedLine(machine, FindDayLineInFile(tablePath, request.Day), request);
}

KeyImportResult ImportKeyTable(MachineState& machine, std::FILE* table,
                               const KeyImportRequest& request) {
    return ImportSearchedLine(machine, FindDayLineInStream(table, request.Day), request);
}

}  // namespace vexmal
