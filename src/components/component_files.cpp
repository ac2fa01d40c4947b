/*
 * Reads and writes the text records of rotors and reflectors and stores parsed ones in the custom
 * entries of a catalogue. Bytes are split into lines, the lines are checked for length, then for
 * letters, then for the inverse rule, and only a result with status Ok is stored by the load
 * functions. The writers check range, notches and the inverse rule before they produce a line, so
 * what they write can be read back. Nothing here opens a file: callers pass and receive bytes.
 */
#include "components/component_files.h"

#include <vector>

#include "components/file_io.h"
#include "core/assert.h"

namespace vexmal {
namespace {

constexpr std::size_t kWiringLineLength = kLetters;
// One letter, a comma, one letter.
constexpr std::size_t kNotchLineLength = 3;
constexpr std::string_view kLineEnd = "\r\n";

// Handles ASCII only, so the result does not depend on the locale.
char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Missing places stay 0. Returns false at the first byte that is not a capital letter, so a
// value outside 0..25 never leaves this function.
bool ParseWiringLine(std::string_view line, Displacements& table) {
    table.fill(0);
    // The line must not be longer than the table, and that is not checked here: ParseRotorLines
    // and ParseReflectorFile refuse lines over 26 first. Lower-case letters are refused, unlike in
    // notches.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!IsCapitalLetter(line[i])) return false;
        table[i] = LetterToIndex(line.substr(i, 1));
    }
    return true;
}

// "" when the place is missing, else the upper-cased letter; nullopt for anything else.
std::optional<std::string> NotchAt(std::string_view line, std::size_t place) {
    if (place >= line.size()) return std::string();
    const char letter = UpperAscii(line[place]);
    if (!IsCapitalLetter(letter)) return std::nullopt;
    return std::string(1, letter);
}

bool InLetterRange(std::int16_t value) {
    return value >= 0 && value < kLetters;
}

// One value outside 0..25 voids the whole table, since only that range has letters.
std::optional<std::string> LettersOf(const Displacements& table) {
    std::string letters;
    for (const std::int16_t value : table) {
        if (!InLetterRange(value)) return std::nullopt;
        letters.push_back(IndexToChar(value));
    }
    return letters;
}

bool IsNotchText(const std::string& notch) {
    return notch.empty() || (notch.size() == 1 && IsCapitalLetter(notch[0]));
}

}  // namespace

std::string_view ComponentFileMessage(ComponentFileStatus status) {
    switch (status) {
        case ComponentFileStatus::Ok:
            return "";
        case ComponentFileStatus::LineTooLong:
            return kIncorrectFileMessage;
        case ComponentFileStatus::MissingLine:
            return "Fichier incorrect\rLe fichier est incomplet.";
        case ComponentFileStatus::NotALetter:
            return "Fichier incorrect\rSeules les lettres A à Z sont permises.";
        case ComponentFileStatus::NotInverse:
            return kRotorNotInverseMessage;
        case ComponentFileStatus::NotOwnInverse:
            return kReflectorNotOwnInverseMessage;
    }
    return "";
}

RotorFileResult ParseRotorLines(std::string_view forwardLine, std::string_view inverseLine,
                                std::string_view notchLine) {
    RotorFileResult result;
    if (forwardLine.size() > kWiringLineLength || inverseLine.size() > kWiringLineLength ||
        notchLine.size() > kNotchLineLength) {
        result.Status = ComponentFileStatus::LineTooLong;
        return result;
    }
    RotorWiring wiring;
    // The line is Notch1 "," Notch2: a separator in the first place means no first notch, as
    // the writer puts it for a rotor without one.
    const bool noFirstNotch = notchLine.starts_with(',');
    std::optional<std::string> notch1 = noFirstNotch ? std::string() : NotchAt(notchLine, 0);
    // The second notch stands after the comma: in place 2 for "Q,V", in place 1 for ",V". For "Q,"
    // place 2 is missing and gives no second notch, and "," gives none at all.
    std::optional<std::string> notch2 = NotchAt(notchLine, noFirstNotch ? 1 : 2);
    if (!ParseWiringLine(forwardLine, wiring.Forward) ||
        !ParseWiringLine(inverseLine, wiring.Inverse) || !notch1 || !notch2) {
        result.Status = ComponentFileStatus::NotALetter;
        return result;
    }
    // Checked after the missing places were filled with 0, so a short line passes only if the
    // filled tables still match.
    if (!IsInversePair(wiring.Forward, wiring.Inverse)) {
        result.Status = ComponentFileStatus::NotInverse;
        return result;
    }
    wiring.Notch1 = std::move(*notch1);
    wiring.Notch2 = std::move(*notch2);
    result.Status = ComponentFileStatus::Ok;
    result.Wiring = std::move(wiring);
    return result;
}

RotorFileResult ParseRotorFile(std::string_view bytes) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    if (lines.size() < 3) return {ComponentFileStatus::MissingLine, {}};
    return ParseRotorLines(lines[0], lines[1], lines[2]);
}

ReflectorFileResult ParseReflectorFile(std::string_view bytes) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    if (lines.empty()) return {ComponentFileStatus::MissingLine, {}};
    if (lines[0].size() > kWiringLineLength) return {ComponentFileStatus::LineTooLong, {}};
    ReflectorFileResult result;
    // A failure returns a fresh result, so a partly filled table is not handed out.
    if (!ParseWiringLine(lines[0], result.Table)) return {ComponentFileStatus::NotALetter, {}};
    if (!IsOwnInverse(result.Table)) return {ComponentFileStatus::NotOwnInverse, {}};
    result.Status = ComponentFileStatus::Ok;
    return result;
}

// Applies the rules ParseRotorLines checks on reading, so a record that it would refuse is not
// written.
std::optional<std::array<std::string, 3>> RotorRecordLines(const RotorWiring& rotor) {
    std::optional<std::string> forward = LettersOf(rotor.Forward);
    std::optional<std::string> inverse = LettersOf(rotor.Inverse);
    if (!forward || !inverse || !IsNotchText(rotor.Notch1) || !IsNotchText(rotor.Notch2) ||
        !IsInversePair(rotor.Forward, rotor.Inverse)) {
        return std::nullopt;
    }
    // The comma is written even without notches: Q and none give "Q,", none and V give ",V", none
    // at all gives ",".
    return std::array<std::string, 3>{std::move(*forward), std::move(*inverse),
                                      rotor.Notch1 + "," + rotor.Notch2};
}

std::optional<std::string> RotorFileBytes(const RotorWiring& rotor) {
    const std::optional<std::array<std::string, 3>> lines = RotorRecordLines(rotor);
    if (!lines) return std::nullopt;
    std::string bytes;
    for (const std::string& line : *lines) {
        bytes += line;
        // The last line gets its CR LF too.
        bytes += kLineEnd;
    }
    return bytes;
}

std::optional<std::string> ReflectorFileBytes(const Displacements& table) {
    std::optional<std::string> letters = LettersOf(table);
    if (!letters || !IsOwnInverse(table)) return std::nullopt;
    return *letters + std::string(kLineEnd);
}

bool StoreCustomRotor(ComponentCatalogue& catalogue, int customIndex, const RotorWiring& wiring) {
    VEXMAL_ASSERT(customIndex >= 1 && customIndex <= kCustomRotorCount);
    if (customIndex < 1 || customIndex > kCustomRotorCount) return false;
    // The number is used directly as the array index, without subtracting 1.
    RotorWiring& entry = catalogue.CustomRotors[customIndex];
    // Fields are copied one by one, so the entry's Position keeps its value; assigning the whole
    // wiring would overwrite it.
    entry.Forward = wiring.Forward;
    entry.Inverse = wiring.Inverse;
    entry.Notch1 = wiring.Notch1;
    entry.Notch2 = wiring.Notch2;
    catalogue.CustomRotorLoaded[customIndex] = 1;
    return true;
}

void StoreCustomReflector(ComponentCatalogue& catalogue, const Displacements& table) {
    // There is a single custom reflector place, so a second load replaces the first.
    catalogue.CustomReflector = table;
    catalogue.CustomReflectorLoaded = 1;
}

ComponentFileStatus LoadCustomRotorFile(ComponentCatalogue& catalogue, int customIndex,
                                        std::string_view bytes) {
    // Checked before parsing, so a wrong index shows up even when the file is bad.
    VEXMAL_ASSERT(customIndex >= 1 && customIndex <= kCustomRotorCount);
    const RotorFileResult parsed = ParseRotorFile(bytes);
    if (parsed.Ok()) StoreCustomRotor(catalogue, customIndex, parsed.Wiring);
    return parsed.Status;
}

ComponentFileStatus LoadCustomReflectorFile(ComponentCatalogue& catalogue, std::string_view bytes) {
    const ReflectorFileResult parsed = ParseReflectorFile(bytes);
    if (parsed.Ok()) StoreCustomReflector(catalogue, parsed.Table);
    return parsed.Status;
}

}  // namespace vexmal
