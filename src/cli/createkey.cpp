#include "cli/createkey.h"

#include <optional>

#include "cli/key_file_arguments.h"
#include "cli/key_report.h"
#include "cli/model_options.h"
#include "cli/password.h"
#include "cli/random_pool.h"
#include "keyfiles/model_key_file.h"
#include "keygen/key_creation.h"

namespace vexmal::cli {

const std::string_view kCreateKeyHelp =
    "Utilisation : vexmal-cli createkey [options]\n"
    "\n"
    "Crée une clé complète à partir de la machine de démarrage, comme la fenêtre « Créer\n"
    "clé » : au hasard, ou reproductible avec un mot de passe.\n"
    "\n"
    "  --password TEXTE     mot de passe, non vide (le même mot de passe donne la même\n"
    "                       clé) ; seuls les caractères de Windows-1252 sont admis\n"
    "  --password-file FICHIER\n"
    "                       lit le mot de passe sur la première ligne de FICHIER (- :\n"
    "                       l'entrée standard), sans la fin de ligne : il ne paraît alors\n"
    "                       ni dans la liste des processus ni dans l'historique du shell ;\n"
    "                       FICHIER est un fichier ordinaire, un tube passe par - ; une\n"
    "                       première ligne vide est refusée\n"
    "  --cables N           nombre de câbles, 0 à 13, ou -1 pour un nombre tiré (10)\n"
    "  --no-positions       garde les positions A A A au lieu de les tirer\n"
    "  --custom             crée trois rotors et un réflecteur personnels\n"
    "  --notches 1|2        encoches par rotor personnel (1), avec --custom\n"
    "  --model I|M3|M4      modèle de la clé (I) ; une clé de M3 ou de M4 (réflecteur, rotors\n"
    "                       du modèle chacun une fois, roue fine, bagues, câbles, positions)\n"
    "                       s'écrit en .vmm, sans --custom\n"
    "  -o FICHIER           écrit la clé ; le format suit les trois derniers caractères\n"
    "                       du nom : vmk, eni, ini (écrit ENIGMA3S.INI), tir (écrit\n"
    "                       ENIGMAT.INI) ou vmm ; -o - l'écrit sur la sortie standard ;\n"
    "                       sans -o, affiche la clé\n"
    "  --format FORMAT      format de -o - : vmk, eni, ini, tir ou vmm ; sans lui, vmm\n"
    "                       pour une clé de M3 ou de M4, vmk sinon\n"
    "  --force              remplace un fichier existant\n";

const std::vector<OptionSpec>& CreateKeyOptionList() {
    static const std::vector<OptionSpec> options{
        kPasswordOption,     kPasswordFileOption, {"--cables"}, {"--no-positions", false},
        {"--custom", false}, {"--notches"},       {"--model"},  {"-o"},
        {"--format"},        {"--force", false},
    };
    return options;
}

int CreateKeyCommand(const ParsedArguments& arguments, const Streams& streams) {
    ExpectPositional(arguments, 0, kNoPositional);
    RequireWith(arguments, "--notches", "--custom");
    RequireWith(arguments, "--force", "-o");
    const std::optional<std::string> outputName = arguments.Value("-o");
    if (!outputName) StreamFormatOption(arguments, "--format", {}, true);
    const std::optional<KeyOutput> output =
        outputName ? std::optional(KeyOutputOptions(arguments, *outputName)) : std::nullopt;
    KeyCreationOptions options;
    if (const auto password = PasswordFromOptions(arguments, streams.In)) {
        options.Source = KeySource::Password;
        options.Password = *password;
    }
    if (const auto cables = arguments.Value("--cables")) {
        options.CableCount = ParseBoundedNumber("--cables", *cables, -1, 13);
    }
    if (const auto notches = arguments.Value("--notches")) {
        options.NotchCount = ParseBoundedNumber("--notches", *notches, 1, 2);
    }
    options.DrawPositions = !arguments.Has("--no-positions");
    options.CreateComponents = arguments.Has("--custom");

    KeystreamGenerator generator;
    const KeyBytes pool = options.Source == KeySource::Random ? SystemRandomPool() : KeyBytes{};
    const std::optional<std::string> modelName = arguments.Value("--model");
    const std::optional<MachineModel> model =
        modelName ? ModelFromName(*modelName) : MachineModel::EnigmaI;
    if (!model) FailUsage("--model attend I, M3 ou M4 : « " + *modelName + " »");
    CommandKey key{StartupMachine(), std::nullopt};
    if (*model != MachineModel::EnigmaI) {
        if (options.CreateComponents) FailUsage("--custom ne vaut que pour l'Enigma I");
        generator.Schedule(CreationKeyBytes(options, pool));
        const int cables = options.CableCount < 0 ? generator.NextModulo(13) : options.CableCount;
        key.Model = DrawModelKey(generator, *model, cables, options.DrawPositions);
        ApplyModelKey(key.Machine, *key.Model);
    } else {
        CreateKey(key.Machine, generator, pool, options);
    }
    if (output) {
        WriteCommandKey(key, *output, streams);
    } else {
        Write(streams.Out, key.Model ? ModelKeyReportText(*key.Model) : KeyReportText(key.Machine));
    }
    return kExitDone;
}

}  // namespace vexmal::cli
