#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/machine.h"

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
    explicit GroupedWriter(const TextLayout& layout);
    void Append(const std::uint8_t* letters, std::size_t count, std::string& out);
    // The same into a buffer of MaxAppended(count) chars at least; returns the end written.
    char* Append(const std::uint8_t* letters, std::size_t count, char* at);
    // At most one separator before each letter, and room for the last 8-byte write.
    static constexpr std::size_t MaxAppended(std::size_t count) { return 2 * count + 8; }
    // A text ends with a line feed; no letters give no text at all.
    void Finish(std::string& out) const {
        if (started_) out += '\n';
    }

  private:
    std::size_t groupSize_;
    std::size_t lineLetters_;
    std::size_t inGroup_ = 0;
    std::size_t inLine_ = 0;
    bool started_ = false;
};

// The letter index each byte of a text plays as, or kSkipped.
inline constexpr std::uint8_t kSkipped = 0xFF;
std::array<std::uint8_t, 256> PlayedLetterTable(bool spaceAsX);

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
