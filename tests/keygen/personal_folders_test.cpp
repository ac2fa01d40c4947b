/*
 * Checks where the user's own data folder is placed for given environment values, and in what
 * order the folders for personal files are tried. The environment comes in through a lookup
 * function, so the results do not depend on the process running the tests.
 */
#include "keygen/personal_folders.h"

#include <gtest/gtest.h>

#include <map>

namespace vexmal {
namespace {

namespace fs = std::filesystem;

// The returned lookup owns the map. A missing name gives nullopt but an empty value comes back as
// an empty string, so the cases can tell the two apart.
EnvironmentLookup Environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

TEST(UserDataFolder, FollowsTheDesktopsDataPlace) {
    const struct {
        std::map<std::string, std::string> Values;
        fs::path Expected;
    } cases[] = {
        {{{"XDG_DATA_HOME", "/data/ana"}, {"HOME", "/home/ana"}}, "/data/ana/vexmal"},
        {{{"HOME", "/home/ana"}}, "/home/ana/.local/share/vexmal"},
        // The desktop rules: an empty or relative value counts as unset.
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ana"}}, "/home/ana/.local/share/vexmal"},
        {{{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ana"}}, "/home/ana/.local/share/vexmal"},
        {{{"HOME", "relative"}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserDataFolder(Environment(c.Values)), c.Expected) << c.Expected;
    }
}

TEST(PersonalFolderCandidates, UserFirstWithoutEmptiesOrRepeats) {
    EXPECT_EQ(
        PersonalFolderCandidates("/home/ana/.local/share/vexmal", "/usr/bin", "/usr/share/vexmal"),
        (std::vector<fs::path>{"/home/ana/.local/share/vexmal", "/usr/bin", "/usr/share/vexmal"}));
    // The empty user folder is dropped, and "/opt/vexmal/bin/../" names the first folder again, so
    // one entry remains, in its first spelling.
    EXPECT_EQ(PersonalFolderCandidates("", "/opt/vexmal/", "/opt/vexmal/bin/../"),
              (std::vector<fs::path>{"/opt/vexmal/"}));
}

}  // namespace
}  // namespace vexmal
