// Theft: a thieving guest robs the nearest storage it may and runs off; a worker's steal takes
// loot on a critical success only, one piece per success in a row, and ends with the baggage; a
// saved steal comes back as the worker's kind; a swig of lager makes a worker drunker.
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/file.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task_manager.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/resource_item.h"
#include "support/scripted_draws.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;
using Ko::Test::ResourceItem;

// The percent draws the skill rolls take next, in order.
void Feed(const std::vector<Flt> &next) { Ko::Test::ScriptDraws(next); }

Int MoodCount(const Character &who, const char16_t *key) {
  Int n = 0;
  for (Int i = 0; i < who.moods.count(); ++i) n += who.moods[i].hasKey(String(key));
  return n;
}

class Theft : public ::testing::Test {
 protected:
  void SetUp() override {
    Ko::Test::StartActionClock();
    if (!taskRegistry.count()) buildTaskRegistry();
    tavern_.buildPaths();
    ASSERT_TRUE(tavern_.pathsBuilt());
    tavernState.gold = 0;
  }
  void TearDown() override {
    gameClock.totalHours = 0;
    gameClock.timeUnits = 0;
    gameClock.frameTime = 0;
    tavernState.gold = 0;
  }

  GameObject &Store(const Vec &at, const Item &stack, Int priority = 2) {
    GameObject &o = tavern_.object(at, {u"storages"});
    Storage &s = o.storagePart(STORAGE_STOCK);
    s.maxStacks = 8;
    s.stackLimit = 100;
    s.priority = priority;
    s.items.New() = stack;
    return o;
  }
  static void Drop(GameObject &o) {
    o.onRemoved();
    GameObjects.removeElement(&o);
  }
  // A thief after the resource, started.
  static Action &Thief(Guest &guest, const char16_t *resource, Bool &started) {
    Action &a = guest.ai.pushAction();
    a.setup(*findAction(String(u"Steal")), guest);
    a.extra.name = resource;
    started = a.start(true);
    return a;
  }
  // A worker of the level stealing from the guest through a posted task, begun.
  Action &Steal(Worker &w, Guest &g, Task *&task) {
    task = &taskManager.post(**taskRegistry.find(String(u"stealFromGuest")));
    task->character.set(&g);
    task->assignedWorker.set(&w);
    Action &a = w.ai.pushAction();
    a.setup(*findActionClass("Action_StealFromGuest"), w);
    a.setTask(task);
    EXPECT_TRUE(a.start(true));
    EXPECT_EQ(a.target.get(), &g);
    return a;
  }
  static void Loot(Guest &g, std::initializer_list<const char16_t *> keys) {
    g.loot.clear();
    for (const char16_t *key : keys) g.loot.New().key = key;
  }

  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern_;
};

TEST_F(Theft, AStorageOfPriorityFiveOrMoreIsNeverRobbedAndTheCrimeShowsEvenOnAFailedBegin) {
  const struct {
    Int priority;
    Bool robbed;
  } cases[] = {{5, false}, {9, false}, {4, true}, {0, true}};
  Guest &thief = tavern_.guest(Vec(2, 0, 2));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.priority);
    GameObject &store = Store(Vec(6, 0, 2), ResourceItem(u"lager", 4), c.priority);
    Bool started = !c.robbed;
    Action &a = Thief(thief, u"lager", started);
    EXPECT_EQ(started, c.robbed);
    EXPECT_EQ(a.crime, 1);
    EXPECT_EQ(thief.sneaking, c.robbed ? 1 : 0);
    EXPECT_EQ(a.target.get(), c.robbed ? &store : nullptr);
    thief.ai.actions.clear();
    thief.sneaking = 0;
    Drop(store);
  }
}

TEST_F(Theft, AThiefTakesAWholeSmallStackAndRunsOffWithNothingLeftToDo) {
  Guest &thief = tavern_.guest(Vec(2, 0, 2));
  thief.setDefaultState(String(u"rent"));
  thief.needs.New();
  GameObject &ale = Store(Vec(4, 0, 2), ResourceItem(u"ale", 5));  // nearer, but not asked for
  GameObject &lager = Store(Vec(8, 0, 2), ResourceItem(u"lager", 2));
  Bool started = false;
  Action &a = Thief(thief, u"lager", started);
  ASSERT_TRUE(started);
  EXPECT_EQ(a.target.get(), &lager);
  EXPECT_EQ(a.extra.index, 3);
  tavern_.run(1);
  EXPECT_EQ(thief.ai.actions.count(), 1);
  EXPECT_TRUE(thief.ai.actions[0].crime);  // what a guard sees on the way in
  EXPECT_LT(tavern_.runUntilIdle(thief, 400), 400);

  ASSERT_EQ(thief.inventory.count(), 1);
  EXPECT_TRUE(thief.inventory[0].isResource(String(u"lager")));
  EXPECT_EQ(thief.inventory[0].value, 2);
  EXPECT_EQ(lager.storages.find(STORAGE_STOCK)->items.count(), 0);
  EXPECT_EQ(ale.storages.find(STORAGE_STOCK)->items[0].value, 5);
  EXPECT_EQ(thief.needs.count(), 0);
  EXPECT_EQ(thief.ai.actions.count(), 0);
  EXPECT_EQ(thief.defaultState, u"wonderGuest");
  EXPECT_EQ(thief.ai.state.currentKey, u"wonderGuest");
  EXPECT_EQ(thief.running, 1);
  EXPECT_EQ(thief.sneaking, 0);
}

TEST_F(Theft, AStealTakesLootOnlyOnACriticalSuccessOfTheWorkersSkill) {
  const struct {
    Int level;
    Flt r1, r2;
    Int outcome;
  } cases[] = {
      {1, 8.9f, 0.0f, -1}, {1, 9.1f, 0.9f, 1}, {1, 9.1f, 1.1f, 0},
      {6, 3.9f, 0.0f, -1}, {6, 4.1f, 5.9f, 1}, {6, 4.1f, 6.1f, 0},
  };
  Worker &w = tavern_.worker(Vec(2, 0, 2));
  Guest &g = tavern_.guest(Vec(3, 0, 2));
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.r1 << " " << c.r2);
    w.level = c.level;
    w.moodSum = 0;
    w.moods.clear();
    Loot(g, {u"wax1"});
    Task *task = nullptr;
    Action &a = Steal(w, g, task);
    ASSERT_TRUE(a.prototype->perform(a));
    Feed({c.r1, c.r2});
    a.prototype->finish(a);
    EXPECT_EQ(g.loot.count(), c.outcome == 1 ? 0 : 1);
    EXPECT_EQ(MoodCount(w, u"crticSucces"), c.outcome == 1 ? 1 : 0);
    EXPECT_EQ(MoodCount(w, u"crticFail"), c.outcome == -1 ? 1 : 0);
    EXPECT_TRUE(task->finished);
    EXPECT_FALSE(task->assignedWorker.valid());
    w.ai.actions.clear();
  }

  // The guest gone before the finish: no roll, no loot, and the task is done all the same.
  w.level = 1;
  w.moods.clear();
  Loot(g, {u"wax1"});
  Task *task = nullptr;
  Action &a = Steal(w, g, task);
  a.target.clear();
  Feed({9.1f, 0.0f});
  const RandomGenerator before = Random;
  a.prototype->finish(a);
  EXPECT_EQ(Ko::Test::StepsSince(before), 0);
  EXPECT_EQ(g.loot.count(), 1);
  EXPECT_EQ(w.moods.count(), 0);
  EXPECT_TRUE(task->finished);
}

TEST_F(Theft, GoldFromTheBaggageIsTwentyToFiftyAndWaxIsNothing) {
  Worker &w = tavern_.worker(Vec(2, 0, 2));
  Guest &g = tavern_.guest(Vec(3, 0, 2));
  Task *task = nullptr;
  Action &a = Steal(w, g, task);
  Int lowest = 1000, highest = 0;
  for (int i = 0; i < 60; ++i) {
    Loot(g, {u"gold2"});
    const Int before = tavernState.gold;
    Feed({50, 0});  // a level-1 worker succeeds
    a.prototype->finish(a);
    ASSERT_EQ(g.loot.count(), 0);
    const Int gained = tavernState.gold - before;
    lowest = Min(lowest, gained);
    highest = Max(highest, gained);
  }
  EXPECT_GE(lowest, 20);
  EXPECT_LE(highest, 50);
  EXPECT_GT(highest, lowest);

  Loot(g, {u"wax1"});
  const Int gold = tavernState.gold;
  const Int pools = tavernState.gossipEconomic + tavernState.gossipPolitical + tavernState.gossipAdventure;
  Feed({50, 0});
  a.prototype->finish(a);
  EXPECT_EQ(g.loot.count(), 0);
  EXPECT_EQ(tavernState.gold, gold);
  EXPECT_EQ(tavernState.gossipEconomic + tavernState.gossipPolitical + tavernState.gossipAdventure, pools);

  // An empty baggage yields nothing, but the success still pleases the worker.
  w.moods.clear();
  Feed({50, 0});
  a.prototype->finish(a);
  EXPECT_EQ(tavernState.gold, gold);
  EXPECT_EQ(MoodCount(w, u"crticSucces"), 1);
}

// A worker whose every roll succeeds takes the whole baggage, one piece per success, and stops
// once it is empty instead of rolling on for ever.
TEST_F(Theft, AWorkerSureToSucceedStopsOnceTheBaggageIsEmpty) {
  Worker &w = tavern_.worker(Vec(2, 0, 2));
  w.level = 100;
  Guest &g = tavern_.guest(Vec(3, 0, 2));
  Loot(g, {u"wax1", u"wax1", u"wax1"});
  Task *task = nullptr;
  Action &a = Steal(w, g, task);
  const RandomGenerator before = Random;  // any draws: level 100 never fails nor misses
  a.prototype->finish(a);
  EXPECT_EQ(g.loot.count(), 0);
  EXPECT_EQ(MoodCount(w, u"crticSucces"), 3);  // one per piece
  // Three rolls of two draws and the pick of a piece after each, none after the last piece.
  EXPECT_EQ(Ko::Test::StepsSince(before), 9);
}

TEST_F(Theft, AWorkersSavedStealComesBackAsItself) {
  Worker &w = tavern_.worker(Vec(2, 0, 2));
  Guest &g = tavern_.guest(Vec(3, 0, 2));
  Task *task = nullptr;
  Action &a = Steal(w, g, task);
  File f;
  f.writeMem();
  ASSERT_TRUE(a.save(f));
  f.pos(0);
  Action back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.prototype, findActionClass("Action_StealFromGuest"));
  EXPECT_NE(back.prototype, findAction(String(u"Steal")));
}

TEST_F(Theft, ASwigOfLagerMakesTheWorkerDrunkerAndLeavesTheLager) {
  Worker &w = tavern_.worker(Vec(2, 0, 2));
  Bool started = true;
  Ko::Test::StartAction(w, u"snatchBooze", started);
  EXPECT_FALSE(started);  // no lager anywhere
  w.ai.actions.clear();

  GameObject &store = Store(Vec(6, 0, 2), ResourceItem(u"lager", 4));
  Action &a = Ko::Test::StartAction(w, u"snatchBooze", started);
  ASSERT_TRUE(started);
  EXPECT_EQ(a.target.get(), &store);
  ASSERT_TRUE(a.prototype->perform(a));
  a.prototype->finish(a);
  EXPECT_FLOAT_EQ(w.drunkLevel, 1);
  EXPECT_EQ(MoodCount(w, u"drunk"), 1);
  EXPECT_EQ(store.storages.find(STORAGE_STOCK)->items[0].value, 4);
}
}  // namespace
