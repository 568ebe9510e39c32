// Guards: a patrol goes only to posts with weight, an auto patrol in a vanished room finishes its
// task, one from outside its room walks into it, no lean or patrol leaves its spot behind, and a kicked-out guest's reaction follows the
// guard's level and the guest's drunkenness.
#include <gtest/gtest.h>

#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/guard_actions.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/wall.h"
#include "game/tavern/room.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

Action &Begin(Character &who, const char16_t *key, Bool &started, Task *task = nullptr) {
  return Ko::Test::StartAction(who, key, started, nullptr, task);
}

class GuardActions : public ::testing::Test {
 protected:
  void SetUp() override {
    Ko::Test::StartActionClock();
    if (!taskRegistry.count()) buildTaskRegistry();
  }
  void TearDown() override {
    Walls.clear();
    gameClock.totalHours = 0;
    gameClock.timeUnits = 0;
    gameClock.frameTime = 0;
  }
  Ko::Test::PlaceholderAssets assets_;
};

TEST(KickOutReaction, FollowsTheGuardsLevelAndTheGuestsDrunkenness) {
  struct Case {
    Flt drunkenness;
    Int level;
    Flt r;
    KickOutReaction expected;
  } cases[] = {
      {5, 3, 0.299f, KICKOUT_FUSS},   // a = 0.3, b = 0.1
      {5, 3, 0.301f, KICKOUT_IGNORE}, {5, 3, 0.399f, KICKOUT_IGNORE}, {5, 3, 0.401f, KICKOUT_LEAVE},
      {0, 5, 0.0f, KICKOUT_LEAVE},    // a = -0.1, b = 0: a sober guest always leaves
      {0, 5, 1.0f, KICKOUT_LEAVE},
      {2, 1, 0.099f, KICKOUT_FUSS},   // drunkenness 2 counts as sober: a = 0.1, b = 0.2
      {2, 1, 0.29f, KICKOUT_IGNORE},  {2, 1, 0.301f, KICKOUT_LEAVE},
      {0, 0, 0.25f, KICKOUT_IGNORE},  // not a worker: a = 0.1, b = 0.2
  };
  for (const Case &c : cases)
    EXPECT_EQ(kickOutReaction(c.drunkenness, c.level, c.r), c.expected)
        << c.drunkenness << " " << c.level << " " << c.r;
}

TEST_F(GuardActions, AKickedOutSoberGuestOfALevelFiveGuardLeaves) {
  FixtureTavern tavern;
  Worker &w = tavern.worker(Vec(4, 0, 4));
  w.level = 5;
  Guest &g = tavern.guest(Vec(5, 0, 4));
  Task &task = taskManager.post(**taskRegistry.find(String(u"kickOut")));
  task.character.set(&g);
  Bool started = false;
  Action &kick = Begin(w, u"KickOut", started, &task);
  ASSERT_TRUE(started);
  EXPECT_EQ(kick.target.get(), &g);
  for (int i = 0; i < 20; ++i) {
    g.ai.actions.clear();
    kick.prototype->finish(kick);
    ASSERT_GE(g.ai.actions.count(), 1);
    EXPECT_EQ(g.ai.actions.last().key, u"guestLeave");
  }
}

TEST_F(GuardActions, APatrolTakesOnlyPostsWithWeight) {
  FixtureTavern tavern;
  Worker &w = tavern.worker(Vec(2, 0, 2));
  Bool started = false;
  Action &none = Begin(w, u"patrol", started);
  EXPECT_EQ(none.target.get(), nullptr);  // no post at all

  GameObject &near = tavern.object(Vec(4, 0, 2), {u"GuardPosts"});
  GameObject &far = tavern.object(Vec(2, 0, 24), {u"GuardPosts"});  // 22 away: 10 - 11 < 0
  near.var(String(u"guarding")).set(0.0f);
  far.var(String(u"guarding")).set(0.0f);
  for (int i = 0; i < 100; ++i) {
    w.ai.actions.clear();
    Action &a = Begin(w, u"patrol", started);
    ASSERT_EQ(a.target.get(), &near);
  }
  // Long unguarded, the far post weighs 20 + 10 - 11 = 19 and is taken now and then; a finished
  // patrol resets its post.
  far.var(String(u"guarding")).set(20.0f);
  Bool tookFar = false;
  for (int i = 0; i < 100 && !tookFar; ++i) {
    w.ai.actions.clear();
    Action &a = Begin(w, u"patrol", started);
    if (a.target.get() == &far) {
      tookFar = true;
      a.prototype->finish(a);
    }
  }
  EXPECT_TRUE(tookFar);
  EXPECT_FLOAT_EQ(far.var(String(u"guarding")).asFloat(), 0);
}

TEST_F(GuardActions, AnAutoPatrolInAVanishedRoomFinishesItsTask) {
  FixtureTavern tavern;
  Worker &w = tavern.worker(Vec(2, 0, 2));
  Task &task = taskManager.post(**taskRegistry.find(String(u"patrolAuto")));
  task.roomId = 999;
  Bool started = true;
  Begin(w, u"patrolAuto", started, &task);
  EXPECT_FALSE(started);
  EXPECT_TRUE(task.finished);
}

TEST_F(GuardActions, AnAutoPatrolFromOutsideTheRoomWalksIntoIt) {
  // The patrol point must be one the path ends in; the guard's own spot lies in no room.
  FixtureTavern tavern;
  Room &room = tavern.room(-1, 2, 2, 8, 8);
  tavern.buildPaths();
  ASSERT_TRUE(tavern.pathsBuilt());
  Worker &w = tavern.worker(Vec(24, 0, 24));
  ASSERT_EQ(roomIdAt(w.pos()), -1);
  Task &task = taskManager.post(**taskRegistry.find(String(u"patrolAuto")));
  task.roomId = room.id;
  for (int i = 0; i < 10; ++i) {
    w.ai.actions.clear();
    virtualTargets.clear();
    Bool started = false;
    Action &patrol = Begin(w, u"patrolAuto", started, &task);
    ASSERT_TRUE(started) << "attempt " << i;
    EXPECT_EQ(roomIdAt(patrol.target.get()->pos()), room.id);
  }
}

TEST_F(GuardActions, NeitherALeanNorAnAutoPatrolLeavesItsSpotBehind) {
  FixtureTavern tavern;
  Room &room = tavern.room(-1, 2, 2, 8, 8);
  tavern.buildPaths();
  Worker &w = tavern.worker(Vec(2, 0, 2));
  Walls(CellKey(1, 0, 2));  // beside the worker's cell (2, 0, 2)
  Bool started = true;
  Begin(w, u"lean", started);
  EXPECT_FALSE(started);
  EXPECT_EQ(virtualTargets.count(), 0);

  Task &task = taskManager.post(**taskRegistry.find(String(u"patrolAuto")));
  task.roomId = room.id;
  Action &patrol = Begin(w, u"patrolAuto", started, &task);
  ASSERT_TRUE(started);
  ASSERT_EQ(virtualTargets.count(), 1);
  EXPECT_EQ(roomIdAt(patrol.target.get()->pos()), room.id);
  patrol.fail(String(u"test"));
  EXPECT_EQ(virtualTargets.count(), 0);

  w.ai.actions.clear();
  Action &again = Begin(w, u"patrolAuto", started, &task);
  ASSERT_TRUE(started);
  again.prototype->finish(again);
  EXPECT_EQ(virtualTargets.count(), 0);
  EXPECT_FLOAT_EQ(task.delay, 0);
}
}  // namespace
