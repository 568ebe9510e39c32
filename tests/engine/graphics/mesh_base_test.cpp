/*
 * Checks how a MeshBase keeps its element counts and its optional arrays in step while components
 * are created, added, dropped, copied and moved, and how bounds are taken from the positions. Each
 * group of vertices, edges, triangles or quads has a count and arrays, and flag() tells which
 * arrays exist. Creating a group with elements brings its position or index array unasked, yet
 * exclude can still remove it.
 */
#include <gtest/gtest.h>

#include "engine/core/memory.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/solids.h"

namespace Ko {
namespace {
TEST(MeshBase, CreateAddsTheBaseArraysOfGroupsWithElements) {
  // flags is what is asked for, expected what flag() reports. With 2 edges EDGE_IND appears
  // unasked, and with 0 vertices VTX_NRM is dropped although it was asked for.
  struct Case {
    Int vtxs, edges, tris, quads;
    MeshComponent flags, expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, MESH_ALL, MESH_NONE},  // no elements, no arrays, whatever was asked for
      {10, 0, 0, 0, MESH_NONE, VTX_POS},
      {10, 0, 4, 0, MESH_NONE, VTX_POS | TRI_IND},
      {10, 2, 4, 1, VTX_NRM | TRI_ID | QUAD_FLAG, VTX_POS | VTX_NRM | EDGE_IND | TRI_IND | TRI_ID | QUAD_IND | QUAD_FLAG},
      {0, 3, 0, 0, VTX_NRM | EDGE_NRM, EDGE_IND | EDGE_NRM},
  };
  for (const Case &c : cases) {
    MeshBase m(c.vtxs, c.edges, c.tris, c.quads, c.flags);
    EXPECT_EQ(m.flag(), c.expected);
    EXPECT_EQ(m.vtx.num, c.vtxs);
    EXPECT_EQ(m.tri.num, c.tris);
  }
}

TEST(MeshBase, ExcludeZeroesOnlyGroupsLeftWithoutArrays) {
  MeshBase m(3, 0, 1, 0, VTX_NRM);
  m.tri.ind[0] = VecI(0, 1, 2);
  m.exclude(VTX_POS);
  EXPECT_EQ(m.vtx.num, 3);  // the normals hold the count
  EXPECT_EQ(m.flag(), VTX_NRM | TRI_IND);

  MeshBase only(3, 0, 1, 0, MESH_NONE);
  only.tri.ind[0] = VecI(0, 1, 2);
  // Positions were the only vertex array, so the vertex count falls to 0, while the triangle keeps
  // indices that no longer refer to any vertex.
  only.exclude(VTX_POS);
  EXPECT_EQ(only.vtx.num, 0);
  EXPECT_EQ(only.tri.num, 1);
  EXPECT_EQ(only.tri.ind[0], VecI(0, 1, 2));

  // A group with a count but no array goes to 0 on any exclude.
  MeshBase bare;
  bare.edge.num = 5;
  bare.exclude(MESH_NONE);
  EXPECT_EQ(bare.edge.num, 0);
}

TEST(MeshBase, IncludeNeverRegrowsAndSkipsEmptyGroups) {
  MeshBase m(2, 0, 0, 0, MESH_NONE);
  Vec *pos = m.vtx.pos;
  // Raises the count by hand. The position array still has room for 2, and the unchanged pointer
  // below shows that include leaves an existing array as it is.
  m.vtx.num = 5;
  m.include(VTX_POS | VTX_NRM);
  EXPECT_EQ(m.vtx.pos, pos);
  EXPECT_NE(m.vtx.nrm, nullptr);

  MeshBase empty;
  empty.include(VTX_NRM);
  EXPECT_EQ(empty.flag(), MESH_NONE);
}

TEST(MeshBase, CopyKeepsTheAskedComponentsAndTheBaseArrays) {
  MeshBase src(3, 1, 1, 0, VTX_NRM | TRI_ID);
  for (Int i = 0; i < 3; ++i) {
    src.vtx.pos[i] = Vec(Flt(i), 1, 2);
    src.vtx.nrm[i] = Vec(0, 0, 1);
  }
  src.edge.ind[0] = VecI2(0, 2);
  src.tri.ind[0] = VecI(0, 1, 2);
  src.tri.id[0] = 9;

  // Nothing is asked for, so normals and triangle ids stay behind, but positions and indices come
  // along.
  MeshBase copy(src, MESH_NONE);
  EXPECT_EQ(copy.flag(), VTX_POS | EDGE_IND | TRI_IND);
  EXPECT_EQ(copy.vtx.pos[2], Vec(2, 1, 2));
  EXPECT_EQ(copy.edge.ind[0], VecI2(0, 2));
  EXPECT_EQ(copy.tri.ind[0], VecI(0, 1, 2));

  MeshBase full(src, MESH_ALL);
  EXPECT_EQ(full.flag(), src.flag());
  EXPECT_EQ(full.tri.id[0], 9);
  EXPECT_NE(full.vtx.nrm, src.vtx.nrm);  // own arrays

  // A source without positions gives zero positions.
  src.exclude(VTX_POS);
  MeshBase no_pos(src, MESH_ALL);
  ASSERT_NE(no_pos.vtx.pos, nullptr);
  EXPECT_EQ(no_pos.vtx.pos[1], Vec());

  // Onto itself the copy only drops components, BASE_ALWAYS ones included.
  full.create(full, MESH_NONE);
  EXPECT_EQ(full.flag(), MESH_NONE);
  EXPECT_EQ(full.vtx.num + full.edge.num + full.tri.num + full.quad.num, 0);
}

TEST(MeshBase, CopyElementsIntoExistingArrays) {
  MeshBase src(0, 0, 3, 0, TRI_FLAG);
  for (Int i = 0; i < 3; ++i) {
    src.tri.ind[i] = VecI(i, i + 1, i + 2);
    src.tri.flag[i] = Byte(10 + i);
  }
  MeshBase dst(0, 0, 2, 0, TRI_ID | TRI_FLAG);
  dst.tri.id[0] = dst.tri.id[1] = 7;
  // The destination's size decides: 2 of the 3 source triangles are copied. The ids seeded with 7
  // are overwritten, not left.
  dst.copyTris(src);
  EXPECT_EQ(dst.tri.ind[1], VecI(1, 2, 3));
  EXPECT_EQ(dst.tri.flag[1], 11);
  EXPECT_EQ(dst.tri.id[0], 0);  // zeros where the source lacks the component
  EXPECT_EQ(dst.tri.id[1], 0);
}

TEST(MeshBase, EveryArrayIsGivenBack) {
  // Taken before the inner scope, so the count matches again only after both meshes are destroyed.
  Int before = MemBlocks();
  {
    MeshBase m(4, 2, 2, 2, MESH_ALL);
    EXPECT_EQ(m.flag(), MESH_ALL);
    // The move takes over the arrays and leaves m without any, so no array is freed twice.
    MeshBase moved(static_cast<MeshBase &&>(m));
    EXPECT_EQ(m.flag(), MESH_NONE);
    EXPECT_EQ(moved.flag(), MESH_ALL);
  }
  EXPECT_EQ(MemBlocks(), before);
}

TEST(MeshBase, BoxOfThePositions) {
  MeshBase m;
  // Starts as a real box, so the failing getBox is seen to reset it.
  Box b(Vec(1), Vec(2));
  EXPECT_FALSE(m.getBox(b));
  EXPECT_EQ(b, Box());
  EXPECT_FALSE(FromMesh(b, m));

  m.create(3, 0, 0, 0, MESH_NONE);
  m.vtx.pos[0] = Vec(1, 7, -1);
  m.vtx.pos[1] = Vec(-2, 0, 3);
  m.vtx.pos[2] = Vec(0, 1, 0);
  EXPECT_TRUE(m.getBox(b));
  // Each axis is bounded on its own: the minimum takes x from the second vertex and z from the
  // first.
  EXPECT_EQ(b, Box(Vec(-2, 0, -1), Vec(1, 7, 3)));
  EXPECT_TRUE(FromMesh(b, m));
  EXPECT_EQ(b, Box(Vec(-2, 0, -1), Vec(1, 7, 3)));
  Rect r;
  EXPECT_TRUE(m.getRect(r));
  // The rectangle uses x and y and leaves z out.
  EXPECT_EQ(r, Rect(-2, 0, 1, 7));
}

}  // namespace
}  // namespace Ko
