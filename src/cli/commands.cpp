#include "cli/commands.h"

#include <functional>
#include <map>
#include <string_view>

#include "cli/arguments.h"
#include "cli/convert.h"
#include "cli/crack.h"
#include "cli/createkey.h"
#include "cli/encipher.h"
#include "cli/import.h"
#include "cli/keysheet.h"
#include "cli/showkey.h"
#include "cli/trace.h"

namespace vexmal::cli {
namespace {

constexpr std::string_view kProgram = "vexmal-cli";
constexpr std::string_view kVersionText = "vexmal-cli " VEXMAL_VERSION "\n";

constexpr std::string_view kMainHelp =
    "Utilisation : vexmal-cli <commande> [options]\n"
    "\n"
    "Commandes :\n"
    "  encipher   chiffre ou déchiffre des fichiers ou l'entrée standard\n"
    "  createkey  crée une clé au hasard ou à partir d'un mot de passe\n"
    "  import     importe la clé d'un jour d'une table de clés\n"
    "  showkey    affiche une clé\n"
    "  convert    convertit une clé d'un format dans un autre\n"
    "  keysheet   écrit la table de clés d'un mois\n"
    "  crack      cherche la clé d'un texte chiffré\n"
    "  trace      montre le parcours du courant de chaque lettre d'un texte\n"
    "\n"
    "« vexmal-cli <commande> --help » ou « vexmal-cli help <commande> » décrit chaque\n"
    "commande ; « vexmal-cli --version » donne la version.\n"
    "Partout où une commande lit ou écrit une clé, - désigne l'entrée ou la sortie standard.\n"
    "Codes de sortie : 0 fait, 1 données incorrectes, 2 mauvaise utilisation.\n";

struct Command {
    std::string_view Help;
    const std::vector<OptionSpec>& Options;
    std::function<int(const ParsedArguments&, const Streams&)> Run;
};

const std::map<std::string_view, Command>& Commands() {
    static const std::map<std::string_view, Command> commands{
        {"encipher", {kEncipherHelp, EncipherOptionList(), EncipherCommand}},
        {"createkey", {kCreateKeyHelp, CreateKeyOptionList(), CreateKeyCommand}},
        {"import", {kImportHelp, ImportOptionList(), ImportCommand}},
        {"showkey", {kShowKeyHelp, ShowKeyOptionList(), ShowKeyCommand}},
        {"convert", {kConvertHelp, ConvertOptionList(), ConvertCommand}},
        {"keysheet", {kKeySheetHelp, KeySheetOptionList(), KeySheetCommand}},
        {"crack", {kCrackHelp, CrackOptionList(), CrackCommand}},
        {"trace", {kTraceHelp, TraceOptionList(), TraceCommand}},
    };
    return commands;
}

void WriteMessages(std::FILE* stream, const std::vector<std::string>& messages) {
    for (const std::string& message : messages) {
        Write(stream, std::string(kProgram) + ": " + message + "\n");
    }
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments, const Streams& streams) {
    if (arguments.empty()) {
        Write(streams.Err, kMainHelp);
        return kExitBadUsage;
    }
    const std::string& name = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    const auto asksHelp = [](const std::string& word) {
        return word == "--help" || word == "-h" || word == "help";
    };
    const bool helpAsked = asksHelp(name);
    // The command whose help the usage hint names; the tool's own when there is none, and for
    // the help of help itself.
    const bool oneTopic = helpAsked && rest.size() == 1 && !asksHelp(rest.front());
    const std::string commandName = oneTopic ? rest.front() : name;
    const bool toolItself = name == "--version" || (helpAsked && !oneTopic);
    const auto command = Commands().find(commandName);
    if (!toolItself && command == Commands().end()) {
        const bool option = commandName.size() > 1 && commandName.front() == '-';
        WriteMessages(streams.Err,
                      {(option ? "option inconnue : " : "commande inconnue : ") + commandName});
        Write(streams.Err, kMainHelp);
        return kExitBadUsage;
    }
    try {
        int code = kExitDone;
        if (toolItself) {
            if (rest.size() > (helpAsked ? 1u : 0u)) FailUsage("trop d'arguments après " + name);
            Write(streams.Out, helpAsked ? kMainHelp : kVersionText);
        } else if (helpAsked) {
            Write(streams.Out, command->second.Help);
        } else {
            const ParsedArguments parsed = ParseArguments(rest, command->second.Options);
            if (parsed.HelpAsked) {
                Write(streams.Out, command->second.Help);
            } else {
                code = command->second.Run(parsed, streams);
            }
        }
        if (std::fflush(streams.Out) != 0 || std::ferror(streams.Out)) {
            FailInput({kOutputWriteFailed});
        }
        return code;
    } catch (const CliFailure& failure) {
        WriteMessages(streams.Err, failure.Messages());
        if (failure.ExitCode() == kExitBadUsage) {
            const std::string help = toolItself ? "--help" : commandName + " --help";
            Write(streams.Err, "Essayez « vexmal-cli " + help + " ».\n");
        }
        return failure.ExitCode();
    } catch (const std::exception& failure) {
        // Whatever went wrong (memory, the system), the user gets a message, not an abort.
        WriteMessages(streams.Err, {std::string("erreur inattendue : ") + failure.what()});
        return kExitBadInput;
    } catch (...) {
        WriteMessages(streams.Err, {"erreur inattendue"});
        return kExitBadInput;
    }
}

}  // namespace vexmal::cli
