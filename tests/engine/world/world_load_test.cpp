// A world under load: 16 x 16 areas with bodies, path meshes, placed crates, batched instances
// and walking objects, the centre travelling out and back while physics steps and the world
// thread reads areas slowly enough to overlap frames. Afterwards every object id lives once,
// and clearing gives back every object, pooled mesh, cache reference, path tile and heap block.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "engine/core/memory.h"
#include "engine/core/timer.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/mesh_fixture.h"
#include "tests/engine/world/path_floor.h"
#include "tests/engine/world/world_fixture.h"

namespace Ko::Game {
namespace {
using namespace Ko::Test;

constexpr Int kSide = 16;
constexpr Int kFrames = 3000;
constexpr Int kWalkersPerArea = 2;

std::thread::id MainThread;

// Reads on the world thread take a little while, so they run across several frames.
Area::Data *SlowData(Area &a) {
  if (std::this_thread::get_id() != MainThread) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return new Area::Data(*a.world);
}

// A body of a box part and a convex part.
std::vector<Byte> BodyFile(const Box &box) {
  PhysBody body;
  body.parts.setNum(2);
  body.parts[0].type = PHYS_SHAPE;
  body.parts[0].density = 1;
  body.parts[0].shape = Shape(box);
  MeshBase *cube = Fixture::Cube(0.5f);
  EXPECT_TRUE(body.parts[1].createConvex(*cube));
  MeshBaseServices.free(cube);
  if (PhysMesh *m = body.parts[1].mesh; m && m->base) {
    MeshBaseServices.free(m->base);  // the cooked bytes are enough
    m->base = nullptr;
  }
  body.setBox();
  File f;
  f.writeMem();
  body.save(f, String());
  return FileBytes(f);
}

ULong FakeTicks = 0;
ULong Ticks() { return FakeTicks; }

Int PoolCount() {
  SyncLocker locker(PhysMeshLock);
  return PhysMeshes.count();
}

class WorldLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread = std::this_thread::get_id();
    ResetWorld();
    Fixture::Link();
    Physics.create(u"Bin", 1, false);
    Physics.precision(60);
    UseTestMeshes();
    UseTestObjects();
    Time.setClock(TimeClock{Ticks, 1000});
    Time.create();
  }
  void TearDown() override {
    ResetWorld();
    TheWorld.dataFactory = World::DefaultData;
    Physics.del();
    Fixture::Unlink();
    Time.setClock(SystemClock());
    Time.create();
  }
};

TEST_F(WorldLoadTest, StreamingOutAndBackKeepsEveryObjectOnceAndGivesEverythingBack) {
  WorldFolder world;
  WriteFile(world.file("crate.phys"), BodyFile(Box(Vec(-0.5f), Vec(0.5f))));
  static String crateBody;
  crateBody = String(world.file("crate.phys").string().c_str());
  const UID crateId(31, 0, 0, 5), crateMesh(32, 0, 0, 5);
  MeshFiles()[Key(crateMesh)] = FakeMesh{Box(Vec(-0.5f), Vec(0.5f)), true, {0, 0, 0}};
  ObjectFiles()[Key(crateId)] = [](Object &o) {
    o.mesh.set(UID(32, 0, 0, 5), nullptr);
    o.physBody.set(crateBody, nullptr);
    o.flags |= OBJ_OWN_MESH | OBJ_OWN_PHYS_BODY;
  };
  // Held here, so their references can be compared.
  CacheRef<Object> crate(crateId);
  LinkedRef mesh(MeshAssetServices.meshes), body(PhysBodyServices.bodies);
  mesh.set(crateMesh, nullptr);
  body.set(crateBody, nullptr);

  std::mt19937 rng(1234);
  std::uniform_real_distribution<Flt> unit(-1, 1);
  std::map<std::string, Int> fileIds;
  for (Int z = 0; z < kSide; ++z)
    for (Int x = 0; x < kSide; ++x) {
      const VecI2 cell(x, z);
      const Vec corner(Flt(x) * 32, 0, Flt(z) * 32);
      Chunks file;
      File &phys = file.chunk(u"Phys", 0);
      const std::vector<Byte> areaBody = BodyFile(Box(corner, corner + Vec(32, 1, 32)));
      phys.put(areaBody.data(), Long(areaBody.size()));
      File &objects = file.chunk(u"Object", 1);
      for (Int k = 0; k < kWalkersPerArea; ++k) {
        const UID id(UInt(x + 1), UInt(z + 1), UInt(k + 1), 77);
        fileIds[Key(id)] = 0;
        Object walker = Placed(kTypeChr, corner + Vec(8 + 16 * Flt(k), 1, 16));
        walker.setBase(crate.get());
        PutRecord(objects, id, walker);
      }
      Object single = Placed(kTypeStatic, corner + Vec(4, 0.5f, 4), OBJ_PLACE_STATIC);
      single.setBase(crate.get());
      PutRecord(objects, UID(UInt(x + 1), UInt(z + 1), 9, 78), single);
      for (Int g = 0; g < 3; ++g) {
        Object grass = Placed(kTypeStatic, corner + Vec(20 + Flt(g), 0.5f, 28), OBJ_PLACE_INSTANCE);
        grass.setBase(crate.get());
        PutRecord(objects, UID(UInt(x + 1), UInt(z + 1), UInt(10 + g), 78), grass);
      }
      Floor floor;
      floor.rect(corner.x + 1, corner.z + 1, corner.x + 31, corner.z + 31);
      PathMesh path;
      ASSERT_TRUE(floor.build(path, cell));
      ASSERT_TRUE(path.save(file.chunk(u"PathMesh", 0)));
      world.area(cell, file.bytes());
    }

  // Warm-up: the world thread, the caches' tables, the world's lists and the pools' blocks exist
  // before the counts are taken.
  {
    SyncLocker locker(PhysMeshLock);
    PhysMeshes.setNum(4096);
    PhysMeshes.setNum(0);
  }
  for (Int i = 0; i < 4096; ++i) Walkers().map(UID(UInt(i + 1), 0, 0, 99));
  Walkers().map.clear();
  TheWorld.dataFactory = SlowData;
  // Released assets leave their caches, and the kit objects of deleted actors go with the
  // next steps.
  auto settle = [] {
    Objects.update(true);
    TestMeshes().update(true);
    PhysBodies.update(true);
    for (Int i = 0; i < 3; ++i) {
      Physics.stopSimulation();
      Physics.startSimulation(0.1f);
      Physics.step();
    }
    Physics.stopSimulation();
  };
  auto frame = [](Flt x, Flt z) {
    FakeTicks += 17;
    Time.update();
    Walker::order.clear();
    TheWorld.update(x, z);
    Physics.step();
  };
  const Flt row = 8 * 32 + 16;
  // Every area at once holds more than the streaming ever does, so the pools have grown to
  // what the run needs.
  TheWorld.setMode(1);
  ASSERT_TRUE(TheWorld.init(world.path()));
  frame(0, 0);
  TheWorld.setMode(0);
  ASSERT_TRUE(TheWorld.init(world.path()));
  for (Int i = 0; i < 60; ++i) frame(Flt(3 + i / 20) * 32 + 16, row);
  ASSERT_TRUE(QueueEmptied());
  TheWorld.clear();
  settle();

  const Int blocks = MemBlocks(), pool = PoolCount();
  const Int crateRefs = Objects.references(crate.get()), meshRefs = TestMeshes().references(mesh.get()),
            bodyRefs = PhysBodies.references(body.get());
  PhysMesh *crateConvex = static_cast<PhysBody *>(body.get())->parts[1].mesh;
  ASSERT_NE(crateConvex, nullptr);
  const Int convexRefs = crateConvex->references;

  ASSERT_TRUE(TheWorld.init(world.path()));
  Flt simulated = 0;
  for (Int f = 0; f < kFrames; ++f) {
    const Flt t = Flt(f) / Flt(kFrames - 1);
    const Flt out = t < 0.5f ? 2 * t : 2 * (1 - t);
    frame((3 + 10 * out) * 32 + 16, row);
    simulated += Physics.updatedTime;
    for (Int i = Walkers().count() - 1; i >= 0; --i) {
      Walker &w = Walkers().map[i];
      if (w.vel == Vec()) w.vel = Vec(unit(rng), 0, unit(rng)) * 0.3f;
    }
    if (f % 100 == 0) {
      // Every loaded area with a path mesh has its tile in the path world, and only those.
      Int withPaths = 0;
      for (Memc<Area *> *list : {&TheWorld.active, &TheWorld.loaded})
        for (Area *a : *list)
          if (a->currentData() && a->currentData()->pathMesh) ++withPaths;
      ASSERT_EQ(TheWorld.pathWorld.tiles(), withPaths) << "frame " << f;
    }
  }
  ASSERT_TRUE(QueueEmptied());
  EXPECT_GT(simulated, 1.0f);
  EXPECT_EQ(TheWorld.centre, VecI2(3, 8));

  // Every walker of every area that was ever loaded lives exactly once: in an area, or saved
  // into one. (The tally is gone before the heap is counted again.)
  {
    std::map<std::string, Int> seen;
    for (Int i = 0; i < Walkers().count(); ++i) ++seen[Key(Walkers().map[i].id)];
    Int visited = 0;
    struct Walk {
      std::map<std::string, Int> *seen;
      Int *visited;
    } walk{&seen, &visited};
    TheWorld.grid.walkAll(
        [](_Cell &cell, void *user) {
          Walk &w = *static_cast<Walk *>(user);
          Area &a = *static_cast<Area *>(cell.data);
          if (a.visited && a.cell.x >= 0 && a.cell.y >= 0 && a.cell.x < kSide && a.cell.y < kSide) ++*w.visited;
          a.savedObjects.pos(0);
          ChunkReader reader;
          if (!reader.read(a.savedObjects)) return;
          while (File *c = reader()) {
            UInt lead = 1;
            UID id;
            c->getUInt(lead);
            c->get(id.b, 16);
            ++(*w.seen)[Key(id)];
          }
        },
        &walk);
    EXPECT_GT(visited, 100);
    Int total = 0;
    for (const auto &[id, n] : seen) {
      EXPECT_EQ(n, 1) << id;
      EXPECT_TRUE(fileIds.count(id)) << id;
      total += n;
    }
    EXPECT_EQ(total, visited * kWalkersPerArea);
  }

  TheWorld.clear();
  EXPECT_EQ(Walkers().count(), 0);
  EXPECT_EQ(TheWorld.pathWorld.tiles(), 0);
  EXPECT_EQ(PoolCount(), pool);
  EXPECT_EQ(Objects.references(crate.get()), crateRefs);
  EXPECT_EQ(TestMeshes().references(mesh.get()), meshRefs);
  EXPECT_EQ(PhysBodies.references(body.get()), bodyRefs);
  EXPECT_EQ(crateConvex->references, convexRefs);
  settle();
  EXPECT_EQ(MemBlocks(), blocks);
}
}  // namespace
}  // namespace Ko::Game
