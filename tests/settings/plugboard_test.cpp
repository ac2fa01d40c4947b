/*
 * Checks the plugboard logic without a window: where sockets lie, which letter a point hits, how
 * pairs of letters change the machine, and how cables are placed and coloured. Vertauschen reports
 * Connected, Removed or Refused, and the tests compare the plug mapping with the list of cable
 * slots, since both must tell the same story. Coordinates are in twips.
 */
#include "settings/plugboard.h"

#include <gtest/gtest.h>

#include "support/machine_fixtures.h"

namespace vexmal {
namespace {

using testing_support::StartedMachine;

// Expects a capital letter; 'A' gives 0 and 'Z' gives 25.
LetterIndex L(char c) {
    return static_cast<LetterIndex>(c - 'A');
}

TEST(PlugboardGeometry, CentresAndRows) {
    const std::string expected =
        "345 875 1450 2025 2590 3175 3750 4350 4875 5425 625 1175 1775 2325 3475 4025 4625 "
        "5175 345 925 1500 2025 3775 4350 4900 5475 ";
    // Joins the centres of all letters into one string, so a failure shows the whole layout at
    // once.
    std::string got;
    for (LetterIndex l = 0; l < kLetters; ++l) got += std::to_string(PlugSocketCentreX(l)) + " ";
    EXPECT_EQ(got, expected);
    // J ends the first row, K to R fill the second, and S starts the third.
    EXPECT_EQ(PlugRowY(L('J')), 335);
    EXPECT_EQ(PlugRowY(L('K')), 860);
    EXPECT_EQ(PlugRowY(L('R')), 860);
    EXPECT_EQ(PlugRowY(L('S')), 1405);
}

TEST(PlugboardGeometry, HitTesting) {
    // Rows count from 1, and 0 means no row. The limits are exclusive: 300 misses the first row,
    // 301 hits it.
    EXPECT_EQ(SocketRowAt(750), 0);
    EXPECT_EQ(SocketRowAt(300), 0);
    EXPECT_EQ(SocketRowAt(301), 1);
    EXPECT_EQ(SocketRowAt(1300), 0);
    EXPECT_EQ(SocketRowAt(1849), 3);
    // 600 lies between A at 345 and B at 875 and gives an empty string. The next two points, each
    // 105 twips from A's centre, still hit A.
    EXPECT_EQ(SocketLetterAt(600, 1), "");
    EXPECT_EQ(SocketLetterAt(240, 1), "A");
    EXPECT_EQ(SocketLetterAt(450, 1), "A");
    EXPECT_EQ(SocketLetterAt(5300, 2), "R");
    EXPECT_EQ(SocketLetterAt(5600, 3), "Z");
    // Row 0 yields no letter, even at the x of A, so the result of SocketRowAt can be passed on
    // unchecked.
    EXPECT_EQ(SocketLetterAt(345, 0), "");
}

TEST(Vertauschen, ConnectsIntoTheFirstFreeSlotWithItsEndPoints) {
    MachineState machine = StartedMachine();
    EXPECT_EQ(Vertauschen(machine, L('A'), L('B')), PlugChange::Connected);
    EXPECT_EQ(machine.Plugboard[0], 1);
    EXPECT_EQ(machine.Plugboard[1], 0);
    EXPECT_EQ(machine.PlugPairs[0], (PlugPair{0, 1, 345, 335, 875, 335}));
    EXPECT_EQ(PlugPairList(machine), "(A,B) ");
    EXPECT_TRUE(PlugboardIsConsistent(machine));
}

TEST(Vertauschen, RemovesAndRefuses) {
    MachineState machine = StartedMachine();
    Vertauschen(machine, L('A'), L('B'));
    Vertauschen(machine, L('C'), L('D'));
    Vertauschen(machine, L('K'), L('Z'));
    EXPECT_EQ(machine.PlugPairs[2], (PlugPair{L('K'), L('Z'), 625, 860, 5475, 1405}));
    const MachineState before = machine;
    // Covers two letters from different cables, one connected letter twice, and a connected letter
    // with a free one in both orders.
    for (auto [a, b] : {std::pair{'A', 'C'}, {'C', 'A'}, {'A', 'A'}, {'A', 'E'}, {'E', 'A'}}) {
        EXPECT_EQ(Vertauschen(machine, L(a), L(b)), PlugChange::Refused) << a << b;
        EXPECT_EQ(machine.Plugboard, before.Plugboard);
        EXPECT_EQ(machine.PlugPairs, before.PlugPairs);
    }
    // Frees slot 0 although the ends are given in reverse. The next cable, E to F, fills that gap
    // and so heads the list.
    EXPECT_EQ(Vertauschen(machine, L('B'), L('A')), PlugChange::Removed);
    EXPECT_EQ(machine.PlugPairs[0].LetterA, -1);
    EXPECT_EQ(PlugPairList(machine), "(C,D) (K,Z) ");
    EXPECT_EQ(Vertauschen(machine, L('E'), L('F')), PlugChange::Connected);
    EXPECT_EQ(PlugPairList(machine), "(E,F) (C,D) (K,Z) ");
    // The answer is Removed though no cable existed, so a caller can't take it to mean that a slot
    // was freed.
    EXPECT_EQ(Vertauschen(machine, L('Q'), L('Q')), PlugChange::Removed);  // a free letter twice
    EXPECT_EQ(PlugPairList(machine), "(E,F) (C,D) (K,Z) ");
    EXPECT_TRUE(PlugboardIsConsistent(machine));
}

TEST(Vertauschen, ThirteenCablesFillTheBoard) {
    MachineState machine = StartedMachine();
    // Pairs 0 with 1 up to 24 with 25. ASSERT_EQ stops at the first failure, because the refusal
    // below needs a full board.
    for (int c = 0; c < 13; ++c) {
        ASSERT_EQ(Vertauschen(machine, static_cast<LetterIndex>(2 * c),
                              static_cast<LetterIndex>(2 * c + 1)),
                  PlugChange::Connected);
    }
    EXPECT_EQ(Vertauschen(machine, L('A'), L('C')), PlugChange::Refused);
    EXPECT_TRUE(PlugboardIsConsistent(machine));
}

TEST(PlugboardGeometry, EverySocketCentreHitsItsOwnLetter) {
    // The window turns a pixel back into twips; the centre of every socket must survive that.
    for (LetterIndex l = 0; l < kLetters; ++l) {
        // Integer division drops up to 14 twips: 875 becomes 58 pixels and then 870, which must
        // still hit B.
        const int x = PlugSocketCentreX(l) / 15 * 15;
        const int y = PlugRowY(l) / 15 * 15;
        EXPECT_EQ(SocketLetterAt(x, SocketRowAt(y)), IndexToLetter(l));
    }
}

TEST(PlugboardDrawing, CablesMoveDownThirtyTwipsPerSlotInPaletteColours) {
    MachineState machine = StartedMachine();
    Vertauschen(machine, L('A'), L('B'));
    Vertauschen(machine, L('C'), L('D'));
    Vertauschen(machine, L('K'), L('Z'));
    EXPECT_EQ(CableLine(machine.PlugPairs[0], 0), (CableSegment{345, 335, 875, 335}));
    // Slot 2 shifts both ends by 2 * 30 = 60 twips, from 860 to 920 and from 1405 to 1465; x stays
    // as it is.
    EXPECT_EQ(CableLine(machine.PlugPairs[2], 2), (CableSegment{625, 920, 5475, 1465}));
    EXPECT_EQ(CableColour(0), (PaletteColour{0, 0, 128}));
    EXPECT_EQ(CableColour(6), (PaletteColour{192, 192, 192}));
    // Slot 12 is the last one, as 26 letters allow 13 cables.
    EXPECT_EQ(CableColour(12), (PaletteColour{255, 0, 255}));
}

TEST(Vertauschen, LettersOutsideTheAlphabetChangeNothing) {
    MachineState machine = StartedMachine();
    const MachineState before = machine;
    // Valid indices run from 0 to 25. Either argument may be the bad one, and neither the mapping
    // nor the slots may be touched before the refusal.
    EXPECT_EQ(Vertauschen(machine, -1, 3), PlugChange::Refused);
    EXPECT_EQ(Vertauschen(machine, 2, 26), PlugChange::Refused);
    EXPECT_FALSE(RecordCable(machine, 0, 40));
    EXPECT_EQ(machine.Plugboard, before.Plugboard);
    EXPECT_EQ(machine.PlugPairs, before.PlugPairs);
}

}  // namespace
}  // namespace vexmal
