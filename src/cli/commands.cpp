#include "cli/commands.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "cli/arguments.h"
#include "cli/cipher_text.h"
#include "cli/key_options.h"
#include "cli/key_report.h"
#include "cli/month_sheet.h"
#include "cli/password.h"
#include "cli/random_pool.h"
#include "components/file_io.h"
#include "keyfiles/key_files.h"
#include "keygen/key_creation.h"
#include "keygen/key_table.h"

namespace vexmal::cli {
namespace {

constexpr std::string_view kProgram = "vexmal-cli";
constexpr const char* kOutputWriteFailed = "Erreur d'écriture de la sortie";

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
    "\n"
    "« vexmal-cli <commande> --help » décrit chaque commande.\n"
    "Codes de sortie : 0 fait, 1 données incorrectes, 2 mauvaise utilisation.\n";

constexpr std::string_view kEncipherHelp =
    "Utilisation : vexmal-cli encipher [options] [FICHIER...]\n"
    "\n"
    "Lit les fichiers (ou l'entrée standard, aussi nommée -) comme un seul texte et écrit ce\n"
    "que montrent les lampes. Les minuscules comptent comme des majuscules, les autres\n"
    "caractères sont sautés. Déchiffrer, c'est chiffrer depuis la même position de départ.\n"
    "Rotors, bagues et positions se donnent de gauche à droite.\n"
    "\n"
    "  --key FICHIER        clé .vmk, .eni ou .ini (sinon la clé de démarrage :\n"
    "                       rotors I II III, bagues et positions A, réflecteur B)\n"
    "  --rotors \"II IV V\"   ordre des rotors I à V\n"
    "  --rings BUL          bagues : \"B U L\" ou \"02 21 12\" (01 = A)\n"
    "  --reflector B|C      réflecteur\n"
    "  --plugs \"AV BS CG\"   câbles du tableau de connexions (remplacent ceux de la clé)\n"
    "  --positions BLA      positions de départ\n"
    "  --space-as-x         l'espace se joue comme la lettre X\n"
    "  --groups N           lettres par groupe (5 ; 0 : pas de groupes)\n"
    "  --width N            caractères par ligne au plus (60 ; 0 : une seule ligne)\n"
    "  --end-positions      écrit les trois lettres des fenêtres à la fin, sur la sortie\n"
    "                       d'erreur\n";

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
    "                       ni dans la liste des processus ni dans l'historique du shell\n"
    "  --cables N           nombre de câbles, 0 à 13, ou -1 pour un nombre tiré (10)\n"
    "  --no-positions       garde les positions A A A au lieu de les tirer\n"
    "  --custom             crée trois rotors et un réflecteur personnels\n"
    "  --notches 1|2        encoches par rotor personnel (1)\n"
    "  -o FICHIER           écrit la clé ; le format suit les trois derniers caractères\n"
    "                       du nom : vmk, eni, ini (écrit ENIGMA3S.INI), tir (écrit\n"
    "                       ENIGMAT.INI) ; sans -o, affiche la clé\n"
    "  --force              remplace un fichier existant\n";

constexpr std::string_view kImportHelp =
    "Utilisation : vexmal-cli import TABLE --day J [--group G] [--personal DOSSIER] -o FICHIER\n"
    "\n"
    "Importe la clé du jour J (1 à 31) d'une table de clés, avec le groupe de positions G\n"
    "(1 à 4, 1 par défaut), et l'écrit dans FICHIER.\n"
    "\n"
    "  --personal DOSSIER   remplace rotors et réflecteur par ROTOR1.ROT à ROTOR5.ROT,\n"
    "                       REFB.REF ou REFC.REF de ce dossier\n"
    "  --force              remplace un fichier existant\n";

constexpr std::string_view kShowKeyHelp =
    "Utilisation : vexmal-cli showkey FICHIER\n"
    "\n"
    "Affiche la clé d'un fichier .vmk, .eni ou .ini, une ligne par champ.\n";

constexpr std::string_view kConvertHelp =
    "Utilisation : vexmal-cli convert ENTRÉE -o SORTIE [--force]\n"
    "\n"
    "Lit une clé .vmk, .eni ou .ini et l'écrit au format des trois derniers caractères de\n"
    "SORTIE (vmk, eni, ini, tir).\n";

constexpr std::string_view kKeySheetHelp =
    "Utilisation : vexmal-cli keysheet --month AAAA-MM [--password TEXTE | --password-file\n"
    "                        FICHIER] [-o FICHIER]\n"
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
    "  -o FICHIER           écrit la table dans FICHIER (sinon sur la sortie standard)\n"
    "  --force              remplace un fichier existant\n";

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::vector<std::string> WithPath(const std::string& path,
                                  const std::vector<std::string>& messages) {
    std::vector<std::string> lines;
    for (const std::string& message : messages) lines.push_back(path + " : " + message);
    return lines;
}

std::string RequiredValue(const ParsedArguments& arguments, std::string_view option) {
    const std::optional<std::string> value = arguments.Value(option);
    if (!value) FailUsage("l'option " + std::string(option) + " est obligatoire");
    return *value;
}

void ExpectPositional(const ParsedArguments& arguments, std::size_t count, std::string_view what) {
    if (arguments.Positional.size() != count) FailUsage("il faut " + std::string(what));
}

MachineState StartupMachine() {
    MachineState machine;
    InitMachineTables(machine);
    return machine;
}

// A key file the readers load: .vmk, .eni, .ini.
void LoadKeyInto(MachineState& machine, const std::string& path, std::string_view option) {
    const KeyFileFormat format = KeyFileFormatOf(path);
    if (format != KeyFileFormat::Complete && format != KeyFileFormat::Eni &&
        format != KeyFileFormat::Ini) {
        FailUsage(std::string(option) + " lit un fichier .vmk, .eni ou .ini : " + path);
    }
    const KeyLoadResult result = LoadKeyFromFile(path, machine);
    if (result.Status != KeyLoadStatus::Loaded) FailInput(WithPath(path, result.Messages()));
}

// The -o of every command: only an answer of --force replaces an existing file.
void SaveKeyTo(const MachineState& machine, const std::string& path, bool force,
               const Streams& streams) {
    const KeySaveResult result =
        SaveKeyToFile(path, machine, [force](const std::string&) { return force; });
    switch (result.Outcome) {
        case KeySaveOutcome::Written:
            if (result.TargetPath != path) {
                Write(streams.Err, "Clé écrite dans " + result.TargetPath + "\n");
            }
            return;
        case KeySaveOutcome::Ignored:
            FailUsage("-o : le nom doit finir par vmk, eni, ini ou tir : " + path);
        case KeySaveOutcome::Refused:
            FailInput({result.Message});
        case KeySaveOutcome::Declined:
            FailInput({"Fichier existe : " + result.TargetPath + " (--force pour le remplacer)"});
        case KeySaveOutcome::WriteFailed:
            FailInput({result.TargetPath + " : " + result.Message});
    }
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
    const KeyOverrides overrides = ParseKeyOverrides(arguments);

    MachineState machine = StartupMachine();
    if (const auto key = arguments.Value("--key")) LoadKeyInto(machine, *key, "--key");
    ApplyKeyOverrides(machine, overrides);

    // Every file is opened before the first letter is written.
    std::vector<std::string> names = arguments.Positional;
    if (names.empty()) names.push_back("-");
    std::vector<std::FILE*> inputs;
    const auto closeAll = [&] {
        for (std::FILE* input : inputs) {
            if (input != streams.In) std::fclose(input);
        }
    };
    for (const std::string& name : names) {
        std::FILE* input = name == "-" ? streams.In : std::fopen(name.c_str(), "rb");
        if (input == nullptr) {
            closeAll();
            FailInput({name + " : " + std::string(FileReadMessage(FileReadStatus::CannotOpen))});
        }
        inputs.push_back(input);
    }
    int failed = 0;
    const bool done = EncipherStreams(machine, inputs, streams.Out, options, failed);
    closeAll();
    if (!done) {
        if (failed < 0) FailInput({kOutputWriteFailed});
        FailInput(
            {names[failed] + " : " + std::string(FileReadMessage(FileReadStatus::ReadFailed))});
    }
    if (arguments.Has("--end-positions")) {
        std::string windows;
        for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
            windows += IndexToChar(machine.Position(slot));
        }
        Write(streams.Err, windows + "\n");
    }
    return kExitDone;
}

int CreateKeyCommand(const ParsedArguments& arguments, const Streams& streams) {
    ExpectPositional(arguments, 0, "aucun argument hors options");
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

    MachineState machine = StartupMachine();
    KeystreamGenerator generator;
    const KeyBytes pool = options.Source == KeySource::Random ? SystemRandomPool() : KeyBytes{};
    CreateKey(machine, generator, pool, options);
    if (const auto output = arguments.Value("-o")) {
        SaveKeyTo(machine, *output, arguments.Has("--force"), streams);
    } else {
        Write(streams.Out, KeyReportText(machine));
    }
    return kExitDone;
}

int ImportCommand(const ParsedArguments& arguments, const Streams& streams) {
    ExpectPositional(arguments, 1, "une table de clés");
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

    const std::string& table = arguments.Positional.front();
    MachineState machine = StartupMachine();
    const KeyImportResult result = ImportKeyTable(machine, table, request);
    if (result.Status != KeyImportStatus::Imported) FailInput(WithPath(table, result.Messages()));
    SaveKeyTo(machine, output, arguments.Has("--force"), streams);
    return kExitDone;
}

int ShowKeyCommand(const ParsedArguments& arguments, const Streams& streams) {
    ExpectPositional(arguments, 1, "un fichier de clé");
    MachineState machine = StartupMachine();
    LoadKeyInto(machine, arguments.Positional.front(), "showkey");
    Write(streams.Out, KeyReportText(machine));
    return kExitDone;
}

int ConvertCommand(const ParsedArguments& arguments, const Streams& streams) {
    ExpectPositional(arguments, 1, "un fichier de clé à lire");
    const std::string output = RequiredValue(arguments, "-o");
    MachineState machine = StartupMachine();
    LoadKeyInto(machine, arguments.Positional.front(), "convert");
    SaveKeyTo(machine, output, arguments.Has("--force"), streams);
    return kExitDone;
}

int KeySheetCommand(const ParsedArguments& arguments, const Streams& streams) {
    ExpectPositional(arguments, 0, "aucun argument hors options");
    const std::string monthText = RequiredValue(arguments, "--month");
    const std::optional<SheetMonth> month = ParseSheetMonth(monthText);
    if (!month) FailUsage("--month attend AAAA-MM (mois 01 à 12) : « " + monthText + " »");
    const std::string sheet = MonthSheetBytes(*month, PasswordFromOptions(arguments, streams.In));

    const std::optional<std::string> output = arguments.Value("-o");
    if (!output) {
        Write(streams.Out, sheet);
        return kExitDone;
    }
    std::error_code error;
    if (std::filesystem::exists(*output, error) && !arguments.Has("--force")) {
        FailInput({"Fichier existe : " + *output + " (--force pour le remplacer)"});
    }
    const FileWriteStatus status = WriteFileAtomically(*output, sheet);
    if (status != FileWriteStatus::Ok) {
        FailInput({*output + " : " + std::string(FileWriteMessage(status))});
    }
    return kExitDone;
}

struct Command {
    std::string_view Help;
    std::vector<OptionSpec> Options;
    std::function<int(const ParsedArguments&, const Streams&)> Run;
};

const std::map<std::string_view, Command>& Commands() {
    static const std::map<std::string_view, Command> commands{
        {"encipher",
         {kEncipherHelp,
          {{"--key"},
           {"--rotors"},
           {"--rings"},
           {"--reflector"},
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
           {"-o"},
           {"--force", false}},
          CreateKeyCommand}},
        {"import",
         {kImportHelp,
          {{"--day"}, {"--group"}, {"--personal"}, {"-o"}, {"--force", false}},
          ImportCommand}},
        {"showkey", {kShowKeyHelp, {}, ShowKeyCommand}},
        {"convert", {kConvertHelp, {{"-o"}, {"--force", false}}, ConvertCommand}},
        {"keysheet",
         {kKeySheetHelp,
          {{"--month"}, kPasswordOption, kPasswordFileOption, {"-o"}, {"--force", false}},
          KeySheetCommand}},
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
    if (name == "--help" || name == "-h" || name == "help") {
        Write(streams.Out, kMainHelp);
        return kExitDone;
    }
    const auto command = Commands().find(name);
    if (command == Commands().end()) {
        WriteMessages(streams.Err, {"commande inconnue : " + name});
        Write(streams.Err, kMainHelp);
        return kExitBadUsage;
    }
    try {
        const ParsedArguments parsed =
            ParseArguments(std::vector<std::string>(arguments.begin() + 1, arguments.end()),
                           command->second.Options);
        if (parsed.HelpAsked) {
            Write(streams.Out, command->second.Help);
            return kExitDone;
        }
        const int code = command->second.Run(parsed, streams);
        if (std::fflush(streams.Out) != 0 || std::ferror(streams.Out)) {
            FailInput({kOutputWriteFailed});
        }
        return code;
    } catch (const CliFailure& failure) {
        WriteMessages(streams.Err, failure.Messages());
        if (failure.ExitCode() == kExitBadUsage) {
            Write(streams.Err, "Essayez « vexmal-cli " + std::string(name) + " --help ».\n");
        }
        return failure.ExitCode();
    }
}

}  // namespace vexmal::cli
