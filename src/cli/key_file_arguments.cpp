/*
 * Moves keys between a machine and either a named file or standard input and output, written "-".
 * For a named file the ending decides the format; for "-" the caller first gets it from
 * StreamFormatOption and hands it to LoadKeyInto or SaveKeyTo. Refusals end the command through
 * FailUsage when the request itself is wrong and through FailInput when a file or its content is.
 * The model key format is only recognised here, as None with ModelFile set, and the caller has to
 * handle it apart.
 */
#include "cli/key_file_arguments.h"

#include <algorithm>

#include "components/file_io.h"
#include "keyfiles/model_key_file.h"

namespace vexmal::cli {
namespace {

// Every writer's refusal to replace a file without --force.
[[noreturn]] void FailFileExists(const std::string& path) {
    FailInput({"Fichier existe : " + path + " (--force pour le remplacer)"});
}

// Tir can be written but not read, and None stands for no format these readers load, so both are
// refused.
bool Readable(KeyFileFormat format) {
    return format == KeyFileFormat::Complete || format == KeyFileFormat::Eni ||
           format == KeyFileFormat::Ini;
}

// Without the dash or dot, as the options spell it. None falls back to "vmk", so a model key must
// not reach a caller that relies on this ending.
std::string_view FormatEnding(KeyFileFormat format) {
    switch (format) {
        case KeyFileFormat::Eni:
            return "eni";
        case KeyFileFormat::Ini:
            return "ini";
        case KeyFileFormat::Tir:
            return "tir";
        case KeyFileFormat::Complete:
        case KeyFileFormat::None:
            break;
    }
    return "vmk";
}

}  // namespace

StreamKeyFormat StreamFormatOption(const ParsedArguments& arguments, std::string_view option,
                                   const std::vector<std::string>& names, bool written) {
    const std::optional<std::string> value = arguments.Value(option);
    // Without the option the default members hold: the native format, no model file, and Given
    // false.
    if (!value) return {};
    // The option as the user typed it, so a message about an old name shows that name.
    const std::string given = arguments.Spelling(option);
    if (std::find(names.begin(), names.end(), "-") == names.end()) {
        FailUsage(given + " ne vaut que pour - (entrée ou sortie standard)");
    }
    if (*value == kModelKeyEnding) return {KeyFileFormat::None, true, true};
    for (const KeyFileFormat format :
         {KeyFileFormat::Complete, KeyFileFormat::Eni, KeyFileFormat::Ini, KeyFileFormat::Tir}) {
        // "tir" matches only when written is true; for a key to be read it falls through to the
        // usage failure below.
        if (*value == FormatEnding(format) && (written || Readable(format))) {
            return {format, false, true};
        }
    }
    FailUsage(given + " attend " + (written ? kWrittenKeyEndings : "vmk, eni, ini ou vmm") +
              " : « " + *value + " »");
}

std::string ReadStandardInput(std::FILE* input, std::size_t limit) {
    FileReadResult read = ReadStreamBytes(input, limit);
    if (!read.Ok()) FailInput(WithName(kStandardInputName, {FileReadMessage(read.Status, limit)}));
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // input would be copied.
    return std::move(read.Bytes);
}

void LoadKeyInto(MachineState& machine, const std::string& name, KeyFileFormat streamFormat,
                 std::string_view what, std::FILE* input) {
    const bool standard = name == "-";
    const KeyFileFormat format = standard ? streamFormat : KeyFileFormatOf(name);
    // Checked before any reading, so a format that cannot be loaded leaves standard input
    // untouched.
    if (!Readable(format)) {
        FailUsage(std::string(what) + " lit une clé .vmk, .eni, .ini ou .vmm : " + name);
    }
    const KeyLoadResult result =
        standard ? LoadKeyBytes(format, ReadStandardInput(input, kKeyFileSizeLimit), machine)
                 : LoadKeyFromFile(name, machine);
    if (result.Status != KeyLoadStatus::Loaded) {
        FailInput(WithName(standard ? kStandardInputName : name, result.Messages()));
    }
}

void WriteOwnFile(const std::string& name, std::string_view bytes, bool force) {
    // With force the name may be taken and the write replaces the file; without it the command
    // ends here, before any byte is written.
    if (NameIsTaken(name) && !force) FailFileExists(name);
    const FileWriteResult written = WriteFileAtomically(name, bytes, NewFilePermissions::OwnerOnly);
    if (!written.Ok()) FailInput({name + " : " + FileWriteMessage(written)});
}

void SaveKeyTo(const MachineState& machine, const std::string& name, KeyFileFormat streamFormat,
               bool force, const Streams& streams) {
    if (name == "-") {
        // PlanKeySave takes the format from a name's ending, so a made-up name such as "-.eni"
        // selects it. The plan holds the bytes in memory, and a refusal comes before any output.
        const KeySavePlan plan =
            PlanKeySave("-." + std::string(FormatEnding(streamFormat)), machine);
        if (plan.Status != KeySaveStatus::Ready) FailUsage(std::string(plan.RefusalMessage()));
        std::fwrite(plan.Bytes.data(), 1, plan.Bytes.size(), streams.Out);
        return;
    }
    const KeySaveResult result =
        SaveKeyToFile(name, machine, [force](const std::string&) { return force; });
    switch (result.Outcome) {
        case KeySaveOutcome::Written:
            // The key can land under another name than the one asked for. The notice goes to the
            // error stream, apart from the command's output.
            if (result.TargetPath != name) {
                const std::string written = "Clé écrite dans " + result.TargetPath + "\n";
                std::fwrite(written.data(), 1, written.size(), streams.Err);
            }
            return;
        case KeySaveOutcome::Ignored:
            FailUsage(std::string("-o : le nom doit finir par ") + kWrittenKeyEndings + " : " +
                      name);
        case KeySaveOutcome::Refused:
            // Like a format the key cannot have on standard output: the command asked it.
            FailUsage(result.Message);
        case KeySaveOutcome::Declined:
            FailFileExists(result.TargetPath);
        case KeySaveOutcome::WriteFailed:
            FailInput({result.TargetPath + " : " + result.Message});
    }
}

}  // namespace vexmal::cli
