// Writes the seeds that the writers make into <corpus>/<target>/, next to the test fixtures
// that fuzz/run.sh's corpus already holds: keys of a few machines in every format that can hold
// them, rotor and reflector files, and short key tables.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "components/component_files.h"
#include "core/keystream.h"
#include "fuzz_support.h"
#include "keyfiles/key_files.h"
#include "keygen/key_sheet.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

namespace {

void Write(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_corpus <corpus folder>\n";
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        MachineState machine = StartMachine(seed);
        const std::string n = std::to_string(seed);
        Write(corpus / "vmk", "written" + n + ".vmk", CompleteKeyBytes(machine));
        Write(corpus / "rotor", "written" + n + ".rot",
              *RotorFileBytes(machine.Catalogue.CustomRotors[1 + seed % 3]));
        Write(corpus / "reflector", "written" + n + ".ref",
              *ReflectorFileBytes(machine.Catalogue.CustomReflector));
        // The foreign formats hold only built-in components.
        for (RotorSlot slot : kSlotsRightToLeft) {
            const int i = ControlIndex(slot);
            InstallRotor(machine, slot, 1 + (machine.SlotRotor[i] + i) % 5, machine.RingSetting[i]);
        }
        SelectReflector(machine, kWindowReflectors.at(seed % 2));
        Write(corpus / "eni", "written" + n + ".eni", EniKeyBytes(machine));
        Write(corpus / "ini", "written" + n + ".ini", IniKeyBytes(machine));
    }

    KeystreamGenerator generator;
    generator.Schedule(PasswordKey("graine"));
    for (int tableNumber = 1; tableNumber <= 3; ++tableNumber) {
        std::vector<KeySheetDay> days;
        for (int day = tableNumber; day <= tableNumber + 2; ++day) {
            days.push_back(DrawKeySheetDay(generator, day));
        }
        // Day of the first line, group 1..4 and, for table 3, the complete personal folder.
        const std::string prefix{static_cast<char>(tableNumber),
                                 static_cast<char>(tableNumber + (tableNumber == 3 ? 8 : 0))};
        Write(corpus / "key_table", "sheet" + std::to_string(tableNumber) + ".txt",
              prefix + KeySheetBytes("Table", days));
    }
    return 0;
}
