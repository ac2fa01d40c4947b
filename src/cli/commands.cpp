#include "cli/commands.h"

#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "cli/arguments.h"
#include "cli/cipher_text.h"
#include "cli/crack.h"
#include "cli/key_file_arguments.h"
#include "cli/key_options.h"
#include "cli/key_report.h"
#include "cli/model_options.h"
#include "cli/month_sheet.h"
#include "cli/password.h"
#include "cli/random_pool.h"
#include "cli/trace.h"
#include "components/component_files.h"
#include "components/file_io.h"
#include "core/codepage.h"
#include "keyfiles/key_files.h"
#include "keyfiles/model_key_file.h"
#include "keygen/key_creation.h"
#include "keygen/key_table.h"

namespace vexmal::cli {
namespace {

constexpr std::string_view kProgram = "vexmal-cli";
constexpr const char* kOutputWriteFailed = "Erreur d'écriture de la sortie";
constexpr std::string_view kVersionText = "vexmal-cli " VEXMAL_VERSION "\n";
// A key table read from a pipe stops here: far more than a month of lines and notes.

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

constexpr std::string_view kEncipherHelp =
    "Utilisation : vexmal-cli encipher [options] [FICHIER...]\n"
    "\n"
    "Lit les fichiers (ou l'entrée standard, aussi nommée -) comme un seul texte et écrit ce\n"
    "que montrent les lampes. Les minuscules comptent comme des majuscules, les autres\n"
    "caractères sont sautés. Déchiffrer, c'est chiffrer depuis la même position de départ.\n"
    "Rotors, bagues et positions se donnent de gauche à droite.\n"
    "\n"
    "Une entrée vide, ou sans lettre, ne donne aucune sortie.\n"
    "\n"
    "  --key FICHIER        clé .vmk, .eni, .ini ou .vmm (sinon la clé de démarrage :\n"
    "                       rotors I II III, bagues et positions A, réflecteur B) ;\n"
    "                       --key - lit la clé sur l'entrée standard, le texte venant\n"
    "                       alors des fichiers\n"
    "  --format vmk|eni|ini|vmm\n"
    "                       format de la clé lue sur l'entrée standard (vmk)\n"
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
    "  --width N            caractères par ligne au plus (60 ; 0 : une seule ligne)\n"
    "  --end-positions      écrit les lettres des fenêtres à la fin, sur la sortie\n"
    "                       d'erreur\n"
    "\n"
    "Modèles, réflecteurs A et D, fichier .vmm : page « Les modèles de machine » de l'aide.\n";

constexpr std::string_view kCreateKeyHelp =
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

constexpr std::string_view kImportHelp =
    "Utilisation : vexmal-cli import TABLE --day J [--group G] [--personal DOSSIER] -o FICHIER\n"
    "\n"
    "Importe la clé du jour J (1 à 31) d'une table de clés, avec le groupe de positions G\n"
    "(1 à 4, 1 par défaut), et l'écrit dans FICHIER. TABLE - lit la table sur l'entrée\n"
    "standard ; -o - écrit la clé sur la sortie standard. Une erreur nomme le fichier en\n"
    "faute et, dans la ligne du jour, le champ fautif.\n"
    "\n"
    "  --personal DOSSIER   remplace rotors et réflecteur par ROTOR1.ROT à ROTOR5.ROT,\n"
    "                       REFB.REF ou REFC.REF de ce dossier\n"
    "  --format FORMAT      format de -o - : vmk (par défaut), eni, ini ou tir\n"
    "  --force              remplace un fichier existant\n";

constexpr std::string_view kShowKeyHelp =
    "Utilisation : vexmal-cli showkey FICHIER [--format vmk|eni|ini|vmm] [options de clé]\n"
    "       vexmal-cli showkey --model I|M3|M4 [options de clé]\n"
    "\n"
    "Affiche la clé d'un fichier .vmk, .eni, .ini ou .vmm, une ligne par champ. FICHIER -\n"
    "lit la clé sur l'entrée standard, au format vmk sauf si --format en donne un autre.\n"
    "Les options de clé d'« encipher » (--model, --rotors, --rings, --reflector, --ukwd,\n"
    "--plugs, --positions) changent la clé montrée ; --model seul part de la clé de\n"
    "démarrage du modèle.\n";

constexpr std::string_view kConvertHelp =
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

constexpr std::string_view kKeySheetHelp =
    "Utilisation : vexmal-cli keysheet --month AAAA-MM [--password TEXTE | --password-file\n"
    "                        FICHIER] [-o FICHIER] [--encoding CODAGE] [--force]\n"
    "\n"
    "Écrit la table de clés d'un mois, lisible par « import » et par la fenêtre d'import :\n"
    "un titre, puis une ligne par jour (01 au dernier jour du mois) entre des filets, avec\n"
    "réflecteur, rotors, bagues, dix câbles et quatre groupes de positions.\n"
    "Avec un mot de passe, la clé du jour J est celle du générateur préparé avec le texte\n"
    "« AAAA-MM|JJ|mot de passe » et tirée comme une création de clé à dix câbles, suivie de\n"
    "trois groupes de positions ; sans mot de passe, chaque jour est tiré au hasard.\n"
    "\n"
    "  --password TEXTE     mot de passe ; seuls les caractères de Windows-1252 sont admis\n"
    "  --password-file FICHIER\n"
    "                       lit le mot de passe sur la première ligne de FICHIER (- :\n"
    "                       l'entrée standard), sans la fin de ligne\n"
    "  -o FICHIER           écrit la table dans FICHIER (sinon, ou avec -o -, sur la\n"
    "                       sortie standard)\n"
    "  --encoding cp1252|utf-8\n"
    "                       codage de la table : Windows-1252, que lit l'import, dans un\n"
    "                       fichier ; UTF-8 sur un terminal ou dans un tube\n"
    "  --force              remplace un fichier existant\n";

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

bool IsRegularFile(std::FILE* stream) {
    struct stat status {};
    return fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode);
}

std::string RequiredValue(const ParsedArguments& arguments, std::string_view option) {
    const std::optional<std::string> value = arguments.Value(option);
    if (!value) FailUsage("l'option " + std::string(option) + " est obligatoire");
    return *value;
}

void ExpectPositional(const ParsedArguments& arguments, std::size_t count,
                      const std::string& message) {
    if (arguments.Positional.size() != count) FailUsage(message);
}

constexpr const char* kNoPositional = "aucun argument hors options n'est admis";

// An option that only means something beside another one.
void RequireWith(const ParsedArguments& arguments, std::string_view option,
                 std::string_view needed) {
    if (arguments.Has(option) && !arguments.Has(needed)) {
        FailUsage(std::string(option) + " ne vaut qu'avec " + std::string(needed));
    }
}

MachineState StartupMachine() {
    MachineState machine;
    InitMachineTables(machine);
    return machine;
}

int Encipher(const ParsedArguments& arguments, const Streams& streams) {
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

    CommandKey commandKey = ResolveCommandKey(arguments, key, "--key", "--format", streams.In);
    MachineState& machine = commandKey.Machine;

    // Every file is opened before the first letter is written.
    std::vector<std::FILE*> inputs;
    const auto closeAll = [&] {
        for (std::FILE* input : inputs) {
            if (input != streams.In) std::fclose(input);
        }
    };
    for (const std::string& name : names) {
        // Read as a stream, so no size limit applies; only a pipe named on the command line is
        // refused, since it could keep the command waiting (standard input may be one).
        FileReadStatus status = FileReadStatus::Ok;
        std::FILE* input = name == "-" ? streams.In : OpenRegularFile(name, status);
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

// The import's messages under the name of the file at fault: a personal file under its own
// name, a format error of the day's line with the field that failed.
std::vector<std::string> ImportFailure(const KeyImportResult& result, const std::string& table,
                                       int day) {
    switch (result.Status) {
        case KeyImportStatus::FormatError:
            return WithName(table,
                            {kImportFormatErrorMessage,
                             "ligne du jour " + ShowIntToCharN2(day) + ", " +
                                 KeyTableFieldFault(result.FormatError, result.FormatErrorColumn)});
        case KeyImportStatus::PersonalFileMissing:
            return result.Messages();  // the message names the file
        case KeyImportStatus::PersonalFileRejected: {
            // The window's first message box, a line after each CR; the second one is about
            // the table, which is not at fault.
            std::vector<std::string> lines;
            const std::string box = result.Messages().front();
            std::string_view text = box;
            for (std::size_t end; (end = text.find('\r')) != std::string_view::npos;
                 text.remove_prefix(end + 1)) {
                lines.emplace_back(text.substr(0, end));
            }
            lines.emplace_back(text);
            return WithName(result.PersonalFile.string(), lines);
        }
        default:
            return WithName(table, result.Messages());
    }
}

int ImportCommand(const ParsedArguments& arguments, const Streams& streams) {
    ExpectPositional(arguments, 1, "il faut un argument hors options : la table de clés");
    KeyImportRequest request;
    request.Day = ParseBoundedNumber("--day", RequiredValue(arguments, "--day"), 1, 31);
    if (const auto group = arguments.Value("--group")) {
        request.Group = ParseBoundedNumber("--group", *group, 1, 4);
    }
    if (const auto folder = arguments.Value("--personal")) {
        request.ImportPersonal = true;
        request.PersonalFolder = *folder;
    }
    const std::string output = RequiredValue(arguments, "-o");
    const KeyFileFormat outputFormat = StreamFormatOption(arguments, "--format", {output}, false);

    const std::string& table = arguments.Positional.front();
    MachineState machine = StartupMachine();
    const KeyImportResult result = table == "-" ? ImportKeyTable(machine, streams.In, request)
                                                : ImportKeyTable(machine, table, request);
    if (result.Status != KeyImportStatus::Imported) {
        FailInput(ImportFailure(result, table == "-" ? kStandardInputName : table, request.Day));
    }
    SaveKeyTo(machine, output, outputFormat, arguments.Has("--force"), streams);
    return kExitDone;
}

// The key file showkey and convert read: their one argument, which --model alone may stand for
// (the model's start key with the options on top).
std::optional<std::string> KeyArgument(const ParsedArguments& arguments, const std::string& what) {
    if (arguments.Positional.empty() && arguments.Has("--model")) return std::nullopt;
    ExpectPositional(
        arguments, 1,
        "il faut un argument hors options : " + what + " (ou --model et les options de clé)");
    return arguments.Positional.front();
}

int ShowKeyCommand(const ParsedArguments& arguments, const Streams& streams) {
    const std::optional<std::string> input = KeyArgument(arguments, "le fichier de clé");
    const CommandKey key = ResolveCommandKey(arguments, input, "showkey", "--format", streams.In);
    Write(streams.Out, key.Model ? ModelKeyReportText(*key.Model) : KeyReportText(key.Machine));
    return kExitDone;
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

int KeySheetCommand(const ParsedArguments& arguments, const Streams& streams) {
    ExpectPositional(arguments, 0, kNoPositional);
    RequireWith(arguments, "--force", "-o");
    const std::string monthText = RequiredValue(arguments, "--month");
    const std::optional<SheetMonth> month = ParseSheetMonth(monthText);
    if (!month) FailUsage("--month attend AAAA-MM (mois 01 à 12) : « " + monthText + " »");
    const std::optional<std::string> encoding = arguments.Value("--encoding");
    if (encoding && *encoding != "cp1252" && *encoding != "utf-8") {
        FailUsage("--encoding attend cp1252 ou utf-8 : « " + *encoding + " »");
    }
    const std::string cp1252 = MonthSheetBytes(*month, PasswordFromOptions(arguments, streams.In));

    // The import reads Windows-1252 from files; people read the sheet on a terminal or
    // through a pipe, where the text is UTF-8.
    const std::optional<std::string> output = arguments.Value("-o");
    const bool toStandardOutput = !output || *output == "-";
    const bool utf8 =
        encoding ? *encoding == "utf-8" : toStandardOutput && !IsRegularFile(streams.Out);
    const std::string sheet = utf8 ? Cp1252ToUtf8(cp1252) : cp1252;
    if (toStandardOutput) {
        Write(streams.Out, sheet);
        return kExitDone;
    }
    if (NameIsTaken(*output) && !arguments.Has("--force")) {
        FailInput({"Fichier existe : " + *output + " (--force pour le remplacer)"});
    }
    const FileWriteResult written = WriteFileAtomically(*output, sheet);
    if (!written.Ok()) FailInput({*output + " : " + FileWriteMessage(written)});
    return kExitDone;
}

struct Command {
    std::string_view Help;
    std::vector<OptionSpec> Options;
    std::function<int(const ParsedArguments&, const Streams&)> Run;
};

std::vector<OptionSpec> WithKeyOptions(std::vector<OptionSpec> options) {
    for (std::string_view name : kModelOptionNames) options.push_back({name});
    return options;
}

const std::map<std::string_view, Command>& Commands() {
    static const std::map<std::string_view, Command> commands{
        {"encipher",
         {kEncipherHelp,
          {{"--key"},
           {"--format"},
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
           {"--end-positions", false}},
          Encipher}},
        {"createkey",
         {kCreateKeyHelp,
          {kPasswordOption,
           kPasswordFileOption,
           {"--cables"},
           {"--no-positions", false},
           {"--custom", false},
           {"--notches"},
           {"--model"},
           {"-o"},
           {"--format"},
           {"--force", false}},
          CreateKeyCommand}},
        {"import",
         {kImportHelp,
          {{"--day"}, {"--group"}, {"--personal"}, {"-o"}, {"--format"}, {"--force", false}},
          ImportCommand}},
        {"showkey", {kShowKeyHelp, WithKeyOptions({{"--format"}}), ShowKeyCommand}},
        {"convert",
         {kConvertHelp,
          WithKeyOptions({{"-o"}, {"--input-format"}, {"--format"}, {"--force", false}}),
          ConvertCommand}},
        {"keysheet",
         {kKeySheetHelp,
          {{"--month"},
           kPasswordOption,
           kPasswordFileOption,
           {"-o"},
           {"--encoding"},
           {"--force", false}},
          KeySheetCommand}},
        {"crack", {kCrackHelp, CrackOptions(), CrackCommand}},
        {"trace", {kTraceHelp, TraceOptions(), TraceCommand}},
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
    const bool helpAsked = name == "--help" || name == "-h" || name == "help";
    // The command whose help the usage hint names; the tool's own when there is none.
    const std::string commandName = helpAsked && rest.size() == 1 ? rest.front() : name;
    const bool toolItself = name == "--version" || (helpAsked && rest.size() != 1);
    const auto command = Commands().find(commandName);
    if (!toolItself && command == Commands().end()) {
        WriteMessages(streams.Err, {"commande inconnue : " + commandName});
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
