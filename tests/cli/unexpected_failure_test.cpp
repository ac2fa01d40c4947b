#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "components/file_io.h"
#include "components/temp_folder.h"

namespace vexmal {
namespace {

#if !defined(__SANITIZE_ADDRESS__)
struct LimitedRun {
    bool Signalled = false;
    int ExitCode = -1;
    std::string Err;
};

// The real vexmal-cli with its address space limited to `megabytes`: memory and threads run
// out at some point of the work, wherever that is.
LimitedRun RunWithMemoryLimit(const std::vector<std::string>& arguments, long megabytes,
                              const testing::TempFolder& folder) {
    const std::string err = (folder.Path() / "err").string();
    std::vector<std::string> words{VEXMAL_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open("/dev/null", O_WRONLY);
        const int errors = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || errors < 0 || ::dup2(out, 1) < 0 || ::dup2(errors, 2) < 0) ::_exit(97);
        const rlim_t bytes = static_cast<rlim_t>(megabytes) << 20;
        const rlimit limit{bytes, bytes};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(98);
        ::execv(argv[0], argv.data());
        ::_exit(99);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    LimitedRun run;
    run.Signalled = WIFSIGNALED(status);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Err = ReadFileBytes(err, kTextFileSizeLimit).Bytes;
    return run;
}
#endif

// Out of memory or threads, on the main thread or a worker, the command line ends with its
// message and exit code 1, never with an abort.
TEST(CliUnexpectedFailure, EndsWithAMessageAndExitOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#else
    const testing::TempFolder folder;
    std::string letters;
    for (int n = 0; n < 2'000'000; ++n) letters.push_back(static_cast<char>('A' + n * 7 % 26));
    const std::string text = folder.Write("long.txt", letters).string();
    int unexpected = 0;
    for (const long megabytes : {60L, 100L, 150L, 250L}) {
        const LimitedRun run = RunWithMemoryLimit(
            {"crack", "--quiet", "--threads", "4", "--time-limit", "2", text}, megabytes, folder);
        ASSERT_FALSE(run.Signalled) << megabytes << " MiB: " << run.Err;
        ASSERT_TRUE(run.ExitCode == 0 || run.ExitCode == 1) << megabytes << " MiB: " << run.Err;
        const bool outOfMemory = run.Err.starts_with("vexmal-cli: mémoire insuffisante");
        if (outOfMemory || run.Err.starts_with("vexmal-cli: erreur inattendue")) ++unexpected;
    }
    // At the smallest limit at least, something runs out.
    EXPECT_GT(unexpected, 0);
#endif
}

// A crib without its place on a long text: the search's units are made as they are needed, so
// memory does not grow with the thousands of units each letter adds (100,000 letters would
// need gigabytes to list them all in advance).
TEST(CliUnexpectedFailure, CribWithoutPlaceKeepsMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#else
    const testing::TempFolder folder;
    std::string letters;
    for (int n = 0; n < 100'000; ++n) letters.push_back(static_cast<char>('A' + n * 7 % 26));
    const std::string text = folder.Write("long.txt", letters).string();
    const LimitedRun run = RunWithMemoryLimit({"crack", "--quiet", "--threads", "2", "--time-limit",
                                               "1", "--crib", "WETTERBERICHT", text},
                                              400, folder);
    ASSERT_FALSE(run.Signalled) << run.Err;
    EXPECT_EQ(run.ExitCode, 1) << run.Err;
    EXPECT_EQ(run.Err.find("mémoire"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("inattendue"), std::string::npos) << run.Err;
#endif
}

}  // namespace
}  // namespace vexmal
