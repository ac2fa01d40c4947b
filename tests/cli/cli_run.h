#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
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

// Spawns the real vexmal-cli with the arguments and the file actions that set up its
// streams; returns its exit code once it has ended.
inline int SpawnCli(
    const std::vector<std::string>& arguments, const posix_spawn_file_actions_t& actions,
    const std::function<void()>& whileRunning = [] {}) {
    std::vector<std::string> words{VEXMAL_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, VEXMAL_CLI, &actions, nullptr, argv.data(), environ) != 0) return -1;
    whileRunning();
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the real vexmal-cli with the arguments and `input` on its standard input; its two
// output streams go to files (standard output to `outPath` when given), so no pipe can fill up
// and stall either side.
inline CliRun RunCli(const std::vector<std::string>& arguments, std::string_view input = "",
                     const std::string& outPath = "") {
    const testing::TempFolder streams;
    const std::string in = streams.Write("in", input).string();
    const std::string out = outPath.empty() ? (streams.Path() / "out").string() : outPath;
    const std::string err = (streams.Path() / "err").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CliRun run;
    run.ExitCode = SpawnCli(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    if (outPath.empty()) run.Out = ReadFileBytes(out, kTextFileSizeLimit).Bytes;
    run.Err = ReadFileBytes(err, kTextFileSizeLimit).Bytes;
    return run;
}

// The same with standard output on a pipe or, for `terminal`, on a pseudo-terminal (whose line
// discipline turns each line feed into CR LF), read as the tool writes it. Standard input is
// empty. The exit code is -1 when the stream could not be made.
inline CliRun RunCliOnStream(const std::vector<std::string>& arguments, bool terminal) {
    const testing::TempFolder streams;
    const std::string err = (streams.Path() / "err").string();
    int reader = -1;
    int writer = -1;
    if (terminal) {
        reader = posix_openpt(O_RDWR | O_NOCTTY);
        writer = reader >= 0 && grantpt(reader) == 0 && unlockpt(reader) == 0
                     ? open(ptsname(reader), O_RDWR | O_NOCTTY)
                     : -1;
        if (writer < 0) {
            if (reader >= 0) close(reader);
            return {};
        }
    } else {
        int ends[2];
        if (pipe(ends) != 0) return {};
        reader = ends[0];
        writer = ends[1];
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writer, 1);
    posix_spawn_file_actions_addclose(&actions, reader);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CliRun run;
    run.ExitCode = SpawnCli(arguments, actions, [&] {
        // A pipe ends when the last writer closes; a terminal's reads fail once the child is
        // gone and only the parent's copy of its end is left, so that copy closes first.
        close(writer);
        char buffer[4096];
        for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;) {
            run.Out.append(buffer, static_cast<std::size_t>(got));
        }
    });
    posix_spawn_file_actions_destroy(&actions);
    close(reader);
    run.Err = ReadFileBytes(err, kTextFileSizeLimit).Bytes;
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
