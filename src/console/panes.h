#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/machine.h"
#include "state/console_state.h"

namespace vexmal {

// A pane shows 9 lines of 24 characters.
constexpr int kPaneLineLength = 24;
constexpr int kPaneLines = 9;
constexpr int kPaneWindowLength = kPaneLineLength * kPaneLines;

enum class PaneSide { Plain, Cypher };

// One side of the panes: the grouped display, the raw letters, the group counter and scroll bar.
struct PaneText {
    std::string& Display;
    std::string& Raw;
    std::int16_t& GroupCount;
    PaneScroll& Scroll;
    std::uint32_t& Rewrites;
};

PaneText Side(ConsoleState& console, PaneSide side);

// Appends one letter to one side: groups of five with both options off; with the side's option
// on, X is written as a space and a space follows every 23 characters. The scroll bar follows
// the end of the text.
void AppendToSide(PaneText side, const std::string& letter, bool xAsSpace);

// Appends CurrentPlainLetter to the plaintext side and CurrentCipherLetter to the output side.
void AppendToPanes(ConsoleState& console);

// The scroll bar after the text grew to the given length.
PaneScroll ScrollFollowingEnd(std::size_t textLength, PaneScroll scroll);
// The scroll bar's enabled state (and value) as a redraw of the pane leaves it.
PaneScroll ScrollAfterRefresh(std::size_t textLength, PaneScroll scroll);
// The 216 characters a pane shows from line `value`.
std::string PaneWindowText(const std::string& display, int value);

// What a pane shows of its side: with the side's space/X option on, the words as typed (the raw
// text, which is also what is saved then), broken between words; otherwise the display text
// in lines of 24.
struct PaneView {
    const std::string& Text;
    bool BreakAtWords;
};
PaneView ShownText(const ConsoleState& console, PaneSide side);

// Where the lines of a text broken between words begin. Lines hold 24 characters; a line ends
// after its last space instead, so that words stay whole, and only a run of 24 characters without
// a space is cut. Each line's start depends only on the 25 characters from the line before it, so
// a text that only grew is brought up to date from its last line: typing into a long text costs
// the new letters, not the text's length.
class PaneLineBreaks {
  public:
    // Brings the starts up to date with `text`. `rewrites` counts the changes to the text other
    // than appending (see PaneText): when it moved, or the text is another one or shorter, the
    // whole text is scanned again.
    void Follow(const std::string& text, std::uint32_t rewrites);
    const std::vector<std::size_t>& Starts() const { return starts_; }

  private:
    void ScanFrom(const std::string& text, std::size_t start);

    const std::string* text_ = nullptr;
    std::uint32_t rewrites_ = 0;
    std::size_t scannedLength_ = 0;
    std::vector<std::size_t> starts_;
};

// How a pane breaks a text into the lines it shows: in lines of 24, or with breakAtWords (a
// space/X option on) between words as PaneLineBreaks says. Lines of 24 are counted, not scanned:
// a pane's long text costs nothing per letter typed.
class PaneLines {
  public:
    // Scans the whole text when broken between words.
    PaneLines(const std::string& text, bool breakAtWords);
    // Broken between words at breaks kept up to date with the text.
    PaneLines(const std::string& text, const PaneLineBreaks& breaks);
    PaneLines(std::string&& text, bool breakAtWords) = delete;  // it keeps a reference
    PaneLines(const PaneLines&) = delete;  // a copy would point into the original's breaks
    PaneLines& operator=(const PaneLines&) = delete;

    std::size_t Count() const;
    // The line as the pane shows it: the space a line was broken at is not shown.
    std::string Line(std::size_t line) const;

  private:
    const std::string& text_;
    bool breakAtWords_;
    PaneLineBreaks ownBreaks_;
    const std::vector<std::size_t>& starts_;  // where each line begins, when broken between words
};

// Removes the last letter (or a trailing grouping space and the letter before it) from one side.
// Returns false when the side was empty. The raw text loses the same letter, so that a saved raw
// text never holds letters the operator deleted.
bool BackspaceSide(PaneText side);

// Effacer: empties one side.
void ClearSide(PaneText side);

// The noise stirred into the pool: every key's character code, and the pointer position.
void MixKeyCode(ConsoleState& console, std::uint8_t code);
void MixPointer(ConsoleState& console, int x, int y);

// Fills the pool once from the operating system's random source, so that a random key made
// before any noise was stirred in is not the same on every run. Returns false if no source
// answered (the pool then stays as it was).
bool SeedEntropyPool(ConsoleState& console);

}  // namespace vexmal
