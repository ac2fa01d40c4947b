#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexmal::cli {

// The exit codes of the tool.
inline constexpr int kExitDone = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitBadUsage = 2;

// Ends a command: the messages go to standard error, one a line, and the code is the exit code.
class CliFailure : public std::runtime_error {
  public:
    CliFailure(int exitCode, std::vector<std::string> messages)
        : std::runtime_error(messages.empty() ? std::string() : messages.front()),
          exitCode_(exitCode),
          messages_(std::move(messages)) {}
    int ExitCode() const { return exitCode_; }
    const std::vector<std::string>& Messages() const { return messages_; }

  private:
    int exitCode_;
    std::vector<std::string> messages_;
};

[[noreturn]] void FailUsage(const std::string& message);
// Each message after the name of what it is about: "table.txt : Date non trouvée".
std::vector<std::string> WithName(const std::string& name,
                                  const std::vector<std::string>& messages);
[[noreturn]] void FailInput(std::vector<std::string> messages);

// One option a subcommand accepts: "--rotors", "-o"; a flag takes no value. An option that was
// renamed still answers to its old name, and is found under its new one.
struct OptionSpec {
    std::string_view Name;
    bool TakesValue = true;
    std::string_view OldName = {};
};

// A subcommand's arguments: options given once each ("--name value" or "--name=value"),
// positional arguments in order. "--" ends the options; "-" alone is positional.
struct ParsedArguments {
    std::map<std::string, std::string, std::less<>> Values;
    // The options given under an old name, with that name: messages say what was typed.
    std::map<std::string, std::string, std::less<>> OldNames;
    std::vector<std::string> Positional;
    bool HelpAsked = false;

    bool Has(std::string_view name) const { return Values.find(name) != Values.end(); }
    std::optional<std::string> Value(std::string_view name) const;
    std::string Spelling(std::string_view name) const;
};

// Unknown options, a missing value and an option given twice are usage failures. "--help" and
// "-h" set HelpAsked.
ParsedArguments ParseArguments(const std::vector<std::string>& arguments,
                               const std::vector<OptionSpec>& options);

// The value of an option the command cannot do without; its absence is a usage failure.
std::string RequiredValue(const ParsedArguments& arguments, std::string_view option);

// Exactly `count` positional arguments, or a usage failure with `message`.
void ExpectPositional(const ParsedArguments& arguments, std::size_t count,
                      const std::string& message);
inline constexpr const char* kNoPositional = "aucun argument hors options n'est admis";

// An option that only means something beside another one.
void RequireWith(const ParsedArguments& arguments, std::string_view option,
                 std::string_view needed);

// A whole number in [low, high], all of the text; otherwise a usage failure naming the option.
int ParseBoundedNumber(std::string_view option, std::string_view text, int low, int high);

}  // namespace vexmal::cli
