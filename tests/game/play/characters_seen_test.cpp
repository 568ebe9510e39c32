// The people and animals of a tavern a player built, seen on the real start-up: the played day's
// step file builds, furnishes and staffs the room, the tavern opens and its guests come, and a
// script lets a chicken in. Looking down into the room, the frame with its characters and the same
// frame with their bodies left out of the draw lists differ inside the screen rectangle of every
// character in view, and as many are drawn as are in view; a worker that flashes shows a white
// outline. At noon the room under its ceiling has the ambient light of the hour and, with two
// candle stands lit, reads; at night the stands light it well above the same frame with them put
// out. The wheel over the building zooms the camera by its factor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/mouse.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/physics/physics.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/world_mouse.h"
#include "game/characters/animal.h"
#include "game/characters/guest.h"
#include "game/objects/game_object.h"
#include "game/play/played_day.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "support/play_session.h"
#include "support/rendered_frame.h"
#include "support/resource_item.h"

namespace {
using namespace Ko;

using Frame = Ko::Test::RenderedFrame;
using Ko::Test::CaptureFrame;

// A rectangle of pixels, the upper bounds excluded.
struct PixelRect {
  Int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Int area() const { return Max(0, x1 - x0) * Max(0, y1 - y0); }
};

// The pixels the points cover on the screen; false when one is behind the camera.
Bool RectOf(const std::vector<Vec> &points, const Frame &f, PixelRect &r) {
  r = PixelRect{f.w, f.h, 0, 0};
  for (const Vec &p : points) {
    Vec2 screen;
    if (!PosToScreen(VecD(p), screen)) return false;
    const VecI2 px = D.screenToPixelCentres(screen);
    r.x0 = Min(r.x0, px.x), r.y0 = Min(r.y0, px.y), r.x1 = Max(r.x1, px.x + 1), r.y1 = Max(r.y1, px.y + 1);
  }
  return true;
}

// The box of a body as it stands: its mesh's box on the root.
std::vector<Vec> Corners(ChrBase &body) {
  const Mesh *mesh = static_cast<const Mesh *>(body.mesh.get());
  const Extent &e = mesh->extent;
  const Matrix &m = body.skeleton.root.matrix;
  std::vector<Vec> c;
  for (Int i = 0; i < 8; ++i)
    c.push_back(Vec(e.pos.x + (i & 1 ? e.ext.x : -e.ext.x), e.pos.y + (i & 2 ? e.ext.y : -e.ext.y),
                    e.pos.z + (i & 4 ? e.ext.z : -e.ext.z)) *
                m);
  return c;
}

// A body the camera sees only through a wall: a worker at the well behind the house.
bool BehindAWall(ChrBase &body) {
  Vec middle(0, 0, 0);
  for (const Vec &c : Corners(body)) middle += c / 8.0f;
  const Vec eye(ActiveCam.matrix.pos);
  PhysHit hit;
  return Physics.ray(eye, middle - eye, &hit, GroupMask(GROUP_WALL) | GroupMask(GROUP_STOREY_VISIBLE)) &&
         Dist(hit.pos, middle) > 0.25f;
}

// The pixels of the rectangle whose colour differs between the frames by more than a twentieth.
Int Changed(const Frame &a, const Frame &b, const PixelRect &r) {
  Int changed = 0;
  for (Int y = r.y0; y < r.y1; ++y)
    for (Int x = r.x0; x < r.x1; ++x) {
      const Color &u = a.at(x, y), &v = b.at(x, y);
      if (std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b) > 40) ++changed;
    }
  return changed;
}

// 0 to 255 over the rectangle.
double Mean(const Frame &f, const PixelRect &r) {
  double sum = 0;
  for (Int y = r.y0; y < r.y1; ++y)
    for (Int x = r.x0; x < r.x1; ++x) {
      const Color &c = f.at(x, y);
      sum += (c.r + c.g + c.b) / 3.0;
    }
  return r.area() ? sum / double(r.area()) : 0;
}

// The room the player built: the one with a door.
Room *Tavern() {
  for (Int i = 0; i < Rooms.count(); ++i)
    if (Rooms[i].id >= 0 && Rooms[i].hasDoor()) return &Rooms[i];
  return nullptr;
}

// The floor of the room on the screen, a quarter cell in from its walls.
PixelRect FloorRect(const Room &room, const Frame &f) {
  Vec lo(1e9f, 0, 1e9f), hi(-1e9f, 0, -1e9f);
  for (const CellKey &c : room.cells) {
    const Vec at = c.pos();
    lo.x = Min(lo.x, at.x), lo.z = Min(lo.z, at.z), hi.x = Max(hi.x, at.x), hi.z = Max(hi.z, at.z);
  }
  // Cells are 2 units wide about their keys' points.
  lo -= Vec(0.5f, 0, 0.5f), hi += Vec(0.5f, 0, 0.5f);
  PixelRect r;
  RectOf({Vec(lo.x, 0, lo.z), Vec(hi.x, 0, lo.z), Vec(lo.x, 0, hi.z), Vec(hi.x, 0, hi.z)}, f, r);
  r.x0 = Max(r.x0, Int(0)), r.y0 = Max(r.y0, Int(0)), r.x1 = Min(r.x1, f.w), r.y1 = Min(r.y1, f.h);
  return r;
}

// Every body of the tavern: workers, guests and animals.
std::vector<ChrBase *> Bodies() {
  std::vector<ChrBase *> all;
  for (Int i = 0; i < Workers.count(); ++i)
    if (!Workers[i].hidden) all.push_back(&Workers[i]);
  for (Int i = 0; i < Guests.count(); ++i)
    if (!Guests[i].hidden) all.push_back(&Guests[i]);
  for (Int i = 0; i < Animals.count(); ++i) all.push_back(&Animals[i]);
  return all;
}

TEST(CharactersSeen, EveryCharacterInViewIsDrawnAndTheRoomReadsByDayAndByItsLightsAtNight) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  const std::string setUp = PlayedDay::SetUp();
  ASSERT_FALSE(setUp.empty()) << "the played day's step file has no opening";
  std::string error;
  ASSERT_TRUE(game.steps(setUp, &error)) << error;
  Room *room = Tavern();
  ASSERT_NE(room, nullptr);
  const Vec centre = room->centre;
  // Open, at the fastest speed until guests sit in the room; a chicken walks in.
  ASSERT_TRUE(game.steps("click GUI_Hud openClose 1 30\nscript GameSpeed(4)\nscript SpawnChicken(" +
                             std::to_string(centre.x) + ", 0, " + std::to_string(centre.z) + ")\n",
                         &error))
      << error;
  auto guestsInside = [&] {
    Int n = 0;
    for (Int i = 0; i < Guests.count(); ++i) n += Guests[i].room == room->id;
    return n;
  };
  ASSERT_TRUE(game.until([&] { return guestsInside() >= 3; }, 20000)) << "guests inside: " << guestsInside();
  ASSERT_EQ(Animals.count(), 1);

  // Still, and seen from high above the room's middle.
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 5\n", &error)) << error;
  gameCamera.follow.clear();
  gameCamera.moving = 0;
  gameCameraView.at = VecD(centre.x, 0, centre.z);
  gameCameraView.pitch = -1.25f;
  gameCameraView.dist = 14;
  D.shadowMode = 0;  // the bodies' shadows stay out of both frames
  ASSERT_TRUE(game.steps("frames 5\n", &error)) << error;
  const Frame with = CaptureFrame();
  ASSERT_GT(with.w, 0);
  // The same frame with every body's mesh taken away.
  std::vector<ChrBase *> bodies = Bodies();
  std::vector<LinkedRef> meshes;
  for (ChrBase *b : bodies) {
    meshes.push_back(b->mesh);
    b->mesh.clear();
  }
  ASSERT_TRUE(game.steps("frames 2\n", &error)) << error;
  const Frame without = CaptureFrame();
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->mesh = meshes[i];
  D.shadowMode = 1;

  Int inView = 0, drawn = 0, guests = 0, workers = 0, animals = 0;
  std::string missing;
  Worker *shown = nullptr;
  PixelRect shownRect;
  for (ChrBase *b : bodies) {
    PixelRect r;
    if (!RectOf(Corners(*b), with, r) || r.x0 < 0 || r.y0 < 0 || r.x1 > with.w || r.y1 > with.h || r.area() < 100 ||
        BehindAWall(*b))
      continue;
    ++inView;
    // A body covers a good part of its box seen from above, however it stands.
    const Int changed = Changed(with, without, r);
    if (changed >= Max(Int(30), r.area() / 20)) {
      ++drawn;
      if (dynamic_cast<Guest *>(b)) ++guests;
      else if (Worker *w = dynamic_cast<Worker *>(b)) {
        ++workers;
        if (!shown) shown = w, shownRect = r;
      }
      else ++animals;
    } else {
      char line[300];
      const Vec at = b->pos();
      std::snprintf(line, sizeof line, " [%d %d %d %d: %d, %s at %.2f %.2f %.2f]", int(r.x0), int(r.y0), int(r.x1),
                    int(r.y1), int(changed), dynamic_cast<Guest *>(b) ? "guest" : dynamic_cast<Worker *>(b) ? "worker" : "animal",
                    double(at.x), double(at.y), double(at.z));
      missing += line;
    }
  }
  std::printf("characters in view %d, drawn %d (%d guests, %d workers, %d animals)\n", int(inView), int(drawn), int(guests),
              int(workers), int(animals));
  EXPECT_EQ(drawn, inView) << "not drawn:" << missing;
  EXPECT_GE(guests, 3);
  EXPECT_GE(workers, 1);
  EXPECT_EQ(animals, 1);

  // A worker picked out in a list flashes: a white outline round its body, which fades.
  ASSERT_NE(shown, nullptr);
  shown->flash = 3;
  ASSERT_TRUE(game.steps("frames 1\n", &error)) << error;
  const Frame flashed = CaptureFrame();
  shown->flash = 0;
  ASSERT_TRUE(game.steps("frames 1\n", &error)) << error;
  const Frame plain = CaptureFrame();
  PixelRect around{Max(Int(0), shownRect.x0 - 4), Max(Int(0), shownRect.y0 - 4), Min(with.w, shownRect.x1 + 4),
                   Min(with.h, shownRect.y1 + 4)};
  Int whiter = 0;
  for (Int y = around.y0; y < around.y1; ++y)
    for (Int x = around.x0; x < around.x1; ++x) {
      const Color &u = flashed.at(x, y), &v = plain.at(x, y);
      whiter += Min(u.r, Min(u.g, u.b)) >= 200 && Min(u.r, Min(u.g, u.b)) - Min(v.r, Min(v.g, v.b)) > 40;
    }
  EXPECT_GE(whiter, 20) << "the flashed worker's outline";

  // Two candle stands in the room, stocked with candles and lit.
  const Vec a = centre + Vec(-2, 0, -1), b = centre + Vec(2, 0, 1);
  ASSERT_TRUE(game.steps("script FurnitureCreate('light', " + std::to_string(a.x) + ", 0, " + std::to_string(a.z) +
                             ")\nscript FurnitureCreate('light', " + std::to_string(b.x) + ", 0, " + std::to_string(b.z) +
                             ")\nframes 3\n",
                         &error))
      << error;
  std::vector<GameObject *> lights;
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (Equal(GameObjects[i].name(), String(u"light"))) lights.push_back(&GameObjects[i]);
  ASSERT_EQ(lights.size(), 2u);
  for (GameObject *l : lights) {
    Storage *supply = l->storages.find(STORAGE_SUPPLY);
    ASSERT_NE(supply, nullptr);
    supply->items.New() = Ko::Test::ResourceItem(u"candle", 5);
  }
  auto lit = [&](Bool on) {
    for (GameObject *l : lights) l->switchedOn = on;
  };
  // The room's floor at the hour, with the lights lit or out, and with the sun's shadows or not.
  PixelRect floor;
  auto level = [&](Flt hour, Bool lights, Bool shadows) {
    gameClock.hourOfDay = hour;
    lit(lights);
    D.shadowMode = shadows;
    // A light that comes on fades in over a third of a second: 20 frames of the driver's clock.
    EXPECT_TRUE(game.steps("frames 20\n", &error)) << error;
    const Frame f = CaptureFrame();
    floor = FloorRect(*room, f);
    return Mean(f, floor);
  };
  const double noonDark = level(12, false, true), noonOpen = level(12, false, false), noonLit = level(12, true, true);
  const double nightLit = level(22, true, true), nightDark = level(22, false, true);
  D.shadowMode = 1;
  lit(true);
  ASSERT_GT(floor.area(), 10000);
  std::printf("room at noon %.1f of 255 (%.1f where the sun came in), %.1f with two lights; at night %.1f with them, %.1f "
              "without\n",
              noonDark, noonOpen, noonLit, nightLit, nightDark);
  // Under its ceiling the room has the noon ambient alone, grey 0.4 (gamma-encoded), where the open
  // room has the sun too, (1 - 0.4) x 1.
  auto linear = [](double v) { return GammaToLinear(Flt(v / 255)); };
  const double ambient = GammaToLinear(0.4f), sun = GammaToLinear(0.6f);
  EXPECT_NEAR(linear(noonDark) / linear(noonOpen), ambient / (ambient + sun), 0.03);
  // Lit, the furnished room reads by day and by night.
  EXPECT_GE(noonLit, 60);
  EXPECT_GE(nightLit, 35);
  EXPECT_GE(nightLit - nightDark, 15);

  // The wheel over the building: one notch away zooms in by 1.2, one towards zooms out again.
  gameCameraView.dist = 20;
  ASSERT_TRUE(game.steps("frames 2\nrclick world " + std::to_string(centre.x) + " " + std::to_string(centre.z) +
                             "\nframes 2\n",
                         &error))
      << error;
  const Flt before = Cam.dist;
  ASSERT_TRUE(game.steps("wheel 1\n", &error)) << error;
  EXPECT_NEAR(Cam.dist, before / 1.2f, 0.01f);
  ASSERT_TRUE(game.steps("wheel -1\n", &error)) << error;
  EXPECT_NEAR(Cam.dist, before, 0.01f);
}
}  // namespace
