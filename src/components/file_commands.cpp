/*
 * Loads and saves files for the current file operation, asking before something is replaced and
 * turning each result into an outcome the caller acts on. Loading a component goes from the
 * question to the read to the parse, and the first step that does not succeed ends it. Saving
 * takes two calls: ChosenFileBytes builds the contents, then WriteChosenFile puts them on disk
 * under the chosen path. The catalogue and the console belong to the caller and are changed in
 * place.
 */
#include "components/file_commands.h"

#include "components/component_files.h"
#include "components/file_io.h"
#include "components/text_files.h"
#include "core/assert.h"

namespace vexmal {
namespace {

// Only Yes counts as consent; every other answer keeps what is there.
bool AskToReplace(ui::Prompter& prompt, const char* question) {
    return prompt.AskYesNo(question, ui::MessageIcon::Warning, ui::Answer::No) == ui::Answer::Yes;
}

// The file's bytes, or nullopt after telling the user why it could not be read.
std::optional<std::string> ReadOrReport(ui::Prompter& prompt, const std::string& path,
                                        std::size_t limit) {
    FileReadResult read = ReadFileBytes(path, limit);
    if (!read.Ok()) {
        prompt.ShowMessage(FileReadMessage(read.Status, limit), ui::MessageIcon::Critical);
        return std::nullopt;
    }
    // A member of a local is not moved on return by itself; without std::move the whole file would
    // be copied.
    return std::move(read.Bytes);
}

LoadOutcome ReportComponentStatus(ui::Prompter& prompt, ComponentFileStatus status) {
    if (status == ComponentFileStatus::Ok) return LoadOutcome::Loaded;
    prompt.ShowMessage(std::string(ComponentFileMessage(status)));
    return LoadOutcome::Failed;
}

}  // namespace

LoadOutcome LoadChosenFile(ComponentCatalogue& catalogue, ConsoleState& console,
                           ui::Prompter& prompt, const std::string& path, int customIndex) {
    const FileOperation operation = console.Operation;
    if (operation == FileOperation::Rotor) {
        VEXMAL_ASSERT(customIndex >= 1 && customIndex <= kCustomRotorCount);
        // Repeats the assertion as a real test, so that 0 or 4 gives Failed before it can index
        // CustomRotorLoaded even where the assertion does not stop the program.
        if (customIndex < 1 || customIndex > kCustomRotorCount) return LoadOutcome::Failed;
        // Asked before the file is read, so a refusal touches neither the disk nor the catalogue.
        if (catalogue.CustomRotorLoaded[customIndex] != 0 &&
            !AskToReplace(prompt, kRotorAlreadyUsedQuestion)) {
            return LoadOutcome::Declined;
        }
        const std::optional<std::string> bytes =
            ReadOrReport(prompt, path, kComponentFileSizeLimit);
        if (!bytes) return LoadOutcome::Failed;
        return ReportComponentStatus(prompt, LoadCustomRotorFile(catalogue, customIndex, *bytes));
    }
    if (operation == FileOperation::Reflector) {
        if (catalogue.CustomReflectorLoaded != 0 &&
            !AskToReplace(prompt, kReflectorAlreadyUsedQuestion)) {
            return LoadOutcome::Declined;
        }
        const std::optional<std::string> bytes =
            ReadOrReport(prompt, path, kComponentFileSizeLimit);
        if (!bytes) return LoadOutcome::Failed;
        return ReportComponentStatus(prompt, LoadCustomReflectorFile(catalogue, *bytes));
    }
    if (operation == FileOperation::LoadPlainText) {
        const std::optional<std::string> bytes = ReadOrReport(prompt, path, kTextFileSizeLimit);
        if (!bytes) return LoadOutcome::Failed;
        // Reached only after a complete read, so a failed one leaves the earlier text and the
        // operation as they were. With PlaybackReady set, a second call would return NothingToLoad
        // until the operation is chosen again.
        console.LoadedText = PlainTextFromFile(*bytes);
        console.Operation = FileOperation::PlaybackReady;
        return LoadOutcome::Loaded;
    }
    return LoadOutcome::NothingToLoad;
}

std::optional<std::string> ChosenFileBytes(FileOperation operation, const ConsoleState& console,
                                           const RotorWiring& editedRotor,
                                           const EditedReflector& editedReflector) {
    if (operation == FileOperation::Rotor) return RotorFileBytes(editedRotor);
    if (operation == FileOperation::Reflector) return ReflectorFileBytes(editedReflector);
    return TextFileBytesFor(operation, console);
}

// The order of the tests decides the outcome: an empty path ends the call before any question, and
// a refusal to overwrite gives Declined even when `bytes` is nullopt. An empty string is not
// nullopt: it is written, as an empty file.
WriteOutcome WriteChosenFile(ui::Prompter& prompt, const std::string& path,
                             const std::optional<std::string>& bytes) {
    if (path.empty()) return WriteOutcome::Cancelled;
    // NameIsTaken looks at the name without following links, so a link whose target is gone also
    // brings up the question.
    if (NameIsTaken(path) && prompt.AskYesNo(kFileExistsQuestion, ui::MessageIcon::Warning,
                                             ui::Answer::No, kFileExistsTitle) != ui::Answer::Yes) {
        return WriteOutcome::Declined;
    }
    if (!bytes) return WriteOutcome::NothingToWrite;
    const FileWriteResult written = WriteFileAtomically(path, *bytes);
    if (!written.Ok()) {
        prompt.ShowMessage(FileWriteMessage(written), ui::MessageIcon::Critical);
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Written;
}

}  // namespace vexmal
