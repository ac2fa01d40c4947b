#include <csignal>
#include <string>
#include <vector>

#include "cli/commands.h"

int main(int argc, char** argv) {
    // Beyond the file-size limit a write then fails like any other and is reported, where the
    // signal would end the program with nothing said (standard output redirected to a file).
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return vexmal::cli::RunCli(arguments, {});
}
