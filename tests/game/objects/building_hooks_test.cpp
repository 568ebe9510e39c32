// The building parts in the game's frame: the world tick and the main stage reach the tiles,
// walls and pillars in their maps, and the build and 3D map modes rebuild and draw the roof.
#include <gtest/gtest.h>

#include "building_fixture.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"

namespace BuildingTest {
namespace {
class BuildingHooks : public BuildingWorld {
 protected:
  void SetUp() override {
    BuildingWorld::SetUp();
    gameStateHooks = GameStateHooks();
    roof.reset();
  }
  void TearDown() override {
    gameStateHooks = GameStateHooks();
    BuildingWorld::TearDown();
  }
};

TEST_F(BuildingHooks, TheBuildModesLeaveAndThe3DMapsEnterRebuildTheRoofAndTheirMainStageDrawsIt) {
  installBuildingHooks();
  FloorTiles(CellKey(0, 0, 0));
  setMode(4);
  EXPECT_EQ(roof.elements.count(), 0);
  modeBuild.tool = 6;
  setMode(1);  // leaving build mode
  EXPECT_EQ(roof.elements.count(), 1);
  FloorTiles(CellKey(2, 0, 0));
  modeMap3d.enter();
  EXPECT_EQ(roof.elements.count(), 2);

  // Each block queues its draw; the build mode's only while its roof tool is chosen.
  takeSolids();
  modeMap3d.drawPrepare();
  EXPECT_EQ(takeSolids().size(), 2u);
  modeBuild.drawPrepare();
  EXPECT_EQ(takeSolids().size(), 2u);
  modeBuild.tool = 1;
  modeBuild.drawPrepare();
  EXPECT_EQ(takeSolids().size(), 0u);
}
TEST_F(BuildingHooks, TheWorldTickRunsTheTilesAndWallsAndTheMainStageDrawsTheParts) {
  installBuildingHooks();
  TestMesh look;
  asset("part", &look.mesh);
  Object o;
  placing(o, object("part"), Matrix(Vec(1, 0, 0)));
  Wall &w = *Walls(CellKey(1, 0, 0));
  w.place(o, false);
  placing(o, object("part"), Matrix(Vec(0, 0, 0)));
  FloorTile &t = *FloorTiles(CellKey(0, 0, 0));
  t.place(o, false);
  Pilar &p = *Pillars(CellKey(1, 0, 1));
  p.create(o);

  PlayTest::TestClock clock(64);
  gameClock.speed = 1;
  worldTick();
  EXPECT_LT(w.buildTimer, 1.0f);
  EXPECT_LT(t.buildTimer, 1.0f);

  // In the build mode the new tile and wall show their own look; the pillar is drawn too.
  enterMode(4);
  Renderer.stage = 14;
  GameState::renderStage();
  EXPECT_EQ(takeSolids().size(), 3u);
  Renderer.stage = 0;
}
}  // namespace
}  // namespace BuildingTest
