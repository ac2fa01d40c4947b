#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "core/models.h"

namespace vexmal::cli {

// The key a command works with. A key beyond the window's machine (an M3 or M4, reflector A or
// D, or any key read from a .vmm file) also keeps its ModelKey; the window's keys (.vmk, .eni,
// .ini, custom components) go the way they always went and have none.
struct CommandKey {
    MachineState Machine;
    std::optional<ModelKey> Model;
};

// The options every command that reads a key takes beside --key: --model, --rotors, --rings,
// --reflector, --ukwd, --plugs, --positions (and --format vmm for a model key on "-").
inline constexpr std::string_view kModelOptionNames[] = {
    "--model", "--rotors", "--rings", "--reflector", "--ukwd", "--plugs", "--positions"};

// A command's own options followed by kModelOptionNames.
std::vector<OptionSpec> WithKeyOptions(std::vector<OptionSpec> options);

// The window's machine as it starts: rotors I II III, rings and positions A, reflector B.
MachineState StartupMachine();

// The key file showkey and convert read: their one argument, which --model alone may stand for
// (the model's start key with the options on top). `what` names it in the usage failure.
std::optional<std::string> KeyArgument(const ParsedArguments& arguments, const std::string& what);

// The key read from keyName (a .vmk, .eni, .ini or .vmm file, or "-" in the format that
// formatOption gives; none: the start key of the model), with the options on top. `what` names
// keyName in a message ("--key", "showkey"). A combination the model does not allow is a usage
// failure that says what it allows.
CommandKey ResolveCommandKey(const ParsedArguments& arguments,
                             const std::optional<std::string>& keyName, std::string_view what,
                             std::string_view formatOption, std::FILE* input);

// Whether --format names the model key file ("vmm") for a key on "-".
bool FormatIsModelKey(const ParsedArguments& arguments, std::string_view option);

// "d'Enigma I", "de M3", "de M4".
std::string OfModel(MachineModel model);

// The rotor windows left to right, the fourth wheel first: "VJNA".
std::string WindowLetters(const CommandKey& key);

// showkey's lines for a model key.
std::string ModelKeyReportText(const ModelKey& key);

// Writes a model key to a .vmm file (only --force replaces one) or to standard output ("-").
void SaveModelKeyTo(const ModelKey& key, const std::string& name, bool force,
                    const Streams& streams);

}  // namespace vexmal::cli
