// Fetching from storages and piles, the cure fetch, dishes and tools into the hands, putting
// things down, and carrying goods into storages, in the fixture tavern.
#include <gtest/gtest.h>

#include "engine/io/file.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task_manager.h"
#include "game/characters/character_status.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/recipe.h"
#include "game/tavern/storage.h"
#include "support/fixture_tavern.h"
#include "support/resource_item.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;
using Ko::Test::ResourceItem;

using Ko::Test::Text;


// The fixture gives each test one worker in a tavern whose paths are built, and the helpers cut
// the walk out of most tests: an action is pushed and started, then performed and finished by hand
// where the worker stands. What is checked is therefore what the action kind does to inventory,
// hands, storages and task. Only the put-down tests let the tavern run.
class Hauling : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so worker_ is set whenever a test
  // uses it.
  void SetUp() override {
    tavern_.buildPaths();
    ASSERT_TRUE(tavern_.pathsBuilt());
    worker_ = &tavern_.worker(Vec(4, 0, 4));
  }
  // The three lists are global and outlive the fixture, so a stew or an order left in them would
  // be found by the next test. They are emptied while tavern_ still exists, since members are
  // destroyed after TearDown.
  void TearDown() override {
    preparedDishes.clear();
    orderList.clear();
    scenario.recipes.clear();
  }
  // A store of the group "storages" whose part holds the items.
  GameObject &Store(const Vec &at, std::initializer_list<Item> items, Int part = STORAGE_STOCK,
                    std::initializer_list<const char16_t *> groups = {u"storages"}) {
    // The part is created on the fresh object with room for eight stacks of 100, more than any
    // test here puts in, so a full store never decides a result. The items are copied from the
    // list, and changing the caller's item afterwards does not touch the store.
    GameObject &o = tavern_.object(at, groups);
    Storage &s = o.storagePart(part);
    s.maxStacks = 8;
    s.stackLimit = 100;
    for (const Item &item : items) s.items.New() = item;
    return o;
  }
  // The task is set before the start, because the start already reads it to choose a target or to
  // fail. The action is returned even when the start fails, and the result then goes out through
  // started; a caller passing no pointer for it does not learn of a failure.
  Action &Begin(const char *kind_class, Task *task = nullptr, Bool *started = nullptr) {
    Action &a = worker_->ai.pushAction();
    a.setup(*findActionClass(kind_class), *worker_);
    if (task) a.setTask(task);
    const Bool ok = a.start(true);
    if (started) *started = ok;
    return a;
  }
  // The assertion returns from this helper only: after a failed perform the finish is skipped, but
  // the calling test goes on with its own checks.
  static void Work(Action &a) {
    ASSERT_TRUE(a.prototype->perform(a));
    a.prototype->finish(a);
  }
  // The worker is assigned here so that a test can see a failing action let go of the task, by
  // assignedWorker no longer being valid. A null object posts a task without one.
  Task &Post(const char *kind_class, GameObject *object) {
    Task &t = taskManager.post(*findTaskClass(kind_class));
    t.object.set(object);
    t.assignedWorker.set(worker_);
    return t;
  }
  // Adds up all stacks of the key, so the result does not depend on whether the goods lie in one
  // stack or several.
  Int Units(const char16_t *key) {
    Int n = 0;
    for (Int i = 0; i < worker_->inventory.count(); ++i)
      if (worker_->inventory[i].isResource(String(key))) n += worker_->inventory[i].value;
    return n;
  }

  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern_;
  Worker *worker_ = nullptr;
};

// The number asked for goes in extra.index, and -1 asks for everything. Asking for 3 of 2 takes
// the 2 that are there and still succeeds. The last two cases mark the limit for the hands: from 9
// units, 5 are carried in view while 4 only go into the inventory.
TEST_F(Hauling, AFetchTakesWhatIsAskedOrAllAndCarriesFiveOrMore) {
  struct Case {
    Int have, number, taken, left;
    Bool carried;
  } cases[] = {{2, 3, 2, 0, false}, {7, -1, 7, 0, true}, {9, 5, 5, 4, true}, {9, 4, 4, 5, false}};
  for (const Case &c : cases) {
    worker_->inventory.clear();
    worker_->carried.clear();
    GameObject &store = Store(Vec(8, 0, 4), {ResourceItem(u"flour", c.have)});
    Action &fetch = worker_->ai.pushAction();
    fetch.setup(*findAction(String(u"takeRes")), *worker_);
    fetch.extra.name = u"flour";
    fetch.extra.index = c.number;
    fetch.extra.number = 5;
    ASSERT_TRUE(fetch.start(true));
    EXPECT_EQ(fetch.target.get(), &store);
    Work(fetch);
    EXPECT_EQ(Units(u"flour"), c.taken) << c.have << " " << c.number;
    Storage &part = *store.storages.find(STORAGE_STOCK);
    // An emptied stack is removed from the part, so no items at all counts as 0 left.
    EXPECT_EQ(part.items.count() ? part.items[0].value : 0, c.left);
    EXPECT_EQ(worker_->carried.valid(), c.carried);
    worker_->ai.actions.clear();
    // The old store must leave the world before the next case puts its own on the same spot.
    // Otherwise the 4 units left over from the third case could be what the fourth one fetches.
    store.onRemoved();
    GameObjects.removeElement(&store);
  }
}

// Neither store will do, one for its goods and the other for its priority, which lies above the 5
// given in extra.number. The failed start has to finish the action and release the task, so that
// the task does not stay bound to a worker who is not doing it.
TEST_F(Hauling, AFetchWithNoStorageOfTheKeyFailsAndLetsItsTaskGo) {
  Store(Vec(8, 0, 4), {ResourceItem(u"pork", 4)});
  Store(Vec(9, 0, 4), {ResourceItem(u"flour", 4)}, STORAGE_STOCK).storagePart(STORAGE_STOCK).priority = 6;
  Task &task = Post("Task_Storage", nullptr);
  Action &fetch = worker_->ai.pushAction();
  fetch.setup(*findAction(String(u"takeRes")), *worker_);
  fetch.setTask(&task);
  fetch.extra.name = u"flour";
  fetch.extra.number = 5;  // the only flour lies in a store of priority 6
  EXPECT_FALSE(fetch.start(true));
  EXPECT_TRUE(fetch.finished);
  EXPECT_FALSE(task.assignedWorker.valid());
}

// Each unit taken adds the sickness's cureDose: 3 herbs of 0.1 give a cure of 0.3, and all 5 give
// 0.5. In the second case the sickness is gone before the herbs are fetched; they are still taken,
// leaving 2, but there is nothing to add the cure to.
TEST_F(Hauling, TheCureGoesToTheSicknessOnlyWhileTheCharacterStillHasIt) {
  struct Case {
    Bool cured;
    Int wanted, left;
    Flt cure;
  } cases[] = {{false, 3, 2, 0.3f}, {true, 3, 2, 0}, {false, -1, 0, 0.5f}};
  for (const Case &c : cases) {
    const Bool cured = c.cured;
    worker_->sicknesses.clear();
    Sickness &cold = worker_->sicknesses.New();
    cold.key = u"Cold";
    cold.cureDose = 0.1f;
    GameObject &store = Store(Vec(8, 0, 4), {ResourceItem(u"herbs", 5)});
    Action &fetch = worker_->ai.pushAction();
    fetch.setup(*findActionClass("Action_TakeCureForSickness"), *worker_);
    fetch.extra.name = u"herbs";
    fetch.extra.index = c.wanted;
    fetch.extra.number = 5;
    fetch.checkPos = Vec(8, 0, 4);
    // The action points at an entry of the worker's own list, and that entry may be removed while
    // the fetch is under way. The fetch has to find the sickness still in the list before it
    // writes the cure.
    fetch.sickness = &cold;
    ASSERT_TRUE(fetch.start(true));
    // The cure falls between start and perform, the time in which the worker would be walking to
    // the store.
    if (cured) worker_->cureSickness(0);
    Work(fetch);
    Storage &part = *store.storages.find(STORAGE_STOCK);
    EXPECT_EQ(part.items.count() ? part.items[0].value : 0, c.left);
    if (!cured) EXPECT_FLOAT_EQ(worker_->sicknesses[0].cure, c.cure);
    else EXPECT_EQ(worker_->sicknesses.count(), 0);
    worker_->ai.actions.clear();
    store.onRemoved();
    GameObjects.removeElement(&store);
  }
}

// Both passes differ only in the group of the source. A pile in "resources" vanishes with its last
// unit and its task is finished, while a stove stays in the world and its task stays open.
TEST_F(Hauling, AnEmptiedPileOfGoodsGoesWithItsTaskAnotherObjectStays) {
  for (Bool pile : {true, false}) {
    GameObject &into = Store(Vec(12, 0, 4), {});
    GameObject &source = Store(Vec(6, 0, 4), {ResourceItem(u"flour", 6)}, STORAGE_OUTPUT,
                               {pile ? u"resources" : u"stoves"});
    // The id is copied before the work, because a pile is removed by it and the source reference
    // must not be used afterwards.
    const UID sourceId = source.id();
    Task &task = Post("Task_Resources", &source);
    task.extra.name = u"flour";
    task.extra.other.set(&into);
    Bool started = false;
    Action &haul = Begin("Action_TakeResources2", &task, &started);
    ASSERT_TRUE(started);
    EXPECT_FLOAT_EQ(haul.reach, 1.0f);
    Work(haul);
    EXPECT_EQ(Units(u"flour"), 6);
    EXPECT_TRUE(worker_->carried.valid());
    Bool present = false;
    // Looks for the id among the living objects instead of asking the source itself, which may be
    // gone.
    for (Int i = 0; i < GameObjects.count(); ++i) present |= GameObjects[i].id() == sourceId;
    EXPECT_EQ(present, !pile);
    EXPECT_EQ(task.finished, pile ? 1 : 0);
    // The carry to the store runs next, below the haul.
    ASSERT_EQ(worker_->ai.actions.count(), 2);
    // The last action in the list is the one that runs, so the carry at index 0 waits until the
    // haul at index 1 is done.
    const Action &carry = worker_->ai.actions[0];
    EXPECT_EQ(carry.prototype, findAction(String(u"moveTostorage")));
    EXPECT_EQ(carry.target.get(), &into);
    EXPECT_EQ(Text(carry.extra.name), "flour");
    worker_->ai.actions.clear();
    // Without this the second pass would count 12 flour instead of 6.
    worker_->inventory.clear();
    worker_->carried.clear();
  }
}

// The reach follows the destination and not the source: the same kind of haul has 1.5 for a table,
// against 1.0 for a store.
TEST_F(Hauling, AHaulToATableStopsWithinReachOfTheSource) {
  GameObject &table = tavern_.table(Vec(12, 0, 4));
  GameObject &source = Store(Vec(6, 0, 4), {ResourceItem(u"flour", 6)}, STORAGE_OUTPUT, {u"stoves"});
  Task &task = Post("Task_ResourcesTable", &source);
  task.extra.name = u"flour";
  task.extra.other.set(&table);
  Bool started = false;
  Action &haul = Begin("Action_TakeResources2", &task, &started);
  ASSERT_TRUE(started);
  EXPECT_FLOAT_EQ(haul.reach, 1.5f);
}

// The dish is found through preparedDishes, not by searching the storages. Taking it has to clear
// both places, the counter's output and the prepared list, or a second order could be sent after a
// dish that is gone.
TEST_F(Hauling, AWaiterTakesTheClaimedDishAndItsPlatesGoWithIt) {
  Recipe &stew = *scenario.recipes.getOrCreate(String(u"stew"));
  stew.key = u"stew";
  stew.kind = 1;
  GameObject &counter = Store(Vec(6, 0, 4), {}, STORAGE_OUTPUT, {u"counters"});
  Item &cooked = counter.storagePart(STORAGE_OUTPUT).items.New();
  cooked.setDish(stew);
  cooked.dish.quality = 3;
  // The holder is how the fetch gets from the dish to the counter it must walk to.
  cooked.holder.set(&counter);
  preparedDishes.add(cooked);
  Order &order = orderList.New();
  order.dishKey = u"stew";
  // The name differs from the key in its capital letter, which shows that the description below
  // uses the name.
  order.name = u"Stew";
  worker_->inventory.New() = ResourceItem(u"plates", 3);

  Action &take = worker_->ai.pushAction();
  take.setup(*findAction(String(u"takeFood")), *worker_);
  take.extra.order.set(&order);
  ASSERT_TRUE(take.start(true));
  EXPECT_EQ(take.target.get(), &counter);
  EXPECT_EQ(Text(take.prototype->description(take)), "Looking for Stew");
  Work(take);
  Item *dish = worker_->carried.get();
  ASSERT_NE(dish, nullptr);
  EXPECT_TRUE(dish->isDishOf(String(u"stew")));
  EXPECT_EQ(Text(dish->dirtyKind), "dirtyPlates");
  EXPECT_EQ(Units(u"plates"), 2) << "one plate of the three goes with the dish";
  // The quality of 3 set on the cooked dish is passed on to the order when the dish is taken.
  EXPECT_EQ(order.quality, 3);
  EXPECT_EQ(counter.storages.find(STORAGE_OUTPUT)->items.count(), 0);
  EXPECT_EQ(preparedDishes.entries.count(), 0);

  // No dish is left for a second order of it.
  Action &again = worker_->ai.pushAction();
  again.setup(*findAction(String(u"takeFood")), *worker_);
  again.extra.order.set(&order);
  EXPECT_FALSE(again.start(true));
}

// No store stands in the tavern, so the tool does not come out of a storage: the fetch starts
// without one and puts the hammer into the hands itself.
TEST_F(Hauling, AFetchedToolIsInTheHands) {
  Action &fetch = worker_->ai.pushAction();
  fetch.setup(*findAction(String(u"takeTool")), *worker_);
  fetch.extra.name = u"hammer";
  ASSERT_TRUE(fetch.start(true));
  Work(fetch);
  Item *tool = worker_->carried.get();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->kind, ITEM_TOOL);
  EXPECT_TRUE(tool->isTool(String(u"hammer")));
}

TEST_F(Hauling, PuttingDown) {
  // By its key the plain put-down fails at once.
  Bool started = true;
  tavern_.start(*worker_, "putDown", true, &started);
  EXPECT_FALSE(started);
  worker_->ai.actions.clear();

  // Carrying nothing, the quick one ends at once.
  Action *quick = tavern_.start(*worker_, "quickPutDown", true, &started);
  ASSERT_TRUE(started);
  ASSERT_TRUE(quick->prototype->perform(*quick));
  EXPECT_LE(quick->waitTimer, 0);
  worker_->ai.actions.clear();

  // A quick put-down read back from a save is the plain kind and drops nothing.
  Item &sack = worker_->inventory.New() = ResourceItem(u"flour", 6);
  worker_->carried.set(&sack);
  // This action is never on the worker's list; only the one loaded from the file runs.
  Action saved;
  saved.setup(*findActionClass("Action_QuickPutDown"), *worker_);
  File f;
  f.writeMem();
  ASSERT_TRUE(saved.save(f));
  // Goes back to the start of the written bytes, so that the load reads what the save wrote.
  f.pos(0);
  Action &back = worker_->ai.pushAction();
  ASSERT_TRUE(back.load(f));
  back.owner.set(worker_);
  EXPECT_EQ(back.prototype, findActionClass("Action_PutDown"));
  // A result below the given limit of 20 means that the worker became idle in time.
  EXPECT_LT(tavern_.runUntilIdle(*worker_, 20), 20);
  EXPECT_EQ(worker_->carried.get(), &sack);
}

// The object itself still stands in the tavern, but under its new id the task cannot find it. The
// start must then fail and release the worker instead of fetching goods for nowhere.
TEST_F(Hauling, AStorageTaskWhoseDestinationWasSoldFailsAtOnce) {
  GameObject &gone = Store(Vec(8, 0, 4), {});
  Task &task = Post("Task_Storage", &gone);
  gone.setId(UID().makeNew());  // sold: the task's reference no longer resolves
  Bool started = true;
  Begin("Action_MoveFromStorageToStorage", &task, &started);
  EXPECT_FALSE(started);
  EXPECT_FALSE(task.assignedWorker.valid());
}

// A store with 9 flour is there in both passes, so only the worker's own 5 units, as many as the
// task asks for, decide whether to fetch. When a fetch is needed it lies above the move in the
// list and runs first.
TEST_F(Hauling, ACarrierGoesStraightToTheDestinationOthersFetchFirst) {
  Store(Vec(2, 0, 2), {ResourceItem(u"flour", 9)});
  GameObject &into = Store(Vec(8, 0, 4), {});
  for (Bool carrying : {true, false}) {
    worker_->ai.actions.clear();
    worker_->inventory.clear();
    if (carrying) worker_->inventory.New() = ResourceItem(u"flour", 5);
    Task &task = Post("Task_Storage", &into);
    task.extra.name = u"flour";
    task.extra.number = 5;
    Bool started = false;
    Begin("Action_MoveFromStorageToStorage", &task, &started);
    ASSERT_TRUE(started);
    ASSERT_EQ(worker_->ai.actions.count(), carrying ? 1 : 2);
    if (!carrying) {
      EXPECT_EQ(worker_->ai.actions[1].prototype, findAction(String(u"takeRes")));
    }
  }
}

TEST_F(Hauling, CarryingIntoAStore) {
  // A destination that catches fire on the way: the worker gives up and puts the goods down.
  GameObject &into = Store(Vec(8, 0, 4), {});
  Item &sack = worker_->inventory.New() = ResourceItem(u"flour", 6);
  worker_->carried.set(&sack);
  Action &carry = worker_->ai.pushAction();
  carry.setup(*findAction(String(u"moveTostorage")), *worker_);
  carry.setTarget(&into);
  carry.extra.name = u"flour";
  ASSERT_TRUE(carry.start(true));
  into.var(String(u"onFire")).set(true);
  // The false result tells the caller not to go on with the carry. The put-down has already been
  // pushed on top and runs next.
  EXPECT_FALSE(carry.interrupt());
  EXPECT_TRUE(carry.finished);
  EXPECT_EQ(worker_->ai.actions.last().prototype, findAction(String(u"quickPutDown")));
  tavern_.runUntilIdle(*worker_, 40);
  EXPECT_FALSE(worker_->carried.valid());

  // A store without a main part: the wait runs, the goods stay carried.
  GameObject &shelf = Store(Vec(6, 0, 4), {}, STORAGE_OUTPUT);
  // Starts with an empty inventory, so that the 6 units counted below are those of the second sack
  // alone.
  worker_->inventory.clear();
  Item &more = worker_->inventory.New() = ResourceItem(u"flour", 6);
  worker_->carried.set(&more);
  Action &toShelf = worker_->ai.pushAction();
  toShelf.setup(*findAction(String(u"moveTostorage")), *worker_);
  toShelf.setTarget(&shelf);
  toShelf.extra.name = u"flour";
  ASSERT_TRUE(toShelf.start(true));
  // Flour is no resource of the catalogue here.
  EXPECT_EQ(Text(toShelf.prototype->description(toShelf)), "Moving resourcess to " + Text(shelf.name()));
  ASSERT_TRUE(toShelf.prototype->perform(toShelf));
  EXPECT_GT(toShelf.waitTimer, 0);
  EXPECT_EQ(Units(u"flour"), 6);

  // And with one, the goods go in.
  GameObject &bin = Store(Vec(7, 0, 4), {});
  toShelf.setTarget(&bin);
  // The goods change place in perform, before the wait, so finish is not needed for the checks
  // that follow. The same action is simply pointed at another store and performed again.
  ASSERT_TRUE(toShelf.prototype->perform(toShelf));
  EXPECT_EQ(Units(u"flour"), 0);
  EXPECT_FALSE(worker_->carried.valid());
  EXPECT_EQ(bin.storages.find(STORAGE_STOCK)->amountOf(String(u"flour")), 6);
  // Without a target the description must still give a text, as it may be asked for after the
  // destination is gone.
  toShelf.setTarget(nullptr);
  EXPECT_EQ(Text(toShelf.prototype->description(toShelf)), "Moving resourcess to unknow pos.");
  const ActionBase &between = *findActionClass("Action_MoveFromStorageToStorage");
  EXPECT_EQ(Text(between.description(toShelf)), "Moving resource  from storage to strorage");
}
}  // namespace
