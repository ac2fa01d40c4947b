/*
 * Turns one day of a key table into a key, written to a file or to standard output. ImportCommand
 * settles its options first, then has ImportKeyTable fill a startup machine in place, and writes
 * that machine only when the status is Imported. Any other status goes through ImportFailure,
 * which chooses the file name to put with the messages, and the command ends as an input failure
 * with nothing written.
 */
#include "cli/import.h"

#include <string_view>

#include "cli/key_file_arguments.h"
#include "cli/model_options.h"
#include "keygen/key_table.h"

namespace vexmal::cli {

const std::string_view kImportHelp =
    "Utilisation : vexmal-cli import TABLE --day J [--group G] [--personal DOSSIER] -o FICHIER\n"
    "\n"
    "Importe la clé du jour J (1 à 31) d'une table de clés, avec le groupe de positions G\n"
    "(1 à 4, 1 par défaut), et l'écrit dans FICHIER. TABLE - lit la table sur l'entrée\n"
    "standard ; -o - écrit la clé sur la sortie standard. Une erreur nomme le fichier en\n"
    "faute et, dans la ligne du jour, le champ fautif.\n"
    "\n"
    "  --personal DOSSIER   remplace rotors et réflecteur par ROTOR1.ROT à ROTOR5.ROT,\n"
    "                       REFB.REF ou REFC.REF de ce dossier\n"
    "  -o FICHIER           écrit la clé ; le format suit les trois derniers caractères\n"
    "                       du nom, comme pour « createkey » : vmk, eni, ini, tir ou vmm\n"
    "  --format FORMAT      format de -o - : vmk (par défaut), eni, ini, tir ou vmm\n"
    "  --force              remplace un fichier existant\n";

const std::vector<OptionSpec>& ImportOptionList() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The false on --force marks an option that takes no value.
    static const std::vector<OptionSpec> options{
        {"--day"}, {"--group"}, {"--personal"}, {"-o"}, {"--format"}, {"--force", false},
    };
    return options;
}

namespace {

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
            // The text below is only a view, so this string has to stay alive until the last line
            // is copied out of it.
            const std::string box = result.Messages().front();
            std::string_view text = box;
            // Cuts at each CR and drops it: "A\rB" gives "A" here and leaves "B" for the line
            // after the loop. A text without CR skips the loop and comes out as one line.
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

}  // namespace

int ImportCommand(const ParsedArguments& arguments, const Streams& streams) {
    ExpectPositional(arguments, 1, "il faut un argument hors options : la table de clés");
    KeyImportRequest request;
    // The day has no default, unlike the group, which keeps the request's own value when --group
    // is absent.
    request.Day = ParseBoundedNumber("--day", RequiredValue(arguments, "--day"), 1, 31);
    if (const auto group = arguments.Value("--group")) {
        request.Group = ParseBoundedNumber("--group", *group, 1, 4);
    }
    if (const auto folder = arguments.Value("--personal")) {
        request.ImportPersonal = true;
        request.PersonalFolder = *folder;
    }
    // Read before the table, so a bad output option ends the command before standard input is
    // consumed.
    const KeyOutput output = KeyOutputOptions(arguments, RequiredValue(arguments, "-o"));

    const std::string& table = arguments.Positional.front();
    CommandKey key{StartupMachine(), std::nullopt};
    // The import works directly on key.Machine. What it leaves there after a failure doesn't
    // matter, because the check below ends the command before the key is written.
    const KeyImportResult result = table == "-" ? ImportKeyTable(key.Machine, streams.In, request)
                                                : ImportKeyTable(key.Machine, table, request);
    if (result.Status != KeyImportStatus::Imported) {
        FailInput(ImportFailure(result, table == "-" ? kStandardInputName : table, request.Day));
    }
    WriteCommandKey(key, output, streams);
    return kExitDone;
}

}  // namespace vexmal::cli
