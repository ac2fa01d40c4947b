/*
 * Writes the key table of one month as Windows-1252 or UTF-8. KeySheetCommand checks the month and
 * encoding, has MonthSheetBytes build the whole sheet in Windows-1252, and converts it only if the
 * destination calls for it. The destination decides both the default encoding and the line ends,
 * so it is worked out between building and writing.
 */
#include "cli/keysheet.h"

#include <sys/stat.h>

#include <optional>

#include "cli/key_file_arguments.h"
#include "cli/month_sheet.h"
#include "cli/password.h"
#include "core/codepage.h"

namespace vexmal::cli {

const std::string_view kKeySheetHelp =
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
    "                       fichier ; UTF-8 sur un terminal ou dans un tube, avec des\n"
    "                       fins de ligne LF\n"
    "  --force              remplace un fichier existant\n";

const std::vector<OptionSpec>& KeySheetOptionList() {
    // Lives until the program ends, so callers may keep the reference. Only --force takes no
    // value.
    static const std::vector<OptionSpec> options{
        {"--month"}, kPasswordOption, kPasswordFileOption,
        {"-o"},      {"--encoding"},  {"--force", false},
    };
    return options;
}

namespace {

// Rebuilds the text from its lines, so each one ends in a single line feed, the last included.
std::string WithLineFeeds(std::string_view text) {
    std::string lines;
    for (std::string_view line : SplitLines(text)) {
        lines.append(line);
        lines += '\n';
    }
    return lines;
}

bool IsRegularFile(std::FILE* stream) {
    struct stat status {};
    // A stream whose status cannot be read counts as not regular, and the sheet then goes out as
    // for a terminal or pipe.
    return fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

int KeySheetCommand(const ParsedArguments& arguments, const Streams& streams) {
    ExpectPositional(arguments, 0, kNoPositional);
    // Standard output has nothing to replace, so --force without -o is refused.
    RequireWith(arguments, "--force", "-o");
    const std::string monthText = RequiredValue(arguments, "--month");
    const std::optional<SheetMonth> month = ParseSheetMonth(monthText);
    if (!month) FailUsage("--month attend AAAA-MM (mois 01 à 12) : « " + monthText + " »");
    const std::optional<std::string> encoding = arguments.Value("--encoding");
    if (encoding && *encoding != "cp1252" && *encoding != "utf-8") {
        FailUsage("--encoding attend cp1252 ou utf-8 : « " + *encoding + " »");
    }
    // The password may come from standard input, so it is read only once the other options have
    // passed their checks.
    const std::string cp1252 = MonthSheetBytes(*month, PasswordFromOptions(arguments, streams.In));

    // The import reads Windows-1252 from files; people read the sheet on a terminal or
    // through a pipe, where the text is UTF-8.
    const std::optional<std::string> output = arguments.Value("-o");
    const bool toStandardOutput = !output || *output == "-";
    // True for a terminal or a pipe, false when the shell redirects standard output to a file.
    // Such a file gets the same default as one named with -o.
    const bool toReader = toStandardOutput && !IsRegularFile(streams.Out);
    // An explicit --encoding wins over the destination. Without it, a pipe gets UTF-8, while ">
    // table.txt" and "-o table.txt" get Windows-1252.
    const bool utf8 = encoding ? *encoding == "utf-8" : toReader;
    std::string sheet = utf8 ? Cp1252ToUtf8(cp1252) : cp1252;
    // There it also takes the line ends of the system it is read on.
    if (utf8 && toReader) sheet = WithLineFeeds(sheet);
    if (toStandardOutput) {
        Write(streams.Out, sheet);
        return kExitDone;
    }
    // Creates the file for its owner only, and ends the command if the name is taken and --force
    // is absent.
    WriteOwnFile(*output, sheet, arguments.Has("--force"));
    return kExitDone;
}

}  // namespace vexmal::cli
