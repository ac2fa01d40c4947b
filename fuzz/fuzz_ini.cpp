// The .ini key of another simulator and the INI value reader under it. Any bytes either load a
// usable key made of built-in components, or end in the error exit with the catalogue untouched.
#include <algorithm>
#include <array>
#include <cctype>

#include "fuzz_support.h"
#include "keyfiles/ini_reader.h"
#include "keyfiles/key_files.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

namespace {

struct Lookup {
    std::string_view Section;
    std::string_view Key;
};

// Every value the key reader asks for.
constexpr std::array<Lookup, 26> kLookups{{
    {"steckerverbindungen", "1"},
    {"steckerverbindungen", "2"},
    {"steckerverbindungen", "3"},
    {"steckerverbindungen", "4"},
    {"steckerverbindungen", "5"},
    {"steckerverbindungen", "6"},
    {"steckerverbindungen", "7"},
    {"steckerverbindungen", "8"},
    {"steckerverbindungen", "9"},
    {"steckerverbindungen", "10"},
    {"steckerverbindungen", "11"},
    {"steckerverbindungen", "12"},
    {"steckerverbindungen", "13"},
    {"walzenlage", "reflector"},
    {"walzenlage", "left"},
    {"walzenlage", "mid"},
    {"walzenlage", "right"},
    {"ringstellung", "left"},
    {"ringstellung", "mid"},
    {"ringstellung", "right"},
    {"grundstellung", "left"},
    {"grundstellung", "mid"},
    {"grundstellung", "right"},
    {"text", "machine"},
    {"rotor", "I"},
    {"eintrittwalze", "default"},
}};

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void CheckValues(std::string_view bytes) {
    // Every value keeps to the rules; the name variants, which cost two more readings each, are
    // tried on a few of them, picked by the input.
    std::uint64_t pick = HashBytes(bytes);
    for (const Lookup& lookup : kLookups) {
        const std::string value = ReadIniValue(bytes, lookup.Section, lookup.Key);
        Require(value.size() <= kIniValueLimit, "ReadIniValue: value longer than the limit");
        // Blanks go before the cut, so a cut value may end in one.
        Require(value.empty() || (!IsBlank(value.front()) &&
                                  (value.size() == kIniValueLimit || !IsBlank(value.back()))),
                "ReadIniValue: value keeps a surrounding blank");
        Require(value.find_first_of("\r\n") == std::string::npos,
                "ReadIniValue: value runs over a line end");
        Require(bytes.find(value) != std::string_view::npos,
                "ReadIniValue: value is not a piece of the text");
        if ((pick++ % 8) != 0) continue;
        Require(ReadIniValue(bytes, Upper(lookup.Section), Upper(lookup.Key)) == value,
                "ReadIniValue: names compared with regard to case");
        const std::string padded = " " + std::string(lookup.Section) + "\t";
        Require(ReadIniValue(bytes, padded, lookup.Key) == value,
                "ReadIniValue: blanks around the asked name matter");
    }
}

void CheckLoaded(const MachineState& machine, const MachineState& start, std::string_view file) {
    RequireUsableKey(machine, ".ini");
    // Every value the reader took is written back as it stood.
    const std::string saved = IniKeyBytes(machine);
    for (const Lookup& lookup : kLookups) {
        if (lookup.Section == "text") break;  // the lookups past here are not key values
        Require(ReadIniValue(saved, lookup.Section, lookup.Key) ==
                    ReadIniValue(file, lookup.Section, lookup.Key),
                ".ini: the key does not say what the file says");
    }
    Require(machine.Catalogue == start.Catalogue, ".ini: the catalogue changed");
    for (std::int16_t rotor : machine.SlotRotor) {
        Require(rotor >= 1 && rotor <= 5, ".ini: a custom rotor was installed");
    }
    Require(machine.ReflectorChoice == ModelReflector::B ||
                machine.ReflectorChoice == ModelReflector::C,
            ".ini: reflector other than B or C");

    Require(PlanKeySave("key.ini", machine).Status == KeySaveStatus::Ready,
            ".ini: a loaded key cannot be saved as .ini");
    // Cable key j fills record j - 1 and the writer writes record j - 1 as key j: the records
    // come back in place.
    RequireKeyRoundTrip(machine, KeyFileFormat::Ini, IniKeyBytes, ".ini", false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsBytes(data, size);
    CheckValues(bytes);

    const KeyLoadRun run = LoadFromInput(KeyFileFormat::Ini, bytes, ".ini");
    const KeyLoadResult& result = run.Result;
    switch (result.Status) {
        case KeyLoadStatus::Loaded:
            CheckLoaded(run.Machine, run.Start, bytes);
            break;
        case KeyLoadStatus::FormatError:
        case KeyLoadStatus::RotorTwice:
            Require(result.ErrorExit(), ".ini: failure without the error exit");
            RequireSame(run.Machine, AfterErrorExit(run.Start),
                        "failed .ini load is not the error exit");
            break;
        default:
            Fail(".ini: a status this reader never gives");
    }
    return 0;
}
