/*
 * Tests a list of scored candidates that keeps one of them chosen, and an estimate of how long a
 * search takes in all. The list tests pass whole replacement lists to Update and read the choice
 * back through Chosen and ChosenRow. Without a pick the choice is the first row; Choose ties it to
 * a key, which later updates may move or push off the list, until Clear. The estimate runs over a
 * table of progress values.
 */
#include "analysis/search_display.h"

#include <gtest/gtest.h>

namespace vexmal::analysis {
namespace {

// A candidate told apart by its right rotor's position.
Candidate At(LetterIndex position, long score) {
    Candidate candidate;
    candidate.Key.Positions[0] = position;
    candidate.Score = score;
    // The letter repeats the position, so 1 gives sixty Bs; positions must stay within 0 to 25 to
    // give a letter.
    candidate.Text = std::string(60, static_cast<char>('A' + position));
    return candidate;
}

// Turns a missing choice into an empty optional, so a check against a number fails instead of
// reading through a null pointer.
std::optional<LetterIndex> ChosenPosition(const CandidateList& list) {
    const Candidate* chosen = list.Chosen();
    if (chosen == nullptr) return std::nullopt;
    return chosen->Key.Positions[0];
}

TEST(CandidateList, ChoiceFollowsTheBestUntilTheUserPicks) {
    CandidateList list;
    EXPECT_EQ(list.Chosen(), nullptr);
    EXPECT_FALSE(list.ChosenRow());
    list.Choose(0);  // nothing listed yet: no pick
    EXPECT_FALSE(list.Picked());

    EXPECT_TRUE(list.Update({At(1, 50), At(2, 40)}));
    EXPECT_EQ(ChosenPosition(list), 1);
    EXPECT_TRUE(list.Update({At(3, 60), At(1, 50), At(2, 40)}));
    EXPECT_EQ(ChosenPosition(list), 3);
    EXPECT_EQ(list.ChosenRow(), 0u);
    EXPECT_FALSE(list.Picked());
}

TEST(CandidateList, APickStaysWhileTheListMoves) {
    CandidateList list;
    list.Update({At(1, 50), At(2, 40)});
    list.Choose(1);
    list.Choose(5);  // past the end: the pick stands
    EXPECT_TRUE(list.Picked());
    EXPECT_EQ(ChosenPosition(list), 2);

    list.Update({At(3, 60), At(1, 50), At(2, 40)});
    EXPECT_EQ(ChosenPosition(list), 2);
    // The pick follows the key and not the row number: made at row 1, it moves to row 2 when a new
    // best comes in above.
    EXPECT_EQ(list.ChosenRow(), 2u);
    // Pushed off the list, it is still the one shown and installed, in no row.
    list.Update({At(4, 70), At(3, 60)});
    EXPECT_EQ(ChosenPosition(list), 2);
    EXPECT_FALSE(list.ChosenRow());

    list.Clear();
    EXPECT_TRUE(list.Rows().empty());
    EXPECT_FALSE(list.Picked());
    EXPECT_EQ(list.Chosen(), nullptr);
}

TEST(CandidateList, ChangesOnlyWithAnotherKeyOrScore) {
    CandidateList list;
    EXPECT_FALSE(list.Update({}));
    EXPECT_TRUE(list.Update({At(1, 50)}));
    EXPECT_FALSE(list.Update({At(1, 50)}));
    EXPECT_TRUE(list.Update({At(1, 51)}));
    EXPECT_TRUE(list.Update({At(2, 51)}));
    EXPECT_TRUE(list.Update({At(2, 51), At(1, 50)}));
}

TEST(ProjectedSeconds, FromTheShareDoneInTheFirstSeconds) {
    struct Case {
        const char* Name;
        bool Running;
        double Fraction;
        double Seconds;
        std::optional<double> Expected;
    };
    // The projection is a total and not a remainder: a quarter done in 2 seconds gives 2.0 / 0.25
    // = 8.
    const Case cases[] = {
        {"nothing done yet", true, 0.0, 5.0, std::nullopt},
        {"measured too short", true, 0.5, 0.4, std::nullopt},
        {"a quarter in two seconds", true, 0.25, 2.0, 8.0},
        {"stopped after the measurement", false, 0.1, 2.0, 20.0},
        {"ended on its own within it", false, 1.0, 0.3, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Progress progress;
        progress.Running = c.Running;
        progress.Fraction = c.Fraction;
        progress.Seconds = c.Seconds;
        const std::optional<double> projected = ProjectedSeconds(progress, 1.0);
        // Stops the test on a mismatch, because the comparison below dereferences both optionals.
        ASSERT_EQ(projected.has_value(), c.Expected.has_value());
        if (projected) {
            EXPECT_DOUBLE_EQ(*projected, *c.Expected);
        }
    }
}

}  // namespace
}  // namespace vexmal::analysis
