#include <cctype>

#include "components/component_files.h"
#include "keyfiles/key_files.h"
#include "keyfiles/key_reading.h"
#include "keyfiles/key_text.h"

namespace vexmal {

using namespace keyfiles_detail;

namespace {

// The tests add nothing and compare with the checksum of the exact line, so every file this
// program writes passes them.
constexpr std::int64_t kFirstHeaderAddend = 0;
constexpr std::int64_t kFirstHeaderExpected = HeaderChecksum(kCompleteKeyMagic);
constexpr std::int64_t kSecondHeaderAddend = 0;
constexpr std::int64_t kSecondHeaderExpected = HeaderChecksum(kCompleteKeyHeader);

constexpr std::string_view kCrLf = "\r\n";

// The columns of the settings line, 1-based; each field is two characters wide.
constexpr std::size_t kReflectorColumn = 27;
constexpr PerSlot<std::size_t> kRotorColumn{29, 31, 33};
constexpr PerSlot<std::size_t> kRingColumn{37, 39, 41};
constexpr PerSlot<std::size_t> kPositionColumn{45, 47, 49};

std::string TwoDigitsOfSlots(const PerSlot<std::int16_t>& values) {
    std::string text;
    for (RotorSlot slot : kSlotsRightToLeft) text += TwoDigitText(values[ControlIndex(slot)]);
    return text;
}

std::string SettingsLine(const MachineState& machine) {
    PerSlot<std::int16_t> positions{};
    for (RotorSlot slot : kSlotsRightToLeft) positions[ControlIndex(slot)] = machine.Position(slot);
    return PartnerLetters(machine) + (machine.ReflectorChoice == ModelReflector::B ? "01" : "02") +
           TwoDigitsOfSlots(machine.SlotRotor) + "00" + TwoDigitsOfSlots(machine.RingSetting) +
           "00" + TwoDigitsOfSlots(positions);
}

std::string UpperNotch(std::string_view notchLine, std::size_t column) {
    const std::string_view character = Columns(notchLine, column, 1);
    if (character.empty()) return {};
    return std::string(1,
                       static_cast<char>(std::toupper(static_cast<unsigned char>(character[0]))));
}

// Rotor numbers, rings and positions of the settings line; false at the first bad field.
bool ReadSlotFields(std::string_view settings, MachineState& machine) {
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int rotor = TwoDigitValue(Columns(settings, kRotorColumn[ControlIndex(slot)], 2));
        if (!IsCatalogueRotorNumber(rotor)) return false;
        machine.SlotRotor[ControlIndex(slot)] = static_cast<std::int16_t>(rotor);
    }
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int ring = TwoDigitValue(Columns(settings, kRingColumn[ControlIndex(slot)], 2));
        if (ring < 0) return false;
        machine.RingSetting[ControlIndex(slot)] = static_cast<LetterIndex>(ring);
    }
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int position =
            TwoDigitValue(Columns(settings, kPositionColumn[ControlIndex(slot)], 2));
        if (position < 0) return false;
        machine.Position(slot) = static_cast<std::int16_t>(position);
    }
    return true;
}

enum class BlockRead { Done, MissingLine, Incorrect, NotInverse };

// Three lines of custom rotor k; only a flagged block reaches the catalogue, and only whole.
BlockRead ReadCustomRotorBlock(LineCursor& lines, bool flagged, int k, MachineState& machine) {
    const std::optional<std::string_view> forward = lines.Next();
    const std::optional<std::string_view> inverse = lines.Next();
    const std::optional<std::string_view> notches = lines.Next();
    if (!forward || !inverse || !notches) return BlockRead::MissingLine;
    if (!flagged) return BlockRead::Done;
    const std::optional<Displacements> forwardTable = DisplacementLine(*forward);
    const std::optional<Displacements> inverseTable = DisplacementLine(*inverse);
    if (!forwardTable || !inverseTable || notches->size() > 3) return BlockRead::Incorrect;
    if (!IsInversePair(*forwardTable, *inverseTable)) return BlockRead::NotInverse;
    RotorWiring& rotor = machine.Catalogue.CustomRotor(k);
    rotor.Forward = *forwardTable;
    rotor.Inverse = *inverseTable;
    // "," or ",R" is what the writer gives for a rotor without a first notch.
    const bool noFirstNotch = notches->starts_with(',');
    rotor.Notch1 = noFirstNotch ? std::string() : UpperNotch(*notches, 1);
    rotor.Notch2 = UpperNotch(*notches, noFirstNotch ? 2 : 3);
    machine.Catalogue.CustomRotorLoaded[k] = 1;
    return BlockRead::Done;
}

KeyLoadResult Failed(KeyLoadStatus status, MachineState& machine) {
    KeyFileErrorExit(machine);
    return {status};
}

// A custom block that reads but would leave the machine unable to decipher.
KeyLoadResult FailedBlock(std::string_view message, MachineState& machine) {
    KeyLoadResult result = Failed(KeyLoadStatus::IncorrectCustomBlock, machine);
    result.CustomBlockMessage = message;
    return result;
}

}  // namespace

bool PassesFirstHeaderTest(std::string_view line) {
    return HeaderChecksum(line) + kFirstHeaderAddend == kFirstHeaderExpected;
}

bool PassesSecondHeaderTest(std::string_view line) {
    return HeaderChecksum(line) + kSecondHeaderAddend == kSecondHeaderExpected;
}

std::string CompleteKeyBytes(const MachineState& machine) {
    const ComponentCatalogue& catalogue = machine.Catalogue;
    std::string bytes;
    const auto line = [&bytes](std::string_view text) {
        bytes += text;
        bytes += kCrLf;
    };
    line(kCompleteKeyMagic);
    line(kCompleteKeyHeader);
    line(SettingsLine(machine));
    // The settings line writes C and the custom reflector alike, and a flagged custom reflector
    // is read back as the one in use; so with C in use the custom reflector is not flagged, or
    // the key would come back with the wrong reflector.
    const bool carriesCustomReflector =
        catalogue.CustomReflectorLoaded != 0 && machine.ReflectorChoice != ModelReflector::C;
    line(TwoDigitText(catalogue.CustomRotorLoaded[1]) +
         TwoDigitText(catalogue.CustomRotorLoaded[2]) +
         TwoDigitText(catalogue.CustomRotorLoaded[3]) +
         TwoDigitText(carriesCustomReflector ? catalogue.CustomReflectorLoaded : 0));
    for (int k = 1; k <= kCustomRotorCount; ++k) {
        const RotorWiring& rotor = catalogue.CustomRotors[k];
        line(DisplacementLetters(rotor.Forward));
        line(DisplacementLetters(rotor.Inverse));
        line(rotor.Notch1 + "," + rotor.Notch2);
    }
    line(DisplacementLetters(catalogue.CustomReflector));
    return bytes;
}

KeyLoadResult LoadCompleteKey(std::string_view bytes, MachineState& machine) {
    using enum KeyLoadStatus;
    LineCursor lines(bytes);
    const std::optional<std::string_view> magic = lines.Next();
    if (!magic || magic->size() != 12 || !PassesFirstHeaderTest(*magic)) {
        return Failed(FormatError, machine);
    }
    const std::optional<std::string_view> header = lines.Next();
    if (!header || header->size() != 53 || !PassesSecondHeaderTest(*header)) {
        return Failed(FormatError, machine);
    }

    const std::optional<std::string_view> settings = lines.Next();
    if (!settings || !ReadPartnerColumns(*settings, 0, machine))
        return Failed(FormatError, machine);
    const bool reflectorB = Columns(*settings, kReflectorColumn, 2) == "01";
    SelectReflector(machine, reflectorB ? ModelReflector::B : ModelReflector::C);
    if (!ReadSlotFields(*settings, machine)) return Failed(FormatError, machine);
    if (auto refused = RefusedRotorTwice(machine)) return *refused;
    InstallAllRotors(machine);
    machine.NotifyPositionsChanged();

    const std::optional<std::string_view> flags = lines.Next();
    if (!flags) return Failed(FormatError, machine);
    if (flags->substr(0, 8) == "00000000") return {Loaded};

    for (int k = 1; k <= kCustomRotorCount; ++k) {
        const bool flagged = Columns(*flags, 2 * k - 1, 2) == "01";
        switch (ReadCustomRotorBlock(lines, flagged, k, machine)) {
            case BlockRead::Done:
                break;
            case BlockRead::MissingLine:
                return Failed(FormatError, machine);
            case BlockRead::Incorrect:
                return Failed(IncorrectCustomBlock, machine);
            case BlockRead::NotInverse:
                return FailedBlock(kRotorNotInverseMessage, machine);
        }
    }
    // The custom rotors named by the settings line now come from their new tables.
    InstallAllRotors(machine);

    if (Columns(*flags, 7, 2) == "01") {
        const std::optional<std::string_view> reflector = lines.Next();
        if (!reflector) return Failed(FormatError, machine);
        const std::optional<Displacements> table = DisplacementLine(*reflector);
        if (!table) return Failed(IncorrectCustomBlock, machine);
        if (!IsOwnInverse(*table)) return FailedBlock(kReflectorNotOwnInverseMessage, machine);
        machine.Catalogue.CustomReflector = *table;
        machine.Catalogue.CustomReflectorLoaded = 1;
        // The settings line cannot tell C from the custom reflector; the flag decides. A key
        // that names B keeps B and only brings its custom reflector into the catalogue.
        if (!reflectorB) SelectReflector(machine, ModelReflector::Custom);
    }
    return {Loaded};
}

}  // namespace vexmal
