/*
 * Tests the console's two text panes with their scroll and line breaks, the noise pool, hit
 * testing on the drawn machine, and key presses. Pane tests put letters straight into the console
 * state through Append, so they choose the cipher letter themselves. Typing tests go through Type
 * on a started machine, where a letter key enciphers and moves the rotors, and a release has to
 * follow before the next key counts. No test shares state with another.
 */
#include "console/panes.h"

#include <gtest/gtest.h>

#include "console/keyboard_layout.h"
#include "console/typing.h"
#include "core/stepping.h"
#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

// AppendToPanes reads the console's current letters, so both are set first.
void Append(ConsoleState& console, const std::string& plain, const std::string& cipher) {
    console.CurrentPlainLetter = plain;
    console.CurrentCipherLetter = cipher;
    AppendToPanes(console);
}

void AppendText(ConsoleState& console, std::string_view letters) {
    for (char c : letters) Append(console, std::string(1, c), std::string(1, c));
}

// The space comes just before a sixth letter, not after the fifth. Twenty letters and three spaces
// take 23 characters; the 21st letter brings the 24th character, a space, and is itself the 25th.
TEST(Panes, GroupsOfFiveAndLinesOfFourGroups) {
    ConsoleState console;
    AppendText(console, "ABCDEF");
    EXPECT_EQ(console.PlainDisplay, "ABCDE F");
    EXPECT_EQ(console.PlainRaw, "ABCDEF");
    AppendText(console, "GHIJKLMNOPQRST");
    EXPECT_EQ(console.PlainDisplay, "ABCDE FGHIJ KLMNO PQRST");
    AppendText(console, "U");
    EXPECT_EQ(console.PlainDisplay.size(), 25u);
    EXPECT_EQ(console.PlainDisplay.substr(24), "U");  // the 21st letter begins line two
}

TEST(Panes, BackspaceSequenceRejoinsTheGroup) {
    ConsoleState console;
    AppendText(console, "ABCDEF");
    // The side refers to the console's own strings and counts, so deleting through it changes the
    // console.
    PaneText plain = Side(console, PaneSide::Plain);
    ASSERT_TRUE(BackspaceSide(plain));
    EXPECT_EQ(console.PlainDisplay, "ABCDE ");
    EXPECT_EQ(console.PlainGroupCount, 0);
    // At a count of 0 the backspace takes the space together with E and sets the count back to 4.
    // Left at 0, the count would let Y join ABCDZ without a space.
    ASSERT_TRUE(BackspaceSide(plain));
    EXPECT_EQ(console.PlainDisplay, "ABCD");
    EXPECT_EQ(console.PlainGroupCount, 4);
    EXPECT_EQ(console.PlainRaw, "ABCD");  // the raw text loses the deleted letters too
    AppendText(console, "Z");
    EXPECT_EQ(console.PlainDisplay, "ABCDZ");
    AppendText(console, "Y");
    EXPECT_EQ(console.PlainDisplay, "ABCDZ Y");
    ConsoleState empty;
    EXPECT_FALSE(BackspaceSide(Side(empty, PaneSide::Plain)));
}

// A plain X is stored as a space in display and raw text alike, and one added space after 23
// characters replaces the groups of five.
TEST(Panes, XAsSpaceKeepsWordsAndBreaksAfter23) {
    ConsoleState console;
    console.XasSpaceChecked = true;
    AppendText(console, "ABXCDEFG");
    EXPECT_EQ(console.PlainDisplay, "AB CDEFG");
    EXPECT_EQ(console.PlainRaw, "AB CDEFG");
    EXPECT_EQ(console.CipherDisplay, "ABXCD EFG");  // the output side groups as usual
    ConsoleState longText;
    longText.XasSpaceChecked = true;
    AppendText(longText, std::string(24, 'A'));
    EXPECT_EQ(longText.PlainDisplay, std::string(23, 'A') + " A");
}

TEST(Panes, SpaceAsXOnTheOutputSide) {
    ConsoleState console;
    console.SpaceasXChecked = true;
    Append(console, "A", "X");
    Append(console, "B", "Q");
    EXPECT_EQ(console.CipherDisplay, " Q");
    EXPECT_EQ(console.CipherRaw, " Q");
    EXPECT_EQ(console.PlainDisplay, "AB");
}

// The window shows nine lines of 24 characters. The first number is the length divided by 24,
// rounded down, and the scroll value is at least that less 8: 290 gives 12 and 4, 215 gives 8 and
// 0.
TEST(Panes, ScrollFollowsTheEndAndTheWindowShows216Characters) {
    PaneScroll scroll;
    EXPECT_EQ(ScrollFollowingEnd(215, scroll), (PaneScroll{8, 0, false}));
    EXPECT_EQ(ScrollFollowingEnd(216, scroll), (PaneScroll{9, 1, true}));
    const PaneScroll scrolledUp{12, 0, true};
    EXPECT_EQ(ScrollFollowingEnd(290, scrolledUp), (PaneScroll{12, 4, true}));
    // A value already past the one the length asks for, 11 against 4, is left alone.
    const PaneScroll scrolledDown{12, 11, true};
    EXPECT_EQ(ScrollFollowingEnd(290, scrolledDown).Value, 11);

    std::string text;
    for (int n = 0; n < 300; ++n) text += static_cast<char>('A' + n % 26);
    EXPECT_EQ(PaneWindowText(text, 0), text.substr(0, 216));
    // Scroll value 4 skips 4 x 24 = 96 characters and leaves 204, less than a full window. Value
    // 20 would start at 480, past the 300, and must give an empty text.
    EXPECT_EQ(PaneWindowText(text, 4), text.substr(96, 204));
    EXPECT_EQ(PaneWindowText(text, 20), "");
    EXPECT_EQ(ScrollAfterRefresh(100, PaneScroll{12, 3, true}), (PaneScroll{12, 0, false}));
}

// The lines a pane shows, joined with '|'.
std::string ShownLines(const std::string& display, bool breakAtWords) {
    const PaneLines lines(display, breakAtWords);
    std::string shown;
    for (std::size_t line = 0; line < lines.Count(); ++line) {
        if (line > 0) shown += '|';
        shown += lines.Line(line);
    }
    return shown;
}

// Breaking between words drops the space at the break. VIVE LA MACHINE DE takes 18 characters and
// CHIFFRE would make it 26, so the line ends after DE. If the only space in reach is the first
// character, a break there would leave an empty line, so the text is cut at 24.
TEST(Panes, LinesOf24OrBrokenBetweenWords) {
    struct Case {
        std::string display;
        bool breakAtWords;
        std::string lines;
    };
    const std::string groups = "AAAAA BBBBB CCCCC DDDDD EEEEE";
    const std::string run(30, 'R');
    const std::vector<Case> cases{
        {"", false, ""},
        {"", true, ""},
        {groups, false, "AAAAA BBBBB CCCCC DDDDD |EEEEE"},
        {groups, true, "AAAAA BBBBB CCCCC DDDDD|EEEEE"},
        // A word that would cross the 24th column moves to the next line whole.
        {"VIVE LA MACHINE DE CHIFFRE ENIGMA", false, "VIVE LA MACHINE DE CHIFF|RE ENIGMA"},
        {"VIVE LA MACHINE DE CHIFFRE ENIGMA", true, "VIVE LA MACHINE DE|CHIFFRE ENIGMA"},
        // A space in the 25th column lets a full line of 24 stand.
        {std::string(24, 'W') + " END", true, std::string(24, 'W') + "|END"},
        // Without a space to break at, the line is cut at 24.
        {run, true, std::string(24, 'R') + "|" + std::string(6, 'R')},
        {" " + run, true, " " + std::string(23, 'R') + "|" + std::string(7, 'R')},
        // The text never ends in a broken line's space: a last space stays.
        {"AB ", true, "AB "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownLines(c.display, c.breakAtWords), c.lines) << c.display;
    }
}

// The breaks kept up to date letter by letter agree with a scan of the whole text at every
// length, also when a letter moves the last line's break (a space in the 25th column, a word
// growing past the line), after a backspace or a clear, and when the pane shows another text.
TEST(Panes, LineBreaksFollowingTheTextAgreeWithAWholeScan) {
    const auto breaksAgree = [](const std::string& text, const PaneLineBreaks& breaks) {
        const PaneLines followed(text, breaks);
        const PaneLines scanned(text, true);
        if (followed.Count() != scanned.Count()) return false;
        for (std::size_t line = 0; line < scanned.Count(); ++line) {
            if (followed.Line(line) != scanned.Line(line)) return false;
        }
        return true;
    };
    ConsoleState console;
    PaneText plain = Side(console, PaneSide::Plain);
    PaneLineBreaks breaks;
    const std::string words = "VIVE LA MACHINE DE CHIFFRE " + std::string(24, 'W') + " " +
                              std::string(30, 'R') + " A BB CCC DDDD EEEEE ";
    for (int round = 0; round < 3; ++round) {
        for (std::size_t n = 0; n < words.size() * 3; ++n) {
            // The 103 characters of words share no factor with the steps 1, 2 and 3, so each round
            // takes every character three times, in an order of its own that makes new words.
            AppendToSide(plain, std::string(1, words[(n * (round + 1)) % words.size()]), false);
            breaks.Follow(plain.Raw, plain.Rewrites);
            ASSERT_TRUE(breaksAgree(plain.Raw, breaks)) << round << " " << plain.Raw;
            if (n % 37 == 36) {
                // Follow is not called until the text has grown past its old length again. By
                // length alone this would look like plain appending, hence the count of rewrites.
                ASSERT_TRUE(BackspaceSide(plain));
                ASSERT_TRUE(BackspaceSide(plain));
                AppendToSide(plain, "Q", false);  // as long as before the backspaces, less one
                AppendToSide(plain, "Q", false);
                AppendToSide(plain, " ", false);
                breaks.Follow(plain.Raw, plain.Rewrites);
                ASSERT_TRUE(breaksAgree(plain.Raw, breaks)) << round << " " << plain.Raw;
            }
        }
        ClearSide(plain);
        AppendText(console, std::string(400, 'Z'));  // longer than the cleared text, no space
        breaks.Follow(plain.Raw, plain.Rewrites);
        ASSERT_TRUE(breaksAgree(plain.Raw, breaks));
        ClearSide(plain);
    }
    // Another side's text of the same length is scanned anew.
    AppendText(console, "AB CD");
    breaks.Follow(console.PlainRaw, console.PlainRewrites);
    console.CipherRaw = std::string(30, 'C') + " D";
    // The rewrite count is the same as in the call before, so only the text itself shows that the
    // kept breaks do not fit.
    breaks.Follow(console.CipherRaw, console.PlainRewrites);
    EXPECT_TRUE(breaksAgree(console.CipherRaw, breaks));
}

// The option comes on in the middle of a text. The count of 2 from FG runs on, and 21 more
// characters up to the C of CHIFFRE make 23, where the display gets its space.
TEST(Panes, WithASpaceOptionThePaneShowsTheWordsBrokenBetweenWords) {
    ConsoleState console;
    AppendText(console, "ABCDEFG");
    console.XasSpaceChecked = true;
    AppendText(console, "XVIVEXLAXMACHINEXDEXCHIFFREXENIGMA");
    // The display text keeps its space after every 23 characters, inside CHIFFRE; the raw text
    // has neither that space nor the groups.
    EXPECT_EQ(console.PlainDisplay, "ABCDE FG VIVE LA MACHINE DE C HIFFRE ENIGMA");
    const PaneView plain = ShownText(console, PaneSide::Plain);
    EXPECT_TRUE(plain.BreakAtWords);
    EXPECT_EQ(ShownLines(plain.Text, plain.BreakAtWords),
              "ABCDEFG VIVE LA MACHINE|DE CHIFFRE ENIGMA");
    // The output side has no option on: its display text in lines of 24.
    const PaneView cipher = ShownText(console, PaneSide::Cypher);
    EXPECT_FALSE(cipher.BreakAtWords);
    // Equal addresses show that the view refers to the console's string without a copy, so it must
    // not outlive the console.
    EXPECT_EQ(&cipher.Text, &console.CipherDisplay);
    console.XasSpaceChecked = false;
    console.SpaceasXChecked = true;
    EXPECT_EQ(&ShownText(console, PaneSide::Cypher).Text, &console.CipherRaw);
    EXPECT_EQ(&ShownText(console, PaneSide::Plain).Text, &console.PlainDisplay);
}

// A key code changes one cell and a pointer position two, by XOR with what the cell held; the
// index runs from 255 round to 0.
TEST(Noise, KeyCodesAndPointerPositions) {
    ConsoleState console;
    console.EntropyIndex = 255;
    MixKeyCode(console, 0x41);
    EXPECT_EQ(console.EntropyPool[255], 0x41);
    EXPECT_EQ(console.EntropyIndex, 0);
    // If the chain ran round the end, cell 0 would become 0xF0 ^ 0x12 = 0xE2 in the next call
    // instead of 0x12.
    console.EntropyPool[255] = 0xF0;
    MixPointer(console, 0x12, -1);  // index 0 does not chain with cell 255
    EXPECT_EQ(console.EntropyPool[0], 0x12);
    EXPECT_EQ(console.EntropyPool[1], 0xFF ^ 0x12);  // -1 stirs 255, chained with cell 0
    EXPECT_EQ(console.EntropyIndex, 2);
    console.EntropyIndex = 255;
    MixPointer(console, 0x300, 7);                                // low 8 bits of 0x300 are 0
    EXPECT_EQ(console.EntropyPool[255], 0xF0 ^ 0x41 ^ 0 ^ 0x41);  // chained with cell 254 (0x41)
    EXPECT_EQ(console.EntropyPool[0], 0x12 ^ 7);
}

// The row comes from y and the key from x within that row. The left bound is outside the key: 570
// misses Q, 571 hits it. A height between two key rows counts as elsewhere.
TEST(KeyboardLayout, HitTableEdges) {
    EXPECT_EQ(KeyAt(570, 1), "");
    EXPECT_EQ(KeyAt(571, 1), "Q");
    EXPECT_EQ(KeyAt(5000, 2), "");
    EXPECT_EQ(KeyAt(4899, 2), "K");
    EXPECT_EQ(KeyAt(4600, 3), "");
    EXPECT_EQ(KeyAt(4741, 3), "L");
    EXPECT_EQ(ClassifyClickRow(4950, false), kClickElsewhere);
    EXPECT_EQ(ClassifyClickRow(4700, false), 1);
    EXPECT_EQ(ClassifyClickRow(4700, true), kClickNothing);
    EXPECT_EQ(ClassifyClickRow(5200, false), 2);
    EXPECT_EQ(ClassifyClickRow(5700, false), 3);
    EXPECT_EQ(ClassifyClickRow(6300, false), kClickPlugboard);
    EXPECT_EQ(ClassifyClickRow(1000, false), kClickLidBand);
    EXPECT_TRUE(InQuitArea(4000));
    EXPECT_FALSE(InQuitArea(3810));
    const TwipsRect o = PressedKeyRect('O');
    EXPECT_EQ((std::array<int, 4>{o.X, o.Y, o.Width, o.Height}),
              (std::array<int, 4>{4920, 4560, 380, 375}));
    const TwipsRect lampT = LitLampRect('T');
    EXPECT_EQ((std::array<int, 4>{lampT.X, lampT.Y, lampT.Width, lampT.Height}),
              (std::array<int, 4>{2660, 2940, 450, 375}));
}

ProgramState StartedState() {
    ProgramState state;
    InitMachineTables(state.Machine);
    return state;
}

using testing_support::Positions;

// Without the release the next key would be ignored, as one would still be held.
// ReleasedKey::Other turns no rotor, unlike F4 and F7.
void Type(ProgramState& state, std::string_view keys) {
    for (char c : keys) {
        HandleKeyPress(state, static_cast<std::uint8_t>(c));
        HandleKeyRelease(state, ReleasedKey::Other);
    }
}

// The points reuse the bounds of the click test, since a hint has to agree with a click. A lamp's
// area includes its first corner and ends before 645 + 375 = 1020. The letter is '\0' where the
// spot is neither key nor lamp.
TEST(KeyboardLayout, HintsNameWhatAClickWouldHit) {
    using Kind = MachineSpot::Kind;
    struct Case {
        int x, y;
        bool open;
        Kind what;
        char letter;
    };
    const Case cases[] = {
        {571, 4700, false, Kind::Key, 'Q'},
        {570, 4700, false, Kind::Nothing, '\0'},  // on the bound: no key, as for a click
        {4741, 5700, false, Kind::Key, 'L'},
        {645, 2970, false, Kind::Lamp, 'Q'},   // a lamp's top-left corner
        {1019, 3344, false, Kind::Lamp, 'Q'},  // and its last twip
        {1020, 3344, false, Kind::Nothing, '\0'},
        {4200, 1300, false, Kind::Quit, '\0'},
        {3000, 1300, false, Kind::Nothing, '\0'},
        {2000, 6350, false, Kind::Plugboard, '\0'},
        {720, 4700, true, Kind::Nothing, '\0'},  // the open machine hints its own parts
        {4200, 1300, true, Kind::Nothing, '\0'},
    };
    for (const Case& c : cases) {
        const MachineSpot spot = SpotAt(c.x, c.y, c.open);
        EXPECT_EQ(spot.What, c.what) << c.x << "," << c.y;
        EXPECT_EQ(spot.Letter, c.letter) << c.x << "," << c.y;
    }
}

TEST(Typing, LowerCaseAsCapitalsAndHeldKeysOnce) {
    ProgramState state = StartedState();
    Type(state, "aaaaa");
    EXPECT_EQ(state.Console.PlainDisplay, "AAAAA");
    EXPECT_EQ(state.Console.CipherDisplay, "BDZGO");
    ProgramState held = StartedState();
    HandleKeyPress(held, 'a');
    HandleKeyPress(held, 'a');  // auto-repeat while held
    HandleKeyPress(held, 'b');
    EXPECT_EQ(held.Console.PlainDisplay, "A");
    HandleKeyRelease(held, ReleasedKey::Other);
    HandleKeyPress(held, 'b');
    EXPECT_EQ(held.Console.PlainDisplay, "AB");
}

// With the option on, a space is enciphered as X and moves the rotors, so eight keys give the same
// eight cipher letters as typing x. Only the plain side shows a space.
TEST(Typing, SpaceIsDroppedUnlessTypedAsX) {
    ProgramState off = StartedState();
    Type(off, "ab cdefg");
    EXPECT_EQ(off.Console.PlainRaw, "ABCDEFG");
    ProgramState on = StartedState();
    on.Console.XasSpaceChecked = true;
    Type(on, "ab cdefg");
    EXPECT_EQ(on.Console.PlainDisplay, "AB CDEFG");
    EXPECT_EQ(on.Console.CipherRaw.size(), 8u);
    ProgramState reference = StartedState();
    Type(reference, "abxcdefg");
    EXPECT_EQ(on.Console.CipherRaw, reference.Console.CipherRaw);
}

// A 1 turns the left rotor back from A to Z. The four digits after it add up to two steps forward
// on the right rotor and one on the middle. The function keys act on release: together one step
// forward on the middle, one back on the right.
TEST(Typing, DigitsAndFunctionKeysTurnSingleRotors) {
    ProgramState state = StartedState();
    Type(state, "1");
    EXPECT_EQ(Positions(state.Machine), "ZAA");
    Type(state, "9984");
    EXPECT_EQ(Positions(state.Machine), "ZBC");
    HandleKeyRelease(state, ReleasedKey::F7);
    HandleKeyRelease(state, ReleasedKey::F4);
    EXPECT_EQ(Positions(state.Machine), "ZCB");
    EXPECT_TRUE(state.Console.PlainDisplay.empty());
    state.Machine.Position(RotorSlot::Middle) = 25;
    TurnRotorForward(state.Machine, RotorSlot::Middle);
    EXPECT_EQ(Positions(state.Machine), "ZAB");  // Z to A without moving the left rotor
}

// Backspace takes the last letter from both panes and turns the rotors back one step, here from
// AAG to AAF. With either option on, the text and the position AAC stay.
TEST(Typing, BackspaceStepsBackAndIsOffWithEitherOption) {
    ProgramState state = StartedState();
    Type(state, "aaaaaa");
    Type(state, "\b");
    EXPECT_EQ(state.Console.PlainDisplay, "AAAAA ");
    EXPECT_EQ(state.Console.CipherDisplay, "BDZGO ");
    EXPECT_EQ(Positions(state.Machine), "AAF");
    for (bool xAsSpace : {true, false}) {
        ProgramState optioned = StartedState();
        optioned.Console.XasSpaceChecked = xAsSpace;
        optioned.Console.SpaceasXChecked = !xAsSpace;
        Type(optioned, "aa\b");
        EXPECT_EQ(optioned.Console.PlainRaw, "AA");
        EXPECT_EQ(Positions(optioned.Machine), "AAC");
    }
    ProgramState noPredecessor = StartedState();
    Type(noPredecessor, "a");
    // With rotors I, II and III no press leads to A-E-A. The right rotor would come from Z, which
    // is not its notch, so the middle one would already stand at E; but E is its own notch and
    // would carry it on to F. The letter is still deleted, and the rotors stay.
    noPredecessor.Machine.Position(RotorSlot::Middle) = 4;  // A-E-A by hand
    noPredecessor.Machine.Position(RotorSlot::Right) = 0;
    const KeyPressOutcome outcome = HandleKeyPress(noPredecessor, 8);
    EXPECT_TRUE(outcome.StepBackFailed);
    EXPECT_TRUE(noPredecessor.Console.CipherDisplay.empty());
    EXPECT_EQ(Positions(noPredecessor.Machine), "AEA");
}

TEST(Typing, EscapeTidiesUpAndAnOpenMachineTypesNothing) {
    ProgramState state = StartedState();
    state.Console.LoadedText = "HELLO";
    state.Console.Operation = FileOperation::PlaybackReady;
    state.Console.Playback = PlaybackMode::Fast;
    HandleKeyPress(state, 'a');
    const std::uint8_t poolBefore = state.Console.EntropyIndex;
    // Escape is taken although the a key was never released.
    EXPECT_TRUE(HandleKeyPress(state, 27).Escape);
    EXPECT_EQ(state.Console.EntropyIndex, poolBefore + 1);
    EXPECT_EQ(state.Console.LoadedText, "");
    EXPECT_EQ(state.Console.Operation, FileOperation::None);
    EXPECT_EQ(state.Console.CurrentPlainLetter, "");
    EXPECT_EQ(state.Console.Playback, PlaybackMode::Slow);
    state.Console.MachineOpen = true;
    // The b might be ignored only because a still counts as held. Type releases after it, so the c
    // certainly meets the open machine as a fresh key.
    Type(state, "bc");
    EXPECT_EQ(state.Console.PlainDisplay, "A");
}

}  // namespace
}  // namespace vexmal

namespace vexmal {
namespace {

TEST(Noise, ThePoolStartsFromTheSystemsRandomSource) {
    ConsoleState first;
    ConsoleState second;
    // A failed seed ends the test here, as the comparisons need filled pools. That 256 random
    // bytes come out all zero or twice the same is too unlikely to matter.
    ASSERT_TRUE(SeedEntropyPool(first));
    ASSERT_TRUE(SeedEntropyPool(second));
    EXPECT_NE(first.EntropyPool, (std::array<std::uint8_t, 256>{}));
    EXPECT_NE(first.EntropyPool, second.EntropyPool);
    EXPECT_EQ(first.EntropyIndex, 0);
}

}  // namespace
}  // namespace vexmal
