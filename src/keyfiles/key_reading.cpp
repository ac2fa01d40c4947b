#include "keyfiles/key_reading.h"

#include <array>

#include "components/file_io.h"
#include "settings/plugboard.h"

namespace vexmal::keyfiles_detail {

std::string_view Columns(std::string_view line, std::size_t column, std::size_t length) {
    if (column == 0 || column > line.size()) return {};
    return line.substr(column - 1, length);
}

LineCursor::LineCursor(std::string_view bytes) : lines_(SplitLines(bytes)) {}

std::optional<std::string_view> LineCursor::Next() {
    if (next_ >= lines_.size()) return std::nullopt;
    return lines_[next_++];
}

bool ReadPartnerColumns(std::string_view line, std::size_t offset, MachineState& machine) {
    ClearPlugboard(machine);
    std::array<int, kLetters> mark{};
    mark.fill(-1);
    int counter = 0;
    const auto codeAt = [&](std::size_t place) -> std::optional<int> {
        if (offset + place >= line.size()) return std::nullopt;
        return static_cast<unsigned char>(line[offset + place]) - 65;
    };
    for (int q = 0; q < kLetters; ++q) {
        const std::optional<int> c = codeAt(static_cast<std::size_t>(q));
        if (!c) return false;
        // The partner named for q and the partner named for that letter are joined, whatever
        // q itself ends up with: a well-formed line gives one pair per cable this way.
        if (*c != machine.Plugboard[q] && mark[q] == -1) {
            const int v = *c;
            if (v < 0 || v >= kLetters) return false;
            mark[v] = 1;
            const std::optional<int> w = codeAt(static_cast<std::size_t>(v));
            if (!w || *w < 0 || *w >= kLetters) return false;
            mark[*w] = 1;
            const LetterIndex old = machine.Plugboard[*w];
            machine.SetPlugPartner(static_cast<LetterIndex>(*w), static_cast<LetterIndex>(v));
            machine.SetPlugPartner(static_cast<LetterIndex>(v), old);
            if (counter >= kPlugPairCount) return false;
            FillCableRecord(machine.PlugPairs[counter++], old, static_cast<LetterIndex>(v));
        }
        if (*c < 0 || *c >= kLetters) return false;
    }
    // Some lines of capitals would leave a plugboard that is no longer its own inverse, or
    // pair records that do not match it; such a machine would not decipher what it enciphers.
    return PlugboardIsConsistent(machine);
}

std::string PartnerLetters(const MachineState& machine) {
    std::string letters;
    for (LetterIndex partner : machine.Plugboard) letters += IndexToChar(partner);
    return letters;
}

std::optional<KeyLoadResult> RefusedRotorTwice(MachineState& machine) {
    const std::optional<std::int16_t> twice = RotorInTwoSlots(machine.SlotRotor);
    if (!twice) return std::nullopt;
    KeyFileErrorExit(machine);
    KeyLoadResult result{KeyLoadStatus::RotorTwice};
    result.RepeatedRotor = *twice;
    return result;
}

void InstallAllRotors(MachineState& machine) {
    for (RotorSlot slot : kSlotsRightToLeft) {
        InstallRotor(machine, slot, machine.SlotRotor[ControlIndex(slot)],
                     machine.RingSetting[ControlIndex(slot)]);
    }
}

std::optional<Displacements> DisplacementLine(std::string_view line) {
    if (line.size() > kLetters) return std::nullopt;
    Displacements table{};
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!IsCapitalLetter(line[i])) return std::nullopt;
        table[i] = LetterToIndex(line.substr(i, 1));
    }
    return table;
}

std::string DisplacementLetters(const Displacements& table) {
    std::string letters;
    for (std::int16_t d : table) letters += IndexToChar(d);
    return letters;
}

}  // namespace vexmal::keyfiles_detail
