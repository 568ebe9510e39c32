// Small kinds: a gossiper chats only with tenants, the far ones still weighing 1; a bed somebody
// lies in is not made; the switch task says which way a device goes; looking out of a window and
// a script's walk leave no spot behind.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/text.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/wall.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/scripted_draws.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

// The next percent draws of the game's generator.
void Feed(const std::vector<Flt> &next) { Ko::Test::ScriptDraws(next); }

// Whether a line of the character's log starts with the text.
Bool Logged(const Character &who, const char16_t *start) {
  for (Int i = 0; i < who.log.count(); ++i)
    if (TextStartsWith(who.log[i](), start)) return true;
  return false;
}

// A gossip may add its point to any of the three pools, so the tests compare this sum before and
// after instead of one pool.
Int GossipPoints() { return tavernState.gossipEconomic + tavernState.gossipPolitical + tavernState.gossipAdventure; }

// Walls, residents, the task registry and the clock are globals that outlive a test. SetUp
// therefore builds the registry just once, and TearDown takes out what the tests put into the
// others.
class SmallKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    Ko::Test::StartActionClock();
    if (!taskRegistry.count()) buildTaskRegistry();
    tavern_.buildPaths();
    ASSERT_TRUE(tavern_.pathsBuilt());
  }
  void TearDown() override {
    Walls.clear();
    // These are the keys the tests hand to Visitor. A new key has to be added here too, or its
    // resident stays in the scenario for the tests that follow.
    for (const char *key : {"tenantFar", "tenantNear", "tenantLeaving", "visitor"})
      scenario.residents.removeKey(String(key));
    gameClock.totalHours = 0;
    gameClock.timeUnits = 0;
    gameClock.frameTime = 0;
  }
  Guest &Visitor(const Vec &at, const char *key, Bool tenant) {
    // The key decides the record: a second call with the same key gets the same resident and
    // overwrites its tenant flag.
    Resident &r = *scenario.residents.getOrCreate(String(key));
    r.key = key;
    r.visiting = 1;
    r.tenant = tenant;
    Guest &g = tavern_.guest(at);
    g.bindResident(&r);
    return g;
  }
  // Hands the task straight to the worker, without the board's choice by score. The key must be
  // registered, because the result of find is dereferenced unchecked: once for the entry, once for
  // the kind it points to.
  Task &Post(const char16_t *key, GameObject *object, Worker &w) {
    Task &t = taskManager.post(**taskRegistry.find(String(key)));
    t.object.set(object);
    t.assignedWorker.set(&w);
    return t;
  }

  // Declared before the tavern, so the assets are built first and destroyed last, and the tavern
  // has them for its whole life.
  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern_;
};

TEST_F(SmallKinds, AGossiperChatsOnlyWithTenantsAndAFarOneStillWeighsOne) {
  Worker &w = tavern_.worker(Vec(4, 0, 4));
  // Starts out true so that the false expected below must have been written by the start itself.
  Bool started = true;
  Ko::Test::StartAction(w, u"gossip", started);
  EXPECT_FALSE(started);  // nobody in the tavern
  w.ai.actions.clear();

  // The weight is 100 less 4 for each unit of distance, and at least 1. The near tenant, half a
  // unit away, gets 100 - 2 = 98. The order in which the two are made matters, since it decides
  // whose share comes first.
  Guest &far = Visitor(Vec(4, 0, 34), "tenantFar", true);  // 30 away: 100 - 120 gives 1
  Guest &near = Visitor(Vec(4.5f, 0, 4), "tenantNear", true);  // 98
  // Nearer still, yet no options: a tenant on its way out and a guest who rents nothing.
  Guest &leaving = Visitor(Vec(4, 0, 4), "tenantLeaving", true);
  // At distance 0 this tenant would weigh 100 and draw most of the rolls; its state alone keeps it
  // out.
  leaving.ai.state.currentKey = u"leavingGuest";
  Visitor(Vec(4, 0, 4), "visitor", false);

  // The options run from the last guest: near takes 98 of 99 parts, far the last one.
  const struct {
    // The roll is a percentage of the total of 99: 98.5 gives 97.5, still within the near tenant's
    // 98, while 99.5 gives 98.5 and passes on to the far one.
    Flt roll;
    Guest *chosen;
  } cases[] = {{50, &near}, {98.5f, &near}, {99.5f, &far}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.roll);
    // Fed right before the start, because the tenant is drawn while the action starts.
    Feed({c.roll});
    Action &a = Ko::Test::StartAction(w, u"gossip", started);
    ASSERT_TRUE(started);
    EXPECT_EQ(a.target.get(), c.chosen);
    EXPECT_EQ(c.chosen->attention.get(), &w);  // it stops for the chat
    w.ai.actions.clear();
  }
}

TEST_F(SmallKinds, AGossipEarnsAPointBelowTheWorkersLevelPlusTwentyFive) {
  Worker &w = tavern_.worker(Vec(4, 0, 4));
  w.level = 1;
  Guest &tenant = Visitor(Vec(5, 0, 4), "tenantNear", true);
  // At level 1 the limit is 1 + 25 = 26, so the two draws lie just on either side of it.
  const struct {
    Flt draw;
    Int points;
  } cases[] = {{25.9f, 1}, {26.1f, 0}};
  // Pools a test before filled to their limit would take no point.
  const Int pools[] = {tavernState.gossipEconomic, tavernState.gossipPolitical, tavernState.gossipAdventure};
  const Int limit = tavernState.gossipLimit;
  // Set to 0 below, since an extra chance would move the limit of 26. All five values belong to
  // the global tavern state and are put back at the end.
  const Flt extra = tavernState.extraGossipChance;
  tavernState.gossipEconomic = tavernState.gossipPolitical = tavernState.gossipAdventure = 0;
  tavernState.gossipLimit = 50;
  tavernState.extraGossipChance = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.draw);
    Bool started = false;
    Feed({0});
    Action &a = Ko::Test::StartAction(w, u"gossip", started);
    ASSERT_TRUE(started);
    ASSERT_EQ(a.target.get(), &tenant);
    ASSERT_TRUE(a.prototype->perform(a));
    // Read after the perform, so that the difference holds only what the finish adds.
    const Int before = GossipPoints();
    Feed({99.9f, 99.9f, c.draw});  // the skill roll gives nothing, then the chance
    a.prototype->finish(a);
    EXPECT_EQ(GossipPoints() - before, c.points);
    w.ai.actions.clear();
  }
  tavernState.gossipEconomic = pools[0];
  tavernState.gossipPolitical = pools[1];
  tavernState.gossipAdventure = pools[2];
  tavernState.gossipLimit = limit;
  tavernState.extraGossipChance = extra;
}

TEST_F(SmallKinds, ABedIsMadeOnlyWhenItIsThereAndNobodyLiesInIt) {
  Worker &w = tavern_.worker(Vec(4, 0, 4));
  Guest &sleeper = tavern_.guest(Vec(6, 0, 4));
  GameObject &full = tavern_.object(Vec(6, 0, 4), {u"beds"});
  // What makes this bed taken is the entry in its user list; the free bed has none.
  full.users.New().set(&sleeper);
  GameObject &free = tavern_.object(Vec(8, 0, 4), {u"beds"});
  const struct {
    GameObject *bed;
    Bool made;
  } cases[] = {{nullptr, false}, {&full, false}, {&free, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bed ? (c.bed == &full ? "full" : "free") : "missing");
    // Dirt is set anew for each bed, so a refused one must still show 60 and a made one must have
    // been brought down to 0.
    if (c.bed) c.bed->var(String(u"dirtness")).set(60.0f);
    Task &task = Post(u"makeBed", c.bed, w);
    // Seeded with the opposite of the expected answer, so a start that leaves it untouched fails
    // the check.
    Bool started = !c.made;
    Action &a = Ko::Test::StartAction(w, u"makeBed", started, nullptr, &task);
    EXPECT_EQ(started, c.made);
    if (!c.made) {
      EXPECT_FALSE(task.assignedWorker.valid());  // the fail released it
    }
    if (c.made) {
      ASSERT_TRUE(a.prototype->perform(a));
      a.prototype->finish(a);
      EXPECT_FALSE(task.assignedWorker.valid());
    }
    if (c.bed) {
      EXPECT_FLOAT_EQ(c.bed->var(String(u"dirtness")).asFloat(), c.made ? 0.0f : 60.0f);
    }
    w.ai.actions.clear();
  }
}

// Both tasks run the same action, so the direction can come only from the task. The device begins
// in the opposite state, and the finish has to change it.
TEST_F(SmallKinds, TheSwitchTaskSaysWhichWayTheDeviceGoes) {
  Worker &w = tavern_.worker(Vec(4, 0, 4));
  GameObject &device = tavern_.object(Vec(6, 0, 4), {u"fireplaces"});
  const struct {
    const char16_t *task;
    Int number;
    Byte before, after;
  } cases[] = {{u"onObject", 1, 0, 1}, {u"offObject", 0, 1, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(String8(String(c.task))());
    device.switchedOn = c.before;
    Task &task = Post(c.task, &device, w);
    // Post fills in only the object and the worker; the number has to be set before the action
    // starts.
    task.extra.index = c.number;
    Bool started = false;
    Action &a = Ko::Test::StartAction(w, u"onObject", started, nullptr, &task);
    ASSERT_TRUE(started);
    EXPECT_EQ(a.target.get(), &device);
    ASSERT_TRUE(a.prototype->perform(a));
    a.prototype->finish(a);
    EXPECT_EQ(device.switchedOn, c.after);
    EXPECT_TRUE(task.finished);
    w.ai.actions.clear();
  }
}

TEST_F(SmallKinds, LookingOutOfAWindowLeavesNoSpotBehind) {
  Guest &g = tavern_.guest(Vec(2, 0, 2));
  Bool started = true;
  Ko::Test::StartAction(g, u"lookThroughWindow", started);
  EXPECT_FALSE(started);  // outside every room

  // One cell with a wall on each side: plain walls give no window to look through.
  Room &room = tavern_.room(-1, 2, 2, 2, 2);
  // The guest was made before the room existed, so it is placed again now that its cell belongs to
  // one.
  FixtureTavern::place(g, Vec(2, 0, 2));
  // The cell's centre is at (2, 2) and its walls stand one unit away on each side, at 1 and 3.
  const CellKey sides[] = {CellKey(1, 0, 2), CellKey(3, 0, 2), CellKey(2, 0, 1), CellKey(2, 0, 3)};
  for (const CellKey &key : sides) Walls(key)->pos(key.pos());
  g.ai.actions.clear();
  Ko::Test::StartAction(g, u"lookThroughWindow", started);
  EXPECT_FALSE(started);
  EXPECT_EQ(virtualTargets.count(), 0);

  // Only the kind of the walls changes between the two attempts, so the windows are what lets the
  // second one start.
  for (const CellKey &key : sides) Walls(key)->kind = WALL_WINDOW;
  g.ai.actions.clear();
  Action &failed = Ko::Test::StartAction(g, u"lookThroughWindow", started);
  ASSERT_TRUE(started);
  ASSERT_EQ(virtualTargets.count(), 1);
  // Copied while the target still exists, because the fail below removes the virtual target.
  const Vec spot = failed.target.get()->pos();
  EXPECT_EQ(roomIdAt(spot), room.id);
  // All four windows are one unit from the centre and the spot lies 0.588 short of the wall, so
  // the distance is about 0.412 whichever window is chosen.
  EXPECT_NEAR(Dist(spot, Vec(2, 0, 2)), 1 - 0.58823526f, 1e-4f);  // in front of a window
  failed.fail(String(u"test"));
  EXPECT_EQ(virtualTargets.count(), 0);

  g.ai.actions.clear();
  // Earlier attempts on this guest failed, and their lines would spoil the check that this run
  // logs no failure.
  g.log.clear();
  Ko::Test::StartAction(g, u"lookThroughWindow", started);
  ASSERT_TRUE(started);
  EXPECT_GE(tavern_.runUntilIdle(g, 200), 60);  // six seconds at the window
  EXPECT_TRUE(Logged(g, u"Finish action:"));
  EXPECT_FALSE(Logged(g, u"Action failed:"));
  EXPECT_EQ(virtualTargets.count(), 0);
}

TEST_F(SmallKinds, AScriptedWalkLeavesNoSpotBehind) {
  Guest &g = tavern_.guest(Vec(2, 0, 2));
  for (Bool finishes : {true, false}) {
    SCOPED_TRACE(finishes);
    // Here the test adds the point and the action only receives it, yet the walk has to remove it
    // whether it finishes or fails.
    VirtualTarget &point = virtualTargets.add(Vec(6, 0, 2));
    Action &a = g.ai.pushAction();
    a.setup(*findAction(String(u"moveTo")), g);
    a.setTarget(&point);
    a.extra.text = point.name;
    ASSERT_TRUE(a.start(true));
    if (finishes) {
      g.log.clear();
      // A result of 200 would mean that the walk was still going when the frame limit ran out.
      EXPECT_LT(tavern_.runUntilIdle(g, 200), 200);
      EXPECT_TRUE(Logged(g, u"Finish action:"));
      // Arriving within about one unit of the point is near enough.
      EXPECT_LT(Dist(static_cast<const TulObject &>(g).pos(), Vec(6, 0, 2)), 1.01f);
    } else {
      a.fail(String(u"test"));
      g.ai.actions.clear();
    }
    EXPECT_EQ(virtualTargets.count(), 0);
  }
}
}  // namespace
