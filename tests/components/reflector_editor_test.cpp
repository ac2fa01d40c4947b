/*
 * Tests the editing of a reflector as 26 boxes whose letters must form 13 mutual pairs.
 * ReflectorBoxKey changes an EditedReflector in place and reports whether it changed and where the
 * focus goes; DrawRandomReflector fills one from a key and a generator. The results are checked
 * through the box texts, the stored displacements, the OK state and the bytes of the reflector
 * file.
 */
#include "components/reflector_editor.h"

#include <gtest/gtest.h>

#include "components/component_files.h"

namespace vexmal {
namespace {

constexpr int A = 0, B = 1, C = 2, Y = 24, Z = 25;

// Shows the 26 boxes as one string in box order, with a dot for an empty box so that positions
// stay readable.
std::string Boxes(const EditedReflector& pairs) {
    std::string shown;
    for (int i = 0; i < kLetters; ++i) {
        const std::string text = ReflectorBoxText(pairs, i);
        shown += text.empty() ? "." : text;
    }
    return shown;
}

TEST(ReflectorBoxKey, TypingAFreeLetterPairsBothBoxes) {
    EditedReflector pairs = EmptyEditedReflector();
    const ReflectorBoxKeyOutcome outcome = ReflectorBoxKey(pairs, A, U'c');
    EXPECT_TRUE(outcome.Changed);
    EXPECT_EQ(outcome.FocusBox, B);
    // A box stores the distance to its partner, not the partner: A is 0 and 0 + 2 is C, while C is
    // 2 and (2 + 24) mod 26 is A.
    EXPECT_EQ(pairs[A], 2);
    EXPECT_EQ(pairs[C], 24);
    EXPECT_EQ(Boxes(pairs), "C.A.......................");
    EXPECT_FALSE(ReflectorEditorOkEnabled(pairs));
}

TEST(ReflectorBoxKey, KeysThatWouldBreakThePairingAreDiscarded) {
    EditedReflector pairs = EmptyEditedReflector();
    // A letter cannot be its own partner, even in an empty box.
    EXPECT_FALSE(ReflectorBoxKey(pairs, A, U'A').Changed);
    ReflectorBoxKey(pairs, A, U'C');
    const EditedReflector paired = pairs;
    // In order: C is taken, A already has a partner, a digit, backspace on both ends of the pair,
    // and B's own letter. A pair is therefore not replaced or erased by these keys.
    const std::pair<int, char32_t> discarded[] = {
        {B, U'C'}, {A, U'B'}, {A, U'7'}, {A, kBackspaceKey}, {C, kBackspaceKey}, {B, U'B'},
    };
    for (const auto& [box, key] : discarded) {
        const ReflectorBoxKeyOutcome outcome = ReflectorBoxKey(pairs, box, key);
        EXPECT_FALSE(outcome.Changed) << box << " " << static_cast<int>(key);
        EXPECT_FALSE(outcome.FocusBox.has_value());
        EXPECT_EQ(pairs, paired);
    }
}

TEST(ReflectorBoxKey, TypingThePartnerAgainRemovesThePair) {
    // The pair can be undone from either end, in either case; the pair B-Z has to survive it.
    for (const auto& [box, key] : {std::pair<int, char32_t>{C, U'A'}, {A, U'c'}}) {
        EditedReflector pairs = EmptyEditedReflector();
        ReflectorBoxKey(pairs, A, U'C');
        ReflectorBoxKey(pairs, B, U'Z');
        EXPECT_TRUE(ReflectorBoxKey(pairs, box, key).Changed);
        EXPECT_EQ(Boxes(pairs), ".Z.......................B");
        EXPECT_EQ(pairs[A], kUnpaired);
        EXPECT_EQ(pairs[C], kUnpaired);
    }
}

TEST(ReflectorBoxKey, FocusGoesToTheNextEmptyBoxCyclically) {
    EditedReflector pairs = EmptyEditedReflector();
    ReflectorBoxKey(pairs, B, U'C');
    // After A, B and C are paired the next empty box is D.
    EXPECT_EQ(ReflectorBoxKey(pairs, A, U'Y').FocusBox, 3);
    // From Z the search wraps to the start, past A to D now taken, to E.
    EXPECT_EQ(ReflectorBoxKey(pairs, Z, U'd').FocusBox, 4);
}

TEST(ReflectorBoxKey, PairingAsReflectorBGivesTheExampleEntriesAndFile) {
    EditedReflector pairs = EmptyEditedReflector();
    const char* typed[] = {"AY", "BR", "CU", "DH", "EQ", "FS", "GL",
                           "IP", "JX", "KN", "MO", "TZ", "VW"};
    for (const char* pair : typed) {
        // OK stays disabled through twelve pairs and is enabled only by the thirteenth.
        EXPECT_FALSE(ReflectorEditorOkEnabled(pairs));
        const ReflectorBoxKeyOutcome outcome = ReflectorBoxKey(pairs, pair[0] - 'A', pair[1]);
        ASSERT_TRUE(outcome.Changed) << pair;
    }
    EXPECT_TRUE(ReflectorEditorOkEnabled(pairs));
    // A to Y is 24 - 0 = 24 and B to R is 17 - 1 = 16. Y back to A is (0 - 24) mod 26 = 2, the
    // entry at index 24.
    const EditedReflector expected{24, 16, 18, 4,  12, 13, 5, 22, 7, 14, 3,  21, 2,
                                   23, 24, 19, 14, 10, 13, 6, 8,  1, 25, 12, 2,  20};
    EXPECT_EQ(pairs, expected);
    EXPECT_EQ(Boxes(pairs), "YRUHQSLDPXNGOKMIEBFZCWVJAT");
    // The file holds the displacements as letters, not the partners: 24 is written as Y, 16 as Q
    // and 18 as S.
    EXPECT_EQ(ReflectorFileBytes(pairs), "YQSEMNFWHODVCXYTOKNGIBZMCU\r\n");
}

TEST(ReflectorBoxKey, ThirteenthPairMovesTheFocusToTheNextBox) {
    EditedReflector pairs = EmptyEditedReflector();
    // Pairs neighbours, A-B, C-D and so on up to W-X, which leaves just Y and Z empty.
    for (int i = 0; i < 12; ++i) ReflectorBoxKey(pairs, 2 * i, static_cast<char32_t>(U'B' + 2 * i));
    const ReflectorBoxKeyOutcome last = ReflectorBoxKey(pairs, Z, U'Y');
    EXPECT_TRUE(ReflectorEditorOkEnabled(pairs));
    // With no empty box left to look for, the focus moves one box on, and from Z that wraps to A
    // although A is filled.
    EXPECT_EQ(last.FocusBox, A);
    // Typing the partner again removes the pair, and a removal moves no focus.
    EXPECT_EQ(ReflectorBoxKey(pairs, Y, U'Z').FocusBox, std::nullopt);
}

TEST(DrawRandomReflector, ZeroPoolGivesThePairsOfTheFirstBytes) {
    // Bytes 43 130 | 238 75 | 150 148 | 86 117 | (112 = I, taken) 100 165 | 3 66 | 1 (20 = U,
    // taken) 15 ... mod 26: R-A, E-X, U-S, I-N, W-J, D-O, B-P, then H-T Q-V L-Y K-G Z-F C-M.
    EditedReflector pairs = EmptyEditedReflector();
    // This pair must be gone afterwards: the draw starts from empty boxes, and A ends up with R.
    ReflectorBoxKey(pairs, A, U'B');
    KeystreamGenerator generator;
    int bytesDrawn = 0;
    DrawRandomReflector(pairs, generator, KeyBytes{}, [&] { ++bytesDrawn; });
    EXPECT_EQ(Boxes(pairs), "RPMOXZKTNWGYCIDBVAUHSQJELF");
    // A to R gives 17 and so R again, but B to P gives 15 - 1 = 14, written as O.
    EXPECT_EQ(ReflectorFileBytes(pairs), "ROKLTUEMFNWNQVPMFJCOYVNHNG\r\n");
    EXPECT_EQ(bytesDrawn, 94);
    EXPECT_TRUE(ReflectorEditorOkEnabled(pairs));
}

TEST(DrawRandomReflector, EveryPoolGivesThirteenProperPairs) {
    // One generator serves all the passwords, so a draw must also hold up after an earlier one has
    // used it.
    KeystreamGenerator generator;
    for (const char* password : {"", "ENIGMA", "x", "\x80\x81\x82"}) {
        EditedReflector pairs = EmptyEditedReflector();
        DrawRandomReflector(pairs, generator, PasswordKey(password));
        for (int i = 0; i < kLetters; ++i) {
            const std::optional<LetterIndex> partner = PartnerOf(pairs, i);
            ASSERT_TRUE(partner.has_value()) << password << " " << i;
            EXPECT_NE(*partner, i) << password;
            // Pairing has to be mutual: the partner's partner is the box itself.
            EXPECT_EQ(PartnerOf(pairs, *partner), i) << password;
        }
    }
}

}  // namespace
}  // namespace vexmal
