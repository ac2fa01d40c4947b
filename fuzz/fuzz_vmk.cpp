// The complete key file (.vmk): any bytes either load a usable key that survives a save and a
// reload, or end in the error exit.
#include <vector>

#include "components/file_io.h"
#include "fuzz_support.h"
#include "keyfiles/key_files.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

namespace {

void CheckFailedLoad(const MachineState& machine, const MachineState& start) {
    // Custom rotor blocks read before the failure may stay in the catalogue; everything else,
    // the custom reflector (the last block) included, is the error exit's default key.
    MachineState expected = AfterErrorExit(start);
    for (int k = 1; k <= kCustomRotorCount; ++k) {
        const RotorWiring& rotor = machine.Catalogue.CustomRotors[k];
        Require(
            rotor == start.Catalogue.CustomRotors[k] ||
                (AllDisplacementsInRange(rotor.Forward) && AllDisplacementsInRange(rotor.Inverse)),
            "failed .vmk: custom rotor left out of range");
        expected.Catalogue.CustomRotors[k] = rotor;
    }
    RequireSame(machine, expected, "failed .vmk load is not the error exit");
}

void CheckLoaded(const MachineState& machine, const MachineState& start, std::string_view file) {
    RequireUsableKey(machine, ".vmk");
    for (int k = 1; k <= kCustomRotorCount; ++k) {
        Require(
            machine.Catalogue.CustomRotorLoaded[k] == 1 ||
                (machine.Catalogue.CustomRotors[k] == start.Catalogue.CustomRotors[k] &&
                 machine.Catalogue.CustomRotorLoaded[k] == start.Catalogue.CustomRotorLoaded[k]),
            ".vmk: a custom rotor the file does not flag changed");
    }
    Require(machine.Catalogue.CustomReflectorLoaded == 1 ||
                (machine.Catalogue.CustomReflector == start.Catalogue.CustomReflector &&
                 machine.Catalogue.CustomReflectorLoaded == 0),
            ".vmk: an unflagged custom reflector changed");

    // Rotor numbers, rings and positions are written back as they were read; the spare
    // columns 35-36 and 43-44 are not read.
    const std::string saved = CompleteKeyBytes(machine);
    const std::string_view settings = SplitLines(file).at(2);
    const std::string_view written = SplitLines(saved).at(2);
    for (std::size_t column : {29, 37, 45}) {
        Require(written.substr(column - 1, 6) == settings.substr(column - 1, 6),
                ".vmk: the key does not say what the settings line says");
    }
    RequirePlugboardOfPartnerLetters(machine, settings, ".vmk");
    // A flagged block is read as written, short wiring lines filled with A (displacement 0).
    const std::vector<std::string_view> fileLines = SplitLines(file);
    const std::vector<std::string_view> savedLines = SplitLines(saved);
    const std::string_view flags = fileLines.at(3);
    const auto flag = [&flags](int k) {
        const std::size_t at = static_cast<std::size_t>(2 * k - 2);
        return at < flags.size() ? flags.substr(at, 2) : std::string_view{};
    };
    for (int k = 1; k <= kCustomRotorCount; ++k) {
        if (flags.substr(0, 8) == "00000000" || flag(k) != "01") continue;
        for (int line = 1 + 3 * k; line <= 2 + 3 * k; ++line) {
            std::string padded(fileLines.at(static_cast<std::size_t>(line)));
            padded.resize(kLetters, 'A');
            Require(savedLines.at(static_cast<std::size_t>(line)) == padded,
                    ".vmk: a custom rotor is not its block");
        }
    }
    // The cable records come in the order the column rule gives, which an odd line may change.
    RequireKeyRoundTrip(machine, KeyFileFormat::Complete, CompleteKeyBytes, ".vmk", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsBytes(data, size);
    const KeyLoadRun run = LoadFromInput(KeyFileFormat::Complete, bytes, ".vmk");
    const KeyLoadResult& result = run.Result;
    switch (result.Status) {
        case KeyLoadStatus::Loaded:
            CheckLoaded(run.Machine, run.Start, bytes);
            break;
        case KeyLoadStatus::FormatError:
        case KeyLoadStatus::IncorrectCustomBlock:
        case KeyLoadStatus::RotorTwice:
            Require(result.ErrorExit(), ".vmk: failure without the error exit");
            CheckFailedLoad(run.Machine, run.Start);
            break;
        default:
            Fail(".vmk: a status this reader never gives");
    }
    return 0;
}
