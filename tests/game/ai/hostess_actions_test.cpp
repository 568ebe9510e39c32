// A guest takes the first free hostess; her service steps give both of them their actions,
// which seat them, change them at the screen, lay them on her bed (where an armed hostess kills
// her client) and dance, flirt and massage in the hall, each of hers reporting its step.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/graphics/material.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/virtual_target.h"
#include "game/characters/resident.h"
#include "game/characters/vedeta.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/stain.h"
#include "game/tavern/room.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

using Ko::Test::Text;

// Each test drives actions by hand through their prototype's hooks (start, perform, onTimeout,
// finish), so a step's effects can be checked without walking or waiting. Residents, materials,
// delayed actions and the clock are global, so SetUp and TearDown reset what the tests leave in
// them.
class Hostesses : public ::testing::Test {
 protected:
  void SetUp() override {
    Ko::Test::StartActionClock();
    delayedActionController.clear();
    // The stains' looks: the manifest's materials as default ones.
    Materials.setLoadUser(
        [](Material &m, const String &name, void *) {
          m = Material();
          // A name that the manifest lacks still counts as a failed load, so a wrong material name
          // does not pass for a good one.
          return Ko::Test::PlaceholderAssets::Find("Material", name) != nullptr;
        },
        nullptr);
  }
  void TearDown() override {
    // Person creates residents under these keys; a test that brings in a new key has to add it
    // here, or its resident stays in the scenario for later tests.
    for (const char16_t *key : {u"lady1", u"lady2", u"client"}) scenario.residents.removeKey(String(key));
    delayedActionController.clear();
    // The default materials go before the loader is put back, so that none of them is left for a
    // later user that expects loaded ones.
    Materials.lock();
    Materials.freeAll();
    Materials.unlock();
    Materials.setLoadUser([](Material &m, const String &name, void *) { return m.load(name); }, nullptr);
    gameClock.frameTime = 0;
  }

  // Links guest and resident in both directions, and for a lady also sets the way back from her
  // record to the guest. The resident is fetched by key, so a second call with the same key binds
  // a new guest to the same resident, whose record keeps its earlier values.
  Guest &Person(const Vec &at, const char16_t *key, Bool lady) {
    Resident &r = *scenario.residents.getOrCreate(String(key));
    r.key = key;
    Guest &g = tavern.guest(at);
    g.bindResident(&r);
    g.resident = &r;
    g.residentKey = key;
    g.kind = lady ? u"lady" : u"";
    if (lady) {
      // The beckoning finds its bed through the lady's room, so she rents the one in which the
      // beds are placed.
      g.rentedRoom = room_.id;
      g.male = 0;
      r.hostess.lady.set(&g);
    }
    return g;
  }
  // The record lives in the resident and not in the guest, so the guest must have been bound by
  // Person first; it also outlasts the guest.
  static Vedeta &Record(Guest &lady) { return lady.resident->hostess; }
  // A lady's bed with two seats, the second facing the other way.
  GameObject &Bed(const Vec &at) {
    GameObject &bed = tavern.object(at, {u"vedetaBeds"});
    for (Int i = 0; i < 2; ++i) {
      SlotSeat &s = bed.seats.New();
      s.setId(UID().makeNew());
      s.owner = &bed;
      // For a bed at x = 4 the seats get x = 4 and x = 4.6, which is where the seating tests place
      // the lady and the client.
      s.position = at + Vec(0.6f * Flt(i), 0, 0);
      s.pos();
    }
    return bed;
  }
  // The action of the key pushed and begun on the character, aimed and filled as a step does.
  static Action &Give(Character &who, const char16_t *key, TulObject *target, Int number, TulObject *partner,
                      Bool &started) {
    // The key must be registered, as the lookup is dereferenced unchecked. Target, number and
    // partner are set before start because start may check or replace them: a dance swaps its
    // target for a spot of its own. The action is returned even if start refuses, hence the
    // separate flag.
    Action &a = who.ai.pushAction();
    a.setup(*findAction(String(key)), who);
    a.setTarget(target);
    a.extra.number = number;
    a.extra.other.set(partner);
    started = a.start(true);
    return a;
  }
  static Bool Logged(const Character &who, const char *text) {
    for (Int i = 0; i < who.log.count(); ++i)
      if (Text(who.log[i]).find(text) != std::string::npos) return true;
    return false;
  }

  // Members are built in this order and destroyed in reverse: the assets exist before the tavern
  // and outlast it, and room_ comes last because its initializer calls the tavern.
  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern;
  Room &room_ = tavern.room(-1, 2, 2, 10, 10);

 private:
};

TEST_F(Hostesses, AGuestTakesTheFirstFreeHostessAndIsEscortedByDefault) {
  Guest &busy = Person(Vec(3, 0, 3), u"lady1", true);
  // An engaged hostess is passed over, so the choice falls on the second one although this one was
  // created first.
  Record(busy).engaged = 1;
  Guest &free = Person(Vec(4, 0, 3), u"lady2", true);
  Guest &later = tavern.guest(Vec(9, 0, 9));
  later.kind = u"lady";  // no resident: passed over with a warning
  Guest &client = Person(Vec(5, 0, 5), u"client", false);
  // A value above 24 shows that the service time is taken from the running total: 31.5 stays 31.5
  // and is not turned into 7.5.
  gameClock.totalHours = 31.5;
  Bool started = false;
  Action &a = Ko::Test::StartAction(client, u"guestGetMassage", started);
  ASSERT_TRUE(started);
  EXPECT_EQ(a.target.get(), &free);
  // Performing sets both sides at once: each gets the other as partner. The client's default state
  // changes too, so falling back to the default keeps the client escorted.
  ASSERT_TRUE(a.prototype->perform(a));
  EXPECT_EQ(Text(free.ai.state.currentKey), "escorting");
  EXPECT_EQ(free.ai.state.partner.get(), &client);
  EXPECT_FLOAT_EQ(Record(free).lastServiceTime, 31.5f);
  EXPECT_EQ(Text(client.ai.state.currentKey), "escorted");
  EXPECT_EQ(Text(client.defaultState), "escorted");
  EXPECT_EQ(client.ai.state.partner.get(), &free);

  // Of two free ones the first in the list; a hostess never asks.
  Record(busy).engaged = 0;
  Guest &second = Person(Vec(6, 0, 5), u"client", false);
  Action &b = Ko::Test::StartAction(second, u"guestGetMassage", started);
  ASSERT_TRUE(started);
  EXPECT_EQ(b.target.get(), &busy);
  Ko::Test::StartAction(busy, u"guestGetMassage", started);
  EXPECT_FALSE(started);
}

TEST_F(Hostesses, TheBeckoningSendsTheClientToTheSecondSeatOfHerBed) {
  GameObject &bed = Bed(Vec(4, 0, 4));
  Guest &lady = Person(Vec(5, 0, 4), u"lady1", true);
  Guest &client = Person(Vec(5, 0, 6), u"client", false);
  Bool started = false;
  Action &a = Give(lady, u"vedetaBeckon", &client, 0, nullptr, started);
  ASSERT_TRUE(started);
  EXPECT_FLOAT_EQ(a.reach, 0.85f);
  ASSERT_TRUE(a.prototype->perform(a));
  EXPECT_FLOAT_EQ(lady.ai.activityValue, 8.0f);
  EXPECT_FLOAT_EQ(a.waitTimer, 10.0f);
  EXPECT_EQ(client.controller.actor.group(), 10);
  // The action was given the client but no bed. Finishing looks one up in her room and pushes the
  // sitting onto the client's own actions, with the hostess as partner.
  ASSERT_TRUE(a.prototype->finish(a));
  Action *sit = client.ai.topAction();
  ASSERT_TRUE(sit);
  EXPECT_EQ(Text(sit->key), "sitOnBed");
  EXPECT_EQ(sit->target.get(), &bed.seats[1]);
  EXPECT_EQ(sit->extra.number, 1);
  EXPECT_EQ(sit->extra.other.get(), &lady);

  // Without a bed in her room the beckoning is tried again and then given up.
  bed.room = -1;
  lady.ai.actions.clear();
  Action &again = Give(lady, u"vedetaBeckon", &client, 0, nullptr, started);
  ASSERT_TRUE(started);
  // Marked as arrived by hand, so update goes on to performing without a walk.
  again.arrived = 1;
  // The limit keeps an endless retry from hanging the test: the loop would then stop at 10 frames
  // and the check below would fail.
  Int frames = 0;
  while (frames < 10 && again.update()) ++frames;
  EXPECT_LT(frames, 10);
  EXPECT_FALSE(again.performed);
}

TEST_F(Hostesses, SeatedOnTheBedByHeightSideAndCondition) {
  GameObject &bed = Bed(Vec(4, 0, 4));
  Guest &lady = Person(Vec(4, 0, 4), u"lady1", true);
  Guest &client = Person(Vec(4.6f, 0, 4), u"client", false);
  Vedeta &record = Record(lady);
  record.client.set(&client);
  record.bed.set(&bed);
  // The number chooses the side: 0 faces along the seat's normal direction, 2 turns her by Pi. The
  // height depends on who sits, as both of the lady's rows are raised by 0.1 and the client's is
  // not.
  struct Case {
    Character *who;
    Int seat, number;
    Flt raised, turned;
  } cases[] = {{&lady, 0, 0, 0.1f, 0}, {&client, 1, 1, 0, 0}, {&lady, 0, 2, 0.1f, Pi}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.number);
    // The flags are set to the opposite of what the seating should leave, so that a value kept
    // from the previous case cannot satisfy the checks.
    record.busy = 1;
    record.seated = record.ready = 0;
    Bool started = false;
    Action &a = Give(*c.who, u"sitOnBed", &bed.seats[c.seat], c.number, c.who == &lady ? &client : &lady, started);
    ASSERT_TRUE(started);
    ASSERT_TRUE(a.prototype->perform(a));
    EXPECT_EQ(c.who->slot, &bed.seats[c.seat]);
    // Taken after perform has put the character on the seat, so the difference below measures just
    // what finish adds.
    const Flt y = c.who->pos().y;
    ASSERT_TRUE(a.prototype->finish(a));
    EXPECT_NEAR(c.who->followPoint.y - y, c.raised, 1e-5f);
    EXPECT_TRUE(c.who->following);
    const Vec z = bed.matrix().z;
    // For a bed whose z axis is (0, 0, 1), atan2 gives Pi/2, less PiHalf is 0; with number 2 the
    // yaw becomes Pi.
    EXPECT_NEAR(c.who->yaw, std::atan2(z.z, z.x) - PiHalf + c.turned, 1e-5f);
    if (c.who == &lady) {
      // Her seat ends the step (value 0): the record is free for the next one.
      EXPECT_TRUE(record.ready);
      EXPECT_FALSE(record.busy);
    } else {
      // The client's seat sets another flag than hers and leaves the record busy, since the step
      // is not over until she has sat down too.
      EXPECT_TRUE(record.seated);
      EXPECT_TRUE(record.busy);
    }
    // Frees the seat for the next case; the third one uses the first seat again.
    c.who->releaseTargets(true);
    c.who->ai.actions.clear();
  }
  // A broken bed cannot be sat on.
  bed.condition = 0;
  Bool started = false;
  // The condition is checked on performing, not on starting: the action begins and then refuses.
  Action &a = Give(client, u"sitOnBed", &bed.seats[1], 1, &lady, started);
  ASSERT_TRUE(started);
  EXPECT_FALSE(a.prototype->perform(a));
}

TEST_F(Hostesses, TheScreenShowsBusyForTwoOrForOneAlone) {
  GameObject &screen = tavern.object(Vec(6, 0, 6), {u"changingScreens"});
  // Its body stands where it is used, so a walk to it may start.
  screen.actor.create(Ball(0.3f, Vec()), 1, nullptr, true);
  screen.actor.pos(Vec(6, 0, 6));
  screen.actionPoints[0].position = Vec();
  Guest &lady = Person(Vec(5, 0, 6), u"lady1", true);
  Guest &client = Person(Vec(6, 0, 5), u"client", false);
  Record(lady).client.set(&client);
  // A partner who is named but not yet behind the screen leaves the mask at 7. It drops to 2 if
  // she has no partner, or if the partner's own strip has already been performed.
  struct Case {
    const char *name;
    Bool partner, second;
    Int maskDuring;
  } cases[] = {{"alone with a partner", true, false, 7}, {"no partner", false, false, 2}, {"two at once", true, true, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    screen.partsMask = 7;
    Bool started = false;
    Action *other = nullptr;
    if (c.second) {
      other = &Give(client, u"strip", &screen, -1, &lady, started);
      ASSERT_TRUE(other->prototype->perform(*other));
    }
    // Set again because the client's perform may have changed the mask; the value checked below
    // then comes from her perform.
    screen.partsMask = 7;
    Action &a = Give(lady, u"strip", &screen, 1, c.partner ? &client : nullptr, started);
    ASSERT_TRUE(started);
    ASSERT_TRUE(a.prototype->perform(a));
    EXPECT_EQ(screen.partsMask, c.maskDuring);
    EXPECT_TRUE(lady.controller.actor.kinematic());
    EXPECT_FLOAT_EQ(a.waitTimer, 4.0f);
    // The undressing happens at the timeout, not at the finish. Her strip undresses the partner as
    // well, so in the last case the client is undressed without a timeout of his own.
    a.prototype->onTimeout(a);
    EXPECT_TRUE(Record(lady).undressed);
    EXPECT_EQ(Bool(client.undressed), c.partner);
    a.prototype->finish(a);
    EXPECT_FALSE(lady.controller.actor.kinematic());
    // The screen returns to mask 1 when its last user finishes; her leaving first changes nothing
    // while the client is there.
    if (other) {
      EXPECT_EQ(screen.partsMask, c.maskDuring);  // the client is still behind it
      other->prototype->finish(*other);
    }
    EXPECT_EQ(screen.partsMask, 1);
    EXPECT_EQ(screen.users.count(), 0);
    // The first case leaves the client undressed and the second expects him dressed, so this reset
    // through her record has to reach both.
    Record(lady).setUndressed(false, true);
    lady.ai.actions.clear();
    client.ai.actions.clear();
  }
}

TEST_F(Hostesses, BothLieDownAndAnArmedHostessKillsHerClient) {
  // The unarmed case runs first: the stains and the queued death of the armed one would otherwise
  // upset its count of zero stains.
  for (const Bool armed : {false, true}) {
    SCOPED_TRACE(armed);
    GameObject &bed = Bed(Vec(4, 0, 4));
    Guest &lady = Person(Vec(4, 0, 4), u"lady1", true);
    Guest &client = Person(Vec(4.6f, 0, 4), u"client", false);
    lady.setDefaultState(String(u"rent"));
    Vedeta &record = Record(lady);
    record.client.set(&client);
    record.bed.set(&bed);
    // The second pass gets the same resident and so the same record, whose score still holds the
    // first pass's reports.
    record.score = 0;
    record.murder = armed;
    Bool started = false;
    Action &hers = Give(lady, u"vedetaSex", &client, 1, &client, started);
    ASSERT_TRUE(started);
    // Set after start, so it is perform and the later hooks that can read it.
    if (armed) hers.extra.text = u"Murder";
    Action &his = Give(client, u"vedetaSex", &lady, -1, &lady, started);
    ASSERT_TRUE(started);
    ASSERT_TRUE(hers.prototype->perform(hers));
    // One partner lying down is not enough; the bed's parts change when the second one performs.
    EXPECT_NE(bed.partsMask, 65);
    ASSERT_TRUE(his.prototype->perform(his));
    EXPECT_EQ(bed.partsMask, 65);
    EXPECT_FLOAT_EQ(hers.waitTimer, 20);
    EXPECT_FLOAT_EQ(hers.timeLimit, 18.5f);
    hers.prototype->onTimeout(hers);
    EXPECT_EQ(hers.timeLimit, 0);
    his.prototype->onTimeout(his);
    // Differs from her default state "rent", so the checks below can tell whether finish sent her
    // back to it: unarmed it does, armed she stays escorting.
    lady.ai.state.currentKey = u"escorting";
    hers.prototype->finish(hers);
    his.prototype->finish(his);
    // Each partner reports 2 to 4.
    EXPECT_GE(record.score, 4);
    EXPECT_LE(record.score, 8);
    if (armed) {
      ASSERT_EQ(room_.stains.count(), 6);
      for (Int i = 0; i < room_.stains.count(); ++i)
        EXPECT_EQ(dynamic_cast<Stain &>(*room_.stains[i].stain.get()).kind, 1);
      EXPECT_FLOAT_EQ(client.hurtLevel, 4);
      EXPECT_EQ(Text(client.ai.state.currentKey), "leavingGuest");
      // The client does not die within finish. He is hurt and set to leaving, and the death waits
      // in the queue with a delay of 3.
      ASSERT_EQ(delayedActionController.entries.count(), 1);
      const DelayedAction &death = delayedActionController.entries[0];
      EXPECT_EQ(Text(death.prototype->key), "dying");
      EXPECT_FLOAT_EQ(death.delay, 3);
      EXPECT_EQ(Text(death.text), "Bleed");
      EXPECT_EQ(Text(lady.ai.state.currentKey), "escorting");
    } else {
      EXPECT_EQ(room_.stains.count(), 0);
      EXPECT_EQ(Text(lady.ai.state.currentKey), "rent");
    }
    Guests.clear();
    bed.room = -1;  // out of the next case's room
  }
}

TEST_F(Hostesses, AScriptArmsTheHostessAndHandsHerTheVictim) {
  Guest &lady = Person(Vec(4, 0, 4), u"lady1", true);
  Guest &victim = Person(Vec(6, 0, 6), u"client", false);
  Bool started = false;
  // Gives the victim an action of his own, so that the count of zero below proves that the script
  // cleared it.
  Ko::Test::StartAction(victim, u"tenantRest", started);
  gameClock.totalHours = 12.25;
  // Everything checked below is done by start alone; no perform or finish is called.
  Action &a = Ko::Test::StartAction(lady, u"hookerMurder", started, &victim);
  ASSERT_TRUE(started);
  EXPECT_EQ(lady.ai.actions.count(), 1);
  EXPECT_EQ(victim.ai.actions.count(), 0);
  Vedeta &record = Record(lady);
  EXPECT_FLOAT_EQ(record.lastServiceTime, 12.25f);
  EXPECT_FLOAT_EQ(record.score, 100);
  EXPECT_TRUE(record.murder);
  EXPECT_EQ(Text(lady.ai.state.currentKey), "escorting");
  EXPECT_EQ(lady.ai.state.partner.get(), &victim);
  EXPECT_EQ(Text(victim.ai.state.currentKey), "escorted");
  EXPECT_EQ(Text(victim.defaultState), "escorted");
  EXPECT_EQ(victim.ai.state.partner.get(), &lady);
  // The action itself is over at its first frame.
  EXPECT_FALSE(a.update());
}

TEST_F(Hostesses, HallDancesWalkToTheirSpotAndReportOnlyForHer) {
  Guest &lady = Person(Vec(4, 0, 4), u"lady1", true);
  Guest &client = Person(Vec(6, 0, 6), u"client", false);
  Vedeta &record = Record(lady);
  record.client.set(&client);
  // The dance: 0.7 along her own z axis from the client, 16.5 s, its spot gone afterwards.
  record.busy = 1;
  Bool started = false;
  // Start replaces the client as target with a virtual one and keeps the client as the partner. If
  // her z axis is (0, 0, 1), the spot for a client at (6, 0, 6) is (6, 0, 6.7).
  Action &dance = Give(lady, u"vedetaDance", &client, 0, nullptr, started);
  ASSERT_TRUE(started);
  ASSERT_TRUE(dynamic_cast<VirtualTarget *>(dance.target.get()));
  EXPECT_NEAR(Dist(dance.target.get()->pos(), client.pos() + lady.matrix().z * 0.7f), 0, 1e-4f);
  EXPECT_EQ(dance.extra.other.get(), &client);
  ASSERT_TRUE(dance.prototype->perform(dance));
  EXPECT_FLOAT_EQ(dance.waitTimer, 16.5f);
  dance.prototype->finish(dance);
  EXPECT_FALSE(record.busy);
  EXPECT_EQ(virtualTargets.count(), 0);

  // The lap dance: 21 s turning slowly, back at pi/6 however it ends, and reported either way.
  for (const Bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    record.busy = 1;
    record.score = 0;
    Action &lap = Give(lady, u"vedetaLapDance", &client, 1, nullptr, started);
    ASSERT_TRUE(started);
    ASSERT_TRUE(lap.prototype->perform(lap));
    EXPECT_FLOAT_EQ(lap.waitTimer, 21);
    // Sixteen times narrower than the usual Pi/6, so both endings have to restore it, or she would
    // keep the narrow tolerance in later actions.
    EXPECT_NEAR(lady.facingTolerance, Pi / 96, 1e-6f);
    if (fails) {
      // A failure must clean up like a finish: spot removed, step reported with its value, and no
      // failure line in her log.
      lap.fail(String(u"test"));
    } else {
      lap.prototype->finish(lap);
    }
    EXPECT_NEAR(lady.facingTolerance, Pi / 6, 1e-6f);
    EXPECT_FALSE(record.busy);
    EXPECT_FLOAT_EQ(record.score, 1);  // the step's value
    EXPECT_EQ(virtualTargets.count(), 0);
    EXPECT_FALSE(Logged(lady, "Action failed:"));
  }
  // A lap dance without a client fails quietly and still ends the step.
  record.busy = 1;
  // Start refuses, yet busy is cleared; otherwise her record would wait for a step that has no
  // action.
  Give(lady, u"vedetaLapDance", nullptr, 1, nullptr, started);
  EXPECT_FALSE(started);
  EXPECT_FALSE(record.busy);
  // A stale resident link reports nothing.
  record.busy = 1;
  // Her resident pointer still leads to the record. The differing key alone keeps finish from
  // clearing busy.
  lady.residentKey = u"someoneElse";
  Action &stale = Give(lady, u"vedetaDance", &client, 0, nullptr, started);
  ASSERT_TRUE(started);
  stale.prototype->finish(stale);
  EXPECT_TRUE(record.busy);
}

TEST_F(Hostesses, HerServiceStepsBeginTheirActionsAtOnce) {
  GameObject &screen = tavern.object(Vec(6, 0, 6), {u"changingScreens"});
  screen.actor.create(Ball(0.3f, Vec()), 1, nullptr, true);
  screen.actor.pos(Vec(6, 0, 6));
  screen.actionPoints[0].position = Vec();
  Guest &lady = Person(Vec(4, 0, 4), u"lady1", true);
  Guest &client = Person(Vec(6, 0, 4), u"client", false);
  Vedeta &record = Record(lady);
  record.client.set(&client);
  record.buildDefaultServices();
  // An unknown name yields the first service, so the key checks after each perform also confirm
  // that the intended one ran. The list must be filled beforehand.
  auto service = [&](const char16_t *name) -> VedetaAction & {
    for (Int i = 0; i < record.services.count(); ++i)
      if (Equal(record.services[i].name, name)) return record.services[i];
    return record.services[0];
  };
  // The dance walks to its own spot, which only its begin makes.
  service(u"Dance").perform(record);
  ASSERT_TRUE(lady.ai.topAction());
  EXPECT_EQ(Text(lady.ai.topAction()->key), "vedetaDance");
  EXPECT_TRUE(dynamic_cast<VirtualTarget *>(lady.ai.topAction()->target.get()));
  // Cancelling has to remove the dance's spot as well, and it leaves her without actions, so the
  // strip found next comes from the lap dance.
  lady.ai.cancelAllActions(true);
  EXPECT_EQ(virtualTargets.count(), 0);
  // Before a lap dance she undresses behind the screen, which her strip's timeout then does.
  service(u"Lapdance").perform(record);
  Action *strip = lady.ai.topAction();
  ASSERT_TRUE(strip);
  EXPECT_EQ(Text(strip->key), "strip");
  EXPECT_EQ(strip->extra.number, 1);
  strip->prototype->onTimeout(*strip);
  EXPECT_TRUE(record.undressed);
}

TEST_F(Hostesses, FlirtAndMassageKeepTheClientSeatedAndOnlyHersReports) {
  GameObject &chair = tavern.object(Vec(6, 0, 6), {u"Seats"});
  SlotSeat &seat = chair.seats.New();
  seat.setId(UID().makeNew());
  seat.owner = &chair;
  Guest &lady = Person(Vec(6, 0, 6), u"lady1", true);
  Guest &client = Person(Vec(6, 0, 6), u"client", false);
  // Seated before either action starts; the same seat is checked after both starts and again after
  // both finishes.
  client.attachToSlot(seat);
  Vedeta &record = Record(lady);
  record.client.set(&client);
  struct Case {
    const char16_t *hers, *his;
    Flt seconds;
  } cases[] = {{u"vedetaFlirt", u"getFlirt", 4.7f}, {u"massage", u"getMassage", 18.5f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(Text(String(c.hers)));
    record.busy = 1;
    Bool started = false;
    Action &his = Give(client, c.his, &lady, 0, nullptr, started);
    ASSERT_TRUE(started);
    Action &hers = Give(lady, c.hers, &client, 0, nullptr, started);
    ASSERT_TRUE(started);
    EXPECT_EQ(client.slot, &seat);
    ASSERT_TRUE(his.prototype->perform(his));
    ASSERT_TRUE(hers.prototype->perform(hers));
    EXPECT_FLOAT_EQ(his.waitTimer, c.seconds);
    EXPECT_FLOAT_EQ(hers.waitTimer, c.seconds);
    // His finish comes first on purpose: busy must survive it and fall with hers, which shows
    // whose action reports the step.
    his.prototype->finish(his);
    EXPECT_TRUE(record.busy);
    hers.prototype->finish(hers);
    EXPECT_FALSE(record.busy);
    EXPECT_EQ(client.slot, &seat);
  }
}
}  // namespace
