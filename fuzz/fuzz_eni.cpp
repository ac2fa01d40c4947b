// The .eni key of another simulator: one 53-character line. Any bytes either load a usable key
// made of built-in components, or end in the error exit with the catalogue untouched.
#include "fuzz_support.h"
#include "keyfiles/key_files.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

namespace {

void CheckLoaded(const MachineState& machine, const MachineState& start, std::string_view file) {
    RequireUsableKey(machine, ".eni");
    Require(machine.Catalogue == start.Catalogue, ".eni: the catalogue changed");
    for (RotorSlot slot : kSlotsRightToLeft) {
        Require(machine.SlotRotor[ControlIndex(slot)] <= 5, ".eni: a custom rotor was installed");
        Require(machine.Position(slot) == 0, ".eni: positions are not A A A");
    }
    Require(machine.ReflectorChoice == ModelReflector::B ||
                machine.ReflectorChoice == ModelReflector::C,
            ".eni: reflector other than B or C");

    const std::string saved = EniKeyBytes(machine);
    Require(saved.size() == 53, ".eni: written line is not 53 characters");
    // The reflector code, the rotors and the rings are written back as they were read; the
    // spare columns 44-45 and 52-53 are not read.
    Require(saved.substr(35, 8) == file.substr(35, 8) && saved.substr(45, 6) == file.substr(45, 6),
            ".eni: the key does not say what the file says");
    RequirePlugboardOfPartnerLetters(machine, file.substr(9, kLetters), ".eni");
    Require(PlanKeySave("key.eni", machine).Status == KeySaveStatus::Ready,
            ".eni: a loaded key cannot be saved as .eni");
    RequireKeyRoundTrip(machine, KeyFileFormat::Eni, EniKeyBytes, ".eni", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsBytes(data, size);
    const KeyLoadRun run = LoadFromInput(KeyFileFormat::Eni, bytes, ".eni");
    const KeyLoadResult& result = run.Result;
    switch (result.Status) {
        case KeyLoadStatus::Loaded:
            CheckLoaded(run.Machine, run.Start, bytes);
            break;
        case KeyLoadStatus::FormatError:
        case KeyLoadStatus::NavalM3:
        case KeyLoadStatus::NavalM4:
        case KeyLoadStatus::RotorTwice:
            Require(result.ErrorExit(), ".eni: failure without the error exit");
            // A rotor in two slots is said, then the format message.
            Require(
                result.Messages().size() == (result.Status == KeyLoadStatus::RotorTwice ? 2u : 1u),
                ".eni: a failure shows other messages");
            RequireSame(run.Machine, AfterErrorExit(run.Start),
                        "failed .eni load is not the error exit");
            break;
        default:
            Fail(".eni: a status this reader never gives");
    }
    return 0;
}
