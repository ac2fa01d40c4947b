#include "cli/model_options.h"

#include "cli/key_file_arguments.h"
#include "cli/key_options.h"
#include "components/file_io.h"
#include "core/model_key_text.h"
#include "keyfiles/model_key_file.h"

namespace vexmal::cli {
namespace {

std::string Quoted(std::string_view text) {
    return "« " + std::string(text) + " »";
}

}  // namespace

// French elides "de" before the vowel of Enigma, so that case is spelled out and the other models
// take the plain form.
std::string OfModel(MachineModel model) {
    return model == MachineModel::EnigmaI ? "d'Enigma I" : "de " + std::string(ModelName(model));
}

std::vector<OptionSpec> WithKeyOptions(std::vector<OptionSpec> options) {
    for (std::string_view name : kModelOptionNames) options.push_back({name});
    return options;
}

MachineState StartupMachine() {
    MachineState machine;
    InitMachineTables(machine);
    return machine;
}

std::optional<std::string> KeyArgument(const ParsedArguments& arguments, const std::string& what) {
    // --model stands in for the key only when there is no positional argument. With both, the name
    // is returned and ResolveCommandKey checks that the two agree.
    if (arguments.Positional.empty() && arguments.Has("--model")) return std::nullopt;
    ExpectPositional(
        arguments, 1,
        "il faut un argument hors options : " + what + " (ou --model et les options de clé)");
    return arguments.Positional.front();
}

namespace {

// An unknown model name fails here, so an empty result means just one thing to the caller: --model
// was not given.
std::optional<MachineModel> ModelOption(const ParsedArguments& arguments) {
    const std::optional<std::string> text = arguments.Value("--model");
    if (!text) return std::nullopt;
    const std::optional<MachineModel> model = ModelFromName(*text);
    if (!model) FailUsage("--model attend I, M3 ou M4 : " + Quoted(*text));
    return model;
}

// On the window's machine a naval rotor, a thin wheel or a thin reflector needs the model that
// has it.
void RefuseNavalPartsOnEnigmaI(const ParsedArguments& arguments) {
    // Only a thin reflector's name matters here; B stands for every other text.
    const ModelReflector reflector =
        ReflectorFromName(arguments.Value("--reflector").value_or("")).value_or(ModelReflector::B);
    if (reflector == ModelReflector::BThin || reflector == ModelReflector::CThin) {
        FailUsage("--reflector : " + ModelKeyReflectorsAllowed(MachineModel::EnigmaI) + " ; " +
                  Quoted(ReflectorName(reflector)) + " demande --model M4");
    }
    for (const std::string& name : Words(arguments.Value("--rotors").value_or(""))) {
        const std::optional<std::int16_t> rotor = HistoricalRotorFromName(name);
        if (rotor && *rotor > 5) {
            FailUsage("--rotors : " + ModelKeyRotorsAllowed(MachineModel::EnigmaI) + " ; " +
                      Quoted(HistoricalRotorName(*rotor)) + " demande --model " +
                      (IsThinWheel(*rotor) ? "M4" : "M3 ou M4"));
        }
    }
}

// Standard input and a named file end in the same byte string, so one size limit and one parser
// serve both. A failure to read or to parse is an input failure that names its source, unlike the
// option mistakes, which are usage failures.
ModelKey ReadModelKey(const std::string& name, std::FILE* input) {
    const bool standard = name == "-";
    std::string bytes;
    if (standard) {
        bytes = ReadStandardInput(input, kKeyFileSizeLimit);
    } else {
        FileReadResult file = ReadFileBytes(name, kKeyFileSizeLimit);
        if (!file.Ok()) {
            FailInput({name + " : " + FileReadMessage(file.Status, kKeyFileSizeLimit)});
        }
        bytes = std::move(file.Bytes);
    }
    const ModelKeyRead read = ReadModelKeyBytes(bytes);
    if (!read.Key)
        FailInput({(standard ? kStandardInputName : name) + std::string(" : ") + read.Problem});
    return *read.Key;
}

// `set` returns a problem text, or nothing on success. An absent option leaves the key's field as
// the file or the start key gave it, which is how options come to lie on top of a key.
void ApplyOption(const ParsedArguments& arguments, std::string_view option, ModelKey& key,
                 std::optional<std::string> (*set)(ModelKey&, std::string_view)) {
    const std::optional<std::string> text = arguments.Value(option);
    if (!text) return;
    if (const std::optional<std::string> problem = set(key, *text)) {
        FailUsage(std::string(option) + " : " + *problem);
    }
}

// The order counts: --reflector is applied before --ukwd, whose test looks at the resulting
// reflector, and the check of the whole key comes last so that it judges the final combination.
void ApplyModelOptions(const ParsedArguments& arguments, ModelKey& key) {
    ApplyOption(arguments, "--rotors", key, SetRotorsFromText);
    ApplyOption(arguments, "--rings", key, SetRingsFromText);
    ApplyOption(arguments, "--positions", key, SetPositionsFromText);
    ApplyOption(arguments, "--plugs", key, SetPlugsFromText);
    if (arguments.Has("--reflector")) {
        ApplyOption(arguments, "--reflector", key, SetReflectorFromText);
        // A key read with reflector D brings its wiring along. Changing it to C, for example, must
        // drop that pairing, or the key would carry a wiring its reflector does not use.
        if (key.Reflector != ModelReflector::D) key.ReflectorD.reset();
    }
    if (const std::optional<std::string> wiring = arguments.Value("--ukwd")) {
        if (key.Reflector != ModelReflector::D) FailUsage("--ukwd ne vaut qu'avec le réflecteur D");
        const ReflectorDParse parsed = ParseReflectorD(*wiring);
        if (!parsed.Pairing) FailUsage("--ukwd : " + parsed.Problem);
        key.ReflectorD = parsed.Pairing;
    }
    // The wiring may come from the key file or from --ukwd, so this can be tested only after both.
    // `--reflector D` alone on a start key ends here.
    if (key.Reflector == ModelReflector::D && !key.ReflectorD) {
        FailUsage("--reflector D attend son câblage : --ukwd \"AV CQ ...\" (12 paires)");
    }
    if (const std::optional<std::string> problem = ModelKeyProblem(key)) FailUsage(*problem);
}

}  // namespace

OptionSpec KeyFormatOption(std::string_view oldName) {
    return {kKeyFormatOptionName, true, oldName};
}

CommandKey ResolveCommandKey(const ParsedArguments& arguments,
                             const std::optional<std::string>& keyName, std::string_view what,
                             std::FILE* input) {
    const std::vector<std::string> keyNames =
        keyName ? std::vector{*keyName} : std::vector<std::string>{};
    // Checked here, read below.
    const StreamKeyFormat format =
        StreamFormatOption(arguments, kKeyFormatOptionName, keyNames, false);
    const KeyFileFormat streamFormat = format.Window;
    const std::optional<MachineModel> model = ModelOption(arguments);
    // "-" has no ending to go by, so the format option decides there; a named file is judged by
    // its name. Without a key name this is false.
    const bool modelFile =
        keyName && (*keyName == "-" ? format.ModelFile : IsModelKeyFileName(*keyName));
    const ModelReflector reflector =
        ReflectorFromName(arguments.Value("--reflector").value_or("")).value_or(ModelReflector::B);
    // `--model I` by itself stays on the first route, while `--reflector A` leaves it. A thin
    // reflector without --model stays too, and is refused there with a message that asks for M4.
    const bool beyondTheWindow = modelFile || (model && *model != MachineModel::EnigmaI) ||
                                 reflector == ModelReflector::A || reflector == ModelReflector::D ||
                                 arguments.Has("--ukwd");

    CommandKey key{StartupMachine(), std::nullopt};
    if (!beyondTheWindow) {
        RefuseNavalPartsOnEnigmaI(arguments);
        // The overrides are parsed before the key is read, so a mistake in them is reported first,
        // but applied after it, since they must win over what the file holds.
        const KeyOverrides overrides = ParseKeyOverrides(arguments);
        if (keyName) LoadKeyInto(key.Machine, *keyName, streamFormat, what, input);
        ApplyKeyOverrides(key.Machine, overrides);
        return key;
    }

    ModelKey modelKey = DefaultModelKey(model.value_or(MachineModel::EnigmaI));
    if (modelFile) {
        modelKey = ReadModelKey(*keyName, input);
        // --model never converts a model key file, it can only confirm it: `--model M3` with an M4
        // key is a usage failure.
        if (model && *model != modelKey.Model) {
            FailUsage("--model " + std::string(ModelName(*model)) + " : la clé " + *keyName +
                      " est une clé " + OfModel(modelKey.Model));
        }
    } else if (keyName) {
        if (model && *model != MachineModel::EnigmaI) {
            FailUsage("--model " + std::string(ModelName(*model)) + " : " + std::string(what) +
                      " " + *keyName + " est une clé d'Enigma I ; une clé de M3 ou de M4 est un " +
                      "fichier ." + std::string(kModelKeyEnding));
        }
        LoadKeyInto(key.Machine, *keyName, streamFormat, what, input);
        // With other models refused above, only reflector A or D or --ukwd can bring a
        // window-format key this far. It is loaded into the machine first and then translated to a
        // ModelKey, which custom components do not allow.
        const std::optional<ModelKey> loaded = ModelKeyFromMachine(key.Machine);
        if (!loaded) {
            FailUsage(
                "le réflecteur A ou D ne va qu'avec les rotors I à V et les réflecteurs "
                "d'origine, pas avec les composants personnels de " +
                *keyName);
        }
        modelKey = *loaded;
    }
    if (model == MachineModel::EnigmaI || modelKey.Model == MachineModel::EnigmaI) {
        RefuseNavalPartsOnEnigmaI(arguments);
    }
    ApplyModelOptions(arguments, modelKey);
    // The machine may still hold the key loaded above, so the model key is applied to a newly
    // started one. Setting Model afterwards marks the key as one of the second route.
    key.Machine = StartupMachine();
    ApplyModelKey(key.Machine, modelKey);
    key.Model = modelKey;
    return key;
}

std::string WindowLetters(const CommandKey& key) {
    std::string windows;
    // The fourth wheel is kept apart from the three rotor slots, so the result has four letters
    // when it is present and three otherwise.
    if (key.Machine.Fourth.Present) windows += IndexToChar(key.Machine.Fourth.Wheel.Position);
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        windows += IndexToChar(key.Machine.Position(slot));
    }
    return windows;
}

std::string ModelKeyReportText(const ModelKey& key) {
    std::string report;
    const auto line = [&](std::string_view label, const std::string& value) {
        // An empty value leaves the label without a trailing space.
        report += std::string(label) + (value.empty() ? "" : " " + value) + "\n";
    };
    line("Modèle :", std::string(ModelTitle(key.Model)));
    line("Rotors :", RotorsText(key));
    line("Bagues :", RingsText(key));
    line("Positions :", PositionsText(key));
    line("Réflecteur :", std::string(ReflectorName(key.Reflector)));
    if (key.ReflectorD) line("Câblage D :", ReflectorDText(*key.ReflectorD));
    line("Câbles :", PlugsText(key));
    return report;
}

namespace {

// An M3 or M4 key, or one with reflector A or D, goes into no window format.
bool OnlyAModelFileHolds(const ModelKey& key) {
    return key.Model != MachineModel::EnigmaI ||
           (key.Reflector != ModelReflector::B && key.Reflector != ModelReflector::C);
}

// A model key to a .vmm file (only --force replaces one) or to standard output ("-").
void SaveModelKeyTo(const ModelKey& key, const std::string& name, bool force,
                    const Streams& streams) {
    const std::string bytes = ModelKeyFileBytes(key);
    if (name == "-") {
        std::fwrite(bytes.data(), 1, bytes.size(), streams.Out);
        return;
    }
    WriteOwnFile(name, bytes, force);
}

}  // namespace

KeyOutput KeyOutputOptions(const ParsedArguments& arguments, const std::string& name) {
    if (name != "-" && KeyFileFormatOf(name) == KeyFileFormat::None && !IsModelKeyFileName(name)) {
        FailUsage(std::string("-o : le nom doit finir par ") + kWrittenKeyEndings + " : " + name);
    }
    return {name, StreamFormatOption(arguments, "--format", {name}, true),
            arguments.Has("--force")};
}

void WriteCommandKey(const CommandKey& key, const KeyOutput& output, const Streams& streams) {
    const bool onlyModelFile = key.Model && OnlyAModelFileHolds(*key.Model);
    // On "-", an M4 key without --format goes out as a model key. With a window format given, this
    // is false and the key fails in the second branch below.
    const bool toModelFile = output.Name == "-"
                                 ? (output.Format.Given ? output.Format.ModelFile : onlyModelFile)
                                 : IsModelKeyFileName(output.Name);
    if (toModelFile) {
        // A key of the first route has no Model, so one is derived from its machine; this gives
        // nothing when the components are custom.
        const std::optional<ModelKey> modelKey =
            key.Model ? key.Model : ModelKeyFromMachine(key.Machine);
        if (!modelKey) {
            FailUsage("-o : une clé à composants personnels ne s'écrit pas en ." +
                      std::string(kModelKeyEnding) + ", mais en vmk, eni, ini ou tir");
        }
        SaveModelKeyTo(*modelKey, output.Name, output.Force, streams);
    } else if (onlyModelFile) {
        // onlyModelFile is true only when key.Model is set, which the dereferences here rely on.
        FailUsage("-o : une clé " + OfModel(key.Model->Model) + " avec le réflecteur " +
                  std::string(ReflectorName(key.Model->Reflector)) + " ne s'écrit qu'en ." +
                  std::string(kModelKeyEnding));
    } else {
        // The machine holds the complete key on both routes, because ResolveCommandKey applied any
        // ModelKey to it.
        SaveKeyTo(key.Machine, output.Name, output.Format.Window, output.Force, streams);
    }
}

}  // namespace vexmal::cli
