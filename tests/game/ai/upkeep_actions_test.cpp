// The garden beds sown and watered, sweeping, washing dishes and emptying traps, and the hammer
// kinds with their rolls, in the fixture tavern.
#include <gtest/gtest.h>


#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/goods_actions.h"
#include "game/ai/task_manager.h"
#include "game/content/scenario.h"
#include "game/base/path_manager.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/crops.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/scripted_draws.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

using Ko::Test::Text;

// Checks what garden, cleaning and hammer actions do to the tavern, without running a single
// frame. Begin pushes an action on the one shared worker and starts it, then Work calls perform
// and finish directly, so neither the walk nor the working time plays a part. Results are read
// back from object variables, storages, the worker and the global statistics. TearDown clears
// those statistics, the rat meat unlock and the scenario's resources, since they would outlive the
// test.
class Upkeep : public ::testing::Test {
 protected:
  void SetUp() override {
    tavern_.buildPaths();
    ASSERT_TRUE(tavern_.pathsBuilt());
    if (!cropCatalogue.count()) buildCropCatalogue();
    worker_ = &tavern_.worker(Vec(4, 0, 4));
    // With a sure success left, the first roll would pass over the scripted draws; the repair test
    // sets it back to 1 on purpose.
    worker_->sureSuccesses = 0;
    tavernState.simpleStats.clear();
  }
  void TearDown() override {
    tavernState.simpleStats.clear();
    tavernState.ratMeatUnlocked = 0;
    scenario.resources.clear();
  }
  // A null target leaves the choice to the action's own start, as the sweeping tests need. The
  // action stays in the worker's queue after Work, so tests that count or repeat actions clear the
  // queue, after which the returned reference must not be used.
  Action &Begin(const char *kind_class, TulObject *target, Bool *started = nullptr) {
    Action &a = worker_->ai.pushAction();
    a.setup(*findActionClass(kind_class), *worker_);
    a.setTarget(target);
    const Bool ok = a.start(true);
    if (started) *started = ok;
    return a;
  }
  // A failed assert here leaves only this helper: finish is skipped, but the calling test goes on.
  static void Work(Action &a) {
    ASSERT_TRUE(a.prototype->perform(a));
    a.prototype->finish(a);
  }
  static Flt Var(GameObject &o, const char16_t *name) { return o.var(String(name)).asFloat(); }
  static Flt Stat(const char16_t *key) {
    const SimpleStat *s = tavernState.simpleStats.find(String(key));
    // A statistic that was never counted reads as 0, the same as after the clearing in SetUp.
    return s ? s->value : 0;
  }
  // A missing storage counts as 0 units, so a test may ask about an output that was never made.
  // The quality is read from the first content only after the key has matched.
  static Int Units(Storage *part, const char16_t *key, Int quality) {
    Int n = 0;
    if (part)
      for (Int i = 0; i < part->items.count(); ++i)
        if (part->items[i].isResource(String(key)) && part->items[i].contents[0].quality == quality)
          n += part->items[i].value;
    return n;
  }

  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern_;
  Worker *worker_ = nullptr;
};

// Garden ------------------------------------------------------------------------------------------

TEST_F(Upkeep, WateringAddsFiftyUpToAHundred) {
  // The first case would reach 120 and is cut to 100; the other two simply gain 50.
  struct Case {
    Flt before, after;
  } cases[] = {{70, 100}, {20, 70}, {0, 50}};
  for (const Case &c : cases) {
    GameObject &bed = tavern_.object(Vec(6, 0, 4), {u"gardens"});
    bed.var(String(u"water")).set(c.before);
    Work(Begin("Action_WaterPlant", &bed));
    EXPECT_FLOAT_EQ(Var(bed, u"water"), c.after) << c.before;
  }
}

TEST_F(Upkeep, SowingRestartsTheBedAndLabelsItWithTheCrop) {
  GameObject &bed = tavern_.object(Vec(6, 0, 4), {u"gardens"});
  bed.var(String(u"crop")).set(String(u"turnip"));
  bed.cropMesh.set(AssetIds::Mesh::guest_mug, nullptr);
  void *shown = bed.cropMesh.get();
  ASSERT_NE(shown, nullptr);
  Task &task = taskManager.post(*findTaskClass("Task_PlantCrop"));
  task.object.set(&bed);
  // The second round sows a bed that is already planted, with growth and quality set again, to
  // show that sowing starts over instead of carrying on.
  for (int round = 0; round < 2; ++round) {
    bed.var(String(u"grow")).set(0.7f);
    bed.var(String(u"quality")).set(2.0f);
    // Begin is not used here because the target has to come from the task's object.
    Action &plant = worker_->ai.pushAction();
    plant.setup(*findActionClass("Action_PlantCrop"), *worker_);
    plant.setTask(&task);
    ASSERT_TRUE(plant.start(true));
    EXPECT_EQ(plant.target.get(), &bed);
    Work(plant);
    EXPECT_FLOAT_EQ(Var(bed, u"grow"), 0);
    EXPECT_FLOAT_EQ(Var(bed, u"quality"), 0);
    EXPECT_FLOAT_EQ(Var(bed, u"update"), 24);
    EXPECT_EQ(bed.var(String(u"planted")).asInt(), 1);
  }
  EXPECT_TRUE(task.finished);
  EXPECT_TRUE(bed.switchedOn);
  // The turnip's first stage shows nothing of its own: the bed keeps its look.
  EXPECT_EQ(bed.cropMesh.get(), shown);
  // One label for each of the two sowings: a new label joins the old one and doesn't replace it.
  ASSERT_EQ(bed.timedLabels.count(), 2);
  EXPECT_EQ(Text(bed.timedLabels[0].text), "turnip");

  bed.var(String(u"crop")).set(String(u"cereals"));
  Work(Begin("Action_PlantCrop", &bed));
  EXPECT_EQ(Text(bed.timedLabels.last().text), "cereals");
  EXPECT_FLOAT_EQ(bed.timedLabels.last().remaining, 48);

  // A crop the table lacks: the bed restarts, without a label.
  bed.var(String(u"crop")).set(String(u"mandrake"));
  Work(Begin("Action_PlantCrop", &bed));
  // Two turnip labels and one for the cereals; the unknown crop added none.
  EXPECT_EQ(bed.timedLabels.count(), 3);
  EXPECT_FLOAT_EQ(Var(bed, u"updateMax"), 24);
}

// Cleaning ----------------------------------------------------------------------------------------

TEST_F(Upkeep, SweepingWeighsDirtyRoomsAndLeavesServedOnesAlone) {
  Room probe;
  struct Case {
    Int priority;
    Flt dirt, weight;
  } cases[] = {{2, 60, 30}, {2, 20, 10}, {1, 0, 5}, {3, 100, 105}};
  for (const Case &c : cases) {
    probe.cleaningPriority = c.priority;
    probe.dirt = c.dirt;
    EXPECT_FLOAT_EQ(sweepWeight(probe), c.weight) << c.priority << " " << c.dirt;
  }

  Room &hall = tavern_.room(-1, 2, 2, 4, 4);
  Room &suite = tavern_.room(-1, 8, 2, 10, 4);
  // Both rooms have a door onto the same cell between them, so the suite isn't passed over merely
  // for lacking one.
  tavern_.door(CellKey(4, 0, 2), CellKey(6, 0, 2));
  tavern_.door(CellKey(8, 0, 2), CellKey(6, 0, 2));
  hall.dirt = 10;
  suite.dirt = 100;
  suite.serviceBusy = 1;
  // The suite is ten times as dirty as the hall, so twenty picks in a row would hardly all miss it
  // unless serviceBusy ruled it out.
  for (int i = 0; i < 20; ++i) {
    Bool started = false;
    Action &sweep = Begin("Action_Sweep", nullptr, &started);
    ASSERT_TRUE(started);
    // The cast gives null for a missing target as well as for one of another kind, so the next
    // assert covers both.
    FloorTile *tile = dynamic_cast<FloorTile *>(sweep.target.get());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->room, hall.id);
    worker_->ai.actions.clear();
  }
  hall.serviceBusy = 1;
  // Starts as true so that the false checked below can only come from Begin.
  Bool started = true;
  Begin("Action_Sweep", nullptr, &started);
  EXPECT_FALSE(started);
}

TEST_F(Upkeep, ASweepLowersTheDirtByTheWorkersLevel) {
  Room &hall = tavern_.room(-1, 2, 2, 4, 4);
  tavern_.door(CellKey(4, 0, 2), CellKey(6, 0, 2));
  struct Case {
    Int level;
    // Level 1 removes 15 and each further level half a point more: level 5 removes 15 + 4 * 0.5 =
    // 17, leaving 33 of the 50.
    Flt removed;
  } cases[] = {{1, 15}, {3, 16}, {5, 17}};
  for (const Case &c : cases) {
    worker_->level = c.level;
    hall.dirt = 50;
    Action &sweep = Begin("Action_Sweep", nullptr);
    ASSERT_NE(sweep.target.get(), nullptr);
    Work(sweep);
    EXPECT_FLOAT_EQ(hall.dirt, 50 - c.removed) << c.level;
    worker_->ai.actions.clear();
  }
}

TEST_F(Upkeep, DirtyMugsComeOutOfTheTubClean) {
  GameObject &tub = tavern_.object(Vec(6, 0, 4), {u"washtubs"});
  Item &dirty = worker_->inventory.New();
  dirty.kind = ITEM_RESOURCE;
  dirty.value = 7;
  dirty.contents.New().key = u"dirtyMugs";
  Bool started = false;
  Action &wash = Begin("Action_WashDishes", &tub, &started);
  ASSERT_TRUE(started);
  EXPECT_EQ(worker_->ai.actions.count(), 1);  // carrying them, no fetch
  Work(wash);
  // Washing is one for one: the 7 dirty mugs come out as 7 mugs of quality 2, and the dirty stack
  // leaves the inventory.
  EXPECT_EQ(Units(tub.storages.find(STORAGE_OUTPUT), u"mugs", 2), 7);
  EXPECT_EQ(worker_->inventory.count(), 0);
}

TEST_F(Upkeep, AnEmptiedTrapCountsARatAndGivesHoneyOnlyOnceRatMeatIsUnlocked) {
  GameObject &trap = tavern_.object(Vec(6, 0, 4), {u"ratTraps"});
  trap.var(String(u"catch")).set(1.0f);
  Work(Begin("Action_ThrowOut", &trap));
  EXPECT_EQ(Units(trap.storages.find(STORAGE_OUTPUT), u"honey", 2), 0);
  EXPECT_FLOAT_EQ(Var(trap, u"catch"), 0);
  EXPECT_FLOAT_EQ(Stat(u"ratsKilled"), 1);
  // The catch is not set again, so the second emptying starts from 0 and still counts a rat and
  // gives honey: the result goes by the emptying, not by the variable.
  tavernState.ratMeatUnlocked = 1;
  Work(Begin("Action_ThrowOut", &trap));
  EXPECT_EQ(Units(trap.storages.find(STORAGE_OUTPUT), u"honey", 2), 1);
  EXPECT_FLOAT_EQ(Stat(u"ratsKilled"), 2);
}

// Hammer ------------------------------------------------------------------------------------------

TEST_F(Upkeep, RemovingAnObstacleLeavesWoodOnlyFromWood) {
  BaseResources &wood = *scenario.resources.getOrCreate(String(u"wood"));
  wood.key = u"wood";
  wood.setup(2, 10, CacheRef<Image>(), UID());
  for (Bool wooden : {true, false}) {
    // The loop below counts all the objects there are, so each round has to start with none but
    // the stump. The stump must be gone as well by then, or the round without wood would not find
    // 0 packs.
    GameObjects.clear();
    ObjectGroups::clear();
    // Lowered first, so that the flag seen at the end of the round was raised by this removal.
    pathManager.areaPathsDirty = 0;
    GameObject &stump = tavern_.object(Vec(6, 0, 4), {wooden ? u"wood" : u"removable"});
    Work(Begin("Action_RemoveObj", &stump));
    Int packs = 0, units = 0;
    for (Int i = 0; i < GameObjects.count(); ++i) {
      EXPECT_TRUE(GameObjects[i].inGroup(u"resources"));
      ++packs;
      units += GameObjects[i].storagePart(STORAGE_OUTPUT).amountOf(String(u"wood"));
    }
    EXPECT_EQ(packs, wooden ? 1 : 0);
    EXPECT_EQ(units, wooden ? 10 : 0);
    EXPECT_TRUE(pathManager.areaPathsDirty);
  }
  // Both removals count, whether or not they left wood.
  EXPECT_FLOAT_EQ(Stat(u"removedObstacles"), 2);
}

TEST_F(Upkeep, ANewWorkersFirstRepairIsASureSuccess) {
  worker_->sureSuccesses = 1;
  GameObject &bench = tavern_.object(Vec(6, 0, 4), {u"benches"});
  bench.condition = 30;
  Ko::Test::ScriptDraws({0, 99});  // a failure and a miss, were the success not sure
  Work(Begin("Action_Repair", &bench));
  EXPECT_FLOAT_EQ(bench.condition, bench.maxCondition);
  // The one roll used the sure success up, so the next repair would go by its draws.
  EXPECT_EQ(worker_->sureSuccesses, 0);
  EXPECT_NE(worker_->findMood(String(u"crticSucces")), nullptr);
  EXPECT_TRUE(bench.switchedOn);
}

TEST_F(Upkeep, WithoutAHammerTheWorkerFetchesOneAndWithItRollsBetter) {
  GameObject &rack = tavern_.object(Vec(8, 0, 4), {u"tools"});
  GameObject &bench = tavern_.object(Vec(6, 0, 4), {u"benches"});
  Bool started = false;
  Begin("Action_Upgrade", &bench, &started);
  ASSERT_TRUE(started);
  // The upgrade counts as started although the fetch lies on top of it; the worker gets the hammer
  // first and then returns to the upgrade.
  ASSERT_EQ(worker_->ai.actions.count(), 2);
  const Action &fetch = worker_->ai.actions.last();
  EXPECT_EQ(fetch.prototype, findAction(String(u"takeTool")));
  EXPECT_EQ(fetch.target.get(), &rack);
  EXPECT_EQ(Text(fetch.extra.name), "hammer");
  worker_->ai.actions.clear();

  // A level-1 worker of mood 0: a failure below 9, a success below 11, or 22 with the hammer.
  const ActionBase &kind = *findActionClass("Action_RemoveObj");
  struct Case {
    Bool hammer;
    Flt r1, r2;
    // -1 is a failure, 1 a critical success and 0 neither. Both limits are exclusive: a first draw
    // of exactly 9 doesn't fail and a second of exactly 11 doesn't succeed. The last case shows
    // that the hammer leaves the failure limit alone and that a failure wins over a second draw of
    // 0.
    Int result;
  } cases[] = {{false, 8.9f, 0, -1}, {false, 9, 10.9f, 1}, {false, 9, 11, 0},
               {true, 9, 21.9f, 1},  {true, 9, 22, 0},     {true, 8.9f, 0, -1}};
  for (const Case &c : cases) {
    worker_->inventory.clear();
    if (c.hammer) worker_->inventory.New().makeTool(String(u"hammer"));
    // The action is never queued or given a target; the roll needs only its kind and the worker,
    // whose inventory decides whether the hammer counts.
    Action action;
    action.setup(kind, *worker_);
    Ko::Test::ScriptDraws({c.r1, c.r2});
    EXPECT_EQ(kind.rollCritical(action), c.result) << c.hammer << " " << c.r1 << " " << c.r2;
  }
}
}  // namespace
