#include "engine/math/smooth.h"

#include <gtest/gtest.h>

#include <vector>

namespace Ko {
namespace {

std::vector<Flt> Feed(Byte mode, std::initializer_list<Flt> values) {
  SmoothValue s;
  s.mode = mode;
  std::vector<Flt> out;
  for (Flt v : values) out.push_back(s.update(v));
  return out;
}

TEST(SmoothValue, ModesOverTheirWindows) {
  const struct {
    Byte mode;
    std::initializer_list<Flt> in;
    std::vector<Flt> out;
  } cases[] = {
      {0, {2, 4, 6}, {2, 4, 6}},
      {9, {2, 4}, {2, 4}},                          // above 8 behaves as 0
      {5, {2, 4, 6}, {1, 3, 5}},                    // plain mean of 2, the first with the initial zero
      {6, {3, 6, 9, 12}, {1, 3, 6, 9}},
      {7, {4, 4, 4, 4, 8}, {1, 2, 3, 4, 5}},
      {8, {8, 8, 8, 8, 8, 8, 8, 8, 16}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {1, {3, 3}, {2, 3}},                          // weights 1 and 0.5
      {1, {0, 3}, {0, 2}},
      {3, {0, 0, 0, 5}, {0, 0, 0, 2}},              // newest weight 1 of a total 2.5
      {3, {5, 0, 0, 0}, {2, 0.84375f * 2, 0.5f * 2, 0.15625f * 2}},
  };
  for (const auto &c : cases) {
    std::vector<Flt> got = Feed(c.mode, c.in);
    ASSERT_EQ(got.size(), c.out.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.out[i]) << "mode " << int(c.mode) << " #" << i;
  }
}

TEST(SmoothValue, WeightedModesAverageAConstant) {
  for (Byte mode = 1; mode <= 8; ++mode) {
    SmoothValue s;
    s.mode = mode;
    Flt last = 0;
    for (int i = 0; i < 8; ++i) last = s.update(7);
    EXPECT_NEAR(last, 7, 1e-5f) << int(mode);
  }
  // Three values: weights 1, 0.7407, 0.2593 of a total 2.
  SmoothValue s;
  s.mode = 2;
  s.update(1);
  s.update(0);
  EXPECT_NEAR(s.update(0), 0.2593f / 2, 1e-4f);
}

TEST(SmoothValue, SwitchToAShorterWindowUsesTheNewestValue) {
  SmoothValue s;
  s.mode = 8;
  for (int i = 0; i < 5; ++i) s.update(0);
  ASSERT_EQ(s.pos, 5);
  s.mode = 5;  // the slot written next now lies outside the two-value window
  EXPECT_FLOAT_EQ(s.update(10), 5);
  EXPECT_LT(s.pos, 2);
}

TEST(SmoothValue2, FiltersComponentsAndRestartsFromAFilledHistory) {
  SmoothValue2 s;
  s.mode = 5;
  EXPECT_EQ(s.update(Vec2(2, -4)), Vec2(1, -2));
  s.fillHistory(Vec2(10, 10));
  EXPECT_EQ(s.mode, 5);
  EXPECT_EQ(s.pos, 1);
  EXPECT_EQ(s.update(Vec2(20, 0)), Vec2(15, 5));
  s.mode = 1;
  s.fillHistory(Vec2(3, 3));
  EXPECT_TRUE(Equal(s.update(Vec2(3, 3)), Vec2(3, 3)));
}

TEST(SmoothValueTime, ConstantInputGivesItselfFromTheStart) {
  SmoothValueTime s;
  s.slotTime = 0.1f;
  for (int i = 0; i < 40; ++i) {
    Vec2 r = s.update(Vec2(1, 0), 0.05f);
    EXPECT_TRUE(Equal(r, Vec2(1, 0), 1e-5f)) << i << ": " << r.x;
  }
  EXPECT_FLOAT_EQ(s.total, 0.7f);
}

TEST(SmoothValueTime, WindowForgetsOldValues) {
  SmoothValueTime s;
  s.slotTime = 0.1f;
  for (int i = 0; i < 20; ++i) s.update(Vec2(4, 0), 0.1f);
  Vec2 r;
  for (int i = 0; i < 8; ++i) r = s.update(Vec2(0, 2), 0.1f);
  EXPECT_TRUE(Equal(r, Vec2(0, 2), 1e-5f)) << r.x << ", " << r.y;
  // Halfway through the change the mean lies between the two.
  SmoothValueTime h;
  h.slotTime = 0.1f;
  for (int i = 0; i < 20; ++i) h.update(Vec2(0, 0), 0.1f);
  r = h.update(Vec2(7, 0), 0.35f);
  EXPECT_GT(r.x, 2);
  EXPECT_LT(r.x, 5);
}

TEST(SmoothValueTime, LongPausesAndZeroTimes) {
  SmoothValueTime s;
  s.slotTime = 0.1f;
  EXPECT_EQ(s.update(Vec2(5, 5), 0), Vec2());  // nothing recorded yet
  Vec2 r = s.update(Vec2(3, 0), 1e9f);         // a very long frame fills the window at once
  EXPECT_TRUE(Equal(r, Vec2(3, 0), 1e-4f)) << r.x;
  EXPECT_FLOAT_EQ(s.total, 0.7f);
  r = s.update(Vec2(9, 9), 0);  // no time passes: no change
  EXPECT_TRUE(Equal(r, Vec2(3, 0), 1e-4f));

  SmoothValueTime unset;  // slotTime never set
  EXPECT_EQ(unset.update(Vec2(1, 1), 0.1f), Vec2());
}

}  // namespace
}  // namespace Ko
