#pragma once

#include <string>
#include <vector>

#include "keygen/key_sheet.h"

namespace vexmal::example_files {

// The files shipped in examples/, made from fixed passwords so that they can be made again
// byte for byte: a month's key table and a set of personal rotor and reflector files.

inline constexpr const char* kKeyTableName = "table_de_cles.txt";
inline constexpr const char* kPersonalFolder = "perso";

// Day d is drawn from the password "Vexmal exemple jour dd".
KeySheetDay ExampleDay(int day);

struct ExampleFile {
    std::string RelativePath;  // below examples/
    std::string Bytes;
};
std::vector<ExampleFile> ExampleFiles();

}  // namespace vexmal::example_files
