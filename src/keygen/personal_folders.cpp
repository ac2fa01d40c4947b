/*
 * Picks the folder from which the key import takes its personal rotor and reflector files. An
 * environment lookup yields the user's data folder, which joins two others in an ordered list
 * without empties or repeats. The choice then parses the day's line, derives the file paths it
 * needs and counts how many exist in each candidate. Files are only tested for existence here, not
 * opened.
 */
#include "keygen/personal_folders.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "keygen/key_table.h"

namespace vexmal {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramFolderName = "vexmal";

// An environment value that names an absolute folder.
std::optional<fs::path> AbsoluteFolder(const EnvironmentLookup& environment, const char* name) {
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty()) return std::nullopt;
    fs::path folder(*value);
    // A relative value would make the folder depend on the current directory, so it counts as
    // unset.
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

// Custom rotor 1 takes the left slot's rotor, 2 the middle's, 3 the right's.
std::vector<fs::path> NeededPersonalFiles(const KeyTableEntry& entry, const fs::path& folder) {
    // The entry must come from a line that parsed, so that the rotor numbers are 1..5. A rotor
    // named in two slots gives its path twice, which the caller counts twice on both sides of its
    // comparison.
    std::vector<fs::path> files;
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        files.push_back(PersonalRotorPath(folder, entry.SlotRotor[ControlIndex(slot)]));
    }
    files.push_back(PersonalReflectorPath(folder, entry.ReflectorChoice));
    return files;
}

bool IsFile(const fs::path& path) {
    // The error-code overload does not throw: a path that cannot be examined counts as absent, as
    // does a folder of that name.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

fs::path UserDataFolder(const EnvironmentLookup& environment) {
#if defined(_WIN32)
    const std::optional<fs::path> base = AbsoluteFolder(environment, "LOCALAPPDATA");
    return base ? *base / kProgramFolderName : fs::path();
#elif defined(__APPLE__)
    const std::optional<fs::path> home = AbsoluteFolder(environment, "HOME");
    return home ? *home / "Library" / "Application Support" / kProgramFolderName : fs::path();
#else
    if (const std::optional<fs::path> data = AbsoluteFolder(environment, "XDG_DATA_HOME")) {
        return *data / kProgramFolderName;
    }
    const std::optional<fs::path> home = AbsoluteFolder(environment, "HOME");
    return home ? *home / ".local" / "share" / kProgramFolderName : fs::path();
#endif
}

std::vector<fs::path> PersonalFolderCandidates(const fs::path& userData, const fs::path& program,
                                               const fs::path& installedData) {
    std::vector<fs::path> folders;
    for (const fs::path& folder : {userData, program, installedData}) {
        if (folder.empty()) continue;
        // Normalising works on the text alone, so "/a/./b" and "/a/b" become one entry without
        // touching the disk.
        const fs::path normal = folder.lexically_normal();
        if (std::find(folders.begin(), folders.end(), normal) == folders.end()) {
            folders.push_back(normal);
        }
    }
    return folders;
}

fs::path ChoosePersonalFolder(std::optional<std::string_view> dayLine, int group,
                              const std::vector<fs::path>& candidates) {
    if (candidates.empty()) return {};
    if (!dayLine) return candidates.front();
    const KeyTableLineResult parsed = ParseKeyTableLine(*dayLine, group);
    if (!parsed.Ok()) return candidates.front();

    // Remembers the first partly filled folder while a later one may still be complete. With
    // candidates holding 0, 1 and 3 of the four files, the second is returned; if the third held
    // all 4, it would be.
    std::optional<fs::path> holdingSome;
    for (const fs::path& folder : candidates) {
        const std::vector<fs::path> files = NeededPersonalFiles(parsed.Entry, folder);
        const auto present = std::count_if(files.begin(), files.end(), IsFile);
        if (present == static_cast<long>(files.size())) return folder;
        if (present > 0 && !holdingSome) holdingSome = folder;
    }
    return holdingSome.value_or(candidates.front());
}

}  // namespace vexmal
