// Going to bed takes a bed of a staff room or sours the mood, paces itself by the sleeper's speed
// and treats its sicknesses; a taken bed starts the choice again; a dismissed worker walks out.
#include <gtest/gtest.h>

#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/sleep_actions.h"
#include "game/base/game_clock.h"
#include "game/objects/object_groups.h"
#include "tests/game/ai/work_fixture.h"
#include "support/utf8_text.h"

namespace AITest {
namespace {
using Ko::Test::Text;

class Sleeping : public WorkFixture {
 protected:
  void SetUp() override {
    WorkFixture::SetUp();
    gameClock.timeUnits = 50;
    gameClock.frameTime = 0.1f;
  }
  void TearDown() override {
    ObjectGroups::clear();
    sleepActionHooks = SleepActionHooks();
    gameClock.timeUnits = 0;
    gameClock.frameTime = 0;
    WorkFixture::TearDown();
  }
  static Action &Start(Character &who, const char *kind, Bool &started) {
    Action &a = who.ai.pushAction();
    a.setup(*findActionClass(kind), who);
    started = a.start(true);
    a.arrived = 1;  // standing at the bed already
    return a;
  }
  // A bed of the "Beds" group in a room of that access.
  static GameObject &Bed(Int access, Int capacity = 1) {
    Room &room = *Rooms.getOrCreate(7 + access);
    room.id = 7 + access;
    room.access = access;
    GameObject &bed = Device(Vec(1, 0, 0));
    bed.room = room.id;
    bed.capacity = capacity;
    bed.condition = 100;
    bed.reachable = 1;
    ObjectGroups::group(String(u"Beds")).objects.New().set(&bed);
    return bed;
  }
  // Frames of the action until the AI would drop it; the frame the sleeper first lay down.
  static Int RunOut(Action &a, Int &lay) {
    Int frames = 0;
    lay = -1;
    while (frames < 500) {
      const Bool going = a.update();
      ++frames;
      if (lay < 0 && a.animation.valid()) lay = frames;
      if (!going) break;
      gameClock.timeUnits += 0.1;
    }
    return frames;
  }
};

TEST_F(Sleeping, WithoutAStaffBedTheWorkerCannotSleepAndItsMoodIsRenewed) {
  Bed(ROOM_EVERYBODY);
  Bool started = true;
  Start(worker_, "Action_GoSleep", started);
  EXPECT_FALSE(started);
  Mood *mood = worker_.findMood(String(u"cantSleep"));
  ASSERT_TRUE(mood);
  EXPECT_EQ(mood->value, -10);
  EXPECT_FLOAT_EQ(mood->timeLeft, 24);
  mood->timeLeft = 3;
  Start(worker_, "Action_GoSleep", started);
  EXPECT_EQ(worker_.moods.count(), 1);
  EXPECT_FLOAT_EQ(worker_.findMood(String(u"cantSleep"))->timeLeft, 24);
}

TEST_F(Sleeping, ASlowSleeperLiesDownLaterAndSleepTreatsEverySickness) {
  GameObject &bed = Bed(ROOM_STAFF);
  worker_.sicknesses.New().key = u"Cold";
  worker_.sicknesses.New().key = u"Wounds";
  worker_.setSpeedFactor(String(u"tired"), 0.5f, false);
  Bool started = false;
  Action &a = Start(worker_, "Action_GoSleep", started);
  ASSERT_TRUE(started);
  EXPECT_EQ(a.target.get(), &bed);
  ASSERT_TRUE(a.update());  // the perform
  EXPECT_FLOAT_EQ(a.timeLimit, 0.8f);
  EXPECT_FLOAT_EQ(a.waitTimer, 6.8f);
  gameClock.timeUnits += 0.1;
  Int lay = 0;
  const Int frames = RunOut(a, lay);
  EXPECT_NEAR(lay * 0.1f, 0.8f, 0.15f);  // lies down once 0.8 s have passed
  EXPECT_GE(frames * 0.1f, 6.8f);
  EXPECT_LE(frames * 0.1f, 7.0f);
  EXPECT_EQ(Text(worker_.ai.state.currentKey), "sleeping");
  EXPECT_EQ(worker_.ai.state.object.get(), &bed);
  for (Int i = 0; i < worker_.sicknesses.count(); ++i) EXPECT_EQ(worker_.sicknesses[i].medicated, 1);
}

TEST_F(Sleeping, ABedTakenByAnotherChoosesAgainAndEndsInTheSameFrame) {
  GameObject &bed = Bed(ROOM_STAFF, 3);
  Hand other;
  other.name_ = u"Other";
  worker_.name_ = u"Me";
  Bool started = false;
  Action &a = Start(worker_, "Action_GoSleep", started);
  ASSERT_TRUE(started);
  bed.users.remove(0, true);
  bed.users.New().set(&other);  // someone else lies there first
  bed.users.New().set(&worker_);
  EXPECT_FALSE(a.update());  // perform fails, begin runs again, no wait: finished at once
  EXPECT_EQ(a.attempts, 1);
  EXPECT_EQ(Text(worker_.ai.state.currentKey), "sleeping");
}

// A bed of one: whoever holds it keeps it, whatever the other walker's action does.
TEST_F(Sleeping, AnotherSleepersHoldOnTheBedOutlastsAWalkerThatLostIt) {
  GameObject &bed = Bed(ROOM_STAFF);
  Hand other;
  other.name_ = u"Other";
  worker_.name_ = u"Me";
  for (const char *end : {"finish", "fail", "get out"}) {
    SCOPED_TRACE(end);
    worker_.ai.actions.clear();
    worker_.ai.state.switchTo(String(u"working"), false);
    bed.users.clear();
    Bool started = false;
    Action &a = Start(worker_, std::string(end) == "get out" ? "Action_GetOutOfBed" : "Action_GoSleep", started);
    if (std::string(end) == "get out") a.setTarget(&bed);
    ASSERT_TRUE(started);
    // The bed went to the other while the walker was on his way (or getting up).
    bed.users.clear();
    bed.users.New().set(&other);
    if (std::string(end) == "finish") a.prototype->finish(a);
    else if (std::string(end) == "fail") a.prototype->fail(a);
    else a.prototype->perform(a);
    ASSERT_EQ(bed.users.count(), 1);
    EXPECT_EQ(bed.users[0].get(), &other);
    EXPECT_NE(Text(worker_.ai.state.currentKey), "sleeping");
  }
}

TEST_F(Sleeping, ADismissedWorkerOnTheCardHidesItAndIsMarkedForRemoval) {
  static Int hidden;
  static Bool onCard;
  hidden = 0;
  sleepActionHooks.shownOnWorkerCard = [](const Worker &) { return bool(onCard); };
  sleepActionHooks.hideWorkerCard = [] { ++hidden; };
  for (Bool shown : {true, false}) {
    onCard = shown;
    worker_.removalPending = 0;
    Bool started = false;
    Action &a = Start(worker_, "ActionGeust_Fired", started);
    ASSERT_TRUE(started);
    Int frames = 0;
    while (a.update() && frames < 5) ++frames;
    EXPECT_EQ(frames, 1);  // performed, then finished
    EXPECT_EQ(worker_.removalPending, 1);  // the worker list lets it go
    worker_.ai.actions.clear();
  }
  EXPECT_EQ(hidden, 1);
}
}  // namespace
}  // namespace AITest
