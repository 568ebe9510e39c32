// Destructible meshes over the stand-in mesh library: the cutting rounds, connectivity, the
// pieces' physical parts, touching pairs, "DSTR" files and the cache.
#include "engine/physics/destruct_mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/io/file.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "tests/engine/physics/piece_fixture.h"

namespace Ko {
namespace {
using Test::FileBytes;
using namespace Platform;

// Boxes in one mesh part.
Mesh *Boxes(const std::vector<Box> &boxes) {
  std::vector<Vec> pos;
  std::vector<VecI4> quads;
  for (const Box &b : boxes) {
    MeshBase *one = Fixture::BoxBase(b.min, b.max);
    Int o = Int(pos.size());
    pos.insert(pos.end(), one->vtx.pos, one->vtx.pos + one->vtx.num);
    for (Int i = 0; i < one->quad.num; ++i) {
      const VecI4 &q = one->quad.ind[i];
      quads.push_back(VecI4(q.x + o, q.y + o, q.z + o, q.w + o));
    }
    Fixture::Release(one);
  }
  return Fixture::NewMesh({Fixture::New(pos, {}, quads)});
}

std::vector<Byte> Saved(const DestructMesh &m) {
  File f;
  f.writeMem();
  EXPECT_TRUE(m.save(f));
  return FileBytes(f);
}

Int HullPoints(const DestructMesh::Part &p) {
  return p.phys.mesh && p.phys.mesh->convex() ? Int(p.phys.mesh->convex()->getNbVertices()) : 0;
}

class DestructMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fixture::LinkPieces();
    Physics.create(u"Bin", 1, false);
    const Byte seed[16] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
    Random.seed(seed);
  }
  void TearDown() override {
    if (source) Fixture::FreeMesh(source);
    Physics.del();
    EXPECT_EQ(Fixture::Pieces().meshes, 0);
    Fixture::UnlinkPieces();
  }
  // Two unit cubes side by side along x, meeting at x = 0.
  void Pair() { source = Boxes({Box(Vec(-1, 0, 0), Vec(0, 1, 1)), Box(Vec(0, 0, 0), Vec(1, 1, 1))}); }
  static void Script(const Plane &plane) { Fixture::Pieces().scripted.push_back(plane); }

  Mesh *source = nullptr;
};

TEST_F(DestructMeshTest, ZeroRoundsGiveNoParts) {
  Pair();
  DestructMesh m;
  m.create(*source, 0, nullptr, 1, 64, true, false);
  EXPECT_EQ(m.parts.count(), 0);
  EXPECT_EQ(m.pairs.count(), 0);
  EXPECT_TRUE(Fixture::Pieces().drawn.empty());
  EXPECT_EQ(Fixture::Pieces().meshes, 1);  // the source was not copied
}

TEST_F(DestructMeshTest, OneRoundGivesTwoPiecesThatTouch) {
  Pair();
  Script(Plane(Vec(), Vec(1, 0, 0)));
  DestructMesh m;
  m.create(*source, 1, nullptr, 1, 64, true, false);
  ASSERT_EQ(m.parts.count(), 2);
  ASSERT_EQ(m.pairs.count(), 1);
  EXPECT_EQ(m.pairs[0], VecI2(1, 0));
  for (const DestructMesh::Part &p : m.parts) {
    EXPECT_EQ(p.phys.type, PHYS_CONVEX);
    EXPECT_EQ(HullPoints(p), 8);
  }
  EXPECT_EQ(Fixture::Pieces().finished, 2);
  EXPECT_EQ(Fixture::Pieces().rendered, 2);
  // The drawn plane: a unit direction through a point of the source's box.
  const Plane &drawn = Fixture::Pieces().drawn.at(0);
  EXPECT_NEAR(drawn.normal.length(), 1, 1e-5f);
  EXPECT_TRUE(Box(Vec(-1, 0, 0), Vec(1, 1, 1)).includes(drawn.pos));
  // A hull limit of 0: no physical parts, and so no pairs.
  Script(Plane(Vec(), Vec(1, 0, 0)));
  m.create(*source, 1, nullptr, 1, 0, true, false);
  ASSERT_EQ(m.parts.count(), 2);
  EXPECT_EQ(m.parts[0].phys.type, PHYS_NONE);
  EXPECT_EQ(m.pairs.count(), 0);
}

TEST_F(DestructMeshTest, ACutAcrossBothArmsOfAUGivesThreePieces) {
  // The arms' tops lie above the cut, apart from each other; the rest hangs together at the
  // corners the arms share with the bottom.
  source = Boxes({Box(Vec(0, 0, 0), Vec(1, 3, 1)), Box(Vec(1, 0, 0), Vec(2, 1, 1)), Box(Vec(2, 0, 0), Vec(3, 3, 1))});
  struct Case {
    Int hull_limit;
    Int parts;  // flat tops cannot be hulls: their pieces go
  };
  for (const Case c : {Case{0, 3}, Case{64, 1}}) {
    SCOPED_TRACE(c.hull_limit);
    Script(Plane(Vec(0, 2, 0), Vec(0, 1, 0)));
    DestructMesh m;
    m.create(*source, 1, nullptr, 1, c.hull_limit, true, true);
    EXPECT_EQ(m.parts.count(), c.parts);
    Int faces = 0;
    for (const DestructMesh::Part &p : m.parts) faces += Fixture::Fake(p.mesh)->parts.at(0)->quad.num;
    EXPECT_EQ(faces, c.hull_limit ? 16 : 18);
  }
}

TEST_F(DestructMeshTest, LargestFirstCutsOnlyTheBiggestPieceThroughItsCentre) {
  // A 2 m cube and a 1 m cube sharing a corner; the first cut parts them at x = 0.
  source = Boxes({Box(Vec(-2, 0, 0), Vec(0, 2, 2)), Box(Vec(0, 0, 0), Vec(1, 1, 1))});
  for (Bool largest : {true, false}) {
    SCOPED_TRACE(largest);
    Fixture::Pieces().drawn.clear();
    Script(Plane(Vec(), Vec(1, 0, 0)));
    Script(Plane(Vec(0, 0, 1), Vec(0, 0, 1)));
    Script(Plane(Vec(0, 0, 1), Vec(0, 0, 1)));
    DestructMesh m;
    m.create(*source, 2, nullptr, 1, 0, largest, false);
    Fixture::Pieces().scripted.clear();
    const std::vector<Plane> &drawn = Fixture::Pieces().drawn;
    if (!largest) {
      EXPECT_EQ(drawn.size(), 3u);  // the second round cuts both pieces
      continue;
    }
    ASSERT_EQ(drawn.size(), 2u);
    // The big piece is the big cube and the small cube's face at x = 0.
    MeshBase *small = Fixture::BoxBase(Vec(0, 0, 0), Vec(1, 1, 1));
    Mesh *big = Fixture::NewMesh({Fixture::BoxBase(Vec(-2, 0, 0), Vec(0, 2, 2)), Fixture::Faces(*small, {}, {4})});
    Fixture::Release(small);
    Vec centre;
    MeshVolume(*big, centre);
    Fixture::FreeMesh(big);
    EXPECT_NEAR((drawn[1].pos - centre).length(), 0, 1e-4f);
  }
}

TEST_F(DestructMeshTest, TheHullLimitReachesTheHullAtLeastFour) {
  Pair();
  struct Case {
    Int limit;
    std::vector<Int> asked;  // of the hull, per piece
  };
  for (const Case &c : {Case{1, {4, 4}}, Case{6, {6, 6}}, Case{-1, {}}}) {
    SCOPED_TRACE(c.limit);
    Fixture::Pieces().hullLimits.clear();
    Script(Plane(Vec(), Vec(1, 0, 0)));
    DestructMesh m;
    m.create(*source, 1, nullptr, 1, c.limit, true, false);
    EXPECT_EQ(Fixture::Pieces().hullLimits, c.asked);
    ASSERT_EQ(m.parts.count(), 2);
    for (const DestructMesh::Part &p : m.parts) EXPECT_EQ(HullPoints(p), 8);  // the eight extremes
  }
}

TEST_F(DestructMeshTest, VolumeAndCentre) {
  Mesh *cube = Boxes({Box(Vec(1, 2, 3), Vec(3, 4, 5))});
  Vec centre;
  EXPECT_NEAR(MeshVolume(*cube, centre), 8, 1e-4f);
  EXPECT_NEAR((centre - Vec(2, 3, 4)).length(), 0, 1e-5f);
  Fixture::FreeMesh(cube);
  Mesh *empty = Fixture::NewMesh({});
  EXPECT_EQ(MeshVolume(*empty, centre), 0);
  Fixture::FreeMesh(empty);
}

TEST_F(DestructMeshTest, PairsAreTouchingFacesOnly) {
  struct Case {
    const char *name;
    Flt gap;
    Bool touching;
  };
  for (const Case c : {Case{"touching", 0, true}, Case{"0.2 apart", 0.2f, false}, Case{"far", 5, false}}) {
    SCOPED_TRACE(c.name);
    DestructMesh m;
    m.parts.setNum(3);
    const Box boxes[3] = {Box(Vec(0), Vec(1)), Box(Vec(1 + c.gap, 0, 0), Vec(2 + c.gap, 1, 1)),
                          Box(Vec(0, 10, 0), Vec(1, 11, 1))};
    for (Int i = 0; i < 3; ++i) {
      MeshBase *b = Fixture::BoxBase(boxes[i].min, boxes[i].max);
      ASSERT_TRUE(m.parts[i].phys.createConvex(*b, 1));
      Fixture::Release(b);
    }
    m.setPairs();
    if (c.touching) {
      ASSERT_EQ(m.pairs.count(), 1);
      EXPECT_EQ(m.pairs[0], VecI2(1, 0));
    } else {
      EXPECT_EQ(m.pairs.count(), 0);
    }
  }
}

TEST_F(DestructMeshTest, TheFileRoundTripsAndRefusesDamage) {
  Pair();
  Script(Plane(Vec(), Vec(1, 0, 0)));
  DestructMesh m;
  m.create(*source, 1, nullptr, 1, 64, true, false);
  ASSERT_EQ(m.pairs.count(), 1);
  std::vector<Byte> saved = Saved(m);
  ASSERT_GT(saved.size(), 6u);
  EXPECT_EQ(std::memcmp(saved.data(), "DSTR", 4), 0);
  EXPECT_EQ(saved[4], 0);  // version
  EXPECT_EQ(saved[5], 2);  // parts

  DestructMesh loaded;
  File f(saved.data(), Int(saved.size()));
  ASSERT_TRUE(loaded.load(f));
  ASSERT_EQ(loaded.parts.count(), 2);
  EXPECT_EQ(loaded.pairs[0], VecI2(1, 0));
  EXPECT_EQ(loaded.parts[1].phys.type, PHYS_CONVEX);
  EXPECT_EQ(Saved(loaded), saved);

  // The pairs sit at the end: count, then (i, k) as two int32.
  const size_t pair_at = saved.size() - 8;
  auto pair = [&](Int i, Int k) {
    std::vector<Byte> bytes = saved;
    std::memcpy(&bytes[pair_at], &i, 4);
    std::memcpy(&bytes[pair_at + 4], &k, 4);
    return bytes;
  };
  std::vector<Byte> version = saved, magic = saved, parts = saved;
  version[4] = 1;
  magic[0] = 'X';
  // 2^27 parts in far fewer bytes: refused before anything is allocated for them.
  parts.erase(parts.begin() + 5);
  parts.insert(parts.begin() + 5, {0x80, 0x80, 0x80, 0x40});
  struct Case {
    const char *name;
    std::vector<Byte> bytes;
  };
  const Case cases[] = {{"version 1", version},
                        {"magic", magic},
                        {"part count beyond the bytes", parts},
                        {"pair not i > k", pair(0, 1)},
                        {"pair beyond the parts", pair(2, 0)},
                        {"pair below 0", pair(1, -1)},
                        {"short", {saved.begin(), saved.end() - 3}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    DestructMesh d;
    File g(c.bytes.data(), Int(c.bytes.size()));
    EXPECT_FALSE(d.load(g));
    EXPECT_EQ(d.parts.count(), 0);
    EXPECT_EQ(d.pairs.count(), 0);
  }
  // Without the mesh library nothing with parts loads; an empty file still does.
  DestructMeshServices.load = nullptr;
  DestructMesh d;
  File g(saved.data(), Int(saved.size()));
  EXPECT_FALSE(d.load(g));
  std::vector<Byte> empty = {'D', 'S', 'T', 'R', 0, 0, 0};
  File h(empty.data(), Int(empty.size()));
  EXPECT_TRUE(d.load(h));
}

TEST_F(DestructMeshTest, TheCacheLoadsByName) {
  Pair();
  Script(Plane(Vec(), Vec(1, 0, 0)));
  DestructMesh m;
  m.create(*source, 1, nullptr, 1, 64, true, false);
  Ko::Test::TempFolder folder;
  File f;
  f.writeMem();
  ASSERT_TRUE(m.save(f));
  ASSERT_TRUE(f.pos(0));
  File out;
  ASSERT_TRUE(out.write(folder.name("piece.dstr")));
  ASSERT_TRUE(f.copyTo(out));
  out.del();
  EXPECT_STREQ(DestructMeshes.kind(), "Destruct Mesh");
  DestructMesh *cached = DestructMeshes.acquire(folder.name("piece.dstr"));
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->parts.count(), 2);
  EXPECT_EQ(cached->pairs.count(), 1);
  DestructMeshes.releaseRef(cached);
  DestructMeshes.update(true);
  DestructMesh missing;
  EXPECT_FALSE(missing.load(folder.name("none.dstr")));
  DestructMeshes.lock();
  DestructMeshes.freeAll();
  DestructMeshes.unlock();
}
}  // namespace
}  // namespace Ko
