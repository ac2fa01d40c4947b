#include "cli/cipher_text.h"

#include <algorithm>
#include <cstring>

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

namespace {

// Letters 0..25 as 'A'..'Z'. Eight at a time, as one word: no byte of a letter index carries into
// the next when 'A' is added to each. Writes up to 8 bytes from at whatever the run.
char* PutLetters(const std::uint8_t* letters, std::size_t run, std::size_t readable, char* at) {
    if (run <= 8 && readable >= 8) {
        std::uint64_t word;
        std::memcpy(&word, letters, 8);
        word += 0x4141414141414141u;
        std::memcpy(at, &word, 8);
        return at + run;
    }
    for (std::size_t k = 0; k < run; ++k) at[k] = static_cast<char>('A' + letters[k]);
    return at + run;
}

}  // namespace

void GroupedWriter::Append(const std::uint8_t* letters, std::size_t count, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + MaxAppended(count));
    char* end = Append(letters, count, out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

char* GroupedWriter::Append(const std::uint8_t* letters, std::size_t count, char* at) {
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
        at = PutLetters(letters + n, run, count - n, at);
        n += run;
        inGroup_ += run;
        inLine_ += run;
        started_ = true;
    }
    return at;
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
    std::vector<char> text(GroupedWriter::MaxAppended(kChunkBytes));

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
            const std::size_t length = static_cast<std::size_t>(
                writer.Append(lamps.data(), kept, text.data()) - text.data());
            if (std::fwrite(text.data(), 1, length, output) != length) {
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
    std::string last;
    writer.Finish(last);
    const bool written =
        std::fwrite(last.data(), 1, last.size(), output) == last.size() && std::fflush(output) == 0;
    if (!written) failedInput = -1;
    return written;
}

}  // namespace vexmal::cli
