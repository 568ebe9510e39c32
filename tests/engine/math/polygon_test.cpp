#include "engine/math/polygon.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/memc.h"

namespace Ko {
namespace {
std::vector<VecD2> Hull(std::vector<VecD2> points) {
  Memc<VecD2> out;
  ConvexHull2D(out, points.data(), Int(points.size()));
  return std::vector<VecD2>(out.data(), out.data() + out.count());
}

// The same points through the three forms: 2D doubles, and (x, z) of float and double points.
std::vector<std::vector<VecD2>> Hulls(const std::vector<VecD2> &points) {
  std::vector<Vec> flat;
  std::vector<VecD> flatD;
  for (const VecD2 &p : points) {
    flat.push_back(Vec(Flt(p.x), 7, Flt(p.y)));
    flatD.push_back(VecD(p.x, -3, p.y));
  }
  Memc<Vec2> f;
  Memt<VecD2, 8> d;
  ConvexHull2D(f, flat.data(), Int(flat.size()));
  ConvexHull2D(d, flatD.data(), Int(flatD.size()));
  std::vector<VecD2> fromFlt, fromDbl(d.data(), d.data() + d.count());
  for (const Vec2 &p : f) fromFlt.push_back(VecD2(p));
  return {Hull(points), fromFlt, fromDbl};
}

TEST(ConvexHull2D, OneOrderingInEveryForm) {
  const std::vector<VecD2> square = {VecD2(0, 0), VecD2(0, 1), VecD2(1, 1), VecD2(1, 0)};
  const struct {
    const char *what;
    std::vector<VecD2> points, hull;
  } cases[] = {
      {"square", {VecD2(0, 0), VecD2(1, 0), VecD2(1, 1), VecD2(0, 1)}, square},
      {"square reversed", {VecD2(0, 1), VecD2(1, 1), VecD2(1, 0), VecD2(0, 0)}, square},
      {"square shuffled", {VecD2(1, 1), VecD2(0, 0), VecD2(0, 1), VecD2(1, 0)}, square},
      {"collinear on the pivot's vertical", {VecD2(0, 0), VecD2(0, 1), VecD2(0, 2), VecD2(1, 0)},
       {VecD2(0, 0), VecD2(0, 2), VecD2(1, 0)}},
      {"two equal points", {VecD2(3, 4), VecD2(3, 4)}, {VecD2(3, 4), VecD2(3, 4)}},
      {"one point", {VecD2(5, 6)}, {VecD2(5, 6)}},
      {"none", {}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::vector<VecD2> &h : Hulls(c.points)) EXPECT_EQ(h, c.hull);
  }
}

TEST(ConvexHull2D, LargeInputsLeaveTheInlineWorkArea) {
  // 5000 points on a circle with the centre: every circle point is a corner, in clockwise order.
  std::vector<VecD2> points;
  const Int n = 5000;
  for (Int i = 0; i < n; ++i) points.push_back(VecD2(std::cos(i * 2 * PiD / n), std::sin(i * 2 * PiD / n)));
  points.push_back(VecD2(0, 0));
  for (const std::vector<VecD2> &h : Hulls(points)) {
    ASSERT_GT(h.size(), size_t(n * 9 / 10));
    EXPECT_NEAR(h[0].x, -1, 1e-6);  // the lowest x (in floats several points round to -1)
    for (size_t i = 0; i + 2 < h.size(); ++i) {
      VecD2 a = h[i + 1] - h[i], b = h[i + 2] - h[i + 1];
      EXPECT_LT(a.x * b.y - a.y * b.x, 0) << i;
    }
  }
}

TEST(ConvexHull2D, ClockwiseFromTheLowestLeftPointWithoutInnerOrCollinearPoints) {
  // A square with a point inside, points on its edges, and a duplicate corner.
  std::vector<VecD2> h = Hull({VecD2(2, 2), VecD2(0, 2), VecD2(1, 1), VecD2(1, 0), VecD2(0, 0), VecD2(2, 0),
                               VecD2(0, 1), VecD2(2, 2), VecD2(2, 1)});
  EXPECT_EQ(h, (std::vector<VecD2>{VecD2(0, 0), VecD2(0, 2), VecD2(2, 2), VecD2(2, 0)}));
  EXPECT_EQ(Hull({VecD2(5, 6)}), std::vector<VecD2>{VecD2(5, 6)});
  EXPECT_TRUE(Hull({}).empty());
  // Collinear points keep only the ends.
  EXPECT_EQ(Hull({VecD2(0, 0), VecD2(1, 1), VecD2(2, 2)}), (std::vector<VecD2>{VecD2(0, 0), VecD2(2, 2)}));
}

std::vector<VecD2> Clip(std::vector<VecD2> points, const PlaneD2 &plane) {
  Memc<VecD2> in, out;
  for (const VecD2 &p : points) in.add(p);
  out.add(VecD2(9, 9));  // replaced, not appended to
  ClipPoly(in, plane, out);
  return std::vector<VecD2>(out.data(), out.data() + out.count());
}

TEST(ClipPoly, KeepsTheNegativeSideStartingWithTheLastPointWhenItIsInside) {
  std::vector<VecD2> square = {VecD2(0, 0), VecD2(2, 0), VecD2(2, 2), VecD2(0, 2)};
  EXPECT_EQ(Clip(square, PlaneD2(VecD2(1, 0), VecD2(1, 0))),
            (std::vector<VecD2>{VecD2(0, 2), VecD2(0, 0), VecD2(1, 0), VecD2(1, 2)}));
  // Wholly inside: the same outline from its last point; wholly outside: nothing.
  EXPECT_EQ(Clip(square, PlaneD2(VecD2(5, 0), VecD2(1, 0))),
            (std::vector<VecD2>{VecD2(0, 2), VecD2(0, 0), VecD2(2, 0), VecD2(2, 2)}));
  EXPECT_TRUE(Clip(square, PlaneD2(VecD2(-1, 0), VecD2(1, 0))).empty());
}

TEST(ClipPoly, PointsOnTheLineCountAsOutside) {
  // Every point at distance 0: nothing is left.
  EXPECT_TRUE(Clip({VecD2(1, 0), VecD2(1, 1), VecD2(1, 2)}, PlaneD2(VecD2(1, 0), VecD2(1, 0))).empty());
  // A corner on the line comes out only as the crossings into and out of the inside.
  EXPECT_EQ(Clip({VecD2(0, 0), VecD2(1, 1), VecD2(0, 2)}, PlaneD2(VecD2(1, 0), VecD2(1, 0))),
            (std::vector<VecD2>{VecD2(0, 2), VecD2(0, 0), VecD2(1, 1), VecD2(1, 1)}));
  // A lone point is kept only strictly inside; an empty polygon stays empty.
  EXPECT_EQ(Clip({VecD2(0.5, 3)}, PlaneD2(VecD2(1, 0), VecD2(1, 0))), std::vector<VecD2>{VecD2(0.5, 3)});
  EXPECT_TRUE(Clip({VecD2(1, 3)}, PlaneD2(VecD2(1, 0), VecD2(1, 0))).empty());
  EXPECT_TRUE(Clip({}, PlaneD2(VecD2(1, 0), VecD2(1, 0))).empty());
}
std::vector<Int> Vertices(const Poly &p) {
  std::vector<Int> v;
  for (const MemlNode *n = p.nodes.first(); n; n = n->next) v.push_back(Meml<PolyNode>::Data(n).vertex);
  return v;
}

Poly Square(const Vec *points, std::vector<Int> order) {
  Poly p;
  p.create(points, 7);
  for (Int v : order) p.nodes.New().vertex = v;
  return p;
}

TEST(Poly, AnglesAndOrientation) {
  // The unit square, y up, and a square hole around (5, 5).
  const Vec pts[8] = {Vec(0, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(1, 0, 0),
                      Vec(4, 4, 0), Vec(6, 4, 0), Vec(6, 6, 0), Vec(4, 6, 0)};
  Poly cw = Square(pts, {0, 1, 2, 3}), ccw = Square(pts, {3, 2, 1, 0});
  EXPECT_FALSE(cw.reversed());
  EXPECT_TRUE(ccw.reversed());
  for (const Poly *p : {&cw, &ccw}) {
    EXPECT_TRUE(p->anglesValid);
    EXPECT_EQ(p->orientation, p == &cw ? 1 : 2);
    for (const MemlNode *n = p->nodes.first(); n; n = n->next)
      EXPECT_NEAR(Meml<PolyNode>::Data(n).angle, p == &cw ? PiHalf : 3 * PiHalf, 1e-5);
  }
  // Cached: a later change of the outline does not flip it.
  ccw.nodes.remove(ccw.nodes.first());
  EXPECT_TRUE(ccw.reversed());
  Poly empty;
  EXPECT_FALSE(empty.reversed());
  EXPECT_EQ(empty.setAngles().anglesValid, false);
  EXPECT_NEAR(AngleXY(Vec(1, 0, 5), Vec(0, 0, 9), Vec(0, 1, -2)), PiHalf, 1e-6);
  EXPECT_NEAR(AngleXY(Vec(1, 0, 0), Vec(0, 0, 0), Vec(-1, 0, 0)), Pi, 1e-6);
}

TEST(Poly, BridgeJoinsAHoleThroughBothEnds) {
  const Vec pts[8] = {Vec(0, 0, 0), Vec(0, 10, 0), Vec(10, 10, 0), Vec(10, 0, 0),
                      Vec(4, 4, 0), Vec(6, 4, 0), Vec(6, 6, 0), Vec(4, 6, 0)};
  Poly outer = Square(pts, {0, 1, 2, 3}), hole = Square(pts, {4, 5, 6, 7});
  outer.setAngles();
  outer.bridge(outer.nodes.node(1), hole, hole.nodes.node(2));
  EXPECT_EQ(Vertices(outer), (std::vector<Int>{0, 1, 6, 7, 4, 5, 6, 1, 2, 3}));
  EXPECT_EQ(outer.nodes.count(), 4 + 4 + 2);
  EXPECT_EQ(outer.id, 7);
  EXPECT_EQ(outer.points, pts);
  EXPECT_EQ(hole.nodes.count(), 4);
  // The angles were valid, so they are again: the merged ring still sums to its interior.
  ASSERT_TRUE(outer.anglesValid);
  Dbl sum = 0;
  for (const MemlNode *n = outer.nodes.first(); n; n = n->next) sum += Meml<PolyNode>::Data(n).angle;
  EXPECT_NEAR(sum, (10 - 2) * PiD, 1e-4);
  EXPECT_FALSE(outer.reversed());
}

TEST(Poly, RemovingANodeRefreshesOnlyItsNeighbours) {
  // A pentagon (0,0) (0,2) (1,3) (2,2) (2,0), clockwise; cutting the ear at (1, 3).
  const Vec pts[5] = {Vec(0, 0, 0), Vec(0, 2, 0), Vec(1, 3, 0), Vec(2, 2, 0), Vec(2, 0, 0)};
  Poly p = Square(pts, {0, 1, 2, 3, 4});
  p.setAngles();
  p.removeNode(p.nodes.node(2));
  EXPECT_EQ(Vertices(p), (std::vector<Int>{0, 1, 3, 4}));
  for (const MemlNode *n = p.nodes.first(); n; n = n->next) EXPECT_NEAR(Meml<PolyNode>::Data(n).angle, PiHalf, 1e-5);
  // Wrapping: removing the head refreshes the last node and the new head.
  p.removeNode(p.nodes.first());
  EXPECT_EQ(Vertices(p), (std::vector<Int>{1, 3, 4}));
  EXPECT_NEAR(Meml<PolyNode>::Data(p.nodes.last()).angle, PiHalf / 2, 1e-5);
  EXPECT_NEAR(Meml<PolyNode>::Data(p.nodes.first()).angle, PiHalf / 2, 1e-5);
  while (p.nodes.count()) p.removeNode(p.nodes.first());
  EXPECT_FALSE(p.anglesValid);
  EXPECT_EQ(p.orientation, 0);
}
}  // namespace
}  // namespace Ko
