// The world map mode: zooming with the wheel and the keys, panning within its bounds, the
// location under a click and the background it loads once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/base/modes.h"
#include "game/frame/world_modes.h"
#include "game/world/map/map_screen.h"
#include "game/world/map/transport.h"
#include "play_fixture.h"

namespace {
using namespace Ko;
using PlayTest::Call;
using PlayTest::calls;

class MapMode : public PlayTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    oldHalf_ = D.half;
    D.half = Vec2(16.0f / 9, 1);
    GUI.litObject = GUI.wheelObject = nullptr;
    mapActionRing.open = 0;
    mapActionRing.target.clear();
  }
  void TearDown() override {
    mapActionRing.open = 0;
    mapActionRing.target.clear();
    mapActionRing.actions.clear();
    mapActionRing.marketIcons.clear();
    transports.clear();
    scenario.localMap.locations.clear();
    GUI.litObject = GUI.wheelObject = nullptr;
    D.half = oldHalf_;
    PlayTest::PlayFixture::TearDown();
  }
  // One frame of the map with the wheel turned by that many steps.
  static void Frame(Mode_map &map, Flt wheel) {
    Mouse.wheel = Vec2(0, wheel);
    map.update();
    Mouse.wheel = Vec2();
    Mouse.clear();
  }

 private:
  Vec2 oldHalf_;
};

TEST_F(MapMode, TheWheelZoomsTowardsTheMouseBelowTheTopAndNeverWhenZoomingOut) {
  Mode_map map;
  EXPECT_EQ(map.zoom, 2.0f);
  Mouse.position = Vec2(0.4f, -0.32f);
  Frame(map, 1);
  EXPECT_NEAR(map.panX, -0.4f / 16, 1e-6f);
  EXPECT_NEAR(map.panY, 0.32f / 16, 1e-6f);
  EXPECT_NEAR(map.zoom, 2.2f, 1e-5f);

  // Zooming out keeps the view.
  Frame(map, -1);
  EXPECT_NEAR(map.panX, -0.4f / 16, 1e-6f);
  EXPECT_NEAR(map.zoom, 2.0f, 1e-5f);

  // At the top only the zoom changes, and it is held there.
  map.zoom = 8.5f;
  map.panX = map.panY = 0;
  Frame(map, 1);
  EXPECT_EQ(map.panX, 0);
  EXPECT_EQ(map.panY, 0);
  EXPECT_EQ(map.zoom, 8.5f);

  // Below the bottom the zoom is held too.
  map.zoom = 0.55f;
  Frame(map, -3);
  EXPECT_EQ(map.zoom, 0.5f);

  // A wheel over a list is the list's.
  GuiObj list;
  GUI.wheelObject = &list;
  map.zoom = 2;
  Frame(map, 1);
  EXPECT_EQ(map.zoom, 2.0f);
}

TEST_F(MapMode, TheZoomKeyMayPassTheTopWithinItsFrameAndTheNextFrameClampsIt) {
  PlayTest::TestClock clock(10);
  Mode_map map;
  map.zoom = 8.4f;
  PlayTest::Push({187});
  map.update();
  PlayTest::EndFrame();
  EXPECT_NEAR(map.zoom, 8.4f * 1.02f, 1e-3f);
  EXPECT_GT(map.zoom, 8.5f);
  PlayTest::ReleaseAll();
  map.update();
  EXPECT_EQ(map.zoom, 8.5f);
  PlayTest::Push({189});
  map.update();
  EXPECT_NEAR(map.zoom, 8.5f / 1.02f, 1e-3f);
  PlayTest::ReleaseAll();
}

TEST_F(MapMode, ThePanStaysWithinNineTenthsOfTheZoomedHalfScreen) {
  Mode_map map;
  const Vec2 drags[] = {Vec2(100, -100), Vec2(-250, 250), Vec2(0.5f, 0.25f)};
  for (const Vec2 &drag : drags) {
    map.panX = map.panY = 0;
    Mouse.push(MOUSE_MIDDLE);
    Mouse.delta = drag;
    map.update();
    Mouse.delta = Vec2();
    Mouse.release(MOUSE_MIDDLE);
    Mouse.clear();
    Flt w = 0.9f * map.zoom * D.half.x, h = 0.9f * map.zoom * D.half.y;
    EXPECT_NEAR(map.panX, std::clamp(drag.x, -w, w), 1e-5f);
    EXPECT_NEAR(map.panY, std::clamp(drag.y, -h, h), 1e-5f);
  }
}

TEST_F(MapMode, AReleaseOpensTheMenuOfTheEarliestLocationInReach) {
  Mode_map map;  // zoom 2: in reach within 0.1 of the mouse
  LocalMap &world = scenario.localMap;
  const struct {
    Vec2 at;
    Byte visible;
    bool quest;
  } places[] = {
      {Vec2(0.03f, 0), 1, false},  // 0.06 away on the screen
      {Vec2(0, 0.04f), 0, true},   // hidden, but holds a quest
      {Vec2(0.02f, 0.02f), 0, false},  // hidden: not clickable
      {Vec2(0.2f, 0), 1, false},   // 0.4 away
  };
  for (const auto &p : places) {
    Location &l = world.locations.New();
    l.mapPos = p.at;
    l.visible = p.visible;
    if (p.quest) l.questId.randomize();
    l.marked = 1;
  }
  Mouse.position = Vec2(0, 0);
  Mouse.push(MOUSE_LEFT);
  Mouse.clear();
  Mouse.release(MOUSE_LEFT);
  map.update();
  // Both in reach are taken from the last; the earliest keeps the menu.
  EXPECT_EQ(mapActionRing.target.pointer(), &world.locations[0]);
  EXPECT_EQ(world.locations[0].marked, 0);
  EXPECT_EQ(world.locations[1].marked, 0);
  EXPECT_EQ(world.locations[2].marked, 1);
  EXPECT_FALSE(Mouse.br(MOUSE_LEFT));  // eaten
  Mouse.clear();

  // Farther than the reach from every place: nothing opens.
  mapActionRing.open = 0;
  mapActionRing.target.clear();
  Mouse.position = Vec2(-0.5f, 0.5f);
  Mouse.push(MOUSE_LEFT);
  Mouse.clear();
  Mouse.release(MOUSE_LEFT);
  map.update();
  EXPECT_EQ(mapActionRing.target.pointer(), nullptr);
  Mouse.clear();
}

TEST_F(MapMode, EnteringTwiceLoadsTheBackgroundOnceAndSizesTheMapFromIt) {
  const std::string id = Ko::Platform::ToUtf8(AssetIds::Image::MapBackground.toText()());
  setMode(2);
  setMode(1);
  setMode(2);
  EXPECT_EQ(std::count(assets.asked.begin(), assets.asked.end(), id), 1);
  EXPECT_TRUE(scenario.localMap.background.is());
  EXPECT_EQ(scenario.localMap.size.y, 4.0f);
  EXPECT_EQ(scenario.localMap.size.x, 4.0f);  // the placeholder is square
  EXPECT_EQ(currentModeId(), 2);
}
}  // namespace

namespace {
TEST_F(MapMode, TheZoneLayerHighlightsTheZonesOfTheNearestKeyAndLeavesTheRestAsUsual) {
  Mode_map map;
  // The place, the caravan and the ring each leave a mark of their draw at the map's pan and zoom.
  Location &place = scenario.localMap.locations.New();
  place.visible = 1;
  place.mapPos = Vec2(0.1f, 0);
  Transport &caravan = transports.New();
  caravan.alwaysVisible = 1;
  caravan.position = Vec2(1, 1);  // away from the mouse
  mapActionRing.baseZoom = 1;
  auto restDrawn = [&] {
    place.screenPoint = Vec2(-9, -9);
    caravan.alpha = 0;
    mapActionRing.zoomRatio = 0;
    map.draw();
    return std::vector<bool>{std::fabs(place.screenPoint.x - 0.1f * map.zoom) < 1e-5f, caravan.alpha == 1,
                             mapActionRing.zoomRatio == map.zoom};
  };
  map.showZones = 1;
  // No zones: the rest is drawn as usual.
  EXPECT_EQ(restDrawn(), (std::vector<bool>{true, true, true}));

  LocalMap &world = scenario.localMap;
  for (const auto &[key, x] : {std::pair{u"iron", 0.01f}, std::pair{u"clay", 0.02f}, std::pair{u"iron", 0.5f}}) {
    Zone &z = world.zones.New();
    z.resource = key;
    z.position = Vec2(x, 0);
  }
  // A zone drawn with its area (highlighted) sets the alpha of its discs.
  auto lit = [&] {
    std::vector<bool> out;
    for (Int i = 0; i < world.zones.count(); ++i) out.push_back(world.zones[i].color.a == 11);
    return out;
  };
  Mouse.position = Vec2();
  EXPECT_EQ(restDrawn(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(lit(), (std::vector<bool>{true, false, true}));
  EXPECT_NEAR(world.zones[2].screenPos.x, 0.5f * map.zoom, 1e-5f);
  // Farther than 0.05 from the nearest: no highlight.
  for (Int i = 0; i < world.zones.count(); ++i) world.zones[i].color.a = 5;
  Mouse.position = Vec2(0.3f, 0.3f);
  map.draw();
  EXPECT_EQ(lit(), (std::vector<bool>{false, false, false}));
  world.zones.clear();
}
}  // namespace
