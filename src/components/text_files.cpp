#include "components/text_files.h"

namespace vexmal {

std::string PlainTextFromFile(std::string_view bytes) {
    const std::size_t first = bytes.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = bytes.find_last_not_of(' ');
    return std::string(bytes.substr(first, last - first + 1));
}

std::string_view PlaintextToSave(const ConsoleState& console) {
    return console.XasSpaceChecked ? console.PlainRaw : console.LoadedText;
}

std::string_view CyphertextToSave(const ConsoleState& console) {
    return console.SpaceasXChecked ? console.CipherRaw : console.CipherDisplay;
}

std::string TextFileBytes(std::string_view text) {
    std::string bytes(text);
    bytes += "\r\n";
    return bytes;
}

std::optional<std::string> TextFileBytesFor(FileOperation operation, const ConsoleState& console) {
    if (operation == FileOperation::SavePlainText) return TextFileBytes(PlaintextToSave(console));
    if (operation == FileOperation::SaveCipherText) return TextFileBytes(CyphertextToSave(console));
    return std::nullopt;
}

}  // namespace vexmal
