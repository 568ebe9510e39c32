// Sleeping workers and guests, the passed out, the stuck and those caught in a fire.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/virtual_target.h"
#include "engine/physics/physics.h"
#include "game/characters/character_states.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/characters/status_catalogue.h"
#include "game/base/game_clock.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"
#include "support/placeholder_assets.h"
#include "tests/game/characters/test_character.h"
#include "support/path_floor_world.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

using Ko::Test::Text;
using TestGuest = TestPerson<Guest>;

// Runs the sleeping, passed out, stuck, carried and fire states on one worker and one guest
// without a running game. A test puts a character into a state by its key with switchTo, sets the
// time in state or the clock's frame length by hand, calls update, and then checks the character,
// its queued actions and the globals. Beds, rooms, floor tiles, orders and virtual targets live in
// shared global lists, which TearDown empties so that nothing reaches the next test. Physics has
// to exist before anything gets a body and goes last, after the bodies.
class SleepStates : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics.create(u"Bin", 1, false);
    buildActionRegistry();
    // Sleep quality is drawn at random. With a fixed seed the draws repeat from run to run, so a
    // tolerance that holds once keeps holding.
    Random.seed(UID(9, 8, 7, 6));
    gameClock = GameClock();
    gameClock.totalHours = 20;
    tavernFire = TavernFireController();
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
    Rooms.clear();
    FloorTiles.clear();
    orderList.clear();
    virtualTargets.clear();
    tavernFire = TavernFireController();
    objectHooks = ObjectHooks();
    gameClock = GameClock();
    tavernState.gold = 0;
    tavernState.simpleStats.clear();
    // Bodies have to go before the physics world does. Just the worker's is deleted here; a test
    // that creates bodies for the guest, its controller or a bed deletes those itself.
    w.actor.del();
    Physics.del();
  }
  // Also makes the benches, chairs and burning things of the tests: the group alone decides what
  // the object counts as. The fresh id tells objects apart, and the returned reference must stay
  // valid while further objects are added, as tests hold several at once.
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
    // The bed has to be known before the switch, because entering the state already works out the
    // length of the night from the bed's comfort.
    c.ai.state.object.set(&bed);
    c.ai.state.switchTo(String(state), false);
    c.ai.state.object.set(&bed);  // the switch lets go of the used object, not of the bed
    c.usedObject.set(&bed);
  }
  // A counter without an entry reads as 0, so a test can ask for one that nothing has raised yet.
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
  // A full night is 8 hours, scaled by comfort for the group beds: 8 * 0.6 = 4.8. The same 0.6 on
  // a bed of vedetaBeds leaves the night at 8.
  for (const Case c : {Case{u"beds", 0.6f, 4.8f}, Case{u"Beds", 1.0f, 8.0f}, Case{u"vedetaBeds", 0.6f, 8.0f}}) {
    SCOPED_TRACE(Text(String(c.group)));
    GoToBed(g, Bed(c.group, c.comfort), u"sleepingGuest");
    EXPECT_NEAR(g.ai.state.timeLimit, c.night, 1e-4f);
  }
  // Counted on entering the state: three nights were begun here and no update was run to finish
  // one.
  EXPECT_EQ(Stat(u"guestSleepsStart"), 3);
}

TEST_F(SleepStates, AWholeNightTakesAWorkersTirednessFromTwentyToNothing) {
  GameObject &bed = Bed(u"beds", 0.5f);
  w.tiredness = 20;
  GoToBed(w, bed, u"sleeping");
  // Comfort 0.5 makes the night 8 * 0.5 = 4 hours, which is 400 frames of 0.01 hours. Tiredness
  // has to fall from 20 to 0 over just that time, about 0.05 a frame.
  gameClock.frameHours = 0.01f;
  int frames = 0;
  // The loop ends when the sleeper changes state by itself; the cap of 1000 frames turns a sleeper
  // who does not wake into a failed check instead of a hang.
  while (Key(w) == "sleeping" && frames < 1000) {
    w.ai.state.advanceTimers();
    w.ai.state.update();
    ++frames;
  }
  EXPECT_EQ(Key(w), "working");
  EXPECT_NEAR(frames, 400, 2);
  EXPECT_NEAR(w.tiredness, 0, 1e-3f);
  // Waking has to undo both ends of the link, the bed's list of users and the character's used
  // object, or the bed would still count as taken.
  EXPECT_EQ(bed.users.count(), 0);
  EXPECT_FALSE(w.usedObject.valid());
  const Varible *dirt = bed.vars.find(String(u"dirtness"));
  ASSERT_NE(dirt, nullptr);
  EXPECT_GE(dirt->asFloat(), 20);
  EXPECT_LE(dirt->asFloat(), 30);
}

TEST_F(SleepStates, AWorkerWhoSleptDrunkWakesWithTheCataloguesHangover) {
  // The hangover comes from the status catalogue, which the fixture does not build, so this test
  // builds it and frees it again.
  buildStatusCatalogues();
  GameObject &bed = Bed(u"beds", 1);
  w.drunkLevel = 1.5f;
  GoToBed(w, bed, u"sleeping");
  // At comfort 1 the night is the full 8 hours, 160 frames of 0.05, well under the cap.
  gameClock.frameHours = 0.05f;
  for (int frames = 0; Key(w) == "sleeping" && frames < 1000; ++frames) {
    w.ai.state.advanceTimers();
    w.ai.state.update();
  }
  EXPECT_EQ(w.drunkLevel, 0);
  ASSERT_EQ(w.sicknesses.count(), 1);
  EXPECT_EQ(Text(w.sicknesses[0].key), "Hangover");
  EXPECT_EQ(w.sicknesses[0].owner, &w);  // started on the worker
  EXPECT_EQ(Text(w.defaultState), "workingSick");
  freeStatusCatalogues();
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
  // A room number below 0 means no rented room, and 0 is already a room. So -1 with an order pays
  // its price of 7, -1 without one pays nothing, and rooms 0 and 3 pay nothing here even though
  // the order is set.
  for (const Case c : {Case{-1, true, 7}, Case{-1, false, 0}, Case{0, true, 0}, Case{3, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.room << " " << c.order);
    tavernState.gold = 0;
    g.rentedRoom = c.room;
    if (c.order) g.order.set(&order);
    else g.order.set(nullptr);
    GoToBed(g, Bed(u"beds", 1), u"sleepingGuest");
    // Nine hours lie past the 8 hour limit of a bed with comfort 1, so a single update ends the
    // night.
    g.ai.state.timeInState = 9;
    EXPECT_FALSE(g.ai.state.update());
    EXPECT_EQ(tavernState.gold, c.paid);
  }
  // Finished nights are counted whether or not they were paid for.
  EXPECT_EQ(Stat(u"guestSleeps"), 4);
}

TEST_F(SleepStates, SleepQualityIsGoodBadOrNothingByTenTwentyAndSeventyPercent) {
  Int well = 0, bad = 0;
  const Int nights = 10000;
  for (Int i = 0; i < nights; ++i) {
    // Moods from the night before would be found again and counted twice.
    w.moods.clear();
    w.ai.state.switchTo(String(u"sleeping"), false);
    w.ai.state.timeInState = 9;
    w.ai.state.update();
    well += w.findMood(String(u"sleepWell")) != nullptr;
    bad += w.findMood(String(u"sleepBad")) != nullptr;
  }
  // With 10000 nights the standard deviation of a share of 0.10 is 0.003 and that of 0.20 is
  // 0.004, so 0.015 leaves room for chance but still tells the two shares apart.
  EXPECT_NEAR(Flt(well) / nights, 0.10f, 0.015f);
  EXPECT_NEAR(Flt(bad) / nights, 0.20f, 0.015f);
}

TEST_F(SleepStates, APassedOutCharacterStartsGettingUpOnceAfterTwoHours) {
  w.ai.state.switchTo(String(u"passedOut"), false);
  EXPECT_EQ(w.awake, 0);
  EXPECT_EQ(Text(w.defaultState), "working");
  // The two hour mark is tested from both sides: 1.9 queues nothing, while 2.1 queues one action
  // and moves the time limit to 3.
  w.ai.state.timeInState = 1.9f;
  w.ai.state.update();
  EXPECT_EQ(w.ai.actions.count(), 0);
  w.ai.state.timeInState = 2.1f;
  w.ai.state.update();
  EXPECT_FLOAT_EQ(w.ai.state.timeLimit, 3);
  ASSERT_EQ(w.ai.actions.count(), 1);
  // The time in state is still past two hours, so without a guard each further update would queue
  // the action again.
  w.ai.state.update();  // once only
  EXPECT_EQ(w.ai.actions.count(), 1);

  struct Case {
    Int room;
    Byte locked;
    const char *next;
  };
  // What a guest does afterwards is settled on entering the state, before any update. Without a
  // room it leaves, unless its tenancy is locked, in which case it wanders on; room 0 counts as
  // rented and leads to rent.
  for (const Case c : {Case{-1, 0, "leavingGuest"}, Case{-1, 1, "wonderGuest"}, Case{0, 0, "rent"}}) {
    g.rentedRoom = c.room;
    g.tenancyLocked = c.locked;
    g.ai.state.switchTo(String(u"passedOut"), false);
    EXPECT_EQ(Text(g.defaultState), c.next);
  }
}

TEST_F(SleepStates, AStuckCharacterJumpsDownFromBetweenLevelsAndLeavesWhenNoExitIsOpen) {
  tavernState.openPortals.clear();
  Portals.clear();
  // Ground under the worker, and an island under the exit: its path ends far short of it.
  Ko::Test::PathFloorWorld paths({{-2, -2, 2, 2}, {48, -2, 52, 2}});
  ASSERT_TRUE(paths.built());
  w.standAt(Vec(0, 1, 0));
  w.ai.state.switchTo(String(u"stuckForever"), false);
  // With no portal open there is nowhere to go, so update gives up and the worker falls back to
  // its default state.
  EXPECT_FALSE(w.ai.state.update());
  EXPECT_EQ(Key(w), "working");

  Portal &exit = Portals.New();
  exit.position = Vec(50, 0, 0);
  exit.open = 1;
  tavernState.openPortals.add(&exit);
  struct Case {
    Flt height;
    bool jumps;
  };
  // Heights 1.0 and 2.8 call for a jump, 2.0 and 2.6 do not. The close pair of 2.6 and 2.8 pins
  // the upper limit between them.
  for (const Case c : {Case{1.0f, true}, Case{2.8f, true}, Case{2.0f, false}, Case{2.6f, false}}) {
    SCOPED_TRACE(c.height);
    w.pos(Vec(0, c.height, 0));
    w.ai.state.switchTo(String(u"stuckForever"), false);
    // Cleared after the switch so that the count below covers just what update queues.
    w.ai.actions.clear();
    EXPECT_TRUE(w.ai.state.update());
    // The body has no jump clip: the jump is tried, does not begin, and a fallback goes on top.
    ASSERT_EQ(w.ai.actions.count(), c.jumps ? 2 : 1);
    EXPECT_EQ(Text(w.ai.actions[0].prototype->key) == "jumpingDown", c.jumps);
  }
  // The open list refers to portals kept in Portals, so it is emptied first.
  tavernState.openPortals.clear();
  Portals.clear();
}

TEST_F(SleepStates, TheFireAlarmFreesTheSeat) {
  GameObject &bench = Bed(u"Benches", 1);
  SlotSeat &seat = bench.seats.New();
  seat.owner = &bench;
  seat.user.set(&g);
  g.attachToSlot(seat);
  // Makes sure the seat was really occupied; otherwise the checks for a freed seat below would
  // pass without showing anything.
  ASSERT_EQ(seat.taken, 1);
  g.ai.state.switchTo(String(u"tavernFire"), false);
  EXPECT_EQ(seat.taken, 0);
  EXPECT_FALSE(seat.user.valid());
  EXPECT_EQ(g.running, 1);
  EXPECT_EQ(Text(g.defaultState), "tavernFire");
  g.ai.state.switchTo(String(u"wonderGuest"), false);
  EXPECT_EQ(Text(g.defaultState), "wonderGuest");
  EXPECT_EQ(g.running, 0);

  // A worker goes to fight the fire unless the tavern is evacuated. Here no water is to be had:
  // the first fetch fails, the worker runs and the tavern is evacuated, so it is sent only once.
  auto sent = [&] {
    // Counts the extinguish actions anywhere in the list, since a fallback may lie on top of them.
    Int n = 0;
    for (Int i = 0; i < w.ai.actions.count(); ++i) n += Text(w.ai.actions[i].prototype->key) == "extinguish";
    return n;
  };
  GameObject &fire = Bed(u"flammable", 1);
  fire.var(String(u"onFire")).set(true);
  w.ai.state.switchTo(String(u"tavernFire"), false);
  ASSERT_FALSE(tavernFire.noWater);
  w.ai.state.update();
  EXPECT_EQ(sent(), 1);
  EXPECT_TRUE(tavernFire.noWater);
  EXPECT_FALSE(tavernFire.isFirefighter(w));
  w.ai.state.update();
  EXPECT_EQ(sent(), 1);
  EXPECT_EQ(Text(w.ai.actions.last().prototype->key), "guestFleeHide");
  // A sick worker leaving the alarm gets workingSick as its default, not the working it started
  // with.
  w.sicknesses.New().key = u"flu";
  w.ai.state.switchTo(String(u"break"), false);
  EXPECT_EQ(Text(w.defaultState), "workingSick");
}

// The bed's cell (10, 0, 10) lies in room 1; each neighbouring cell ahead, behind, left and right
// lies in room 2 when that side is out, else in room 1. A plain bed's exits (0.85 away) stay in
// its own cell, a four-poster's (1.36 away) fall in the neighbours.
void LayRooms(bool frontOut, bool backOut, bool leftOut, bool rightOut) {
  for (Int id : {1, 2}) Rooms.getOrCreate(id)->id = id;
  // Cells are 2 apart, so this one reaches from 9 to 11 on both axes. An exit 0.85 from the middle
  // ends at 10.85, still inside; one at 1.36 ends at 11.36, in the next cell.
  FloorTiles(CellKey(10, 0, 10))->room = 1;
  FloorTiles(CellKey(10, 0, 12))->room = frontOut ? 2 : 1;
  FloorTiles(CellKey(10, 0, 8))->room = backOut ? 2 : 1;
  FloorTiles(CellKey(8, 0, 10))->room = leftOut ? 2 : 1;
  FloorTiles(CellKey(12, 0, 10))->room = rightOut ? 2 : 1;
}
TEST_F(SleepStates, AWakingSleeperLeavesByTheFirstFreeSideOfTheBed) {
  const Vec at(10, 0, 10);
  struct Case {
    const Char *group;
    bool front, back, left, right, blocker;
    Int side;
    Vec near;  // from the bed
  };
  // Sides are tried in the order ahead 1, behind 2, left 3, right 4, and 0 means that none was
  // free. The near point is where the sleeper gets off: with a four-poster whose front is out,
  // side 2 is taken and the point is (10, 0, 9.2). Side 0 still uses the point ahead.
  const Case cases[] = {
      {u"beds", false, false, false, false, false, 1, Vec(0, 0, 0.5f)},
      {u"vedetaBeds", false, false, false, false, false, 1, Vec(0, 0, 0.8f)},
      {u"vedetaBeds", true, false, false, false, false, 2, Vec(0, 0, -0.8f)},
      {u"beds", false, false, false, false, true, 2, Vec(0, 0, -0.5f)},  // something stands ahead
      {u"vedetaBeds", true, true, false, false, false, 3, Vec(-0.8f, 0, 0)},
      {u"vedetaBeds", true, true, true, false, false, 4, Vec(0.8f, 0, 0)},
      {u"vedetaBeds", true, true, true, true, false, 0, Vec(0, 0, 0.8f)},
      {u"beds", true, true, true, true, false, 1, Vec(0, 0, 0.5f)},  // a plain bed's exits stay home
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << Text(String(c.group)) << " side " << c.side << (c.blocker ? " blocked" : ""));
    LayRooms(c.front, c.back, c.left, c.right);
    GameObject &bed = Bed(c.group, 1);
    bed.actor.create(Ball(0.05f, Vec()), 1, nullptr, true);
    bed.actor.pos(at).obj(&bed);
    GameObject &blocker = Bed(u"Chairs", 1);
    // Stands right on a plain bed's front exit, 0.85 ahead, so the rooms allow that side but the
    // body in the way does not.
    if (c.blocker) blocker.actor.create(Ball(0.2f, Vec()), 1, nullptr, true).pos(at + Vec(0, 0, 0.85f)).group(2).obj(&blocker);
    virtualTargets.clear();
    g.standAt(Vec());
    g.ai.actions.clear();
    GoToBed(g, bed, u"sleepingGuest");
    g.ai.state.timeInState = 9;
    EXPECT_FALSE(g.ai.state.update());
    ASSERT_EQ(virtualTargets.count(), 1);
    EXPECT_LT(Dist(virtualTargets[0].pos(), at + c.near), 1e-4f);
    // Sides 1 and 2 queue the getting up action, and so does 0, which is handed on as the number.
    // Sides 3 and 4 queue nothing, and the guest is moved at once.
    if (c.side <= 2) {
      ASSERT_EQ(g.ai.actions.count(), 1);
      const Action &out = g.ai.actions[0];
      EXPECT_EQ(Text(out.prototype->key), "getOutOfBed");
      EXPECT_EQ(out.target.get(), static_cast<TulObject *>(&bed));
      EXPECT_EQ(out.extra.other.get(), static_cast<TulObject *>(&virtualTargets[0]));
      EXPECT_EQ(out.extra.number, c.side);
    } else {
      EXPECT_EQ(g.ai.actions.count(), 0);
      EXPECT_LT(Dist(g.pos(), at + c.near), 1e-4f);  // a guest steps straight out
    }
    // Each case uses the same spot, so bodies left behind would stand in the way of the next bed's
    // exits.
    g.actor.del();
    blocker.actor.del();
    bed.actor.del();
  }
  // A worker on a third or fourth side stays where it lay.
  LayRooms(true, true, false, false);
  GameObject &bed = Bed(u"vedetaBeds", 1);
  bed.actor.create(Ball(0.05f, Vec()), 1, nullptr, true);
  bed.actor.pos(at).obj(&bed);
  // Starts well away from the bed, so that ending up at the bed's position cannot be a leftover of
  // where the worker stood.
  w.standAt(Vec(3, 0, 3));
  GoToBed(w, bed, u"sleeping");
  w.ai.state.timeInState = 9;
  w.ai.state.update();
  EXPECT_EQ(w.ai.actions.count(), 0);
  EXPECT_LT(Dist(w.pos(), at), 1e-4f);  // lying on the bed's spot
  bed.actor.del();
  virtualTargets.clear();
}

TEST_F(SleepStates, ACarriedBodyFollowsItsCarrierAndKeepsItsLastPoseWhenTheCarrierIsGone) {
  TestGuest carrier;
  carrier.setId(UID().makeNew());
  carrier.standAt(Vec(4, 0, 2));
  carrier.yaw = 1.25f;
  carrier.pitch = 0.5f;
  carrier.blend.walkPhase = 0.75f;
  carrier.blend.idleOffset = 0.3f;
  g.standAt(Vec());
  g.controller.actor.create(Ball(0.3f, Vec()), 1, nullptr, false);
  g.busy = 1;
  g.ai.state.switchTo(String(u"carried"), true);
  g.ai.state.partner.set(&carrier);
  EXPECT_EQ(g.busy, 0);
  EXPECT_EQ(Text(g.defaultState), "carried");
  // Gives update something to clear: a carried body must not go on with actions of its own.
  g.ai.pushAction();
  EXPECT_TRUE(g.ai.state.update());
  EXPECT_EQ(g.ai.actions.count(), 0);
  EXPECT_LT(Dist(g.pos(), Vec(4, 0, 2)), 1e-4f);
  EXPECT_FLOAT_EQ(g.yaw, 1.25f);
  EXPECT_FLOAT_EQ(g.pitch, 0.5f);
  EXPECT_FLOAT_EQ(g.blend.walkPhase, 0.75f);
  EXPECT_FLOAT_EQ(carrier.blend.idleOffset, 0);
  EXPECT_FALSE(g.controller.actor.collision());
  EXPECT_FALSE(g.controller.actor.ray());
  EXPECT_TRUE(g.controller.actor.kinematic());

  carrier.actor.del();
  // The guest's partner was set under the old id. With a new one the carrier is no longer found,
  // and moving it to (9, 0, 9) must not drag the body along.
  carrier.setId(UID().makeNew());  // the carrier is gone
  carrier.standAt(Vec(9, 0, 9));
  EXPECT_TRUE(g.ai.state.update());
  EXPECT_LT(Dist(g.pos(), Vec(4, 0, 2)), 1e-4f);

  // Running and hurt level are set by hand to show that entering wonderGuest resets both.
  g.running = 1;
  g.hurtLevel = 2;
  g.setDefaultState(String(u"wonderGuest"));
  g.ai.state.switchTo(String(u"wonderGuest"), false);
  EXPECT_EQ(g.running, 0);
  EXPECT_EQ(g.hurtLevel, 0);
  carrier.actor.del();
  g.actor.del();
  g.controller.actor.del();
}

TEST_F(SleepStates, AGuestLoadedAsleepLiesOnItsBedAgainOrOnItsRoomsBed) {
  const CharacterStateBase *asleep = CharacterStateRegistry::lookup(String(u"sleepingGuest"));
  ASSERT_NE(asleep, nullptr);
  g.controller.actor.create(Ball(0.3f, Vec()), 1, nullptr, false);
  // Entered without a bed, so that any link found later was made by relink.
  g.ai.state.switchTo(String(u"sleepingGuest"), false);

  // Its own bed, still there: it lies on it once more, counted once among its users.
  GameObject &bed = Bed(u"beds", 1);
  g.ai.state.object.set(&bed);
  asleep->relink(g.ai.state);
  ASSERT_EQ(bed.users.count(), 1);
  EXPECT_EQ(bed.users[0].get(), &g);
  EXPECT_EQ(g.controller.actor.group(), 10);
  // Relinking twice must not list the guest twice, or the bed would keep a user after the guest
  // gets up.
  asleep->relink(g.ai.state);
  EXPECT_EQ(bed.users.count(), 1);

  // The bed gone: a tenant takes its room's bed, anyone else stays without one.
  Rooms.getOrCreate(3)->id = 3;
  GameObject &roomBed = Bed(u"vedetaBeds", 1);
  roomBed.room = 3;
  // Both links are emptied before each pass, so the bed can be found through the rented room
  // alone: -1 finds none, 3 finds the bed whose room is 3.
  for (const Int room : {-1, 3}) {
    SCOPED_TRACE(room);
    g.rentedRoom = room;
    g.usedObject.clear();
    g.ai.state.object.set(nullptr);
    roomBed.users.clear();
    asleep->relink(g.ai.state);
    EXPECT_EQ(g.usedObject.get(), room < 0 ? nullptr : &roomBed);
    EXPECT_EQ(roomBed.users.count(), room < 0 ? 0 : 1);
  }
  Rooms.clear();
  g.controller.actor.del();
}
}  // namespace
