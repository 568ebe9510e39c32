// The frustum's tests of balls, points and boxes, its volume, the pair test and the listing of
// the ground cells it covers.
#include "engine/graphics/renderer/frustum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/memc.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/renderer.h"

namespace Ko {
namespace {
// A camera matrix at pos looking along z with y up.
MatrixM Looking(const VecD &pos, const Vec &z, const Vec &y) {
  MatrixM m;
  m.z = z;
  m.y = y;
  m.x = Cross(y, z);
  m.pos = pos;
  return m;
}

class Frustums : public ::testing::Test {
 protected:
  void SetUp() override { saved = D.viewActive; }
  void TearDown() override {
    D.viewActive = saved;
    Renderer.mirrorStage = false;
    Renderer.reflectionPlane = PlaneM();
  }
  // A perspective view of half-angle tangent t, or an orthographic one of those half sizes.
  static Frustum Perspective(Flt tan, Flt range, const MatrixM &m, Flt from = 0.05f) {
    D.viewActive.fovMode = FovBoth;
    D.viewActive.from = from;
    Frustum f;
    f.set(range, Vec2(2 * std::atan(tan), 2 * std::atan(tan)), m);
    return f;
  }
  static Frustum Orthographic(const Vec2 &half, Flt range, const MatrixM &m) {
    D.viewActive.fovMode = FovOrthoVertical;
    Frustum f;
    f.set(range, half, m);
    return f;
  }
  ViewParams saved;
  const MatrixM ahead = Looking(VecD(), Vec(0, 0, 1), Vec(0, 1, 0));
};

TEST_F(Frustums, BallsJustBehindTheApexAndPointsOnTheFarPlane) {
  Frustum f = Perspective(1, 100, ahead);
  EXPECT_TRUE(f(Ball(2, Vec(0, 0, -2))));
  EXPECT_FALSE(f(Ball(2, Vec(0, 0, -2.001f))));
  EXPECT_TRUE(f(BallM(2, VecD(0, 0, 102))));
  EXPECT_FALSE(f(BallM(2, VecD(0, 0, 102.01))));
  EXPECT_TRUE(f(VecD(0, 0, 100)));
  EXPECT_FALSE(f(VecD(0, 0, 100.01)));
  EXPECT_TRUE(f(VecD(9.99, 0, 10)));  // the side plane at x = z
  EXPECT_FALSE(f(VecD(10.01, 0, 10)));
  EXPECT_FALSE(f(VecD(0, 0, -0.01)));
  // Far from the origin the test takes its differences in double.
  Frustum far = Perspective(1, 100, Looking(VecD(1e9, 0, 0), Vec(0, 0, 1), Vec(0, 1, 0)));
  EXPECT_TRUE(far(VecD(1e9 + 0.5, 0, 1)));
  EXPECT_FALSE(far(VecD(1e9 + 1.5, 0, 1)));
}

TEST_F(Frustums, BoxesStraddlingAPlaneAreVisibleButNotInside) {
  Frustum f = Perspective(1, 100, ahead);
  struct Case {
    Box box;
    Bool visible, inside;
  } cases[] = {
      {Box(Vec(-11, -1, 9), Vec(-9, 1, 11)), true, false},      // across the left plane
      {Box(Vec(-1, -1, 9), Vec(1, 1, 11)), true, true},         // well inside
      {Box(Vec(-16, -1, 9), Vec(-13, 1, 11)), false, false},    // left of it
      {Box(Vec(-1, -1, 99), Vec(1, 1, 101)), true, false},      // across the far plane
      {Box(Vec(-1, -1, -3), Vec(1, 1, -1)), false, false},      // behind
      {Box(Vec(-1, -1, -0.5f), Vec(1, 1, 0.5f)), true, false},  // around the apex
  };
  for (const Case &c : cases) {
    Bool inside = !c.inside;
    EXPECT_EQ(f(c.box, inside), c.visible) << c.box.min.x << " " << c.box.min.z;
    if (c.visible) {
      EXPECT_EQ(inside, c.inside) << c.box.min.x << " " << c.box.min.z;
    }
    EXPECT_EQ(f(c.box), c.visible);
    // Placed by an identity matrix, an extent answers as the box does.
    EXPECT_EQ(f(Extent(c.box), MatrixM(1.0f, VecD())), c.visible);
  }
}

TEST_F(Frustums, PlacedBoxesTurnWithTheirMatrix) {
  // A narrow view: long across, the box reaches into it; turned to lie along the view, not.
  Frustum f = Perspective(0.1f, 100, ahead);
  Extent e(Vec(2.5f, 0.5f, 0.5f), Vec());
  MatrixM at(VecD(3, 0, 10));
  EXPECT_TRUE(f(e, at));
  MatrixM turned = at;
  static_cast<Matrix3 &>(turned).setRotateY(PiHalf);
  EXPECT_FALSE(f(e, turned));
  EXPECT_FALSE(f(e, Matrix(Matrix3().setRotateY(PiHalf), Vec(3, 0, 10))));
}

TEST_F(Frustums, OrthographicVolumesAndTheClipPlane) {
  Frustum box = Orthographic(Vec2(4, 3), 20, ahead);
  EXPECT_TRUE(box(VecD(3.9, 2.9, 19.9)));
  EXPECT_FALSE(box(VecD(4.1, 0, 10)));
  EXPECT_FALSE(box(VecD(0, 0, 20.1)));
  EXPECT_TRUE(box(VecD(0, 0, 0)));  // the box starts at the camera
  EXPECT_NEAR(box.volume(), 8.0 * 4 * 3 * 10, 1e-3);
  Bool inside = false;
  EXPECT_TRUE(box(Box(Vec(-1, -1, 9), Vec(1, 1, 11)), inside));
  EXPECT_TRUE(inside);

  // While a reflection draws, the perspective volume ends at the mirror; the box ignores it.
  Renderer.mirrorStage = true;
  // The mirror's normal faces the camera; the frustum keeps what lies behind it, beyond z = 5.
  Renderer.reflectionPlane = PlaneM(VecD(0, 0, 5), Vec(0, 0, 1));
  Frustum mirrored = Perspective(1, 100, ahead);
  EXPECT_EQ(mirrored.flags & FRUSTUM_CLIP_PLANE, FRUSTUM_CLIP_PLANE);
  EXPECT_FALSE(mirrored(Ball(1, Vec(0, 0, 3))));
  EXPECT_TRUE(mirrored(Ball(1, Vec(0, 0, 8))));
  EXPECT_FALSE(mirrored(Box(Vec(-1, -1, 2), Vec(1, 1, 3))));
  Frustum orthoMirrored = Orthographic(Vec2(4, 3), 20, ahead);
  EXPECT_TRUE(orthoMirrored(Ball(1, Vec(0, 0, 3))));
}

TEST_F(Frustums, TheLimitSphereHoldsUntilTheNextSetUp) {
  Frustum f = Perspective(1, 100, ahead);
  f.setLimitBall(BallM(3, VecD(0, 0, 20)));
  EXPECT_FALSE(f(Ball(1, Vec(0, 0, 40))));
  EXPECT_FALSE(f(VecD(0, 0, 30)));
  EXPECT_TRUE(f(VecD(0, 0, 22)));
  Bool inside = false;
  EXPECT_TRUE(f(Box(Vec(-1, -1, 19), Vec(1, 1, 21)), inside));
  EXPECT_TRUE(inside);
  EXPECT_TRUE(f(Box(Vec(-1, -1, 21), Vec(1, 1, 25)), inside));
  EXPECT_FALSE(inside);  // reaches out of the sphere
  f.set(100, Vec2(PiHalf, PiHalf), ahead);
  EXPECT_TRUE(f(Ball(1, Vec(0, 0, 40))));
}

TEST_F(Frustums, VolumesAndSpotLights) {
  EXPECT_NEAR(Perspective(1, 3, ahead).volume(), 36, 1e-4);
  // A spot light's pyramid: the same tests with its own tangent and height.
  PyramidM spot(OrientM(Orient(Vec(0, -1, 0), Vec(0, 0, 1)), VecD(5, 10, 5)), 0.5f, 8);
  Frustum f;
  f.setFromPyramid(spot);
  EXPECT_TRUE(f(VecD(5, 3, 5)));
  EXPECT_TRUE(f(VecD(5 + 3.4, 3, 5)));   // within h * tan = 3.5 at depth 7
  EXPECT_FALSE(f(VecD(5 + 3.6, 3, 5)));
  EXPECT_FALSE(f(VecD(5, 1.5, 5)));      // beyond the height
  EXPECT_NEAR(f.volume(), 0.25 * 4 / 3.0 * 512, 1e-3);
  EXPECT_EQ(f.pointCount, 5u);
  EXPECT_NEAR(f.points[1].y, 2, 1e-5);
}

TEST_F(Frustums, PairsCutWhenAnEdgeCrossesIntoTheOther) {
  Frustum a = Perspective(1, 50, ahead);
  Frustum overlapping = Perspective(1, 50, Looking(VecD(20, 0, 20), Vec(-1, 0, 0), Vec(0, 1, 0)));
  Frustum away = Perspective(1, 50, Looking(VecD(0, 0, -10), Vec(0, 0, -1), Vec(0, 1, 0)));
  EXPECT_TRUE(a.cutsFrustum(overlapping));
  EXPECT_TRUE(overlapping.cutsFrustum(a));
  EXPECT_FALSE(a.cutsFrustum(away));
  // One volume wholly inside the other crosses no plane of it.
  Frustum inner = Perspective(0.2f, 10, Looking(VecD(0, 0, 5), Vec(0, 0, 1), Vec(0, 1, 0)));
  EXPECT_FALSE(a.cutsFrustum(inner));
}

// The listing ---------------------------------------------------------------------------------
std::vector<VecI2> Cells(const Frustum &f, Flt size, Bool distance, Bool ordered, Bool padded, const RectI *limit = nullptr) {
  Memc<VecI2> cells;
  f.getIntersectingAreas(cells, size, distance, ordered, padded, limit);
  return std::vector<VecI2>(cells.data(), cells.data() + cells.count());
}
std::set<std::pair<Int, Int>> AsSet(const std::vector<VecI2> &cells) {
  std::set<std::pair<Int, Int>> s;
  for (const VecI2 &c : cells) s.insert({c.x, c.y});
  return s;
}

TEST_F(Frustums, SeenFromAboveTheOrderedListingIsTheUnorderedOne) {
  Frustum f = Perspective(1, 60, Looking(VecD(0.3, 50, 0.7), Vec(0, -1, 0), Vec(0, 0, 1)));
  std::vector<VecI2> plain = Cells(f, 10, false, false, false), ordered = Cells(f, 10, false, true, false);
  EXPECT_EQ(plain, ordered);
  // Rows from low to high z, columns from low to high x, every cell of the footprint once.
  EXPECT_TRUE(std::is_sorted(plain.begin(), plain.end(),
                             [](const VecI2 &a, const VecI2 &b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }));
  EXPECT_EQ(AsSet(plain).size(), plain.size());
  EXPECT_EQ(plain.size(), size_t(13 * 13));  // the footprint reaches 60.3 and 60.7 units out
  EXPECT_EQ(plain.front(), VecI2(-6, -6));
  EXPECT_EQ(plain.back(), VecI2(6, 6));
}

TEST_F(Frustums, AnOrderedListingAlongTheDiagonalRunsByLinesOfEqualXPlusZ) {
  Vec dir(1, 0, 1);
  dir.normalize();
  Frustum f = Perspective(0.7f, 40, Looking(VecD(0.5, 2, 0.5), dir, Vec(0, 1, 0)));
  std::vector<VecI2> plain = Cells(f, 4, false, false, false), ordered = Cells(f, 4, false, true, false);
  ASSERT_FALSE(ordered.empty());
  EXPECT_EQ(AsSet(plain), AsSet(ordered));
  EXPECT_EQ(plain.size(), ordered.size());
  for (size_t i = 1; i < ordered.size(); ++i)
    EXPECT_LE(ordered[i - 1].x + ordered[i - 1].y, ordered[i].x + ordered[i].y) << i;
  // The apex's cell is among the nearest.
  EXPECT_EQ(ordered.front().x + ordered.front().y, 0);
}

TEST_F(Frustums, TheDistanceCheckDropsFarCornersTheOutlineCovers) {
  Frustum f = Perspective(1, 60, Looking(VecD(0.3, 50, 0.7), Vec(0, -1, 0), Vec(0, 0, 1)));
  std::set<std::pair<Int, Int>> all = AsSet(Cells(f, 10, false, false, false)),
                                near = AsSet(Cells(f, 10, true, false, false));
  EXPECT_TRUE(all.count({5, 5}));
  EXPECT_FALSE(near.count({5, 5}));  // 70 units across the ground from the apex
  EXPECT_TRUE(near.count({5, 0}));
  EXPECT_TRUE(near.count({0, 0}));
  EXPECT_LT(near.size(), all.size());
  for (const auto &c : near) EXPECT_TRUE(all.count(c));
}

TEST_F(Frustums, LimitsAndPaddingBoundTheListing) {
  Frustum f = Perspective(1, 60, Looking(VecD(0.3, 50, 0.7), Vec(0, -1, 0), Vec(0, 0, 1)));
  RectI limit(-2, 1, 3, 9);
  std::vector<VecI2> inside = Cells(f, 10, false, false, false, &limit);
  EXPECT_EQ(inside.size(), size_t(6 * 6));  // columns -2..3, rows 1..6
  for (const VecI2 &c : inside) EXPECT_TRUE(limit.includes(c)) << c.x << "," << c.y;

  // Half a cell more on every side: the low sides at -5.97 and -5.93 reach the cells at -7, the
  // high ones at 6.53 and 6.57 stay in the cells at 6.
  std::set<std::pair<Int, Int>> plain = AsSet(Cells(f, 10, false, false, false)), padded = AsSet(Cells(f, 10, false, false, true));
  EXPECT_EQ(padded.size(), size_t(14 * 14));
  EXPECT_TRUE(padded.count({-7, -7}));
  EXPECT_TRUE(padded.count({6, 6}));
  EXPECT_FALSE(padded.count({7, 6}));
  for (const auto &c : plain) EXPECT_TRUE(padded.count(c));

  // A limit sphere keeps the cells about it.
  f.setLimitBall(BallM(12, VecD(20, 0, 20)));
  std::set<std::pair<Int, Int>> ball = AsSet(Cells(f, 10, false, false, false));
  EXPECT_TRUE(ball.count({2, 2}));
  EXPECT_FALSE(ball.count({0, 0}));
  for (const auto &c : ball) EXPECT_TRUE(c.first >= 0 && c.first <= 3 && c.second >= 0 && c.second <= 3);

  // Nothing from a frustum never set up or a cell size of zero.
  EXPECT_TRUE(Cells(Frustum(), 10, false, false, false).empty());
  EXPECT_TRUE(Cells(f, 0, false, false, false).empty());
}
}  // namespace
}  // namespace Ko
