// A sick worker's bed rest takes a bed it may use, a chat listener talks back after a pause and
// returns to its usual state, cheering skips the owner's gate and banging lasts 8 s.
#include <gtest/gtest.h>

#include "game/ai/actions/action_registry.h"
#include "game/ai/virtual_target.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/objects/object_groups.h"
#include "tests/game/ai/work_fixture.h"

namespace AITest {
namespace {

// Drives single AI actions by hand on a fixture worker or a guest. Start pushes, sets up and
// starts an action, then a test either calls the prototype's perform and finish itself or steps
// update against a clock it advances. Bed groups and the game clock are globals shared between
// tests, so TearDown resets them before the base fixture's own teardown.
class Resting : public WorkFixture {
 protected:
  void TearDown() override {
    ObjectGroups::clear();
    gameClock.timeUnits = 0;
    gameClock.frameTime = 0;
    WorkFixture::TearDown();
  }
  static Action &Start(Character &who, const char *kind, Bool &started) {
    Action &a = who.ai.pushAction();
    a.setup(*findActionClass(kind), who);
    started = a.start(true);
    return a;
  }
  // A bed of the "Beds" group at the point, for one sleeper.
  static GameObject &Bed(const Vec &at) {
    GameObject &bed = Device(at);
    bed.capacity = 1;
    bed.condition = 100;
    bed.reachable = 1;
    ObjectGroups::group(String(u"Beds")).objects.New().set(&bed);
    return bed;
  }
};

TEST_F(Resting, ABedRestTakesTheFirstBedTheWorkerMayUseAndHandsOverToTheState) {
  Bool started = false;
  // Depends on the groups being empty: a bed left by an earlier test would let this start succeed.
  Start(worker_, "Action_BedRest", started);
  EXPECT_FALSE(started);  // no bed at all
  worker_.ai.actions.clear();

  GameObject &taken = Bed(Vec(1, 0, 0));
  Hand other;
  // One user fills a bed of capacity 1, so the search has to pass over this bed although it was
  // added first.
  taken.users.New().set(&other);
  GameObject &free = Bed(Vec(2, 0, 0));
  Action &rest = Start(worker_, "Action_BedRest", started);
  ASSERT_TRUE(started);
  EXPECT_EQ(rest.target.get(), &free);
  EXPECT_EQ(worker_.usedObject.get(), &free);
  ASSERT_TRUE(rest.prototype->perform(rest));
  EXPECT_GE(free.users.count(), 1);
  EXPECT_EQ(free.users[0].get(), &worker_);
  EXPECT_EQ(taken.users.count(), 1);
  EXPECT_EQ(std::string(String8(worker_.ai.state.currentKey)()), "restInBed");
  EXPECT_EQ(std::string(String8(worker_.defaultState)()), "workingSick");
  // The action leaves the worker's stack here, so rest must not be read afterwards.
  rest.prototype->finish(rest);
  EXPECT_EQ(worker_.ai.actions.count(), 0);
}

TEST_F(Resting, AChatListenerTalksAfterAPauseAndGoesBackToItsUsualState) {
  Person<::Guest> tenant;
  // A failed chat leaves a worker in the state it had, while a guest ends in wonderGuest either
  // way.
  struct Case {
    Bool guest, sick, fails;
    const char *state;
  } cases[] = {
      {false, false, false, "working"},
      {false, true, false, "workingSick"},
      {false, false, true, "kept"},
      {true, false, false, "wonderGuest"},
      {true, false, true, "wonderGuest"},
  };
  for (const Case &c : cases) {
    Person<::Guest> guest;
    Hand worker;
    Character &who = c.guest ? static_cast<Character &>(guest) : worker;
    who.ai.state.switchTo(String(u"kept"), false);
    if (c.sick) worker.sicknesses.New().key = u"Cold";
    gameClock.timeUnits = 100;
    gameClock.frameTime = 0.1f;
    Bool started = false;
    Action &chat = Start(who, "Action_ChatResponse", started);
    ASSERT_TRUE(started);
    chat.setTarget(&tenant);
    chat.waitTimer = 30;
    Flt firstTalk = -1, t = 0;
    // The limit of 60 stops a chat that never ends; t would then miss the expected 30.
    while (t < 60 && chat.update()) {
      // Failing only after 5 lets the first talk, due by 4.2, be recorded in these rows too.
      if (c.fails && t > 5) {
        chat.fail(String(u"Someone else wants to chat"));
        break;
      }
      // Clock, frameTime and t advance by the same 0.1, so a wait of 30 takes about 300 passes.
      gameClock.timeUnits += 0.1;
      t += 0.1f;
      // A chat that never animates leaves -1, which fails the lower bound below.
      if (firstTalk < 0 && chat.animation.valid()) firstTalk = t;
    }
    EXPECT_GE(firstTalk, 2.0f);
    EXPECT_LE(firstTalk, 4.2f);
    if (!c.fails) {
      EXPECT_NEAR(t, 30, 0.3f);
    }
    EXPECT_EQ(std::string(String8(who.ai.state.currentKey)()), c.state) << c.guest << c.sick << c.fails;
  }
}

TEST_F(Resting, CheeringBeginsForAnUnconsciousOwnerAndBangingWaitsEightSeconds) {
  worker_.awake = 0;
  Bool started = false;
  Action &cheer = Start(worker_, "Action_Cheers", started);
  EXPECT_TRUE(started);
  EXPECT_TRUE(cheer.extra.other.valid());
  // Counted after the start, so the cheer's own point is included.
  const Int spots = virtualTargets.count();
  cheer.prototype->finish(cheer);
  EXPECT_EQ(virtualTargets.count(), spots - 1);  // the point ahead goes with it
  worker_.awake = 1;
  worker_.ai.actions.clear();

  // Start is not used because begin refuses without a room, as the last check shows; perform is
  // called directly.
  Action &bang = worker_.ai.pushAction();
  bang.setup(*findActionClass("Action_BangOnWall"), worker_);
  worker_.level = 10;  // no skill shortens it
  ASSERT_TRUE(bang.prototype->perform(bang));
  EXPECT_FLOAT_EQ(bang.waitTimer, 8);
  EXPECT_TRUE(bang.animation.valid());
  bang.prototype->finish(bang);
  EXPECT_FALSE(bang.animation.valid());
  EXPECT_FALSE(bang.prototype->begin(bang));  // no room here
}
}  // namespace
}  // namespace AITest
