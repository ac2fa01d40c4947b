#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/key_file_arguments.h"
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
// --reflector, --ukwd, --plugs, --positions (and --key-format vmm for a model key on "-").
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
// --key-format gives; none: the start key of the model), with the options on top. `what` names
// keyName in a message ("--key", "showkey"). A combination the model does not allow is a usage
// failure that says what it allows.
CommandKey ResolveCommandKey(const ParsedArguments& arguments,
                             const std::optional<std::string>& keyName, std::string_view what,
                             std::FILE* input);

// The --key-format option of a command that reads a key, under its old name if it had one.
OptionSpec KeyFormatOption(std::string_view oldName = {});

// Where createkey, import and convert write their key: -o's name and, for "-", the format
// --format gives. Both are checked before any work: a name without a key-file ending and
// --format beside a file name are usage failures.
struct KeyOutput {
    std::string Name;
    StreamKeyFormat Format;
    bool Force = false;
};
KeyOutput KeyOutputOptions(const ParsedArguments& arguments, const std::string& name);

// One rule for every command: a file's ending gives its format, and on standard output
// --format does, or without it .vmm for a key only a .vmm can hold (an M3 or M4, reflector A
// or D) and .vmk for any other. A format that cannot hold the key is a usage failure.
void WriteCommandKey(const CommandKey& key, const KeyOutput& output, const Streams& streams);

// "d'Enigma I", "de M3", "de M4".
std::string OfModel(MachineModel model);

// The rotor windows left to right, the fourth wheel first: "VJNA".
std::string WindowLetters(const CommandKey& key);

// showkey's lines for a model key.
std::string ModelKeyReportText(const ModelKey& key);

}  // namespace vexmal::cli
