// A guest's path through a visit in the fixture tavern: leaving by another entrance (and staying
// when it may not go), seats for eating and talking, the order it places, the counter it waits
// at, and hiding outdoors from danger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/ai/need.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/characters/portal.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/settings.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/resource_item.h"
#include "support/utf8_text.h"
#include "support/voice_lines.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

using Ko::Test::Text;

struct Voice {
  std::string line;
  Flt cooldown;
};
Ko::Test::VoiceLines heard;
std::vector<Voice> Voices() {
  std::vector<Voice> lines;
  for (const auto &line : heard.heard()) lines.push_back({line.first, Flt(line.second)});
  return lines;
}
// Filled by the hook that SetUp installs. That lambda captures nothing, so the list must live
// outside the fixture. The pointers are compared, not followed.
std::vector<Guest *> forgotten;

// Compares whole lines, so a trailing space counts, as in "Action failed:Leaving ".
Int Logged(const Character &who, const char *line) {
  Int n = 0;
  for (Int i = 0; i < who.log.count(); ++i) n += Text(who.log[i]) == line;
  return n;
}

// Tasks of the kind on the board that name the character.
Int TasksFor(const char *kind, const Character &who) {
  // A finished task may still lie on the board, so it is left out: 0 means that no open task of
  // the kind names the character.
  Int n = 0;
  const TaskBase *wanted = findTaskClass(kind);
  for (Int i = 0; i < taskManager.tasks.count(); ++i) {
    const Task &t = taskManager.tasks[i];
    n += t.prototype == wanted && !t.finished && t.character.get() == &who;
  }
  return n;
}

// Copies the hooks and the voice setting before a test changes them and puts them back afterwards.
// The fire, the notification log and the list of forgotten guests start fresh, since they are
// global and would carry over from one test to the next.
class GuestVisit : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTavern_ = tavernHooks;
    savedVisit_ = visitHooks;
    savedVoice_ = userSettings.voiceNotifications;
    heard.listen();
    notificationLog.clear();
    forgotten.clear();
    visitHooks.forgetShownGuest = [](Guest &g) { forgotten.push_back(&g); };
    // A new controller has no fire going, which matters to seat searches: they refuse while one is
    // active.
    tavernFire = TavernFireController();
    buildTaskRegistry();
  }
  void TearDown() override {
    tavernHooks = savedTavern_;
    visitHooks = savedVisit_;
    userSettings.voiceNotifications = savedVoice_;
    heard.forget();
    tavernFire = TavernFireController();
    notificationLog.clear();
  }

  // A hall of 3 x 3 cells (x and z in [1, 7)) with a door to the outside on its east side.
  Room &Hall(Int type = 0) {
    Room &r = tavern.room(type, 2, 2, 6, 6);
    // The hall ends at x = 7, so the door joins its cell at 6 to the one at 8, which lies outside.
    tavern.door(CellKey(6, 0, 4), CellKey(8, 0, 4));
    return r;
  }
  // The kind of the key on the character, serving the need when one is given.
  Action &Start(Character &who, const char *key, Need *need = nullptr, Bool *started = nullptr) {
    // The need's id is set before setup and start, so the action knows its need from the
    // beginning. The reference stays with the action pushed here, even when the start puts a
    // search, a leave or a hide on top of it; tests read that one through actions.last().
    Action &action = who.ai.pushAction();
    if (need) action.extra.id = need->id;
    action.setup(*findAction(String(key)), who);
    const Bool ok = action.start(true);
    if (started) *started = ok;
    return action;
  }
  static Need &NeedOf(Character &who, const char *key) {
    Need &n = who.needs.New();
    n.key = key;
    return n;
  }
  static Vec At(const Character &who) { return static_cast<const TulObject &>(who).pos(); }

  FixtureTavern tavern;

 private:
  TavernHooks savedTavern_;
  VisitHooks savedVisit_;
  Bool savedVoice_ = true;
};

// Leaving --------------------------------------------------------------------------------------

TEST_F(GuestVisit, AGuestLeavesByTheOtherOpenEntrance) {
  Portal &a = tavern.portal(Vec(20, 0, 4), true);
  Portal &b = tavern.portal(Vec(20, 0, 20), true);
  tavern.portal(Vec(28, 0, 28), false);
  // Rebuilt from the last entrance to the first: A, made first, is last in the list.
  ASSERT_EQ(tavernState.openPortals.count(), 2);
  EXPECT_EQ(tavernState.openPortals.last(), &a);

  struct Case {
    // A guest avoids the entrance it came by. A is last in the list, so one who came by A gets B,
    // and one with no known entrance gets the last, A.
    Portal *came, *leaves;
  } cases[] = {{&a, &b}, {&b, &a}, {nullptr, &a}};
  for (const Case &c : cases) {
    Guest &g = tavern.guest(Vec(10, 0, 10), c.came);
    Bool started = false;
    Action &leave = Start(g, "guestLeave", nullptr, &started);
    EXPECT_TRUE(started);
    EXPECT_EQ(leave.target.get(), c.leaves);
    EXPECT_EQ(Text(g.ai.state.currentKey), "leavingGuest");
  }
}

TEST_F(GuestVisit, WithOnlyItsOwnEntranceOpenLeaveFails) {
  Portal &a = tavern.portal(Vec(20, 0, 4), true);
  tavern.portal(Vec(20, 0, 20), false);
  Guest &g = tavern.guest(Vec(10, 0, 10), &a);
  Bool started = true;
  Action &leave = Start(g, "guestLeave", nullptr, &started);
  EXPECT_FALSE(started);
  EXPECT_TRUE(leave.finished);
  EXPECT_FALSE(leave.target.valid());
  // A few frames are enough for the failed action to be dropped; the guest is still in the tavern
  // and not marked for removal.
  tavern.run(3);
  EXPECT_EQ(g.ai.actions.count(), 0);
  EXPECT_FALSE(g.removalPending);
}

TEST_F(GuestVisit, AGuestThatMayNotGoRefusesAndStays) {
  tavern.portal(Vec(20, 0, 4), true);
  tavern.portal(Vec(20, 0, 20), true);
  struct Case {
    const char *name;
    Int rentedRoom;
    Byte locked;
    // The tenant's refusal goes through the log as one failed action, the scripted one ends
    // without a line. Both finish the action with no target, so neither guest heads for an exit.
    Int failLines;
  } cases[] = {{"tenant", 5, 0, 1}, {"kept by a script", -1, 1, 0}};
  for (const Case &c : cases) {
    Guest &g = tavern.guest(Vec(10, 0, 10));
    g.rentedRoom = c.rentedRoom;
    g.tenancyLocked = c.locked;
    Bool started = true;
    Action &leave = Start(g, "guestLeave", nullptr, &started);
    EXPECT_FALSE(started) << c.name;
    // Its fail does not send it to an exit after all.
    EXPECT_TRUE(leave.finished) << c.name;
    EXPECT_FALSE(leave.target.valid()) << c.name;
    EXPECT_EQ(Logged(g, "Action failed:Leaving "), c.failLines) << c.name;
    tavern.runUntilIdle(g, 5);
    EXPECT_EQ(g.ai.actions.count(), 0) << c.name;
    EXPECT_FALSE(g.removalPending) << c.name;
  }
  EXPECT_TRUE(forgotten.empty());
  // A worker never leaves by a guest's kind either.
  Worker &w = tavern.worker(Vec(10, 0, 10));
  Bool started = true;
  EXPECT_TRUE(Start(w, "guestLeave", nullptr, &started).finished);
  EXPECT_FALSE(started);
}

TEST_F(GuestVisit, ALeavingGuestWalksOutClosingItsTasksAndIsBooked) {
  tavern.buildPaths();
  Portal &exit = tavern.portal(Vec(20, 0, 20), true);
  Guest &g = tavern.guest(Vec(4, 0, 4));
  // Task and guest are linked in both directions, the task naming its character and the guest
  // listing the task. Leaving closes it as soon as the action starts, before the first step.
  Task &order = taskManager.post(*findTaskClass("Task_Geust_Order"));
  order.character.set(&g);
  g.tasks.New().set(&order);
  // His drink cut short: the mug stays in the tavern, on the counter.
  scenario.resources.getOrCreate(String(u"dirtyMugs"))->key = u"dirtyMugs";
  GameObject &counter = tavern.object(Vec(2, 0, 2), {u"storages", u"counters"});
  Storage &stock = counter.storagePart(STORAGE_STOCK);
  // The mug can be put down here because the stock accepts its key and has room, 4 stacks of 20.
  stock.maxStacks = 4;
  stock.stackLimit = 20;
  stock.accepted.add(String(u"dirtyMugs"));
  g.inventory.New() = Ko::Test::ResourceItem(u"dirtyMugs", 1);
  Start(g, "guestLeave");
  EXPECT_EQ(TasksFor("Task_Geust_Order", g), 0);
  EXPECT_LT(tavern.runUntilIdle(g, 400), 400);
  EXPECT_LT(Dist(At(g), exit.position), 1.0f);
  EXPECT_TRUE(g.removalPending);
  ASSERT_EQ(forgotten.size(), 1u);
  EXPECT_EQ(forgotten[0], &g);
  EXPECT_EQ(g.inventory.count(), 0);
  EXPECT_EQ(stock.amountOf(String(u"dirtyMugs")), 1);
  // The resource was added by this test, and TearDown leaves the resources as they are.
  scenario.resources.clear();
}

// Seats and orders -----------------------------------------------------------------------------

TEST_F(GuestVisit, AtTheOneFreeSeatAGuestSitsOrdersAndWaits) {
  tavern.buildPaths();
  Hall();
  GameObject &table = tavern.table(Vec(4, 0, 4));
  SlotSeat &seat = tavern.chair(table, Vec(4, 0, 5));
  struct Case {
    const char *need, *orderKey;
    // Needs of one family share an order key: Eat_Sweet orders as Eat and Drunk as Drink. The key
    // is left in the guest's AI variables. The male flag decides the sitting height, 0 when set
    // and 0.1 when not.
    Byte male;
  } cases[] = {{"Eat_Sweet", "Eat", 1}, {"Drunk", "Drink", 0}, {"Eat", "Eat", 1}};
  for (const Case &c : cases) {
    Guest &g = tavern.guest(Vec(10, 0, 4));
    g.male = c.male;
    Need &need = NeedOf(g, c.need);
    Start(g, "guestTakeOrder", &need);
    // The search sits on top of the order and leads to the seat.
    ASSERT_EQ(g.ai.actions.count(), 2) << c.need;
    EXPECT_EQ(g.ai.actions.last().target.get(), &seat) << c.need;
    tavern.runUntilIdle(g, 300);
    EXPECT_EQ(g.slot, &seat) << c.need;
    EXPECT_TRUE(seat.taken) << c.need;
    EXPECT_NEAR(At(g).y, c.male ? 0.0f : 0.1f, 1e-4f) << c.need;
    EXPECT_EQ(TasksFor("Task_Geust_Order", g), 1) << c.need;
    EXPECT_TRUE(need.ordered) << c.need;
    const Varible *key = g.ai.variables.find(String(u"orderKey"));
    ASSERT_TRUE(key) << c.need;
    EXPECT_EQ(Text(key->text), c.orderKey) << c.need;
    EXPECT_EQ(Text(g.ai.state.currentKey), "waitingGuest") << c.need;
    EXPECT_EQ(g.ai.activityValue, -1) << c.need;
    // There is one seat for three cases, so this guest must give it up or the next search would
    // find it taken.
    g.releaseTargets(true);
  }
}

TEST_F(GuestVisit, TheSecondGuestAtATakenSeatSearchesAgain) {
  tavern.buildPaths();
  Hall();
  SlotSeat &seat = tavern.chair(tavern.table(Vec(4, 0, 4)), Vec(4, 0, 5));
  Guest &first = tavern.guest(Vec(8, 0, 5));
  Guest &second = tavern.guest(Vec(12, 0, 5));
  second.rentedRoom = 3;  // stays, so the search's end shows alone
  // Choosing a seat does not take it, so both searches head for the same one. The first guest
  // starts 4 units away and the second 8; the second finds the seat taken, searches again and logs
  // the failure.
  EXPECT_EQ(Start(first, "guestFindPlace").target.get(), &seat);
  EXPECT_EQ(Start(second, "guestFindPlace").target.get(), &seat);
  tavern.runUntilIdle(second, 400);
  EXPECT_EQ(first.slot, &seat);
  EXPECT_EQ(second.slot, nullptr);
  EXPECT_EQ(Logged(second, "No place in tavern"), 1);
}

TEST_F(GuestVisit, WithoutAFreeDiningSeatTheSearchTellsThePlayerAndAGuestWithoutARoomLeaves) {
  tavern.portal(Vec(20, 0, 20), true);
  Room &rented = Hall();
  Room &tenants = tavern.room(0, 2, 10, 6, 14);
  tavern.door(CellKey(6, 0, 12), CellKey(8, 0, 12));
  // Two free chairs exist, yet neither counts for dining: the hall is let to a renter and this
  // room is set to tenant access. The open entrance is what makes the leave possible after the
  // search gives up.
  tenants.access = ROOM_TENANT;
  Guest &renter = tavern.guest(Vec(4, 0, 4));
  rented.renter.set(&renter);
  tavern.chair(tavern.table(Vec(4, 0, 4)), Vec(4, 0, 5));
  tavern.chair(tavern.table(Vec(4, 0, 12)), Vec(4, 0, 13));
  langTexts.set(String(u"suggestions.moreSits"), String(u"More seats!"), false);

  struct Case {
    const char *name;
    Bool voice;
    Int rentedRoom;
    Bool leaves;
  } cases[] = {{"voice on", true, -1, true}, {"voice off", false, -1, true}, {"tenant", true, 7, false}};
  for (const Case &c : cases) {
    heard.clear();
    notificationLog.clear();
    userSettings.voiceNotifications = c.voice;
    Guest &g = tavern.guest(Vec(10, 0, 4));
    g.rentedRoom = c.rentedRoom;
    Bool started = true;
    Start(g, "guestFindPlace", nullptr, &started);
    EXPECT_FALSE(started) << c.name;
    EXPECT_EQ(Logged(g, "No place in tavern"), 1) << c.name;
    ASSERT_EQ(notificationLog.entries.count(), 1) << c.name;
    EXPECT_EQ(Text(notificationLog.entries[0].text), "More seats!") << c.name;
    if (c.voice) {
      ASSERT_EQ(Voices().size(), 1u) << c.name;
      EXPECT_EQ(Voices()[0].line, "VedadeL24") << c.name;
      EXPECT_EQ(Voices()[0].cooldown, 60) << c.name;
    } else {
      EXPECT_TRUE(Voices().empty()) << c.name;
    }
    // Giving up puts the leave on top of the failed search.
    ASSERT_EQ(g.ai.actions.count(), c.leaves ? 2 : 1) << c.name;
    EXPECT_EQ(Text(g.ai.state.currentKey), c.leaves ? "leavingGuest" : "") << c.name;
  }
}

TEST_F(GuestVisit, NoSeatIsSearchedWhileTheTavernBurns) {
  Hall();
  tavern.chair(tavern.table(Vec(4, 0, 4)), Vec(4, 0, 5));
  // The chair is free, so nothing but the fire can turn the guest away. No notification follows
  // either, unlike a search that fails for lack of seats.
  tavernFire.active = 1;
  for (const char *key : {"guestFindPlace", "guestFindGamble", "guestTalkWithSb"}) {
    Guest &g = tavern.guest(Vec(10, 0, 4));
    g.rentedRoom = 3;  // stays: only the refusal shows
    NeedOf(g, "Talk");
    Bool started = true;
    Start(g, key, nullptr, &started);
    EXPECT_FALSE(started) << key;
    EXPECT_EQ(Logged(g, "Can't look for place when there is a fire"), 1) << key;
    EXPECT_EQ(g.ai.actions.count(), 1) << key;
  }
  EXPECT_EQ(notificationLog.entries.count(), 0);
}

TEST_F(GuestVisit, TalkTakesARentedRoomsSeatAndLeavesTheAIAPause) {
  tavern.buildPaths();
  Room &r = Hall();
  Guest &renter = tavern.guest(Vec(2, 0, 2));
  // The dining search passes over a rented room; the talk takes its seat, and the guest stands
  // within 0.45 of it without occupying the slot.
  r.renter.set(&renter);
  SlotSeat &seat = tavern.chair(tavern.table(Vec(4, 0, 4)), Vec(4, 0, 5));
  Guest &g = tavern.guest(Vec(10, 0, 4));
  Need &talk = NeedOf(g, "Talk");
  Action &action = Start(g, "guestTalkWithSb", &talk);
  EXPECT_EQ(action.target.get(), &seat);
  EXPECT_LT(tavern.runUntilIdle(g, 300), 300);
  EXPECT_LT(Dist(At(g), seat.pos()), 0.45f);
  EXPECT_EQ(g.slot, nullptr);  // it stands there
  EXPECT_EQ(g.ai.activityValue, 4.0f);
  EXPECT_TRUE(talk.satisfied);
}

// The counter ----------------------------------------------------------------------------------

TEST_F(GuestVisit, OnlyAGuestWithoutARoomAboveZeroGoesToTheCounter) {
  Hall();
  tavern.object(Vec(4, 0, 4), {u"Counters"});
  // Room -1 and room 0 both count as no room, so those two start; 1 and 7 do not.
  for (Int rented : {-1, 0, 1, 7}) {
    Guest &g = tavern.guest(Vec(10, 0, 4));
    g.rentedRoom = rented;
    Bool started = false;
    Start(g, "guestFindCounter", nullptr, &started);
    EXPECT_EQ(started, rented <= 0) << rented;
  }
}

TEST_F(GuestVisit, WithoutCountersTheSearchFailsWithTheVoiceLineWhenVoicesAreOn) {
  for (Bool voice : {true, false}) {
    heard.clear();
    userSettings.voiceNotifications = voice;
    Guest &g = tavern.guest(Vec(10, 0, 4));
    Bool started = true;
    Start(g, "guestFindCounter", nullptr, &started);
    EXPECT_FALSE(started);
    // The start fails in both cases; the setting just decides whether the line is heard. The size
    // is asserted because the first entry is read next.
    ASSERT_EQ(Voices().size(), voice ? 1u : 0u);
    if (voice) {
      EXPECT_EQ(Voices()[0].line, "VedadeL47");
      EXPECT_EQ(Voices()[0].cooldown, 45);
    }
  }
}

TEST_F(GuestVisit, TheWaitingGuestHoldsTheCounterAndOneCounterTaskNamesIt) {
  tavern.buildPaths();
  Hall();
  GameObject &counter = tavern.object(Vec(4, 0, 4), {u"Counters"});
  Guest &g = tavern.guest(Vec(10, 0, 4));
  Need &drink = NeedOf(g, "Drink");
  Action &action = Start(g, "guestFindCounter", &drink);
  EXPECT_EQ(action.target.get(), &counter);
  tavern.runUntilIdle(g, 300);
  EXPECT_EQ(Text(g.ai.state.currentKey), "waitingGuest");
  EXPECT_EQ(g.ai.activityValue, -1);
  EXPECT_EQ(g.usedObject.get(), &counter);
  ASSERT_EQ(counter.users.count(), 1);
  EXPECT_EQ(counter.users[0].get(), &g);
  EXPECT_EQ(TasksFor("Task_Counter", g), 1);
  EXPECT_TRUE(drink.ordered);
  // Counts tasks listed on the counter itself, where the check above looked at the board: the one
  // task must be reachable from both.
  Int attached = 0;
  for (Int i = 0; i < counter.tasks.count(); ++i) attached += counter.tasks[i]->character.get() == &g;
  EXPECT_EQ(attached, 1);
}

// Hiding ---------------------------------------------------------------------------------------

TEST_F(GuestVisit, AGuestOutdoorsHidesHalfAUnitAwayAndComesBackLeavingNoTarget) {
  tavern.buildPaths();
  struct Case {
    const char *key;
    Flt seconds;
  } cases[] = {{"guestFleeHide", 120}, {"guestFleeSome", 20}};
  for (const Case &c : cases) {
    Guest &g = tavern.guest(Vec(16, 0, 16));
    Action &action = Start(g, c.key);
    // The cast gives null for a target of another type, such as a portal, and the assertion then
    // stops before the point is read.
    VirtualTarget *point = dynamic_cast<VirtualTarget *>(action.target.get());
    ASSERT_TRUE(point) << c.key;
    const Vec d = point->position - At(g);
    EXPECT_NEAR(Vec(d.x, 0, d.z).length(), 0.5f, 1e-4f) << c.key;
    EXPECT_EQ(d.y, 0) << c.key;
    EXPECT_EQ(virtualTargets.count(), 1) << c.key;
    // At a tenth of a second a frame, 120 seconds make 1200 frames and 20 seconds 200; the walk of
    // half a unit may add fewer than 20. The limit of 2000 is therefore not what ends the wait.
    const Int frames = tavern.runUntilIdle(g, 2000);
    // A few frames of walking, then the wait.
    EXPECT_GE(frames, Int(c.seconds / FixtureTavern::FrameSeconds)) << c.key;
    EXPECT_LT(frames, Int(c.seconds / FixtureTavern::FrameSeconds) + 20) << c.key;
    EXPECT_EQ(virtualTargets.count(), 0) << c.key;
    EXPECT_FALSE(g.running) << c.key;
    EXPECT_EQ(Text(g.defaultState), "wonderGuest") << c.key;
  }
}

TEST_F(GuestVisit, AHidingPointGoesWithACancelledOrFailedHide) {
  Guest &g = tavern.guest(Vec(16, 0, 16));
  Action &cancelled = Start(g, "guestFleeHide");
  ASSERT_EQ(virtualTargets.count(), 1);
  // The point lives in a global list of its own, so it has to be removed both on cancelling and on
  // failing, or it would stay behind after its action.
  g.ai.cancelAllActions(true);
  EXPECT_EQ(virtualTargets.count(), 0);
  Action &failed = Start(g, "guestFleeSome");
  ASSERT_EQ(virtualTargets.count(), 1);
  failed.fail(String(u"test"));
  EXPECT_EQ(virtualTargets.count(), 0);
  (void)cancelled;
}

TEST_F(GuestVisit, AWorkerOrTenantThatFleesHidesInsteadOfLeaving) {
  tavern.portal(Vec(20, 0, 20), true);
  Worker &w = tavern.worker(Vec(16, 0, 16));
  Guest &tenant = tavern.guest(Vec(16, 0, 16));
  tenant.rentedRoom = 4;
  Guest &g = tavern.guest(Vec(16, 0, 16));
  for (Character *who : {static_cast<Character *>(&w), static_cast<Character *>(&tenant)}) {
    Bool started = true;
    Start(*who, "guestFlee", nullptr, &started);
    // The flee itself counts as failed, but its failing start has pushed a hide on top, which is
    // why two actions lie on the stack and the upper one aims at a virtual target. An exit stands
    // open, so the hide does not come from a lack of one.
    EXPECT_FALSE(started);
    ASSERT_EQ(who->ai.actions.count(), 2);
    EXPECT_TRUE(dynamic_cast<VirtualTarget *>(who->ai.actions.last().target.get()));
  }
  Bool started = false;
  Action &flee = Start(g, "guestFlee", nullptr, &started);
  EXPECT_TRUE(started);
  // This guest has no room and may go, so it runs for the last open entrance.
  EXPECT_EQ(flee.target.get(), tavernState.openPortals.last());
  EXPECT_TRUE(g.running);
}
}  // namespace
