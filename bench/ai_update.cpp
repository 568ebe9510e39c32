// One frame of a full tavern's thinking on one core: 200 guests (half walking to a far target
// along a path, half waiting out an Action) and 30 workers, 10 of them looking for work each
// frame (collecting, checking, scoring and sorting 150 posted tasks that none of them takes) and
// 20 waiting out their Actions. Every AI runs its events, its state timers and its top Action or
// state. "frame_share" is the frame's mean time as a share of a 16.7 ms frame (target: at most
// 0.03, that is 0.5 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "frame_share.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/ai.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_state.h"
#include "game/base/game_clock.h"
#include "game/objects/object_hooks.h"
#include "tests/support/path_floor_world.h"

namespace {
using namespace Ko;

template <typename Base> class Person : public Base {
 public:
  Person() { this->setId(UID().makeNew()); }
  void create(const Object &) override {}
  void pos(const Vec &p) override { at = p; }
  Vec pos() override { return at; }
  void matrix(const Matrix &m) override { at = m.pos; }
  Matrix matrix() override { return Matrix(at); }
  Bool update() override { return true; }
  UInt drawPrepare() override { return 0; }
  Vec pos() const override { return at; }
  Vec at;
};

class Spot : public TulObject {
 public:
  Spot() { setId(UID().makeNew()); }
  Vec pos() const override { return at; }
  Int roomId() const override { return -1; }
  Vec at;
};

// Walking or waiting, it never ends.
class Endless : public ActionBase {
 public:
  Bool perform(Action &action) const override {
    action.waitTimer = 1e9f;
    return true;
  }
  Bool finish(Action &) const override { return true; }
};

// Every worker may take it, none wants it: the nearer the task, the less bad its score.
class Unwanted : public TaskBase {
 public:
  Unwanted(const ActionBase &by) { action = &by; }
  Flt score(Worker &worker, Task &task) const override {
    return task.score = -Dist(worker.pos(), Vec(Flt(task.roomId), 0, 0)) - worker.idleBonus;
  }
};

// The working state as far as the board goes: look for the best task.
class LookingForWork : public CharacterStateBase {
 public:
  LookingForWork() : CharacterStateBase(u"benchWorking") {}
  Bool update(CharacterState &state) const override {
    if (Worker *worker = asWorker(state.owner())) benchmark::DoNotOptimize(taskManager.takeBest(*worker));
    return true;
  }
};

void AIUpdate(benchmark::State &state) {
  buildActionRegistry();
  buildTaskRegistry();
  gameClock = GameClock();
  gameClock.totalHours = 10;
  gameClock.frameTime = 1.0f / 60;
  gameClock.frameHours = gameClock.frameTime * gameClock.rate;
  // Ground along the walkers' line out to their far spot; the owners have no body, so every
  // search starts at the origin.
  Ko::Test::PathFloorWorld paths({{-4, -4, 260, 4}});
  if (!paths.built()) state.SkipWithError("no path world");
  Endless walking, waiting;
  walking.walksToTarget = 1;
  Unwanted unwanted(waiting);
  LookingForWork looking;
  for (Int i = 0; i < 150; ++i) taskManager.post(unwanted).roomId = i;

  Spot far;
  far.at = Vec(250, 0, 0);
  std::vector<std::unique_ptr<Person<Character>>> guests;
  std::vector<std::unique_ptr<Person<Worker>>> workers;
  for (Int i = 0; i < 200; ++i) {
    auto guest = std::make_unique<Person<Character>>();
    guest->at = Vec(Flt(i), 0, 0);
    guest->ai.addEvent(guestTimeEvent);
    Action &action = guest->ai.pushAction();
    action.setup(i % 2 ? waiting : walking, *guest);
    action.setTarget(&far);
    action.start(false);
    guests.push_back(std::move(guest));
  }
  for (Int i = 0; i < 30; ++i) {
    auto worker = std::make_unique<Person<Worker>>();
    worker->at = Vec(Flt(i) * 3, 0, 0);
    worker->ai.addEvent(tirednessEvent);
    if (i < 10) {
      worker->ai.state.current = &looking;
    } else {
      Action &action = worker->ai.pushAction();
      action.setup(waiting, *worker);
      action.start(false);
    }
    workers.push_back(std::move(worker));
  }
  auto frame = [&] {
    gameClock.totalHours += gameClock.frameHours;
    gameClock.timeUnits = gameClock.totalHours / gameClock.rate;
    for (auto &w : workers) w->ai.update();
    // Walkers get on a little, so that their stuck checks find them moving.
    for (auto &g : guests) {
      g->at.x += 0.01f;
      g->ai.update();
    }
  };
  for (Int i = 0; i < 60; ++i) frame();  // every walker has its path

  TimeFrameShare(state, frame);
  Int idle = 0;
  for (auto &g : guests) idle += g->ai.actions.count() == 1 && !g->ai.actions[0].finished;
  for (auto &w : workers) idle += w->ai.actions.count() == (w->ai.state.current == &looking ? 0 : 1);
  if (idle != 230 || taskManager.tasks.count() != 150 || TaskManager::readyTasks.count() != 150)
    state.SkipWithError("the tavern did not keep its shape");
  guests.clear();
  workers.clear();
  taskManager.clear();
  objectHooks = ObjectHooks();
  gameClock = GameClock();
}
BENCHMARK(AIUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
