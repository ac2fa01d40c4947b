// Plain-text files: any bytes load as the text without its outer spaces, save back to the same
// text, and play into the machine exactly as the letters typed one by one would.
#include <chrono>

#include "components/text_files.h"
#include "console/playback.h"
#include "core/stepping.h"
#include "fuzz_support.h"

using namespace vexmal;
using namespace vexmal::fuzzing;

namespace {

void CheckLoadedText(std::string_view bytes, const std::string& text) {
    Require(text.empty() || (text.front() != ' ' && text.back() != ' '),
            "plain text: an outer space stayed");
    if (text.empty()) {
        Require(bytes.find_first_not_of(' ') == std::string_view::npos,
                "plain text: a text that is not all spaces loaded empty");
        return;
    }
    const std::size_t first = bytes.find(text);
    Require(first != std::string_view::npos &&
                bytes.substr(0, first).find_first_not_of(' ') == std::string_view::npos &&
                bytes.substr(first + text.size()).find_first_not_of(' ') == std::string_view::npos,
            "plain text: more than the outer spaces removed");
    // Saved, the text ends in CR LF, which loading keeps.
    Require(PlainTextFromFile(TextFileBytes(text)) == text + "\r\n",
            "plain text: a saved text loads differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = AsBytes(data, size);
    const std::string text = PlainTextFromFile(bytes);
    CheckLoadedText(bytes, text);

    const MachineState start = StartMachine(HashBytes(bytes));
    ProgramState state;
    state.Machine = start;
    state.Machine.PositionsChanged = nullptr;
    state.Console.LoadedText = text;
    state.Console.Operation = FileOperation::PlaybackReady;
    state.Console.Playback = PlaybackMode::Fast;
    while (!PlayFastSlice(state, std::chrono::seconds(1))) {
    }
    Require(state.Console.LoadedText.empty(), "plain text: playback left text unplayed");

    // The same letters typed one at a time on the start machine.
    MachineState typed = start;
    typed.PositionsChanged = nullptr;
    std::string plain;
    std::string cipher;
    for (char c : text) {
        const char letter = PlayedLetter(c, false);
        if (letter == '\0') continue;
        plain += letter;
        cipher += IndexToChar(EncipherIndex(typed, static_cast<LetterIndex>(letter - 'A')));
    }
    Require(state.Console.PlainRaw == plain, "plain text: played letters differ from the text's");
    Require(state.Console.CipherRaw == cipher, "plain text: playback enciphers differently");
    RequireSame(state.Machine, typed, "plain text: playback leaves other positions");

    // The start machine is a true rotor machine: the output deciphers to the input.
    MachineState deciphering = start;
    deciphering.PositionsChanged = nullptr;
    std::string deciphered;
    for (char c : cipher) {
        deciphered += IndexToChar(EncipherIndex(deciphering, static_cast<LetterIndex>(c - 'A')));
    }
    Require(deciphered == plain, "plain text: the output does not decipher to the text");
    return 0;
}
