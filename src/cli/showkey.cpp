/*
 * Carries out the showkey command and holds its help text and option list. The positional file
 * name and the key options are resolved together into one key, and a text report of that key goes
 * to the output stream.
 */
#include "cli/showkey.h"

#include "cli/key_report.h"
#include "cli/model_options.h"

namespace vexmal::cli {

const std::string_view kShowKeyHelp =
    "Utilisation : vexmal-cli showkey FICHIER [--key-format vmk|eni|ini|vmm] [options de clé]\n"
    "       vexmal-cli showkey --model I|M3|M4 [options de clé]\n"
    "\n"
    "Affiche la clé d'un fichier .vmk, .eni, .ini ou .vmm, une ligne par champ. FICHIER -\n"
    "lit la clé sur l'entrée standard, au format vmk sauf si --key-format (ou son ancien\n"
    "nom, --format) en donne un autre.\n"
    "Les options de clé d'« encipher » (--model, --rotors, --rings, --reflector, --ukwd,\n"
    "--plugs, --positions) changent la clé montrée ; --model seul part de la clé de\n"
    "démarrage du modèle.\n";

const std::vector<OptionSpec>& ShowKeyOptionList() {
    static const std::vector<OptionSpec> options = WithKeyOptions({KeyFormatOption("--format")});
    return options;
}

int ShowKeyCommand(const ParsedArguments& arguments, const Streams& streams) {
    const std::optional<std::string> input = KeyArgument(arguments, "le fichier de clé");
    const CommandKey key = ResolveCommandKey(arguments, input, "showkey", streams.In);
    // A key that carries a model gets the model's report; without one, the report is built from
    // the machine state alone.
    Write(streams.Out, key.Model ? ModelKeyReportText(*key.Model) : KeyReportText(key.Machine));
    return kExitDone;
}

}  // namespace vexmal::cli
