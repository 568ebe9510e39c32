// The editor world on the OpenGL device with the physics running, from the game's archive: the
// 64 areas of a new world with their terrain, group-31 part and path mesh, and where the world
// editor's brush goes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/mouse.h"
#include "engine/core/memory.h"
#include "engine/graphics/display.h"
#include "engine/graphics/mesh.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/gui.h"
#include "engine/graphics/renderer/renderer_fixtures.h"
#include "engine/io/pak_set.h"
#include "engine/physics/physics.h"
#include "engine/world/area_data.h"
#include "game/editor/editor_support.h"
#include "game/editor/editor_world.h"
#include "game/editor/editor_state.h"
#include "tests/game/gui/gui_test_support.h"

namespace {
using namespace Ko;


class EditorWorldOnGl : public Test::GlRenderer {
 protected:
  void SetUp() override {
    Paks.addExeResources();
    open(96, 64);
    if (HasFatalFailure()) return;
    folder_ = std::make_unique<GuiTest::CurrentFolder>();
    ASSERT_TRUE(Paks.addFile(String(KO_PROJECT_PAK)));
    Physics.create(u"Bin", 1, false);
    worldMode_ = Game::TheWorld.mode;
    worldRange_ = Game::TheWorld.viewRange;
  }
  void TearDown() override {
    GUI.litObject = nullptr;
    Mouse.position = Vec2();
    // The areas' meshes and actors go before the device and the physics do.
    Game::TheWorld.del();
    Game::TheWorld.setMode(worldMode_);
    Game::TheWorld.setViewRange(worldRange_);
    editorWorld.del();
    editorWorld.areaRequests.clear();
    Physics.del();
    folder_.reset();
    GlRenderer::TearDown();
    Paks.del();
  }

 private:
  std::unique_ptr<GuiTest::CurrentFolder> folder_;
  Int worldMode_ = 0;
  Flt worldRange_ = 100;
};

TEST_F(EditorWorldOnGl, CreateGivesSixtyFourAreasEachWithItsTerrainPartAndPathMesh) {
  editorWorld.create();
  // The world's update started a step of the frame's length: what was set on the actors
  // meanwhile applies once it ends.
  Physics.stopSimulation();
  Game::World &w = Game::TheWorld;
  ASSERT_TRUE(w.is());
  EXPECT_EQ(w.mode, 2);
  EXPECT_EQ(w.settings.heightmapRes, 17);
  EXPECT_FLOAT_EQ(w.settings.areaSize, 16);
  EXPECT_EQ(editorWorld.heightmaps.count(), 64);
  EXPECT_EQ(editorWorld.pathMeshes.count(), 64);
  EXPECT_EQ(editorWorld.areaRequests.count(), 64);
  Box all;
  Bool first = true;
  for (Int x = -4; x < 4; ++x)
    for (Int z = -4; z < 4; ++z) {
      const VecI2 cell(x, z);
      SCOPED_TRACE(String8(Game::World::CellName(cell))());
      const Heightmap *h = editorWorld.heightmaps.find(cell);
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(h->height.w(), 17);
      Game::Area *a = w.findArea(cell);
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->state, Game::Area::ACTIVE);
      Game::Area::Data *d = a->currentData();
      ASSERT_NE(d, nullptr);
      ASSERT_NE(d->mesh, nullptr);
      ASSERT_EQ(d->mesh->meshes.count(), 1);
      EXPECT_EQ(d->body.parts.count(), 1);
      ASSERT_TRUE(d->bodyActor.is());
      EXPECT_EQ(d->bodyActor.group(), EditorTerrainGroup);
      EXPECT_NE(editorWorld.pathWorld.tileMesh(cell), nullptr);
      Box b;
      ASSERT_TRUE(d->mesh->meshes[0]->lod0.getBox(b));
      // Each area's terrain lies over its own 16 units.
      EXPECT_NEAR(b.min.x, x * 16.0f, 1e-3f);
      EXPECT_NEAR(b.max.x, x * 16.0f + 16, 1e-3f);
      EXPECT_NEAR(b.min.z, z * 16.0f, 1e-3f);
      EXPECT_NEAR(b.max.z, z * 16.0f + 16, 1e-3f);
      EXPECT_NEAR(b.max.y, 0, 1e-3f);
      if (first) all = b;
      else all |= b;
      first = false;
    }
  EXPECT_NEAR(all.min.x, -64, 1e-3f);
  EXPECT_NEAR(all.max.x, 64, 1e-3f);
  EXPECT_NEAR(all.min.z, -64, 1e-3f);
  EXPECT_NEAR(all.max.z, 64, 1e-3f);
  EXPECT_EQ(editorWorld.pathWorld.tileMesh(VecI2(4, 0)), nullptr);
  EXPECT_EQ(w.findArea(VecI2(4, 0)), nullptr);

  // A second build asks for its areas on top of the first's and reuses the heightmaps.
  editorWorld.create();
  EXPECT_EQ(editorWorld.areaRequests.count(), 128);
  EXPECT_EQ(editorWorld.heightmaps.count(), 64);
  EXPECT_EQ(editorWorld.pathMeshes.count(), 64);
  Game::Area *again = w.findArea(VecI2(-4, 3));
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->currentData(), nullptr);
  ASSERT_NE(again->currentData()->mesh, nullptr);
  EXPECT_EQ(again->currentData()->mesh->meshes.count(), 1);
}

// The brush goes where the mouse's ray meets the terrain, and nowhere while a window is under the
// mouse or the ray misses.
TEST_F(EditorWorldOnGl, TheBrushIsDrawnWhereTheMouseRayMeetsTheTerrainNotOverAWindow) {
  editorWorld.create();
  // The marker's decal is placed at the point before it is drawn; this one means no brush.
  const Vec none(-100, -100, -100);
  const Vec &at = groundMarker.decal.matrix.pos;
  groundMarker.decal.matrix.pos = none;
  Camera cam;
  cam.setFromAt(VecD(3, 30, 5), Vec(0, -30, 1));
  cam.set();
  Mouse.position = D.viewCenter;
  drawEditorBrush();
  ASSERT_NE(at, none);
  EXPECT_NEAR(at.y, 0, 1e-3f);
  EXPECT_NEAR(at.x, 3, 0.05f);
  EXPECT_NEAR(at.z, 6, 0.05f);

  Button over;
  GUI.litObject = &over;
  groundMarker.decal.matrix.pos = none;
  drawEditorBrush();
  EXPECT_EQ(at, none);
  GUI.litObject = nullptr;

  // Past the terrain's edge the ray meets nothing.
  cam.setFromAt(VecD(100, 30, 100), Vec(0, -30, 1));
  cam.set();
  groundMarker.decal.matrix.pos = none;
  drawEditorBrush();
  EXPECT_EQ(at, none);
}
}  // namespace

namespace {
// A new world and its shut-down leave no block behind: the game's leak report at its end counts
// every one still held.
TEST_F(EditorWorldOnGl, ANewWorldGivesBackEveryBlockWhenTheWorldAndTheEditorShut) {
  // The first one fills the caches it reads; the second must give back all it takes.
  Int after[2] = {};
  for (Int &left : after) {
    editorWorld.create();
    Physics.stopSimulation();
    Game::TheWorld.del();
    editorWorld.del();
    left = MemBlocks();
  }
  EXPECT_EQ(after[1], after[0]);
}
}  // namespace
