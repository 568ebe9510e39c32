#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/math/solids.h"
#include "engine/physics/physics.h"
#include "game/ai/ai.h"
#include "game/characters/animal.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/tul_particles.h"
#include "game/base/game_hooks.h"
#include "game/base/mode.h"
#include "play_fixture.h"
#include "game/characters/stuck_characters.h"
#include "game/characters/worker_hooks.h"
#include "game/objects/game_object.h"
#include "game/content/special_guests.h"
#include "game/script/scripted_event.h"
#include "game/world/map/route_graph.h"
#include "game/world/map/transport.h"

namespace {
using namespace Ko;
using PlayTest::Call;
using PlayTest::calls;
using PlayTest::Recorded;

// An AI event of the game's guests that notes its guest's update under the guest's name, with
// the guests the list then holds: a drop between two updates is a removal in between.
class Noting : public AIEventsBase {
 public:
  Noting() : AIEventsBase(u"noting") {}
  void run(AI &ai) const override {
    Call(names[ai.owner] + ".update@" + std::to_string(::Guests.count()));
  }
  static inline std::map<const Character *, std::string> names;
};
const Noting noting;

::Guest &NotedGuest(const std::string &name) {
  ::Guest &g = ::Guests.New();
  g.ai.bindOwner(&g);
  g.ai.addEvent(noting);
  Noting::names[&g] = name;
  return g;
}

// An animal kind whose update answers as each animal's entry says; every update is noted.
class Answering : public AnimalBase {
 public:
  void setup(Animal &) const override {}
  Ko::Bool update(Animal &animal) const override {
    Call(names[&animal] + ".update");
    return keep[&animal];
  }
  static inline std::map<const Animal *, std::string> names;
  static inline std::map<const Animal *, bool> keep;
};
const Answering answering;

Animal &AnsweringAnimal(const std::string &name, bool keep) {
  Animal &a = ::Animals.New();
  a.kind = &answering;
  Answering::names[&a] = name;
  Answering::keep[&a] = keep;
  return a;
}

constexpr Int kAdvertGuests = 100;

// The tavern ticks so far, read off the advert Arm hires: its timer is always run out, so each
// tick of the tavern calls one of its guests (none comes: there is no body to make one from).
int TavernTicks() { return kAdvertGuests - tavernState.adverts[0].guestsLeft; }

// A game object of the world's list whose update notes how many tavern ticks ran before it. It
// answers false: game objects leave by the tavern's scheduled removals, never by their update.
class TickWitness final : public GameObject {
 public:
  Bool update() override {
    Call("update after " + std::to_string(TavernTicks()));
    return false;
  }
};

// The workers' names by address, for the removal's note: the worker has gone by then.
std::map<const Worker *, std::string> workerNames;

class WorldTick : public PlayTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    savedWorkerHooks_ = workerHooks;
    Arm();
  }
  void TearDown() override {
    ::FloorTiles.freeAll();
    PlayTest::Restore(::Workers);
    PlayTest::Restore(GameObjects);
    workerHooks = savedWorkerHooks_;
    workerNames.clear();
    ::Guests.clear();
    ::Animals.clear();
    ::Doors.clear();
    effectList.replaceClass<TulParticles>();
    Noting::names.clear();
    Answering::names.clear();
    Answering::keep.clear();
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
  WorkerHooks savedWorkerHooks_;
};

TEST_F(WorldTick, SpaceStopsTheClockInTheSameFrameAndPlaysItInTheSameFrame) {
  GameObjects.replaceClass<TickWitness>();
  GameObjects.New();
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
  EXPECT_EQ(GameObjects.count(), 1);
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
}

TEST_F(WorldTick, AFlaggedWorkerAndGuestUpdateOnceMoreThenGo) {
  PlayTest::FillRecording(::Workers, "w", 3);
  for (Int i = 0; i < 3; ++i) workerNames[&::Workers[i]] = Recorded(::Workers, i).name;
  ::Workers[1].removalPending = 1;
  Recorded(::Workers, 0).keep = false;  // an update's answer does not remove a worker
  // The windows hear of the worker that went.
  workerHooks.removed = [](const Worker *gone) { Call(workerNames[gone] + ".removed"); };
  ::Guest *g[3];
  for (int i = 0; i < 3; ++i) g[i] = &NotedGuest("g" + std::to_string(i));
  g[0]->removalPending = g[2]->removalPending = 1;
  worldTick();
  std::vector<std::string> order;
  for (const std::string &c : calls)
    if (c[0] == 'w' || c[0] == 'g') order.push_back(c);
  // g2 goes before g1's update, g0 after its own.
  EXPECT_EQ(order, (std::vector<std::string>{"w2.update", "w1.update", "w1.removed", "w0.update", "g2.update@3",
                                             "g1.update@2", "g0.update@2"}));
  ASSERT_EQ(::Workers.count(), 2);
  EXPECT_EQ(Recorded(::Workers, 0).name, "w0");
  EXPECT_EQ(Recorded(::Workers, 1).name, "w2");
  ASSERT_EQ(::Guests.count(), 1);
  EXPECT_EQ(&::Guests[0], g[1]);
}

TEST_F(WorldTick, AnimalsGoWhenTheirUpdateFailsDoorsAndTilesNever) {
  // A tile still under construction: its update runs its timer down.
  FloorTile &tile = *::FloorTiles(CellKey(0, 0, 0));
  tile.buildTimer = 1;
  Physics.create(u"Bin", 1, false);
  ASSERT_TRUE(Physics.created());
  // A door whose open request the update ends; a door's update never takes it away.
  for (Int id : {1, 2}) {
    Door &d = *::Doors.getOrCreate(id);
    d.actor.create(Box(Vec(-0.5f), Vec(0.5f)), 1, nullptr, false);
    d.openRequest = 1;
  }
  Animal *a[3];
  for (int i = 0; i < 3; ++i) a[i] = &AnsweringAnimal("a" + std::to_string(i), i == 1);
  gameClock.speed = 1;
  time.frames(1);
  worldTick();
  ASSERT_EQ(::FloorTiles.count(), 1);
  const Flt left = tile.buildTimer;
  EXPECT_LT(left, 1.0f);
  ASSERT_EQ(::Doors.count(), 2);
  EXPECT_EQ(::Doors[0].openRequest + ::Doors[1].openRequest, 0);
  // Each animal updated, the last first; those answering false went right after theirs.
  std::vector<std::string> order;
  for (const std::string &c : calls)
    if (c[0] == 'a') order.push_back(c);
  EXPECT_EQ(order, (std::vector<std::string>{"a2.update", "a1.update", "a0.update"}));
  ASSERT_EQ(::Animals.count(), 1);
  EXPECT_EQ(&::Animals[0], a[1]);
  // While the clock stands none of them runs.
  calls.clear();
  ::Doors[0].openRequest = 1;
  gameClock.speed = 0;
  time.frames(1);
  worldTick();
  EXPECT_EQ(Count("a1.update"), 0);
  EXPECT_EQ(tile.buildTimer, left);
  EXPECT_EQ(::Doors[0].openRequest, 1);
}

// An effect of the game's real list whose update answers as it is told.
class AnsweringEffect final : public TulParticles {
 public:
  std::string name;
  bool keep = true;
  Bool update() override {
    Call(name + ".update");
    return keep;
  }
};

TEST_F(WorldTick, EffectsRunAlsoWhileTheClockStandsAndGoWhenTheirUpdateFails) {
  effectList.replaceClass<AnsweringEffect>();
  for (int i = 0; i < 3; ++i) static_cast<AnsweringEffect &>(effectList.New()).name = "p" + std::to_string(i);
  AnsweringEffect &kept = static_cast<AnsweringEffect &>(effectList[1]);
  for (Int i : {0, 2}) static_cast<AnsweringEffect &>(effectList[i]).keep = false;
  gameClock.speed = 0;
  worldTick();
  EXPECT_EQ(calls, (std::vector<std::string>{"p2.update", "p1.update", "p0.update"}));
  ASSERT_EQ(effectList.count(), 1);
  EXPECT_EQ(&effectList[0], &kept);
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

TEST_F(WorldTick, FreezingReachesEveryCharacterAndAStoppedClockThawsNone) {
  Physics.create(u"Bin", 1, false);
  ASSERT_TRUE(Physics.created());
  Worker &worker = ::Workers.New();
  ::Guest &guest = ::Guests.New();
  Animal &animal = ::Animals.New();
  for (ChrBase *c : std::initializer_list<ChrBase *>{&worker, &guest, &animal})
    c->controller.actor.create(Capsule(0.16f, 1.3f, Vec(0, 1, 0), Vec(0, 1, 0)), 1, nullptr, false);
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
}
}  // namespace
