// After a whole game is loaded, Actions, tasks and delayed actions find what their stored ids
// name again; what no longer exists stays unbound.
#include "game/characters/guest.h"
#include "game/objects/game_object.h"
#include "game/tavern/tavern_state.h"
#include "tests/game/ai/ai_fixture.h"

namespace AITest {
namespace {
// A piece of furniture in the world's list, which the search of selectables by id looks through.
GameObject &PlacedSpot() {
  GameObject &spot = GameObjects.New();
  spot.setId(UID().makeNew());
  return spot;
}
Worker &ListedWorker() {
  Worker &worker = Workers.New();
  worker.setId(UID().makeNew());
  return worker;
}
::Guest &ListedGuest() {
  ::Guest &guest = Guests.New();
  guest.setId(UID().makeNew());
  return guest;
}

class Relink : public AIFixture {
 protected:
  // worker_, guest_ and spot_ refer to entries of these lists, so nothing may use them once the
  // lists are cleared. The base class tears down last.
  void TearDown() override {
    GameObjects.clear();
    Guests.clear();
    Workers.clear();
    AIFixture::TearDown();
  }
  // In the lists of workers, guests and furniture, where a saved game's ids are looked up.
  Worker &worker_ = ListedWorker();
  ::Guest &guest_ = ListedGuest();
  // These member initialisers run when the fixture is constructed, before SetUp, so the three
  // entries are already listed when a test body starts.
  GameObject &spot_ = PlacedSpot();
};

TEST_F(Relink, AnActionFindsItsTaskTargetOrderAndOtherByTheirIds) {
  Scored kind(1, nullptr);
  Task &task = taskManager.post(kind);
  Order &order = orderList.New();
  order.id.makeNew();
  Action action;
  // Only ids are written from here on, without binding a pointer, which is the state a load leaves
  // behind. linkReferences then has to do the search itself.
  action.task.id = task.uid;
  action.target.setId(spot_.id());
  action.extra.other.setId(guest_.id());
  action.extra.order.id = order.id;
  action.linkReferences(worker_);
  EXPECT_EQ(action.task.get(), &task);
  EXPECT_EQ(action.target.get(), &spot_);
  EXPECT_EQ(action.extra.other.get(), &guest_);
  EXPECT_EQ(action.extra.order.get(), &order);
}

TEST_F(Relink, AnOrderIdThatMatchesNoOrderStaysUnbound) {
  Order &someone_elses = orderList.New();
  someone_elses.id.makeNew();
  Action action;
  // The only order listed has a freshly made id, so this fixed one matches nothing. A search that
  // took the first order without comparing ids would be caught.
  action.extra.order.id = UID(4u, 4u, 4u, 4u);
  action.target.setId(UID(8u, 8u, 8u, 8u));
  action.linkReferences(worker_);
  EXPECT_EQ(action.extra.order.ptr, nullptr);
  // A failed search leaves the order's id as it was and only the pointer empty.
  EXPECT_TRUE(action.extra.order.id == UID(4u, 4u, 4u, 4u));
  EXPECT_FALSE(action.target.valid());
  // The task's extra works the same way.
  Task task;
  task.extra.order.id = UID(4u, 4u, 4u, 4u);
  task.linkReferences();
  EXPECT_EQ(task.extra.order.ptr, nullptr);
}

TEST_F(Relink, ATaskFindsItsWorkersObjectAndCharacterAndDropsWhatIsGone) {
  GameObject &object = GameObjects.New();
  object.setId(UID().makeNew());
  Hand gone;
  Task task;
  task.assignedWorker.setId(worker_.id());
  task.preferredWorker.setId(gone.id());
  task.object.setId(object.id());
  // The guest list is not empty, but its entry has another id, so the search has to go on to the
  // workers.
  task.character.setId(worker_.id());  // guests first, then workers
  task.linkReferences();
  EXPECT_EQ(task.assignedWorker.get(), &worker_);
  EXPECT_EQ(task.preferredWorker.pointer(), nullptr);
  EXPECT_FALSE(task.preferredWorker.storedId().valid());
  EXPECT_EQ(task.object.get(), &object);
  EXPECT_EQ(task.character.get(), &worker_);
}

TEST_F(Relink, TheAIRelinksEveryActionAndADelayedActionItsCharacterAndTarget) {
  Scored kind(1, nullptr);
  Task &task = taskManager.post(kind);
  // Two actions, so that a pass which relinks only the first or only the last one fails the test.
  for (int i = 0; i < 2; ++i) worker_.ai.pushAction().task.id = task.uid;
  worker_.ai.linkReferences(worker_);
  EXPECT_EQ(worker_.ai.actions[0].task.get(), &task);
  EXPECT_EQ(worker_.ai.actions[1].task.get(), &task);

  DelayedAction entry;
  entry.character.setId(guest_.id());
  entry.target.setId(spot_.id());
  entry.linkReferences();
  EXPECT_EQ(entry.character.get(), &guest_);
  EXPECT_EQ(entry.target.get(), &spot_);
}

TEST_F(Relink, ASavedGameBringsBackItsBoardAndTheLoadPassesBindWhatRefersToIt) {
  // Installing the hooks changes these globals. The copies are put back at the end, so that later
  // tests find them as they were.
  const TavernHooks tavern = tavernHooks;
  const InitSteps steps = initSteps;
  installAIHooks();
  ASSERT_TRUE(gameStateRows.tasks.filled());
  Task &taken = taskManager.post(**taskRegistry.find(String(u"sweep")));
  // Sets up every link the passes must restore: task to worker, action to task, action to target,
  // and a delayed action to its character and target.
  taken.assignedWorker.set(&worker_);
  worker_.ai.pushAction().setTask(&taken);
  guest_.ai.pushAction().setTarget(&spot_);
  delayedActionController.add(*findActionClass("Action_Sweep"), guest_, 5, false, &spot_, String());
  File board, delayed;
  board.writeMem();
  delayed.writeMem();
  ASSERT_TRUE(gameStateRows.tasks.save(board));
  ASSERT_TRUE(delayedActionController.save(delayed));
  // Copied before the load, which replaces the tasks on the board. From there on the task is
  // looked up by this id and the reference taken is no longer used.
  const UID id = taken.uid;

  // Posted after the save: the load does not keep it.
  taskManager.post(**taskRegistry.find(String(u"clean")));
  // Writing left both positions at the end of the data, so they are rewound before reading.
  board.pos(0);
  delayed.pos(0);
  ASSERT_TRUE(gameStateRows.tasks.load(board));
  ASSERT_TRUE(delayedActionController.load(delayed));
  ASSERT_EQ(taskManager.tasks.count(), 1);
  Task *back = taskManager.find(id);
  ASSERT_NE(back, nullptr);
  // What the load read knows only ids until the passes run.
  worker_.ai.actions[0].task.ptr = nullptr;
  // The characters were not saved and loaded here, so their actions are put back by hand into the
  // state of knowing only an id.
  guest_.ai.actions[0].target.setId(spot_.id());
  EXPECT_FALSE(back->assignedWorker.valid());
  EXPECT_FALSE(delayedActionController.entries[0].character.valid());
  // The passes come after both loads, since an action can only find its task once the board has
  // been read back.
  relinkCharacterAIs();
  taskManager.linkReferences();
  delayedActionController.linkReferences();
  EXPECT_EQ(worker_.ai.actions[0].task.get(), back);
  EXPECT_EQ(guest_.ai.actions[0].target.get(), &spot_);
  EXPECT_EQ(back->assignedWorker.get(), &worker_);
  EXPECT_EQ(delayedActionController.entries[0].character.get(), &guest_);
  EXPECT_EQ(delayedActionController.entries[0].target.get(), &spot_);
  tavernHooks = tavern;
  initSteps = steps;
}
}  // namespace
}  // namespace AITest
