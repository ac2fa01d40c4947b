/*
 * Writes a ModelKey as the text of a .vmm file, reads such text back, and puts a key so read into
 * a machine state. Reading takes two passes: the lines are first gathered by field name with their
 * line numbers, then applied to the default key of the named model in the order of the Fields()
 * table, whatever order the file has. The first problem met ends the reading with a French message
 * and no key. The writer spells out its own lines and does not walk the table, so a new field has
 * to be added in both places.
 */
#include "keyfiles/model_key_file.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "components/file_io.h"
#include "core/codepage.h"
#include "core/model_key_text.h"
#include "keyfiles/key_files.h"

namespace vexmal {

namespace {

// Far above any key; anything longer is no key of ours.
constexpr std::size_t kLargestKeyFile = 16 * 1024;

constexpr const char* kModelField = "modele";
constexpr const char* kReflectorDField = "cablage-d";

using Setter = std::function<std::optional<std::string>(ModelKey&, std::string_view)>;

// Set changes the key and gives nullopt, or gives the problem text. Required decides whether a
// file without the field is refused or keeps the model's default.
struct Field {
    const char* Name;
    bool Required;
    Setter Set;
};

// The fields after the model, in the order they are written.
const std::array<Field, 6>& Fields() {
    static const std::array<Field, 6> fields{{
        {"rotors", true, SetRotorsFromText},
        {"bagues", true, SetRingsFromText},
        {"positions", true, SetPositionsFromText},
        {"reflecteur", true, SetReflectorFromText},
        {kReflectorDField, false,
         [](ModelKey& key, std::string_view text) -> std::optional<std::string> {
             // ParseReflectorD answers with a struct, so this adapter turns it into the Setter
             // convention. The key changes only after a successful parse.
             ReflectorDParse parsed = ParseReflectorD(text);
             if (!parsed.Pairing) return parsed.Problem;
             key.ReflectorD = parsed.Pairing;
             return std::nullopt;
         }},
        {"cables", false, SetPlugsFromText},
    }};
    return fields;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Takes the 1-based number an editor shows, not the index into the split lines.
std::string AtLine(std::size_t line, const std::string& problem) {
    return "ligne " + std::to_string(line) + " : " + problem;
}

// A value with the place it came from, so that a problem found in the second pass can still name
// its line.
struct FieldLine {
    std::string Value;
    std::size_t Line = 0;
};

}  // namespace

// At least one character must stand before the dot: "a.vmm" has 5 characters and passes 5 > 4,
// while ".vmm" has 4 and fails. The size test also comes first to keep the subtraction in substr
// from wrapping on short names.
bool IsModelKeyFileName(std::string_view name) {
    return name.size() > kModelKeyEnding.size() + 1 &&
           UpperAscii(name.substr(name.size() - kModelKeyEnding.size() - 1)) ==
               UpperAscii("." + std::string(kModelKeyEnding));
}

std::string ModelKeyFileBytes(const ModelKey& key) {
    std::string text = std::string(kModelKeyFirstLine) + "\r\n";
    text += Utf8ToCp1252(
        "# Clé de machine de vexmal-cli (Enigma I, M3 ou M4) : une ligne par champ, nom=valeur.\r\n"
        "# Rotors, bagues et positions de gauche à droite, la roue fine de la M4 d'abord.\r\n");
    text += std::string(kModelField) + "=" + std::string(ModelName(key.Model)) + "\r\n";
    const auto line = [&](const char* name, const std::string& value) {
        text += std::string(name) + "=" + value + "\r\n";
    };
    line("rotors", RotorsText(key));
    line("bagues", RingsText(key));
    line("positions", PositionsText(key));
    line("reflecteur", std::string(ReflectorName(key.Reflector)));
    if (key.ReflectorD) line(kReflectorDField, ReflectorDText(*key.ReflectorD));
    line("cables", PlugsText(key));
    return text;
}

ModelKeyRead ReadModelKeyBytes(std::string_view bytes) {
    // Editors that save UTF-8 may put a byte order mark first.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // substr clips its count, so fewer than three bytes simply compare unequal here.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    if (bytes.size() > kLargestKeyFile) return {std::nullopt, "trop long pour une clé"};
    const std::vector<std::string_view> lines = SplitLines(bytes);
    if (lines.empty() || Trimmed(lines.front()) != kModelKeyFirstLine) {
        return {std::nullopt,
                "la première ligne doit être « " + std::string(kModelKeyFirstLine) + " »"};
    }
    std::map<std::string, FieldLine> found;
    // Index 0 is the heading already checked, so the fields start at 1 and n + 1 is the number
    // reported: lines[3] is "ligne 4".
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = Trimmed(lines[n]);
        if (line.empty() || line.front() == '#') continue;
        // Only the first '=' splits the line; a later one stays in the value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return {std::nullopt, AtLine(n + 1, "nom=valeur attendu")};
        }
        const std::string name(Trimmed(line.substr(0, equals)));
        // Names must match exactly, capitals included. The model is tested apart because it is not
        // in the Fields() table.
        const bool known = name == kModelField ||
                           std::any_of(Fields().begin(), Fields().end(),
                                       [&](const Field& field) { return name == field.Name; });
        if (!known) {
            return {std::nullopt, AtLine(n + 1, "champ inconnu « " + Cp1252ToUtf8(name) + " »")};
        }
        // A second line of the same name is refused rather than letting the later one win.
        if (found.count(name) != 0) {
            return {std::nullopt, AtLine(n + 1, "champ « " + name + " » donné deux fois")};
        }
        found[name] = {std::string(Trimmed(line.substr(equals + 1))), n + 1};
    }
    const auto missing = [](const std::string& name) {
        return ModelKeyRead{std::nullopt, "champ « " + name + " » manquant"};
    };
    // The model must be settled before any other field, since the starting key depends on it.
    if (found.count(kModelField) == 0) return missing(kModelField);
    const FieldLine& modelLine = found[kModelField];
    const std::optional<MachineModel> model = ModelFromName(modelLine.Value);
    if (!model) {
        return {std::nullopt,
                AtLine(modelLine.Line,
                       "modèle inconnu « " + Cp1252ToUtf8(modelLine.Value) + " » : I, M3 ou M4")};
    }
    ModelKey key = DefaultModelKey(*model);
    // Problems come out in table order: a bad "rotors" value is reported before a missing
    // "bagues", even if its line stands last in the file.
    for (const Field& field : Fields()) {
        const auto line = found.find(field.Name);
        if (line == found.end()) {
            if (field.Required) return missing(field.Name);
            continue;
        }
        if (const std::optional<std::string> problem =
                field.Set(key, Cp1252ToUtf8(line->second.Value))) {
            return {std::nullopt, AtLine(line->second.Line, *problem)};
        }
    }
    // Checks the key as a whole once every field is in, so this message carries no line number.
    if (const std::optional<std::string> problem = ModelKeyProblem(key)) {
        return {std::nullopt, *problem};
    }
    return {key, {}};
}

WindowModelKey WindowKeyFromModelFile(std::string_view bytes, const MachineState& start) {
    const ModelKeyRead read = ReadModelKeyBytes(bytes);
    if (!read.Key)
        return {std::nullopt, std::string(kIncorrectCustomBlockMessage) + "\r" + read.Problem, {}};
    const ModelKey& key = *read.Key;
    MachineState machine = start;
    // The copy brought the callback of `start` along; clearing it keeps work on the copy from
    // notifying anyone. The returned machine therefore has no callback set.
    machine.PositionsChanged = nullptr;
    machine.Model = key.Model;
    ApplyModelKey(machine, key);
    return {std::move(machine), {}, key};
}

}  // namespace vexmal
