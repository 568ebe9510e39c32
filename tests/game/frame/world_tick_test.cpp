#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/math/solids.h"
#include "engine/physics/physics.h"
#include "game/characters/character.h"
#include "game/base/game_hooks.h"
#include "game/base/mode.h"
#include "play_fixture.h"
#include "game/characters/stuck_characters.h"
#include "game/content/special_guests.h"
#include "game/script/scripted_event.h"
#include "game/world/map/route_graph.h"
#include "game/world/map/transport.h"

namespace {
using namespace Ko;
using PlayTest::Call;
using PlayTest::calls;
using Workers = PlayTest::Pieces<1>;
using Guests = PlayTest::Pieces<2>;
using Tiles = PlayTest::Pieces<3>;
using Doors = PlayTest::Pieces<4>;
using Animals = PlayTest::Pieces<5>;

constexpr Int kAdvertGuests = 100;

// The tavern ticks so far, read off the advert Arm hires: its timer is always run out, so each
// tick of the tavern calls one of its guests (none comes: there is no body to make one from).
int TavernTicks() { return kAdvertGuests - tavernState.adverts[0].guestsLeft; }

// A game object of the world whose update notes how many tavern ticks ran before it.
class TickWitness final : public Game::Obj {
 public:
  void create(const Object &) override {}
  void pos(const Vec &) override {}
  Vec pos() override { return Vec(); }
  void matrix(const Matrix &) override {}
  Matrix matrix() override { return Matrix(); }
  Bool update() override {
    Call("update after " + std::to_string(TavernTicks()));
    return true;
  }
  UInt drawPrepare() override { return 0; }
};

class WorldTick : public PlayTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    Arm();
  }
  void TearDown() override {
    for (void (*clear)() : {Workers::clear, Guests::clear, Tiles::clear, Doors::clear, Animals::clear}) clear();
    transports.clear();
    tavernState.adverts.clear();
    scenario.residents.clear();
    PlayTest::PlayFixture::TearDown();
  }
  static int Count(const std::string &what) { return int(std::count(calls.begin(), calls.end(), what)); }
  // The steps with countdowns of their own, each due: one that runs starts its countdown again,
  // and the stuck list lets go of an entry whose character is gone. The tavern's tick counter
  // starts again.
  static void Arm() {
    specialGuestTimer.arrivalIn = -1;
    eventManager.nextPickIn = -1;
    stuckCharacters.clear();
    stuckCharacters.entries.getOrCreate(UID(1, 2, 3, 4));
    tavernState.adverts.clear();
    Advert &advert = tavernState.adverts.New();
    advert.guestsLeft = kAdvertGuests;
    advert.interval = advert.timer = -1;
  }
  static bool SpecialGuestsRan() { return specialGuestTimer.arrivalIn >= 0; }
  static bool EventsRan() { return eventManager.nextPickIn >= 0; }
  static bool StuckRan() { return stuckCharacters.entries.count() == 0; }
  static void Tick(std::initializer_list<Byte> keys) {
    PlayTest::Push(keys);
    worldTick();
    PlayTest::ReleaseAll();
  }
  PlayTest::TestClock time;
};

TEST_F(WorldTick, SpaceStopsTheClockInTheSameFrameAndPlaysItInTheSameFrame) {
  TickWitness witness;
  GameStateHooks &h = gameStateHooks;
  h.gameObjects.count = [] { return Int(1); };
  static TickWitness *seen;
  seen = &witness;
  h.gameObjects.at = [](Int i) -> Game::Obj * { return i == 0 ? seen : nullptr; };
  gameClock.speed = 1;
  Tick({KEY_SPACE});
  EXPECT_EQ(gameClock.speed, 0);
  EXPECT_EQ(Time.speed(), 0);
  EXPECT_EQ(TavernTicks(), 1);  // only the step that always runs
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(SpecialGuestsRan());
  EXPECT_FALSE(EventsRan());
  EXPECT_TRUE(StuckRan());
  EXPECT_EQ(gameClock.totalHours, 0);

  calls.clear();
  Arm();
  Tick({});  // stopped: only the steps with timers of their own
  EXPECT_EQ(TavernTicks(), 1);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(SpecialGuestsRan());
  EXPECT_EQ(gameClock.frameHours, 0);

  calls.clear();
  Arm();
  Tick({KEY_SPACE});
  EXPECT_EQ(gameClock.speed, 1);
  EXPECT_EQ(Time.speed(), 1);
  // Before and after the simulation.
  EXPECT_EQ(TavernTicks(), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"update after 1"}));
  EXPECT_TRUE(SpecialGuestsRan());
  EXPECT_TRUE(EventsRan());
  time.frames(1);  // game time flows again from the next frame
  Tick({});
  EXPECT_GT(gameClock.totalHours, 0);
  // Space on a running clock stops it through the HUD's stop, before anything of the tick runs.
  calls.clear();
  Arm();
  Tick({KEY_SPACE});
  EXPECT_EQ(gameClock.speed, 0);
  EXPECT_EQ(Time.speed(), 0);
  EXPECT_FALSE(SpecialGuestsRan());
  h.gameObjects = ObjList();
}

TEST_F(WorldTick, AFlaggedWorkerAndGuestUpdateOnceMoreThenGo) {
  GameStateHooks &h = gameStateHooks;
  Workers::fill(h.workers, "w", 3);
  Workers::withFlags(h.workers);
  Guests::fill(h.guests, "g", 3);
  Guests::withFlags(h.guests);
  Workers::flagged[1] = true;
  Guests::flagged[0] = Guests::flagged[2] = true;
  Workers::items[0]->keep = false;  // an update's answer does not remove a worker
  worldTick();
  std::vector<std::string> order;
  for (const std::string &c : calls)
    if (c[0] == 'w' || c[0] == 'g') order.push_back(c);
  EXPECT_EQ(order, (std::vector<std::string>{"w2.update", "w1.update", "w1.removed", "w0.update", "g2.update",
                                             "g2.removed", "g1.update", "g0.update", "g0.removed"}));
  ASSERT_EQ(Workers::items.size(), 2u);
  EXPECT_EQ(Workers::items[0]->name, "w0");
  EXPECT_EQ(Workers::items[1]->name, "w2");
  ASSERT_EQ(Guests::items.size(), 1u);
  EXPECT_EQ(Guests::items[0]->name, "g1");
}

TEST_F(WorldTick, TilesAndAnimalsGoWhenTheirUpdateFailsDoorsNever) {
  GameStateHooks &h = gameStateHooks;
  Tiles::fill(h.floorTiles, "t", 2);
  Doors::fill(h.doors, "d", 2);
  Animals::fill(h.animals, "a", 2);
  Tiles::items[1]->keep = false;
  Doors::items[0]->keep = Doors::items[1]->keep = false;
  Animals::items[0]->keep = false;
  worldTick();
  EXPECT_EQ(Tiles::items.size(), 1u);
  EXPECT_EQ(Doors::items.size(), 2u);
  ASSERT_EQ(Animals::items.size(), 1u);
  EXPECT_EQ(Animals::items[0]->name, "a1");
  // While the clock stands none of them runs.
  calls.clear();
  gameClock.speed = 0;
  worldTick();
  EXPECT_EQ(Count("t0.update") + Count("d0.update") + Count("a1.update"), 0);
}

// Transports 0 and 3 are under way to a far node; 1 and 2 have used up their routes, and a
// random caravan is done once it arrives. A walk from the first would skip the one after a removal.
TEST_F(WorldTick, ATransportUnderWayNeverReachesItsUpdateAndEveryArrivedOneGoes) {
  RouteNode far;
  far.position = Vec2(100, 100);
  Transport *underWay[2] = {};
  for (int i = 0; i < 4; ++i) {
    Transport &t = transports.New();
    t.kind = Transport::RANDOM;
    if (i == 0 || i == 3) {
      t.route.add(&far);
      underWay[i / 3] = &t;
    }
  }
  worldTick();
  ASSERT_EQ(transports.count(), 2);
  EXPECT_EQ(&transports[0], underWay[0]);
  EXPECT_EQ(&transports[1], underWay[1]);
  EXPECT_EQ(underWay[0]->route.count(), 1);
}

// One body in one of the world's lists.
template <int Tag> struct One {
  static inline Game::Obj *body = nullptr;
  static void fill(ObjList &list, Game::Obj &o) {
    body = &o;
    list.count = [] { return Int(1); };
    list.at = [](Int i) -> Game::Obj * { return i == 0 ? body : nullptr; };
  }
};

TEST_F(WorldTick, FreezingReachesEveryCharacterAndAStoppedClockThawsNone) {
  Physics.create(u"Bin", 1, false);
  ASSERT_TRUE(Physics.created());
  Character worker, guest, animal;
  for (Character *c : {&worker, &guest, &animal}) c->controller.actor.create(Capsule(0.16f, 1.3f, Vec(0, 1, 0), Vec(0, 1, 0)), 1, nullptr, false);
  GameStateHooks &h = gameStateHooks;
  One<1>::fill(h.workers, worker);
  One<2>::fill(h.guests, guest);
  One<3>::fill(h.animals, animal);
  freezeCharacters();
  // Workers and guests made kinematic; the animal, still dynamic, put to sleep.
  EXPECT_TRUE(worker.controller.actor.kinematic());
  EXPECT_TRUE(guest.controller.actor.kinematic());
  EXPECT_FALSE(animal.controller.actor.kinematic());
  EXPECT_TRUE(animal.controller.actor.sleep());
  gameClock.speed = 0;
  unfreezeCharacters();
  EXPECT_TRUE(worker.controller.actor.kinematic());
  EXPECT_TRUE(animal.controller.actor.sleep());
  gameClock.speed = 1;
  unfreezeCharacters();
  EXPECT_FALSE(worker.controller.actor.kinematic());
  EXPECT_FALSE(guest.controller.actor.kinematic());
  EXPECT_FALSE(animal.controller.actor.sleep());
  h.workers = h.guests = h.animals = ObjList();
}
}  // namespace
