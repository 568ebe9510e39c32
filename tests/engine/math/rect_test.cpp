/*
 * Checks rectangles, boxes and point bounds with small numbers that can be worked out by hand.
 * Many operations change the object in place, so later lines in a test often start from the
 * corners that earlier ones left. A rectangle may be inverted, with min above max, and several
 * tests fix how operations treat that state. The last test covers the side direction of the
 * smallest rectangle around a point set.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

#include <limits>

namespace Ko {
namespace {

TEST(Rect, IntersectionMayComeOutInverted) {
  Rect a(0, 0, 10, 10);
  Rect r = a;
  r &= Rect(5, -5, 20, 5);
  EXPECT_EQ(r, Rect(5, 0, 10, 5));
  r = a;
  // The larger of the minimums (20) and the smaller of the maximums (10) are kept even though they
  // cross; valid() then tells the empty overlap.
  r &= Rect(20, 20, 30, 30);
  EXPECT_EQ(r, Rect(20, 20, 10, 10));
  EXPECT_FALSE(r.valid());

  r = a;
  r |= Rect(-5, 2, 3, 20);
  EXPECT_EQ(r, Rect(-5, 0, 10, 20));

  RectI i(0, 0, 10, 10);
  i &= RectI(5, -5, 20, 5);
  EXPECT_EQ(i, RectI(5, 0, 10, 5));

  Box b(Vec(0, 0, 0), Vec(4, 4, 4));
  b &= Box(Vec(1, -1, 2), Vec(5, 3, 9));
  EXPECT_EQ(b, Box(Vec(1, 0, 2), Vec(4, 3, 4)));
}

TEST(Rect, Extend) {
  Rect r(0, 0, 10, 10);
  // Each side moves outward by the amount, so the width grows by twice that, here from 10 to 12.
  r.extend(Vec2(1, 2));
  EXPECT_EQ(r, Rect(-1, -2, 11, 12));
  r.extend(1);
  EXPECT_EQ(r, Rect(-2, -3, 12, 13));
  r.extendX(3);
  EXPECT_EQ(r, Rect(-5, -3, 15, 13));
}

TEST(Rect, FitAspect) {
  const Rect wide(0, 0, 4, 2);
  // The centre stays fixed and aspect is width over height. For wide, 4 by 2 about (2, 1), aspect
  // 1 gives 2 by 2 when fitted inside and 4 by 4 when covering.
  const struct {
    Rect in;
    Flt aspect;
    Int mode;
    Rect out;
  } cases[] = {
      {wide, 1, 0, Rect(1, 0, 3, 2)},            // fit inside
      {wide, 1, 1, Rect(0, -1, 4, 3)},           // cover
      {wide, 1, 2, Rect(0, -1, 4, 3)},           // keep the width
      {wide, 1, 3, Rect(1, 0, 3, 2)},            // keep the height
      {wide, 1, 9, Rect(1, 0, 3, 2)},            // any other mode keeps the height
      {wide, 4, 0, Rect(0, 0.5f, 4, 1.5f)},      // wider than r: width kept
      {wide, 4, 1, Rect(-2, 0, 6, 2)},
      {Rect(4, 0, 0, 2), 1, 0, Rect(3, 0, 1, 2)},  // inverted corners come back inverted
      {Rect(0, 2, 4, 0), 1, 1, Rect(0, 3, 4, -1)},
  };
  for (const auto &c : cases) {
    Rect f = Rect::fitAspect(c.in, c.aspect, c.mode);
    EXPECT_EQ(f, c.out) << "aspect " << c.aspect << " mode " << c.mode << ": " << f.min.x << ", " << f.min.y
                        << " - " << f.max.x << ", " << f.max.y;
  }
}

TEST(Rect, ClampPoints) {
  Vec2 p(-1, 20);
  p.clamp(Rect(0, 0, 10, 10));
  EXPECT_EQ(p, Vec2(0, 10));
  Vec2 n(std::numeric_limits<Flt>::quiet_NaN(), 5);
  n.clamp(Rect(0, 0, 10, 10));
  EXPECT_EQ(n.x, 0);  // NaN goes to the minimum
  EXPECT_EQ(n.y, 5);
  VecI2 i(11, -3);
  i.clamp(RectI(0, 0, 10, 10));
  EXPECT_EQ(i, VecI2(10, 0));
}

TEST(Rect, BoundsOfPoints) {
  Rect r(7, 7, 7, 7);
  EXPECT_FALSE(MinMax(static_cast<const Vec2 *>(nullptr), 3, r.min, r.max));
  Vec2 one[1] = {Vec2(2, -3)};
  EXPECT_FALSE(MinMax(one, 0, r.min, r.max));
  EXPECT_EQ(r, Rect(7, 7, 7, 7));  // untouched
  EXPECT_TRUE(MinMax(one, 1, r.min, r.max));
  EXPECT_EQ(r, Rect(2, -3, 2, -3));

  const Vec2 pts[] = {Vec2(1, 1), Vec2(-2, 5), Vec2(4, 0), Vec2(3, -1)};
  // The old contents of r are not merged in: its min.y was -3, yet the result has -1.
  EXPECT_TRUE(MinMax(pts, 4, r.min, r.max));
  EXPECT_EQ(r, Rect(-2, -1, 4, 5));

  const Vec cloud[] = {Vec(0, 0, 0), Vec(1, -1, 2), Vec(-3, 4, 1)};
  Box b;
  EXPECT_TRUE(MinMax(cloud, 3, b.min, b.max));
  EXPECT_EQ(b, Box(Vec(-3, -1, 0), Vec(1, 4, 2)));

  const Vec4 v4[] = {Vec4(1, 2, 3, 4), Vec4(0, 5, 3, -4)};
  Vec4 lo, hi;
  EXPECT_TRUE(MinMax(v4, 2, lo, hi));
  EXPECT_EQ(lo, Vec4(0, 2, 3, -4));
  EXPECT_EQ(hi, Vec4(1, 5, 3, 4));

  // The outputs may be elements of the array itself.
  Vec2 in_place[] = {Vec2(5, 5), Vec2(1, 9), Vec2(3, 0)};
  // The results must not be stored before the elements they overwrite are read. Putting a running
  // maximum of (5, 5) into in_place[1] first would lose the 9 of (1, 9).
  EXPECT_TRUE(MinMax(in_place, 3, in_place[0], in_place[1]));
  EXPECT_EQ(in_place[0], Vec2(1, 0));
  EXPECT_EQ(in_place[1], Vec2(5, 9));
}

TEST(Rect, Accessors) {
  Rect r(1, 2, 5, 8);
  EXPECT_EQ(r.size(), Vec2(4, 6));
  EXPECT_EQ(r.center(), Vec2(3, 5));
  EXPECT_TRUE(r.includes(Vec2(5, 8)));
  EXPECT_FALSE(r.includes(Vec2(5.01f, 8)));
  Box b(Vec(0, 0, 0), Vec(2, 4, 6));
  EXPECT_EQ(b.center(), Vec(1, 2, 3));
  EXPECT_TRUE(b.includes(Vec(2, 0, 6)));
  EXPECT_FALSE(b.includes(Vec(2, -1, 6)));
}

TEST(Rect, OverlapAndContainmentWithTheirTolerance) {
  EXPECT_TRUE(Cuts(Rect(0, 0, 1, 1), Rect(1, 0, 2, 1)));  // sharing an edge
  EXPECT_FALSE(Cuts(Rect(0, 0, 1, 1), Rect(1.001f, 0, 2, 1)));
  EXPECT_TRUE(Cuts(RectI(0, 0, 4, 4), RectI(4, 4, 8, 8)));
  // These two points bracket the tolerance: 0.00003 past the edge still counts, 0.0001 does not.
  EXPECT_TRUE(Cuts(Vec2(1.00003f, 0.5f), Rect(0, 0, 1, 1)));
  EXPECT_FALSE(Cuts(Vec2(1.0001f, 0.5f), Rect(0, 0, 1, 1)));
  EXPECT_TRUE(Inside(Rect(0.00002f, 0, 1, 1.00002f), Rect(0, 0, 1, 1)));
  EXPECT_FALSE(Inside(Rect(-0.1f, 0, 1, 1), Rect(0, 0, 1, 1)));
  // Both distances fit a square reaching 1 each way from the integer point: x = 3 is 2 past its
  // side, squared 4, and (0.5, -0.5) lies within.
  EXPECT_FLOAT_EQ(Dist2(Vec2(3, 0.5f), VecI2(0, 0), 1), 4);
  EXPECT_EQ(Dist2(Vec2(0.5f, -0.5f), VecI2(0, 0), 1), 0);
}

TEST(Rect, IncludeRunsBothTestsAndValidIncludeOne) {
  // An empty rectangle (min above max) takes a point on both sides.
  Rect r(1, 1, -1, -1);
  r.include(Vec2(0, 0));
  EXPECT_EQ(r, Rect(0, 0, 0, 0));
  r = Rect(1, 1, -1, -1);
  // Here 0 is below min 1, so min moves and the max test is skipped, leaving max at -1. The
  // shortcut therefore suits only rectangles that are already valid.
  r.validInclude(Vec2(0, 0));
  EXPECT_EQ(r, Rect(0, 0, -1, -1));
  r = Rect(0, 0, 1, 1);
  r.validInclude(Vec2(2, -1)).validIncludeY(3);
  EXPECT_EQ(r, Rect(0, -1, 2, 3));
  r.includeX(-1, 0.5f).includeY(5, 6);
  EXPECT_EQ(r, Rect(-1, -1, 2, 6));
  // The moves give x from 0 to 3 and y from -2 to 5; swapY then exchanges the y ends, which
  // inverts the rectangle.
  r.moveX(1).moveY(-1).swapY();
  EXPECT_EQ(r, Rect(0, 5, 3, -2));
  RectI ri(0, 0, 10, 10);
  ri.clampX(2, 8).clampY(-5, 4);
  EXPECT_EQ(ri, RectI(2, 0, 8, 4));
  ri.includeX(0, 9).includeY(12);
  EXPECT_EQ(ri, RectI(0, 0, 9, 12));
  ri.validInclude(VecI2(-3, 20));
  EXPECT_EQ(ri, RectI(-3, 0, 9, 20));
}

TEST(MinAreaRectDir, FollowsTheSidesOfTheSmallestBoundingRectangle) {
  const VecD2 axis[4] = {VecD2(0, 0), VecD2(4, 0), VecD2(4, 1), VecD2(0, 1)};
  VecD2 d;
  ASSERT_TRUE(MinAreaRectDir(axis, 4, d));
  EXPECT_NEAR(std::fabs(d.x * d.y), 0, 1e-12);  // along an axis
  EXPECT_NEAR(d.length(), 1, 1e-12);
  // A turned rectangle with points inside: the direction of its long side or its short one.
  const Dbl c = std::cos(0.3), s = std::sin(0.3);
  VecD2 turned[6];
  const VecD2 local[6] = {VecD2(0, 0), VecD2(3, 0), VecD2(3, 1), VecD2(0, 1), VecD2(1, 0.5), VecD2(2, 0.2)};
  for (Int i = 0; i < 6; ++i) turned[i] = VecD2(local[i].x * c - local[i].y * s, local[i].x * s + local[i].y * c);
  ASSERT_TRUE(MinAreaRectDir(turned, 6, d));
  // Projections of d on the long and the short side direction. As a unit vector, d gives 1 on the
  // one it is parallel to, whatever its sign.
  Dbl along = std::fabs(d.x * c + d.y * s), across = std::fabs(-d.x * s + d.y * c);
  EXPECT_NEAR(Max(along, across), 1, 1e-9);
  const VecD2 same[3] = {VecD2(1, 1), VecD2(1, 1), VecD2(1, 1)};
  EXPECT_FALSE(MinAreaRectDir(same, 3, d));
  EXPECT_FALSE(MinAreaRectDir(same, 0, d));
}
}  // namespace
}  // namespace Ko
