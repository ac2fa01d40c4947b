#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/console_state.h"

namespace vexmal {

// Plain-text (.txt) and cipher-text (.cyp) files, as Windows-1252 bytes.

// A loaded plain text: the whole file with only the space characters at its very start and
// very end removed; line ends and other characters stay.
std::string PlainTextFromFile(std::string_view bytes);

// What SavePlainText saves: PlainRaw while spaces are typed as X (XasSpaceChecked), else
// LoadedText, which the command fills from the pane first.
std::string_view PlaintextToSave(const ConsoleState& console);
// What SaveCipherText saves: CipherRaw while lamp X is written as a space (SpaceasXChecked),
// else the grouped pane text.
std::string_view CyphertextToSave(const ConsoleState& console);

// One text as a single line ended by CR LF.
std::string TextFileBytes(std::string_view text);

// The bytes that SavePlainText or SaveCipherText writes; nullopt for other operations.
std::optional<std::string> TextFileBytesFor(FileOperation operation, const ConsoleState& console);

}  // namespace vexmal
