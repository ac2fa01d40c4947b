#include "cli/encipher.h"

#include <algorithm>
#include <optional>

#include "cli/cipher_text.h"
#include "cli/model_options.h"
#include "components/file_io.h"

namespace vexmal::cli {

const std::string_view kEncipherHelp =
    "Utilisation : vexmal-cli encipher [options] [FICHIER...]\n"
    "\n"
    "Lit les fichiers (ou l'entrée standard, aussi nommée -) comme un seul texte et écrit ce\n"
    "que montrent les lampes. Les minuscules comptent comme des majuscules, les autres\n"
    "caractères sont sautés. Déchiffrer, c'est chiffrer depuis la même position de départ.\n"
    "Rotors, bagues et positions se donnent de gauche à droite.\n"
    "\n"
    "Une entrée vide, ou sans lettre, ne donne aucune sortie. Un FICHIER peut aussi être un\n"
    "tube ou un tube nommé, lu jusqu'à sa fin.\n"
    "\n"
    "  --key FICHIER        clé .vmk, .eni, .ini ou .vmm (sinon la clé de démarrage :\n"
    "                       rotors I II III, bagues et positions A, réflecteur B) ;\n"
    "                       --key - lit la clé sur l'entrée standard, le texte venant\n"
    "                       alors des fichiers\n"
    "  --key-format vmk|eni|ini|vmm\n"
    "                       format de la clé lue sur l'entrée standard (vmk) ; --format,\n"
    "                       l'ancien nom, vaut aussi\n"
    "  --model I|M3|M4      modèle de machine (I : l'Enigma I de la fenêtre)\n"
    "  --rotors \"II IV V\"   ordre des rotors, chacun une fois : I à V (Enigma I), I à\n"
    "                       VIII (M3) ; M4 : la roue fine d'abord, \"Beta II IV I\"\n"
    "  --rings BUL          bagues : \"B U L\" ou \"02 21 12\" (01 = A) ; quatre sur la M4\n"
    "  --reflector R        réflecteur : A, B, C ou D (Enigma I), B ou C (M3), B-thin ou\n"
    "                       C-thin (M4)\n"
    "  --ukwd \"AC DK ...\"   câblage du réflecteur D : 12 paires des lettres autres que\n"
    "                       B et O (reliées d'origine)\n"
    "  --plugs \"AV BS CG\"   câbles du tableau de connexions (remplacent ceux de la clé),\n"
    "                       chaque lettre une fois\n"
    "  --positions BLA      positions de départ ; quatre lettres sur la M4\n"
    "  --space-as-x         l'espace se joue comme la lettre X\n"
    "  --groups N           lettres par groupe (5 ; 0 : pas de groupes)\n"
    "  --width N            caractères par ligne au plus (60 ; 0 : une seule ligne) ; un\n"
    "                       groupe plus long que la ligne est seul sur la sienne, entier\n"
    "  --end-positions      écrit les lettres des fenêtres à la fin, sur la sortie\n"
    "                       d'erreur\n"
    "\n"
    "Modèles, réflecteurs A et D, fichier .vmm : page « Les modèles de machine » de l'aide.\n";

const std::vector<OptionSpec>& EncipherOptionList() {
    static const std::vector<OptionSpec> options{
        {"--key"},
        KeyFormatOption("--format"),
        {"--model"},
        {"--rotors"},
        {"--rings"},
        {"--reflector"},
        {"--ukwd"},
        {"--plugs"},
        {"--positions"},
        {"--space-as-x", false},
        {"--groups"},
        {"--width"},
        {"--end-positions", false},
    };
    return options;
}

int EncipherCommand(const ParsedArguments& arguments, const Streams& streams) {
    EncipherOptions options;
    options.SpaceAsX = arguments.Has("--space-as-x");
    if (const auto groups = arguments.Value("--groups")) {
        options.Layout.GroupSize = ParseBoundedNumber("--groups", *groups, 0, 1'000'000);
    }
    if (const auto width = arguments.Value("--width")) {
        options.Layout.Width = ParseBoundedNumber("--width", *width, 0, 1'000'000);
    }
    std::vector<std::string> names = arguments.Positional;
    if (names.empty()) names.push_back("-");
    const std::optional<std::string> key = arguments.Value("--key");
    if (key == "-" && std::find(names.begin(), names.end(), "-") != names.end()) {
        FailUsage("--key - lit la clé sur l'entrée standard : le texte doit venir de fichiers");
    }

    CommandKey commandKey = ResolveCommandKey(arguments, key, "--key", streams.In);
    MachineState& machine = commandKey.Machine;

    // Every file is opened before the first letter is written.
    std::vector<std::FILE*> inputs;
    const auto closeAll = [&] {
        for (std::FILE* input : inputs) {
            if (input != streams.In) std::fclose(input);
        }
    };
    for (const std::string& name : names) {
        // Read as a stream, so no size limit applies, and a pipe or named pipe is read to its
        // end as any Unix tool reads it ("encipher <(...)").
        FileReadStatus status = FileReadStatus::Ok;
        std::FILE* input = name == "-" ? streams.In : OpenFileOrPipe(name, status);
        if (input == nullptr) {
            closeAll();
            FailInput({name + " : " + FileReadMessage(status, 0)});
        }
        inputs.push_back(input);
    }
    int failed = 0;
    const bool done = EncipherStreams(machine, inputs, streams.Out, options, failed);
    closeAll();
    if (!done) {
        if (failed < 0) FailInput({kOutputWriteFailed});
        FailInput({names[failed] + " : " + FileReadMessage(FileReadStatus::ReadFailed, 0)});
    }
    if (arguments.Has("--end-positions")) Write(streams.Err, WindowLetters(commandKey) + "\n");
    return kExitDone;
}

}  // namespace vexmal::cli
