// Writes the example files into the folder given as the only argument (the examples/ folder of
// the source tree): a month's key table and a set of personal rotor and reflector files.

#include <filesystem>
#include <iostream>

#include "components/file_io.h"
#include "keygen/example_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <examples folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    int failures = 0;
    for (const vexmal::example_files::ExampleFile& file : vexmal::example_files::ExampleFiles()) {
        const std::filesystem::path path = folder / file.RelativePath;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        const vexmal::FileWriteResult written = vexmal::WriteFileAtomically(path, file.Bytes);
        if (!written.Ok()) {
            std::cerr << path.string() << ": " << vexmal::FileWriteMessage(written) << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
