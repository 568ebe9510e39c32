// The prototype base's slots on a test worker and character, with the skill draws scripted.
#include <gtest/gtest.h>

#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/storage.h"
#include "support/path_floor_world.h"
#include "support/placeholder_assets.h"
#include "support/resource_item.h"
#include "support/scripted_draws.h"
#include "tests/game/characters/test_character.h"

namespace {
// A kind of the test: its settings are the base defaults unless a test sets them.
class Kind : public ActionBase {
 public:
  Ko::Bool perform(Action &) const override { return true; }
  Ko::Bool finish(Action &) const override { return true; }
};

class ActionSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Ko::Random;
    worker_.setId(Ko::UID().makeNew());
    guest_.setId(Ko::UID().makeNew());
  }
  void TearDown() override {
    Ko::Random = saved_;
    gameClock = GameClock();
  }

  Action &on(Character &owner, Action &action, const ActionBase &kind) {
    action.owner.set(&owner);
    action.prototype = &kind;
    return action;
  }

  Ko::RandomGenerator saved_;
  TestWorker worker_;
  TestCharacter guest_;
  Kind kind_;
};

TEST_F(ActionSlots, ALowSkillWorkerRollsFailureOrSuccessNeverZero) {
  // Level 1, mood 0, skill 0: the failure bound is 18, the success bound 4.5.
  const struct {
    Ko::Flt draw;
    Ko::Int result;
  } cases[] = {{0.0f, -1}, {17.99f, -1}, {18.0f, 1}, {50.0f, 1}, {100.0f, 1}};
  for (const auto &c : cases) {
    worker_.moods.clear();
    Ko::Test::ScriptDraws({c.draw});
    Action action;
    EXPECT_EQ(kind_.rollCritical(on(worker_, action, kind_)), c.result) << "draw " << c.draw;
    ASSERT_EQ(worker_.moods.count(), 1);
    EXPECT_TRUE(Ko::Equal(worker_.moods[0].key, c.result < 0 ? u"crticFail" : u"crticSucces", true));
    EXPECT_FLOAT_EQ(worker_.moods[0].value, c.result < 0 ? -3.0f : 2.0f);
    EXPECT_FLOAT_EQ(worker_.moods[0].timeLeft, 5.0f);
  }
  // Any other owner gives 0 without a draw or a mood.
  const Ko::RandomGenerator before = Ko::Random;
  Action action;
  EXPECT_EQ(kind_.rollCritical(on(guest_, action, kind_)), 0);
  EXPECT_EQ(Ko::Test::StepsSince(before), 0);
  EXPECT_EQ(guest_.moods.count(), 0);
}

TEST_F(ActionSlots, DurationsScaleForWorkersOnly) {
  worker_.focus[1] = 0.5f;
  EXPECT_FLOAT_EQ(kind_.scaleDuration(guest_, 10), 10.0f);
  EXPECT_FLOAT_EQ(kind_.scaleDuration(guest_, -100), -100.0f);
  EXPECT_FLOAT_EQ(kind_.scaleDuration(worker_, 10), 9.5f);
  worker_.focus[1] = 1.5f;  // speed factor 1.5, stored as the animation speed
  EXPECT_NEAR(kind_.scaleDuration(worker_, 10), 9.5f / 1.5f, 1e-5);
  EXPECT_FLOAT_EQ(worker_.blend.animSpeed, 1.5f);
}

TEST_F(ActionSlots, RetryLogsTheCountAndReleasesPlacesAgain) {
  Action action;
  on(worker_, action, kind_);
  kind_.walksToTarget = 1;
  // A place it uses: the follow it was on and an object it was using.
  GameObject bench;
  bench.setId(Ko::UID().makeNew());
  const auto Use = [&] {
    worker_.following = 1;
    worker_.usedObject.set(&bench);
    bench.users.New().set(&worker_);
  };
  Use();
  worker_.busy = 1;
  action.attempts = 1;  // counted before the retry
  EXPECT_TRUE(kind_.reinit(action));
  ASSERT_EQ(worker_.log.count(), 1);
  EXPECT_TRUE(Ko::Equal(worker_.log[0], u"Reinit action 1 :none", true));
  EXPECT_EQ(worker_.following, 0);
  EXPECT_FALSE(worker_.usedObject.valid());
  EXPECT_EQ(bench.users.count(), 0);
  EXPECT_EQ(worker_.busy, 0);
  EXPECT_EQ(action.walkToTarget, 1);
  // A kind that keeps the targets leaves them, unless the action asks to release them.
  kind_.keepsTargets = 1;
  Use();
  worker_.busy = 1;
  EXPECT_TRUE(kind_.begin(action));
  EXPECT_EQ(worker_.following, 1);
  EXPECT_TRUE(worker_.usedObject.valid());
  EXPECT_EQ(bench.users.count(), 1);
  EXPECT_EQ(worker_.busy, 1);
  action.releaseTargets = 1;
  EXPECT_TRUE(kind_.begin(action));
  EXPECT_EQ(worker_.following, 0);
  EXPECT_FALSE(worker_.usedObject.valid());
  EXPECT_EQ(bench.users.count(), 0);
}

TEST_F(ActionSlots, ADeadOwnerBeginsOnlyKindsThatRunWhileDownAndInactive) {
  worker_.dead = 1;
  worker_.awake = 0;
  const struct {
    Ko::Byte down, inactive;
    Ko::Bool begins;
  } cases[] = {{0, 0, false}, {1, 0, false}, {0, 1, false}, {1, 1, true}};
  for (const auto &c : cases) {
    Kind kind;
    kind.runsWhileDown = c.down;
    kind.runsWhileInactive = c.inactive;
    Action action;
    EXPECT_EQ(kind.begin(on(worker_, action, kind)), c.begins) << int(c.down) << int(c.inactive);
  }
  // The table's dying kind has only one of the two.
  const ActionBase *die = findActionClass("Action_Die");
  ASSERT_NE(die, nullptr);
  Action action;
  EXPECT_FALSE(die->begin(on(worker_, action, *die)));
}

TEST_F(ActionSlots, FailMarksFinishedAndReleasesOnlyAValidTask) {
  gameClock.totalHours = 12;
  Task task;
  task.uid.makeNew();
  task.assignedWorker.set(&worker_);
  task.urgent = 1;
  Action action;
  on(worker_, action, kind_);
  action.setTask(&task);
  kind_.fail(action);
  EXPECT_EQ(action.finished, 1);
  EXPECT_FALSE(task.assignedWorker.valid());
  EXPECT_FLOAT_EQ(task.delay, 0.15f);
  EXPECT_FLOAT_EQ(task.postedTime, 12.0f);
  EXPECT_EQ(task.urgent, 0);
  ASSERT_EQ(worker_.log.count(), 1);
  EXPECT_TRUE(Ko::Equal(worker_.log[0], u"Action failed:none", true));
  // A task that has been replaced since (another id) is left alone.
  Action stale;
  on(worker_, stale, kind_);
  stale.setTask(&task);
  task.uid.makeNew();
  task.assignedWorker.set(&worker_);
  kind_.fail(stale);
  EXPECT_EQ(stale.finished, 1);
  EXPECT_TRUE(task.assignedWorker.valid());
}

TEST_F(ActionSlots, TimeLimitPassesStrictlyAfterItsEnd) {
  Action action;
  action.timeLimitStart = 10;
  action.timeLimit = 5;
  gameClock.timeUnits = 15;
  EXPECT_FALSE(kind_.timeLimitPassed(action));
  gameClock.timeUnits = 15.01;
  EXPECT_TRUE(kind_.timeLimitPassed(action));
  action.timeLimit = 0;  // none armed
  EXPECT_FALSE(kind_.timeLimitPassed(action));
}

TEST_F(ActionSlots, AMissingResourceStartsAFetchOnTop) {
  Ko::Test::PlaceholderAssets assets;
  buildActionRegistry();
  worker_.inventory.New() = Ko::Test::ResourceItem(u"flour", 3);
  Action action;
  on(worker_, action, kind_);
  EXPECT_TRUE(kind_.requireResource(action, Ko::String(u"flour"), 2, 5));
  EXPECT_EQ(worker_.ai.actions.count(), 0);
  // The fetch begins only where a store holds the resource, and a path leads to it.
  Ko::Test::PathFloorWorld paths{{-4, -4, 4, 4}};
  GameObject &store = GameObjects.New();
  store.setId(Ko::UID().makeNew());
  store.groups.add(Ko::String(u"storages"));
  Item &wheat = store.storagePart(STORAGE_STOCK).items.New();
  wheat.kind = ITEM_RESOURCE;
  wheat.contents.New().key = u"wheat";
  ObjectGroups::add(store);
  EXPECT_TRUE(kind_.requireResource(action, Ko::String(u"wheat"), 2, 5));
  ASSERT_EQ(worker_.ai.actions.count(), 1);
  Action &fetch = worker_.ai.actions[0];
  EXPECT_EQ(fetch.prototype, findAction(Ko::String(u"takeRes")));
  EXPECT_TRUE(Ko::Equal(fetch.extra.name, u"wheat", true));
  EXPECT_EQ(fetch.extra.index, 2);
  EXPECT_EQ(fetch.extra.number, 5);
  EXPECT_EQ(fetch.owner.get(), &worker_);
  EXPECT_NE(fetch.icon.get(), nullptr);  // the kind's icon, from the image cache
  // Its start is logged on the owner under the display name (no language text loaded here).
  EXPECT_TRUE(Ko::Equal(worker_.log.last(), u"Start action: ", true));
  worker_.ai.actions.clear();  // before the placeholder images go
  ObjectGroups::clear();
  GameObjects.clear();
}
}  // namespace

namespace {
// A kind whose perform answers as told and counts its calls.
class Scripted : public ActionBase {
 public:
  mutable int performs = 0, finishes = 0;
  Ko::Bool answer = true;
  Ko::Flt waits = 0;
  Ko::Bool keeps = false;  // interrupt's answer
  Ko::Bool interrupt(Action &) const override { return keeps; }
  Ko::Bool perform(Action &a) const override {
    ++performs;
    a.waitTimer = waits;
    return answer;
  }
  Ko::Bool finish(Action &) const override {
    ++finishes;
    return true;
  }
};

TEST_F(ActionSlots, UpdatePerformsRetriesAndFinishes) {
  gameClock.frameTime = 0.5f;
  {
    // Done at once: performed on the first frame, finished on the second.
    Scripted kind;
    Action a;
    on(worker_, a, kind);
    EXPECT_TRUE(a.update());
    EXPECT_EQ(a.performed, 1);
    EXPECT_EQ(a.arrived, 1);  // it does not walk
    EXPECT_FALSE(a.update());
    EXPECT_EQ(kind.finishes, 1);
    EXPECT_TRUE(Ko::Equal(worker_.log.last(), u"Finish action: ", true));
  }
  {
    // A failed perform with retries left begins again and, without a wait, finishes this frame.
    worker_.log.clear();
    Scripted kind;
    kind.answer = false;
    Action a;
    on(worker_, a, kind);
    EXPECT_FALSE(a.update());
    EXPECT_EQ(a.attempts, 1);
    ASSERT_EQ(worker_.log.count(), 2);
    EXPECT_TRUE(Ko::Equal(worker_.log[0], u"Reinit action 1 :none", true));
    EXPECT_EQ(kind.finishes, 1);
  }
  {
    // With a wait it tries again next frame, up to the limit, then fails.
    worker_.log.clear();
    Scripted kind;
    kind.answer = false;
    kind.waits = 1;
    kind.retryLimit = 1;
    Action a;
    on(worker_, a, kind);
    EXPECT_TRUE(a.update());
    EXPECT_FALSE(a.update());
    EXPECT_EQ(kind.performs, 2);
    EXPECT_EQ(kind.finishes, 0);
    EXPECT_EQ(a.finished, 1);
    EXPECT_TRUE(Ko::Equal(worker_.log.last(), u"Action failed:none", true));
  }
  {
    // A down owner neither walks nor performs; the wait finishes the action in the frame in which
    // it runs out.
    Scripted kind;
    worker_.dead = 1;
    Action a;
    on(worker_, a, kind);
    a.waitTimer = 0.75f;
    EXPECT_TRUE(a.update());
    EXPECT_FALSE(a.update());
    EXPECT_EQ(kind.performs, 0);
    EXPECT_EQ(kind.finishes, 1);
    worker_.dead = 0;
  }
}

TEST_F(ActionSlots, AVanishedTargetFailsTheWalkUnlessTheKindHandlesIt) {
  Scripted kind;
  kind.walksToTarget = 1;
  TestCharacter gone;
  gone.setId(Ko::UID().makeNew());
  Action a;
  on(worker_, a, kind);
  a.walkToTarget = 1;
  a.setTarget(&gone);
  gone.setId(Ko::UID().makeNew());
  EXPECT_TRUE(a.update());  // the failed walk ends it on the next frame
  EXPECT_EQ(a.finished, 1);
  EXPECT_FALSE(a.update());
  EXPECT_EQ(kind.performs, 0);
  // A kind that handles it keeps the action.
  kind.keeps = true;
  Action kept;
  on(worker_, kept, kind);
  kept.walkToTarget = 1;
  kept.setTarget(&gone);
  gone.setId(Ko::UID().makeNew());
  EXPECT_TRUE(kept.update());
  EXPECT_EQ(kept.finished, 0);
}
}  // namespace
