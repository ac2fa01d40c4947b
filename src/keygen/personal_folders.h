#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexmal {

// Where the key-table import looks for the personal rotor and reflector files (ROTOR1.ROT ..
// ROTOR5.ROT, REFB.REF, REFC.REF).

// The value of an environment variable, nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

// The program's folder in the user's own data place, which the user can always write to:
// $XDG_DATA_HOME/vexmal, or $HOME/.local/share/vexmal when XDG_DATA_HOME is unset, empty or
// not absolute (on Windows %LOCALAPPDATA%\vexmal, on macOS ~/Library/Application
// Support/vexmal). Empty when the environment names no such place.
std::filesystem::path UserDataFolder(const EnvironmentLookup& environment);

// The folders searched, in order: the user's data folder first, then the program's own folder,
// then an installed program's data folder. Empty ones and repeats are left out.
std::vector<std::filesystem::path> PersonalFolderCandidates(
    const std::filesystem::path& userData, const std::filesystem::path& program,
    const std::filesystem::path& installedData);

// The folder to read the personal files from: the first candidate that holds every file the
// day's line needs; failing that, the first that holds any of them, so that the missing file
// is named where the user put the others; failing that, the first candidate. A line that does
// not parse (or no line) needs no file and gives the first candidate.
std::filesystem::path ChoosePersonalFolder(std::optional<std::string_view> dayLine, int group,
                                           const std::vector<std::filesystem::path>& candidates);

}  // namespace vexmal
