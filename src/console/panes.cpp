/*
 * Keeps the console's plain and cipher texts as letters are appended, deleted or cleared, and
 * works out which lines a pane shows of them. Side bundles references to one side's fields, so
 * functions taking a PaneText by value still change the console itself. Edits other than appending
 * raise Rewrites, by which PaneLineBreaks knows that its line starts no longer hold. The remaining
 * functions fill and stir the console's entropy pool.
 */
#include "console/panes.h"

#include <random>

#include "core/letters.h"

namespace vexmal {

PaneText Side(ConsoleState& console, PaneSide side) {
    if (side == PaneSide::Plain) {
        return {console.PlainDisplay, console.PlainRaw, console.PlainGroupCount,
                console.PlainScroll, console.PlainRewrites};
    }
    return {console.CipherDisplay, console.CipherRaw, console.CipherGroupCount,
            console.CipherScroll, console.CipherRewrites};
}

// Only full lines count. At 216 characters there are 9, so Maximum becomes 9 and Value is raised
// to at least 1, which leaves an empty last line for the next letter. A Value already further down
// is kept.
PaneScroll ScrollFollowingEnd(std::size_t textLength, PaneScroll scroll) {
    const int completeLines = static_cast<int>(textLength / kPaneLineLength);
    if (completeLines >= kPaneLines) {
        scroll.Maximum = completeLines;
        scroll.Enabled = true;
    } else {
        scroll.Maximum = kPaneLines - 1;
        scroll.Value = 0;
        scroll.Enabled = false;
    }
    if (scroll.Value < scroll.Maximum - (kPaneLines - 1)) {
        scroll.Value = scroll.Maximum - (kPaneLines - 1);
    }
    return scroll;
}

// Unlike ScrollFollowingEnd this leaves Maximum alone, and moves Value only when fewer than nine
// full lines remain.
PaneScroll ScrollAfterRefresh(std::size_t textLength, PaneScroll scroll) {
    if (textLength / kPaneLineLength >= static_cast<std::size_t>(kPaneLines)) {
        scroll.Enabled = true;
    } else {
        scroll.Value = 0;
        scroll.Enabled = false;
    }
    return scroll;
}

std::string PaneWindowText(const std::string& display, int value) {
    const std::size_t start = static_cast<std::size_t>(value < 0 ? 0 : value) * kPaneLineLength;
    if (start >= display.size()) return {};
    return display.substr(start, kPaneWindowLength);
}

// The view refers to the console's own string, so it must not outlive the console.
PaneView ShownText(const ConsoleState& console, PaneSide side) {
    if (side == PaneSide::Plain) {
        return console.XasSpaceChecked ? PaneView{console.PlainRaw, true}
                                       : PaneView{console.PlainDisplay, false};
    }
    return console.SpaceasXChecked ? PaneView{console.CipherRaw, true}
                                   : PaneView{console.CipherDisplay, false};
}

void PaneLineBreaks::Follow(const std::string& text, std::uint32_t rewrites) {
    std::size_t from = 0;
    // The text is recognised by its address, so an edit in place shows only through rewrites or a
    // shorter length.
    if (&text != text_ || rewrites != rewrites_ || text.size() < scannedLength_) {
        text_ = &text;
        rewrites_ = rewrites;
        starts_.clear();
    } else if (text.size() == scannedLength_) {
        return;
    } else if (!starts_.empty()) {
        // The last line was ended by the end of the text; every line before it by its own
        // characters, which appending left as they were.
        from = starts_.back();
        starts_.pop_back();
    }
    ScanFrom(text, from);
    scannedLength_ = text.size();
}

// With a space at index 20, the first line's search goes back from 24 to 20 and the next line
// starts at 21. A space at 24 itself allows a full line of 24 letters. If the search reaches the
// start, the line is cut at 24, so each pass moves forward and the loop ends.
void PaneLineBreaks::ScanFrom(const std::string& text, std::size_t start) {
    constexpr std::size_t kLength = kPaneLineLength;
    while (start < text.size()) {
        starts_.push_back(start);
        std::size_t next = start + kLength;
        if (next < text.size()) {
            // The last space within the line, or just after it, ends the line; the search
            // stays within the line, so that a text without spaces costs no more than one
            // with them.
            std::size_t space = next;
            while (space > start && text[space] != ' ') --space;
            if (space > start) next = space + 1;
        }
        start = next;
    }
}

// starts_ refers to the vector inside ownBreaks_, so ownBreaks_ must stay declared before it;
// Follow then fills that same vector.
PaneLines::PaneLines(const std::string& text, bool breakAtWords)
    : text_(text), breakAtWords_(breakAtWords), starts_(ownBreaks_.Starts()) {
    if (breakAtWords_) ownBreaks_.Follow(text_, 0);
}

// The breaks must already have followed this very text, and both must outlive this object.
PaneLines::PaneLines(const std::string& text, const PaneLineBreaks& breaks)
    : text_(text), breakAtWords_(true), starts_(breaks.Starts()) {}

std::size_t PaneLines::Count() const {
    if (breakAtWords_) return starts_.size();
    // Rounds up, so that 25 characters make 2 lines and an empty text none.
    return (text_.size() + kPaneLineLength - 1) / kPaneLineLength;
}

std::string PaneLines::Line(std::size_t line) const {
    if (line >= Count()) return {};
    if (!breakAtWords_) return text_.substr(line * kPaneLineLength, kPaneLineLength);
    const std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
    std::string shown = text_.substr(starts_[line], end - starts_[line]);
    // Only the one space at the break is dropped; the last line was not broken and keeps a space
    // at its end.
    if (line + 1 < starts_.size() && !shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown;
}

void AppendToSide(PaneText side, const std::string& letter, bool xAsSpace) {
    // The space is written before the sixth letter and not after the fifth, so a finished group
    // has no space behind it until typing goes on.
    if (side.GroupCount == 5 && !xAsSpace) {
        side.Display += ' ';
        side.GroupCount = 0;
    }
    // 23 characters and the space fill one pane line of 24.
    if (side.GroupCount == 23 && xAsSpace) {
        side.Display += ' ';
        side.GroupCount = 0;
    }
    ++side.GroupCount;
    // A count above 5 is left over when the option is switched off within a longer group: 12
    // becomes 13 here and restarts at 0.
    if (side.GroupCount > 5 && !xAsSpace) side.GroupCount = 0;
    const std::string shown = (letter == "X" && xAsSpace) ? std::string(" ") : letter;
    side.Display += shown;
    side.Raw += shown;
    side.Scroll = ScrollFollowingEnd(side.Display.size(), side.Scroll);
}

void AppendToPanes(ConsoleState& console) {
    AppendToSide(Side(console, PaneSide::Plain), console.CurrentPlainLetter,
                 console.XasSpaceChecked);
    AppendToSide(Side(console, PaneSide::Cypher), console.CurrentCipherLetter,
                 console.SpaceasXChecked);
}

// In groups of five, "ABCDE F" first becomes "ABCDE " and then "ABCD", as the trailing space goes
// together with its letter. Raw loses one letter each time.
bool BackspaceSide(PaneText side) {
    if (side.Display.empty()) return false;
    const bool trailingSpace = side.Display.back() == ' ';
    side.Display.erase(side.Display.size() - (trailingSpace && side.Display.size() >= 2 ? 2 : 1));
    if (!side.Raw.empty()) side.Raw.pop_back();
    // Without this, deleting a letter and typing another would leave the length as it was, and
    // PaneLineBreaks would take the text for unchanged.
    ++side.Rewrites;
    side.GroupCount = DecrementWrap(side.GroupCount, 5);
    side.Scroll = ScrollAfterRefresh(side.Display.size(), side.Scroll);
    return true;
}

void ClearSide(PaneText side) {
    side.Display.clear();
    side.Raw.clear();
    side.GroupCount = 0;
    ++side.Rewrites;
}

void MixKeyCode(ConsoleState& console, std::uint8_t code) {
    // XOR stirs the code into the byte already there, so earlier noise still counts.
    console.EntropyPool[console.EntropyIndex] ^= code;
    ++console.EntropyIndex;  // wraps at 256
}

// x and y go into two successive bytes, each reduced to its low eight bits: 300 gives 44. Each
// byte also takes in the one before it, except byte 0, which has none.
void MixPointer(ConsoleState& console, int x, int y) {
    for (int coordinate : {x, y}) {
        const std::uint8_t i = console.EntropyIndex;
        console.EntropyPool[i] ^= static_cast<std::uint8_t>(coordinate & 0xFF);
        if (i > 0) console.EntropyPool[i] ^= console.EntropyPool[i - 1];
        ++console.EntropyIndex;
    }
}

}  // namespace vexmal

namespace vexmal {

// Each value fills four bytes, lowest first, so the pool's size must be a multiple of four.
// random_device reports failure by throwing, which becomes false here.
bool SeedEntropyPool(ConsoleState& console) {
    try {
        std::random_device source;
        for (std::size_t i = 0; i < console.EntropyPool.size(); i += 4) {
            const unsigned value = source();
            for (std::size_t b = 0; b < 4; ++b) {
                console.EntropyPool[i + b] = static_cast<std::uint8_t>(value >> (8 * b));
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace vexmal
