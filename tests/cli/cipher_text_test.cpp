// The command line's text paths: the letter filter and the grouped writer, each way they run.

#include "cli/cipher_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vexmal::cli {
namespace {

// The kernels this processor has.
std::vector<VectorKernel> Ways() {
    std::vector<VectorKernel> ways;
    for (VectorKernel kernel : {VectorKernel::Portable, VectorKernel::Ssse3, VectorKernel::Avx2}) {
        if (VectorKernelAvailable(kernel)) ways.push_back(kernel);
    }
    return ways;
}

TEST(LetterFilter, KeepsWhatThePlayedTableKeepsOnAnyBytes) {
    std::mt19937 random(9);
    for (bool spaceAsX : {false, true}) {
        const std::array<std::uint8_t, 256> played = PlayedLetterTable(spaceAsX);
        for (int trial = 0; trial < 300; ++trial) {
            // Every byte value, then runs of letters, so that whole blocks are kept or dropped.
            std::vector<std::uint8_t> bytes(trial < 60 ? trial : random() % 3000);
            for (std::size_t n = 0; n < bytes.size(); ++n) {
                bytes[n] = static_cast<std::uint8_t>(trial % 3 == 0 ? n : random());
                if (trial % 3 == 1 && random() % 4 != 0) bytes[n] = 'a' + random() % 26;
            }
            std::vector<std::uint8_t> expected;
            for (std::uint8_t byte : bytes) {
                if (played[byte] != kSkipped) expected.push_back(played[byte]);
            }
            for (VectorKernel kernel : Ways()) {
                std::vector<std::uint8_t> letters(bytes.size() + LetterFilter::kRoomAfter);
                const std::size_t kept =
                    LetterFilter(spaceAsX, kernel).Keep(bytes.data(), bytes.size(), letters.data());
                letters.resize(kept);
                ASSERT_EQ(letters, expected)
                    << trial << " " << spaceAsX << " " << static_cast<int>(kernel);
            }
        }
    }
}

// The layout as its definition reads: a line feed before each line's first letter but the
// first, else a blank before each group's first, and one at the end.
std::string LaidOut(const std::vector<std::uint8_t>& letters, const TextLayout& layout) {
    const std::size_t line = LettersPerLine(layout);
    const std::size_t group = layout.GroupSize > 0 ? static_cast<std::size_t>(layout.GroupSize) : 0;
    std::string text;
    for (std::size_t n = 0; n < letters.size(); ++n) {
        const std::size_t inLine = line > 0 ? n % line : n;
        if (n > 0 && line > 0 && inLine == 0) {
            text += '\n';
        } else if (n > 0 && group > 0 && inLine % group == 0) {
            text += ' ';
        }
        text += static_cast<char>('A' + letters[n]);
    }
    return letters.empty() ? text : text + '\n';
}

TEST(GroupedWriter, LaysOutAnyLayoutWhateverThePieces) {
    std::mt19937 random(4);
    for (int trial = 0; trial < 400; ++trial) {
        const TextLayout layout = trial == 0 ? TextLayout{}
                                             : TextLayout{static_cast<int>(random() % 13) - 1,
                                                          static_cast<int>(random() % 140) - 1};
        std::vector<std::uint8_t> letters(random() % 4000);
        for (auto& letter : letters) letter = static_cast<std::uint8_t>(random() % 26);
        const std::string expected = LaidOut(letters, layout);
        for (VectorKernel kernel : Ways()) {
            GroupedWriter writer(layout, kernel);
            std::string text;
            for (std::size_t n = 0; n < letters.size();) {
                // Pieces of a few letters up to many periods of lines.
                const std::size_t piece =
                    std::min<std::size_t>(letters.size() - n, random() % (trial % 2 ? 40 : 2500));
                writer.Append(letters.data() + n, piece, text);
                n += piece;
            }
            writer.Finish(text);
            ASSERT_EQ(text, expected) << trial << " groups " << layout.GroupSize << " width "
                                      << layout.Width << " kernel " << static_cast<int>(kernel);
        }
    }
}

}  // namespace
}  // namespace vexmal::cli
