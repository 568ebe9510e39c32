/*
 * Checks the bounding and solid shapes: building bounds from points, converting one shape into
 * another, overlap and distance queries, and what matrices and plain factors do to each kind. Most
 * expected values are small enough to work out by hand and are compared exactly; results that pass
 * through a rotation or a root go through the tolerant `Near` helpers or gtest's float
 * comparisons. `Placement` supplies a deliberately awkward matrix for the oriented box test. The
 * tests share no state, so they can run in any order.
 */
#include "engine/math/solids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/string.h"
#include "engine/math/mesh_link.h"

namespace Ko {
namespace {
::testing::AssertionResult Near(const Vec &a, const Vec &b, Flt tol = 1e-5f) {
  if (Equal(a, b, tol)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}
::testing::AssertionResult Near(const Box &a, const Box &b, Flt tol = 1e-5f) {
  // The initialiser keeps the failed result so that the corner's name can be appended to the
  // values already in its message.
  if (auto r = Near(a.min, b.min, tol); !r) return r << " (min)";
  if (auto r = Near(a.max, b.max, tol); !r) return r << " (max)";
  return ::testing::AssertionSuccess();
}

// A rotation, a scale along the world axes and an offset.
Matrix Placement() {
  Matrix m;
  // Scaling unevenly along the world axes after rotating leaves the matrix axes no longer
  // perpendicular, which is harder on the box code than a plain rotation.
  m.setRotateZ(0.3f).rotateX(0.2f).rotateY(0.1f);
  m.scale(Vec(2, 1, 0.5f));
  // Assigned last, so the offset is exactly (1, 2, 3) whatever the earlier calls did to the
  // position.
  m.pos = Vec(1, 2, 3);
  return m;
}

TEST(Bounds, FromPointsAndConversions) {
  // Starts out non-empty, so the next check shows that a failed call resets the box instead of
  // leaving the old bounds in place.
  Box b(Vec(1, 1, 1), Vec(2, 2, 2));
  EXPECT_FALSE(FromPoints(b, nullptr, 3));
  EXPECT_EQ(b, Box());
  Vec one(4, -5, 6);
  EXPECT_TRUE(FromPoints(b, &one, 1));
  EXPECT_EQ(b, Box(one, one));
  Vec pts[3] = {Vec(1, 5, -1), Vec(-2, 0, 3), Vec(0, 7, 0)};
  EXPECT_TRUE(FromPoints(b, pts, 3));
  EXPECT_EQ(b, Box(Vec(-2, 0, -1), Vec(1, 7, 3)));

  Extent e(Vec(1, 1, 1), Vec(0, 0, 0));
  EXPECT_FALSE(e.fromPoints(pts, 0));
  EXPECT_EQ(e.ext, Vec());
  EXPECT_TRUE(e.fromPoints(pts, 3));
  // Half of the spans 3, 7 and 4. The centre is the middle of each span, for example (-2 + 1) / 2
  // = -0.5 on x. These halves are exact in binary, so converting back to a box loses nothing.
  EXPECT_EQ(e.ext, Vec(1.5f, 3.5f, 2));
  EXPECT_EQ(e.pos, Vec(-0.5f, 3.5f, 1));
  EXPECT_EQ(Box(e), b);

  EXPECT_EQ(Box(Ball(2, Vec(1, 0, 0))), Box(Vec(-1, -2, -2), Vec(3, 2, 2)));
  EXPECT_EQ(Box(Tri(pts[0], pts[1], pts[2])), Box(Vec(-2, 0, -1), Vec(1, 7, 3)));
  EXPECT_EQ(Rect(Tri2(Vec2(1, 5), Vec2(-2, 0), Vec2(0, 7))), Rect(-2, 0, 1, 7));
  EXPECT_EQ(AsText(Box(Vec(0, 1, 2), Vec(3, 4, 5))), u"Min: 0.000, 1.000, 2.000, Max: 3.000, 4.000, 5.000");
}

TEST(Bounds, IncludeCornersAndTransforms) {
  Box b(Vec(0, 0, 0), Vec(1, 1, 1));
  Include(b, Vec(2, -1, 0.5f));
  EXPECT_EQ(b, Box(Vec(0, -1, 0), Vec(2, 1, 1)));
  Include(b, Box(Vec(-3, 0, 0), Vec(0, 0, 4)));
  EXPECT_EQ(b, Box(Vec(-3, -1, 0), Vec(2, 1, 4)));
  // The amount goes on both ends: x from -3..2 becomes -4..3. A negative amount shrinks, so z from
  // 0..4 becomes 1..3.
  ExtendX(b, 1);
  ExtendZ(b, -1);
  EXPECT_EQ(b, Box(Vec(-4, -1, 1), Vec(3, 1, 3)));

  Vec c[BoxCorners];
  Corners(Box(Vec(0, 0, 0), Vec(1, 2, 3)), c);
  // In the corners checked here the index works as three bits: 1 picks the maximum x, 2 the
  // maximum y and 4 the maximum z, so 7 is the maximum corner.
  EXPECT_EQ(c[0], Vec(0, 0, 0));
  EXPECT_EQ(c[1], Vec(1, 0, 0));
  EXPECT_EQ(c[2], Vec(0, 2, 0));
  EXPECT_EQ(c[4], Vec(0, 0, 3));
  EXPECT_EQ(c[7], Vec(1, 2, 3));

  Extent e(Vec(1, 1, 1), Vec(0, 0, 0));
  e.include(Box(Vec(0, 0, 0), Vec(3, 1, 1)));
  // On x, -1..1 joined with 0..3 gives -1..3: half size 2, centre 1. The other axes already
  // contain the added box.
  EXPECT_EQ(e.ext, Vec(2, 1, 1));
  EXPECT_EQ(e.pos, Vec(1, 0, 0));

  // A quarter turn about z keeps an axis-aligned box axis-aligned.
  Matrix turn;
  turn.setRotateZ(PiHalf);
  turn.pos = Vec(10, 0, 0);
  Box t(Vec(0, 0, 0), Vec(2, 1, 1));
  // The turn takes (x, y) to (-y, x), then x moves by 10: the old y range 0..1 becomes x 9..10,
  // and the old x range 0..2 becomes y.
  t *= turn;
  EXPECT_TRUE(Near(t, Box(Vec(9, 0, 0), Vec(10, 2, 1))));
  Extent te(Vec(1, 0.5f, 0.5f), Vec(1, 0.5f, 0.5f));
  te *= turn;
  EXPECT_TRUE(Near(Box(te), Box(Vec(9, 0, 0), Vec(10, 2, 1))));
}

TEST(Bounds, Overlaps) {
  Box a(Vec(0, 0, 0), Vec(1, 1, 1));
  EXPECT_TRUE(Overlaps(a, Box(Vec(1, 0, 0), Vec(2, 1, 1))));  // a shared face
  EXPECT_FALSE(Overlaps(a, Box(Vec(1.001f, 0, 0), Vec(2, 1, 1))));
  // Comparisons with a NaN are false, so the outcome depends on which way round the overlap test
  // asks its question. Rewriting a condition as its negation would flip one of the two results
  // below.
  Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  EXPECT_FALSE(Overlaps(a, Box(Vec(0, 0, 0), Vec(nan, 1, 1))));  // a NaN max fails
  EXPECT_TRUE(Overlaps(a, Box(Vec(nan, 0, 0), Vec(1, 1, 1))));   // a NaN min passes

  // The half sizes add up to 1.5, 2 and 2, the same as the centre distances, so touching counts as
  // overlapping. The 1.5001 below lies just past the limit on x alone.
  Extent e1(Vec(1, 1, 1), Vec(0, 0, 0)), e2(Vec(0.5f, 1, 1), Vec(1.5f, 2, -2));
  EXPECT_TRUE(e1.overlaps(e2));  // exactly the sum of the half sizes on every axis
  e2.pos.x = 1.5001f;
  EXPECT_FALSE(e1.overlaps(e2));
}

TEST(Bounds, DistanceToPlacedExtents) {
  Extent e(Vec(1, 1, 1), Vec(0, 0, 0));
  Matrix stretch(Vec(2, 1, 1), Vec(0, 0, 0));  // x from -2 to 2 in the world
  // The nearest point is x = 2, so the distance is 3 and its square 9. A point inside gives 0, and
  // (0, 3, 3) is 2 away on both y and z, giving 4 + 4 = 8.
  EXPECT_FLOAT_EQ(Dist2(VecD(5, 0, 0), e, stretch), 9);
  EXPECT_FLOAT_EQ(Dist2(VecD(1.5, 0.5, 0), e, stretch), 0);
  EXPECT_FLOAT_EQ(Dist2(VecD(0, 3, 3), e, stretch), 8);

  Matrix turned;
  turned.setRotateZ(PiHalf);
  turned.pos = Vec(0, 0, 0);
  // Scaling after the turn acts along world y, so the extent reaches y = 3 and the point at y = 5
  // is 2 away.
  turned.scale(Vec(1, 3, 1));  // the local x axis lies along world y, three long
  EXPECT_NEAR(Dist2(VecD(0, 5, 0), e, turned), 4, 1e-4f);

  // Far from the origin the difference is taken in double.
  MatrixM far(Matrix3().identity(), VecD(1e10, 0, 0));
  // Floats near 1e10 are 1024 apart, so rounding the positions before subtracting would lose the 3
  // altogether. Subtracting first leaves 3, less the half size 1, squared: 4.
  EXPECT_FLOAT_EQ(Dist2(VecD(1e10 + 3, 0, 0), e, far), 4);
  EXPECT_DOUBLE_EQ(Dist2(VecD(3, -4, 0.5), e), 4 + 9);
}

TEST(OBox, BoundsCentreAndScaling) {
  OBox o(Box(Vec(-1, -2, 0), Vec(1, 2, 3)), Placement());
  Vec c[BoxCorners];
  o.corners(c);
  // The bounds of the eight transformed corners serve as an independent reference for the direct
  // conversion to a box.
  Box fromCorners;
  FromPoints(fromCorners, c, BoxCorners);
  EXPECT_TRUE(Near(Box(o), fromCorners, 1e-5f));
  EXPECT_TRUE(Near(o.center(), Vec(0, 0, 1.5f) * o.matrix));

  // After normalising, the world shape is the same and the size lives in the box.
  OBox n = o;
  // With false, the lengths of the matrix axes move into the box and the axes become unit length;
  // with true, as used further down, the box is left as it was.
  n.mul(Matrix(Vec(0, 0, 5)), false);
  EXPECT_NEAR(n.matrix.x.length(), 1, 1e-6f);
  EXPECT_NEAR(n.matrix.z.length(), 1, 1e-6f);
  Vec nc[BoxCorners];
  n.corners(nc);
  // The corner order has to survive normalising too, since corners are compared index by index
  // after the shift by 5 along z.
  for (Int i = 0; i < BoxCorners; ++i) EXPECT_TRUE(Near(nc[i], c[i] + Vec(0, 0, 5), 1e-4f)) << i;
  OBox keep = o;
  keep.mul(Matrix3().identity(), true);
  EXPECT_EQ(keep.box, o.box);

  OBox s(Box(Vec(-1, -1, -1), Vec(1, 1, 1)), Matrix(Vec(1, 1, 1)));
  // The factors go into the box and the position, while the axes stay unit length.
  s *= Vec(2, 3, 4);
  EXPECT_EQ(s.box, Box(Vec(-2, -3, -4), Vec(2, 3, 4)));
  EXPECT_EQ(s.matrix.pos, Vec(2, 3, 4));
  EXPECT_EQ(s.matrix.x, Vec(1, 0, 0));
  s *= 0.5f;
  EXPECT_EQ(s.box.max, Vec(1, 1.5f, 2));
  EXPECT_EQ(s.matrix.pos, Vec(1, 1.5f, 2));
}

TEST(Solids, TransformsByMatrices) {
  Matrix twice(2.0f);
  twice.pos = Vec(0, 1, 0);
  Capsule cap(0.5f, 2, Vec(1, 0, 0), Vec(0, 1, 0));
  cap *= twice;
  EXPECT_EQ(cap.up, Vec(0, 1, 0));
  // Everything doubles, and the offset is added after scaling: (1, 0, 0) becomes (2, 0, 0) and
  // then (2, 1, 0).
  EXPECT_EQ(cap.h, 4);
  EXPECT_EQ(cap.r, 1);
  EXPECT_EQ(cap.pos, Vec(2, 1, 0));

  // Uneven scales: balls, tori and cones take the largest axis, capsules the average.
  Matrix uneven(Vec(1, 2, 4), Vec(0, 0, 0));
  Ball ball(1, Vec(1, 1, 1));
  ball *= uneven;
  EXPECT_EQ(ball.r, 4);
  EXPECT_EQ(ball.pos, Vec(1, 2, 4));
  Tube tube(1, 1, Vec(), Vec(1, 0, 0));
  tube *= uneven;
  // The average runs over the three axis scales, (1 + 2 + 4) / 3, while the height takes the scale
  // along the tube's own axis, here 1 for x.
  EXPECT_FLOAT_EQ(tube.r, 7.0f / 3);
  EXPECT_EQ(tube.h, 1);
  Torus torus(3, 1, Vec(), Vec(0, 0, 1));
  torus *= uneven;
  EXPECT_EQ(torus.R, 12);
  EXPECT_EQ(torus.r, 4);
  EXPECT_EQ(torus.up, Vec(0, 0, 1));
  Cone cone(1, 0.5f, 2, Vec(), Vec(0, 1, 0));
  cone *= uneven;
  // The height follows the scale along y, 2 * 2 = 4, while the radius takes the largest scale, 1 *
  // 4.
  EXPECT_EQ(cone.h, 4);
  EXPECT_EQ(cone.r_low, 4);
  EXPECT_EQ(cone.up, Vec(0, 1, 0));

  Pyramid pyr(OrientP(Vec(0, 0, 0), Vec(0, 0, 1)), 0.5f, 2);
  Matrix turn;
  turn.setRotateY(PiHalf);
  turn.scale(3.0f);
  pyr *= turn;
  EXPECT_TRUE(Near(pyr.dir, Vec(1, 0, 0)));
  EXPECT_NEAR(pyr.dir.length(), 1, 1e-6f);
  EXPECT_FLOAT_EQ(pyr.h, 6);
  // The scale is the ratio of the base's half width to the height, so an even scale changes the
  // height and leaves the ratio alone.
  EXPECT_EQ(pyr.scale, 0.5f);
}

TEST(Solids, ScalingAlongTheWorldAxes) {
  Capsule cap(1, 2, Vec(1, 1, 1), Vec(0, 1, 0));
  cap *= Vec(2, 3, 4);
  // The height takes the factor along the capsule's direction, y, so 2 * 3 = 6.
  EXPECT_FLOAT_EQ(cap.h, 6);
  EXPECT_FLOAT_EQ(cap.r, 3);  // (x 2 + z 4) / 2
  EXPECT_EQ(cap.pos, Vec(2, 3, 4));
  EXPECT_EQ(cap.up, Vec(0, 1, 0));

  Cone cone(1, 2, 3, Vec(1, 0, 0), Vec(0, 1, 0));
  cone *= 2.0f;
  EXPECT_EQ(cone.r_low, 2);
  EXPECT_EQ(cone.r_high, 4);
  EXPECT_EQ(cone.h, 6);
  EXPECT_EQ(cone.pos, Vec(2, 0, 0));
  Pyramid p(OrientP(Vec(1, 1, 1), Vec(0, 0, 1)), 0.5f, 2);
  p *= 3.0f;
  EXPECT_EQ(p.h, 6);
  EXPECT_EQ(p.scale, 0.5f);
  EXPECT_EQ(p.pos, Vec(3, 3, 3));
}

TEST(Solids, ConeBoxAndAreas) {
  Cone c(1, 0.5f, 2, Vec(0, 0, 0), Vec(0, 1, 0));
  EXPECT_EQ(Box(c), Box(Vec(-1, 0, -1), Vec(1, 2, 1)));
  Cone tilted(1, 0, 2, Vec(0, 0, 0), Vec(1, 0, 0));
  // The apex lies at x = 2 with radius 0, so the low disc alone sets the y and z bounds.
  EXPECT_EQ(Box(tilted), Box(Vec(0, -1, -1), Vec(2, 1, 1)));

  Flt r = 2, h = 3;
  EXPECT_FLOAT_EQ(Cone(r, r, h, Vec(), Vec(0, 1, 0)).area(), 2 * Pi * r * (r + h));
  // Pi * r * r for the one disc plus Pi * r * slant for the side, the slant being sqrt(r * r + h *
  // h). The next check swaps the ends and must give the same area.
  EXPECT_FLOAT_EQ(Cone(r, 0, h, Vec(), Vec(0, 1, 0)).area(), Pi * r * (r + std::sqrt(r * r + h * h)));
  EXPECT_FLOAT_EQ(Cone(0, r, h, Vec(), Vec(0, 1, 0)).area(), Pi * r * (r + std::sqrt(r * r + h * h)));
  // A frustum: the side, both caps.
  EXPECT_NEAR(Cone(2, 1, 1, Vec(), Vec(0, 1, 0)).area(), Pi * (3 * std::sqrt(2.0f) + 5), 1e-4f);
}

TEST(Solids, Pyramids) {
  Pyramid p(OrientP(Orient(Vec(0, 0, 1), Vec(0, 1, 0)), Vec(0, 0, 0)), 0.5f, 2);
  Vec c[5];
  p.corners(c);
  EXPECT_EQ(c[0], Vec(0, 0, 0));
  // The half width of the base is scale * h = 0.5 * 2 = 1. Corner 0 is the apex, and the base
  // follows as a loop round its edge.
  EXPECT_EQ(c[1], Vec(-1, 1, 2));  // right is cross(perp, dir) = x
  EXPECT_EQ(c[2], Vec(1, 1, 2));
  EXPECT_EQ(c[3], Vec(1, -1, 2));
  EXPECT_EQ(c[4], Vec(-1, -1, 2));
  // A 2 by 2 base gives 4, and four triangles with base 2 and slant height sqrt(5) give 4 *
  // sqrt(5).
  EXPECT_FLOAT_EQ(p.area(), 2 * (2 * std::sqrt(1 + 4.0f) + 2));

  // Floats near 1e9 are 64 apart, so the corners and the cut tests below, which differ by 1 or
  // less, need positions in double.
  PyramidM m(OrientM(Orient(Vec(0, 0, 1), Vec(0, 1, 0)), VecD(1e9, 0, 0)), 0.5f, 2);
  VecD cm[5];
  m.corners(cm);
  EXPECT_EQ(cm[2], VecD(1e9 + 1, 1, 2));
  EXPECT_FLOAT_EQ(m.volume(), 4 * 2 / 3.0f);
  EXPECT_TRUE(Cuts(VecD(1e9, 0, 0), m));         // the apex
  EXPECT_TRUE(Cuts(VecD(1e9 + 1, 1, 2), m));     // a base corner: the surface counts
  EXPECT_TRUE(Cuts(VecD(1e9 + 0.2, -0.2, 1), m));
  EXPECT_FALSE(Cuts(VecD(1e9, 0, 2.01), m));     // beyond the base
  EXPECT_FALSE(Cuts(VecD(1e9, 0, -0.01), m));    // behind the apex
  // At depth 1 the half width is 0.5, so an offset of 0.6 falls outside while the 0.2 above is
  // inside.
  EXPECT_FALSE(Cuts(VecD(1e9 + 0.6, 0, 1), m));  // outside a side
  EXPECT_FALSE(Cuts(VecD(std::nan(""), 0, 1), m));
}
}  // namespace
}  // namespace Ko
