// Wandering guests: exhibits weigh by their interest, the outside walk keeps to exhibits outside
// every room, a visitor from elsewhere spreads the tavern's name at home, a stroll takes its
// spot away with it, and a dance needs a free tile of a room weighed by its size.
#include <gtest/gtest.h>

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/virtual_target.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/world/local_map.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

class Wandering : public ::testing::Test {
 protected:
  void SetUp() override {
    gameClock.frameTime = FixtureTavern::FrameSeconds;
    virtualTargets.clear();
    Resident &r = *scenario.residents.getOrCreate(String(u"wanderer"));
    r.key = u"wanderer";
    r.nation = u"sambria";
    r.homePlace = u"mill";
    Location &mill = scenario.localMap.locations.New();
    mill.key = u"mill";
    Random.seed(UID(7, 8, 9, 10));
  }
  void TearDown() override {
    virtualTargets.clear();
    ObjectGroups::clear();
    scenario.localMap.clear();
    scenario.residents.removeKey(String(u"wanderer"));
    gameClock.frameTime = 0;
  }
  GameObject &Exhibit(const Vec &at, const char16_t *group = u"Exhibits") {
    GameObject &o = tavern.object(at, {group});
    o.capacity = 4;
    return o;
  }
  Guest &Bound(const Vec &at) {
    Guest &g = tavern.guest(at);
    g.resident = scenario.residents.find(String(u"wanderer"));
    g.residentKey = u"wanderer";
    return g;
  }
  // A room anyone may enter by its door, its tiles standing on their cells.
  Room &OpenRoom(Int x0, Int z0, Int x1, Int z1) {
    Room &r = tavern.room(-1, x0, z0, x1, z1);
    for (Int i = 0; i < r.cells.count(); ++i) FloorTiles.find(r.cells[i])->placement.pos = r.cells[i].pos();
    tavern.door(CellKey(x0, 0, z0), CellKey(x0 - 2, 0, z0));
    return r;
  }
  // A solid ball of an object around the point.
  GameObject &Obstacle(const Vec &at) {
    GameObject &o = tavern.object(at, {u"clutter"});
    o.actor.create(Ball(0.3f, Vec()), 1, nullptr, true);
    o.actor.pos(at).group(GROUP_FURNITURE).obj(static_cast<Game::Obj *>(&o));
    return o;
  }
  // The kind begun for the guest with the text; the target it chose, null when it did not start.
  static TulObject *Begin(Guest &g, const char16_t *key, const char16_t *text = u"") {
    Action &a = g.ai.pushAction();
    a.setup(*findAction(String(key)), g);
    a.extra.text = text;
    TulObject *chosen = a.start(true) ? a.target.get() : nullptr;
    g.ai.actions.clear();
    return chosen;
  }
  // Started, at its target, run to its end.
  static Action &Run(Guest &g, const char16_t *key, Bool &started) {
    Action &a = Ko::Test::StartAction(g, key, started);
    if (!started) return a;
    a.arrived = 1;
    for (Int i = 0; i < 500 && a.update(); ++i) {
    }
    return a;
  }

  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern;
};

TEST_F(Wandering, AnExhibitWeighsItsInterestAsAWholeNumber) {
  // No interest at all is never seen while another has some.
  GameObject &dull = Exhibit(Vec(20, 0, 20));
  dull.var(String(u"interest")).set(0.0f);
  GameObject &plain = Exhibit(Vec(24, 0, 20));
  Guest &g = Bound(Vec(10, 0, 10));
  for (Int i = 0; i < 200; ++i) ASSERT_EQ(Begin(g, u"guestExplore"), &plain) << i;

  // 2.9 counts as 2 against 8.
  dull.var(String(u"interest")).set(2.9f);
  plain.var(String(u"interest")).set(8.0f);
  const Int n = 10000;
  Int dullChosen = 0;
  for (Int i = 0; i < n; ++i) dullChosen += Begin(g, u"guestExplore") == &dull;
  EXPECT_NEAR(Flt(dullChosen) / n, 0.2f, 0.015f);
}

TEST_F(Wandering, TheGroupComesFromTheTextAndTheOutsideWalkKeepsOutOfRooms) {
  OpenRoom(2, 2, 6, 6);
  GameObject &inside = Exhibit(Vec(4, 0, 4));
  GameObject &outside = Exhibit(Vec(20, 0, 20));
  GameObject &statue = Exhibit(Vec(24, 0, 24), u"statues");
  ASSERT_EQ(inside.room, roomIdAt(Vec(4, 0, 4)));
  ASSERT_EQ(outside.room, -1);
  Guest &g = Bound(Vec(10, 0, 10));
  Int sawInside = 0;
  for (Int i = 0; i < 100; ++i) {
    ASSERT_EQ(Begin(g, u"guestExploreOut"), &outside);
    sawInside += Begin(g, u"guestExplore") == &inside;
  }
  EXPECT_GT(sawInside, 0);
  EXPECT_EQ(Begin(g, u"guestExplore", u"statues"), &statue);
  EXPECT_EQ(Begin(g, u"guestExplore", u"noSuchGroup"), nullptr);

  // With every exhibit inside there is nothing to see outside.
  ObjectGroups::clear();
  ObjectGroups::add(inside);
  EXPECT_EQ(Begin(g, u"guestExploreOut"), nullptr);
}

TEST_F(Wandering, AVisitorFromElsewhereSpreadsTheTavernsNameAtHome) {
  struct Case {
    const char16_t *region;
    Flt factor, gained;
  } cases[] = {{u"Sambria", 1, 0}, {u"untermarch", 1, 1}, {u"", 2.5f, 2.5f}};
  Location &mill = *scenario.localMap.findLocation(String(u"mill"));
  for (const Case &c : cases) {
    SCOPED_TRACE(String8(String(c.region))());
    ObjectGroups::clear();
    GameObject &exhibit = Exhibit(Vec(20, 0, 20));
    exhibit.socialGroup = c.region;
    tavernState.exploreInfluenceFactor = c.factor;
    mill.influence = 10;
    Guest &g = Bound(Vec(10, 0, 10));
    Bool started = false;
    Action &a = Run(g, u"guestExplore", started);
    ASSERT_TRUE(started);
    EXPECT_TRUE(a.performed);
    EXPECT_FLOAT_EQ(mill.influence, 10 + c.gained);
  }
  tavernState.exploreInfluenceFactor = 1;

  // A home the map does not know gains nothing, and nothing breaks.
  scenario.residents.find(String(u"wanderer"))->homePlace = u"nowhere";
  Guest &g = Bound(Vec(10, 0, 10));
  Bool started = false;
  Run(g, u"guestExplore", started);
  EXPECT_TRUE(started);
  EXPECT_FLOAT_EQ(mill.influence, 12.5f);
}

TEST_F(Wandering, AStrollLeavesNoSpotBehindWhetherItEndsOrFails) {
  tavern.buildPaths();
  ASSERT_TRUE(tavern.pathsBuilt());
  OpenRoom(4, 4, 8, 8);
  for (const Bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    Guest &g = tavern.guest(Vec(12, 0, 12));
    Bool started = false;
    Action &a = Ko::Test::StartAction(g, u"guestExplorePlace", started);
    ASSERT_TRUE(started);
    ASSERT_EQ(virtualTargets.count(), 1);
    const VirtualTarget *spot = dynamic_cast<VirtualTarget *>(a.target.get());
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(roomIdAt(spot->pos()), roomIdAt(Vec(6, 0, 6)));
    if (fails) {
      a.fail(String(u"blocked"));
    } else {
      a.arrived = 1;
      while (a.update()) {
      }
    }
    EXPECT_EQ(virtualTargets.count(), 0);
    EXPECT_FALSE(a.target.valid());
    g.ai.actions.clear();
  }
}

TEST_F(Wandering, ARoomDancesByItsCellsPlusTenOnAFreeTile) {
  // 3 cells weigh 13 against 7 cells' 17.
  Room &small = OpenRoom(2, 2, 2, 6);
  OpenRoom(10, 2, 10, 14);
  ASSERT_EQ(small.area(), 3);
  Guest &g = Bound(Vec(20, 0, 20));
  const Int n = 10000;
  Int inSmall = 0;
  for (Int i = 0; i < n; ++i) {
    TulObject *tile = Begin(g, u"guestDance");
    ASSERT_NE(tile, nullptr);
    inSmall += tile->roomId() == small.id;
  }
  EXPECT_NEAR(Flt(inSmall) / n, 13.0f / 30, 0.015f);
}

TEST_F(Wandering, ADanceNeedsNothingWithinReachOfItsTile) {
  OpenRoom(2, 2, 2, 2);
  GameObject &table = Obstacle(Vec(2, 0.5f, 2.5f));
  Guest &g = Bound(Vec(20, 0, 20));
  EXPECT_EQ(Begin(g, u"guestDance"), nullptr);

  // Moved off the tile, the same table leaves room to dance.
  table.actor.pos(Vec(2, 0.5f, 4.5f));
  TulObject *tile = Begin(g, u"guestDance");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->pos(), Vec(2, 0, 2));

  Bool started = false;
  Action &a = Ko::Test::StartAction(g, u"guestDance", started);
  ASSERT_TRUE(started);
  a.arrived = 1;
  ASSERT_TRUE(a.update());
  EXPECT_NEAR(a.waitTimer, 15.0f, 0.01f);
}
}  // namespace
