// The quern and the smokehouse grind what a worker fetched into three times as much product, and
// a bath is filled with fetched water for the guest who waits for it, in the fixture tavern.
#include <gtest/gtest.h>

#include <string>

#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task_manager.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/storage.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/resource_item.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;
using Ko::Test::ResourceItem;

using Ko::Test::Text;

class DeviceProduction : public ::testing::Test {
 protected:
  void SetUp() override {
    // A game hour of 100 s: the walkers' stuck check comes every 5 s.
    Ko::Test::StartActionClock();
    buildTaskRegistry();
    tavern.buildPaths();
    ASSERT_TRUE(tavern.pathsBuilt());
    worker = &tavern.worker(Vec(4, 0, 4));
  }
  void TearDown() override {
    gameClock.totalHours = 0;
    gameClock.timeUnits = 0;
    gameClock.frameTime = 0;
  }
  // The stock is written straight into the storage part as one stack, so a test can read
  // items[0].value afterwards to see how much was taken.
  GameObject &Store(const Vec &at, const char16_t *key, Int amount) {
    GameObject &o = tavern.object(at, {u"storages"});
    Storage &s = o.storagePart(STORAGE_STOCK);
    s.maxStacks = 8;
    s.stackLimit = 100;
    s.items.New() = ResourceItem(key, amount);
    return o;
  }
  GameObject &Usable(const Vec &at, const char16_t *group) {
    GameObject &o = tavern.object(at, {group});
    o.capacity = 1;
    o.condition = 100;
    o.reachable = 1;
    return o;
  }
  // Assigns the worker by hand, so the tests do not depend on how tasks are handed out. The work
  // takes its target from the object set here.
  Task &Post(const char *kind_class, GameObject &object) {
    Task &t = taskManager.post(*findTaskClass(kind_class));
    t.object.set(&object);
    t.assignedWorker.set(worker);
    return t;
  }
  Int Held(const char16_t *key) const {
    Int n = 0;
    for (Int i = 0; i < worker->inventory.count(); ++i)
      if (worker->inventory[i].isResource(String(key))) n += worker->inventory[i].value;
    return n;
  }
  // The last entry is the current one: a fetch pushed by the work's begin lies above the work and
  // runs before it.
  const Action &Top() const { return worker->ai.actions.last(); }

  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern;
  Worker *worker = nullptr;
};

TEST_F(DeviceProduction, ThreeUnitsOfTheInputBecomeNineOfTheProductInTheDevicesOutput) {
  struct Case {
    const char *task;
    const char16_t *key, *input, *product;
    Bool held;
  } cases[] = {
      {"Task_Quern", u"Quern", u"cereals", u"flour", false},
      {"Task_Quern", u"Quern", u"cereals", u"flour", true},
      {"Task_Smokehouse", u"Smokehouse", u"pork", u"sausage", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.task) + (c.held ? " held" : " fetched"));
    // One worker serves all the cases, so what it holds and where it stands are put back before
    // each.
    worker->inventory.clear();
    FixtureTavern::place(*worker, Vec(4, 0, 4));
    GameObject &store = Store(Vec(8, 0, 10), c.input, 5);
    // No output part yet: the work makes one.
    GameObject &device = Usable(Vec(14, 0, 4), u"devices");
    Task &task = Post(c.task, device);
    if (c.held) {
      // The assignment yields the new inventory entry itself, so have refers to the held item and
      // the quality set next changes that item, not a copy.
      Item &have = worker->inventory.New() = ResourceItem(c.input, 3);
      have.contents[0].quality = 3;
    }
    Bool started = false;
    Action &work = Ko::Test::StartAction(*worker, c.key, started, nullptr, &task);
    ASSERT_TRUE(started);
    EXPECT_EQ(work.target.get(), &device);
    if (c.held) {
      EXPECT_EQ(worker->ai.actions.count(), 1);
    } else {
      ASSERT_EQ(worker->ai.actions.count(), 2);
      EXPECT_EQ(Top().prototype, findAction(String(u"takeRes")));
      EXPECT_EQ(Text(Top().extra.name), Text(String(c.input)));
      // The amount to fetch is in index. It is 3 here and 10 for the bath, which matches what the
      // stores lose: 5 goes down to 2, and 15 to 5.
      EXPECT_EQ(Top().extra.index, 3);
      EXPECT_EQ(Top().extra.number, 5);
      EXPECT_EQ(Top().target.get(), &store);
    }
    EXPECT_LT(tavern.runUntilIdle(*worker, 3000), 3000);

    const Storage *out = device.storages.find(STORAGE_OUTPUT);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->items.count(), 1);
    const Item &made = out->items[0];
    ASSERT_EQ(made.contents.count(), 1);
    EXPECT_EQ(Text(made.contents[0].key), Text(String(c.product)));
    EXPECT_EQ(made.value, 9);
    // The product comes out at quality 2 in every case, also from the input held at quality 3, so
    // the input's quality is not simply copied.
    EXPECT_EQ(made.contents[0].quality, 2);
    EXPECT_EQ(made.holder.get(), &device);
    EXPECT_EQ(Held(c.input), 0);
    // A fetch takes 3 of the 5 units and leaves 2. In the held case the worker's own 3 units are
    // used up and the store keeps its 5.
    EXPECT_EQ(store.storages.find(STORAGE_STOCK)->items[0].value, c.held ? 5 : 2);
    EXPECT_TRUE(task.finished);
    EXPECT_GT(worker->tiredness, 0);
    // The tavern lasts for the whole test, and so do the objects of this case. Emptying the groups
    // keeps the next case's fetch from finding the old store.
    ObjectGroups::clear();
  }
}

TEST_F(DeviceProduction, WithNothingToFetchTheWorkFailsAndItsTaskIsOfferedAgain) {
  struct Case {
    const char *task;
    const char16_t *key;
  } cases[] = {{"Task_Quern", u"Quern"}, {"Task_PrepareBath", u"prepareBath"}};
  Store(Vec(8, 0, 10), u"flour", 5);  // neither cereals nor water anywhere
  for (const Case &c : cases) {
    SCOPED_TRACE(c.task);
    // The quern's task gets an object from the bath group too. That does not matter here, as the
    // object comes from the task and the failure from the missing input.
    GameObject &device = Usable(Vec(14, 0, 4), u"Baths");
    Task &task = Post(c.task, device);
    Bool started = false;
    Action &work = Ko::Test::StartAction(*worker, c.key, started, nullptr, &task);
    EXPECT_TRUE(work.finished);
    // Both halves are needed for the task to be offered again: no worker holds it, and it does not
    // count as done.
    EXPECT_FALSE(task.assignedWorker.valid());
    EXPECT_FALSE(task.finished);
    // A bath begin that succeeds raises this count to 1, so one that fails must not leave it
    // raised on the worker.
    EXPECT_EQ(worker->ai.breakBlockCount, 0);
    tavern.run(2);
    EXPECT_EQ(worker->ai.actions.count(), 0);
  }
  // A bath task whose tub is gone fails before anything is fetched.
  GameObject &tub = Usable(Vec(14, 0, 4), u"Baths");
  Task &task = Post("Task_PrepareBath", tub);
  // The tub itself stays in place. Only its id changes, so the id kept in the task no longer
  // matches and the task's object counts as gone.
  tub.setId(UID().makeNew());
  Bool started = true;
  Ko::Test::StartAction(*worker, u"prepareBath", started, nullptr, &task);
  EXPECT_FALSE(started);
  EXPECT_EQ(worker->ai.actions.count(), 1);  // no fetch pushed
  EXPECT_EQ(worker->ai.breakBlockCount, 0);
}

TEST_F(DeviceProduction, TheWorkerPoursTenFetchedWaterAndSendsTheWaitingGuestIntoTheTub) {
  for (const Bool guestLeft : {false, true}) {
    SCOPED_TRACE(guestLeft ? "guest gone" : "guest waiting");
    FixtureTavern::place(*worker, Vec(4, 0, 4));
    // The worker is kept for both rounds, and exactly one chat line is expected at the end of
    // each.
    worker->chat.clear();
    GameObject &water = Store(Vec(8, 0, 10), u"water", 15);
    GameObject &tub = Usable(Vec(20, 0, 20), u"Baths");
    Guest &g = tavern.guest(Vec(16, 0, 16));
    g.speed = 1.2f;

    // The wish reserves the tub and posts one preparation.
    const Int posted = taskManager.tasks.count();
    Bool started = false;
    Action &wish = Ko::Test::StartAction(g, u"guestWaitForBath", started);
    ASSERT_TRUE(started);
    // Marks the walk as done, so two updates are enough for the wish to act and leave the guest's
    // action list.
    wish.arrived = 1;
    tavern.run(2);
    ASSERT_EQ(g.ai.actions.count(), 0);
    // Counted as a difference, because the board may still hold the finished task of the round
    // before.
    ASSERT_EQ(taskManager.tasks.count() - posted, 1);
    ASSERT_EQ(g.tasks.count(), 1);
    Task &task = *g.tasks[0].ptr;
    EXPECT_EQ(task.object.get(), &tub);
    task.assignedWorker.set(worker);

    Action &prepare = Ko::Test::StartAction(*worker, u"prepareBath", started, nullptr, &task);
    ASSERT_TRUE(started);
    EXPECT_EQ(prepare.target.get(), &tub);
    // The begin raises the count once and the end of the work must bring it back to 0, which is
    // checked after the run. A missing decrease would outlast the work.
    EXPECT_EQ(worker->ai.breakBlockCount, 1);
    ASSERT_EQ(worker->ai.actions.count(), 2);
    EXPECT_EQ(Text(Top().extra.name), "water");
    EXPECT_EQ(Top().extra.index, 10);
    // The number is 5 although this store holds 15 water, so it is not the amount in stock.
    EXPECT_EQ(Top().extra.number, 5);
    // The guest leaves only after the work has begun, so the begin still found it. The object g
    // itself stays alive with a new id, which is why it can still be read below.
    if (guestLeft) g.setId(UID().makeNew());

    // The fetch and the walk; the finish comes the update after the perform.
    EXPECT_LT(tavern.runUntilIdle(*worker, 3000), 3000);
    EXPECT_EQ(water.storages.find(STORAGE_STOCK)->items[0].value, 5);
    const Storage *poured = tub.storages.find(STORAGE_BATH_WATER);
    ASSERT_TRUE(poured);
    ASSERT_EQ(poured->items.count(), 1);
    EXPECT_EQ(Text(poured->items[0].contents[0].key), "water");
    EXPECT_EQ(poured->items[0].value, 10);
    EXPECT_EQ(poured->items[0].contents[0].quality, 2);
    EXPECT_EQ(poured->items[0].holder.get(), &tub);
    EXPECT_EQ(Held(u"water"), 0);
    EXPECT_FALSE(worker->carried.valid());
    ASSERT_EQ(worker->chat.queue.count(), 1);
    EXPECT_EQ(Text(worker->chat.queue[0]), "bathReady");
    EXPECT_EQ(worker->ai.breakBlockCount, 0);
    EXPECT_TRUE(task.finished);  // the one wish is not prepared again

    if (guestLeft) {
      // Water, chat line and finished task are the same without the guest; only the bath action is
      // not pushed.
      EXPECT_EQ(g.ai.actions.count(), 0);
    } else {
      ASSERT_EQ(g.ai.actions.count(), 1);
      const Action &bath = g.ai.actions.last();
      EXPECT_EQ(bath.prototype, findAction(String(u"guestTakeBath")));
      EXPECT_EQ(bath.useTargetPoint, 1);
      EXPECT_EQ(bath.target.get(), &tub);
      EXPECT_EQ(g.usedObject.get(), &tub);
      EXPECT_LT(tavern.runUntilIdle(g, 1000), 1000);
      EXPECT_FLOAT_EQ(g.ai.activityValue, 5.0f);
    }
    ObjectGroups::clear();
  }
}
}  // namespace
