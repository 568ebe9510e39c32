// The path world over generated floors: filters and surface kinds, point limits, obstacles cut
// in the background and at once, the rebuild queue, and tiles moving between meshes and worlds.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/sync.h"
#include "engine/io/file.h"
#include "engine/world/path_world.h"
#include "path_floor.h"

namespace Ko {
namespace {
using Test::Floor;

class PathWorldTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(world.init(32)); }
  void TearDown() override { PathWorld::WaitForTiles = false; }

  // Runs updates until the condition holds (the rebuild thread works meanwhile).
  template <typename F> Bool Eventually(F condition) {
    for (Int i = 0; i < 4000; ++i) {
      world.update();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  Bool Find(const Vec &from, const Vec &to, Int filter = 1, Bool partial = true, Int maxPoints = -1) {
    return world.find(from, to, path, maxPoints, filter, partial);
  }
  Int Requests() {
    SyncLocker locker(world.lock);
    return world.requests.count();
  }

  PathWorld world;
  Memc<Vec> path;
};

TEST_F(PathWorldTest, FiltersFollowTheSurfaceKinds) {
  // Kind 1, then a strip of kind 2, then kind 1 again along one corridor.
  Floor floor;
  floor.rect(1, 14, 12, 18, PATH_AREA_GROUND).rect(12, 14, 20, 18, PATH_AREA_OTHER).rect(20, 14, 31, 18, PATH_AREA_GROUND);
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  ASSERT_TRUE(world.setAreaPath(&mesh, mesh.cell));

  const Vec left(4, 0, 16), nearLeft(8, 0, 16), middle(16, 0, 16), right(28, 0, 16);
  struct Case {
    const char *name;
    Vec from, to;
    Int filter;
    Bool partial;
    Bool found;
    Flt maxX;  // the path may not pass beyond this x
  } cases[] = {
      {"filter 0 within one kind", left, nearLeft, 0, true, false, 0},
      {"filter 1 within kind 1", left, nearLeft, 1, false, true, 8.1f},
      {"filter 1 across kind 2, partial", left, right, 1, true, true, 12.5f},
      {"filter 1 across kind 2", left, right, 1, false, false, 0},
      {"filter 1 to kind 2, partial", left, middle, 1, true, true, 12.5f},
      {"filter 5 is filter 1", left, right, 5, true, true, 12.5f},
      {"filter 2 from kind 1", left, middle, 2, true, false, 0},
      {"filter 3 across", left, right, 3, false, true, 28.1f},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Find(c.from, c.to, c.filter, c.partial), c.found) << c.name;
    if (!c.found) {
      EXPECT_EQ(path.count(), 0) << c.name;
      continue;
    }
    ASSERT_GE(path.count(), 2) << c.name;
    for (const Vec &p : path) EXPECT_LE(p.x, c.maxX) << c.name;
  }
  EXPECT_TRUE(Find(left, right, 3, false));
  EXPECT_NEAR(path.last().x, right.x, 0.01f);
}

TEST_F(PathWorldTest, AFloorOfAnotherKindIsNeverUsed) {
  Floor floor;
  floor.rect(1, 14, 31, 18, 3);
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  ASSERT_TRUE(world.setAreaPath(&mesh, mesh.cell));
  for (Int filter = 0; filter < 4; ++filter)
    EXPECT_FALSE(Find(Vec(4, 0, 16), Vec(28, 0, 16), filter)) << filter;
}

TEST_F(PathWorldTest, PointLimits) {
  // A corridor winding through seven rows, so that the path turns at every row's end.
  Floor floor;
  const Flt rows[7] = {1, 5.5f, 10, 14.5f, 19, 23.5f, 28};
  for (Int i = 0; i < 7; ++i) {
    floor.rect(1, rows[i], 31, rows[i] + 2);
    if (i < 6) {
      Flt x = (i % 2 == 0) ? 29 : 1;
      floor.rect(x, rows[i] + 2, x + 2, rows[i + 1]);
    }
  }
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  ASSERT_TRUE(world.setAreaPath(&mesh, mesh.cell));
  const Vec from(3, 0, 2), to(29, 0, 29);
  ASSERT_TRUE(Find(from, to));
  const Int full = path.count();
  ASSERT_GT(full, 10);
  EXPECT_NEAR(path.last().z, to.z, 0.01f);
  struct Case {
    Int maxPoints, expected;
  } cases[] = {{0, full}, {5000, full}, {2048, full}, {-7, full}, {10, 10}, {1, 1}};
  for (const Case &c : cases) {
    ASSERT_TRUE(Find(from, to, 1, true, c.maxPoints)) << c.maxPoints;
    EXPECT_EQ(path.count(), c.expected) << c.maxPoints;
  }
}

TEST_F(PathWorldTest, UnreachableEndsAndEmptyWorlds) {
  PathWorld empty;
  EXPECT_FALSE(empty.find(Vec(0, 0, 0), Vec(1, 0, 1), path));
  Floor floor;
  floor.rect(1, 14, 31, 18);
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  ASSERT_TRUE(world.setAreaPath(&mesh, mesh.cell));
  EXPECT_FALSE(Find(Vec(4, 0, 16), Vec(28, 0, 26)));  // past the end extents
  EXPECT_FALSE(Find(Vec(4, 30, 16), Vec(28, 0, 16)));  // past the start extents
  EXPECT_EQ(path.count(), 0);
}

TEST_F(PathWorldTest, ABoxClosingTheCorridorAndOpeningIt) {
  Floor floor;
  floor.rect(1, 14, 31, 18);
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  ASSERT_TRUE(world.setAreaPath(&mesh, mesh.cell));
  const Vec from(4, 0, 16), to(28, 0, 16);
  ASSERT_TRUE(Find(from, to));
  EXPECT_NEAR(path.last().x, to.x, 0.01f);

  PathObstacle door;
  ASSERT_TRUE(door.set(Shape(Box(Vec(15, -1, 12), Vec(17, 3, 20))), world));
  ASSERT_TRUE(Eventually([&] { return Find(from, to) && path.last().x < 15; }));
  EXPECT_GT(path.last().x, 12);  // the reachable point closest to the target
  EXPECT_GT(mesh.obstacleTile.count(), 0);
  EXPECT_FALSE(Find(from, to, 1, false));

  door.del();
  EXPECT_EQ(door.world, nullptr);
  ASSERT_TRUE(Eventually([&] { return Find(from, to, 1, false) && path.last().x > 27.9f; }));
  EXPECT_EQ(mesh.obstacleTile.count(), 0);
}

// Waiting for the tiles: the request the first update makes is built and put in by the second,
// whatever the thread's pace, so the frames of a test driver meet the cut tile at the same one.
TEST_F(PathWorldTest, WaitingForTilesPutsThemInAtTheNextUpdate) {
  PathWorld::WaitForTiles = true;
  Floor floor;
  floor.rect(1, 14, 31, 18);
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  ASSERT_TRUE(world.setAreaPath(&mesh, mesh.cell));
  const Vec from(4, 0, 16), to(28, 0, 16);
  for (Int round = 0; round < 3; ++round) {
    PathObstacle door;
    ASSERT_TRUE(door.set(Shape(Box(Vec(15, -1, 12), Vec(17, 3, 20))), world));
    world.update();
    world.update();
    EXPECT_GT(mesh.obstacleTile.count(), 0) << round;
    door.del();
    world.update();
    world.update();
    EXPECT_EQ(mesh.obstacleTile.count(), 0) << round;
  }
  ASSERT_TRUE(Find(from, to, 1, false));
  PathWorld::WaitForTiles = false;
}

TEST_F(PathWorldTest, ATileSetUnderAnObstacleIsCutAtOnce) {
  PathObstacle door;
  ASSERT_TRUE(door.set(Shape(Box(Vec(15, -1, 12), Vec(17, 3, 20))), world));
  EXPECT_EQ(world.dirty.count(), 0);  // no tile under it yet
  Floor floor;
  floor.rect(1, 14, 31, 18);
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  ASSERT_TRUE(world.setAreaPath(&mesh, mesh.cell));
  EXPECT_GT(mesh.obstacleTile.count(), 0);
  EXPECT_FALSE(Find(Vec(4, 0, 16), Vec(28, 0, 16), 1, false));
}

TEST_F(PathWorldTest, ClosingAndOpeningTwiceQueuesOneRequestPerTile) {
  Floor floor;
  floor.rect(1, 14, 31, 18);
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  ASSERT_TRUE(world.setAreaPath(&mesh, mesh.cell));
  world.thread.pause();
  const Shape shut(Box(Vec(15, -1, 12), Vec(17, 3, 20)));
  PathObstacle door;
  for (Int i = 0; i < 2; ++i) {
    ASSERT_TRUE(door.set(shut, world));
    door.del();
  }
  EXPECT_EQ(world.dirty.count(), 1);
  world.update();
  EXPECT_EQ(world.dirty.count(), 0);
  EXPECT_EQ(Requests(), 1);
  // A change while the request waits refreshes it in place.
  ASSERT_TRUE(door.set(shut, world));
  world.update();
  {
    SyncLocker locker(world.lock);
    ASSERT_EQ(world.requests.count(), 1);
    EXPECT_EQ(world.requests[0].obstacles.count(), 1);
  }
  world.thread.resume();
  ASSERT_TRUE(Eventually([&] { return Requests() == 0 && mesh.obstacleTile.count() > 0; }));
}

TEST_F(PathWorldTest, AnEdgeAcrossTwoAreasMarksBoth) {
  Floor left, right;
  left.rect(1, 14, 32, 18);
  right.rect(32, 14, 63, 18);
  PathMesh a, b;
  ASSERT_TRUE(left.build(a, VecI2(0, 0)));
  ASSERT_TRUE(right.build(b, VecI2(1, 0)));
  ASSERT_TRUE(world.setAreaPath(&a, a.cell));
  ASSERT_TRUE(world.setAreaPath(&b, b.cell));
  world.thread.pause();
  struct Case {
    const char *name;
    Edge edge;
    Int marked;
  } cases[] = {
      {"across the border", Edge(Vec(30, 0, 16), Vec(34, 0, 16)), 2},
      {"inside the first", Edge(Vec(10, 0, 15), Vec(12, 0, 17)), 1},
      {"above both", Edge(Vec(10, 9, 16), Vec(50, 9, 16)), 0},
      {"in an area without a tile", Edge(Vec(10, 0, 40), Vec(50, 0, 40)), 0},
  };
  for (const Case &c : cases) {
    world.dirty.clear();
    PathObstacle bar;
    ASSERT_TRUE(bar.set(Shape(c.edge), world)) << c.name;
    EXPECT_EQ(world.dirty.count(), c.marked) << c.name;
    world.dirty.clear();
    bar.del();
  }
  world.dirty.clear();
  world.thread.resume();
}

TEST_F(PathWorldTest, ObstacleHandles) {
  PathObstacle o;
  EXPECT_TRUE(o.set(Shape(), world));  // the empty shape is no obstacle
  EXPECT_EQ(o.world, nullptr);
  EXPECT_FALSE(o.set(Shape(Circle(1, Vec2(0, 0))), world));
  EXPECT_EQ(o.world, nullptr);
  ASSERT_TRUE(o.set(Shape(Ball(1, Vec(4, 0, 4))), world));
  EXPECT_EQ(world.obstacles.count(), 1);
  ASSERT_TRUE(o.set(Shape(Ball(2, Vec(4, 0, 4))), world));  // changed in place
  EXPECT_EQ(world.obstacles.count(), 1);
  EXPECT_FLOAT_EQ(o.element->ball.r, 2);
  EXPECT_FALSE(o.set(Shape(Plane(Vec(0, 0, 0), Vec(0, 1, 0))), world));  // a refused kind removes it
  EXPECT_EQ(world.obstacles.count(), 0);
  EXPECT_EQ(o.world, nullptr);

  PathWorld other;
  ASSERT_TRUE(other.init(32));
  ASSERT_TRUE(o.set(Shape(Vec(1, 0, 1)), world));
  ASSERT_TRUE(o.set(Shape(Vec(1, 0, 1)), other));  // moves over
  EXPECT_EQ(world.obstacles.count(), 0);
  EXPECT_EQ(other.obstacles.count(), 1);
  other.del();  // the element is gone with the world's obstacles
  EXPECT_FALSE(o.set(Shape(Vec(2, 0, 2)), other));
  EXPECT_EQ(o.world, nullptr);
}

TEST_F(PathWorldTest, SettingTiles) {
  Floor floor;
  floor.rect(1, 14, 31, 18);
  PathMesh mesh, second;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  ASSERT_TRUE(floor.build(second, VecI2(0, 0)));
  ASSERT_TRUE(world.setAreaPath(&mesh, mesh.cell));
  EXPECT_EQ(mesh.world, &world);
  EXPECT_TRUE(world.setAreaPath(&mesh, mesh.cell));  // again: nothing changes
  EXPECT_EQ(world.tileMesh(VecI2(0, 0)), &mesh);

  // Another mesh at the cell takes the tile over.
  ASSERT_TRUE(world.setAreaPath(&second, VecI2(0, 0)));
  EXPECT_EQ(mesh.world, nullptr);
  EXPECT_EQ(world.tileMesh(VecI2(0, 0)), &second);

  // A mesh of another cell is refused after the tile there went.
  Floor next;
  next.rect(33, 14, 63, 18);
  PathMesh far;
  ASSERT_TRUE(next.build(far, VecI2(1, 0)));
  EXPECT_FALSE(world.setAreaPath(&far, VecI2(0, 0)));
  EXPECT_EQ(world.tileMesh(VecI2(0, 0)), nullptr);
  EXPECT_EQ(second.world, nullptr);
  EXPECT_EQ(far.world, nullptr);
  ASSERT_TRUE(world.setAreaPath(&mesh, VecI2(0, 0)));

  // Moving into another world and deleting the mesh leave no tile behind.
  PathWorld other;
  ASSERT_TRUE(other.init(32));
  mesh.setWorld(&other);
  EXPECT_EQ(world.tileMesh(VecI2(0, 0)), nullptr);
  EXPECT_EQ(other.tileMesh(VecI2(0, 0)), &mesh);
  EXPECT_TRUE(other.find(Vec(4, 0, 16), Vec(28, 0, 16), path));
  mesh.del();
  EXPECT_EQ(other.tiles(), 0);
  EXPECT_FALSE(other.find(Vec(4, 0, 16), Vec(28, 0, 16), path));

  // A world torn down lets its meshes go.
  ASSERT_TRUE(world.setAreaPath(&second, VecI2(0, 0)));
  ASSERT_TRUE(world.init(32));
  EXPECT_EQ(second.world, nullptr);
  EXPECT_EQ(world.tiles(), 0);
}

TEST_F(PathWorldTest, ALoadedMeshWorksLikeTheBuiltOne) {
  Floor floor;
  floor.rect(33, 14, 63, 18);
  PathMesh built;
  ASSERT_TRUE(floor.build(built, VecI2(1, 0)));
  File f;
  f.writeMem();
  ASSERT_TRUE(built.save(f));
  f.pos(0);
  PathMesh loaded;
  ASSERT_TRUE(loaded.load(f));
  ASSERT_TRUE(world.setAreaPath(&loaded, VecI2(1, 0)));
  EXPECT_TRUE(Find(Vec(36, 0, 16), Vec(60, 0, 16), 1, false));
  // The obstacle cut unpacks the stored heightfield.
  PathObstacle door;
  ASSERT_TRUE(door.set(Shape(Box(Vec(47, -1, 12), Vec(49, 3, 20))), world));
  ASSERT_TRUE(Eventually([&] { return !Find(Vec(36, 0, 16), Vec(60, 0, 16), 1, false); }));
  EXPECT_TRUE(loaded.hasHeightfield());
}
}  // namespace
}  // namespace Ko

namespace Ko {
namespace {
// A rebuild made for what a mesh held before it was emptied and built again must not replace
// the tile of its new contents, even though the mesh keeps its address and cell.
TEST_F(PathWorldTest, ARebuildForEarlierContentsIsDropped) {
  Floor floor;
  floor.rect(1, 14, 31, 18);
  PathMesh mesh;
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  ASSERT_TRUE(world.setAreaPath(&mesh, mesh.cell));
  const Shape shut(Box(Vec(15, -1, 12), Vec(17, 3, 20)));
  PathObstacle first;
  ASSERT_TRUE(first.set(shut, world));
  world.thread.pause();
  first.del();
  world.update();  // a request for the open corridor
  ASSERT_EQ(Requests(), 1);

  mesh.del();
  PathObstacle second;
  ASSERT_TRUE(second.set(shut, world));
  ASSERT_TRUE(floor.build(mesh, VecI2(0, 0)));
  ASSERT_TRUE(world.setAreaPath(&mesh, mesh.cell));  // cut at once
  ASSERT_GT(mesh.obstacleTile.count(), 0);

  world.thread.resume();
  for (Int i = 0; i < 4000; ++i) {
    {
      SyncLocker locker(world.lock);
      if (world.results.count()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  world.update();
  EXPECT_GT(mesh.obstacleTile.count(), 0);
  EXPECT_FALSE(Find(Vec(4, 0, 16), Vec(28, 0, 16), 1, false));
}
}  // namespace
}  // namespace Ko
