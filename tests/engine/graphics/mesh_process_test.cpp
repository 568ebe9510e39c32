// The processing steps reached through meshes and levels: every part of every level gets them,
// and simplified levels drop the parts and levels left empty.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_simplify.h"

namespace Ko {
namespace {
// Two triangles over a unit square at height z.
void Square(MeshBase &m, Flt z) {
  m.create(4, 0, 2, 0, MESH_NONE);
  for (Int i = 0; i < 4; ++i) m.vtx.pos[i] = Vec(Flt(i == 1 || i == 2), Flt(i >= 2), z);
  m.tri.ind[0] = VecI(0, 1, 2);
  m.tri.ind[1] = VecI(0, 2, 3);
}
// One triangle whose corners coincide: it collapses away.
void Point(MeshBase &m) {
  m.create(3, 0, 1, 0, MESH_NONE);
  for (Int i = 0; i < 3; ++i) m.vtx.pos[i] = Vec(5, 5, 5);
  m.tri.ind[0] = VecI(0, 1, 2);
}
// A flat 4 x 4 grid of quads.
void Grid(MeshBase &m) { m.createGrid(5, 5, 0); }

SimplifyParams Thin() {
  SimplifyParams p;
  p.intensity = 1;  // as far as zero error allows
  return p;
}

TEST(MeshProcessing, FaceStepsReachEveryPartOfEveryLevel) {
  Mesh mesh;
  mesh.setLods(2);
  for (Int l = 0; l < 2; ++l) {
    mesh.lod(l).setParts(2);
    for (Int p = 0; p < 2; ++p) Square(mesh.lod(l).parts[p].base, Flt(l + p));
  }
  mesh.trisToQuads(0.99951171875f);
  for (Int l = 0; l < 2; ++l)
    for (Int p = 0; p < 2; ++p) {
      EXPECT_EQ(mesh.lod(l).parts[p].base.quad.num, 1) << l << p;
      EXPECT_EQ(mesh.lod(l).parts[p].base.tri.num, 0) << l << p;
    }
  for (Int l = 0; l < 2; ++l)
    for (Int p = 0; p < 2; ++p) Grid(mesh.lod(l).parts[p].base);
  mesh.mergeCoplanarFaces(0.99951171875f, -1, false, -1);
  for (Int l = 0; l < 2; ++l)
    for (Int p = 0; p < 2; ++p) EXPECT_LT(mesh.lod(l).parts[p].base.quad.num, 16) << l << p;
}

TEST(MeshProcessing, SimplifiedLevelsLosePartsAndLevelsLeftEmpty) {
  Mesh mesh;
  mesh.setLods(3);
  mesh.lod(0).setParts(2);
  Point(mesh.lod(0).parts[0].base);  // goes, the part after it moves up
  Grid(mesh.lod(0).parts[1].base);
  mesh.lod(0).parts[1].setName("kept");
  mesh.lod(1).setParts(1);
  Point(mesh.lod(1).parts[0].base);  // the whole level goes
  mesh.lod(2).setParts(2);
  Grid(mesh.lod(2).parts[0].base);
  Point(mesh.lod(2).parts[1].base);  // the trailing part goes
  mesh.lod(2).dist2 = 9;

  Mesh out;
  mesh.simplify(Thin(), &out);
  ASSERT_EQ(out.lodCount(), 2);
  ASSERT_EQ(out.lod(0).parts.count(), 1);
  EXPECT_STREQ(out.lod(0).parts[0].name, "kept");
  EXPECT_LT(out.lod(0).parts[0].base.tri.num, 32);
  EXPECT_GT(out.lod(0).parts[0].base.tri.num, 0);
  ASSERT_EQ(out.lod(1).parts.count(), 1);
  EXPECT_EQ(out.lod(1).dist2, 9);
  EXPECT_EQ(mesh.lodCount(), 3);  // the source is only read
  EXPECT_EQ(mesh.lod(0).parts[1].base.quad.num, 16);

  mesh.simplify(Thin());
  EXPECT_EQ(mesh.lodCount(), 2);
  EXPECT_EQ(mesh.lod(0).parts.count(), 1);
}

TEST(MeshProcessing, AStopSetBeforehandLeavesTheDestination) {
  MeshLod src, dest;
  src.setParts(1);
  Grid(src.parts[0].base);
  dest.setParts(2);
  Square(dest.parts[1].base, 3);
  dest.dist2 = 4;
  std::atomic<uint8_t> stop{1};
  src.simplify(Thin(), &dest, &stop);
  ASSERT_EQ(dest.parts.count(), 2);
  EXPECT_EQ(dest.parts[1].base.tri.num, 2);
  EXPECT_EQ(dest.dist2, 4);
  EXPECT_EQ(src.parts[0].base.quad.num, 16);

  // Intensity 0 copies the level.
  SimplifyParams copy;
  src.simplify(copy, &dest);
  ASSERT_EQ(dest.parts.count(), 1);
  EXPECT_EQ(dest.parts[0].base.quad.num, 16);
}
}  // namespace
}  // namespace Ko
