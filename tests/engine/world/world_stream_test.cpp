// Streaming of generated worlds: ranges, area states around the centre and how the centre
// moves, the modes and area lists, the coverage limit, and the "Settings" file.
#include <gtest/gtest.h>

#include "engine/core/timer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "engine/io/filesystem.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/timer.h"
#include "engine/physics/physics.h"
#include "tests/engine/world/path_floor.h"
#include "tests/engine/world/world_fixture.h"

namespace Ko::Game {
namespace {
using namespace Ko::Test;

class WorldStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorld(); }
  void TearDown() override {
    TheWorld.readAhead = true;
    ResetWorld();
  }
};

TEST_F(WorldStreamTest, RangesFollowTheViewRangeAndAreaSize) {
  struct Case {
    Flt viewRange, areaSize;
    Int radius, activeR2, loadedR2, dataR2;
  } cases[] = {
      {100, 32, 5, 30, 48, 63},
      {0, 32, 2, 6, 15, 24},
      {50, 10, 7, 56, 79, 98},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewRange << " / " << c.areaSize);
    TheWorld.settings.setAreaSize(c.areaSize);
    TheWorld.viewRange = -1;
    TheWorld.setViewRange(c.viewRange);
    EXPECT_EQ(TheWorld.radius, c.radius);
    EXPECT_EQ(TheWorld.activeR2, c.activeR2);
    EXPECT_EQ(TheWorld.loadedR2, c.loadedR2);
    EXPECT_EQ(TheWorld.dataR2, c.dataR2);
  }
  TheWorld.settings.reset();
}

TEST_F(WorldStreamTest, AreasTakeTheirStatesByDistanceFromTheCentre) {
  WorldFolder world;
  // Data ahead of need: the outer ring's file is read by the world thread.
  Chunks outer;
  outer.chunk(u"Object", 1);
  world.area(VecI2(7, 3), outer.bytes());
  ASSERT_TRUE(TheWorld.init(world.path()));
  TheWorld.update(16, 16);
  ASSERT_TRUE(QueueEmptied());
  EXPECT_EQ(TheWorld.centre, VecI2(0, 0));
  EXPECT_EQ(StateAt(VecI2(5, 2)), Area::ACTIVE);    // D = 29
  EXPECT_EQ(StateAt(VecI2(6, 3)), Area::INACTIVE);  // D = 45
  EXPECT_EQ(StateAt(VecI2(7, 3)), Area::DATA);      // D = 58
  EXPECT_LE(StateAt(VecI2(8, 0)), Area::UNLOADED);  // D = 64
  EXPECT_NE(TheWorld.area(VecI2(7, 3)).currentData(), nullptr);
  EXPECT_EQ(TheWorld.findArea(VecI2(8, 0)), nullptr);
  EXPECT_EQ(TheWorld.findActiveArea(VecI2(6, 3)), nullptr);
  EXPECT_EQ(TheWorld.findActiveArea(VecI2(5, 2)), &TheWorld.area(VecI2(5, 2)));
  EXPECT_EQ(TheWorld.active.count(), 97);  // cells with dx^2 + dz^2 <= 30

  // Moving the centre by 3 areas turns the ring behind it back to data and then to nothing.
  TheWorld.update(3 * 32 + 16, 16);
  ASSERT_TRUE(QueueEmptied());
  EXPECT_EQ(TheWorld.centre, VecI2(3, 0));
  EXPECT_EQ(StateAt(VecI2(-3, 0)), Area::INACTIVE);  // D = 36
  EXPECT_EQ(StateAt(VecI2(-5, 0)), Area::UNLOADED);
  EXPECT_EQ(StateAt(VecI2(8, 2)), Area::ACTIVE);
}

// Without reading ahead no thread reads the outer ring: the areas that need their objects are
// read at once at the update, the same in every run, and the ring waits until it is needed.
TEST_F(WorldStreamTest, WithoutReadingAheadTheAreasComeInAtTheUpdate) {
  WorldFolder world;
  Chunks outer;
  outer.chunk(u"Object", 1);
  world.area(VecI2(7, 3), outer.bytes());
  world.area(VecI2(6, 3), outer.bytes());
  TheWorld.readAhead = false;
  ASSERT_TRUE(TheWorld.init(world.path()));
  EXPECT_FALSE(TheWorld.thread.created());
  TheWorld.update(16, 16);
  EXPECT_EQ(StateAt(VecI2(5, 2)), Area::ACTIVE);
  EXPECT_EQ(StateAt(VecI2(6, 3)), Area::INACTIVE);
  EXPECT_NE(TheWorld.area(VecI2(6, 3)).currentData(), nullptr);
  EXPECT_LE(StateAt(VecI2(7, 3)), Area::UNLOADED);
  EXPECT_EQ(TheWorld.loadQueue.count(), 0);
  // The centre moves on and the ring's area is read when its objects are wanted.
  TheWorld.update(3 * 32 + 16, 16);
  EXPECT_EQ(StateAt(VecI2(7, 3)), Area::ACTIVE);
  EXPECT_NE(TheWorld.area(VecI2(7, 3)).currentData(), nullptr);
  TheWorld.readAhead = true;
}

TEST_F(WorldStreamTest, TheCentreMovesOnlyPastOneAreaSide) {
  WorldFolder world;
  ASSERT_TRUE(TheWorld.init(world.path()));
  struct Step {
    Flt x;
    Int cell;
    Flt reference;
  } steps[] = {{0, 0, 0}, {31, 0, 0}, {33, 1, 33}, {1, 1, 33}, {-0.5f, -1, -0.5f}};
  for (const Step &s : steps) {
    SCOPED_TRACE(s.x);
    TheWorld.update(s.x, 5);
    EXPECT_EQ(TheWorld.centre.x, s.cell);
    EXPECT_FLOAT_EQ(TheWorld.lastPos.x, s.reference);
  }
}

TEST_F(WorldStreamTest, AnUpdateWithoutAWorldDoesNothing) {
  Physics.create(u"Bin", 1, false);
  Physics.precision(60);
  const Byte stamp = TheWorld.stamp;
  TheWorld.update(0, 0);
  EXPECT_EQ(TheWorld.stamp, stamp);
  EXPECT_FALSE(Physics.simulating);

  WorldFolder world;
  ASSERT_TRUE(TheWorld.init(world.path()));
  TheWorld.update(0, 0);
  EXPECT_EQ(TheWorld.stamp, Byte(stamp + 1));
  EXPECT_TRUE(Physics.simulating);
  TheWorld.clear();
  Physics.del();
}

// The world hands the physics the game's step: paused, nothing is simulated; at double speed the
// frame simulates twice the real step, as the clock and the characters' timers run.
TEST_F(WorldStreamTest, ThePhysicsFrameIsTheGamesStep) {
  Physics.create(u"Bin", 1, false);
  Physics.precision(60);
  WorldFolder world;
  ASSERT_TRUE(TheWorld.init(world.path()));
  const Flt speed = Flt(Time.speed());
  Time.create();
  for (const Flt s : {0.0f, 2.0f}) {
    Time.setSpeed(s);
    Physics.stopSimulation();
    Physics.accumulator = 0;
    for (Int frame = 0; frame < 3; ++frame) {
      TimeClass::wait(20);
      Time.update();
    }
    ASSERT_GT(Time.step(), 0);
    TheWorld.update(0, 0);
    EXPECT_NEAR(Physics.accumulator + Physics.frameTime, s * Flt(Time.step()), 1e-5f) << "speed " << s;
  }
  Time.setSpeed(speed);
  TheWorld.clear();
  Physics.del();
}

TEST_F(WorldStreamTest, OpeningAndModes) {
  WorldFolder world;
  EXPECT_TRUE(TheWorld.init(String()));
  EXPECT_FALSE(TheWorld.is());
  EXPECT_FALSE(TheWorld.init(world.path() + "/missing"));
  EXPECT_FALSE(TheWorld.is());

  ASSERT_TRUE(TheWorld.init(world.path()));
  EXPECT_EQ(TheWorld.name, world.path());
  EXPECT_EQ(TheWorld.folder, world.path() + "\\");
  EXPECT_FALSE(TheWorld.id.valid());  // the path is no id text
  TheWorld.update(0, 0);
  TheWorld.setMode(0);
  EXPECT_TRUE(TheWorld.is());
  EXPECT_EQ(StateAt(VecI2(0, 0)), Area::ACTIVE);
  TheWorld.setMode(2);
  EXPECT_FALSE(TheWorld.is());
  EXPECT_EQ(TheWorld.mode, 2);
  EXPECT_EQ(StateAt(VecI2(0, 0)), -1);
  EXPECT_FALSE(TheWorld.centreSet);

  // A world without its "Settings" does not open.
  std::filesystem::remove(world.file("Settings"));
  EXPECT_FALSE(TheWorld.init(world.path()));
  EXPECT_FALSE(TheWorld.is());
}

TEST_F(WorldStreamTest, ADeletedWorldGivesBackEveryBlockItKeptAndOpensAgain) {
  WorldFolder world;
  TheWorld.del();
  const Int before = MemBlocks();
  ASSERT_TRUE(TheWorld.init(world.path()));
  static ObjMap<ObjLightPoint> lights;
  TheWorld.setObjType(lights, 2);
  TheWorld.update(0, 0);
  ASSERT_TRUE(QueueEmptied());
  TheWorld.clear();
  EXPECT_GT(MemBlocks(), before);  // the lists, names, types and thread wait for the next world
  TheWorld.del();
  EXPECT_EQ(MemBlocks(), before);
  EXPECT_FALSE(TheWorld.thread.created());
  ASSERT_TRUE(TheWorld.init(world.path()));
  TheWorld.update(0, 0);
  EXPECT_EQ(StateAt(VecI2(0, 0)), Area::ACTIVE);
  EXPECT_TRUE(TheWorld.thread.created());
}

TEST_F(WorldStreamTest, AreaLists) {
  WorldFolder world;
  ASSERT_TRUE(TheWorld.init(world.path()));
  Memc<AreaState> list;
  list.add({VecI2(0, 0), Area::ACTIVE});
  TheWorld.setAreas(list, false);  // mode 0: no lists
  EXPECT_EQ(StateAt(VecI2(0, 0)), -1);

  TheWorld.setMode(2);
  ASSERT_TRUE(TheWorld.init(world.path()));
  list.add({VecI2(1, 0), Area::INACTIVE});
  list.add({VecI2(2, 0), Area::DATA});
  list.add({VecI2(3, 0), 4});
  TheWorld.setAreas(list, false);
  ASSERT_TRUE(QueueEmptied());
  EXPECT_EQ(StateAt(VecI2(0, 0)), Area::ACTIVE);
  EXPECT_EQ(StateAt(VecI2(1, 0)), Area::INACTIVE);
  EXPECT_EQ(StateAt(VecI2(2, 0)), Area::DATA);
  EXPECT_EQ(StateAt(VecI2(3, 0)), Area::DATA);
  EXPECT_EQ(TheWorld.wantedRect, RectI(0, 0, 0, 0));
  EXPECT_EQ(TheWorld.loadedRect, RectI(0, 0, 3, 0));

  // Frozen, nothing changes; exclusive, every area not listed goes.
  list.clear();
  list.add({VecI2(1, 0), Area::ACTIVE});
  TheWorld.freeze().setAreas(list, true);
  EXPECT_EQ(StateAt(VecI2(1, 0)), Area::INACTIVE);
  TheWorld.update(0, 0);
  TheWorld.setAreas(list, true);
  EXPECT_EQ(StateAt(VecI2(0, 0)), Area::UNLOADED);
  EXPECT_EQ(StateAt(VecI2(1, 0)), Area::ACTIVE);
  EXPECT_EQ(StateAt(VecI2(2, 0)), Area::UNLOADED);
  EXPECT_EQ(StateAt(VecI2(3, 0)), Area::UNLOADED);
  EXPECT_EQ(TheWorld.area(VecI2(1, 0)).keep, 0);
  EXPECT_EQ(TheWorld.active.count(), 1);
  EXPECT_EQ(TheWorld.loaded.count() + TheWorld.dataOnly.count(), 0);
}

TEST_F(WorldStreamTest, EveryAreaFileInModeOne) {
  WorldFolder world;
  world.area(VecI2(0, 0), Chunks().bytes());
  world.area(VecI2(16383, 0), Chunks().bytes());
  WriteFile(world.areaFile(VecI2(5, 5)).string() + "@new", {});  // not a cell name
  TheWorld.setMode(1);
  ASSERT_TRUE(TheWorld.init(world.path()));
  TheWorld.update(0, 0);
  EXPECT_EQ(StateAt(VecI2(0, 0)), Area::ACTIVE);
  EXPECT_EQ(StateAt(VecI2(16383, 0)), Area::ACTIVE);
  EXPECT_EQ(StateAt(VecI2(5, 5)), -1);
  EXPECT_EQ(TheWorld.loadedRect, RectI(0, 0, 16383, 0));
}

TEST_F(WorldStreamTest, CoverageWiderThanTheLimitEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WorldFolder world;
  world.area(VecI2(0, 0), Chunks().bytes());
  world.area(VecI2(16384, 0), Chunks().bytes());
  EXPECT_EXIT(
      {
        RemoveTempFoldersOnFatalExit();
        TheWorld.setMode(1);
        TheWorld.init(world.path());
        TheWorld.update(0, 0);
      },
      ::testing::ExitedWithCode(255),
      "Loaded 'Game.Area' coverage exceeds allowed memory limits!\nLoaded Area coordinates:\n"
      "Min: 0, 0, Max: 16384, 0\nWidth: 16384, Height: 0\nTotal Areas: 0");

  // A tiny area size asks for a streaming rectangle far past the limit: the message comes
  // before any of its cells are made.
  WorldFolder tiny(SettingsV0(1e-6f));
  EXPECT_EXIT(
      {
        RemoveTempFoldersOnFatalExit();
        TheWorld.init(tiny.path());
        TheWorld.update(0, 0);
      },
      ::testing::ExitedWithCode(255), "Loaded 'Game.Area' coverage exceeds allowed memory limits!");
}

TEST_F(WorldStreamTest, LoadingAMissingWorldEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(TheWorld.load(String(u"/nowhere/at/all")), ::testing::ExitedWithCode(255),
              "Can't load world \"/nowhere/at/all\"\\.");
}

TEST_F(WorldStreamTest, CachesKeepReleasedAssetsWhileAreasComeIn) {
  WorldFolder world;
  world.area(VecI2(0, 0), Chunks().bytes());
  static Int locks = -1;
  TestMeshes();  // a "Mesh" cache exists; most of the kinds do not
  TheWorld.dataFactory = [](Area &a) -> Area::Data * {
    locks = TestMeshes().removalLocks();
    return new Area::Data(*a.world);
  };
  ASSERT_TRUE(TheWorld.init(world.path()));
  TheWorld.update(16, 16);
  EXPECT_EQ(locks, 1);
  EXPECT_EQ(TestMeshes().removalLocks(), 0);
}

// The world thread reads each area of the outer ring under the world lock, slowly here; the
// main thread taking the lock meanwhile gets it when the area being read is done, before the
// thread goes on to the next one.
TEST_F(WorldStreamTest, TheWorldThreadLetsAWaitingMainThreadInBetweenTwoAreas) {
  WorldFolder world;
  const VecI2 ring[] = {VecI2(7, 0), VecI2(0, 7), VecI2(-7, 0), VecI2(0, -7),
                        VecI2(7, 1), VecI2(1, 7), VecI2(-7, 1), VecI2(1, -7)};  // D = 49, 50
  for (const VecI2 &cell : ring) world.area(cell, Chunks().bytes());
  static std::atomic<Int> reads{0};
  static std::thread::id main_thread;
  reads = 0;
  main_thread = std::this_thread::get_id();
  TheWorld.dataFactory = [](Area &a) -> Area::Data * {
    if (std::this_thread::get_id() != main_thread) {
      ++reads;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return World::DefaultData(a);
  };
  ASSERT_TRUE(TheWorld.init(world.path()));
  TheWorld.update(16, 16);
  // How many reads began while the main thread waited for the lock.
  Int worst = 0, entries = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (reads < 8 && std::chrono::steady_clock::now() < give_up) {
    const Int before = reads;
    SyncLocker locker(TheWorld.lock);
    worst = std::max(worst, reads - before);
    ++entries;
  }
  ASSERT_TRUE(QueueEmptied());
  EXPECT_EQ(reads, 8);
  EXPECT_GT(entries, 8);
  EXPECT_LE(worst, 1);
  for (const VecI2 &cell : ring) EXPECT_EQ(StateAt(cell), Area::DATA);
}

// Data of a game that changes it: written back when its area goes.
class ChangedData : public Area::Data {
 public:
  using Area::Data::Data;
  Bool changed() override { return true; }
};

TEST_F(WorldStreamTest, ChangedDataIsWrittenBackWhenItsAreaUnloads) {
  WorldFolder world;
  Chunks file;
  PutRecord(file.chunk(u"Object", 1), UID(1, 1, 1, 1), Placed(kTypeStatic, Vec(1, 0, 1), OBJ_PLACE_NONE));
  world.area(VecI2(0, 0), file.bytes());
  TheWorld.dataFactory = [](Area &a) -> Area::Data * { return new ChangedData(*a.world); };
  ASSERT_TRUE(TheWorld.init(world.path()));
  auto readBack = [&] {
    File f;
    EXPECT_TRUE(f.read(String(world.areaFile(VecI2(0, 0)).string().c_str())));
    Area::Data data(TheWorld);
    data.load(f);
    return data.objects.count();
  };
  auto addRecord = [] {
    TheWorld.update(16, 16);
    Area::Data *data = TheWorld.area(VecI2(0, 0)).currentData();
    ASSERT_NE(data, nullptr);
    Area::Data::ObjRecord &r = data->objects.New();
    r.object = Placed(kTypeStatic, Vec(2, 0, 2), OBJ_PLACE_NONE);
    r.id = UID(2, 2, 2, 2);
  };
  addRecord();
  TheWorld.update(40 * 32, 16);  // far away: the area unloads
  EXPECT_EQ(StateAt(VecI2(0, 0)), Area::UNLOADED);
  EXPECT_EQ(readBack(), 2);
  EXPECT_FALSE(std::filesystem::exists(world.areaFile(VecI2(0, 0)).string() + "@new"));

  // A write that fails half way leaves the file as it was.
  addRecord();
  FailNextFileOp(FILE_FAULT_WRITE);
  TheWorld.update(40 * 32, 16);
  FailNextFileOp(FILE_FAULT_NONE);
  EXPECT_EQ(readBack(), 2);
}

TEST_F(WorldStreamTest, AreaBodiesHaveStaticActorsWhileTheirObjectsLive) {
  Physics.create(u"Bin", 1, false);
  WorldFolder world;
  Chunks file;
  const std::vector<Byte> body = BodyBytes(Box(Vec(0), Vec(32, 1, 32)));
  file.chunk(u"Phys", 0).put(body.data(), Long(body.size()));
  world.area(VecI2(0, 0), file.bytes());
  TheWorld.setViewRange(0);  // radius 2: data only from D 16 to 24
  ASSERT_TRUE(TheWorld.init(world.path()));
  TheWorld.update(16, 16);
  Area &a = TheWorld.area(VecI2(0, 0));
  ASSERT_NE(a.currentData(), nullptr);
  ASSERT_TRUE(a.currentData()->bodyActor.is());
  EXPECT_EQ(a.currentData()->bodyActor.group(), 31);
  EXPECT_EQ(a.currentData()->bodyActor.rigid(), nullptr);  // static

  TheWorld.update(4 * 32 + 16, 16);  // D = 16: the area keeps only its data
  ASSERT_TRUE(QueueEmptied());
  EXPECT_EQ(StateAt(VecI2(0, 0)), Area::DATA);
  ASSERT_NE(a.currentData(), nullptr);
  EXPECT_FALSE(a.currentData()->bodyActor.is());
  EXPECT_EQ(a.currentData()->body.parts.count(), 1);

  TheWorld.update(16, 16);
  EXPECT_TRUE(a.currentData()->bodyActor.is());
  TheWorld.clear();
  Physics.del();
}

TEST_F(WorldStreamTest, APathMeshThePathWorldRefusesLeavesItsAreaWithoutPaths) {
  WorldFolder world;
  Floor floor;
  floor.rect(1, 1, 31, 31);
  PathMesh path;
  ASSERT_TRUE(floor.build(path, VecI2(0, 0)));
  Chunks file;
  ASSERT_TRUE(path.save(file.chunk(u"PathMesh", 0)));
  const std::vector<Byte> bytes = file.bytes();
  world.area(VecI2(0, 0), bytes);
  world.area(VecI2(1, 0), bytes);  // a mesh made for another cell
  SetLogFileName(String(world.file("log.txt").string().c_str()));
  ASSERT_TRUE(TheWorld.init(world.path()));
  TheWorld.update(16, 16);
  SetLogFileName(u"log.txt");
  EXPECT_EQ(TheWorld.pathWorld.tiles(), 1);
  EXPECT_EQ(TheWorld.pathWorld.tileMesh(VecI2(0, 0)), TheWorld.area(VecI2(0, 0)).currentData()->pathMesh);
  EXPECT_EQ(StateAt(VecI2(1, 0)), Area::ACTIVE);
  std::ifstream log(world.file("log.txt"));
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Area 1, 0 is left without paths"), std::string::npos);
}

// The "Settings" file.

Cache<Int> &TestEnvironments() {
  static Cache<Int> cache("Environment", 4, [](Int &value, const String &name) {
    value = name.length();
    return Key(name).find("Env") != std::string::npos;
  });
  return cache;
}

TEST(WorldSettings, Setters) {
  struct Case {
    Int in, heightmap, path;
  } cases[] = {{65, 65, 64}, {0, 2, 1}, {1, 2, 1}, {96, 65, 64}, {97, 129, 64}, {200, 129, 64}, {-7, 2, 1}, {3, 3, 3}};
  World::Settings s;
  for (const Case &c : cases) {
    s.setHeightmapRes(c.in).setPathRes(c.in);
    EXPECT_EQ(s.heightmapRes, c.heightmap) << c.in;
    EXPECT_EQ(s.pathRes, c.path) << c.in;
  }
  EXPECT_FLOAT_EQ(s.setAreaSize(0).areaSize, 1.0f / 32768);
  EXPECT_FLOAT_EQ(s.setAreaSize(std::nanf("")).areaSize, 1.0f / 32768);
  EXPECT_FLOAT_EQ(s.setAreaSize(5).areaSize, 5);
}

TEST(WorldSettings, ReadAndWritten) {
  AreaGraphicsServices.environments = &TestEnvironments();
  struct Unlink {
    ~Unlink() { AreaGraphicsServices.environments = nullptr; }
  } unlink;
  TempFolder temp;
  const String folder(temp.str().c_str());

  World::Settings s;
  s.setAreaSize(16).setHeightmapRes(33).setPathRes(20);
  s.environment.set(String(u"Env/Night"), nullptr);
  ASSERT_TRUE(s.save(folder));
  EXPECT_TRUE(std::filesystem::is_directory(temp.path("Area")));
  File f;
  ASSERT_TRUE(f.read(folder + "/Settings"));
  World::Settings back;
  ASSERT_TRUE(back.load(f, folder));
  EXPECT_FLOAT_EQ(back.areaSize, 16);
  EXPECT_EQ(back.heightmapRes, 33);
  EXPECT_EQ(back.pathRes, 20);
  EXPECT_EQ(back.environment.get(), s.environment.get());

  // Versions and damage: each failure gives the defaults.
  const Flt inf = std::numeric_limits<Flt>::infinity(), nan = std::nanf("");
  struct Case {
    const char *name;
    std::vector<Byte> bytes;
    Bool ok;
    Flt size;
  } cases[] = {
      {"version 0", SettingsV0(8, 9, 10), true, 8},
      {"infinite size", SettingsV0(inf), false, 32},
      {"NaN size", SettingsV0(nan), false, 32},
      {"version 2", {2, 0, 0, 0, 0}, false, 32},
      {"short", {0, 0, 0, 0x80}, false, 32},
      {"version 1 without a name", {1, 0, 0, 0x80, 0x40, 65, 0, 0, 0, 32, 0, 0, 0}, false, 32},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    World::Settings r;
    r.setAreaSize(3);
    r.environment.set(String(u"Env/Day"), nullptr);
    File in(c.bytes.data(), Int(c.bytes.size()));
    EXPECT_EQ(r.load(in, folder), c.ok);
    EXPECT_FLOAT_EQ(r.areaSize, c.size);
    EXPECT_FALSE(r.environment.is());
  }
}

TEST(WorldSettings, AnEnvironmentThatDoesNotLoadIsLoggedAndTheWorldOpensWithout) {
  AreaGraphicsServices.environments = &TestEnvironments();
  struct Unlink {
    ~Unlink() { AreaGraphicsServices.environments = nullptr; }
  } unlink;
  TempFolder temp;
  const String folder(temp.str().c_str());
  // Version 1, area size 16, heightmap 33, path 20, then the name "Gone" (the test cache loads
  // only names holding "Env").
  std::vector<Byte> bytes = {1, 0, 0, 0x80, 0x41, 33, 0, 0, 0, 20, 0, 0, 0, 4, 0, 0, 0, 'G', 'o', 'n', 'e'};
  SetLogFileName(String(temp.path("log.txt").string().c_str()));
  World::Settings s;
  File in(bytes.data(), Int(bytes.size()));
  const Bool ok = s.load(in, folder);
  SetLogFileName(u"log.txt");
  EXPECT_TRUE(ok);
  EXPECT_FLOAT_EQ(s.areaSize, 16);
  EXPECT_EQ(s.heightmapRes, 33);
  EXPECT_FALSE(s.environment.is());
  std::ifstream log(temp.path("log.txt"));
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("The world's environment \"Gone\" could not be read"), std::string::npos) << text;
}
}  // namespace
}  // namespace Ko::Game
