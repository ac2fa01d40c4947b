/*
 * Tests the entry of a rotor's wiring, one letter for each of 26 boxes, and of its two window
 * letters. RotorBoxKey edits a RotorEditorEntry key by key and DrawRandomRotor fills it from a key
 * and a generator. BuildEditedRotor turns a complete entry into a RotorWiring of displacements,
 * under the condition that RotorEditorOkEnabled reports.
 */
#include "components/rotor_editor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vexmal {
namespace {

// Fills the boxes from the first on; a shorter wiring leaves the rest empty. The wiring may have
// at most 26 letters, since the index is not checked.
RotorEditorEntry EntryOf(const std::string& wiring, const std::string& w1, const std::string& w2) {
    RotorEditorEntry entry;
    for (std::size_t i = 0; i < wiring.size(); ++i) entry.BoxLetters[i] = wiring.substr(i, 1);
    entry.WindowLetters = {w1, w2};
    return entry;
}

// A dot keeps the place of an empty box, so the string has one character per box.
std::string Wiring(const RotorEditorEntry& entry) {
    std::string letters;
    for (const std::string& box : entry.BoxLetters) letters += box.empty() ? "." : box;
    return letters;
}

TEST(RotorBoxKey, EachLetterIsWiredOnceAndTheFocusMovesOn) {
    RotorEditorEntry entry;
    // The lower-case k shows that keys are upper-cased before they are stored.
    const std::pair<int, char32_t> typed[] = {{0, U'E'}, {1, U'k'}, {2, U'M'}};
    for (const auto& [box, key] : typed) {
        const RotorBoxKeyOutcome outcome = RotorBoxKey(entry, box, key);
        EXPECT_TRUE(outcome.Changed);
        EXPECT_EQ(outcome.FocusBox, box + 1);
    }
    EXPECT_EQ(Wiring(entry), "EKM.......................");

    // E is refused in both cases because box 0 holds it; the others are not letters from A to Z.
    // Box 3 is empty, so only the key can be the reason.
    for (const char32_t refused : {U'E', U'e', U'5', U' ', U'\u00E9'}) {
        const RotorBoxKeyOutcome outcome = RotorBoxKey(entry, 3, refused);
        EXPECT_FALSE(outcome.Changed);
        EXPECT_FALSE(outcome.FocusBox.has_value());
    }
    // A box's own letter again is refused too; a digit leaves the letter in place.
    EXPECT_FALSE(RotorBoxKey(entry, 0, U'E').Changed);
    EXPECT_FALSE(RotorBoxKey(entry, 0, U'7').Changed);
    EXPECT_EQ(Wiring(entry), "EKM.......................");
}

TEST(RotorBoxKey, ReplacingALetterFreesTheOldOne) {
    RotorEditorEntry entry = EntryOf("EKM", "", "");
    // A filled box accepts another free letter at once. That frees E, which box 5 then accepts;
    // before, it would have been refused as already wired.
    EXPECT_TRUE(RotorBoxKey(entry, 0, U'Z').Changed);
    EXPECT_TRUE(RotorBoxKey(entry, 5, U'E').Changed);
    EXPECT_EQ(Wiring(entry), "ZKM..E....................");
}

TEST(RotorBoxKey, BackspaceEmptiesTheBoxAndLastBoxKeepsTheFocus) {
    // 25 letters are given and only J is missing, so the next key completes the wiring.
    RotorEditorEntry entry = EntryOf("EKMFLGDQVZNTOWYHXUSPAIBRC", "Q", "Q");
    const RotorBoxKeyOutcome last = RotorBoxKey(entry, 25, U'J');
    EXPECT_TRUE(last.Changed);
    // There is no box after the last one, so no move is reported.
    EXPECT_FALSE(last.FocusBox.has_value());
    EXPECT_TRUE(RotorEditorOkEnabled(entry));

    EXPECT_TRUE(RotorBoxKey(entry, 2, kBackspaceKey).Changed);
    EXPECT_EQ(entry.BoxLetters[2], "");
    EXPECT_FALSE(RotorEditorOkEnabled(entry));
    // The box is already empty, so a second backspace changes nothing.
    EXPECT_FALSE(RotorBoxKey(entry, 2, kBackspaceKey).Changed);
    // M is free again after the backspace, so only the box number, outside 0 to 25, can cause the
    // refusal.
    EXPECT_FALSE(RotorBoxKey(entry, 26, U'M').Changed);
    EXPECT_FALSE(RotorBoxKey(entry, -1, U'M').Changed);
}

// The result replaces the window letter whatever it was, so a wrong key clears it, whereas in a
// wiring box it is ignored.
TEST(WindowLetterAfterKey, LetterUpperCasedAnythingElseEmpties) {
    EXPECT_EQ(WindowLetterAfterKey(U'q'), "Q");
    EXPECT_EQ(WindowLetterAfterKey(U'R'), "R");
    EXPECT_EQ(WindowLetterAfterKey(U'5'), "");
    EXPECT_EQ(WindowLetterAfterKey(kBackspaceKey), "");
}

TEST(RotorEditorOk, NeedsAllBoxesAndBothWindowLetters) {
    const std::string wiring = "EKMFLGDQVZNTOWYHXUSPAIBRCJ";
    // The two window letters may be equal.
    EXPECT_TRUE(RotorEditorOkEnabled(EntryOf(wiring, "Q", "Q")));
    EXPECT_TRUE(RotorEditorOkEnabled(EntryOf(wiring, "A", "Z")));
    EXPECT_FALSE(RotorEditorOkEnabled(EntryOf(wiring, "Q", "")));
    EXPECT_FALSE(RotorEditorOkEnabled(EntryOf(wiring, "", "Q")));
    EXPECT_FALSE(RotorEditorOkEnabled(EntryOf(wiring.substr(0, 25), "Q", "Q")));
    // Building checks completeness itself and does not rely on the caller having asked for the OK
    // state.
    EXPECT_FALSE(BuildEditedRotor(EntryOf(wiring, "Q", "")).has_value());
}

TEST(BuildEditedRotor, ForwardAndInverseAreDisplacements) {
    const std::optional<RotorWiring> rotor =
        BuildEditedRotor(EntryOf("EKMFLGDQVZNTOWYHXUSPAIBRCJ", "Q", "R"));
    ASSERT_TRUE(rotor.has_value());
    // Each entry is the output letter minus the input letter, mod 26: A to E is 4, B to K is 10 -
    // 1 = 9, and Z to J is 9 - 25 = -16, which becomes 10.
    const Displacements forward{4, 9,  10, 2, 7, 1, 23, 9, 13, 16, 3,  8, 2,
                                9, 10, 18, 7, 3, 0, 22, 6, 13, 5,  20, 4, 10};
    EXPECT_EQ(rotor->Forward, forward);
    // Input A goes to E, so E comes back to A: (0 - 4) mod 26.
    EXPECT_EQ(rotor->Inverse[4], 22);
    // The value worked out by hand above fixes the direction; this compares all 26 entries with
    // the shared function.
    EXPECT_EQ(rotor->Inverse, InverseDisplacements(forward));
    EXPECT_EQ(rotor->Notch1, "Q");
    EXPECT_EQ(rotor->Notch2, "R");
    EXPECT_EQ(rotor->Position, 0);
}

TEST(DrawRandomRotor, ZeroPoolGivesTheDrawOfTheFirstBytes) {
    // The stream of a zero key begins 43 130 238 75 150 148 86 117 112 100 165 3 66 1 20 15:
    // mod 26 that is R A E X U S I N, I again (redrawn), W J D O B, U again (redrawn), P...
    RotorEditorEntry entry = EntryOf("ABC", "", "");
    KeystreamGenerator generator;
    int bytesDrawn = 0;
    DrawRandomRotor(entry, generator, KeyBytes{}, [&] { ++bytesDrawn; });
    EXPECT_EQ(Wiring(entry), "RAEXUSINWJDOBPHTQVLYKGZFCM");
    EXPECT_EQ(entry.WindowLetters[0], "P");
    EXPECT_EQ(entry.WindowLetters[1], "B");
    // 96 bytes in all; the first window letter's byte is not followed by a pause.
    EXPECT_EQ(bytesDrawn, 95);
    EXPECT_TRUE(RotorEditorOkEnabled(entry));
}

TEST(DrawRandomRotor, EveryPoolGivesAPermutationAndTwoWindowLetters) {
    // Shared by all the passwords, so each later draw starts with a generator that was already
    // used.
    KeystreamGenerator generator;
    for (const char* password : {"", "ENIGMA", "a much longer password with spaces", "\xFF\xFE"}) {
        RotorEditorEntry entry;
        DrawRandomRotor(entry, generator, PasswordKey(password));
        std::string letters = Wiring(entry);
        std::sort(letters.begin(), letters.end());
        // Sorted, the letters must be the alphabet, which rules out a gap, a repeat and an empty
        // box together.
        EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ") << password;
        // A draw gives two different window letters, although typed entries may have equal ones.
        EXPECT_NE(entry.WindowLetters[0], entry.WindowLetters[1]) << password;
        EXPECT_TRUE(BuildEditedRotor(entry).has_value()) << password;
    }
}

}  // namespace
}  // namespace vexmal
