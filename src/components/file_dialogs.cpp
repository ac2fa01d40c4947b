/*
 * Turns the name of a file operation into the request a file dialog needs: title, filters, default
 * extension and starting directory. Two constant tables, one for opening and one for saving, hold
 * the settings, and both public functions search their own table through FindRequest. The filter
 * text is split only when a request is built, and an operation absent from the table gives
 * nullopt.
 */
#include "components/file_dialogs.h"

#include <array>
#include <utility>

namespace vexmal {
namespace {

// The views point at string literals, which live as long as the program, so the constant tables
// can hold them without copies.
struct DialogSettings {
    std::string_view Operation;
    std::string_view Title;
    std::string_view Filter;  // description|pattern|description|pattern...
    std::string_view Extension;
};

constexpr std::string_view kRotorFilter =
    "Rotor personnel (*.rot)|*.rot|Tous les documents (*.*)|*.*";
constexpr std::string_view kReflectorFilter =
    "Réflecteur personnel (*.ref)|*.ref|Tous les documents (*.*)|*.*";
constexpr std::string_view kKeyFilter =
    "Simulateur Vexmal clé complète (*.vmk)|*.vmk|Simulateur Vandrosse (*.eni)|*.eni|"
    "Simulateur Mirrowan (*.ini)|*.ini";

// Operation names are matched exactly, including case. "Rotor" and "Reflektor" occur in both
// tables with different titles, while "Plaintext_Laden" can only be opened and "Plaintext" only
// saved.
constexpr std::array kOpenDialogs{
    DialogSettings{"Rotor", "Load additional rotor", kRotorFilter, "rot"},
    DialogSettings{"Reflektor", "Load additional reflector", kReflectorFilter, "ref"},
    DialogSettings{"Plaintext_Laden", "Load Plaintext",
                   "Texte clair (*.txt)|*.txt|Texte chiffré (*.cyp)|*.cyp|"
                   "Tous les documents (*.*)|*.*",
                   "pln"},
    DialogSettings{"LoadKey", "LoadKey", kKeyFilter, "vmk"},
    DialogSettings{"ImportKey", "ImportKey", "Table de clés (*.txt)|*.txt", "txt"},
};

constexpr std::array kSaveDialogs{
    DialogSettings{"Rotor", "Save rotor", kRotorFilter, "rot"},
    DialogSettings{"Reflektor", "Save reflector", kReflectorFilter, "ref"},
    DialogSettings{"Plaintext", "Save Plaintext",
                   "Texte clair (*.txt)|*.txt|Tous les documents (*.*)|*.*", "txt"},
    DialogSettings{"Cyphertext", "Save Cyphertext",
                   "Texte chiffré (*.cyp)|*.cyp|Tous les documents (*.*)|*.*", "cyp"},
    DialogSettings{
        "SaveKey", "Save Key",
        "Simulateur Vexmal clé complète (*.vmk)|*.vmk|Simulateur Vandrosse (*.eni)|*.eni|"
        "Simulateur Mirrowan (*.ini)|*.ini|Enigma T (*.tir)|*.tir",
        "vmk"},
};

// Cuts the text at each bar and pairs the parts in order. kRotorFilter gives four parts and so two
// filters, *.rot first and *.* second. Accented letters are no obstacle, since the bar's byte
// never occurs inside a multi-byte UTF-8 character.
std::vector<ui::FileFilter> SplitFilter(std::string_view filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = filter.find('|', start);
        // For the last part bar is npos; the length is then larger than what remains, and substr
        // stops at the end of the text.
        parts.emplace_back(filter.substr(start, bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    std::vector<ui::FileFilter> filters;
    // Testing i + 1 drops a description left without a pattern. An empty filter text yields one
    // empty part and therefore no filters.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        filters.push_back({std::move(parts[i]), std::move(parts[i + 1])});
    }
    return filters;
}

// The size is a template parameter because the tables differ in length, five entries for opening
// and four... for saving, as counted by the compiler.
template <std::size_t N>
std::optional<ui::FileDialogRequest> FindRequest(const std::array<DialogSettings, N>& table,
                                                 std::string_view fileOperation,
                                                 std::string initialDirectory) {
    for (const DialogSettings& settings : table) {
        if (settings.Operation != fileOperation) continue;
        // Title and extension are copied into strings, so the request does not depend on the
        // tables. The directory is moved inside the loop, but at most once, because the function
        // returns right here.
        return ui::FileDialogRequest{std::string(settings.Title), SplitFilter(settings.Filter),
                                     std::string(settings.Extension), std::move(initialDirectory)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ui::FileDialogRequest> OpenDialogRequest(std::string_view fileOperation,
                                                       std::string initialDirectory) {
    return FindRequest(kOpenDialogs, fileOperation, std::move(initialDirectory));
}

std::optional<ui::FileDialogRequest> SaveDialogRequest(std::string_view fileOperation,
                                                       std::string initialDirectory) {
    return FindRequest(kSaveDialogs, fileOperation, std::move(initialDirectory));
}

}  // namespace vexmal
