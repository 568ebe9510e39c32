// Physical meshes and parts: cooking into the kit, kit meshes, the pool and its references, and
// the cooked data of earlier kit versions.
#include "engine/physics/phys_mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/io/file.h"
#include "engine/physics/actor.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_fixture.h"

namespace Ko {
namespace {
using namespace Platform;

// The base links the mesh fixture before physics is created and unlinks it after physics is
// deleted, so meshes are made and freed only between the two.
class PhysMeshTest : public Test::MeshPhysicsTest {
 protected:
  // Fixture meshes are raw pointers that the test has to free. Cooking takes no ownership: most
  // tests free the mesh right after cooking and go on using the part.
  static void Free(MeshBase *mesh) { MeshBaseServices.free(mesh); }
};

TEST_F(PhysMeshTest, TriangleIndicesAre16BitUpTo65536Vertices) {
  // The two sides of the limit: 65536 vertices end at index 65535, which fits 16 bits; 65537 end
  // at index 65536, which does not.
  for (Int vtxs : {65536, 65537}) {
    SCOPED_TRACE(vtxs);
    std::vector<Vec> pos(static_cast<size_t>(vtxs));
    // A grid 256 wide keeps the positions distinct: vertex 65535 lands on (255, 255, 0) and vertex
    // 65536 on (0, 256, 0).
    for (Int i = 0; i < vtxs; ++i) pos[size_t(i)] = Vec(Flt(i % 256), Flt(i / 256), 0);
    // Both triangles use the last vertex, so an index cut to 16 bits would show: 65536 would read
    // back as 0.
    MeshBase *mesh = Fixture::New(pos, {VecI(0, 1, vtxs - 1), VecI(vtxs - 1, 1, 2)});
    PhysPart part;
    part.createMesh(*mesh);
    Free(mesh);
    ASSERT_EQ(part.type, PHYS_MESH);
    KitTriangleMesh *kit = part.mesh->triangles();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getNbTriangles(), 2u);
    Bool narrow = kit->getTriangleMeshFlags() & KIT_TRIANGLE_MESH_16_BIT_INDICES;
    EXPECT_EQ(narrow, vtxs == 65536);
    // The kit hands its table out untyped, so the flag has to pick the element width before entry
    // 2, the last corner of the first triangle, can be read.
    UInt last = narrow ? static_cast<const UShort *>(kit->getTriangles())[2]
                       : static_cast<const UInt *>(kit->getTriangles())[2];
    EXPECT_EQ(last, UInt(vtxs - 1));
  }
}

TEST_F(PhysMeshTest, QuadsCookAsTwoTrianglesAndTheRemapTableFollowsTheCooking) {
  MeshBase *mesh = Fixture::New({Vec(0, 0, 0), Vec(1, 0, 0), Vec(1, 0, 1), Vec(0, 0, 1)}, {}, {VecI4(0, 1, 2, 3)});
  for (Byte cooking : {0, 1}) {
    SCOPED_TRACE(Int(cooking));
    PhysPart part;
    part.createMesh(*mesh, cooking);
    KitTriangleMesh *kit = part.mesh->triangles();
    ASSERT_NE(kit, nullptr);
    ASSERT_EQ(kit->getNbTriangles(), 2u);
    // Four vertices stay far below the 16-bit limit tested above, so the table is read as UShort
    // without asking for the flag.
    const UShort *t = static_cast<const UShort *>(kit->getTriangles());
    // The quad 0 1 2 3 is split along the diagonal from 1 to 3, and both halves keep its winding.
    const UShort expected[6] = {0, 1, 3, 3, 1, 2};
    EXPECT_EQ(std::memcmp(t, expected, sizeof(expected)), 0);
    EXPECT_EQ(kit->getTrianglesRemap() != nullptr, cooking == 1);
    EXPECT_EQ(part.mesh->box.max, Vec(1, 0, 1));
    EXPECT_FLOAT_EQ(part.density, 1);
  }
  // Freed only after the loop, because both cooking modes read the same source mesh.
  Free(mesh);
}

TEST_F(PhysMeshTest, ConvexCookingKeepsSoundFacesAndTakesTheHullOtherwise) {
  struct Case {
    const char *name;
    MeshBase *mesh;
    // Passed to createConvex: true offers the mesh's own faces, false asks for a hull of the
    // points alone.
    Bool faces;
    // The corners are those of polygon 0. A polygon count of 0 means that neither polygons nor
    // corners are compared.
    UInt vertices, polygons, polygon_corners;  // of the kit mesh
  };
  // A cube with a dent: its faces are no convex solid.
  MeshBase *dented = Fixture::Cube();
  // The moved corner now lies inside the hull of the other seven, hence the 7 vertices expected
  // below.
  dented->vtx.pos[7] = Vec(0.2f, 0.2f, 0.2f);
  // The cube's corners and points inside.
  MeshBase *cube = Fixture::Cube(1, false);
  // The positions are copied out so that the cube can go. The two points added next lie inside it
  // and must not become hull corners, so the cloud still ends with 8.
  std::vector<Vec> points = Fixture::Positions(*cube);
  Free(cube);
  points.push_back(Vec(0.1f, 0.3f, -0.2f));
  points.push_back(Vec());
  MeshBase *cloud = Fixture::New(points);
  const Case cases[] = {
      {"cube faces", Fixture::Cube(), true, 8, 6, 4},
      {"cube without faces", Fixture::Cube(), false, 8, 6, 4},
      {"point cloud", cloud, true, 8, 6, 4},
      {"dented cube", dented, true, 7, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PhysPart part;
    ASSERT_TRUE(part.createConvex(*c.mesh, 1, c.faces));
    KitConvexMesh *kit = part.mesh->convex();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getNbVertices(), c.vertices);
    if (c.polygons) {
      EXPECT_EQ(kit->getNbPolygons(), c.polygons);
      KitHullPolygon p;
      ASSERT_TRUE(kit->getPolygonData(0, p));
      EXPECT_EQ(p.nbVerts, c.polygon_corners);
    }
    // Every point lies behind every plane of the hull.
    for (UInt i = 0; i < kit->getNbPolygons(); ++i) {
      KitHullPolygon p;
      kit->getPolygonData(i, p);
      for (UInt v = 0; v < kit->getNbVertices(); ++v) {
        const KitVec &q = kit->getVertices()[v];
        // A plane is a normal and an offset: the sum is positive for a point in front of it. The
        // 1e-4 leaves room for float rounding on the corners that span the plane.
        EXPECT_LE(p.plane[0] * q.x + p.plane[1] * q.y + p.plane[2] * q.z + p.plane[3], 1e-4f);
      }
    }
    Free(c.mesh);
  }
}

TEST_F(PhysMeshTest, ConvexHullsHaveAtMost255Corners) {
  std::vector<Vec> sphere;
  for (Int i = 0; i < 2000; ++i) {
    // Points on a unit sphere: z falls in even steps from 0.9995 to -0.9995, r is the circle's
    // radius at that height, and each point is turned 2.39996 rad on from the last. On a sphere
    // each point is a hull corner, so 2000 of them press against the limit.
    Flt z = 1 - 2 * (Flt(i) + 0.5f) / 2000, r = std::sqrt(1 - z * z), a = Flt(i) * 2.39996f;
    sphere.push_back(Vec(r * std::cos(a), r * std::sin(a), z));
  }
  MeshBase *mesh = Fixture::New(sphere);
  PhysPart part;
  ASSERT_TRUE(part.createConvex(*mesh));
  Free(mesh);
  ASSERT_NE(part.mesh->convex(), nullptr);
  EXPECT_LE(part.mesh->convex()->getNbVertices(), 255u);
  // The lower bound rules out a hull that meets the limit by becoming needlessly coarse.
  EXPECT_GT(part.mesh->convex()->getNbVertices(), 200u);
}

TEST_F(PhysMeshTest, EmptyMeshesMakeEmptyParts) {
  MeshBase *empty = Fixture::New({});
  MeshBase *no_faces = Fixture::New({Vec(), Vec(1, 0, 0), Vec(0, 1, 0)});
  PhysPart part;
  // An empty mesh is a success that leaves the part empty, unlike the three flat points below,
  // where the call reports failure. The type is PHYS_NONE in both cases, so only the result tells
  // them apart.
  EXPECT_TRUE(part.createConvex(*empty));
  EXPECT_EQ(part.type, PHYS_NONE);
  EXPECT_EQ(part.mesh, nullptr);
  part.createMesh(*no_faces);
  EXPECT_EQ(part.type, PHYS_NONE);
  // Three points span no solid: nothing is cooked, even by the hull.
  EXPECT_FALSE(part.createConvex(*no_faces));
  EXPECT_EQ(part.type, PHYS_NONE);
  Free(empty);
  Free(no_faces);
}

TEST_F(PhysMeshTest, TheLastReleaseFreesTheKitMeshAndThePoolSlot) {
  MeshBase *cube = Fixture::Cube();
  // The pool is compared with its count at the start, not with zero, so the test does not depend
  // on what else is pooled.
  Int pooled = PhysMeshes.count();
  PhysPart part;
  ASSERT_TRUE(part.createConvex(*cube));
  Free(cube);
  EXPECT_EQ(PhysMeshes.count(), pooled + 1);
  EXPECT_EQ(Physx.physics->getNbConvexMeshes(), 1u);
  {
    // The actor holds a reference of its own, 2 in all. The inner block ends its life, which must
    // bring the count back to 1 without freeing the mesh the part still uses.
    Actor actor;
    actor.create(part);
    EXPECT_EQ(part.mesh->references.load(), 2);
  }
  EXPECT_EQ(part.mesh->references.load(), 1);
  part.del();
  EXPECT_EQ(PhysMeshes.count(), pooled);
  EXPECT_EQ(Physx.physics->getNbConvexMeshes(), 0u);

  // Copies get a mesh and a kit mesh of their own.
  MeshBase *again = Fixture::Cube();
  part.createConvex(*again);
  Free(again);
  // Copying a part does not share its mesh: the copy starts with one reference, and the kit then
  // holds two convex meshes.
  PhysPart copy = part;
  EXPECT_NE(copy.mesh, part.mesh);
  EXPECT_EQ(copy.mesh->references.load(), 1);
  EXPECT_NE(copy.mesh->convex(), part.mesh->convex());
  EXPECT_EQ(Physx.physics->getNbConvexMeshes(), 2u);
}

TEST_F(PhysMeshTest, ReleasingBelowZeroIsFatalUnlessThePoolIsEmpty) {
  MeshBase *cube = Fixture::Cube();
  // Each part has its own pooled mesh. The second keeps the pool from being empty while the first
  // one's pointer is released once too often.
  PhysPart first, second;
  first.createConvex(*cube);
  second.createConvex(*cube);
  Free(cube);
  PhysMesh *stale = first.mesh;
  first.del();
  // A death test runs its statement in a child process, so this release changes neither the pool
  // nor the pointer here, and the same pointer can be released again below.
  EXPECT_DEATH(PhysMesh::release(stale), "PhysMesh has <0 references");
  second.del();
  ASSERT_EQ(PhysMeshes.count(), 0);
  PhysMesh::release(stale);  // only clears the pointer
  EXPECT_EQ(stale, nullptr);
}

TEST_F(PhysMeshTest, KitMeshesOfAnEarlierPhysicsCountAsAbsentAndAreMadeAgain) {
  MeshBase *cube = Fixture::Cube();
  PhysPart part;
  part.createConvex(*cube);
  Free(cube);
  Actor actor;
  actor.create(part);
  ASSERT_TRUE(actor.is());
  Physics.del();
  EXPECT_EQ(part.mesh->convex(), nullptr);
  EXPECT_FALSE(actor.is());
  // Physics exists again from here on, yet the old kit objects must still count as absent:
  // checking only whether physics is created would hand out pointers into the deleted kit.
  Physics.create(u"Bin", 1, false);
  EXPECT_EQ(part.mesh->convex(), nullptr);
  EXPECT_FALSE(actor.is());
  actor.del();  // releases nothing of the new physics
  // The source cube was freed long ago, so the kit mesh has to come from what the part's mesh
  // still holds.
  part.createKitMesh();
  ASSERT_NE(part.mesh->convex(), nullptr);
  EXPECT_EQ(Physx.physics->getNbConvexMeshes(), 1u);
  actor.create(part);
  // The cube's sides are 2 m, so at density 1 its mass is 2 * 2 * 2 = 8.
  EXPECT_NEAR(actor.mass(), 8, 1e-3f);
}

// Cooked data of earlier kit versions ------------------------------------------------------------------

// A stream of an earlier layout: header words, positions, a gap, then the indices at `width`.
std::vector<Byte> OldStream(const char *tag, UInt version, const std::vector<UInt> &head, const std::vector<Vec> &pos,
                            UInt gap, const std::vector<UInt> &indices, Int width) {
  std::vector<Byte> bytes;
  // Appends raw memory, so header words and floats get the byte order of the machine running the
  // test.
  auto put = [&](const void *data, size_t n) {
    for (size_t k = 0; k < n; ++k) bytes.push_back(static_cast<const Byte *>(data)[k]);
  };
  put("NXS\1", 4);
  put(tag, 4);
  put(&version, 4);
  for (UInt w : head) put(&w, 4);
  for (const Vec &p : pos) put(&p, 12);
  for (UInt i = 0; i < gap; ++i) bytes.push_back(0);
  // Indices go out lowest byte first, cut to the width: 0x0102 at width 2 becomes 02 01.
  for (UInt i : indices)
    for (Int k = 0; k < width; ++k) bytes.push_back(Byte(i >> (8 * k)));
  return bytes;
}

const std::vector<Vec> kTetra = {Vec(0, 0, 0), Vec(1, 0, 0), Vec(0, 1, 0), Vec(0, 0, 1)};
// Four triangles, each wound so that its right-hand normal points out of the solid.
const std::vector<UInt> kTetraFaces = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};

// The thirteen header words of an old convex stream. The tags are packed with memcpy so that
// writing the words restores their characters in order; both counts are the caller's, so a test
// can claim more than the stream holds.
std::vector<UInt> ConvexHead(UInt vtxs, UInt tris) {
  auto tag = [](const char *t) {
    UInt v;
    std::memcpy(&v, t, 4);
    return v;
  };
  return {0, tag("ICE\1"), tag("CLHL"), 0, tag("ICE\1"), tag("CVHL"), 5, vtxs, tris, 0, 0, 0, 0};
}

TEST_F(PhysMeshTest, OldCookedLayoutsReadBackTheirTriangles) {
  struct Case {
    const char *name;
    std::vector<Byte> bytes;
    Bool reads;
  };
  const UInt V = 4, T = 4;
  std::vector<UInt> bad_faces = kTetraFaces;
  // Entry 5 is the last corner of triangle 1. With four vertices the valid indices are 0 to 3.
  bad_faces[5] = 4;  // not below V
  // The same flag bit means different widths by version: 8 is one byte per index in version 1 but
  // two in version 9. The oversized count claims 0x10000000 * 3 = 805306368 indices where the
  // stream holds 12.
  const Case cases[] = {
      {"MESH 1, flags 8: bytes", OldStream("MESH", 1, {8, 0, 0, 0, V, T}, kTetra, 0, kTetraFaces, 1), true},
      {"MESH 1, flags 0x10: words", OldStream("MESH", 1, {0x10, 0, 0, 0, V, T}, kTetra, 0, kTetraFaces, 2), true},
      {"MESH 1, neither: longs", OldStream("MESH", 1, {0, 0, 0, 0, V, T}, kTetra, 0, kTetraFaces, 4), true},
      {"MESH 9, flags 4: bytes", OldStream("MESH", 9, {4, 0, V, T}, kTetra, 0, kTetraFaces, 1), true},
      {"MESH 9, flags 8: words", OldStream("MESH", 9, {8, 0, V, T}, kTetra, 0, kTetraFaces, 2), true},
      {"MESH 12, neither: longs", OldStream("MESH", 12, {0, 0, V, T}, kTetra, 0, kTetraFaces, 4), true},
      {"CVXM 3", OldStream("CVXM", 3, ConvexHead(V, T), kTetra, 4, kTetraFaces, 1), true},
      {"MESH 5", OldStream("MESH", 5, {0, 0, V, T}, kTetra, 0, kTetraFaces, 4), false},
      {"index not below V", OldStream("MESH", 9, {4, 0, V, T}, kTetra, 0, bad_faces, 1), false},
      {"more triangles than bytes", OldStream("MESH", 9, {4, 0, V, 0x10000000}, kTetra, 0, kTetraFaces, 1), false},
      {"CVXM 3 of 257 vertices", OldStream("CVXM", 3, ConvexHead(257, T), kTetra, 4, kTetraFaces, 1), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Int made = Fixture::Created();
    File f(c.bytes.data(), Int(c.bytes.size()));
    MeshBase *mesh = ReadCooked(f);
    ASSERT_EQ(mesh != nullptr, c.reads);
    if (!mesh) {
      EXPECT_EQ(Fixture::Created(), made);  // nothing kept, and no mesh for a count that does not fit
      continue;
    }
    EXPECT_EQ(f.pos(), Long(c.bytes.size()));  // the whole table, at the flags' index width
    EXPECT_EQ(Fixture::Positions(*mesh), kTetra);
    ASSERT_EQ(mesh->tri.num, Int(T));
    // Triangles 1 and 3 are compared with the source to show that order and winding survive the
    // reading.
    EXPECT_EQ(mesh->tri.ind[1], VecI(0, 1, 3));
    EXPECT_EQ(mesh->tri.ind[3], VecI(1, 2, 3));
    Free(mesh);
  }
}

TEST_F(PhysMeshTest, RefreshKeepsCurrentDataAndConvertsOrDropsOldData) {
  MeshBase *cube = Fixture::Cube();
  for (Byte type : {PHYS_CONVEX, PHYS_MESH}) {
    SCOPED_TRACE(Int(type));
    PhysMesh current;
    // The mesh is cooked directly, without a part, so its type is set by hand.
    current.type = type;
    ASSERT_TRUE(type == PHYS_CONVEX ? current.cookConvex(*cube, true) : current.cookMesh(*cube, 0));
    std::vector<Byte> cooked(current.kitData, current.kitData + current.kitSize);
    // The first twelve bytes are the mark, the tag and the version word. The escapes are octal:
    // \15 is version 13 and \17 is version 15.
    EXPECT_EQ(std::memcmp(cooked.data(), type == PHYS_CONVEX ? "NXS\1CVXM\15\0\0\0" : "NXS\1MESH\17\0\0\0", 12), 0);
    current.refresh();
    EXPECT_EQ(std::vector<Byte>(current.kitData, current.kitData + current.kitSize), cooked);
    EXPECT_TRUE(current.convex() || current.triangles());
  }

  auto set = [](PhysMesh &m, const std::vector<Byte> &bytes) {
    // The mesh gets a buffer of its own from Alloc; data and size have to be set together.
    m.kitData = static_cast<Byte *>(Alloc(Long(bytes.size())));
    CopyMem(m.kitData, bytes.data(), Long(bytes.size()));
    m.kitSize = Int(bytes.size());
  };
  // Old data alone: read back, cooked again, and the software mesh goes once the kit mesh exists.
  PhysMesh old;
  old.type = PHYS_MESH;
  set(old, OldStream("MESH", 9, {4, 0, 4, 4}, kTetra, 0, kTetraFaces, 1));
  old.refresh();
  ASSERT_NE(old.triangles(), nullptr);
  EXPECT_EQ(old.triangles()->getNbTriangles(), 4u);
  EXPECT_EQ(old.base, nullptr);
  EXPECT_EQ(std::memcmp(old.kitData, "NXS\1MESH\17\0\0\0", 12), 0);

  // Old data beside the software mesh is dropped unread: even damaged, it makes no difference.
  PhysMesh beside;
  beside.type = PHYS_CONVEX;
  // A copy, because the cube itself is freed at the end of the test.
  beside.base = MeshBaseServices.copy(*cube);
  set(beside, {'N', 'X', 'S', 1, 'C', 'V', 'X', 'M', 3, 0, 0, 0, 0xFF});
  beside.refresh();
  ASSERT_NE(beside.convex(), nullptr);
  // Eight corners can only come from the software mesh: the stream set above breaks off right
  // after its header.
  EXPECT_EQ(beside.convex()->getNbVertices(), 8u);

  // Old data that cannot be read stays as it was, and the kit refuses it.
  PhysMesh unreadable;
  unreadable.type = PHYS_CONVEX;
  std::vector<Byte> too_many = OldStream("CVXM", 3, ConvexHead(257, 4), kTetra, 4, kTetraFaces, 1);
  set(unreadable, too_many);
  unreadable.refresh();
  EXPECT_EQ(std::vector<Byte>(unreadable.kitData, unreadable.kitData + unreadable.kitSize), too_many);
  EXPECT_EQ(unreadable.base, nullptr);
  EXPECT_EQ(unreadable.convex(), nullptr);
  Free(cube);
}
}  // namespace
}  // namespace Ko
