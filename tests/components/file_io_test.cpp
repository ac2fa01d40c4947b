#include "components/file_io.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "temp_folder.h"

namespace vexmal {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

std::size_t EntryCount(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

// Runs `body` as an unprivileged user when the tests run as root, since root ignores folder
// permissions; returns the body's FileWriteStatus.
int RunWithoutPrivileges(const std::function<int()>& body) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST(ReadFileBytes, ReturnsEveryByteUnchanged) {
    TempFolder folder;
    const std::string bytes("A\r\nB\0\xE9\xFF\n", 8);
    const FileReadResult result = ReadFileBytes(folder.Write("data.bin", bytes));
    EXPECT_EQ(result.Status, FileReadStatus::Ok);
    EXPECT_EQ(result.Bytes, bytes);
    EXPECT_TRUE(ReadFileBytes(folder.Write("empty", "")).Ok());
}

TEST(ReadFileBytes, MissingFileOrFolderCannotBeOpened) {
    TempFolder folder;
    EXPECT_EQ(ReadFileBytes(folder.Path() / "absent.rot").Status, FileReadStatus::CannotOpen);
    EXPECT_EQ(ReadFileBytes(folder.Path()).Status, FileReadStatus::CannotOpen);
}

TEST(WriteFileAtomically, CreatesAndReplacesLeavingNoTemporaryFile) {
    TempFolder folder;
    const fs::path target = folder.Path() / "out.txt";
    ASSERT_EQ(WriteFileAtomically(target, "first version\r\n"), FileWriteStatus::Ok);
    ASSERT_EQ(WriteFileAtomically(target, "2\r\n"), FileWriteStatus::Ok);
    EXPECT_EQ(ReadFileBytes(target).Bytes, "2\r\n");
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(WriteFileAtomically, MissingFolderIsReported) {
    TempFolder folder;
    EXPECT_EQ(WriteFileAtomically(folder.Path() / "no" / "out.txt", "x"),
              FileWriteStatus::CannotCreate);
    EXPECT_EQ(EntryCount(folder.Path()), 0u);
}

TEST(WriteFileAtomically, UnwritableFolderKeepsTheOldFile) {
    TempFolder folder;
    const fs::path target = folder.Write("key.txt", "old contents");
    fs::permissions(target, fs::perms::all);
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    const int status = RunWithoutPrivileges(
        [&] { return static_cast<int>(WriteFileAtomically(target, "new contents")); });
    EXPECT_EQ(status, static_cast<int>(FileWriteStatus::CannotCreate));
    EXPECT_EQ(ReadFileBytes(target).Bytes, "old contents");
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(WriteFileAtomically, TargetThatCannotBeReplacedStaysAndTemporaryIsRemoved) {
    TempFolder folder;
    const fs::path target = folder.Path() / "taken";
    fs::create_directory(target);
    folder.Write("taken/inside", "kept");
    EXPECT_EQ(WriteFileAtomically(target, "bytes"), FileWriteStatus::RenameFailed);
    EXPECT_EQ(ReadFileBytes(target / "inside").Bytes, "kept");
    EXPECT_EQ(EntryCount(folder.Path()), 1u);
}

TEST(SplitLines, AcceptsEachLineEnd) {
    using Lines = std::vector<std::string_view>;
    const struct {
        std::string_view Bytes;
        Lines Expected;
    } cases[] = {
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\rB\r", {"A", "B"}},
        {"A\r\rB", {"A", "", "B"}},
        {"A\n\r\nB", {"A", "", "B"}},
        {"A\r\n\r\n", {"A", ""}},
        {"last line without end", {"last line without end"}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitLines(c.Bytes), c.Expected) << c.Bytes;
}

}  // namespace
}  // namespace vexmal
