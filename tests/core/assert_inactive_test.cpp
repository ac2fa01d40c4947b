// The macro as a release build expands it, whatever this build's type: switched off before
// any include, so that core/assert.h is read that way.
#undef VEXMAL_ASSERTIONS
#define VEXMAL_ASSERTIONS 0
#include <gtest/gtest.h>

#include "core/assert.h"

namespace vexmal {
namespace {

TEST(AssertInactive, ConditionIsNeverEvaluated) {
    int evaluations = 0;
    VEXMAL_ASSERT(++evaluations == 1);
    VEXMAL_ASSERT(++evaluations == 0);  // false, yet nothing happens
    EXPECT_EQ(evaluations, 0);
}

}  // namespace
}  // namespace vexmal
