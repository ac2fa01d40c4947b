/*
 * Parses a subcommand's arguments against its option table and offers the checks a command runs on
 * the result. Parsing stores each option under its current name, so the later lookups need not
 * know about renamed ones. Failures leave by exception, as a CliFailure carrying the exit code and
 * the messages, so code after a failed check never runs.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>

namespace vexmal::cli {

void FailUsage(const std::string& message) {
    throw CliFailure(kExitBadUsage, {message});
}

void FailInput(std::vector<std::string> messages) {
    throw CliFailure(kExitBadInput, std::move(messages));
}

std::vector<std::string> WithName(const std::string& name,
                                  const std::vector<std::string>& messages) {
    std::vector<std::string> lines;
    for (const std::string& message : messages) lines.push_back(name + " : " + message);
    return lines;
}

// An empty string is a value too: a flag, or "--name=", gives one, while nullopt means the option
// was not given.
std::optional<std::string> ParsedArguments::Value(std::string_view name) const {
    const auto found = Values.find(name);
    if (found == Values.end()) return std::nullopt;
    return found->second;
}

std::string ParsedArguments::Spelling(std::string_view name) const {
    const auto found = OldNames.find(name);
    return found == OldNames.end() ? std::string(name) : found->second;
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

// The check runs one way: `needed` may be given without `option`.
void RequireWith(const ParsedArguments& arguments, std::string_view option,
                 std::string_view needed) {
    if (arguments.Has(option) && !arguments.Has(needed)) {
        FailUsage(std::string(option) + " ne vaut qu'avec " + std::string(needed));
    }
}

ParsedArguments ParseArguments(const std::vector<std::string>& arguments,
                               const std::vector<OptionSpec>& options) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        // The empty test must come before front(), which needs at least one character.
        if (optionsEnded || argument == "-" || argument.empty() || argument.front() != '-') {
            parsed.Positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Parsing goes on after a help request, so a later bad option still fails.
        if (argument == "--help" || argument == "-h") {
            parsed.HelpAsked = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        // Without an '=', find gives npos and substr keeps the whole argument.
        const std::string given = argument.substr(0, equals);
        const auto spec = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) {
            return o.Name == given || (!o.OldName.empty() && o.OldName == given);
        });
        if (spec == options.end()) FailUsage("option inconnue : " + given);
        const std::string name(spec->Name);
        // Checked under the current name, so an option given once by its old name and once by its
        // new one counts as twice.
        if (parsed.Has(name)) FailUsage("option donnée deux fois : " + given);
        if (given != name) parsed.OldNames.emplace(name, given);
        if (!spec->TakesValue) {
            // Even a bare "=" after a flag is refused.
            if (equals != std::string::npos)
                FailUsage("l'option " + given + " ne prend pas de valeur");
            parsed.Values.emplace(name, "");
        } else if (equals != std::string::npos) {
            // Only the first '=' splits: "--name=a=b" gives the value "a=b".
            parsed.Values.emplace(name, argument.substr(equals + 1));
        } else {
            if (at + 1 >= arguments.size()) FailUsage("valeur manquante après " + given);
            // The next argument is taken whatever it looks like, so a value may start with '-',
            // and "--" here does not end the options.
            parsed.Values.emplace(name, arguments[++at]);
        }
    }
    return parsed;
}

int ParseBoundedNumber(std::string_view option, std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars skips no blanks and takes no '+'. It stops at the first character that does not
    // fit, so "12a" leaves stop short of end and is refused; a number too large for an int comes
    // back as an error.
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
        FailUsage(std::string(option) + " attend un nombre de " + std::to_string(low) + " à " +
                  std::to_string(high) + " : « " + std::string(text) + " »");
    }
    return value;
}

}  // namespace vexmal::cli
