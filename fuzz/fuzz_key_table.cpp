// Key-table import. The first input byte picks the day (0 and 32..33 included), the second the
// position group (0..7) and the folder of personal files; the rest is the table. Any bytes give
// "date not found" with nothing changed, the error exit, or the line's key installed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "components/component_files.h"
#include "fuzz_support.h"
#include "keyfiles/key_files.h"
#include "keygen/key_sheet.h"
#include "keygen/key_table.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

namespace {

// Folders of personal files, made once: complete, with ROTOR3.ROT and REFC.REF missing, and
// with ROTOR2.ROT (a 27-letter line) and REFB.REF (a small letter) rejected.
struct PersonalFolders {
    std::filesystem::path Complete;
    std::filesystem::path Missing;
    std::filesystem::path Rejected;
};

// Binary mode keeps the CR LF pairs in the bytes as they are. Opening truncates a file that is
// already there, which is how MakePersonalFolders later puts a rejected file over a good one.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    Require(out.good(), "key table: cannot write a personal file");
}

PersonalFolders MakePersonalFolders() {
    char pattern[] = "/tmp/vexmal-fuzz-XXXXXX";
    Require(mkdtemp(pattern) != nullptr, "key table: no temporary folder");
    const std::filesystem::path root = pattern;
    PersonalFolders folders{root / "complete", root / "missing", root / "rejected"};
    MachineState machine;
    InitMachineTables(machine);
    for (const std::filesystem::path& folder :
         {folders.Complete, folders.Missing, folders.Rejected}) {
        std::filesystem::create_directory(folder);
        for (int n = 1; n <= 5; ++n) {
            WriteFile(PersonalRotorPath(folder, n),
                      *RotorFileBytes(machine.Catalogue.BuiltinRotors[n]));
        }
        WriteFile(PersonalReflectorPath(folder, ModelReflector::B),
                  *ReflectorFileBytes(machine.Catalogue.BuiltinReflectors[2]));
        WriteFile(PersonalReflectorPath(folder, ModelReflector::C),
                  *ReflectorFileBytes(machine.Catalogue.BuiltinReflectors[1]));
    }
    std::filesystem::remove(PersonalRotorPath(folders.Missing, 3));
    std::filesystem::remove(PersonalReflectorPath(folders.Missing, ModelReflector::C));
    WriteFile(PersonalRotorPath(folders.Rejected, 2), std::string(27, 'A') + "\r\nA\r\nQ,Q\r\n");
    WriteFile(PersonalReflectorPath(folders.Rejected, ModelReflector::B), "abc\r\n");
    return folders;
}

// The static is built on the first call and kept until the process ends, so every input shares one
// set of folders and the reference stays valid.
const PersonalFolders& Folders() {
    static const PersonalFolders folders = MakePersonalFolders();
    return folders;
}

// A table without the day is a legal input, so no line means nothing to check here; the import's
// own answer is compared with it later.
void CheckLine(std::string_view table, int day, std::optional<std::string_view> line) {
    if (!line) return;
    // The target also draws days 0, 32 and 33, for which no line may be found whatever the table
    // holds.
    Require(day >= 1 && day <= 31, "key table: a line found for a day outside 1..31");
    Require(
        line->data() >= table.data() && line->data() + line->size() <= table.data() + table.size(),
        "key table: the day line is not a piece of the table");
    Require(line->find_first_of("\r\n") == std::string_view::npos,
            "key table: the day line runs over a line end");
    // The first character is skipped and the next six are compared with the text that the search
    // uses for this day.
    Require(line->substr(1, 6) == DaySearchText(day), "key table: the line is for another day");
}

// A parsed entry, written as a sheet line with its positions in the chosen group, reads back.
void CheckSheetRoundTrip(const KeyTableEntry& entry, int day, int group) {
    KeySheetDay sheet;
    sheet.Day = day;
    sheet.ReflectorChoice = entry.ReflectorChoice;
    sheet.SlotRotor = entry.SlotRotor;
    sheet.Rings = entry.Rings;
    sheet.Cables = entry.Cables;
    // Every group gets filler positions before the chosen one is overwritten, so reading from a
    // wrong group gives 7, 8, 9 and fails the comparison unless the entry has the same positions.
    for (auto& positions : sheet.Groups) positions = {7, 8, 9};
    // Groups count from 1, so group 3 goes to element 2. The caller comes here only with a group
    // that ParseKeyTableLine has accepted; 0 would wrap to a huge index.
    sheet.Groups[static_cast<std::size_t>(group - 1)] = entry.Positions;
    const std::string bytes = KeySheetBytes("fuzz", {sheet});
    const std::optional<std::string_view> line = FindDayLine(bytes, day);
    Require(line.has_value(), "key table: a written day is not found");
    const KeyTableLineResult reread = ParseKeyTableLine(*line, group);
    Require(reread.Ok() && reread.Entry == entry,
            "key table: a written line reads back differently");
}

void CheckImported(const MachineState& machine, const MachineState& start,
                   const KeyTableEntry& entry, const KeyImportRequest& request) {
    RequireUsableKey(machine, "key table");
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int i = ControlIndex(slot);
        Require(machine.RingSetting[i] == entry.Rings[i], "key table: ring not from the line");
        Require(machine.Position(slot) == entry.Positions[i],
                "key table: position not from the line");
    }
    for (int k = 0; k < kPlugPairCount; ++k) {
        const PlugPair& pair = machine.PlugPairs[k];
        if (k < 10) {
            Require(pair.LetterA == entry.Cables[k].A && pair.LetterB == entry.Cables[k].B,
                    "key table: cable record not in the line's order");
        } else {
            Require(!pair.InUse(), "key table: a cable beyond the line's ten");
        }
    }
    if (!request.ImportPersonal) {
        Require(machine.SlotRotor == entry.SlotRotor, "key table: rotors not from the line");
        Require(machine.ReflectorChoice == entry.ReflectorChoice,
                "key table: reflector not from the line");
        Require(machine.Catalogue == start.Catalogue, "key table: the catalogue changed");
        return;
    }
    // The personal files hold the built-in wirings, the reflector files swapped (REFB.REF holds
    // C and REFC.REF holds B).
    Require(machine.SlotRotor == PerSlot<std::int16_t>{13, 12, 11},
            "key table: personal rotors not in slots 3, 2, 1 from the right");
    Require(machine.ReflectorChoice == ModelReflector::Custom,
            "key table: personal reflector not in use");
    for (int k = 1; k <= kCustomRotorCount; ++k) {
        const int rotor = entry.SlotRotor[static_cast<std::size_t>(3 - k)];
        const RotorWiring& builtin = start.Catalogue.BuiltinRotors[rotor];
        const RotorWiring& custom = machine.Catalogue.CustomRotors[k];
        Require(custom.Forward == builtin.Forward && custom.Inverse == builtin.Inverse &&
                    custom.Notch1 == builtin.Notch1 && custom.Notch2 == builtin.Notch2 &&
                    machine.Catalogue.CustomRotorLoaded[k] == 1,
                "key table: personal rotor not read from its file");
    }
    Require(machine.Catalogue.CustomReflector ==
                    start.Catalogue.BuiltinReflectors[entry.ReflectorChoice == ModelReflector::B
                                                          ? kReflectorTableC
                                                          : kReflectorTableB] &&
                machine.Catalogue.CustomReflectorLoaded == 1,
            "key table: personal reflector not read from its file");
}

}  // namespace

// libFuzzer calls this once before the first input, so a folder that cannot be made stops the run
// at the start and not in the middle of an input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Folders();
    return 0;
}

// Finds and parses the day's line by itself first, then runs the whole import on the same bytes;
// the separate results decide which import status is right.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view table = AsBytes(data + 2, size - 2);
    KeyImportRequest request;
    // The remainder gives 0..33: byte 34 becomes day 0 and byte 65 day 31.
    request.Day = data[0] % 34;
    request.Group = data[1] & 7;
    // Bits 0 to 2 are the group and bits 3 and 4 the folder; the upper three only alter the seed.
    // Byte 0x13 gives group 3 and case 2, the folder with missing files.
    switch ((data[1] >> 3) & 3) {
        case 0:
            break;
        case 1:
            request.ImportPersonal = true;
            request.PersonalFolder = Folders().Complete;
            break;
        case 2:
            request.ImportPersonal = true;
            request.PersonalFolder = Folders().Missing;
            break;
        case 3:
            request.ImportPersonal = true;
            request.PersonalFolder = Folders().Rejected;
            break;
    }

    const std::optional<std::string_view> line = FindDayLine(table, request.Day);
    CheckLine(table, request.Day, line);
    // Stays empty when the day has no line, which the format error and imported cases below treat
    // as a failure.
    std::optional<KeyTableLineResult> parsed;
    if (line) {
        parsed = ParseKeyTableLine(*line, request.Group);
        if (parsed->Ok()) CheckSheetRoundTrip(parsed->Entry, request.Day, request.Group);
    }

    // The seed covers the whole input, control bytes included, so a saved input always meets the
    // same start machine.
    const MachineState start = StartMachine(HashBytes(AsBytes(data, size)));
    MachineState machine = start;
    int notified = 0;
    // Set on the working copy only. RequireSame does not compare the callback, so the copy can
    // still equal the start machine.
    machine.PositionsChanged = [&notified] { ++notified; };
    const KeyImportResult result = ImportKeyTableBytes(machine, table, request);
    switch (result.Status) {
        case KeyImportStatus::DateNotFound:
            Require(!line, "key table: date not found although the day has a line");
            Require(notified == 0, "key table: date not found told the position display");
            RequireSame(machine, start, "key table: date not found changed the machine");
            break;
        case KeyImportStatus::FormatError:
            Require(parsed && !parsed->Ok() && result.FormatError == parsed->Error,
                    "key table: format error for a line that parses");
            [[fallthrough]];
        case KeyImportStatus::PersonalFileMissing:
        case KeyImportStatus::PersonalFileRejected:
            Require(result.ErrorExit() && result.ClosesWindow(),
                    "key table: failure without the error exit");
            Require(notified > 0, "key table: the error exit did not tell the position display");
            // Personal files are all read before any is stored: the custom tables stay as they
            // were.
            RequireSame(machine, AfterErrorExit(start),
                        "key table: failed import is not the error exit");
            break;
        case KeyImportStatus::Imported:
            // The entry reported by the import must be the one parsed separately above, so both
            // paths have to agree on the line and the group.
            Require(parsed && parsed->Ok() && result.Entry == parsed->Entry,
                    "key table: imported something else than the day's line");
            Require(notified > 0, "key table: the position display was not told");
            CheckImported(machine, start, result.Entry, request);
            break;
        case KeyImportStatus::CannotReadTable:
            Fail("key table: bytes in memory could not be read");
    }
    return 0;
}
