// Posted tasks and the board: readiness, preferred workers, taking the best task, the daily
// check, the sweep of finished tasks, the kinds and their registry.
#include "game/characters/character_states.h"
#include "game/objects/game_object.h"
#include "game/tavern/tavern_state.h"
#include "tests/game/ai/ai_fixture.h"

namespace AITest {
namespace {
class Board : public AIFixture {
 protected:
  void SetUp() override {
    AIFixture::SetUp();
    kind_.walksToTarget = 0;
    kind_.performAnswer = false;
  }
  Counting kind_;
};

TEST_F(Board, ATaskIsReadyOnceItsDelayHasPassed) {
  Scored scored(1, &kind_);
  Clock(10.0, 0);
  Task &task = taskManager.post(scored);
  task.delay = 0.15f;
  const struct {
    Dbl hour;
    bool ready;
  } cases[] = {{10.0, false}, {10.14, false}, {10.15, true}, {11.0, true}};
  for (const auto &c : cases) {
    Clock(c.hour, 0);
    EXPECT_EQ(task.isReady(), c.ready) << c.hour;
  }
  // Taken, blocked or finished, it is not.
  Hand worker;
  task.assignedWorker.set(&worker);
  EXPECT_FALSE(task.isReady());
  // A worker who has gone no longer holds it.
  worker.setId(UID().makeNew());
  EXPECT_TRUE(task.isReady());
  task.blocked = 1;
  EXPECT_FALSE(task.isReady());
}

TEST_F(Board, APreferredWorkerKeepsTheTaskForAWhileOnly) {
  Scored scored(1, &kind_);
  Hand a, b;
  const struct {
    Dbl after;
    bool keepsA;
    Byte blocked;
  } cases[] = {{0.04, true, 0}, {0.06, false, 1}};
  for (const auto &c : cases) {
    Clock(10.0, 0);
    Task &task = taskManager.post(scored);
    task.preferredWorker.set(&a);
    Clock(10.0 + c.after, 0);
    task.checkFor(b);
    EXPECT_EQ(task.preferredWorker.valid(), c.keepsA) << c.after;
    EXPECT_EQ(task.blocked, c.blocked) << c.after;
    // The preferred worker itself is never turned away.
    task.blocked = 0;
    if (c.keepsA) {
      Advance(1);
      task.checkFor(a);
      EXPECT_TRUE(task.preferredWorker.valid());
      EXPECT_EQ(task.blocked, 0);
    }
  }
}

TEST_F(Board, TheBestTaskIsTakenOnlyAboveZeroAndOnlyWithAnAction) {
  Scored zero(0, &kind_), half(0.5f, &kind_), best(9, nullptr);
  Hand worker;
  worker.idleBonus = 10;
  taskManager.post(zero);
  EXPECT_EQ(taskManager.takeBest(worker), nullptr);
  EXPECT_EQ(worker.ai.actions.count(), 0);
  EXPECT_FLOAT_EQ(worker.idleBonus, 10);
  // A kind without an action is passed over, however good its score.
  taskManager.post(best);
  Task &wanted = taskManager.post(half);
  Task *taken = taskManager.takeBest(worker);
  ASSERT_EQ(taken, &wanted);
  EXPECT_EQ(wanted.assignedWorker.get(), &worker);
  EXPECT_FLOAT_EQ(worker.idleBonus, 30);
  ASSERT_EQ(worker.ai.actions.count(), 1);
  EXPECT_EQ(worker.ai.actions[0].prototype, &kind_);
  EXPECT_EQ(worker.ai.actions[0].task.get(), &wanted);
  EXPECT_EQ(Logged(worker, "Start action: "), 1);
  EXPECT_EQ(TaskManager::readyTasks.count(), 3);
  // Taken, it is no longer ready for anyone.
  EXPECT_EQ(taskManager.takeBest(worker), nullptr);
}

// A sweep begun for want of work, or a watch behind the counter, ends when a task he would take
// comes up: on its walk it fails, begun it ends as it would have; a sweep of a task, or a worker
// on his break, goes on. The board is looked at a few times an hour, not every frame.
TEST_F(Board, AFillerSweepOrACounterWatchGivesWayToATaskThatComesUp) {
  const struct {
    const char *name;
    const char16_t *state;
    bool performed, ownTask, taskWaiting;
    bool fails, endsNow;
    const char16_t *kind = u"sweep";
  } cases[] = {
      {"walking there", u"working", false, false, true, true, false},
      {"sweeping", u"working", true, false, true, false, true},
      {"sweeping, sick", u"workingSick", true, false, true, false, true},
      {"nothing waiting", u"working", true, false, false, false, false},
      {"a sweep of a task", u"working", true, true, true, false, false},
      {"on his break", u"break", true, false, true, false, false},
      {"watching the counter", u"working", true, true, true, false, true, u"counterStand"},
      {"walking to the counter", u"working", false, true, true, true, false, u"counterStand"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    taskManager.clear();
    Scored waiting(5, &kind_);
    Counting sweep;
    sweep.key = sweep.savedName = c.kind;
    Hand worker;
    worker.defaultState = u"working";
    worker.ai.state.switchTo(String(c.state), false);
    Clock(10.0, 0.01f);
    Action &action = worker.ai.pushAction();
    action.setup(sweep, worker);
    action.performed = c.performed;
    action.waitTimer = 100;
    if (c.ownTask) action.setTask(&taskManager.post(waiting));
    if (c.taskWaiting) taskManager.post(waiting);
    endFillerForTask(worker);
    EXPECT_EQ(sweep.fails, c.fails ? 1 : 0);
    EXPECT_EQ(action.finished, c.fails ? 1 : 0);
    EXPECT_EQ(action.waitTimer <= 0, c.endsNow);
  }
  // A task that comes up just after a look waits for the next one, 0.05 hours after the last was
  // due (the first was due at once and seen a frame later).
  taskManager.clear();
  Counting sweep;
  sweep.key = sweep.savedName = u"sweep";
  Hand worker;
  worker.defaultState = u"working";
  worker.ai.state.switchTo(String(u"working"), false);
  Clock(10.0, 0.01f);
  Action &action = worker.ai.pushAction();
  action.setup(sweep, worker);
  action.performed = 1;
  action.waitTimer = 100;
  endFillerForTask(worker);
  Scored waiting(5, &kind_);
  taskManager.post(waiting);
  int frames = 0;
  while (action.waitTimer > 0 && frames < 100) {
    Advance(0.01);
    endFillerForTask(worker);
    ++frames;
  }
  EXPECT_EQ(frames, 4);
}

TEST_F(Board, TasksWithoutAKindGoAtTheNextCollection) {
  Scored scored(1, &kind_);
  Hand worker;
  Task &kept = taskManager.post(scored);
  taskManager.post(scored).prototype = nullptr;
  taskManager.collectReady(worker);
  EXPECT_EQ(taskManager.tasks.count(), 1);
  ASSERT_EQ(TaskManager::readyTasks.count(), 1);
  EXPECT_EQ(TaskManager::readyTasks[0], &kept);
}

TEST_F(Board, TheDailyCheckReleasesTasksNobodyWorksOn) {
  Scored scored(1, &kind_);
  Hand worker, dismissed;
  Clock(10.0, 0);
  Task &worked = taskManager.post(scored);
  Task &idle = taskManager.post(scored);
  Task &orphan = taskManager.post(scored);
  worked.assignedWorker.set(&worker);
  worker.ai.pushAction().setTask(&worked);
  idle.assignedWorker.set(&worker);  // taken, but no Action of the worker carries it
  orphan.assignedWorker.set(&dismissed);
  orphan.urgent = 1;
  dismissed.setId(UID().makeNew());  // the worker left without its Action releasing the task
  Clock(30.0, 0);
  taskManager.validateAssignments();
  EXPECT_EQ(worked.assignedWorker.get(), &worker);
  EXPECT_FLOAT_EQ(worked.postedTime, 10.0f);
  for (Task *released : {&idle, &orphan}) {
    EXPECT_FALSE(released->assignedWorker.valid());
    EXPECT_FLOAT_EQ(released->postedTime, 30.0f);
    EXPECT_FLOAT_EQ(released->delay, 0.15f);
    EXPECT_EQ(released->urgent, 0);
  }
}

TEST_F(Board, EveryTickATaskIsHeldOnlyWhileItsWorkersStackCarriesItsAction) {
  Scored scored(1, &kind_);
  Hand worker, dismissed;
  Clock(10.0, 0);
  Task &worked = taskManager.post(scored);
  Task &dropped = taskManager.post(scored);
  Task &orphan = taskManager.post(scored);
  Task &untaken = taskManager.post(scored);
  worked.assignedWorker.set(&worker);
  dropped.assignedWorker.set(&worker);
  // The worked task's Action lies under another; the dropped one's left the stack without
  // releasing it.
  worker.ai.pushAction().setTask(&worked);
  worker.ai.pushAction();
  orphan.assignedWorker.set(&dismissed);
  dismissed.setId(UID().makeNew());
  Clock(30.0, 0);
  taskManager.update();
  EXPECT_EQ(worked.assignedWorker.get(), &worker);
  for (Task *released : {&dropped, &orphan}) {
    EXPECT_FALSE(released->assignedWorker.storedId().valid());
    EXPECT_FLOAT_EQ(released->postedTime, 30.0f);
  }
  // Work nobody took keeps the time it has waited.
  EXPECT_FLOAT_EQ(untaken.postedTime, 10.0f);
}

TEST_F(Board, FinishedTasksGoWhenTheBoardIsMarkedOrSweptOutright) {
  Scored scored(1, &kind_);
  Task &done = taskManager.post(scored);
  taskManager.post(scored);
  done.finished = 1;
  taskManager.update();
  EXPECT_EQ(taskManager.tasks.count(), 2);
  taskManager.markDirty();
  taskManager.update();
  EXPECT_EQ(taskManager.tasks.count(), 1);
  EXPECT_EQ(taskManager.dirty, 0);
  taskManager.tasks[0].finished = 1;
  taskManager.removeFinished();
  EXPECT_EQ(taskManager.tasks.count(), 0);
}

TEST_F(Board, FinishingTheTasksAboutACharacterLeavesOthersAlone) {
  Scored scored(1, &kind_), other(1, &kind_);
  Guest guest, someone;
  Hand worker;
  Task &about = taskManager.post(scored);
  Task &elsewhere = taskManager.post(scored);
  Task &otherKind = taskManager.post(other);
  about.character.set(&guest);
  about.assignedWorker.set(&worker);
  elsewhere.character.set(&someone);
  otherKind.character.set(&guest);
  taskManager.finishTasksOf(scored, ObjRef<Character>(&guest));
  EXPECT_EQ(about.finished + about.blocked, 2);
  EXPECT_FALSE(about.assignedWorker.valid());
  EXPECT_EQ(elsewhere.finished + otherKind.finished, 0);
}

TEST_F(Board, AnObjectKnowsWhileAWorkerHoldsOneOfItsTasks) {
  Scored scored(1, &kind_);
  GameObject &object = GameObjects.New();
  object.setId(UID().makeNew());
  Hand worker;
  Task &task = taskManager.post(scored).attachToObject(&object);
  EXPECT_EQ(task.object.get(), &object);
  EXPECT_FALSE(taskManager.workerOnTask(object));
  task.assignedWorker.set(&worker);
  EXPECT_TRUE(taskManager.workerOnTask(object));
  // A task that goes leaves the object's list.
  task.finished = 1;
  taskManager.removeFinished();
  EXPECT_EQ(object.tasks.count(), 0);
  EXPECT_FALSE(taskManager.workerOnTask(object));
  GameObjects.clear();
}

TEST_F(Board, EveryKindIsRegisteredWithItsNumberAndAction) {
  EXPECT_EQ(taskRegistry.count(), 48);
  const struct {
    const Ko::Char *key;
    const char *kindClass;
    Int number;
    const char *actionClass;
  } cases[] = {
      {u"gamling", "Task_Gambling", 15, "Action_GamblingStand"},
      {u"gambling", "Task_Gambling", 15, "Action_GamblingStand"},
      {u"plantCrop", "Task_PlantCrop", 4, "Action_PlantCrop"},
      {u"script", "Task_Script", 0, "ActionScript"},
      {u"upgrade", "Task_Upgarde", 3, "Action_Upgrade"},
      {u"stealFromGuest", "Task_StealFromGuest", 16, "Action_StealFromGuest"},
      {u"prepareBath", "Task_PrepareBath", 5, "Action_Preparebath"},
      {u"Patrol", "Task_Patrol", 13, "Action_Patrol"},
      {u"brewery", "Task_Brewery_Continue", 10, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Text(c.key));
    const TaskBase *const *found = taskRegistry.find(String(c.key));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, findTaskClass(c.kindClass));
    EXPECT_EQ((*found)->kind, c.number);
    EXPECT_EQ((*found)->action, c.actionClass ? findActionClass(c.actionClass) : nullptr);
  }
  Task task;
  EXPECT_EQ(Text(findTaskClass("Task_MakeBed")->description(task)), "Clean");
}

TEST_F(Board, ABuiltKindTakesOverItsRowAndTheTavernPostsByKey) {
  Scored built(3, nullptr);
  TaskBase *before = findTaskClass("Task_Sweep");
  registerTaskKind("Task_Sweep", built);
  buildTaskRegistry();
  EXPECT_EQ(Text(built.key), "sweep");
  EXPECT_EQ(built.kind, 1);
  EXPECT_EQ(built.action, findActionClass("Action_Sweep"));
  Task *posted = postTaskOfKey(u"sweep");
  ASSERT_NE(posted, nullptr);
  EXPECT_EQ(posted->prototype, &built);
  EXPECT_EQ(posted->kind, 1);
  EXPECT_EQ(postTaskOfKey(u"noSuchTask"), nullptr);
  registerTaskKind("Task_Sweep", *before);
  buildTaskRegistry();
}
}  // namespace
}  // namespace AITest
