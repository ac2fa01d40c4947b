#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/machine.h"
#include "keyfiles/key_files.h"
#include "settings/plugboard.h"

// Pieces shared by the key readers and writers; not for use outside this folder.
namespace vexmal::keyfiles_detail {

// `length` characters from 1-based `column`, clipped to the line: "" past its end.
std::string_view Columns(std::string_view line, std::size_t column, std::size_t length);

// Hands out the lines of a file one after another; nullopt once they run out.
class LineCursor {
  public:
    explicit LineCursor(std::string_view bytes);
    std::optional<std::string_view> Next();

  private:
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};

// The 26 partner letters of A..Z from the line, the first at 0-based `offset`: rebuilds
// Plugboard and PlugPairs. Lines that do not name pairs are read by the same rule as long as
// their characters are capitals. False for a bad character, a short line, more than 13
// cables, or a reading that is not a consistent set of cables.
bool ReadPartnerColumns(std::string_view line, std::size_t offset, MachineState& machine);

// The partner letters of A..Z as written in the key files.
std::string PartnerLetters(const MachineState& machine);

// The error exit for a rotor that two slots hold; nothing when each slot has its own rotor.
std::optional<KeyLoadResult> RefusedRotorTwice(MachineState& machine);

// InstallRotor for right, middle and left with their SlotRotor and RingSetting.
void InstallAllRotors(MachineState& machine);

// A line of capitals of at most 26 characters as displacements, missing places 0.
std::optional<Displacements> DisplacementLine(std::string_view line);

// The displacements as the letters 'A' + d.
std::string DisplacementLetters(const Displacements& table);

}  // namespace vexmal::keyfiles_detail
