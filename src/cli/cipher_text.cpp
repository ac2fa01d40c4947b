#include "cli/cipher_text.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "console/playback.h"
#include "core/batch.h"

#if defined(__x86_64__) || defined(__i386__)
#define VEXMAL_TEXT_X86 1
#include <immintrin.h>
#define VEXMAL_SSSE3 __attribute__((target("ssse3")))
#define VEXMAL_AVX2 __attribute__((target("avx2")))
#endif

namespace vexmal::cli {
namespace {

// Large enough that a read or a write costs little per byte, small enough that the chunk's
// buffers stay in the processor's cache from the read to the write.
constexpr std::size_t kChunkBytes = 1 << 16;
constexpr std::size_t kNever = static_cast<std::size_t>(-1);
// A layout's period of lines is laid out by the vector kernels when it is no longer than this.
constexpr std::size_t kLongestPeriod = 4096;

}  // namespace

std::size_t LettersPerLine(const TextLayout& layout) {
    if (layout.Width <= 0) return 0;
    if (layout.GroupSize <= 0) return static_cast<std::size_t>(layout.Width);
    const int groupsPerLine = std::max(1, (layout.Width + 1) / (layout.GroupSize + 1));
    return static_cast<std::size_t>(groupsPerLine) * static_cast<std::size_t>(layout.GroupSize);
}

// A count that is never reached stands for "no groups" and "one line".
GroupedWriter::GroupedWriter(const TextLayout& layout, VectorKernel kernel)
    : groupSize_(layout.GroupSize > 0 ? static_cast<std::size_t>(layout.GroupSize) : kNever),
      lineLetters_(LettersPerLine(layout) > 0 ? LettersPerLine(layout) : kNever),
      kernel_(kernel) {
    if (kernel == VectorKernel::Portable || lineLetters_ == kNever) return;
    // A line: its groups parted by blanks, then a line feed.
    const std::size_t group = std::min(groupSize_, lineLetters_);
    const std::size_t lineBytes = lineLetters_ + lineLetters_ / group;
    const std::size_t bytes = lineBytes * (32 / std::gcd(lineBytes, std::size_t{32}));
    if (bytes > kLongestPeriod) return;
    period_.Letters = bytes / lineBytes * lineLetters_;
    period_.From.assign(bytes / 16, 0);
    period_.Shuffle.assign(bytes, 0);
    period_.Added.assign(bytes, 0);
    for (std::size_t byte = 0; byte < bytes; ++byte) {
        const std::size_t line = byte / lineBytes, column = byte % lineBytes;
        const std::size_t inGroup = column % (group + 1);
        const std::size_t letter = line * lineLetters_ + column / (group + 1) * group + inGroup;
        if (column == lineBytes - 1 || inGroup == group) {
            period_.Shuffle[byte] = 0x80;  // the shuffle's zero
            period_.Added[byte] = column == lineBytes - 1 ? '\n' : ' ';
            continue;
        }
        // A block's letters follow one another, at most 16 of them from its first.
        const std::size_t block = byte / 16 * 16;
        if (std::all_of(&period_.Shuffle[block], &period_.Shuffle[byte],
                        [](std::uint8_t shuffle) { return shuffle == 0x80; })) {
            period_.From[byte / 16] = static_cast<std::uint32_t>(letter);
        }
        period_.Shuffle[byte] = static_cast<std::uint8_t>(letter - period_.From[byte / 16]);
        period_.Added[byte] = 'A';
    }
}

namespace {

// Letters 0..25 as 'A'..'Z'. Eight at a time, as one word: no byte of a letter index carries into
// the next when 'A' is added to each. Writes up to 8 bytes past the run where 8 letters can be
// read from the last word's start.
char* PutLetters(const std::uint8_t* letters, std::size_t run, std::size_t readable, char* at) {
    std::size_t k = 0;
    for (; k < run && k + 8 <= readable; k += 8) {
        std::uint64_t word;
        std::memcpy(&word, letters + k, 8);
        word += 0x4141414141414141u;
        std::memcpy(at + k, &word, 8);
    }
    for (; k < run; ++k) at[k] = static_cast<char>('A' + letters[k]);
    return at + run;
}

#ifdef VEXMAL_TEXT_X86
VEXMAL_SSSE3 __m128i Load16(const void* bytes) {
    return _mm_loadu_si128(static_cast<const __m128i*>(bytes));
}

// Whole periods of lines, 16 or 32 bytes a register; returns the letters laid out, leaving more
// than a period and the 16 letters the last block may read past it.
template <typename Period>
VEXMAL_SSSE3 std::size_t AppendPeriods16(const std::uint8_t* letters, std::size_t count,
                                         const Period& period, char*& at) {
    std::size_t n = 0;
    for (; count - n >= period.Letters + 16; n += period.Letters) {
        for (std::size_t block = 0; block < period.From.size(); ++block, at += 16) {
            const __m128i laid = _mm_shuffle_epi8(Load16(letters + n + period.From[block]),
                                                  Load16(&period.Shuffle[block * 16]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                             _mm_add_epi8(laid, Load16(&period.Added[block * 16])));
        }
    }
    return n;
}

template <typename Period>
VEXMAL_AVX2 std::size_t AppendPeriods32(const std::uint8_t* letters, std::size_t count,
                                        const Period& period, char*& at) {
    std::size_t n = 0;
    for (; count - n >= period.Letters + 16; n += period.Letters) {
        for (std::size_t block = 0; block < period.From.size(); block += 2, at += 32) {
            const __m256i from = _mm256_loadu2_m128i(
                reinterpret_cast<const __m128i*>(letters + n + period.From[block + 1]),
                reinterpret_cast<const __m128i*>(letters + n + period.From[block]));
            const __m256i laid = _mm256_shuffle_epi8(
                from,
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&period.Shuffle[block * 16])));
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(at),
                _mm256_add_epi8(laid, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                          &period.Added[block * 16]))));
        }
    }
    return n;
}
#endif

}  // namespace

void GroupedWriter::Append(const std::uint8_t* letters, std::size_t count, std::string& out) {
    const std::size_t start = out.size();
    out.resize(start + MaxAppended(count));
    char* end = Append(letters, count, out.data() + start);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

char* GroupedWriter::AppendRuns(const std::uint8_t* letters, std::size_t count, bool toLineEnd,
                                std::size_t& taken, char* at) {
    // Run by run: a blank before a group's first letter, the letters up to the next group or line
    // end, a line feed after a line's last.
    std::size_t n = 0;
    while (n < count && !(toLineEnd && inLine_ == 0 && n > 0)) {
        if (inGroup_ == groupSize_) {
            *at++ = ' ';
            inGroup_ = 0;
        }
        const std::size_t run =
            std::min({count - n, groupSize_ - inGroup_, lineLetters_ - inLine_});
        at = PutLetters(letters + n, run, count - n, at);
        n += run;
        inGroup_ += run;
        inLine_ += run;
        if (inLine_ == lineLetters_) {
            *at++ = '\n';
            inLine_ = 0;
            inGroup_ = 0;
        }
    }
    taken = n;
    return at;
}

char* GroupedWriter::Append(const std::uint8_t* letters, std::size_t count, char* at) {
    std::size_t n = 0;
#ifdef VEXMAL_TEXT_X86
    if (period_.Letters > 0 && count >= period_.Letters + 16) {
        if (inLine_ > 0) at = AppendRuns(letters, count, true, n, at);
        n += kernel_ == VectorKernel::Avx2 ? AppendPeriods32(letters + n, count - n, period_, at)
                                           : AppendPeriods16(letters + n, count - n, period_, at);
    }
#endif
    std::size_t taken = 0;
    return AppendRuns(letters + n, count - n, false, taken, at);
}

std::array<std::uint8_t, 256> PlayedLetterTable(bool spaceAsX) {
    std::array<std::uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const char letter = PlayedLetter(static_cast<char>(byte), spaceAsX);
        table[byte] = letter == '\0' ? kSkipped : static_cast<std::uint8_t>(letter - 'A');
    }
    return table;
}

LetterFilter::LetterFilter(bool spaceAsX, VectorKernel kernel)
    : played_(PlayedLetterTable(spaceAsX)), spaceAsX_(spaceAsX), kernel_(kernel) {}

namespace {

// Every byte through the table; a skipped one is written over by the next.
std::size_t KeepByTable(const std::array<std::uint8_t, 256>& played, const std::uint8_t* bytes,
                        std::size_t count, std::uint8_t* letters) {
    std::size_t kept = 0;
    for (std::size_t at = 0; at < count; ++at) {
        const std::uint8_t letter = played[bytes[at]];
        letters[kept] = letter;
        kept += letter != kSkipped;
    }
    return kept;
}

#ifdef VEXMAL_TEXT_X86
// For each set of kept bytes among eight (a bit each), the shuffle that packs them to the front,
// and how many they are.
struct Packing {
    std::array<std::array<std::uint8_t, 8>, 256> Shuffle{};
    std::array<std::uint8_t, 256> Count{};
};
constexpr Packing kPacking = [] {
    Packing packing;
    for (int kept = 0; kept < 256; ++kept) {
        std::uint8_t count = 0;
        for (std::uint8_t bit = 0; bit < 8; ++bit) {
            if (kept & (1 << bit)) packing.Shuffle[kept][count++] = bit;
        }
        packing.Count[kept] = count;
    }
    return packing;
}();

// A letter is a byte whose bit 5 cleared gives 'A'..'Z' (the capitals and the small letters, and
// no other byte); with spaceAsX a blank plays as X. The kept letter indexes of each half of 16
// bytes are packed to its front and written as 8 bytes.
template <bool spaceAsX>
VEXMAL_SSSE3 std::size_t KeepByShuffles(const std::uint8_t* bytes, std::size_t count,
                                        std::uint8_t* letters) {
    std::size_t kept = 0;
    const __m128i high = _mm_set1_epi64x(0x0808080808080808);
    for (std::size_t at = 0; at + 16 <= count; at += 16) {
        const __m128i text = Load16(bytes + at);
        __m128i index = _mm_sub_epi8(_mm_and_si128(text, _mm_set1_epi8(~0x20)), _mm_set1_epi8('A'));
        __m128i keep = _mm_cmpeq_epi8(_mm_min_epu8(index, _mm_set1_epi8(25)), index);
        if constexpr (spaceAsX) {
            const __m128i blank = _mm_cmpeq_epi8(text, _mm_set1_epi8(' '));
            index = _mm_or_si128(_mm_andnot_si128(blank, index),
                                 _mm_and_si128(blank, _mm_set1_epi8('X' - 'A')));
            keep = _mm_or_si128(keep, blank);
        }
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(keep));
        const unsigned first = mask & 0xFF, second = mask >> 8;
        const __m128i shuffle = _mm_unpacklo_epi64(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPacking.Shuffle[first].data())),
            _mm_add_epi8(high, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(
                                   kPacking.Shuffle[second].data()))));
        const __m128i packed = _mm_shuffle_epi8(index, shuffle);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(letters + kept), packed);
        kept += kPacking.Count[first];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(letters + kept),
                         _mm_unpackhi_epi64(packed, packed));
        kept += kPacking.Count[second];
    }
    return kept;
}
#endif

}  // namespace

std::size_t LetterFilter::Keep(const std::uint8_t* bytes, std::size_t count,
                               std::uint8_t* letters) const {
    std::size_t kept = 0;
    std::size_t done = 0;
#ifdef VEXMAL_TEXT_X86
    if (kernel_ != VectorKernel::Portable) {  // AVX2 runs the SSSE3 code
        kept = spaceAsX_ ? KeepByShuffles<true>(bytes, count, letters)
                         : KeepByShuffles<false>(bytes, count, letters);
        done = count / 16 * 16;
    }
#endif
    return kept + KeepByTable(played_, bytes + done, count - done, letters + kept);
}

bool EncipherStreams(MachineState& machine, const std::vector<std::FILE*>& inputs,
                     std::FILE* output, const EncipherOptions& options, int& failedInput) {
    const LetterFilter filter(options.SpaceAsX);
    GroupedWriter writer(options.Layout);
    std::vector<std::uint8_t> bytes(kChunkBytes);
    std::vector<std::uint8_t> letters(kChunkBytes + LetterFilter::kRoomAfter);
    std::vector<std::uint8_t> lamps(kChunkBytes);
    std::vector<char> text(GroupedWriter::MaxAppended(kChunkBytes));

    for (std::size_t n = 0; n < inputs.size(); ++n) {
        std::FILE* input = inputs[n];
        for (;;) {
            const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), input);
            const std::size_t kept = filter.Keep(bytes.data(), got, letters.data());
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
