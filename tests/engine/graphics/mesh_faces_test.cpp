// Convex hulls, quads split into triangles and triangles joined into quads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"

namespace Ko {
namespace {
MeshBase FromFaces(const std::vector<Vec> &pos, const std::vector<VecI> &tris, const std::vector<VecI4> &quads,
                   MeshComponent extra = MESH_NONE) {
  MeshBase m(Int(pos.size()), 0, Int(tris.size()), Int(quads.size()), extra);
  for (size_t i = 0; i < pos.size(); ++i) m.vtx.pos[i] = pos[i];
  for (size_t i = 0; i < tris.size(); ++i) m.tri.ind[i] = tris[i];
  for (size_t i = 0; i < quads.size(); ++i) m.quad.ind[i] = quads[i];
  return m;
}

std::vector<Vec> CubeCorners() {
  std::vector<Vec> p;
  for (Int i = 0; i < 8; ++i) p.push_back(Vec(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f));
  return p;
}

// Every triangle faces away from the centre and every point lies on or behind every face.
void ExpectClosedHull(const MeshBase &h, const std::vector<Vec> &points) {
  Vec centre;
  for (Int i = 0; i < h.vtx.num; ++i) centre += h.vtx.pos[i];
  centre /= Flt(h.vtx.num);
  for (Int i = 0; i < h.tri.num; ++i) {
    const VecI &t = h.tri.ind[i];
    const Vec n = GetNormal(h.vtx.pos[t.x], h.vtx.pos[t.y], h.vtx.pos[t.z]);
    EXPECT_GT(Dot(n, h.vtx.pos[t.x] - centre), 0) << i;
    for (const Vec &p : points) EXPECT_LE(DistPointPlane(p, h.vtx.pos[t.x], n), 1e-4f);
  }
}

TEST(ConvexHull, CubeTetrahedronAndTooFewPoints) {
  MeshBase h;
  std::vector<Vec> cube = CubeCorners();
  h.createConvex(cube.data(), 8);
  EXPECT_EQ(h.vtx.num, 8);
  EXPECT_EQ(h.tri.num, 12);
  EXPECT_EQ(h.flag(), BASE_ALWAYS & h.flag());
  ExpectClosedHull(h, cube);

  std::vector<Vec> tetra = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)};
  h.createConvex(tetra.data(), 4);
  EXPECT_EQ(h.vtx.num, 4);
  EXPECT_EQ(h.tri.num, 4);
  ExpectClosedHull(h, tetra);

  h.createConvex(tetra.data(), 3);
  EXPECT_EQ(h.vtx.num, 0);
  EXPECT_EQ(h.tri.num, 0);
}

TEST(ConvexHull, LimitInsidePointsAndOwnPositions) {
  std::vector<Vec> points = CubeCorners();
  for (Int i = 0; i < 20; ++i) points.push_back(Vec(Flt(i % 5) * 0.3f - 0.6f, Flt(i % 3) * 0.4f - 0.4f, Flt(i % 7) * 0.2f - 0.6f));
  MeshBase h;
  h.createConvex(points.data(), Int(points.size()), 4);
  ASSERT_EQ(h.vtx.num, 8);  // the eight extremes always go in
  for (Int i = 0; i < 8; ++i) {
    Bool corner = false;
    for (Int k = 0; k < 8; ++k) corner |= h.vtx.pos[i] == points[k];
    EXPECT_TRUE(corner) << i;
  }
  h.createConvex(points.data(), Int(points.size()));
  EXPECT_EQ(h.vtx.num, 8);
  EXPECT_EQ(h.tri.num, 12);

  // Just outside by less than the tolerance: not added; clearly outside: added.
  std::vector<Vec> near = CubeCorners();
  near.push_back(Vec(1 + 1.0f / 65536, 0, 0));
  h.createConvex(near.data(), Int(near.size()));
  EXPECT_EQ(h.vtx.num, 8);
  near.back() = Vec(1.5f, 0, 0);
  h.createConvex(near.data(), Int(near.size()));
  EXPECT_EQ(h.vtx.num, 9);
  ExpectClosedHull(h, near);

  // The hull of its own positions is the same hull.
  MeshBase own;
  own.createConvex(near.data(), Int(near.size()));
  own.createConvex(own.vtx.pos, own.vtx.num);
  ASSERT_EQ(own.vtx.num, h.vtx.num);
  EXPECT_EQ(own.tri.num, h.tri.num);
  ExpectClosedHull(own, near);
}

TEST(QuadsToTris, FlatnessDecidesAndSplitsKeepTheQuadsValues) {
  auto flat_quad = [] {
    MeshBase m = FromFaces({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)}, {}, {VecI4(0, 1, 2, 3)},
                           QUAD_NRM | QUAD_FLAG | QUAD_ID);
    m.quad.nrm[0] = Vec(0, 0, 1);
    m.quad.flag[0] = 5;
    m.quad.id[0] = 9;
    return m;
  };
  MeshBase m = flat_quad();
  m.quadsToTris(0.99951171875f);
  EXPECT_EQ(m.quad.num, 1);
  EXPECT_EQ(m.tri.num, 0);

  m = flat_quad();
  m.quadsToTris(2);
  ASSERT_EQ(m.quad.num, 0);
  ASSERT_EQ(m.tri.num, 2);
  EXPECT_EQ(m.tri.ind[0], VecI(0, 1, 3));
  EXPECT_EQ(m.tri.ind[1], VecI(3, 1, 2));
  for (Int i = 0; i < 2; ++i) {
    EXPECT_EQ(m.tri.nrm[i], Vec(0, 0, 1));
    EXPECT_EQ(m.tri.flag[i], 5);
    EXPECT_EQ(m.tri.id[i], 9);
  }

  // Folded by 90 degrees along q1-q3: the halves' normals meet at dot 0.
  MeshBase fold = FromFaces({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 1), Vec(0, 1, 0)}, {}, {VecI4(0, 1, 2, 3)});
  fold.vtx.pos[2] = Vec(1, 0, 0) + (Vec(0, 1, 0) - Vec(1, 0, 0)) * 0.5f + Vec(0, 0, 0.70710678f);
  const Vec *p = fold.vtx.pos;
  const Flt dot = Dot(GetNormal(p[1], p[2], p[3]), GetNormal(p[0], p[1], p[3]));
  ASSERT_NEAR(dot, 0, 1e-5f);
  MeshBase keep(fold, MESH_ALL);
  keep.quadsToTris(dot - 0.01f);
  EXPECT_EQ(keep.quad.num, 1);
  fold.quadsToTris(0.5f);
  EXPECT_EQ(fold.quad.num, 0);
  EXPECT_EQ(fold.tri.num, 2);

  // Triangles first, then the halves; -1 changes nothing; adjacency goes.
  MeshBase mixed = FromFaces({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(2, 0, 0)}, {VecI(1, 4, 2)},
                             {VecI4(0, 1, 2, 3)});
  mixed.quadsToTris(-1);
  EXPECT_EQ(mixed.quad.num, 1);
  mixed.setAdjacencies(true, false);
  mixed.quadsToTris(2);
  ASSERT_EQ(mixed.tri.num, 3);
  EXPECT_EQ(mixed.tri.ind[0], VecI(1, 4, 2));
  EXPECT_EQ(mixed.tri.ind[2], VecI(3, 1, 2));
  EXPECT_EQ(mixed.flag() & ADJ_ALL, MESH_NONE);
}

TEST(TrisToQuads, SquaresJoinDartsStayStripsPairAcrossTheLongerEdge) {
  // k = (A, B, C_k) and c = (B, A, C_c) share A-B.
  MeshBase square = FromFaces({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)}, {VecI(0, 1, 2), VecI(0, 2, 3)}, {},
                              TRI_FLAG | TRI_ID);
  square.trisToQuads(0.99951171875f);
  ASSERT_EQ(square.tri.num, 0);
  ASSERT_EQ(square.quad.num, 1);
  // Triangle 0's shared edge is 2 -> 0 (corners 2, 0), so A = 2, B = 0, C_0 = 1 and C_1 = 3.
  EXPECT_EQ(square.quad.ind[0], VecI4(3, 0, 1, 2));
  EXPECT_EQ(square.flag() & ~(VTX_POS | QUAD_IND), MESH_NONE);  // no normals, flags, ids or adjacency

  // A dart: the shared edge's end lies inside the other pair of corners, so the union is concave.
  MeshBase dart = FromFaces({Vec(0, 0, 0), Vec(2, 1, 0), Vec(0.5f, 1, 0), Vec(0, 2, 0)}, {VecI(0, 1, 2), VecI(0, 2, 3)}, {});
  dart.trisToQuads(0.99951171875f);
  EXPECT_EQ(dart.tri.num, 2);
  EXPECT_EQ(dart.quad.num, 0);

  // A strip of three: the middle one's edge to the right is longer, so that pair joins.
  //   0---1---2
  //   |  /|  /
  //   | / | /      middle triangle (1, 4, 5) touches (0, 4, 1) across 1-4 and (1, 5, 2) across 1-5
  //   3---4---5 ...
  MeshBase strip = FromFaces({Vec(0, 1, 0), Vec(1, 1, 0), Vec(3, 1, 0), Vec(0, 0, 0), Vec(1, 0, 0), Vec(3, 0, 0)},
                             {VecI(3, 4, 1), VecI(4, 5, 1), VecI(1, 5, 2)}, {});
  // 4-1 has length 1, 5-1 has length sqrt(5).
  strip.trisToQuads(0.99951171875f);
  ASSERT_EQ(strip.quad.num, 1);
  ASSERT_EQ(strip.tri.num, 1);
  EXPECT_EQ(strip.tri.ind[0], VecI(3, 4, 1));
  const VecI4 q = strip.quad.ind[0];
  for (Int v : {4, 5, 2, 1}) EXPECT_TRUE(q.x == v || q.y == v || q.z == v || q.w == v) << v;
}
}  // namespace
}  // namespace Ko
