#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vexmal::cli {

struct Streams {
    std::FILE* In = stdin;
    std::FILE* Out = stdout;
    std::FILE* Err = stderr;
};

// The whole tool: arguments after the program name. Returns the exit code: 0 done, 1 bad input
// data (the program's messages on the error stream), 2 bad usage.
int RunCli(const std::vector<std::string>& arguments, const Streams& streams);

}  // namespace vexmal::cli
