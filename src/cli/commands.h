#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vexmal::cli {

struct Streams {
    std::FILE* In = stdin;
    std::FILE* Out = stdout;
    std::FILE* Err = stderr;
};

inline void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

inline constexpr const char* kOutputWriteFailed = "Erreur d'écriture de la sortie";

// The whole tool: arguments after the program name. Returns the exit code: 0 done, 1 bad input
// data (the program's messages on the error stream), 2 bad usage.
int RunCli(const std::vector<std::string>& arguments, const Streams& streams);

}  // namespace vexmal::cli
