/*
 * Tests the operations on a mesh's raw arrays: welding, adjacency, exploding, normals, tangent
 * frames, bone remapping and the per-vertex index lists. The tests build small meshes by hand and
 * compare the resulting indices exactly, so they fix the order of results as well as their values.
 * Two conventions run through them: a face reference is a plain index for a triangle and has its
 * top bit set for a quad, which makes it negative, and -1 means no neighbour. Duplicate links
 * connect several operations: setVtxDup points each vertex to the first one it matches, and
 * normals and index lists then treat the linked vertices as one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/graphics/mesh_data.h"

namespace Ko {
namespace {
// Copies a group into a vector so that gtest can compare it and print it on failure.
std::vector<Int> Entries(const IndexGroup &g) { return std::vector<Int>(g.ind, g.ind + g.num); }
// For the neighbour lists, where the tests compare the members and leave their order open.
std::vector<Int> Sorted(std::vector<Int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// A unit cube of 6 outward quads, each with 4 corners of its own (24 vertices).
MeshBase SplitCube() {
  // Corners are numbered by bits: bit 0 is x, bit 1 is y and bit 2 is z, so corner 6 is (0, 1, 1).
  // The first face holds the four corners with x = 0, wound to face -x.
  static const Int kFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  MeshBase m(24, 0, 0, 6, MESH_NONE);
  for (Int f = 0; f < 6; ++f)
    for (Int k = 0; k < 4; ++k) {
      Int c = kFaces[f][k], v = f * 4 + k;
      m.vtx.pos[v] = Vec(Flt(c & 1), Flt((c >> 1) & 1), Flt((c >> 2) & 1));
      (&m.quad.ind[f].x)[k] = v;
    }
  return m;
}

TEST(MeshGeometry, WeldedCubeIsClosed) {
  MeshBase m = SplitCube();
  // Each corner of the cube belongs to three faces, so 24 vertices become 8. Adjacency goes by
  // index, so without this step the quads would share no sides.
  m.weldVtx(MESH_NONE, 0, 1, -1);
  ASSERT_EQ(m.vtx.num, 8);
  ASSERT_EQ(m.quad.num, 6);
  EXPECT_EQ(m.flag() & VTX_DUP, MESH_NONE);

  m.setAdjacencies(true, true);
  // Six quads have 24 sides and each edge is shared by two: 24 / 2 = 12.
  ASSERT_EQ(m.edge.num, 12);
  for (Int q = 0; q < 6; ++q)
    for (Int k = 0; k < 4; ++k) {
      Int g = (&m.quad.adjFace[q].x)[k];
      ASSERT_LT(g, 0) << q << " " << k;  // a quad reference
      // Removes the top bit to get the quad's plain index.
      Int other = g & 0x7FFFFFFF;
      ASSERT_LT(other, 6);
      EXPECT_NE(other, q);
      Int e = (&m.quad.adjEdge[q].x)[k];
      ASSERT_TRUE(e >= 0 && e < 12);
      // The edge lies on that side and names both quads.
      VecI2 ends = m.edge.ind[e];
      // Side k runs from corner k to the next one, and the last side goes back to corner 0.
      Int a = (&m.quad.ind[q].x)[k], b = (&m.quad.ind[q].x)[(k + 1) % 4];
      // The edge keeps the direction of one of its two quads, so either order is right. The same
      // goes for the faces below.
      EXPECT_TRUE((ends == VecI2(a, b)) || (ends == VecI2(b, a)));
      VecI2 faces = m.edge.adjFace[e];
      EXPECT_TRUE((faces == VecI2(QuadRef(q), g)) || (faces == VecI2(g, QuadRef(q))));
    }
}

TEST(MeshGeometry, TrianglesJoinOnlyWithOppositeWinding) {
  for (Bool opposite : {true, false}) {
    SCOPED_TRACE(opposite);
    MeshBase m(4, 0, 2, 0, MESH_NONE);
    const Vec pos[4] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(1, 1, 0)};
    for (Int i = 0; i < 4; ++i) m.vtx.pos[i] = pos[i];
    m.tri.ind[0] = VecI(0, 1, 2);
    // The first triangle runs along the shared side from 1 to 2. The order (1, 3, 2) closes with 2
    // to 1 and joins; (2, 3, 1) closes with 1 to 2, the same direction, and doesn't.
    m.tri.ind[1] = opposite ? VecI(1, 3, 2) : VecI(2, 3, 1);
    m.setAdjacencies(true, true);
    if (opposite) {
      EXPECT_EQ(m.tri.adjFace[0], VecI(-1, 1, -1));
      EXPECT_EQ(m.tri.adjFace[1], VecI(-1, -1, 0));
      ASSERT_EQ(m.edge.num, 5);
      EXPECT_EQ(m.edge.adjFace[0], VecI2(1, 0));  // the shared side is found first
    } else {
      EXPECT_EQ(m.tri.adjFace[0], VecI(-1, -1, -1));
      EXPECT_EQ(m.tri.adjFace[1], VecI(-1, -1, -1));
      // Sides that don't join aren't merged either, so the shared positions give two edges: 3 + 3
      // = 6 instead of 5.
      ASSERT_EQ(m.edge.num, 6);
      for (Int e = 0; e < 6; ++e) EXPECT_EQ(m.edge.adjFace[e].y, -1);
    }
  }
}

TEST(MeshGeometry, WeldingMergesExactPositionsAndRebuildsFaces) {
  // Vertices 2 and 3 share a position, as do 5 and 6.
  MeshBase m(7, 2, 1, 1, QUAD_ID | VTX_TEX0);
  const Vec pos[7] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(1, 1, 0),
                      Vec(5, 0, 0), Vec(6, 0, 0), Vec(6, 0, 0)};
  for (Int i = 0; i < 7; ++i) {
    m.vtx.pos[i] = pos[i];
    m.vtx.tex0[i] = Vec2(Flt(i), 0);
  }
  m.quad.ind[0] = VecI4(0, 1, 2, 3);
  m.quad.id[0] = 4;
  m.tri.ind[0] = VecI(4, 5, 6);
  m.edge.ind[0] = VecI2(5, 6);
  m.edge.ind[1] = VecI2(0, 4);

  // Texture coordinates compared: nothing merges, and only the adjacency and links go.
  MeshBase same(m, MESH_ALL);
  // Adds adjacency first, so that there is something for the weld to remove.
  same.setAdjacencies(true, false);
  // u equals the vertex number, so vertices 2 and 3 differ in it although their positions match.
  // Faces are judged by index, so the triangle stays even though two of its corners coincide.
  same.weldVtx(VTX_TEX0, 0, 1, 0);
  EXPECT_EQ(same.vtx.num, 7);
  EXPECT_EQ(same.quad.num, 1);
  EXPECT_EQ(same.tri.num, 1);
  EXPECT_EQ(same.flag() & (ADJ_ALL | VTX_DUP), MESH_NONE);

  m.weldVtx(MESH_NONE, 0, 1, -1);
  // Vertices 3 and 6 merge into 2 and 5, and the rest close up: old 4 becomes 3 and old 5 becomes
  // 4.
  ASSERT_EQ(m.vtx.num, 5);
  EXPECT_EQ(m.quad.num, 0);
  ASSERT_EQ(m.tri.num, 1);  // the quad's first triangle with distinct corners; the triangle went
  EXPECT_EQ(m.tri.ind[0], VecI(0, 1, 2));
  // The id of the quad passes to the triangle made from it, though the mesh had no triangle ids
  // before.
  EXPECT_EQ(m.tri.id[0], 4);
  ASSERT_EQ(m.edge.num, 1);
  // Edge 5-6 has collapsed to a point and is dropped; edge 0-4 is renumbered to 0-3.
  EXPECT_EQ(m.edge.ind[0], VecI2(0, 3));
  EXPECT_EQ(m.vtx.tex0[3], Vec2(4, 0));
}

TEST(MeshGeometry, ExplodeGivesEveryCornerAVertex) {
  MeshBase m(4, 1, 2, 1, VTX_DUP | VTX_COLOR);
  for (Int i = 0; i < 4; ++i) {
    m.vtx.pos[i] = Vec(Flt(i), 0, 0);
    m.vtx.dup[i] = i;
    m.vtx.color[i] = Color(Byte(i), 0, 0, 255);
  }
  m.edge.ind[0] = VecI2(3, 2);
  m.tri.ind[0] = VecI(0, 1, 2);
  m.tri.ind[1] = VecI(1, 3, 2);
  m.quad.ind[0] = VecI4(0, 1, 3, 2);
  m.explodeVtxs();
  // One vertex per corner: 2 for the edge, 2 * 3 for the triangles and 4 for the quad. They are
  // laid out in that order, so the second triangle starts at 2 + 3 = 5.
  ASSERT_EQ(m.vtx.num, 12);
  EXPECT_EQ(m.flag() & VTX_DUP, MESH_NONE);
  EXPECT_EQ(m.edge.ind[0], VecI2(0, 1));
  EXPECT_EQ(m.tri.ind[1], VecI(5, 6, 7));
  EXPECT_EQ(m.quad.ind[0], VecI4(8, 9, 10, 11));
  // Lists for each new vertex the old one it came from, in the order edge, triangles, quad.
  const Int source[12] = {3, 2, 0, 1, 2, 1, 3, 2, 0, 1, 3, 2};
  for (Int v = 0; v < 12; ++v) {
    EXPECT_EQ(m.vtx.pos[v], Vec(Flt(source[v]), 0, 0)) << v;
    EXPECT_EQ(m.vtx.color[v].r, source[v]);
  }
}

TEST(MeshGeometry, CopyVtxFillsWhatTheSourceLacks) {
  MeshBase src(1, 0, 0, 0, VTX_NRM);
  src.vtx.pos[0] = Vec(1, 2, 3);
  src.vtx.nrm[0] = Vec(0, 1, 0);
  MeshBase dst(2, 0, 0, 0, VTX_BONE_WEIGHT | VTX_BONE_INDEX | VTX_DUP | VTX_COLOR);
  src.copyVtx(0, dst, 1);
  EXPECT_EQ(dst.vtx.pos[1], Vec(1, 2, 3));
  // Missing fields get values that can be used as they are: the full weight on the first bone
  // entry here, and below a duplicate link to the vertex itself, 1, instead of the source's index
  // 0.
  EXPECT_EQ(dst.vtx.boneWeight[1], VecB4(255, 0, 0, 0));
  EXPECT_EQ(dst.vtx.boneIndex[1], VecB4(0, 0, 0, 0));
  EXPECT_EQ(dst.vtx.color[1], Color(0, 0, 0, 0));
  EXPECT_EQ(dst.vtx.dup[1], 1);
  dst.vtx.dup[0] = 5;
  src.copyVtx(0, dst, 2);  // past the destination: nothing
  EXPECT_EQ(dst.vtx.dup[0], 5);
}

TEST(MeshGeometry, NormalsAreSharedAcrossDuplicates) {
  // Two triangles folded along x = 0 with their shared corners doubled, and one idle vertex.
  MeshBase m(7, 0, 2, 0, VTX_DUP);
  const Vec pos[7] = {Vec(0, 0, 0), Vec(0, 1, 0), Vec(-1, 0, 0), Vec(0, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1), Vec(9, 9, 9)};
  for (Int i = 0; i < 7; ++i) m.vtx.pos[i] = pos[i];
  m.tri.ind[0] = VecI(0, 1, 2);  // normal +z
  m.tri.ind[1] = VecI(3, 4, 5);  // normal +x
  // Links 3 to 0 and 4 to 1, which is what lets setNormals() smooth across the fold. Without the
  // links each side would keep its own flat normal.
  m.setVtxDup(MESH_NONE, 0, 1);
  EXPECT_EQ(m.vtx.dup[3], 0);
  EXPECT_EQ(m.vtx.dup[4], 1);
  m.setNormals();
  // The sum of +z and +x has length sqrt(2), so each component is 1 / sqrt(2) after normalising.
  Flt s = 0.70710677f;
  for (Int v : {0, 1, 3, 4}) {
    EXPECT_NEAR(m.vtx.nrm[v].x, s, 1e-6f) << v;
    EXPECT_NEAR(m.vtx.nrm[v].z, s, 1e-6f) << v;
  }
  EXPECT_EQ(m.vtx.nrm[2], Vec(0, 0, 1));
  // No face uses this vertex, so its normal is zero instead of the result of a division by zero
  // length.
  EXPECT_EQ(m.vtx.nrm[6], Vec());

  // Normals compared: the fold's copies no longer match and stay apart.
  m.setVtxDup(VTX_NRM, 0, 0.9f);
  EXPECT_EQ(m.vtx.dup[3], 0);  // the shared normal still matches
  m.vtx.nrm[3] = Vec(1, 0, 0);
  // Vertex 3 now has +x against the shared normal of vertex 0. Their dot product is 0.707, below
  // the limit of 0.9, so vertex 3 becomes its own representative.
  m.setVtxDup(VTX_NRM, 0, 0.9f);
  EXPECT_EQ(m.vtx.dup[3], 3);
}

TEST(MeshGeometry, TangentFrames) {
  // A square in the x/y plane facing +z; u along +x.
  for (Bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    MeshBase m(4, 0, 0, 1, VTX_NRM | VTX_TEX0);
    const Vec pos[4] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)};
    for (Int i = 0; i < 4; ++i) {
      m.vtx.pos[i] = pos[i];
      m.vtx.nrm[i] = Vec(0, 0, 1);
      // Negating v turns the frame's handedness, so cross(normal, tangent), which is +y, no longer
      // gives the binormal -y and it has to be stored.
      m.vtx.tex0[i] = Vec2(pos[i].x, mirrored ? -pos[i].y : pos[i].y);
    }
    m.quad.ind[0] = VecI4(0, 1, 2, 3);
    m.setTanBin();
    ASSERT_TRUE(m.flag() & VTX_TAN);
    EXPECT_EQ(m.vtx.tan[2], Vec(1, 0, 0));
    // With v along +y the binormal is cross(normal, tangent) and is dropped.
    EXPECT_EQ(Bool(m.flag() & VTX_BIN), mirrored);
    if (mirrored) {
      EXPECT_EQ(m.vtx.bin[0], Vec(0, -1, 0));
    }
  }
  // Without normals there is no frame.
  MeshBase bare(3, 0, 1, 0, VTX_TAN | VTX_TEX0);
  // The mesh starts with a tangent array, so the check is that the unusable array is removed, not
  // just that none is added.
  bare.setTanBin();
  EXPECT_EQ(bare.flag() & (VTX_TAN | VTX_BIN), MESH_NONE);
}

TEST(MeshGeometry, AreaBonesAndIds) {
  MeshBase empty;
  // Starts non-zero to show that an empty mesh resets the centre as well.
  Vec c(1, 1, 1);
  EXPECT_EQ(empty.area(&c), 0);
  EXPECT_EQ(c, Vec());
  EXPECT_EQ(empty.maxId(), -1);

  MeshBase m(4, 0, 0, 1, VTX_BONE_INDEX | QUAD_ID);
  const Vec pos[4] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)};
  // Moved by 2 along x so that the centre, 2 + 0.5, can't be confused with a default.
  for (Int i = 0; i < 4; ++i) m.vtx.pos[i] = pos[i] + Vec(2, 0, 0);
  m.quad.ind[0] = VecI4(0, 1, 2, 3);
  m.quad.id[0] = 7;
  EXPECT_FLOAT_EQ(m.area(&c), 1);
  EXPECT_EQ(c, Vec(2.5f, 0.5f, 0));
  EXPECT_EQ(m.maxId(), 7);

  // Stored indices are one higher than the bone, with 0 for none. Index 1 therefore reads table[0]
  // = 5 and becomes 6, while 0 stays 0.
  m.vtx.boneIndex[0] = VecB4(0, 1, 2, 3);
  Byte table[2] = {5, 255};
  m.remapBones(MemPtr<Byte>(table, 2));
  EXPECT_EQ(m.vtx.boneIndex[0], VecB4(0, 6, 0, 0));  // 255 + 1 is no bone, 3 is past the table
}

TEST(VtxLists, EdgesFacesAndNeighbours) {
  MeshBase m(5, 3, 1, 1, MESH_NONE);
  const Vec pos[5] = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(-1, 0.5f, 0), Vec(-1, -0.5f, 0), Vec(0, 1, 0)};
  for (Int i = 0; i < 5; ++i) m.vtx.pos[i] = pos[i];
  // The last argument of vtxEdges turns on sorting by direction around the vertex, which starts at
  // -x and goes through -y, +x and +y. That gives edges 1, 2, 0 where the plain order is 0, 1, 2.
  m.edge.ind[0] = VecI2(0, 2);  // to -x, y >= 0: last
  m.edge.ind[1] = VecI2(3, 0);  // to -x, y < 0: first
  m.edge.ind[2] = VecI2(0, 1);  // to +x
  m.tri.ind[0] = VecI(1, 1, 4);  // degenerate
  m.quad.ind[0] = VecI4(0, 1, 4, 2);

  IndexLists lists;
  m.vtxEdges(lists, false);
  EXPECT_EQ(Entries(lists[0]), (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(lists[4].num, 0);
  m.vtxEdges(lists, true);
  EXPECT_EQ(Entries(lists[0]), (std::vector<Int>{1, 2, 0}));

  m.vtxFaces(lists);
  // The degenerate triangle has vertex 1 as two of its corners, so triangle 0 appears twice before
  // the quad.
  EXPECT_EQ(Entries(lists[1]), (std::vector<Int>{0, 0, QuadRef(0)}));  // listed once per corner
  EXPECT_EQ(Entries(lists[3]), std::vector<Int>());

  m.vtxVtxs(lists);
  // Neighbours come from the faces: vertex 3 is joined to 0 by an edge alone and isn't listed.
  EXPECT_EQ(Sorted(Entries(lists[0])), (std::vector<Int>{1, 2, 4}));  // the diagonal too
  // Vertex 1 is its own neighbour here, because the degenerate triangle names it twice.
  EXPECT_EQ(Sorted(Entries(lists[1])), (std::vector<Int>{0, 1, 2, 4}));

  // With duplicate links a copy's entries go to its representative.
  m.include(VTX_DUP);
  // Each vertex must first link to itself, as an unset link would send its entries elsewhere.
  for (Int i = 0; i < 5; ++i) m.vtx.dup[i] = i;
  m.vtx.dup[4] = 1;
  m.vtxFaces(lists);
  EXPECT_EQ(lists[4].num, 0);
  // Vertex 4 now counts as 1, so the triangle (1, 1, 4) adds three entries and the quad, through
  // its corners 1 and 4, adds two.
  EXPECT_EQ(Entries(lists[1]), (std::vector<Int>{0, 0, 0, QuadRef(0), QuadRef(0)}));
}
}  // namespace
}  // namespace Ko
