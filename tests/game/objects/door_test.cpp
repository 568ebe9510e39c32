// Doors: opening for someone near the hinge, the leaf's swing open and shut over the physics,
// locking, the rooms on both sides and the records of both versions.
#include <gtest/gtest.h>

#include <cmath>

#include "building_fixture.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/characters/character.h"
#include "game/base/path_manager.h"
#include "game/objects/door.h"

namespace BuildingTest {
namespace {
constexpr Flt Step = 1.0f / 60;

class Doors_ : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    // Records name bodies inside the data folder: the leaf's by its relative name.
    DataPath = String((folder.str() + "/").c_str());
    body = u"box.phys";
    asset("door", &leaf.mesh, true);
    asset("bare door", &leaf.mesh, false);
    WorkerAt(Vec(100, 0, 0));
  }
  void TearDown() override {
    pathManager.stop();
    Workers.clear();
    DataPath.clear();
    BuildingWorld::TearDown();
  }
  // A shut door at the origin, its hinge one unit along x (the box body is one unit wide).
  Door &make(Int key, const char *asset_name = "door") {
    Door &d = *Doors.getOrCreate(key);
    Object o;
    placing(o, object(asset_name), Matrix(1.0f));
    d.create(o);
    d.id = key;
    return d;
  }
  // One world tick of the door, then one physics frame; the seconds it took.
  static void tick(Door &d, Int frames = 1) {
    for (Int i = 0; i < frames; ++i) {
      gameClock.frameTime = Step;
      d.update();
      Physics.startSimulation(Step);
      Physics.stopSimulation();
    }
  }
  // The leaf's angle about the hinge from its shut pose.
  static Flt angle(const Door &d) {
    Vec v = d.actor.pos() - d.hinge;
    return AngleNormalize(Pi - AngleInPlane(v, d.closedMatrix.x, d.closedMatrix.z));
  }

  TestMesh leaf;
  // The first of the tavern's workers (made when there is none) stands at the point.
  static void WorkerAt(const Vec &at) {
    if (!Workers.count()) Workers.New();
    Workers[0].pos(at);
  }
};

TEST_F(Doors_, AWorkerCloserThanOneToTheHingeOpensTheDoor) {
  Door &d = make(1);
  ASSERT_TRUE(d.actor.is());
  EXPECT_NEAR(d.width, 1.0f, 1e-5f);
  EXPECT_NEAR(Dist(d.hinge, Vec(1, 0, 0)), 0, 1e-5f);
  for (auto [distance, opens] : {std::pair{1.0f, false}, std::pair{0.99f, true}}) {
    WorkerAt(d.hinge + Vec(0, 0, distance));
    tick(d);
    EXPECT_EQ(d.openRequest != 0, opens) << distance;
    EXPECT_EQ(d.swing, opens ? 2 : 0) << distance;
  }
}

TEST_F(Doors_, TheLeafSwingsOpenToRestAtAQuarterTurnAndShutsWithNobodyNear) {
  Door &d = make(1);
  WorkerAt(d.hinge + Vec(0, 0, 0.5f));
  Int frames = 0;
  while (d.swing != 1 && frames < 120) tick(d), ++frames;
  ASSERT_EQ(d.swing, 1);
  // 3 radians a second: a quarter turn in a little over half a second.
  EXPECT_LE(frames * Step, 0.6f + 2 * Step);
  EXPECT_TRUE(d.actor.kinematic());
  EXPECT_NEAR(std::fabs(angle(d)), Pi / 2, 1e-3f);
  EXPECT_NEAR(Dist(d.actor.pos(), d.hinge), d.width, 1e-3f);

  WorkerAt(Vec(100, 0, 0));
  tick(d);
  EXPECT_EQ(d.openRequest, 0);
  EXPECT_EQ(d.swing, 2);
  EXPECT_FALSE(d.actor.kinematic());
  frames = 1;
  while (d.swing != 0 && frames < 240) tick(d), ++frames;
  ASSERT_EQ(d.swing, 0);
  // Shutting runs at 1 radian a second.
  EXPECT_GE(frames * Step, 1.3f);
  EXPECT_LE(frames * Step, 1.8f);
  EXPECT_TRUE(d.actor.kinematic());
  EXPECT_NEAR(angle(d), 0, 1e-3f);
}

TEST_F(Doors_, ALockedDoorStaysShutAndLockingAnOpenOneShutsItAndRebuildsThePaths) {
  Door &d = make(1);
  Wall &frame = *Walls(CellKey(1, 0, 0));
  d.cell = CellKey(1, 0, 0);
  WorkerAt(d.hinge);
  tick(d, 5);
  ASSERT_EQ(d.swing, 2);

  // A worker on its way looks for a new one.
  Worker &walker = Workers.New();
  walker.moveState = MOVE_FOLLOWING;
  ASSERT_EQ(d.menu()[0].action, 10);
  d.onMenuAction(10);
  EXPECT_EQ(d.locked, 1);
  EXPECT_EQ(frame.variation, 2);
  EXPECT_EQ(walker.moveState, MOVE_IDLE);
  Workers.clear();
  EXPECT_TRUE(pathManager.rebuilding());
  // The leaf's box stands in the searched world while locked.
  PathWorld &searched = pathManager.activeWorld();
  EXPECT_EQ(d.obstacle.world, &searched);
  ASSERT_NE(d.obstacle.element, nullptr);
  EXPECT_EQ(d.obstacle.element->kind, SHAPE_OBOX);
  const Int obstacles = searched.obstacles.count();
  // Once a rebuild makes the other world the searched one, the leaf moves there.
  pathManager.stop();
  pathManager.activeWorldIndex = pathManager.activeWorldIndex == 1 ? 0 : 1;
  tick(d);
  EXPECT_EQ(d.obstacle.world, &pathManager.activeWorld());
  EXPECT_EQ(searched.obstacles.count(), obstacles - 1);
  pathManager.activeWorldIndex = pathManager.activeWorldIndex == 1 ? 0 : 1;
  tick(d);
  ASSERT_EQ(d.obstacle.world, &searched);
  EXPECT_EQ(d.menu()[0].action, 11);
  tick(d);
  EXPECT_EQ(d.openRequest, 0);
  Int frames = 1;
  while (d.swing != 0 && frames < 240) tick(d), ++frames;
  EXPECT_EQ(d.swing, 0);
  tick(d, 30);
  EXPECT_EQ(d.openRequest, 0);
  EXPECT_EQ(d.swing, 0);

  d.onMenuAction(11);
  EXPECT_EQ(d.locked, 0);
  EXPECT_EQ(frame.variation, 1);
  EXPECT_EQ(d.obstacle.world, nullptr);
  EXPECT_EQ(searched.obstacles.count(), obstacles - 1);
  d.onMenuAction(12);
  EXPECT_EQ(d.locked, 0);
}

TEST_F(Doors_, AnInnerDoorHasNoRoomAndAnOuterOneTheRoomOfItsSide) {
  Rooms.getOrCreate(4);
  Rooms.getOrCreate(5);
  FloorTiles(CellKey(2, 0, 0))->room = 4;
  FloorTiles(CellKey(0, 0, 0))->room = 5;
  Door &d = make(1);
  d.cell = CellKey(1, 0, 0);
  EXPECT_EQ(d.roomId(), -1);
  EXPECT_EQ(d.outer, 0);

  // A side that loses its tile keeps its room; a tile of no room makes the door outer.
  FloorTiles.removeKey(CellKey(0, 0, 0));
  EXPECT_EQ(d.roomId(), -1);
  FloorTiles(CellKey(0, 0, 0))->room = 9;
  EXPECT_EQ(d.roomId(), 4);
  EXPECT_EQ(d.outer, 1);

  d.orientation = 1;
  d.cell = CellKey(0, 0, 1);
  FloorTiles(CellKey(0, 0, 2))->room = -1;
  FloorTiles(CellKey(0, 0, 0))->room = 5;
  EXPECT_EQ(d.roomId(), 5);
  EXPECT_EQ(d.roomA, -1);
}

// The record of version 1 as the writer leaves it, turned into version 0 (no leading mesh id).
std::vector<Byte> AsVersion0(const std::vector<Byte> &v1) {
  std::vector<Byte> out(v1.begin(), v1.begin() + 17);
  out.push_back(0);
  // 17: the version varint, then the compact mesh id: its count byte and that many bytes.
  size_t at = 18 + 1 + v1[18];
  out.insert(out.end(), v1.begin() + at, v1.end());
  return out;
}

TEST_F(Doors_, BothVersionsLoadTheSameDoorWithOrWithoutABody) {
  for (const char *name : {"door", "bare door"}) {
    Door &d = make(1, name);
    d.level = 1;
    d.orientation = 1;
    d.cell = CellKey(3, 0, 5);
    d.lastAngle = 0.25f;
    WorkerAt(d.hinge);
    tick(d, 3);
    File f;
    f.writeMem();
    ASSERT_TRUE(d.save(f));
    std::vector<Byte> v1 = Ko::Test::FileBytes(f);
    for (const std::vector<Byte> &bytes : {v1, AsVersion0(v1)}) {
      File in(bytes.data(), Int(bytes.size()));
      Door &back = *Doors.getOrCreate(2);
      ASSERT_TRUE(back.load(in)) << name;
      EXPECT_EQ(in.left(), 0) << name;
      EXPECT_EQ(back.id, 1);
      EXPECT_EQ(back.level, 1);
      EXPECT_EQ(back.orientation, 1);
      EXPECT_EQ(back.cell, CellKey(3, 0, 5));
      EXPECT_EQ(back.swing, d.swing);
      EXPECT_EQ(back.openRequest, d.openRequest);
      EXPECT_FLOAT_EQ(back.width, d.width);
      EXPECT_EQ(back.actor.is(), d.actor.is()) << name;
      EXPECT_EQ(back.physBody.is(), d.physBody.is());
      if (d.actor.is()) {
        EXPECT_NEAR(Dist(back.actor.pos(), d.actor.pos()), 0, 1e-4f);
      }
      Doors.removeKey(2);
    }
    Doors.removeKey(1);
  }
}

TEST_F(Doors_, ADamagedRecordFailsToLoad) {
  Door &d = make(1);
  File f;
  f.writeMem();
  ASSERT_TRUE(d.save(f));
  std::vector<Byte> good = Ko::Test::FileBytes(f);
  std::vector<Byte> wrongVersion = good;
  wrongVersion[17] = 2;
  std::vector<Byte> cut(good.begin(), good.begin() + Long(good.size() / 2));
  std::vector<Byte> escaping = AsVersion0(good);
  // The mesh name of the record's second copy replaced by a name leaving the data folder.
  {
    File w;
    w.writeMem();
    w.putNameCompact(u"../../etc/passwd");
    std::vector<Byte> name = Ko::Test::FileBytes(w);
    size_t mesh_at = 18 + 4 + 4 + 3 + 12 + 12 + 4 + 2 + 8 + 48;
    size_t len = 1 + escaping[mesh_at];
    escaping.erase(escaping.begin() + Long(mesh_at), escaping.begin() + Long(mesh_at + len));
    escaping.insert(escaping.begin() + Long(mesh_at), name.begin(), name.end());
  }
  for (const std::vector<Byte> *bytes : {&wrongVersion, &cut, &escaping}) {
    File in(bytes->data(), Int(bytes->size()));
    Door &back = *Doors.getOrCreate(2);
    EXPECT_FALSE(back.load(in));
    Doors.removeKey(2);
  }
}
}  // namespace
}  // namespace BuildingTest
