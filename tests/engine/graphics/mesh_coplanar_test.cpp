// Coplanar face merging: which pairs join, what they become, and what the mesh keeps.
#include <gtest/gtest.h>

#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"

namespace Ko {
namespace {
constexpr Flt kLimit = 0.99951171875f;

// T = (X, S, A) and F = (S, X, B) with S midway between A and B; vertices X 0, S 1, A 2, B 3, and
// for `third` a triangle (A, S, Y) across T's side S-A with Y 4.
MeshBase Pair(Bool third = false, MeshComponent extra = MESH_NONE) {
  MeshBase m(third ? 5 : 4, 0, third ? 3 : 2, 0, extra);
  const Vec pos[5] = {Vec(0, 1, 0), Vec(0, 0, 0), Vec(-1, 0, 0), Vec(1, 0, 0), Vec(-0.5f, -1, 0)};
  for (Int i = 0; i < m.vtx.num; ++i) m.vtx.pos[i] = pos[i];
  m.tri.ind[0] = VecI(0, 1, 2);
  m.tri.ind[1] = VecI(1, 0, 3);
  if (third) m.tri.ind[2] = VecI(2, 1, 4);
  return m;
}

TEST(CoplanarFaces, TrianglePairLosesTheMidpoint) {
  MeshBase m = Pair();
  m.mergeCoplanarFaces(kLimit, -1, false, -1);
  ASSERT_EQ(m.tri.num, 1);
  ASSERT_EQ(m.vtx.num, 3);
  // X, B, A with S gone: X 0, A 1, B 2 after the unused vertex is removed.
  EXPECT_EQ(m.tri.ind[0], VecI(0, 2, 1));
  EXPECT_EQ(m.vtx.pos[2], Vec(1, 0, 0));
  EXPECT_NE(m.tri.nrm, nullptr);

  MeshBase strict = Pair();
  strict.mergeCoplanarFaces(1.5f, -1, false, -1);  // above any dot product
  EXPECT_EQ(strict.tri.num, 2);

  MeshBase short_sides = Pair();
  short_sides.mergeCoplanarFaces(kLimit, -1, false, 1.2f);  // |X B| = 1.41 is too long
  EXPECT_EQ(short_sides.tri.num, 2);

  // Texture coordinates that interpolate across S merge; a seam at S keeps the pair.
  struct Case {
    Vec2 s;
    Int tris;
  } cases[] = {{Vec2(0.5f, 0), 1}, {Vec2(0.7f, 0), 2}};
  for (const Case &c : cases) {
    MeshBase t = Pair(false, VTX_TEX0);
    t.vtx.tex0[0] = Vec2(0.5f, 1);
    t.vtx.tex0[1] = c.s;
    t.vtx.tex0[2] = Vec2(0, 0);
    t.vtx.tex0[3] = Vec2(1, 0);
    t.mergeCoplanarFaces(kLimit, -1, false, -1);
    EXPECT_EQ(t.tri.num, c.tris) << c.s.x;
  }
}

TEST(CoplanarFaces, OutlineOnlyNeedsFreeSidesAtTheRemovedCorner) {
  MeshBase m = Pair(true);
  m.mergeCoplanarFaces(kLimit, -1, true, -1);
  EXPECT_EQ(m.tri.num, 3);
  MeshBase free = Pair(true);
  free.mergeCoplanarFaces(kLimit, -1, false, -1);
  EXPECT_EQ(free.tri.num, 2);
  MeshBase alone = Pair();
  alone.mergeCoplanarFaces(kLimit, -1, true, -1);
  EXPECT_EQ(alone.tri.num, 1);
}

TEST(CoplanarFaces, QuadsAndFlatSquares) {
  // A 2 x 1 rectangle of two quads becomes one quad with the four outer corners.
  MeshBase r(6, 0, 0, 2, MESH_NONE);
  const Vec pos[6] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(2, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0), Vec(2, 1, 0)};
  for (Int i = 0; i < 6; ++i) r.vtx.pos[i] = pos[i];
  r.quad.ind[0] = VecI4(0, 1, 4, 3);
  r.quad.ind[1] = VecI4(1, 2, 5, 4);
  r.mergeCoplanarFaces(kLimit, -1, false, -1);
  ASSERT_EQ(r.quad.num, 1);
  ASSERT_EQ(r.vtx.num, 4);
  Vec corner_sum;
  for (Int k = 0; k < 4; ++k) corner_sum += r.vtx.pos[(&r.quad.ind[0].x)[k]];
  EXPECT_EQ(corner_sum, Vec(4, 2, 0));
  const VecI4 &q = r.quad.ind[0];
  EXPECT_GT(Dot(GetNormal(r.vtx.pos[q.x], r.vtx.pos[q.y], r.vtx.pos[q.w]), Vec(0, 0, 1)), 0.99f);

  // A quad takes in a triangle whose corner continues one of its sides.
  MeshBase qt(5, 0, 1, 1, MESH_NONE);
  const Vec qp[5] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(2, 0, 0)};
  for (Int i = 0; i < 5; ++i) qt.vtx.pos[i] = qp[i];
  qt.quad.ind[0] = VecI4(0, 1, 2, 3);
  qt.tri.ind[0] = VecI(1, 4, 2);
  qt.mergeCoplanarFaces(kLimit, -1, false, -1);
  EXPECT_EQ(qt.quad.num, 1);
  EXPECT_EQ(qt.tri.num, 0);
  EXPECT_EQ(qt.vtx.num, 4);

  // Two triangles of a square have no shared corner on their outline.
  MeshBase sq(4, 0, 2, 0, MESH_NONE);
  for (Int i = 0; i < 4; ++i) sq.vtx.pos[i] = pos[i == 2 ? 4 : i == 3 ? 3 : i];
  sq.tri.ind[0] = VecI(0, 1, 2);
  sq.tri.ind[1] = VecI(0, 2, 3);
  sq.mergeCoplanarFaces(kLimit, -1, false, -1);
  EXPECT_EQ(sq.tri.num, 2);
}

TEST(CoplanarFaces, ApartFacesKeepAllButLoseEdgesAndAdjacency) {
  MeshBase m(6, 2, 2, 0, MESH_NONE);
  const Vec pos[6] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(5, 0, 0), Vec(6, 0, 0), Vec(5, 1, 0)};
  for (Int i = 0; i < 6; ++i) m.vtx.pos[i] = pos[i];
  m.tri.ind[0] = VecI(0, 1, 2);
  m.tri.ind[1] = VecI(3, 4, 5);
  m.edge.ind[0] = VecI2(0, 1);
  m.edge.ind[1] = VecI2(3, 4);
  m.setAdjacencies(true, true);
  m.mergeCoplanarFaces(kLimit, -1, false, -1);
  EXPECT_EQ(m.tri.num, 2);
  EXPECT_EQ(m.vtx.num, 6);
  EXPECT_EQ(m.edge.num, 0);
  EXPECT_EQ(m.flag() & (ADJ_ALL | EDGE_ALL), MESH_NONE);
  ASSERT_NE(m.tri.nrm, nullptr);
  EXPECT_EQ(m.tri.nrm[1], Vec(0, 0, 1));
}

TEST(CoplanarFaces, FacesWithoutPositionsAreLeftAsTheyAre) {
  MeshBase m(3, 0, 1, 0, VTX_NRM);
  m.exclude(VTX_POS);
  m.tri.ind[0] = VecI(0, 1, 2);
  const MeshComponent before = m.flag();
  m.mergeCoplanarFaces(kLimit, -1, false, -1);
  EXPECT_EQ(m.flag(), before);
  EXPECT_EQ(m.tri.num, 1);
  EXPECT_EQ(m.tri.ind[0], VecI(0, 1, 2));
}
}  // namespace
}  // namespace Ko
