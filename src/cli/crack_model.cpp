#include "cli/crack_model.h"

#include <algorithm>

#include "analysis/naval_known_parts.h"
#include "cli/key_options.h"
#include "core/model_key_text.h"

namespace vexmal::cli {
namespace {

std::string Quoted(std::string_view text) {
    return "« " + std::string(text) + " »";
}

int WheelCount(MachineModel model) {
    return model == MachineModel::M4 ? 4 : 3;
}

std::string CracksKeysOf(MachineModel model) {
    return "crack cherche les clés " +
           std::string(model == MachineModel::EnigmaI ? "de l'Enigma I" : "de la ") +
           std::string(model == MachineModel::EnigmaI ? "" : ModelName(model));
}

MachineModel ModelOf(const ParsedArguments& arguments) {
    const std::string name = arguments.Value("--model").value_or("I");
    const std::optional<MachineModel> model = ModelFromName(name);
    if (!model) FailUsage("--model attend I, M3 ou M4 : " + Quoted(name));
    return *model;
}

// The Enigma I's rotors are the catalogue's; a naval rotor says which model has it.
PerSlot<std::int16_t> EnigmaIRotors(const std::string& text) {
    if (!analysis::RotorOrderFromText(text)) {
        const std::vector<std::string> names = Words(text);
        const bool naval = std::any_of(names.begin(), names.end(), [](const std::string& name) {
            const std::optional<std::int16_t> rotor = HistoricalRotorFromName(name);
            return rotor && *rotor > 5;
        });
        FailUsage("--rotors : " + CracksKeysOf(MachineModel::EnigmaI) +
                  ", trois rotors parmi I à V : " + Quoted(text) +
                  (naval ? " ; les rotors VI à VIII demandent --model M3 ou M4" : ""));
    }
    return ParseRotorOrder(text);  // refuses a rotor named twice
}

void NavalRotors(MachineModel model, const std::string& text, analysis::KnownParts& known) {
    if (const std::optional<std::string> problem = analysis::ReadNavalRotors(model, text, known)) {
        FailUsage("--rotors : " + CracksKeysOf(model) + " : " + *problem);
    }
}

ModelReflector Reflector(MachineModel model, const std::string& text) {
    const std::optional<ModelReflector> reflector = ReflectorFromName(text);
    if (!reflector || !ReflectorFitsModel(*reflector, model) || *reflector == ModelReflector::A ||
        *reflector == ModelReflector::D) {
        const std::string_view choices =
            model == MachineModel::M4 ? "réflecteur B-thin ou C-thin" : "réflecteur B ou C";
        const std::string other =
            reflector && ReflectorFitsModel(*reflector, MachineModel::M4) ? " (--model M4)" : "";
        FailUsage("--reflector : " + CracksKeysOf(model) + ", " + std::string(choices) + " : " +
                  Quoted(text) + other);
    }
    return *reflector;
}

// "B?A": one letter or ? per wheel, left to right.
std::vector<std::optional<LetterIndex>> PartialLetters(MachineModel model, std::string_view text) {
    std::string letters;
    for (char c : text) {
        if (c == ' ') continue;
        letters += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const auto valid = [](char c) { return c == '?' || IsCapitalLetter(c); };
    if (static_cast<int>(letters.size()) != WheelCount(model) ||
        !std::all_of(letters.begin(), letters.end(), valid)) {
        FailUsage("--positions attend " +
                  std::string(model == MachineModel::M4 ? "quatre" : "trois") +
                  " lettres ou ? : " + Quoted(text));
    }
    std::vector<std::optional<LetterIndex>> values;
    for (char c : letters) {
        values.push_back(c == '?' ? std::nullopt
                                  : std::optional<LetterIndex>(static_cast<LetterIndex>(c - 'A')));
    }
    return values;
}

// Left-to-right values over the thin wheel (M4) and the three slots.
template <typename Value>
void Spread(const std::vector<Value>& values, Value& fourth, PerSlot<Value>& slots) {
    std::size_t n = values.size() == 4 ? 1 : 0;
    if (n == 1) fourth = values[0];
    for (int slot = 2; slot >= 0; --slot) slots[slot] = values[n++];
}

}  // namespace

void ReadModelParts(const ParsedArguments& arguments, analysis::SearchOptions& options) {
    const MachineModel model = ModelOf(arguments);
    options.Model = model;
    analysis::KnownParts& known = options.Known;
    if (const auto text = arguments.Value("--rotors")) {
        if (model == MachineModel::EnigmaI) {
            known.Rotors = EnigmaIRotors(*text);
        } else {
            NavalRotors(model, *text, known);
        }
    }
    if (const auto text = arguments.Value("--reflector")) known.Reflector = Reflector(model, *text);
    if (const auto text = arguments.Value("--rings")) {
        if (model == MachineModel::EnigmaI) {
            known.Rings = ParseRingSettings(*text);
        } else if (const std::optional<std::string> problem =
                       analysis::ReadNavalRings(model, *text, known)) {
            FailUsage("--rings : " + *problem);
        }
    }
    if (const auto text = arguments.Value("--positions")) {
        std::optional<LetterIndex> fourth;
        Spread(PartialLetters(model, *text), fourth, known.Positions);
        known.ThinWheel.Position = fourth;
    }
}

}  // namespace vexmal::cli
