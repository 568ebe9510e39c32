// Software meshes merged from lists and levels, split by id, and rebuilt from physical parts.
#include <gtest/gtest.h>

#include <vector>

#include "draw_fixtures.h"
#include "engine/graphics/mesh.h"
#include "engine/io/file.h"
#include "engine/math/physics_link.h"
#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"

namespace Ko {
namespace {
// The three vertices lie in a row from x, so the triangle has no area. That is enough here, as the
// tests look at counts, indices and positions, and a different x tells which source a vertex came
// from.
MeshBase Triangle(Flt x, MeshComponent extra = MESH_NONE) {
  MeshBase m(3, 0, 1, 0, extra);
  for (Int i = 0; i < 3; ++i) m.vtx.pos[i] = Vec(x + Flt(i), 0, 0);
  m.tri.ind[0] = VecI(0, 1, 2);
  return m;
}

TEST(MeshMerge, ListsWithNullsIdsAndDefaults) {
  MeshBase a = Triangle(0, VTX_COLOR | VTX_BONE_WEIGHT), b = Triangle(10);
  // Only the first mesh has colours and weights, which forces the merge to invent them for the
  // vertices of the second.
  for (Int i = 0; i < 3; ++i) a.vtx.color[i] = Color(1, 2, 3, 4), a.vtx.boneWeight[i] = VecB4(100, 155, 0, 0);
  a.setAdjacencies(true, true);
  const MeshBase *list[3] = {&a, nullptr, &b};
  MeshBase m;
  MeshBase::merge(m, list, 3, MESH_ALL, true);
  EXPECT_EQ(m.vtx.num, 6);
  ASSERT_EQ(m.tri.num, 2);
  // The id is the position in the list, and the null entry still uses up number 1.
  EXPECT_EQ(m.tri.id[0], 0);
  EXPECT_EQ(m.tri.id[1], 2);
  // Indices are shifted by the 3 vertices that precede this mesh's own. Vertices lacking a
  // component get defaults: opaque white, and full weight on the first bone.
  EXPECT_EQ(m.tri.ind[1], VecI(3, 4, 5));
  EXPECT_EQ(m.vtx.color[4], Color(255, 255, 255, 255));
  EXPECT_EQ(m.vtx.boneWeight[4], VecB4(255, 0, 0, 0));
  EXPECT_EQ(m.tri.adjFace, nullptr);
  // Nothing or only nulls: empty.
  const MeshBase *nulls[2] = {nullptr, nullptr};
  // The target still holds the previous result, so an empty flag set also shows that a merge
  // clears what was there.
  MeshBase::merge(m, nulls, 2, MESH_ALL, true);
  EXPECT_EQ(m.flag(), MESH_NONE);
  // Adding an empty mesh leaves even the adjacency.
  MeshBase empty;
  a.add(empty, MESH_ALL);
  EXPECT_NE(a.tri.adjFace, nullptr);
  // Adding real faces drops the adjacency, even though the receiving mesh had it.
  a.add(b, MESH_ALL);
  EXPECT_EQ(a.tri.adjFace, nullptr);
  EXPECT_EQ(a.tri.num, 2);
}

TEST(MeshMerge, LevelsWithExcludedPartsAndTheSplitById) {
  MeshLod lod;
  lod.setParts(3);
  for (Int i = 0; i < 3; ++i) lod.parts[i].base = Triangle(Flt(i * 10));
  // Bit 0 leaves a part out whatever the last argument is; bit 1, used below, does so only when
  // that argument is true.
  lod.parts[1].flags = 1;
  MeshBase m;
  m.createFromLod(lod, MESH_ALL, true, false);
  ASSERT_EQ(m.tri.num, 2);
  // Parts are taken from last to first, so part 2 supplies the first triangle and vertex 0 at x =
  // 20. The ids still name the part numbers.
  EXPECT_EQ(m.tri.id[0], 2);
  EXPECT_EQ(m.vtx.pos[0].x, 20);
  EXPECT_EQ(m.tri.id[1], 0);
  // Only bit 1: included unless more is excluded.
  for (MeshPart &p : lod.parts) p.flags = 2;
  m.createFromLod(lod, MESH_ALL, false, false);
  EXPECT_EQ(m.tri.num, 3);
  m.createFromLod(lod, MESH_ALL, false, true);
  EXPECT_EQ(m.tri.num, 0);

  MeshBase ids(6, 0, 2, 0, TRI_ID);
  ids.tri.ind[0] = VecI(0, 1, 2), ids.tri.ind[1] = VecI(3, 4, 5);
  ids.tri.id[0] = 0, ids.tri.id[1] = 3;
  MeshLod split;
  ids.splitParts(split, MESH_ALL);
  // The number of parts is the highest id plus one: ids 0 and 3 give 4 parts, with 1 and 2 left
  // empty.
  ASSERT_EQ(split.parts.count(), 4);
  EXPECT_EQ(split.parts[0].base.tri.num, 1);
  EXPECT_EQ(split.parts[1].base.vtx.num, 0);
  EXPECT_EQ(split.parts[3].base.vtx.num, 3);
  // Each part receives just the vertices its faces use, renumbered from 0, so (3, 4, 5) becomes
  // (0, 1, 2).
  EXPECT_EQ(split.parts[3].base.tri.ind[0], VecI(0, 1, 2));
  MeshBase noIds = Triangle(0);
  // Without ids there is nothing to split by, and the 4 parts from the call before are cleared.
  noIds.splitParts(split, MESH_ALL);
  EXPECT_EQ(split.parts.count(), 0);
  // No selection copies nothing.
  MeshBase out;
  noIds.copyElms(out, MemPtr<Bool>(), MemPtr<Bool>(), MemPtr<Bool>(), MESH_ALL);
  EXPECT_EQ(out.vtx.num, 0);
}

// Physical parts ----------------------------------------------------------------------------------
struct FakePart {
  Byte type = 0;
  Shape shape;
  std::vector<Vec> pos;
  std::vector<Byte> indices;
  std::vector<std::pair<Int, Int>> polygons;  // vertex count, index base
};
// Valid only for a reference made by AsPart below, because the object behind it is really a
// FakePart. The hooks cast back this way before they read a field.
const FakePart &Fake(const PhysPart &p) { return reinterpret_cast<const FakePart &>(p); }
const PhysPart &AsPart(const FakePart &p) { return reinterpret_cast<const PhysPart &>(p); }

class PhysPartMesh : public testing::Test {
 protected:
  // Swaps the global table of hooks for ones that read the fake; TearDown puts the saved table
  // back so that later tests do not see these.
  void SetUp() override {
    saved_ = PhysPartServices;
    PhysPartLink &l = PhysPartServices;
    l.type = [](const PhysPart &p) { return Fake(p).type; };
    l.shape = [](const PhysPart &p) { return &Fake(p).shape; };
    l.hasMesh = [](const PhysPart &p) { return !Fake(p).pos.empty(); };
    // With no ready mesh to offer, the mesh has to be rebuilt from the hull data.
    l.base = [](const PhysPart &) -> const MeshBase * { return nullptr; };
    l.hull = [](const PhysPart &p, PhysHullData &out) {
      const FakePart &f = Fake(p);
      out.vtxs = Int(f.pos.size());
      // Points at the coordinates inside the part's own vector, so the part must outlive the hull
      // data and have at least one position.
      out.pos = &f.pos[0].x;
      out.indices = f.indices.data();
      out.polygons = Int(f.polygons.size());
      // The polygon callback captures nothing, so the part reaches it through this pointer.
      out.hull = &f;
      out.polygon = [](const void *h, Int i, Int &v, Int &b) {
        const FakePart &f = *static_cast<const FakePart *>(h);
        v = f.polygons[size_t(i)].first, b = f.polygons[size_t(i)].second;
        return true;
      };
      return true;
    };
  }
  void TearDown() override { PhysPartServices = saved_; }
  PhysPartLink saved_;
};

TEST_F(PhysPartMesh, ShapesAndConvexPolygons) {
  FakePart hull;
  hull.type = 2;
  hull.pos = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 1, 0), Vec(0, 1, 0)};
  // The first polygon takes 4 indices from base 1, that is 0, 1, 2, 3; the leading 3 would slip in
  // if the base were ignored. It becomes a fan around its first vertex, 4 - 2 = 2 triangles, and
  // the one-vertex polygon adds none.
  hull.indices = {3, 0, 1, 2, 3};
  hull.polygons = {{4, 1}, {1, 0}};
  MeshBase m;
  m.create(AsPart(hull));
  ASSERT_EQ(m.tri.num, 2);
  EXPECT_EQ(m.tri.ind[0], VecI(0, 1, 2));
  EXPECT_EQ(m.tri.ind[1], VecI(0, 2, 3));
  EXPECT_EQ(m.vtx.pos[2], Vec(1, 1, 0));

  FakePart ball;
  ball.type = 1;
  ball.shape = Shape(Ball(1, Vec()));
  m.create(AsPart(ball));
  // The ball at resolution 16: 6 x 16 x 16 cube-grid points welded, 6 x 15 x 15 quads.
  EXPECT_EQ(m.vtx.num, 1352);
  // The welded count above is the surface of a 16-point cube grid: 16 * 16 * 16 - 14 * 14 * 14 =
  // 4096 - 2744 = 1352.
  EXPECT_EQ(m.quad.num, 1350);
  EXPECT_EQ(m.flag() & ~(VTX_POS | QUAD_IND), MESH_NONE);
  FakePart box;
  box.type = 1;
  box.shape = Shape(Box(Vec(), Vec(1, 1, 1)));
  m.create(AsPart(box));
  EXPECT_EQ(m.vtx.num, 8);  // the builder's own resolution: one quad a side
  EXPECT_EQ(m.quad.num, 6);
  box.shape = Shape(Capsule(1, 3, Vec(), Vec(0, 1, 0)));
  m.create(AsPart(box));
  EXPECT_EQ(m.tri.num, 2 * 32);  // 32 segments, the builder's 5 rings
  EXPECT_EQ(m.quad.num, 32 * 7);
  FakePart none;
  // A part of type 0 yields an empty mesh, and the capsule left in the target is cleared.
  m.create(AsPart(none));
  EXPECT_EQ(m.flag(), MESH_NONE);
}

TEST(PhysBodyMesh, APartWithUniversalDataLoadsThroughTheMeshLibrary) {
  // This test runs outside the fixture and needs the real hooks, so they are installed before the
  // part is loaded.
  MeshesInstall();
  LinkPhysParts();
  MeshBase cube(8, 0, 0, 2, MESH_NONE);
  // The bits of the index are the coordinates: bit 0 is x, bit 1 is y, bit 2 is z, so vertex 5 is
  // (1, 0, 1). The two quads are the sides at z = 0 and z = 1.
  for (Int i = 0; i < 8; ++i) cube.vtx.pos[i] = Vec(i & 1, (i >> 1) & 1, i >> 2);
  cube.quad.ind[0] = VecI4(0, 1, 3, 2), cube.quad.ind[1] = VecI4(4, 6, 7, 5);
  File f;
  f.writeMem();
  // The stream is written by hand in the order load expects, so a change to the saved layout of a
  // part has to be repeated here.
  f.putUInt(4);
  Byte type = PHYS_CONVEX;
  Flt density = 2;
  f.put(&type, 1);
  f.put(&density, 4);
  Box box(Vec(), Vec(1, 1, 1));
  f.put(&box, sizeof box);
  Byte has = 1;
  f.put(&has, 1);
  ASSERT_TRUE(cube.saveData(f));
  Int kit = 0;
  f.put(&kit, 4);
  f.putUInt(0);
  f.pos(0);
  PhysPart part;
  ASSERT_TRUE(part.load(f));
  ASSERT_NE(part.mesh, nullptr);
  ASSERT_NE(part.mesh->base, nullptr);
  EXPECT_EQ(part.mesh->base->quad.num, 2);
  MeshBase back;
  back.create(part);
  EXPECT_EQ(back.vtx.num, 8);
  // The quads come back as quads with their corner order intact, so the loaded mesh is used and
  // not a triangulated hull.
  EXPECT_EQ(back.quad.ind[1], VecI4(4, 6, 7, 5));
  // Saved again through the link, the body is the same.
  File g;
  g.writeMem();
  ASSERT_TRUE(part.save(g));
  EXPECT_EQ(g.size(), f.size());
}
}  // namespace
}  // namespace Ko
