/*
 * Removes elements from small hand-built meshes and checks what is left: faces and vertices
 * dropped by a mask, vertices without use, edges by their flags, and faces without area. Each case
 * changes a MeshBase in place, then compares counts, renumbered indexes and the components still
 * listed in its flags. The expectations share one pattern: survivors close up in their old order
 * and carry their own data along, while adjacency and duplicate links are dropped once a removal
 * has made their numbers stale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/mesh_data.h"

namespace Ko {
namespace {
// Two triangles (0, 1, 2), (0, 2, 3) over a unit square, its four border edges, normals and
// duplicate links.
MeshBase Square(MeshComponent extra = MESH_NONE) {
  MeshBase m(4, 4, 2, 0, VTX_NRM | VTX_DUP | extra);
  const Vec pos[4] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)};
  for (Int i = 0; i < 4; ++i) {
    m.vtx.pos[i] = pos[i];
    m.vtx.nrm[i] = Vec(0, 0, Flt(i + 1));
    m.vtx.dup[i] = i;
    m.edge.ind[i] = VecI2(i, (i + 1) % 4);
  }
  m.tri.ind[0] = VecI(0, 1, 2);
  m.tri.ind[1] = VecI(0, 2, 3);
  return m;
}

TEST(MeshRemove, KeepingEverythingKeepsAdjacency) {
  MeshBase m = Square();
  m.setAdjacencies(true, false);
  ASSERT_TRUE(m.flag() & TRI_ADJ_FACE);
  // A mask that keeps every face moves none, so the face numbers held by the adjacency stay valid
  // and the component survives.
  Bool all[2] = {true, true};
  m.keepTris(MemPtr<Bool>(all, 2));
  EXPECT_TRUE(m.flag() & TRI_ADJ_FACE);

  m.setAdjacencies(true, true);
  ASSERT_TRUE(m.flag() & EDGE_ADJ_FACE);
  // Dropping face 0 turns face 1 into face 0, so stored face numbers would point wrong; the
  // adjacency of triangles and of edges both have to go.
  Bool second[2] = {false, true};
  m.keepTris(MemPtr<Bool>(second, 2));
  EXPECT_EQ(m.flag() & ADJ_ALL, MESH_NONE);
  ASSERT_EQ(m.tri.num, 1);
  EXPECT_EQ(m.tri.ind[0], VecI(0, 2, 3));
  EXPECT_EQ(m.vtx.num, 4);  // vertices stay
}

TEST(MeshRemove, KeepVtxsDropsTheElementsOfDroppedVertices) {
  MeshBase m = Square(EDGE_ID);
  for (Int i = 0; i < 4; ++i) m.edge.id[i] = 10 + i;
  // Old vertices 0, 2, 3 become 0, 1, 2. Triangle (0, 2, 3) turns into (0, 1, 2), edge (2, 3) into
  // (1, 2) and edge (3, 0) into (2, 0); the ids 12 and 13 show which edges survived.
  Bool keep[4] = {true, false, true, true};
  m.keepVtxs(MemPtr<Bool>(keep, 4));
  ASSERT_EQ(m.vtx.num, 3);
  EXPECT_EQ(m.flag() & VTX_DUP, MESH_NONE);
  EXPECT_EQ(m.vtx.nrm[1], Vec(0, 0, 3));  // old vertex 2
  ASSERT_EQ(m.tri.num, 1);
  EXPECT_EQ(m.tri.ind[0], VecI(0, 1, 2));
  ASSERT_EQ(m.edge.num, 2);  // the two edges of vertex 1 are gone
  EXPECT_EQ(m.edge.ind[0], VecI2(1, 2));
  EXPECT_EQ(m.edge.ind[1], VecI2(2, 0));
  EXPECT_EQ(m.edge.id[0], 12);
  EXPECT_EQ(m.edge.id[1], 13);
}

TEST(MeshRemove, UnusedVertices) {
  // Vertices 4 and 5 carry only an edge.
  auto build = [] {
    MeshBase m(6, 1, 1, 0, VTX_DUP);
    for (Int i = 0; i < 6; ++i) {
      m.vtx.pos[i] = Vec(Flt(i), 0, 0);
      m.vtx.dup[i] = i;
    }
    m.tri.ind[0] = VecI(3, 1, 0);
    m.edge.ind[0] = VecI2(4, 5);
    return m;
  };
  MeshBase keep = build();
  EXPECT_TRUE(keep.removeUnusedVtxs(true));  // vertex 2
  EXPECT_EQ(keep.vtx.num, 5);
  EXPECT_EQ(keep.edge.ind[0], VecI2(3, 4));
  EXPECT_EQ(keep.tri.ind[0], VecI(2, 1, 0));
  EXPECT_EQ(keep.flag() & VTX_DUP, MESH_NONE);

  MeshBase drop = build();
  // With false an edge does not count as use, so only the corners 0, 1 and 3 stay and the edge
  // goes with its ends. Old vertex 3 lands in slot 2.
  EXPECT_TRUE(drop.removeUnusedVtxs(false));
  EXPECT_EQ(drop.vtx.num, 3);
  EXPECT_EQ(drop.edge.num, 0);
  EXPECT_EQ(drop.vtx.pos[2], Vec(3, 0, 0));

  MeshBase used = Square();
  EXPECT_FALSE(used.removeUnusedVtxs(false));
  EXPECT_TRUE(used.flag() & VTX_DUP);
  EXPECT_EQ(used.edge.num, 4);
}

TEST(MeshRemove, DoubleEdges) {
  // Without edge flags nothing changes, not even a vertex that no face uses.
  MeshBase plain = Square();
  Bool first[2] = {true, false};
  plain.keepTris(MemPtr<Bool>(first, 2));  // vertex 3 is left without a face
  plain.removeDoubleEdges();
  EXPECT_EQ(plain.edge.num, 4);
  EXPECT_EQ(plain.vtx.num, 4);

  MeshBase m(5, 3, 1, 0, EDGE_FLAG);
  m.tri.ind[0] = VecI(0, 1, 2);
  const VecI2 edges[3] = {VecI2(0, 1), VecI2(3, 4), VecI2(1, 2)};
  // Only the edge whose flag has both low bits set goes; either bit alone keeps an edge.
  const Byte flags[3] = {1, 3, 2};
  for (Int i = 0; i < 3; ++i) {
    m.edge.ind[i] = edges[i];
    m.edge.flag[i] = flags[i];
  }
  m.removeDoubleEdges();
  ASSERT_EQ(m.edge.num, 2);
  EXPECT_EQ(m.edge.ind[1], VecI2(1, 2));
  EXPECT_EQ(m.vtx.num, 3);  // vertices 3 and 4 lost their only edge
}

TEST(MeshRemove, DegenerateFaces) {
  MeshBase m(6, 0, 4, 0, MESH_NONE);
  const Vec pos[6] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(2, 0, 0), Vec(0, 1, 0), Vec(5, 5, 5), Vec(0, 0.001f, 0)};
  for (Int i = 0; i < 6; ++i) m.vtx.pos[i] = pos[i];
  m.tri.ind[0] = VecI(3, 3, 5);  // repeated corner
  m.tri.ind[1] = VecI(0, 1, 2);  // collinear
  m.tri.ind[2] = VecI(0, 1, 5);  // thin but with height
  m.tri.ind[3] = VecI(0, 1, 3);
  // At tolerance 0 a height of 0.001 is enough to stay, while three distinct corners on one line
  // are not.
  m.removeDegenerateFaces(0);
  ASSERT_EQ(m.tri.num, 2);
  EXPECT_EQ(m.tri.ind[0], VecI(0, 1, 5));
  EXPECT_EQ(m.tri.ind[1], VecI(0, 1, 3));
}

TEST(MeshRemove, BadQuadsKeepTheirAreaAsTriangles) {
  // Quad 0 is fine; quad 1 has q2 on q3; quads only, with ids, flags and normals.
  MeshBase m(7, 0, 0, 2, QUAD_ID | QUAD_FLAG | QUAD_NRM);
  const Vec pos[7] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0), Vec(3, 0, 0), Vec(4, 0, 0), Vec(4, 1, 0)};
  for (Int i = 0; i < 7; ++i) m.vtx.pos[i] = pos[i];
  m.quad.ind[0] = VecI4(0, 1, 2, 3);
  m.quad.ind[1] = VecI4(4, 5, 6, 6);
  for (Int i = 0; i < 2; ++i) {
    m.quad.id[i] = 20 + i;
    m.quad.flag[i] = Byte(5 + i);
    m.quad.nrm[i] = Vec(0, 0, Flt(i + 1));
  }
  // The mesh starts without triangles or triangle components, so the removal has to add ids, flags
  // and normals for triangles to carry over 21, 6 and (0, 0, 2) from the quad.
  m.removeDegenerateFaces(0);
  ASSERT_EQ(m.quad.num, 1);
  EXPECT_EQ(m.quad.ind[0], VecI4(0, 1, 2, 3));
  EXPECT_EQ(m.quad.id[0], 20);
  ASSERT_EQ(m.tri.num, 1);
  EXPECT_EQ(m.tri.ind[0], VecI(4, 5, 6));  // (q0, q1, q3)
  ASSERT_TRUE((m.flag() & (TRI_ID | TRI_FLAG | TRI_NRM)) == (TRI_ID | TRI_FLAG | TRI_NRM));
  EXPECT_EQ(m.tri.id[0], 21);
  EXPECT_EQ(m.tri.flag[0], 6);
  EXPECT_EQ(m.tri.nrm[0], Vec(0, 0, 2));
}
}  // namespace
}  // namespace Ko
