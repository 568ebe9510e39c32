/*
 * Checks that a fraction becomes a step from 0 to 8 by ninths, clamped outside 0 to 1: 0.12 * 9 =
 * 1.08 gives 1.
 */
#include "game/objects/hold_progress.h"

#include <gtest/gtest.h>

namespace {
using namespace Ko;

TEST(HoldProgress, NineStepsFromEmptyToFullKeptInRange) {
  struct Case {
    Flt fraction;
    Int step;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.11f, 0}, {0.12f, 1}, {0.5f, 4}, {0.99f, 8}, {1, 8}, {1.2f, 8}};
  for (const Case &c : cases) EXPECT_EQ(holdProgressStep(c.fraction), c.step) << c.fraction;
  EXPECT_NE(holdProgressPicture(0), holdProgressPicture(1));
  EXPECT_EQ(holdProgressPicture(2), holdProgressPicture(1));
}
}  // namespace
