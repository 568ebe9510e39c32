// The background path rebuild: what it logs with nothing to do, the four areas at the origin and
// the one swap, an area that fails, one with no ground, a change made while it runs, and furniture moving meanwhile.
#include "game/base/path_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "engine/core/timer.h"
#include "engine/graphics/mesh.h"
#include "engine/physics/physics.h"
#include "engine/world/path_floor.h"
#include "frame_test_support.h"
#include "game/base/game_clock.h"
#include "game/base/game_helpers.h"
#include "game/ai/action.h"
#include "game/characters/character.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/wall.h"
#include "game/objects/game_object.h"

namespace {
using namespace Ko;

Int Count(const std::string &text, const std::string &part) {
  Int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Floor over the four areas around the origin.
Test::Floor &Floor() {
  static Test::Floor floor = [] {
    Test::Floor f;
    f.rect(-30, -30, 30, 30);
    return f;
  }();
  return floor;
}

// A wall standing across the four areas: faces, none of them to walk on.
Test::Floor &Cliff() {
  static Test::Floor cliff = [] {
    Test::Floor f;
    f.quad(Vec(-30, 0, 0), Vec(-30, 6, 0), Vec(30, 6, 0), Vec(30, 0, 0));
    return f;
  }();
  return cliff;
}

// The floor is a floor tile whose mesh covers the four areas; other meshes are furniture boxes.
Bool LoadMesh(Mesh &mesh, const String &name, void *) {
  MeshBase base;
  if (name == u"floor") base.create(Floor().base(), MeshComponent(VTX_POS | QUAD_IND));
  else if (name == u"cliff") base.create(Cliff().base(), MeshComponent(VTX_POS | QUAD_IND));
  else base.createBox(Box(Vec(-0.4f, 0, -0.4f), Vec(0.4f, 1, 0.4f)));
  mesh.lod0.parts.New().base.create(base, MESH_ALL);
  return true;
}

class PathManagerTest : public FrameTest::FrameFolder {
 protected:
  void SetUp() override {
    FrameFolder::SetUp();
    MeshesInstall();  // the pieces reach their meshes through the cache link
    Meshes.setLoadUser(LoadMesh, nullptr);
    pathManager.init();
    layFloor();
    // A worker on its way, whose action the swap marks.
    Workers.New().ai.actions.New();
  }
  void TearDown() override {
    pathManager.fixedFrames = false;
    pathManager.del();
    Workers.clear();
    FloorTiles.clear();
    GameObjects.clear();
    Meshes.lock();
    Meshes.freeAll();
    Meshes.unlock();
    Meshes.setLoadUser([](Mesh &mesh, const String &name, void *) { return mesh.load(name); }, nullptr);
    FrameFolder::TearDown();
  }
  static void layFloor() { FloorTiles(CellKey(0, 0, 0))->mesh.set(String(u"floor"), nullptr); }
  static Byte &repath() { return Workers[0].ai.actions.last().repathPending; }
  // Frames of the main thread until the rebuilds have ended and been put in place.
  void settle(void (*frame)() = nullptr) {
    for (Int i = 0; i < 20000 && pathManager.rebuilding(); ++i) {
      if (frame) frame();
      pathManager.update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(pathManager.rebuilding());
  }
};

TEST_F(PathManagerTest, WithNothingChangedTheThreadOnlySaysSo) {
  pathManager.rebuildInBackground();
  settle();
  std::string text = log();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // the log file's byte-order mark
  const std::string lines[] = {"Try Background \n", "In Backgroung Thread \n", "startRefershInBackground\n",
                               "NoNeedForPathRefersh\n"};
  size_t total = 0;
  for (const std::string &line : lines) {
    EXPECT_EQ(Count(text, line), 1) << line;
    total += line.size();
  }
  EXPECT_EQ(text.size(), total) << text;
  EXPECT_LT(text.find(lines[2]), text.find(lines[3]));
  EXPECT_EQ(pathManager.activeWorldIndex, 0);
  EXPECT_EQ(repath(), 0);
}

TEST_F(PathManagerTest, ADirtyRebuildBuildsTheFourAreasAtTheOriginAndSwapsOnce) {
  const Int searches = pathManager.pathSearchCount;
  Memc<Vec> points;
  EXPECT_FALSE(pathManager.findPath(Vec(-10, 0, -10), Vec(10, 0, 10), points));
  pathManager.areaPathsDirty = 1;
  pathManager.rebuildInBackground();
  EXPECT_EQ(pathManager.areaPathsDirty, 0);
  settle();
  EXPECT_EQ(pathManager.activeWorldIndex, 1);
  EXPECT_EQ(repath(), 1);
  EXPECT_EQ(pathManager.worlds[1].tiles(), 4);
  EXPECT_EQ(pathManager.worlds[0].tiles(), 0);
  std::string text = log();
  for (const char *area : {"Area:0:0 calculated\n", "Area:0:-1 calculated\n", "Area:-1:0 calculated\n",
                           "Area:-1:-1 calculated\n"})
    EXPECT_EQ(Count(text, area), 1) << area;
  EXPECT_EQ(Count(text, " calculated\n"), 4);
  EXPECT_EQ(Count(text, "Area Path Set\n"), 4);
  // Searches now cross the areas on the new world.
  ASSERT_TRUE(pathManager.findPath(Vec(-10, 0, -10), Vec(10, 0, 10), points));
  EXPECT_NEAR(points.last().x, 10, 0.2f);
  EXPECT_EQ(pathManager.pathSearchCount - searches, 1);
}

// On fixed frames a rebuild goes in at the first update of a later frame than its start: not in
// its own frame, however soon its thread ends, and a later frame waits for it however slow.
TEST_F(PathManagerTest, OnFixedFramesARebuildGoesInAtTheNextFrame) {
  pathManager.fixedFrames = true;
  pathManager.areaPathsDirty = 1;
  pathManager.rebuildInBackground();
  pathManager.waitForRebuild();
  pathManager.update();
  EXPECT_EQ(pathManager.activeWorldIndex, 0);
  EXPECT_TRUE(pathManager.rebuilding());
  Time.update();
  pathManager.update();
  EXPECT_EQ(pathManager.activeWorldIndex, 1);
  EXPECT_FALSE(pathManager.rebuilding());

  pathManager.areaPathsDirty = 1;
  pathManager.rebuildInBackground();
  Time.update();
  pathManager.update();
  EXPECT_EQ(pathManager.activeWorldIndex, 0);
  EXPECT_FALSE(pathManager.rebuilding());
  pathManager.fixedFrames = false;
}

// A new game's manager starts with no request left over from the previous game: neither a dirty
// flag nor a delayed request that would come due on the new game's clock.
TEST_F(PathManagerTest, InitForgetsTheRequestsOfThePreviousGame) {
  const Dbl clock = gameClock.timeUnits;
  pathManager.areaPathsDirty = 1;
  pathManager.delayedRebuildTime = 5;
  pathManager.init();
  EXPECT_EQ(pathManager.areaPathsDirty, 0);
  gameClock.timeUnits = 100;
  pathManager.update();
  gameClock.timeUnits = clock;
  EXPECT_EQ(pathManager.areaPathsDirty, 0);
  pathManager.rebuildInBackground();
  settle();
  EXPECT_EQ(Count(log(), "NoNeedForPathRefersh\n"), 1);
  EXPECT_EQ(pathManager.activeWorldIndex, 0);
  // The request the new game's loading makes still builds.
  pathManager.areaPathsDirty = 1;
  pathManager.rebuildInBackground();
  settle();
  EXPECT_EQ(pathManager.activeWorldIndex, 1);
  EXPECT_EQ(pathManager.worlds[1].tiles(), 4);
}

TEST_F(PathManagerTest, AnAreaThatFailsKeepsTheActiveWorldAndStaysToBeBuilt) {
  FloorTiles(CellKey(0, 0, 0))->mesh.set(String(u"cliff"), nullptr);  // nothing to walk on
  pathManager.areaPathsDirty = 1;
  pathManager.rebuildInBackground();
  settle();
  EXPECT_EQ(pathManager.activeWorldIndex, 0);
  EXPECT_EQ(pathManager.areaPathsDirty, 1);
  EXPECT_EQ(repath(), 0);
  EXPECT_EQ(Count(log(), "Unable to create paths.\n"), 4);
  // With a floor the next request builds them.
  layFloor();
  pathManager.rebuildInBackground();
  settle();
  EXPECT_EQ(pathManager.activeWorldIndex, 1);
  EXPECT_EQ(pathManager.areaPathsDirty, 0);
}

// With no ground at all, as in the editor before a map is made, each area's path is empty: put
// in place, not failed, and not asked for again.
TEST_F(PathManagerTest, AnAreaWithNoGroundGetsAnEmptyPathAndIsNotAskedForAgain) {
  FloorTiles.clear();
  pathManager.areaPathsDirty = 1;
  pathManager.rebuildInBackground();
  settle();
  const std::string text = log();
  EXPECT_EQ(Count(text, "Unable to create paths."), 0) << text;
  EXPECT_EQ(Count(text, "Area Path Empty\n"), 4) << text;
  EXPECT_EQ(pathManager.activeWorldIndex, 1);
  EXPECT_EQ(pathManager.areaPathsDirty, 0);
  EXPECT_EQ(pathManager.worlds[1].tiles(), 0);
  Memc<Vec> points;
  EXPECT_FALSE(pathManager.findPath(Vec(-10, 0, -10), Vec(10, 0, 10), points));
}

TEST_F(PathManagerTest, AChangeWhileARebuildRunsStartsAnotherWhenItEnds) {
  pathManager.areaPathsDirty = 1;
  pathManager.rebuildInBackground();
  // A second request while it runs starts no second thread, and the change waits for the end.
  pathManager.areaPathsDirty = 1;
  pathManager.rebuildInBackground();
  settle();
  EXPECT_EQ(repath(), 1);  // swapped twice, the active world back at 0
  EXPECT_EQ(pathManager.activeWorldIndex, 0);
  EXPECT_EQ(Count(log(), " calculated\n"), 8);
  EXPECT_EQ(Count(log(), "startRefershInBackground\n"), 2);
  EXPECT_EQ(pathManager.areaPathsDirty, 0);
}

// The building's own pieces go into the paths: every wall, and a door only while it is locked.
TEST_F(PathManagerTest, AWallAndALockedDoorStandInTheWayAnOpenDoorDoesNot) {
  const struct {
    const char *piece;
    bool blocks;
  } cases[] = {{"wall", true}, {"locked door", true}, {"open door", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.piece);
    const Matrix at(Vec(-6, 0, 3));
    if (std::string(c.piece) == "wall") {
      Wall &wall = *Walls(CellKey(-6, 0, 3));
      wall.mesh.set(String(u"box"), nullptr);
      wall.scaled = at;
    } else {
      Door &door = *Doors(1);
      door.mesh.set(String(u"box"), nullptr);
      door.closedMatrix = at;
      door.locked = std::string(c.piece) == "locked door";
    }
    pathManager.areaPathsDirty = 1;
    pathManager.rebuildInBackground();
    settle();
    Memc<Vec> points;
    ASSERT_TRUE(pathManager.findPath(Vec(-6, 0, 0), Vec(-6, 0, 6), points));
    EXPECT_EQ(pathLength(points) > 6.05f, c.blocks) << pathLength(points);
    Walls.clear();
    Doors.clear();
  }
}

// Furniture with a box for its mesh and a kinematic actor, moved every frame of the rebuild.
class MovingFurniture : public PathManagerTest {
 protected:
  void SetUp() override {
    PathManagerTest::SetUp();
    Physics.create(u"Bin", 1, false);
    for (Int i = 0; i < 8; ++i) {
      GameObject &o = GameObjects.New();
      o.actor.create(Box(Vec(-0.4f, 0, -0.4f), Vec(0.4f, 1, 0.4f)), 1, nullptr, true);
      o.mesh.set(String(u"box"), nullptr);
      o.pos(Vec(Flt(2 * i - 8), 0, 3));
    }
  }
};

TEST_F(MovingFurniture, TheRebuildReadsNoFurnitureWhileItMoves) {
  pathManager.areaPathsDirty = 1;
  pathManager.rebuildInBackground();
  settle([] {
    static Flt t = 0;
    t += 0.1f;
    for (Int i = 0; i < GameObjects.count(); ++i) GameObjects[i].pos(Vec(Flt(2 * i - 8), 0, 3 + std::sin(t + Flt(i))));
    GameObjects[0].obstacle ^= 1;
  });
  EXPECT_EQ(pathManager.activeWorldIndex, 1);
  // The boxes where the rebuild found them are cut out of the floor.
  Memc<Vec> points;
  ASSERT_TRUE(pathManager.findPath(Vec(-6, 0, 0), Vec(-6, 0, 6), points));
  EXPECT_GT(pathLength(points), 6.05f);
}
}  // namespace
