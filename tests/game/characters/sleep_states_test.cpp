// Sleeping workers and guests, the passed out, the stuck and those caught in a fire.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "engine/physics/physics.h"
#include "game/characters/character_hooks.h"
#include "game/characters/character_states.h"
#include "game/characters/guest.h"
#include "game/characters/worker_state_hooks.h"
#include "game/frame/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/tavern_state.h"
#include "support/placeholder_assets.h"
#include "tests/game/characters/test_character.h"

namespace {
using namespace Ko;

std::string Text(const String &s) { return std::string(String8(s)()); }
using TestGuest = TestPerson<Guest>;

class SleepStates : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics.create(u"Bin", 1, false);
    buildActionRegistry();
    Random.seed(UID(9, 8, 7, 6));
    gameClock = GameClock();
    gameClock.totalHours = 20;
    workerStateHooks = WorkerStateHooks();
    characterHooks = CharacterHooks();
    objectHooks = ObjectHooks();
    tavernState.gold = 0;
    tavernState.simpleStats.clear();
    w.ai.bindOwner(&w);
    w.setDefaultState(String(u"working"));
    g.ai.bindOwner(&g);
    g.setDefaultState(String(u"wonderGuest"));
  }
  void TearDown() override {
    GameObjects.clear();
    orderList.clear();
    workerStateHooks = WorkerStateHooks();
    characterHooks = CharacterHooks();
    objectHooks = ObjectHooks();
    gameClock = GameClock();
    tavernState.gold = 0;
    tavernState.simpleStats.clear();
    w.actor.del();
    Physics.del();
  }
  GameObject &Bed(const Char *group, Flt comfort) {
    GameObject &bed = GameObjects.New();
    bed.setId(UID().makeNew());
    bed.groups.add(String(group));
    bed.comfortFactor = comfort;
    return bed;
  }
  // Into bed as the Action that lays a character down leaves it.
  static void GoToBed(Character &c, GameObject &bed, const Char *state) {
    bed.users.New().set(&c);
    c.ai.state.object.set(&bed);
    c.ai.state.switchTo(String(state), false);
    c.ai.state.object.set(&bed);  // the switch lets go of the used object, not of the bed
    c.usedObject.set(&bed);
  }
  static Int Stat(const Char *key) {
    const SimpleStat *s = tavernState.simpleStats.find(String(key));
    return s ? Int(s->value) : 0;
  }
  static std::string Key(const Character &c) { return Text(c.ai.state.currentKeyText()); }

  Ko::Test::PlaceholderAssets assets_;
  TestWorker w;
  TestGuest g;
};

TEST_F(SleepStates, TheBedsComfortShortensTheNightOnlyForABedOfTheGroup) {
  struct Case {
    const Char *group;
    Flt comfort, night;
  };
  for (const Case c : {Case{u"beds", 0.6f, 4.8f}, Case{u"Beds", 1.0f, 8.0f}, Case{u"vedetaBeds", 0.6f, 8.0f}}) {
    SCOPED_TRACE(Text(String(c.group)));
    GoToBed(g, Bed(c.group, c.comfort), u"sleepingGuest");
    EXPECT_NEAR(g.ai.state.timeLimit, c.night, 1e-4f);
  }
  EXPECT_EQ(Stat(u"guestSleepsStart"), 3);
}

TEST_F(SleepStates, AWholeNightTakesAWorkersTirednessFromTwentyToNothing) {
  GameObject &bed = Bed(u"beds", 0.5f);
  w.tiredness = 20;
  GoToBed(w, bed, u"sleeping");
  gameClock.frameHours = 0.01f;
  int frames = 0;
  while (Key(w) == "sleeping" && frames < 1000) {
    w.ai.state.advanceTimers();
    w.ai.state.update();
    ++frames;
  }
  EXPECT_EQ(Key(w), "working");
  EXPECT_NEAR(frames, 400, 2);
  EXPECT_NEAR(w.tiredness, 0, 1e-3f);
  EXPECT_EQ(bed.users.count(), 0);
  EXPECT_FALSE(w.usedObject.valid());
  const Varible *dirt = bed.vars.find(String(u"dirtness"));
  ASSERT_NE(dirt, nullptr);
  EXPECT_GE(dirt->asFloat(), 20);
  EXPECT_LE(dirt->asFloat(), 30);
}

TEST_F(SleepStates, ARoomlessGuestPaysTheNightOnlyWhileItsOrderHolds) {
  Order &order = orderList.New();
  order.id.makeNew();
  order.price = 7;
  struct Case {
    Int room;
    bool order;
    Int paid;
  };
  for (const Case c : {Case{-1, true, 7}, Case{-1, false, 0}, Case{0, true, 0}, Case{3, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.room << " " << c.order);
    tavernState.gold = 0;
    g.rentedRoom = c.room;
    if (c.order) g.order.set(&order);
    else g.order.set(nullptr);
    GoToBed(g, Bed(u"beds", 1), u"sleepingGuest");
    g.ai.state.timeInState = 9;
    EXPECT_FALSE(g.ai.state.update());
    EXPECT_EQ(tavernState.gold, c.paid);
  }
  EXPECT_EQ(Stat(u"guestSleeps"), 4);
}

TEST_F(SleepStates, SleepQualityIsGoodBadOrNothingByTenTwentyAndSeventyPercent) {
  Int well = 0, bad = 0;
  const Int nights = 10000;
  for (Int i = 0; i < nights; ++i) {
    w.moods.clear();
    w.ai.state.switchTo(String(u"sleeping"), false);
    w.ai.state.timeInState = 9;
    w.ai.state.update();
    well += w.findMood(String(u"sleepWell")) != nullptr;
    bad += w.findMood(String(u"sleepBad")) != nullptr;
  }
  EXPECT_NEAR(Flt(well) / nights, 0.10f, 0.015f);
  EXPECT_NEAR(Flt(bad) / nights, 0.20f, 0.015f);
}

TEST_F(SleepStates, APassedOutCharacterStartsGettingUpOnceAfterTwoHours) {
  w.ai.state.switchTo(String(u"passedOut"), false);
  EXPECT_EQ(w.awake, 0);
  EXPECT_EQ(Text(w.defaultState), "working");
  w.ai.state.timeInState = 1.9f;
  w.ai.state.update();
  EXPECT_EQ(w.ai.actions.count(), 0);
  w.ai.state.timeInState = 2.1f;
  w.ai.state.update();
  EXPECT_FLOAT_EQ(w.ai.state.timeLimit, 3);
  ASSERT_EQ(w.ai.actions.count(), 1);
  w.ai.state.update();  // once only
  EXPECT_EQ(w.ai.actions.count(), 1);

  struct Case {
    Int room;
    Byte locked;
    const char *next;
  };
  for (const Case c : {Case{-1, 0, "leavingGuest"}, Case{-1, 1, "wonderGuest"}, Case{0, 0, "rent"}}) {
    g.rentedRoom = c.room;
    g.tenancyLocked = c.locked;
    g.ai.state.switchTo(String(u"passedOut"), false);
    EXPECT_EQ(Text(g.defaultState), c.next);
  }
}

Int portals;
TEST_F(SleepStates, AStuckCharacterJumpsDownFromBetweenLevelsAndLeavesWhenNoExitIsOpen) {
  portals = 0;
  characterHooks.openPortalCount = [] { return portals; };
  characterHooks.openPortalPos = [](Int) { return Vec(50, 0, 0); };
  objectHooks.findPath = [](const Vec &from, const Vec &, Memc<Vec> &points) {
    points.add(from);
    return true;
  };
  w.standAt(Vec(0, 1, 0));
  w.ai.state.switchTo(String(u"stuckForever"), false);
  EXPECT_FALSE(w.ai.state.update());
  EXPECT_EQ(Key(w), "working");

  portals = 1;
  struct Case {
    Flt height;
    bool jumps;
  };
  for (const Case c : {Case{1.0f, true}, Case{2.8f, true}, Case{2.0f, false}, Case{2.6f, false}}) {
    SCOPED_TRACE(c.height);
    w.pos(Vec(0, c.height, 0));
    w.ai.state.switchTo(String(u"stuckForever"), false);
    w.ai.actions.clear();
    EXPECT_TRUE(w.ai.state.update());
    ASSERT_EQ(w.ai.actions.count(), 1);
    EXPECT_EQ(Text(w.ai.actions[0].prototype->key) == "jumpingDown", c.jumps);
  }
}

TEST_F(SleepStates, TheFireAlarmFreesTheSeat) {
  GameObject &bench = Bed(u"Benches", 1);
  SlotSeat &seat = bench.seats.New();
  seat.owner = &bench;
  seat.user.set(&g);
  g.attachToSlot(seat);
  ASSERT_EQ(seat.taken, 1);
  g.ai.state.switchTo(String(u"tavernFire"), false);
  EXPECT_EQ(seat.taken, 0);
  EXPECT_FALSE(seat.user.valid());
  EXPECT_EQ(g.running, 1);
  EXPECT_EQ(Text(g.defaultState), "tavernFire");
  g.ai.state.switchTo(String(u"wonderGuest"), false);
  EXPECT_EQ(Text(g.defaultState), "wonderGuest");
  EXPECT_EQ(g.running, 0);

  // A worker goes to fight the fire unless the tavern is evacuated.
  static int sent;
  sent = 0;
  workerStateHooks.sendToFight = [](Worker &) { ++sent; };
  w.ai.state.switchTo(String(u"tavernFire"), false);
  w.ai.state.update();
  EXPECT_EQ(sent, 1);
  workerStateHooks.fireEvacuating = [] { return true; };
  w.ai.state.update();
  EXPECT_EQ(sent, 1);
  w.sicknesses.New().key = u"flu";
  w.ai.state.switchTo(String(u"break"), false);
  EXPECT_EQ(Text(w.defaultState), "workingSick");
}
}  // namespace
