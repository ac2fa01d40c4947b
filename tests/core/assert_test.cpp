/*
 * Checks that an enabled assertion evaluates its condition once and, if it fails, reports the
 * place and aborts.
 */
#include "core/assert.h"

#include <gtest/gtest.h>

namespace vexmal {
namespace {

#if VEXMAL_ASSERTIONS

TEST(AssertDeathTest, FailureNamesFileLineAndConditionThenAborts) {
    // This style runs the death test in a freshly started process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int slot = 4;
    EXPECT_DEATH(VEXMAL_ASSERT(slot >= 1 && slot <= 3),
                 "assert_test\\.cpp:[0-9]+: assertion failed: slot >= 1 && slot <= 3");
}

TEST(Assert, HoldingConditionIsEvaluatedOnceAndPasses) {
    int evaluations = 0;
    VEXMAL_ASSERT(++evaluations == 1);
    EXPECT_EQ(evaluations, 1);
}

#endif

}  // namespace
}  // namespace vexmal
