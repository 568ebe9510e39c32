#include "engine/math/geometry.h"

#include <gtest/gtest.h>

#include "engine/math/solids.h"

namespace Ko {
namespace {
void ExpectNear(const Vec &a, const Vec &b, Flt eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Segments against planes.
TEST(GeometryPlane, SegmentCutsPlane) {
  Plane ground(Vec(0, 0, 0), Vec(0, 1, 0));
  struct Case {
    const char *what;
    Edge edge;
    Bool cuts;
    Vec contact;
  } cases[] = {
      {"from 1 below to 3 above: a quarter along", Edge(Vec(2, -1, 4), Vec(6, 3, 0)), true, Vec(3, 0, 3)},
      {"lying in the plane: p0", Edge(Vec(1, 0, 1), Vec(5, 0, -2)), true, Vec(1, 0, 1)},
      {"p1 just above, p0 far above: p1", Edge(Vec(0, 10, 0), Vec(1, 0.00001f, 1)), true, Vec(1, 0.00001f, 1)},
      {"p0 just below, p1 far below: p0", Edge(Vec(1, -0.00001f, 1), Vec(0, -10, 0)), true, Vec(1, -0.00001f, 1)},
      {"p0 on the plane, p1 above: p0", Edge(Vec(2, 0, 2), Vec(2, 5, 2)), true, Vec(2, 0, 2)},
      {"both clearly above", Edge(Vec(0, 0.001f, 0), Vec(3, 2, 1)), false, Vec(7, 7, 7)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Vec contact(7, 7, 7);
    EXPECT_EQ(Cuts(c.edge, ground, &contact), c.cuts);
    ExpectNear(contact, c.contact);
    EXPECT_EQ(Cuts(c.edge, ground), c.cuts);  // without an out point
  }
  // The contact of a tilted plane: the point where the interpolated distance is zero.
  Plane tilted(Vec(1, 1, 1), CrossN(Vec(1, 0, 0), Vec(0, 1, 1)));
  Vec contact;
  ASSERT_TRUE(Cuts(Edge(Vec(0, 3, -1), Vec(0, -1, 3)), tilted, &contact));
  EXPECT_NEAR(DistPointPlane(contact, tilted.pos, tilted.normal), 0, 1e-5f);
}

TEST(GeometryPlane, DoubleSegmentUsesTheFinerTolerance) {
  PlaneM plane(VecD(1e6, 0, 0), Vec(0, 0, 1));
  VecD contact(9, 9, 9);
  // 1e-8 is beyond 2^-28: both ends count as above.
  EXPECT_FALSE(Cuts(EdgeD(VecD(1e6, 0, 1e-8), VecD(1e6, 0, 5)), plane, &contact));
  EXPECT_EQ(contact, VecD(9, 9, 9));
  EXPECT_TRUE(Cuts(EdgeD(VecD(1e6, 0, 1e-9), VecD(1e6, 0, 5)), plane, &contact));
  EXPECT_EQ(contact, VecD(1e6, 0, 1e-9));
  // A crossing far from the origin keeps double precision.
  ASSERT_TRUE(Cuts(EdgeD(VecD(1e6 + 0.25, 3, -1), VecD(1e6 + 0.25, 3, 3)), plane, &contact));
  EXPECT_DOUBLE_EQ(contact.x, 1e6 + 0.25);
  EXPECT_DOUBLE_EQ(contact.z, 0);
  // The float form takes 1e-5 as touching.
  EXPECT_TRUE(Cuts(Edge(Vec(0, 0, 0.00001f), Vec(0, 0, 5)), Plane(Vec(), Vec(0, 0, 1))));
}

TEST(GeometryPlane, DistancesAndProjections) {
  Vec n(0, 0, 1);
  EXPECT_FLOAT_EQ(DistPointPlane(Vec(4, 5, 3), Vec(1, 1, 1), n), 2);
  EXPECT_FLOAT_EQ(DistPointPlane(Vec2(3, -2), Vec2(1, 1), Vec2(0, 1)), -3);
  EXPECT_DOUBLE_EQ(DistPointPlane(Vec(0, 0, 1), VecD(0, 0, 1e9), n), 1 - 1e9);
  EXPECT_DOUBLE_EQ(DistPointPlane(VecD(0, 0, 1e9 + 0.5), VecD(0, 0, 1e9), n), 0.5);
  EXPECT_DOUBLE_EQ(DistPointPlane(VecD(0, 0, 1e9 + 0.5), VecD(0, 0, 1e9), VecD(0, 0, 1)), 0.5);
  EXPECT_DOUBLE_EQ(DistPointPlane(VecD2(1e9, 2), VecD2(1e9 - 0.25, 0), VecD2(1, 0)), 0.25);

  EXPECT_EQ(PointOnPlane(Vec(3, 4, 5), n), Vec(3, 4, 0));
  EXPECT_EQ(PointOnPlane(Vec(3, 4, 5), Vec(0, 0, 2), n), Vec(3, 4, 2));
  EXPECT_EQ(PointOnPlane(VecD(3, 4, 5), VecD(0, 0, 2), VecD(0, 0, 1)), VecD(3, 4, 2));
  EXPECT_EQ(PointOnPlane(VecD(3, 4, 5), VecD(0, 0, 2), n), VecD(3, 4, 2));
  // Along a slanted direction: the line through p along dir meets the plane.
  ExpectNear(PointOnPlaneRay(Vec(1, 1, 4), Vec(0, 0, 2), n, Vec(1, 0, 1)), Vec(-1, 1, 2));
  ExpectNear(PointOnPlaneRay(Vec(1, 1, 4), n, Vec(1, 0, 1)), Vec(-3, 1, 0));
  VecD r = PointOnPlaneRay(VecD(1e8, 1, 4), VecD(0, 0, 2), n, Vec(1, 0, 1));
  EXPECT_DOUBLE_EQ(r.x, 1e8 - 2);
  EXPECT_DOUBLE_EQ(r.z, 2);
  ExpectNear(PointOnEdgeCut(Vec(0, 0, 0), Vec(4, 0, 0), 1, -3), Vec(1, 0, 0));
  EXPECT_EQ(PointOnEdgeCut(VecD(0, 0, 0), VecD(4, 0, 0), 1.0, -3.0), VecD(1, 0, 0));
}

// Points against segments and lines.
TEST(GeometryEdge, PointSegmentFeatureAndDistance) {
  Vec p0(1, 1, 1), p1(5, 1, 1);
  struct Case {
    const char *what;
    Vec p;
    Int code;
    Flt dist;
  } cases[] = {
      {"beyond p1 on the line", Vec(7, 1, 1), CLOSEST_P1, 2},
      {"beyond p1, off the line", Vec(8, 5, 1), CLOSEST_P1, 5},
      {"exactly p0", Vec(1, 1, 1), CLOSEST_P0, 0},
      {"before p0", Vec(-2, 1, 5), CLOSEST_P0, 5},
      {"beside the inside", Vec(3, 4, 5), CLOSEST_EDGE, 5},
      {"exactly p1", Vec(5, 1, 1), CLOSEST_P1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Int code = 0;
    EXPECT_NEAR(DistPointEdge(c.p, p0, p1, &code), c.dist, 1e-5f);
    EXPECT_EQ(code, c.code);
    code = 0;
    EXPECT_NEAR(Dist2PointEdge(c.p, p0, p1, &code), c.dist * c.dist, 1e-4f);
    EXPECT_EQ(code, c.code);
    code = 0;
    EXPECT_NEAR(DistPointEdge(VecD(c.p), VecD(p0), VecD(p1), &code), c.dist, 1e-12);
    EXPECT_EQ(code, c.code);
    code = 0;
    Vec2 q(c.p.x, c.p.y);
    Flt d2 = Dist(Vec2(c.p.x, c.p.y), c.code == CLOSEST_P0 ? Vec2(1, 1) : Vec2(5, 1));
    EXPECT_NEAR(DistPointEdge(q, Vec2(1, 1), Vec2(5, 1), &code), c.code == CLOSEST_EDGE ? 3.0f : d2, 1e-5f);
    EXPECT_EQ(code, c.code);
  }
  // A zero-length segment measures to its point.
  Int code = 0;
  EXPECT_FLOAT_EQ(DistPointEdge(Vec(3, 4, 0), Vec(), Vec(), &code), 5);
  EXPECT_EQ(code, CLOSEST_P0);
  // Double precision far from the origin.
  EXPECT_NEAR(DistPointEdge(VecD(1e9 + 2, 0.5, 0), VecD(1e9, 0, 0), VecD(1e9 + 4, 0, 0)), 0.5, 1e-9);
}

TEST(GeometryEdge, PointLine) {
  Vec dir(0, 1, 0);
  EXPECT_FLOAT_EQ(DistPointLine(Vec(3, 100, 4), Vec(0, -7, 0), dir), 5);
  EXPECT_FLOAT_EQ(DistPointLine(Vec2(-3, 100), Vec2(0, -7), Vec2(0, 1)), 3);
}

TEST(GeometryEdge, SegmentSegment) {
  // Crossing perpendicular segments one apart.
  EXPECT_NEAR(Dist2EdgeEdge(Edge(Vec(-1, 0, 0), Vec(1, 0, 0)), Edge(Vec(0, -1, 1), Vec(0, 1, 1))), 1, 1e-5f);
  // Parallel and overlapping, two apart: the end point fallback.
  EXPECT_NEAR(Dist2EdgeEdge(Edge(Vec(0, 0, 0), Vec(4, 0, 0)), Edge(Vec(1, 2, 0), Vec(6, 2, 0))), 4, 1e-5f);
  // Skew lines whose closest points lie beyond the first segment: the nearest end decides.
  EXPECT_NEAR(Dist2EdgeEdge(Edge(Vec(2, 0, 0), Vec(4, 0, 0)), Edge(Vec(0, -1, 1), Vec(0, 1, 1))), 5, 1e-5f);
  // Skew segments whose closest points are inside both.
  EXPECT_NEAR(Dist2EdgeEdge(Edge(Vec(0, 0, 0), Vec(4, 4, 0)), Edge(Vec(0, 4, 3), Vec(4, 0, 3))), 9, 1e-4f);
  // Touching segments.
  EXPECT_NEAR(Dist2EdgeEdge(Edge(Vec(0, 0, 0), Vec(2, 0, 0)), Edge(Vec(2, 0, 0), Vec(2, 3, 0))), 0, 1e-6f);
}

// Triangles and quads.
TEST(GeometryTri, NormalsAndAreas) {
  Tri t(Vec(0, 0, 0), Vec(2, 0, 0), Vec(0, 3, 0));
  EXPECT_EQ(t.n, Vec(0, 0, 1));
  EXPECT_FLOAT_EQ(t.area(), 3);
  EXPECT_EQ(GetNormalU(t.p0, t.p1, t.p2), Vec(0, 0, 6));
  EXPECT_EQ(CrossCopy(Vec(1, 2, 3), Vec(-4, 5, 0.5f)), Cross(Vec(1, 2, 3), Vec(-4, 5, 0.5f)));
  // Moving keeps the normal.
  t += Vec(1, 1, 1);
  EXPECT_EQ(t.p2, Vec(1, 4, 1));
  t -= Vec(0, 0, 2);
  EXPECT_EQ(t.p0, Vec(1, 1, -1));
  EXPECT_EQ(t.n, Vec(0, 0, 1));
  EXPECT_EQ(Tri(t.p0, t.p1, t.p2, Vec(1, 0, 0)).n, Vec(1, 0, 0));  // a given normal is taken

  // A quad's normal comes from p0, p1, p3; its area splits along p1-p3 (a dart shows that).
  Quad q(Vec(0, 0, 0), Vec(2, 0, 0), Vec(2, 2, 0), Vec(0, 2, 0));
  EXPECT_EQ(q.n, Vec(0, 0, 1));
  EXPECT_FLOAT_EQ(q.area(), 4);
  Quad dart(Vec(0, 0, 0), Vec(4, 0, 0), Vec(1, 1, 0), Vec(0, 4, 0));
  EXPECT_FLOAT_EQ(dart.area(), 8 + 4);  // the notch (p1, p2, p3) is added, not taken away
  // Newell's sum over a polygon's edges is twice its area along the normal.
  Vec poly[4] = {q.p0, q.p1, q.p2, q.p3};
  Vec sum;
  for (Int i = 0; i < 4; ++i) sum += NewellNormalTerm(poly[i], poly[(i + 1) % 4]);
  EXPECT_EQ(sum, Vec(0, 0, 8));
}

TEST(GeometryTri, Validity) {
  Tri ok(Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0));
  EXPECT_TRUE(ok.valid());
  EXPECT_TRUE(ok.valid(0.7f));
  EXPECT_FALSE(ok.valid(0.71f));  // p0 lies 0.7071 from the line p1-p2
  Tri line(Vec(0, 0, 0), Vec(1, 1, 1), Vec(3, 3, 3));
  EXPECT_FALSE(line.valid(0));
  EXPECT_FALSE(Tri(Vec(1, 2, 3), Vec(1, 2, 3), Vec(4, 0, 0)).valid(0));  // a repeated corner
  EXPECT_TRUE(Tri2(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)).valid());
  EXPECT_FALSE(Tri2(Vec2(0, 0), Vec2(1, 1), Vec2(2, 2)).valid(0));
  // p2 lies exactly 1 from the line p0-p1, and the test is strict.
  EXPECT_TRUE(Tri2(Vec2(0, 0), Vec2(2, 0), Vec2(1, 1)).valid(0.999f));
  EXPECT_FALSE(Tri2(Vec2(0, 0), Vec2(2, 0), Vec2(1, 1)).valid(1));
  EXPECT_TRUE(Quad(Vec(0, 0, 0), Vec(2, 0, 0), Vec(2, 2, 0), Vec(0, 2, 0)).valid(1.4f));
  EXPECT_FALSE(Quad(Vec(0, 0, 0), Vec(2, 0, 0), Vec(2, 2, 0), Vec(0, 2, 0)).valid(1.5f));
  // A corner on the diagonal through its neighbours.
  EXPECT_FALSE(Quad(Vec(0, 0, 0), Vec(2, 0, 0), Vec(1, 1, 0), Vec(0, 2, 0)).valid());
}

TEST(GeometryTri, PointIn2DTriangle) {
  Tri2 ccw(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)), cw(Vec2(0, 0), Vec2(0, 1), Vec2(1, 0));
  struct Case {
    Vec2 p;
    Bool in;
  } cases[] = {
      {Vec2(0.25f, 0.25f), true}, {Vec2(0.5f, 0), true},     {Vec2(0, 0), true},
      {Vec2(1, 0), true},         {Vec2(0.5f, 0.5f), true},  {Vec2(0, 0.7f), true},
      {Vec2(0.6f, 0.6f), false},  {Vec2(-0.1f, 0.5f), false}, {Vec2(2, -1), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
    EXPECT_EQ(Cuts(c.p, ccw), c.in);
    EXPECT_EQ(Cuts(c.p, cw), c.in);
    EXPECT_EQ(CutsEps(c.p, ccw), c.in);
    EXPECT_EQ(CutsEps(c.p, cw), c.in);
  }
  // Just outside an edge: outside exactly, inside with the tolerance.
  EXPECT_FALSE(Cuts(Vec2(0.5f, -0.00001f), ccw));
  EXPECT_FALSE(Cuts(Vec2(0.5f, -0.00001f), cw));
  EXPECT_TRUE(CutsEps(Vec2(0.5f, -0.00001f), ccw));
  EXPECT_TRUE(CutsEps(Vec2(0.5f, -0.00001f), cw));
  EXPECT_FALSE(CutsEps(Vec2(0.5f, -0.0001f), ccw));
  // Beyond the sharp corner p1 along its bisector: the widened edges still overlap there, the
  // corner test cuts them off beyond 2^-15.
  Vec2 bisector = Vec2(1, 0) + Vec2(0.70710678f, -0.70710678f);
  bisector.normalize();
  EXPECT_TRUE(CutsEps(Vec2(1, 0) + bisector * (Eps * 0.5f), ccw));
  EXPECT_FALSE(CutsEps(Vec2(1, 0) + bisector * (Eps * 2), ccw));
  EXPECT_FALSE(CutsEps(Vec2(1, 0) + bisector * (Eps * 2), cw));
}

TEST(GeometryTri, StrictlyInside2DTriangle) {
  Tri2 ccw(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1)), cw(Vec2(0, 0), Vec2(0, 1), Vec2(1, 0));
  struct Case {
    Vec2 p;
    Bool in;
  } cases[] = {
      {Vec2(0.25f, 0.25f), true},       {Vec2(0.5f, 0.0001f), true}, {Vec2(0.5f, 0.00002f), false},
      {Vec2(0.5f, 0), false},           {Vec2(0, 0), false},         {Vec2(0.00002f, 0.00002f), false},
      {Vec2(0.49998f, 0.49998f), false}, {Vec2(0.6f, 0.6f), false},   {Vec2(-0.1f, 0.5f), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
    EXPECT_EQ(ccw.insideStrict(c.p), c.in);
    EXPECT_EQ(cw.insideStrict(c.p), c.in);
  }
  EXPECT_FALSE(Tri2(Vec2(0, 0), Vec2(1, 1), Vec2(2, 2)).insideStrict(Vec2(1, 1)));
  EXPECT_TRUE(ccw.insideStrict(Vec2(0.3f, 0.3f), 0.1f));
  EXPECT_FALSE(ccw.insideStrict(Vec2(0.3f, 0.05f), 0.1f));
}

TEST(GeometryTri, PointIn2DQuad) {
  Quad2 ccw(Vec2(0, 0), Vec2(2, 0), Vec2(2, 1), Vec2(0, 1)), cw(Vec2(0, 0), Vec2(0, 1), Vec2(2, 1), Vec2(2, 0));
  for (const Quad2 &q : {ccw, cw}) {
    EXPECT_TRUE(Cuts(Vec2(1, 0.5f), q));
    EXPECT_TRUE(Cuts(Vec2(2, 1), q));
    EXPECT_TRUE(Cuts(Vec2(1, 0), q));
    EXPECT_FALSE(Cuts(Vec2(2.01f, 0.5f), q));
    EXPECT_FALSE(Cuts(Vec2(1, -0.01f), q));
    EXPECT_FALSE(Cuts(Vec2(1, 1.01f), q));
    EXPECT_FALSE(Cuts(Vec2(-0.01f, 0.5f), q));
  }
}

TEST(GeometryTri, PointInPrism) {
  Tri t(Vec(0, 0, 0), Vec(4, 0, 0), Vec(0, 4, 0));
  EXPECT_TRUE(Cuts(Vec(1, 1, 100), t));  // the height is not tested
  EXPECT_TRUE(Cuts(Vec(2, 2, -3), t));   // on the slanted edge
  EXPECT_FALSE(Cuts(Vec(3, 3, 0), t));
  EXPECT_FALSE(Cuts(Vec(1, -0.01f, 0), t));
  // The same with the edge planes given.
  Vec normals[3] = {Vec(0, -1, 0), Vec(0.70710678f, 0.70710678f, 0), Vec(-1, 0, 0)};
  EXPECT_TRUE(Cuts(Vec(1, 1, 100), t, normals));
  EXPECT_FALSE(Cuts(Vec(3, 3, 0), t, normals));
  EXPECT_FALSE(Cuts(Vec(-0.5f, 1, 0), t, normals));
}

TEST(GeometryTri, BlendWeights) {
  // 2D, both windings; the weights rebuild the point.
  Tri2 t(Vec2(1, 1), Vec2(5, 2), Vec2(2, 6));
  for (Vec2 p : {Vec2(2.5f, 3), Vec2(1, 1), Vec2(7, -2)}) {
    Vec w = TriBlend(p, t);
    EXPECT_NEAR(w.x + w.y + w.z, 1, 1e-5f);
    Vec2 back = t.p0 * w.x + t.p1 * w.y + t.p2 * w.z;
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
  }
  EXPECT_EQ(TriBlend(Vec2(2, 6), t), Vec(0, 0, 1));  // p2 itself: both numerators are zero
  // A degenerate triangle gives (0, 0, 1).
  EXPECT_EQ(TriBlend(Vec2(3, 1), Tri2(Vec2(0, 0), Vec2(1, 1), Vec2(2, 2))), Vec(0, 0, 1));
  EXPECT_EQ(TriBlend(Vec(3, 1, 0), Tri(Vec(0, 0, 0), Vec(1, 1, 1), Vec(2, 2, 2)), false), Vec(0, 0, 1));

  // 3D in each orientation: the widest plane is chosen, and an off-plane point is projected.
  const Tri tris[] = {
      Tri(Vec(0, 0, 0), Vec(4, 0, 0.5f), Vec(0, 4, 0.25f)),  // mostly in x-y
      Tri(Vec(0, 0, 0), Vec(0.5f, 4, 0), Vec(0.25f, 0, 4)),  // mostly in y-z
      Tri(Vec(0, 0, 0), Vec(4, 0.5f, 0), Vec(0, 0.25f, 4)),  // mostly in x-z
  };
  for (const Tri &tri : tris) {
    Vec inside = tri.p0 * 0.2f + tri.p1 * 0.3f + tri.p2 * 0.5f;
    ExpectNear(TriBlend(inside, tri, true), Vec(0.2f, 0.3f, 0.5f), 1e-5f);
    ExpectNear(TriBlend(inside + tri.n * 3, tri, false), Vec(0.2f, 0.3f, 0.5f), 1e-5f);
  }
}

TEST(GeometryTri, PointTriangleDistance) {
  Tri t(Vec(0, 0, 0), Vec(3, 0, 0), Vec(0, 3, 0));
  struct Case {
    const char *what;
    Vec p;
    Int code;
    Flt dist2;
  } cases[] = {
      {"above the centroid", Vec(1, 1, 2), CLOSEST_FACE, 4},
      {"below the face", Vec(0.5f, 0.5f, -3), CLOSEST_FACE, 9},
      {"beyond p1", Vec(5, -1, 0), CLOSEST_P1, 5},
      {"beyond p0", Vec(-1, -2, 2), CLOSEST_P0, 9},
      {"beyond p2", Vec(-1, 4, 0), CLOSEST_P2, 2},
      {"beside edge p0-p1", Vec(1, -2, 0), CLOSEST_EDGE, 4},
      {"beside edge p1-p2", Vec(2, 2, 0), CLOSEST_EDGE12, 0.5f},
      {"beside edge p2-p0", Vec(-2, 1, 1), CLOSEST_EDGE20, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Int code = 0;
    EXPECT_NEAR(Dist2PointTri(c.p, t, &code), c.dist2, 1e-4f);
    EXPECT_EQ(code, c.code);
  }
}

TEST(GeometryTri, SegmentAndTriangleDistances) {
  Tri t(Vec(0, 0, 0), Vec(3, 0, 0), Vec(0, 3, 0));
  EXPECT_EQ(Dist2EdgeTri(Edge(Vec(1, 1, -2), Vec(1, 1, 2)), t), 0);  // piercing
  EXPECT_NEAR(Dist2EdgeTri(Edge(Vec(1, 1, 2), Vec(1, 1, 5)), t), 4, 1e-5f);
  // Through the plane beside the triangle: the edge-edge distance.
  EXPECT_NEAR(Dist2EdgeTri(Edge(Vec(1, -1, -1), Vec(1, -1, 1)), t), 1, 1e-5f);

  // Parallel triangles two apart whose projections overlap.
  Tri up = t;
  up += Vec(0.5f, 0.5f, 2);
  EXPECT_NEAR(DistTriTri(t, up), 2, 1e-5f);
  EXPECT_NEAR(DistTriTri(up, t), 2, 1e-5f);
  // Interlocking triangles touch.
  Tri across(Vec(1, 1, -1), Vec(1, 1, 1), Vec(1, 5, 0));
  EXPECT_NEAR(DistTriTri(t, across), 0, 1e-6f);
  // Side by side in one plane, one apart.
  Tri beside(Vec(-1, 0, 0), Vec(-1, 3, 0), Vec(-4, 0, 0));
  EXPECT_NEAR(DistTriTri(t, beside), 1, 1e-5f);
}

TEST(GeometryCone, PointToSolidCone) {
  ConeM narrowing(2, 1, 4, VecD(1e7, 0, 0), Vec(0, 1, 0));
  struct Case {
    const char *what;
    VecD p;
    Dbl dist;
  } cases[] = {
      {"on the axis at half height", VecD(1e7, 2, 0), 0},
      {"inside near the base rim", VecD(1e7 + 1.9, 0.1, 0), 0},
      {"one below the base centre", VecD(1e7, -1, 0), 1},
      {"on the base plane one beyond the rim", VecD(1e7 + 3, 0, 0), 1},
      {"above the top cap", VecD(1e7 + 0.5, 7, 0), 3},
      // Beside the slant: the slant runs from (2, 0) to (1, 4); its outward normal is (4, 1)/sqrt(17).
      {"beside the slant", VecD(1e7 + 1.5 + 4 / std::sqrt(17.0), 2 + 1 / std::sqrt(17.0), 0), 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(Dist(c.p, narrowing), c.dist, 1e-6);
  }
  // A widening cone: a point above the top rim measures to the rim.
  ConeM widening(1, 3, 2, VecD(0, 0, 0), Vec(0, 0, 1));
  EXPECT_NEAR(Dist(VecD(4, 0, 2), widening), 1, 1e-6);
  EXPECT_NEAR(Dist(VecD(0, 2.5, 2.5), widening), 0.5, 1e-6);
}
}  // namespace
}  // namespace Ko
