#include "cli/convert.h"

#include <optional>

#include "cli/key_file_arguments.h"
#include "cli/model_options.h"

namespace vexmal::cli {

const std::string_view kConvertHelp =
    "Utilisation : vexmal-cli convert ENTRÉE -o SORTIE [--force] [options de clé]\n"
    "       vexmal-cli convert --model I|M3|M4 [options de clé] -o SORTIE [--force]\n"
    "\n"
    "Lit une clé .vmk, .eni, .ini ou .vmm et l'écrit au format des trois derniers\n"
    "caractères de SORTIE (vmk, eni, ini, tir, vmm). - désigne l'entrée standard pour\n"
    "ENTRÉE, la sortie standard pour SORTIE. Les options de clé d'« encipher » changent la\n"
    "clé écrite ; --model seul part de la clé de démarrage du modèle. Une clé de M3 ou de\n"
    "M4, ou avec le réflecteur A ou D, ne s'écrit qu'en .vmm.\n"
    "\n"
    "  --key-format vmk|eni|ini|vmm\n"
    "                       format de la clé lue sur l'entrée standard (ENTRÉE -) : vmk\n"
    "                       par défaut ; --input-format, l'ancien nom, vaut aussi\n"
    "  --format FORMAT      format de la clé écrite sur la sortie standard (-o -) : vmk,\n"
    "                       eni, ini, tir ou vmm ; sans lui, vmm pour une clé que seul un\n"
    "                       .vmm contient, vmk sinon\n"
    "  --force              remplace un fichier existant\n";

const std::vector<OptionSpec>& ConvertOptionList() {
    static const std::vector<OptionSpec> options = WithKeyOptions(
        {{"-o"}, KeyFormatOption("--input-format"), {"--format"}, {"--force", false}});
    return options;
}

int ConvertCommand(const ParsedArguments& arguments, const Streams& streams) {
    const std::optional<std::string> input = KeyArgument(arguments, "la clé à lire");
    const KeyOutput output = KeyOutputOptions(arguments, RequiredValue(arguments, "-o"));
    const CommandKey key = ResolveCommandKey(arguments, input, "convert", streams.In);
    WriteCommandKey(key, output, streams);
    return kExitDone;
}

}  // namespace vexmal::cli
