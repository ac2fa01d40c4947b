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
    "  --password TEXTE     mot de passe (le même mot de passe donne la même clé) ; seuls\n"
    "                       les caractères de Windows-1252 sont admis\n"
    "  --password-file FICHIER\n"
    "                       lit le mot de passe sur la première ligne de FICHIER (- :\n"
    "                       l'entrée standard), sans la fin de ligne : il ne paraît alors\n"
    "                       ni dans la liste des processus ni dans l'historique du shell ;\n"
    "                       FICHIER est un fichier ordinaire, un tube passe par -\n"
    "  --cables N           nombre de câbles, 0 à 13, ou -1 pour un nombre tiré (10)\n"
    "  --no-positions       garde les positions A A A au lieu de les tirer\n"
    "  --custom             crée trois rotors et un réflecteur personnels\n"
    "  --notches 1|2        encoches par rotor personnel (1), avec --custom\n"
    "  --model I|M3|M4      modèle de la clé (I) ; une clé de M3 ou de M4 (réflecteur, rotors\n"
    "                       du modèle chacun une fois, roue fine, bagues, câbles, positions)\n"
    "                       s'écrit en .vmm, sans --custom\n"
    "  -o FICHIER           écrit la clé ; le format suit les trois derniers caractères\n"
    "                       du nom : vmk, eni, ini (écrit ENIGMA3S.INI), tir (écrit\n"
    "                       ENIGMAT.INI) ; -o - l'écrit sur la sortie standard ; sans -o,\n"
    "                       affiche la clé\n"
    "  --format FORMAT      format de -o - : vmk (par défaut), eni, ini ou tir ; vmm pour\n"
    "                       une clé de modèle\n"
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
    const std::optional<std::string> output = arguments.Value("-o");
    const KeyFileFormat outputFormat =
        FormatIsModelKey(arguments, "--format") && output == "-"
            ? KeyFileFormat::None
            : StreamFormatOption(arguments, "--format",
                                 output ? std::vector{*output} : std::vector<std::string>{}, true);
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
    if (*model != MachineModel::EnigmaI) {
        if (options.CreateComponents) FailUsage("--custom ne vaut que pour l'Enigma I");
        const bool toModelFile =
            output &&
            (*output == "-" ? !arguments.Has("--format") || FormatIsModelKey(arguments, "--format")
                            : IsModelKeyFileName(*output));
        if (output && !toModelFile) {
            FailUsage("-o : une clé " + OfModel(*model) + " ne s'écrit qu'en .vmm");
        }
        generator.Schedule(CreationKeyBytes(options, pool));
        const int cables = options.CableCount < 0 ? generator.NextModulo(13) : options.CableCount;
        const ModelKey key = DrawModelKey(generator, *model, cables, options.DrawPositions);
        if (output) {
            SaveModelKeyTo(key, *output, arguments.Has("--force"), streams);
        } else {
            Write(streams.Out, ModelKeyReportText(key));
        }
        return kExitDone;
    }
    MachineState machine = StartupMachine();
    CreateKey(machine, generator, pool, options);
    if (output) {
        SaveKeyTo(machine, *output, outputFormat, arguments.Has("--force"), streams);
    } else {
        Write(streams.Out, KeyReportText(machine));
    }
    return kExitDone;
}

}  // namespace vexmal::cli
