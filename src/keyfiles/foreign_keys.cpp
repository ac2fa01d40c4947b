#include <array>

#include "keyfiles/ini_reader.h"
#include "keyfiles/key_files.h"
#include "keyfiles/key_reading.h"
#include "keyfiles/key_text.h"

namespace vexmal {

using namespace keyfiles_detail;

namespace {

constexpr std::string_view kEniMagic = "ENIGMASIM";
constexpr std::size_t kEniLength = 53;
constexpr std::size_t kEniPartnerOffset = 9;
constexpr std::size_t kEniCodeColumn = 36;
constexpr PerSlot<std::size_t> kEniRotorColumn{38, 40, 42};
constexpr PerSlot<std::size_t> kEniRingColumn{46, 48, 50};

// The INI formats name the slots left to right.
struct NamedSlot {
    std::string_view Key;
    RotorSlot Slot;
};
constexpr std::array<NamedSlot, 3> kIniSlots{{
    {"left", RotorSlot::Left},
    {"mid", RotorSlot::Middle},
    {"right", RotorSlot::Right},
}};

class IniLines {
  public:
    void Line(std::string_view text) {
        bytes_ += text;
        bytes_ += "\r\n";
    }
    void Line(std::string_view key, std::string_view value) {
        bytes_ += key;
        bytes_ += '=';
        Line(value);
    }
    std::string Bytes() && { return std::move(bytes_); }

  private:
    std::string bytes_;
};

// One value per slot, "left=", "mid=", "right=", from the given per-slot numbers.
void SlotLines(IniLines& ini, const PerSlot<std::int16_t>& values) {
    for (const NamedSlot& named : kIniSlots) {
        ini.Line(named.Key, OneBasedText(values[ControlIndex(named.Slot)]));
    }
}

PerSlot<std::int16_t> Positions(const MachineState& machine) {
    PerSlot<std::int16_t> positions{};
    for (RotorSlot slot : kSlotsRightToLeft) positions[ControlIndex(slot)] = machine.Position(slot);
    return positions;
}

std::string TirNotches(const RotorWiring& rotor) {
    return rotor.Notch1 == rotor.Notch2 ? rotor.Notch1 : rotor.Notch1 + rotor.Notch2;
}

KeyLoadResult Failed(KeyLoadStatus status, MachineState& machine) {
    KeyFileErrorExit(machine);
    return {status};
}

// A one-based value of one or two characters, as rings and positions are written; -1 if not.
int OneBasedSetting(std::string_view value) {
    if (value.empty() || value.size() > 2) return -1;
    return OneBasedValue(value);
}

// Cable keys "1".."13"; key j fills record j - 1, so free records may lie between used ones.
bool ReadIniCables(std::string_view bytes, MachineState& machine) {
    ClearPlugboard(machine);
    std::array<bool, kLetters> taken{};
    for (int j = 1; j <= kPlugPairCount; ++j) {
        const std::string value = ReadIniValue(bytes, "steckerverbindungen", std::to_string(j));
        if (value.empty()) continue;
        if (value.size() != 2 || !IsCapitalLetter(value[0]) || !IsCapitalLetter(value[1])) {
            return false;
        }
        const LetterIndex x = LetterToIndex(value.substr(0, 1));
        const LetterIndex y = LetterToIndex(value.substr(1, 1));
        // Marked one after the other, so "AA" names a letter twice.
        if (taken[x]) return false;
        taken[x] = true;
        if (taken[y]) return false;
        taken[y] = true;
        machine.SetPlugPartner(y, x);
        machine.SetPlugPartner(x, y);
        FillCableRecord(machine.PlugPairs[j - 1], x, y);
    }
    return true;
}

}  // namespace

std::string EniKeyBytes(const MachineState& machine) {
    std::string bytes(kEniMagic);
    bytes += PartnerLetters(machine);
    bytes += machine.ReflectorChoice == ModelReflector::B ? "01" : "02";
    for (RotorSlot slot : kSlotsRightToLeft) {
        bytes += '0';
        bytes += static_cast<char>('0' + machine.SlotRotor[ControlIndex(slot)]);
    }
    bytes += "00";
    for (RotorSlot slot : kSlotsRightToLeft) {
        bytes += TwoDigitText(machine.RingSetting[ControlIndex(slot)]);
    }
    bytes += "00";
    return bytes;
}

KeyLoadResult LoadEniKey(std::string_view bytes, MachineState& machine) {
    using enum KeyLoadStatus;
    const std::optional<std::string_view> line = LineCursor(bytes).Next();
    if (!line || line->size() != kEniLength || !line->starts_with(kEniMagic)) {
        return Failed(FormatError, machine);
    }
    const std::string_view code = Columns(*line, kEniCodeColumn, 2);
    if (code == "03" || code == "04") return Failed(NavalM3, machine);
    if (code == "05" || code == "06") return Failed(NavalM4, machine);

    if (!ReadPartnerColumns(*line, kEniPartnerOffset, machine)) return Failed(FormatError, machine);
    if (code != "01" && code != "02") return Failed(FormatError, machine);
    SelectReflector(machine, code == "01" ? ModelReflector::B : ModelReflector::C);
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int rotor = TwoDigitValue(Columns(*line, kEniRotorColumn[ControlIndex(slot)], 2));
        if (rotor < 1 || rotor > 5) return Failed(FormatError, machine);
        machine.SlotRotor[ControlIndex(slot)] = static_cast<std::int16_t>(rotor);
    }
    if (auto refused = RefusedRotorTwice(machine)) return *refused;
    for (RotorSlot slot : kSlotsRightToLeft) {
        const int ring = TwoDigitValue(Columns(*line, kEniRingColumn[ControlIndex(slot)], 2));
        if (ring < 0) return Failed(FormatError, machine);
        machine.RingSetting[ControlIndex(slot)] = static_cast<LetterIndex>(ring);
    }
    InstallAllRotors(machine);
    for (RotorSlot slot : kSlotsRightToLeft) machine.Position(slot) = 0;
    machine.NotifyPositionsChanged();
    return {Loaded};
}

std::string IniKeyBytes(const MachineState& machine) {
    IniLines ini;
    ini.Line("[walzenlage]");
    for (const NamedSlot& named : kIniSlots) {
        ini.Line(named.Key, RomanText(machine.SlotRotor[ControlIndex(named.Slot)]));
    }
    ini.Line("reflector", machine.ReflectorChoice == ModelReflector::B ? "B" : "C");
    ini.Line("");
    ini.Line("[Ringstellung]");
    SlotLines(ini, machine.RingSetting);
    ini.Line("");
    ini.Line("[steckerverbindungen]");
    for (int j = 1; j <= kPlugPairCount; ++j) {
        const PlugPair& pair = machine.PlugPairs[j - 1];
        ini.Line(std::to_string(j),
                 pair.InUse() ? std::string{IndexToChar(pair.LetterA), IndexToChar(pair.LetterB)}
                              : std::string());
    }
    ini.Line("");
    ini.Line("[grundstellung]");
    SlotLines(ini, Positions(machine));
    ini.Line("");
    return std::move(ini).Bytes();
}

KeyLoadResult LoadIniKey(std::string_view bytes, MachineState& machine) {
    using enum KeyLoadStatus;
    if (!ReadIniCables(bytes, machine)) return Failed(FormatError, machine);

    const std::string reflector = ReadIniValue(bytes, "walzenlage", "reflector");
    if (reflector != "B" && reflector != "C") return Failed(FormatError, machine);
    SelectReflector(machine, reflector == "B" ? ModelReflector::B : ModelReflector::C);

    for (const NamedSlot& named : kIniSlots) {
        const std::string value = ReadIniValue(bytes, "walzenlage", named.Key);
        const int rotor = value.size() <= 3 ? RomanValue(value) : -1;
        if (rotor < 1) return Failed(FormatError, machine);
        machine.SlotRotor[ControlIndex(named.Slot)] = static_cast<std::int16_t>(rotor);
    }
    if (auto refused = RefusedRotorTwice(machine)) return *refused;
    for (const NamedSlot& named : kIniSlots) {
        const int ring = OneBasedSetting(ReadIniValue(bytes, "ringstellung", named.Key));
        if (ring < 1) return Failed(FormatError, machine);
        machine.RingSetting[ControlIndex(named.Slot)] = static_cast<LetterIndex>(ring - 1);
    }
    InstallAllRotors(machine);
    for (const NamedSlot& named : kIniSlots) {
        const int position = OneBasedSetting(ReadIniValue(bytes, "grundstellung", named.Key));
        if (position < 1) return Failed(FormatError, machine);
        machine.Position(named.Slot) = static_cast<std::int16_t>(position - 1);
    }
    machine.NotifyPositionsChanged();
    return {Loaded};
}

std::string TirKeyBytes(const MachineState& machine) {
    const ComponentCatalogue& catalogue = machine.Catalogue;
    IniLines ini;
    ini.Line("[text]");
    ini.Line("machine", "enigmat");
    ini.Line("");
    ini.Line("[walzenlage]");
    int number = 1;
    for (RotorSlot slot : {RotorSlot::Left, RotorSlot::Middle, RotorSlot::Right}) {
        ini.Line(std::to_string(number++), TirRotorText(machine.SlotRotor[ControlIndex(slot)]));
    }
    ini.Line("reflector", "UKW");
    ini.Line("");
    ini.Line("[Ringstellung]");
    SlotLines(ini, machine.RingSetting);
    ini.Line("refl", "1");
    ini.Line("");
    ini.Line("[turnover]");
    for (int k = 1; k <= kCustomRotorCount; ++k) {
        ini.Line(TirRotorText(kFirstCustomRotor + k - 1), TirNotches(catalogue.CustomRotors[k]));
    }
    ini.Line("IV", "A");
    ini.Line("V", "A");
    ini.Line("");
    ini.Line("[createnewreflector]");
    ini.Line("1", "UKW");
    ini.Line("");
    ini.Line("[reflector]");
    ini.Line("UKW", WiringFromDisplacements(catalogue.CustomReflector));
    ini.Line("");
    ini.Line("[rotor]");
    for (int k = 1; k <= kCustomRotorCount; ++k) {
        ini.Line(TirRotorText(kFirstCustomRotor + k - 1),
                 WiringFromDisplacements(catalogue.CustomRotors[k].Forward));
    }
    const std::string identity = WiringFromDisplacements(Displacements{});
    ini.Line("IV", identity);
    ini.Line("V", identity);
    ini.Line("");
    ini.Line("[eintrittwalze]");
    ini.Line("default", PartnerLetters(machine));
    ini.Line("");
    return std::move(ini).Bytes();
}

}  // namespace vexmal
