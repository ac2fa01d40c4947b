#include "cli/convert.h"

#include <optional>

#include "cli/key_file_arguments.h"
#include "cli/model_options.h"
#include "keyfiles/model_key_file.h"

namespace vexmal::cli {

const std::string_view kConvertHelp =
    "Utilisation : vexmal-cli convert ENTRÉE -o SORTIE [--force] [options de clé]\n"
    "       vexmal-cli convert --model I|M3|M4 [options de clé] -o SORTIE [--force]\n"
    "\n"
    "Lit une clé .vmk, .eni, .ini ou .vmm et l'écrit au format des trois derniers\n"
    "caractères de SORTIE (vmk, eni, ini, tir, vmm). - désigne l'entrée standard pour\n"
    "ENTRÉE, la sortie standard pour SORTIE, au format vmk sauf si une option en donne un\n"
    "autre. Les options de clé d'« encipher » changent la clé écrite ; --model seul part\n"
    "de la clé de démarrage du modèle. Une clé de M3 ou de M4, ou avec le réflecteur A ou\n"
    "D, ne s'écrit qu'en .vmm.\n"
    "\n"
    "  --input-format vmk|eni|ini|vmm\n"
    "                       format de la clé lue sur l'entrée standard (ENTRÉE -)\n"
    "  --format FORMAT      format de la clé écrite sur la sortie standard (-o -) : vmk,\n"
    "                       eni, ini, tir ou vmm\n"
    "  --force              remplace un fichier existant\n";

const std::vector<OptionSpec>& ConvertOptionList() {
    static const std::vector<OptionSpec> options =
        WithKeyOptions({{"-o"}, {"--input-format"}, {"--format"}, {"--force", false}});
    return options;
}

int ConvertCommand(const ParsedArguments& arguments, const Streams& streams) {
    const std::optional<std::string> input = KeyArgument(arguments, "la clé à lire");
    const std::string output = RequiredValue(arguments, "-o");
    const bool modelOutput =
        output == "-" ? FormatIsModelKey(arguments, "--format") : IsModelKeyFileName(output);
    if (modelOutput && output != "-" && arguments.Has("--format")) {
        FailUsage("--format ne vaut que pour - (entrée ou sortie standard)");
    }
    const KeyFileFormat outputFormat =
        modelOutput ? KeyFileFormat::None
                    : StreamFormatOption(arguments, "--format", {output}, true);
    const CommandKey key =
        ResolveCommandKey(arguments, input, "convert", "--input-format", streams.In);
    if (modelOutput) {
        const std::optional<ModelKey> modelKey =
            key.Model ? key.Model : ModelKeyFromMachine(key.Machine);
        if (!modelKey) {
            FailUsage("une clé à composants personnels ne s'écrit pas en ." +
                      std::string(kModelKeyEnding) + " : vmk, eni, ini ou tir");
        }
        SaveModelKeyTo(*modelKey, output, arguments.Has("--force"), streams);
        return kExitDone;
    }
    if (key.Model && (key.Model->Model != MachineModel::EnigmaI ||
                      (key.Model->Reflector != ModelReflector::B &&
                       key.Model->Reflector != ModelReflector::C))) {
        FailUsage("une clé " + OfModel(key.Model->Model) + " avec le réflecteur " +
                  std::string(ReflectorName(key.Model->Reflector)) + " ne s'écrit qu'en ." +
                  std::string(kModelKeyEnding));
    }
    SaveKeyTo(key.Machine, output, outputFormat, arguments.Has("--force"), streams);
    return kExitDone;
}

}  // namespace vexmal::cli
