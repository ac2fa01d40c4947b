#include "cli/cipher_text.h"

#include <algorithm>

#include "console/playback.h"
#include "core/batch.h"

namespace vexmal::cli {
namespace {

constexpr std::size_t kChunkBytes = 1 << 20;

}  // namespace

std::size_t LettersPerLine(const TextLayout& layout) {
    if (layout.Width <= 0) return 0;
    if (layout.GroupSize <= 0) return static_cast<std::size_t>(layout.Width);
    const int groupsPerLine = std::max(1, (layout.Width + 1) / (layout.GroupSize + 1));
    return static_cast<std::size_t>(groupsPerLine) * static_cast<std::size_t>(layout.GroupSize);
}

GroupedWriter::GroupedWriter(const TextLayout& layout)
    : groupSize_(static_cast<std::size_t>(std::max(0, layout.GroupSize))),
      lineLetters_(LettersPerLine(layout)) {}

void GroupedWriter::Append(const std::uint8_t* letters, std::size_t count, std::string& out) {
    for (std::size_t n = 0; n < count; ++n, ++written_) {
        if (written_ > 0) {
            if (lineLetters_ != 0 && written_ % lineLetters_ == 0) {
                out += '\n';
            } else if (groupSize_ != 0 && written_ % groupSize_ == 0) {
                out += ' ';
            }
        }
        out += static_cast<char>('A' + letters[n]);
    }
}

std::array<std::uint8_t, 256> PlayedLetterTable(bool spaceAsX) {
    std::array<std::uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char letter = PlayedLetter(static_cast<char>(byte), spaceAsX);
        table[byte] = letter == '\0' ? kSkipped : static_cast<std::uint8_t>(letter - 'A');
    }
    return table;
}

bool EncipherStreams(MachineState& machine, const std::vector<std::FILE*>& inputs,
                     std::FILE* output, const EncipherOptions& options, int& failedInput) {
    const std::array<std::uint8_t, 256> played = PlayedLetterTable(options.SpaceAsX);
    GroupedWriter writer(options.Layout);
    std::vector<std::uint8_t> bytes(kChunkBytes);
    std::vector<std::uint8_t> letters(kChunkBytes);
    std::vector<std::uint8_t> lamps(kChunkBytes);
    std::string text;
    text.reserve(2 * kChunkBytes + 2);

    for (std::size_t n = 0; n < inputs.size(); ++n) {
        std::FILE* input = inputs[n];
        for (;;) {
            const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), input);
            std::size_t kept = 0;
            for (std::size_t at = 0; at < got; ++at) {
                const std::uint8_t letter = played[bytes[at]];
                letters[kept] = letter;
                kept += letter != kSkipped;
            }
            EncipherBatch(machine, letters.data(), lamps.data(), kept);
            text.clear();
            writer.Append(lamps.data(), kept, text);
            if (std::fwrite(text.data(), 1, text.size(), output) != text.size()) {
                failedInput = -1;
                return false;
            }
            if (got < bytes.size()) break;
        }
        if (std::ferror(input)) {
            failedInput = static_cast<int>(n);
            return false;
        }
    }
    text.clear();
    writer.Finish(text);
    const bool written =
        std::fwrite(text.data(), 1, text.size(), output) == text.size() && std::fflush(output) == 0;
    if (!written) failedInput = -1;
    return written;
}

}  // namespace vexmal::cli
