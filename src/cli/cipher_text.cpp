#include "cli/cipher_text.h"

#include <algorithm>

#include "console/playback.h"
#include "core/batch.h"

namespace vexmal::cli {
namespace {

constexpr std::size_t kChunkBytes = 1 << 20;
constexpr std::size_t kNever = static_cast<std::size_t>(-1);

}  // namespace

std::size_t LettersPerLine(const TextLayout& layout) {
    if (layout.Width <= 0) return 0;
    if (layout.GroupSize <= 0) return static_cast<std::size_t>(layout.Width);
    const int groupsPerLine = std::max(1, (layout.Width + 1) / (layout.GroupSize + 1));
    return static_cast<std::size_t>(groupsPerLine) * static_cast<std::size_t>(layout.GroupSize);
}

// A count that is never reached stands for "no groups" and "one line".
GroupedWriter::GroupedWriter(const TextLayout& layout)
    : groupSize_(layout.GroupSize > 0 ? static_cast<std::size_t>(layout.GroupSize) : kNever),
      lineLetters_(LettersPerLine(layout) > 0 ? LettersPerLine(layout) : kNever) {}

void GroupedWriter::Append(const std::uint8_t* letters, std::size_t count, std::string& out) {
    // At most one separator goes before each letter.
    const std::size_t start = out.size();
    out.resize(start + 2 * count);
    char* at = out.data() + start;
    // Run by run: the letters up to the next group or line end, then one separator.
    for (std::size_t n = 0; n < count;) {
        if (started_) {
            if (inLine_ == lineLetters_) {
                *at++ = '\n';
                inLine_ = 0;
                inGroup_ = 0;
            } else if (inGroup_ == groupSize_) {
                *at++ = ' ';
                inGroup_ = 0;
            }
        }
        const std::size_t run =
            std::min({count - n, groupSize_ - inGroup_, lineLetters_ - inLine_});
        for (std::size_t k = 0; k < run; ++k) at[k] = static_cast<char>('A' + letters[n + k]);
        at += run;
        n += run;
        inGroup_ += run;
        inLine_ += run;
        started_ = true;
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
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
