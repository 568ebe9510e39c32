// A guard catching a criminal guest: hands free first, the criminal waits, then lies knocked down,
// gets up and flees; a worker taken for a criminal is left alone.
#include <gtest/gtest.h>

#include <string>

#include "content/asset_ids.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/portal.h"
#include "game/base/game_clock.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

// Something the criminal was busy with; it counts how it was ended.
class Busy : public ActionBase {
 public:
  Bool perform(Action &action) const override {
    action.waitTimer = 100;
    return true;
  }
  Bool finish(Action &) const override { return true; }
  void cancel(Action &) const override { ++cancels; }
  void fail(Action &action) const override {
    ++fails;
    ActionBase::fail(action);
  }
  mutable int cancels = 0, fails = 0;
};

using Ko::Test::Text;
const ActionBase *Kind(const char *class_name) { return findActionClass(class_name); }
const ActionBase *Top(Character &who) { return who.ai.actions.count() ? who.ai.actions.last().prototype : nullptr; }

Action &Catch(Worker &guard, Character &criminal, Bool &started) {
  Action &a = guard.ai.pushAction();
  a.setup(*findAction(String(u"CriminalCaught")), guard);
  a.setTarget(&criminal);
  started = a.start(true);
  return a;
}

class Crime : public ::testing::Test {
 protected:
  void SetUp() override {
    gameClock.rate = 1;
    gameClock.totalHours = 10;
    gameClock.timeUnits = 10;
  }
  void TearDown() override {
    gameClock.totalHours = 0;
    gameClock.timeUnits = 0;
    gameClock.frameTime = 0;
  }
  // The action icons and effect objects the kinds ask for.
  Ko::Test::PlaceholderAssets assets_;
};

TEST_F(Crime, AGuardPutsDownItsTrayThenKnocksTheCriminalDownToGetUpAndFlee) {
  FixtureTavern tavern;
  tavern.buildPaths();
  ASSERT_TRUE(tavern.pathsBuilt());
  Portal &exit = tavern.portal(Vec(28, 0, 28), true);
  Worker &guard = tavern.worker(Vec(4, 0, 4));
  Guest &thief = tavern.guest(Vec(8, 0, 4));
  Item &tray = guard.inventory.New();
  tray.kind = ITEM_DISH;
  guard.carried.set(&tray);
  thief.sneaking = 1;
  Busy busy;
  Action &stealing = thief.ai.pushAction();
  stealing.setup(busy, thief);
  ASSERT_TRUE(stealing.start(false));

  Bool started = false;
  Catch(guard, thief, started);
  ASSERT_TRUE(started);
  EXPECT_EQ(guard.running, 1);
  ASSERT_EQ(guard.ai.actions.count(), 2);
  EXPECT_EQ(Top(guard), Kind("Action_QuickPutDown"));  // the tray first
  EXPECT_EQ(Top(thief), Kind("Action_CriminalWaitForGettingCaught"));
  EXPECT_EQ(thief.sneaking, 0);

  // Until the guard reaches the thief.
  Int frames = 0;
  while (Top(thief) != Kind("Action_CriminalKnockedDown") && frames < 400) {
    tavern.run(1);
    ++frames;
  }
  ASSERT_LT(frames, 400);
  EXPECT_EQ(busy.cancels, 1);  // its clean-up ran; no fail
  EXPECT_EQ(busy.fails, 0);
  ASSERT_EQ(thief.ai.actions.count(), 3);
  EXPECT_EQ(thief.ai.actions[0].prototype, Kind("ActionGuest_Flee"));
  EXPECT_EQ(thief.ai.actions[1].prototype, Kind("Action_CriminalGettingUp"));
  EXPECT_EQ(thief.controller.actor.group(), 10);
  EXPECT_EQ(Top(guard), Kind("Action_CriminalCaught"));

  // Frames spent lying and getting up, the wait each set when it began, and the group in each.
  Int lying = 0, rising = 0, lyingOutOfGroup = 0, risingOutOfGroup = 0;
  Flt lyingWait = 0, risingWait = 0;
  while (frames < 800) {
    const ActionBase *top = Top(thief);
    if (top == Kind("Action_CriminalKnockedDown")) {
      ++lying;
      lyingOutOfGroup += thief.controller.actor.group() != 10;
    } else if (top == Kind("Action_CriminalGettingUp")) {
      // The first frame performs it: from then on it stands.
      if (rising++) risingOutOfGroup += thief.controller.actor.group() != 1;
    } else {
      break;
    }
    tavern.run(1);
    ++frames;
    Action &now = thief.ai.actions.last();
    if (now.prototype == Kind("Action_CriminalKnockedDown") && !lyingWait && now.performed) lyingWait = now.waitTimer;
    if (now.prototype == Kind("Action_CriminalGettingUp") && !risingWait && now.performed) risingWait = now.waitTimer;
  }
  EXPECT_FLOAT_EQ(lyingWait, 3.5f);
  EXPECT_FLOAT_EQ(risingWait, 2.5f);
  // The wait and the frames that begin and end it.
  EXPECT_NEAR(lying * FixtureTavern::FrameSeconds, 3.5 + 0.3, 0.15);
  EXPECT_NEAR(rising * FixtureTavern::FrameSeconds, 2.5 + 0.3, 0.15);
  EXPECT_EQ(lyingOutOfGroup, 0);
  EXPECT_EQ(risingOutOfGroup, 0);
  EXPECT_EQ(Top(thief), Kind("ActionGuest_Flee"));
  EXPECT_EQ(thief.ai.actions.last().target.get(), &exit);
  EXPECT_EQ(thief.controller.actor.group(), 1);
  // The guard has long finished: 1.8 s after the catch, running no more.
  EXPECT_EQ(guard.ai.actions.count(), 0);
  EXPECT_EQ(guard.running, 0);
}

TEST_F(Crime, AWorkerTakenForACriminalIsNotKnockedDown) {
  FixtureTavern tavern;
  Worker &guard = tavern.worker(Vec(4, 0, 4));
  Worker &other = tavern.worker(Vec(5, 0, 4));
  Busy busy;
  Action &work = other.ai.pushAction();
  work.setup(busy, other);
  ASSERT_TRUE(work.start(false));

  Bool started = false;
  Action &caught = Catch(guard, other, started);
  ASSERT_TRUE(started);
  EXPECT_EQ(guard.ai.actions.count(), 1);  // nothing carried, nothing to put down
  EXPECT_EQ(other.ai.actions.count(), 1);  // no waiting for the guard either
  ASSERT_TRUE(caught.prototype->perform(caught));
  EXPECT_EQ(caught.animation, AssetIds::Animation::crime_catch);
  EXPECT_FLOAT_EQ(caught.waitTimer, 1.8f);
  ASSERT_EQ(other.ai.actions.count(), 1);
  EXPECT_EQ(Top(other), &busy);
  EXPECT_EQ(busy.cancels, 0);
  caught.prototype->finish(caught);
  EXPECT_EQ(guard.running, 0);
  EXPECT_FALSE(caught.animation.valid());
  EXPECT_EQ(Text(caught.prototype->description(caught)).rfind("Kicking criminal out ", 0), 0u);
  caught.setTarget(nullptr);
  EXPECT_EQ(Text(caught.prototype->description(caught)), "Kick out criminal: ");
}
}  // namespace
