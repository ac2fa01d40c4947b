/*
 * Turns a file operation into the request for its open or save dialog. Two constant tables, one
 * for each direction, pair operations with their texts; FindRequest looks the operation up and
 * DialogRequest builds the request from the row it finds. An operation has a dialog only if it has
 * a row, so adding one needs no change to the functions.
 */
#include "components/file_dialogs.h"

#include <array>
#include <utility>
#include <vector>

namespace vexmal {
namespace {

// The settings are views, so a row must point at texts that outlive it; the string literals used
// here last as long as the program.
struct OperationDialog {
    FileOperation Operation;
    FileDialogSettings Settings;
};

constexpr std::string_view kRotorFilter =
    "Rotor personnel (*.rot)|*.rot|Tous les documents (*.*)|*.*";
constexpr std::string_view kReflectorFilter =
    "Réflecteur personnel (*.ref)|*.ref|Tous les documents (*.*)|*.*";

constexpr std::array kOpenDialogs{
    OperationDialog{FileOperation::Rotor, {"Load additional rotor", kRotorFilter, "rot"}},
    OperationDialog{FileOperation::Reflector,
                    {"Load additional reflector", kReflectorFilter, "ref"}},
    OperationDialog{FileOperation::LoadPlainText,
                    {"Load Plaintext",
                     "Texte clair (*.txt)|*.txt|Texte chiffré (*.cyp)|*.cyp|"
                     "Tous les documents (*.*)|*.*",
                     "pln"}},
};

constexpr std::array kSaveDialogs{
    OperationDialog{FileOperation::Rotor, {"Save rotor", kRotorFilter, "rot"}},
    OperationDialog{FileOperation::Reflector, {"Save reflector", kReflectorFilter, "ref"}},
    OperationDialog{
        FileOperation::SavePlainText,
        {"Save Plaintext", "Texte clair (*.txt)|*.txt|Tous les documents (*.*)|*.*", "txt"}},
    OperationDialog{
        FileOperation::SaveCipherText,
        {"Save Cyphertext", "Texte chiffré (*.cyp)|*.cyp|Tous les documents (*.*)|*.*", "cyp"}},
};

// Cuts at every bar, then pairs the parts: "A|*.a|B|*.b" gives four parts and the filters (A, *.a)
// and (B, *.b).
std::vector<ui::FileFilter> SplitFilter(std::string_view filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = filter.find('|', start);
        // For the last part `bar` is npos and the length comes out huge; substr cuts it to what is
        // left.
        parts.emplace_back(filter.substr(start, bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    std::vector<ui::FileFilter> filters;
    // The test on i + 1 drops a last description that has no pattern. An empty filter makes one
    // empty part and so gives no filters.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        filters.push_back({std::move(parts[i]), std::move(parts[i + 1])});
    }
    return filters;
}

// A template because the two tables differ in length. Rows are tried in order, so if an operation
// were listed twice the first row would win.
template <std::size_t N>
std::optional<ui::FileDialogRequest> FindRequest(const std::array<OperationDialog, N>& table,
                                                 FileOperation operation,
                                                 std::string initialDirectory) {
    for (const OperationDialog& dialog : table) {
        if (dialog.Operation == operation) {
            return DialogRequest(dialog.Settings, std::move(initialDirectory));
        }
    }
    return std::nullopt;
}

}  // namespace

// Copies the title and extension into strings, so the request does not depend on the lifetime of
// the texts behind `settings`.
ui::FileDialogRequest DialogRequest(const FileDialogSettings& settings,
                                    std::string initialDirectory) {
    return ui::FileDialogRequest{std::string(settings.Title), SplitFilter(settings.Filter),
                                 std::string(settings.Extension), std::move(initialDirectory)};
}

std::optional<ui::FileDialogRequest> OpenDialogRequest(FileOperation operation,
                                                       std::string initialDirectory) {
    return FindRequest(kOpenDialogs, operation, std::move(initialDirectory));
}

std::optional<ui::FileDialogRequest> SaveDialogRequest(FileOperation operation,
                                                       std::string initialDirectory) {
    return FindRequest(kSaveDialogs, operation, std::move(initialDirectory));
}

}  // namespace vexmal
