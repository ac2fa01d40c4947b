#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "components/file_io.h"
#include "components/temp_folder.h"
#include "core/stepping.h"

extern char** environ;

namespace vexmal::cli_testing {

struct CliRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs the real vexmal-cli with the arguments and `input` on its standard input; its two
// output streams go to files (standard output to `outPath` when given), so no pipe can fill up
// and stall either side.
inline CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input = "",
                     const std::string& outPath = "") {
    const testing::TempFolder streams;
    const std::string in = streams.Write("in", input).string();
    const std::string out = outPath.empty() ? (streams.Path() / "out").string() : outPath;
    const std::string err = (streams.Path() / "err").string();

    std::vector<std::string> words{VEXMAL_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    CliRun run;
    pid_t child = 0;
    if (posix_spawn(&child, VEXMAL_CLI, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (outPath.empty()) run.Out = ReadFileBytes(out).Bytes;
    run.Err = ReadFileBytes(err).Bytes;
    return run;
}

// The lamp letters of the one-letter path for the letters of `plain` (A..Z only).
inline std::string LampsOf(MachineState machine, std::string_view plain) {
    std::string lamps;
    for (char c : plain) lamps += EncipherLetter(machine, std::string(1, c));
    return lamps;
}

// The text without its layout: the letters alone.
inline std::string LettersOnly(std::string_view text) {
    std::string letters;
    for (char c : text) {
        if (c != ' ' && c != '\n') letters += c;
    }
    return letters;
}

}  // namespace vexmal::cli_testing
