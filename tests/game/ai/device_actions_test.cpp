/*
 * Runs the work that a worker does at devices, from fuelling, baking and brewing to care, building
 * and cleaning, by driving its actions through begin, perform and finish. Begin binds a task and
 * may put a fetch on top of the action when an ingredient is missing; finish then uses up what the
 * worker holds and changes the device's storage or variables. The worker and the task manager are
 * shared within a test, so actions left on the worker stay beneath later ones. Critical rolls are
 * tested with scripted draws, and mopping by repeated random waits.
 */
#include <set>
#include <string>

#include "game/ai/actions/device_actions.h"
#include "game/content/scenario.h"
#include "game/objects/stain.h"
#include "game/tavern/base_resources.h"
#include "support/scripted_draws.h"
#include "tests/game/ai/work_fixture.h"

namespace AITest {
namespace {

class DeviceWork : public WorkFixture {
 protected:
  // An Action of the kind on the worker, bound to the task, begun.
  Action &Begin(const char *kind_class, Task *task, TulObject *target = nullptr) {
    // Task and target must be bound before start, because begin reads them. The outcome goes to
    // begun_, and the action is returned even when it refused to begin.
    Action &action = worker_.ai.pushAction();
    action.setup(*findActionClass(kind_class), worker_);
    if (task) action.setTask(task);
    if (target) action.setTarget(target);
    begun_ = action.start(true);
    return action;
  }
  static void Run(Action &action) {
    // A failed perform leaves this helper before finish, but the calling test carries on.
    ASSERT_TRUE(action.prototype->perform(action));
    action.prototype->finish(action);
  }
  static Item &Give(Character &who, const char16_t *key, Int amount) { return who.inventory.New() = ResourceItem(key, amount); }
  static Int Holding(Character &who, const char16_t *key) {
    // Counts items and not amounts: one stack of 7 coal counts as 1. Just the first content of an
    // item is looked at.
    Int n = 0;
    for (Int i = 0; i < who.inventory.count(); ++i)
      if (who.inventory[i].contents.count() && Equal(who.inventory[i].contents[0].key, String(key))) ++n;
    return n;
  }
  Bool begun_ = false;
};

TEST_F(DeviceWork, ACarrierTakesTheFuelTaskAndFetchesTheFuelFirst) {
  Duty(2, 2);
  Store(Vec(6, 0, 0), {u"coal"});
  GameObject &stove = Device(Vec(2, 0, 0));
  Storage &fuel = stove.storagePart(STORAGE_SUPPLY);
  // Two stacks of 10 give room for 20. With 4 already inside, the fetch is expected to ask for 16.
  fuel.maxStacks = 2;
  fuel.stackLimit = 10;
  fuel.accepted.add(String(u"coal"));
  fuel.items.New() = ResourceItem(u"coal", 4);
  Task &task = Post("Task_AddFuel").attachToObject(&stove);
  task.postedTime = 0;
  ASSERT_EQ(taskManager.takeBest(worker_), &task);
  // The fetch lies on top of the fuel action and so comes first, though the fuel action was begun
  // before it.
  ASSERT_EQ(worker_.ai.actions.count(), 2);
  const Action &fetch = worker_.ai.actions[1];
  EXPECT_EQ(fetch.prototype, findAction(String(u"takeRes")));
  EXPECT_EQ(Text(fetch.extra.name), "coal");
  EXPECT_EQ(fetch.extra.index, 20 - 4);
  EXPECT_EQ(fetch.extra.number, 5);
  EXPECT_EQ(worker_.ai.actions[0].prototype, findActionClass("Action_AddFuel"));
  // The fetch starts inside the fuel action's begin, so its line comes first.
  ASSERT_EQ(Logged(worker_, "Start action: "), 2);
  EXPECT_EQ(Text(worker_.log.last()), Text(String(u"Start action: ") + worker_.ai.actions[0].displayName()));

  // With the fuel in hand the whole item goes into the stove.
  Give(worker_, u"coal", 7);
  Action &action = worker_.ai.actions[0];
  Run(action);
  EXPECT_EQ(Holding(worker_, u"coal"), 0);
  // The 7 coal arrive as a stack of their own beside the 4; the old stack is not filled up first.
  EXPECT_EQ(fuel.items.count(), 2);
  EXPECT_FLOAT_EQ(worker_.tiredness, 0.45f);
}

TEST_F(DeviceWork, AFuelTaskWithoutItsDeviceEnds) {
  GameObject &stove = Device(Vec());
  Task &task = Post("Task_AddFuel").attachToObject(&stove);
  // The new id cuts the task off from the stove it was attached to, as if the device were gone.
  stove.setId(UID().makeNew());
  Action &action = Begin("Action_AddFuel", &task);
  EXPECT_TRUE(action.finished);
  EXPECT_TRUE(task.finished);
}

TEST_F(DeviceWork, TheOvenBakesThreeBreadPerFlourAndUsesTheFlourUp) {
  GameObject &oven = Device(Vec(1, 0, 0));
  Storage &out = oven.storagePart(STORAGE_OUTPUT);
  Task &task = Post("Task_Breadoven").attachToObject(&oven);
  Give(worker_, u"flour", 4);
  Action &action = Begin("Action_Breadoven", &task);
  ASSERT_TRUE(begun_);
  EXPECT_EQ(worker_.ai.actions.count(), 1);  // flour in hand: no fetch
  Run(action);
  ASSERT_EQ(out.items.count(), 1);
  EXPECT_EQ(Text(out.items[0].contents[0].key), "bread");
  // 4 flour at three bread each.
  EXPECT_EQ(out.items[0].value, 12);
  EXPECT_EQ(out.items[0].contents[0].quality, 2);
  EXPECT_EQ(out.items[0].holder.get(), &oven);
  EXPECT_EQ(Holding(worker_, u"flour"), 0);
  EXPECT_TRUE(task.finished);
  // Without flour at the end nothing is baked.
  Task &again = Post("Task_Breadoven").attachToObject(&oven);
  Action &empty = Begin("Action_Breadoven", &again);
  // Taking the fetch away brings the action to its end with no flour in hand.
  worker_.ai.actions.removeLast();  // the fetch that began
  Run(empty);
  EXPECT_EQ(out.items.count(), 1);
}

TEST_F(DeviceWork, TheBreweryFetchesItsIngredientAndBrewsOncePerFetch) {
  // Ale is a resource of the catalogue and a recipe not known yet.
  BaseResources &ale = *scenario.resources.getOrCreate(String(u"ale"));
  ale.key = u"ale";
  ale.setup(1, 10, CacheRef<Image>(), UID());
  scenario.recipes.getOrCreate(String(u"ale"))->key = u"ale";
  tavernState.knownRecipes.reset();
  Store(Vec(5, 0, 0), {u"hop"});
  GameObject &brewery = Device(Vec(1, 0, 0));
  // The brewery's variable picks the recipe, and the recipe decides that hop is fetched.
  brewery.var(String(u"recipe")).set(String(u"ale"));
  Storage &out = brewery.storagePart(STORAGE_OUTPUT);
  // Wide enough for the whole brew of 20 to lie in one item.
  out.stackLimit = 100;
  Task &task = Post("Task_Brewery_Start").attachToObject(&brewery);
  Action &action = Begin("Action_BreweryStart", &task);
  ASSERT_TRUE(begun_);
  ASSERT_EQ(worker_.ai.actions.count(), 2);
  EXPECT_EQ(Text(worker_.ai.actions[1].extra.name), "hop");
  EXPECT_EQ(worker_.ai.actions[1].extra.index, 5);
  // Begin raises the block on breaks and the finished brew lowers it again. A path that skipped
  // the second step would leave the worker without breaks.
  EXPECT_EQ(worker_.ai.breakBlockCount, 1);
  EXPECT_EQ(Logged(worker_, "Block Break Counter (+): 1  in action Crafting"), 1);

  Give(worker_, u"hop", 2);
  Run(action);
  EXPECT_EQ(worker_.ai.breakBlockCount, 0);
  ASSERT_EQ(out.items.count(), 1);
  EXPECT_EQ(Text(out.items[0].contents[0].key), "ale");
  // 2 hop give 20 ale, ten for each.
  EXPECT_EQ(out.items[0].value, 20);
  EXPECT_EQ(Holding(worker_, u"hop"), 0);
  EXPECT_EQ(brewery.var(String(u"brewing")).asInt(), 1);
  // Brewing the unknown recipe also makes it known.
  EXPECT_TRUE(tavernState.knownRecipes.contains(String(u"ale")));
  // A second finish without a new fetch brews nothing more.
  action.prototype->finish(action);
  EXPECT_EQ(out.items[0].value, 20);
  // Recipes and resources are global, so they are emptied for the tests that follow.
  tavernState.knownRecipes.reset();
  scenario.recipes.clear();
  scenario.resources.clear();
}

TEST_F(DeviceWork, CareAddsTwentyAsTheVariableAllows) {
  GameObject &hive = Device(Vec());
  Task &bees = Post("Task_Bee_TakeCare").attachToObject(&hive);
  Run(Begin("Action_BeeTakeCare", &bees));
  // The hive had no such variable; caring for bees creates it as a float.
  EXPECT_EQ(hive.var(String(u"care")).type, VARIBLE_FLOAT);
  EXPECT_FLOAT_EQ(hive.var(String(u"care")).asFloat(), 20.0f);

  GameObject &pen = Device(Vec());
  Task &animals = Post("Task_Animal_TakeCare").attachToObject(&pen);
  Run(Begin("Action_AnimalTakeCare", &animals));
  // Caring for animals does not create the variable. It adds to one that is there, and 5 + 20
  // stays an integer.
  EXPECT_EQ(pen.var(String(u"care")).type, VARIBLE_NONE);
  pen.var(String(u"care")).set(Int(5));
  Run(Begin("Action_AnimalTakeCare", &animals));
  EXPECT_EQ(pen.var(String(u"care")).asInt(), 25);
}

// Draws r1 (failure) then r2 (success) for one roll; -1, 0 or 1.
struct RollCase {
  const char *kind;
  Int level;
  Flt mood;
  // Successes granted in advance: with one, the roll succeeds whatever is drawn, and it is used
  // up.
  Int sure;
  Bool tool;
  Flt r1, r2;
  Int expected;
};

TEST_F(DeviceWork, CriticalRollsOfBuildingAndCleaning) {
  // The rows sit on either side of a limit. For building here, a first draw below 6 fails, and
  // otherwise a second draw below 14 succeeds, or below 28 with the tool. For cleaning at level 2
  // the limits are 11 and 3. In the last row even a first draw of 0 does not fail.
  const RollCase cases[] = {
      {"Action_Build", 3, 10, 0, false, 5.9f, 99, -1},
      {"Action_Build", 3, 10, 0, false, 6.0f, 13.9f, 1},
      {"Action_Build", 3, 10, 0, false, 6.0f, 14.0f, 0},
      {"Action_Build", 3, 10, 0, true, 6.0f, 27.9f, 1},
      {"Action_Build", 3, 10, 0, true, 6.0f, 28.0f, 0},
      {"Action_Clean", 2, 4, 1, false, 0, 99, 1},
      {"Action_Clean", 2, 4, 0, false, 10.9f, 0, -1},
      {"Action_Clean", 2, 4, 0, false, 11.0f, 2.9f, 1},
      {"Action_Clean", 2, 4, 0, false, 11.0f, 3.0f, 0},
      {"Action_Clean", 1, -25, 0, false, 0, 99, 0},
  };
  for (const RollCase &c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " r1 " + std::to_string(c.r1) + " r2 " + std::to_string(c.r2));
    worker_.level = c.level;
    worker_.moodSum = c.mood;
    worker_.sureSuccesses = c.sure;
    // Tools and moods of the row before would change this roll or its count of moods.
    worker_.inventory.clear();
    worker_.moods.clear();
    const ActionBase &kind = *findActionClass(c.kind);
    if (c.tool) {
      Item &tool = worker_.inventory.New();
      tool.kind = ITEM_TOOL;
      // The key comes from the kind itself, so a row need not name its tool.
      tool.key = kind.toolName;
    }
    Action action;
    action.setup(kind, worker_);
    // Scripted right before the roll, so that nothing else uses up the two draws.
    Ko::Test::ScriptDraws({c.r1, c.r2});
    EXPECT_EQ(kind.rollCritical(action), c.expected);
    // Holds for both kinds of row: a granted success is spent, and a count of 0 does not go below
    // it.
    EXPECT_EQ(worker_.sureSuccesses, 0);
    const char *mood = c.expected > 0 ? "crticSucces" : c.expected < 0 ? "crticFail" : nullptr;
    EXPECT_EQ(worker_.moods.count(), mood ? 1 : 0);
    if (mood && worker_.moods.count()) {
      EXPECT_EQ(Text(worker_.moods[0].key), mood);
    }
  }
}

TEST_F(DeviceWork, ACriticalSuccessAtADeviceSparklesAroundItForFiveSeconds) {
  GameObject &bench = Device(Vec(1, 0, 0));
  const ActionBase &kind = *findActionClass("Action_Build");
  Action action;
  action.setup(kind, worker_);
  action.setTarget(&bench);
  // Called directly, so no roll has to succeed first.
  deviceCriticalSuccess(kind, action);
  ASSERT_EQ(bench.particleSlots.count(), 1);
  EXPECT_FLOAT_EQ(bench.particleSlots[0].emitter.emitterLife, 5);
  EXPECT_FLOAT_EQ(bench.alertTimer, 5);
  ASSERT_EQ(worker_.moods.count(), 1);
  EXPECT_EQ(Text(worker_.moods[0].key), "crticSucces");
}

TEST_F(DeviceWork, ToolsHalveTheWorkAndAFinishedBuildIsComplete) {
  GameObject &bench = Device(Vec(1, 0, 0));
  bench.buildState = 0.5f;
  Task &task = Post("Task_Build").attachToObject(&bench);
  Item &hammer = worker_.inventory.New();
  hammer.kind = ITEM_TOOL;
  hammer.key = u"hammer";
  worker_.level = 2;
  worker_.moodSum = 3;
  Action &action = Begin("Action_Build", &task);
  ASSERT_TRUE(begun_);
  ASSERT_TRUE(action.prototype->perform(action));
  // The hammer cuts the base time from 10 to 5 before it is scaled for the worker. The next check
  // makes sure that scaling keeps the two apart.
  EXPECT_FLOAT_EQ(action.waitTimer, action.prototype->scaleDuration(worker_, 5));
  EXPECT_LT(action.waitTimer, action.prototype->scaleDuration(worker_, 10));
  action.prototype->finish(action);
  // The build ends at 2 outright, whatever part was done; it is not added to the 0.5.
  EXPECT_FLOAT_EQ(bench.buildState, 2.0f);
  EXPECT_EQ(Text(action.prototype->description(action)), "Build ");

  // Cleaning sets the dirt to nothing.
  GameObject &table = Device(Vec());
  table.var(String(u"dirtness")).set(40.0f);
  Task &clean = Post("Task_Clean").attachToObject(&table);
  Run(Begin("Action_Clean", &clean));
  EXPECT_FLOAT_EQ(table.var(String(u"dirtness")).asFloat(), 0);
}

TEST_F(DeviceWork, MoppingTakesWholeSecondsAndLeavesTheTaskForTheNextStain) {
  Room &room = *Rooms.getOrCreate(2);
  room.id = 2;
  Stain first, second;
  first.room = second.room = 2;
  // The room holds references to stains that live in this test, in the order in which they are to
  // be mopped.
  room.stains.New().stain.set(&first);
  room.stains.New().stain.set(&second);
  Task &task = Post("Task_CleanStains");
  task.roomId = 2;
  std::set<int> waits;
  // The wait is drawn at random, so sixty probes look at its range. They stop short of finish,
  // which leaves both stains dirty for the part below.
  for (int i = 0; i < 60; ++i) {
    Action probe;
    probe.setup(*findActionClass("Action_CleanStains"), worker_);
    probe.setTask(&task);
    ASSERT_TRUE(probe.prototype->begin(probe));
    ASSERT_TRUE(probe.prototype->perform(probe));
    // Equal after the trip through an integer only if the wait has no fraction.
    EXPECT_EQ(probe.waitTimer, Flt(Int(probe.waitTimer)));
    waits.insert(Int(probe.waitTimer));
  }
  EXPECT_GE(*waits.begin(), 10);
  EXPECT_LE(*waits.rbegin(), 15);
  // More than one value shows that the wait is really drawn and not fixed.
  EXPECT_GT(waits.size(), 1u);

  Action &action = Begin("Action_CleanStains", &task);
  ASSERT_TRUE(begun_);
  EXPECT_EQ(action.target.get(), &first);
  Run(action);
  EXPECT_EQ(first.cleaned, 1);
  EXPECT_EQ(second.cleaned, 0);
  EXPECT_LE(room.stains[0].amount, 0);
  // Finishing one stain hands the task back with a short delay and no worker, so it can be taken
  // again for the next stain.
  EXPECT_FLOAT_EQ(task.delay, 0.1f);
  EXPECT_FALSE(task.assignedWorker.valid());

  // The same task now skips the cleaned stain, which is still in the room's list.
  Action &next = Begin("Action_CleanStains", &task);
  EXPECT_EQ(next.target.get(), &second);
  Run(next);
  EXPECT_EQ(second.cleaned, 1);
  // Every stain clean: the next one refuses although the list is not empty.
  Action &none = Begin("Action_CleanStains", &task);
  EXPECT_FALSE(begun_);
  EXPECT_TRUE(none.finished);
  EXPECT_EQ(room.stains.count(), 2);
  // A room that is gone ends the task.
  Rooms.removeKey(2);
  Begin("Action_CleanStains", &task);
  EXPECT_TRUE(task.finished);
}
}  // namespace
}  // namespace AITest
