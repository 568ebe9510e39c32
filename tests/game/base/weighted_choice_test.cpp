/*
 * Checks a weighted pick that returns an index into a list, with the roll either passed in for
 * exact results or left to chance.
 */
#include <gtest/gtest.h>

#include "game/base/weighted_choice.h"

namespace {
Ko::Memc<WeightedOption> Options(std::initializer_list<std::pair<int, float>> items) {
  Ko::Memc<WeightedOption> list;
  for (auto [value, weight] : items) list.New().set(value, weight);
  return list;
}

TEST(WeightedChoice, RollPicksTheFirstRunningShareAboveIt) {
  Ko::Memc<WeightedOption> even = Options({{0, 10}, {1, 10}, {2, 10}});
  Ko::Memc<WeightedOption> uneven = Options({{7, 10}, {8, 30}, {9, 60}});
  // Rolls are percentages of the total weight. Weights 10, 30, 60 give running shares 10, 40, 100,
  // so 9.99 picks index 0's value 7, while exactly 10 already moves on to 8.
  const struct {
    const Ko::Memc<WeightedOption> *list;
    float roll;
    int picked;
  } cases[] = {
      {&even, 0, 0},        {&even, 33.3f, 0}, {&even, 50, 1}, {&even, 66.7f, 2},
      {&uneven, 9.99f, 7},  {&uneven, 10, 8},  {&uneven, 39.9f, 8}, {&uneven, 40, 9},
      // A roll no running share exceeds takes the last option rather than none.
      {&even, 100, 2},      {&uneven, 100, 9},
  };
  for (const auto &c : cases) EXPECT_EQ(WeightedChoice::pickIndex(*c.list, c.roll), c.picked) << c.roll;
}

TEST(WeightedChoice, NothingToPickGivesMinusOne) {
  EXPECT_EQ(WeightedChoice::pickIndex(Ko::Memc<WeightedOption>()), -1);
  // A list whose weights sum to zero counts as empty.
  EXPECT_EQ(WeightedChoice::pickIndex(Options({{4, 0}, {5, 0}}), 50), -1);
}

TEST(WeightedChoice, RandomRollsReachEveryOptionWithWeight) {
  Ko::Memc<WeightedOption> list = Options({{0, 10}, {1, 0}, {2, 10}});
  int seen[3] = {};
  for (int i = 0; i < 400; ++i) {
    int picked = WeightedChoice::pickIndex(list);
    ASSERT_TRUE(picked == 0 || picked == 2) << picked;
    ++seen[picked];
  }
  // An even draw gives about 200 each with a standard deviation of 10, so 100 leaves ample room.
  EXPECT_GT(seen[0], 100);
  EXPECT_GT(seen[2], 100);
}
}  // namespace
