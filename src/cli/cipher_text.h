#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/machine.h"
#include "core/vector_kernel.h"

namespace vexmal::cli {

// How the lamp letters are laid out: groups of GroupSize letters (0 for none) parted by a blank,
// in lines of at most Width characters (0 for one line), broken between groups. A group wider
// than the line stands alone on its line.
struct TextLayout {
    int GroupSize = 5;
    int Width = 60;
};

// Letters per line for a layout; 0 when the text is one line.
std::size_t LettersPerLine(const TextLayout& layout);

// Lays out a stream of letters (0..25) piece by piece, as if it came in one piece.
class GroupedWriter {
  public:
    explicit GroupedWriter(const TextLayout& layout, VectorKernel kernel = FastestVectorKernel());
    void Append(const std::uint8_t* letters, std::size_t count, std::string& out);
    // The same into a buffer of MaxAppended(count) chars at least; returns the end written.
    char* Append(const std::uint8_t* letters, std::size_t count, char* at);
    // At most two separators about each letter, and room for the last 8-byte write.
    static constexpr std::size_t MaxAppended(std::size_t count) { return 2 * count + 8; }
    // A text ends with a line feed; no letters give no text at all.
    void Finish(std::string& out) const {
        if (inLine_ > 0) out += '\n';
    }

  private:
    // Up to the end of the letters, or of the present line when toLineEnd.
    char* AppendRuns(const std::uint8_t* letters, std::size_t count, bool toLineEnd,
                     std::size_t& taken, char* at);

    std::size_t groupSize_;
    std::size_t lineLetters_;
    std::size_t inGroup_ = 0;
    std::size_t inLine_ = 0;  // a line's line feed is written after its last letter
    // Whole lines laid out a 16-byte block at a time by one shuffle of the letters each: for each
    // block, where its letters start among the period's, and for each byte the shuffle and the
    // character added (a separator where the shuffle gives 0). A period is as many lines as make a
    // multiple of 32 bytes; none when the layout has no lines or its period is too long.
    struct Period {
        std::vector<std::uint32_t> From;
        std::vector<std::uint8_t> Shuffle, Added;
        std::size_t Letters = 0;
    };
    Period period_;
    VectorKernel kernel_;
};

// The letter index each byte of a text plays as, or kSkipped.
inline constexpr std::uint8_t kSkipped = 0xFF;
std::array<std::uint8_t, 256> PlayedLetterTable(bool spaceAsX);

// The letters a text plays, as PlayedLetterTable says, kept in order and the rest dropped; with
// the vector kernels, 16 bytes at a time.
class LetterFilter {
  public:
    explicit LetterFilter(bool spaceAsX, VectorKernel kernel = FastestVectorKernel());
    // Writes the played letters of bytes into letters, which has room for count + kRoomAfter;
    // returns how many there are.
    std::size_t Keep(const std::uint8_t* bytes, std::size_t count, std::uint8_t* letters) const;
    static constexpr std::size_t kRoomAfter = 16;

  private:
    std::array<std::uint8_t, 256> played_;
    bool spaceAsX_;
    VectorKernel kernel_;
};

struct EncipherOptions {
    bool SpaceAsX = false;
    TextLayout Layout;
};

// Reads every input to its end in chunks, enciphers its letters with the batch path and writes
// the laid-out lamp letters, so memory stays the same whatever the length. The inputs form one
// text: the machine goes on from one to the next. Returns false when reading an input failed
// (failedInput says which) or when writing failed (failedInput is -1).
bool EncipherStreams(MachineState& machine, const std::vector<std::FILE*>& inputs,
                     std::FILE* output, const EncipherOptions& options, int& failedInput);

}  // namespace vexmal::cli
