// Pictures of the sandbox from the game state: the first frame shows the land's terrain, and a
// floor tile, a wall and a table put down each change the pixels where they stand and are what the
// mouse picks there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/app/mouse.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/physics/physics.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/frame/world_modes.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/wall.h"
#include "game/tavern/tavern_state.h"
#include "support/play_session.h"
#include "support/rendered_frame.h"

namespace {
using namespace Ko;

using Frame = Ko::Test::RenderedFrame;
using Ko::Test::CaptureFrame;

// The pixel under a world point; false when it is behind the camera or off the frame.
bool PixelOf(const Frame &f, const Vec &world, VecI2 &pixel) {
  Vec2 screen;
  if (!PosToScreen(world, screen)) return false;
  pixel = D.screenToPixelCentres(screen);
  return pixel.x >= 4 && pixel.y >= 4 && pixel.x < f.w - 4 && pixel.y < f.h - 4;
}

// The mean difference of the colour channels over a 9 x 9 box around the pixel.
double Change(const Frame &a, const Frame &b, const VecI2 &p) {
  double sum = 0;
  for (Int y = p.y - 4; y <= p.y + 4; ++y)
    for (Int x = p.x - 4; x <= p.x + 4; ++x) {
      const Color &u = a.at(x, y), &v = b.at(x, y);
      sum += std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b);
    }
  return sum / (81.0 * 3);
}

// What the mouse picks at the pixel, as the hover does.
template <typename T> T *PickedAt(const VecI2 &pixel) {
  Mouse.position = D.pixelToScreen(pixel);
  PhysHit hit;
  if (!pickRay(HoverGroups, hit) || !hit.obj) return nullptr;
  return dynamic_cast<T *>(hit.obj);
}

// The ground point under the centre of the screen, put on the grid of floor cells.
Vec CentreCell() {
  VecD from;
  Vec dir;
  ScreenToPosDir(Vec2(0, 0), from, dir);
  const double t = dir.y < -1e-3f ? -from.y / dir.y : 10;
  const Int x = Int(std::lround((from.x + dir.x * t) / 2)) * 2, z = Int(std::lround((from.z + dir.z * t) / 2)) * 2;
  return Vec(Flt(x), 0, Flt(z));
}

TEST(WorldPictures, TheTerrainShowsAndPlacedPartsChangeTheirPixelsAndArePicked) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 20\n"));

  // The land: at least two hue classes of 30 degrees each cover 5 % of the first frame.
  const Frame land = CaptureFrame();
  ASSERT_GT(land.w, 0);
  std::map<int, long> hues;
  for (const Color &c : land.pixels) {
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    if (hi - lo < 4) continue;  // grey has no hue
    double h;
    if (hi == c.r) h = std::fmod(60.0 * (c.g - c.b) / (hi - lo) + 360, 360);
    else if (hi == c.g) h = 60.0 * (c.b - c.r) / (hi - lo) + 120;
    else h = 60.0 * (c.r - c.g) / (hi - lo) + 240;
    ++hues[int(h / 30)];
  }
  int covering = 0;
  std::string seen;
  for (const auto &[bin, count] : hues) {
    const double share = double(count) / double(land.pixels.size());
    if (share >= 0.05) ++covering;
    seen += " " + std::to_string(bin * 30) + ":" + std::to_string(int(share * 100)) + "%";
  }
  EXPECT_GE(covering, 2) << "hue classes:" << seen;

  // A room of 2 x 2 cells under the screen's centre: its floor and walls.
  const Vec cell = CentreCell();
  setMode(4);
  Mode_build &build = modeBuild;
  build.freeBuild = true;
  build.roomId = 3;
  build.style = 1;
  build.stroke = false;
  for (Int dz = 0; dz < 4; dz += 2)
    for (Int dx = 0; dx < 4; dx += 2) {
      ASSERT_TRUE(build.canPlaceFloor(CellKey::fromPosition(cell + Vec(Flt(dx), 0, Flt(dz)))));
      build.placeFloorTile(cell + Vec(Flt(dx), 0, Flt(dz)));
    }
  setMode(1);
  ASSERT_EQ(FloorTiles.count(), 4);
  ASSERT_GT(Walls.count(), 0);
  // An hour of game time for the builders, then the clock stands again.
  ASSERT_TRUE(game.steps("script GameSpeed(4)\nwait hour 1 " + std::to_string(int(gameClock.hourOfDay) + 2) +
                         " 120\nscript GameSpeed(0)\nframes 10\n"));
  const Frame built = CaptureFrame();

  // The far cells are in view over the near walls.
  const Vec far = cell + Vec(2, 0, 2);
  VecI2 floor;
  ASSERT_TRUE(PixelOf(built, far + Vec(0.3f, 0, 0.3f), floor));
  EXPECT_GT(Change(land, built, floor), 8) << "the floor at " << floor.x << ", " << floor.y;
  FloorTile *tile = PickedAt<FloorTile>(floor);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(CellKey::fromPosition(static_cast<const TulObject *>(tile)->pos()), CellKey::fromPosition(far));

  // The wall across the far side, at the middle of its height.
  Wall *farWall = nullptr;
  for (Int i = 0; i < Walls.count(); ++i)
    if (Walls[i].pos().z > far.z && (!farWall || Walls[i].pos().x > farWall->pos().x)) farWall = &Walls[i];
  ASSERT_NE(farWall, nullptr);
  VecI2 wall;
  ASSERT_TRUE(PixelOf(built, farWall->pos() + Vec(0, 1, 0), wall));
  EXPECT_GT(Change(land, built, wall), 8) << "the wall at " << wall.x << ", " << wall.y;
  EXPECT_EQ(PickedAt<Wall>(wall), farWall);

  // A table of the catalogue on the far cell.
  const ObjectBase *entry = scenario.findFurniture(u"table");
  ASSERT_NE(entry, nullptr);
  ASSERT_TRUE(game.steps("script FurnitureCreate('table', " + std::to_string(far.x) + ", 0, " + std::to_string(far.z) +
                         ")\nframes 10\n"));
  GameObject *table = nullptr;
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (Equal(GameObjects[i].name(), String(u"table"))) table = &GameObjects[i];
  ASSERT_NE(table, nullptr);
  const Frame furnished = CaptureFrame();
  VecI2 top;
  ASSERT_TRUE(PixelOf(furnished, table->matrix().pos + Vec(0, 0.7f, 0), top));
  EXPECT_GT(Change(built, furnished, top), 8) << "the table at " << top.x << ", " << top.y;
  EXPECT_EQ(PickedAt<GameObject>(top), table);
}
}  // namespace
