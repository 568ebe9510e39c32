#pragma once
// Characters that stand where a test puts them, things to walk to, a kind whose slots count
// their calls, and a fixture that gives every test empty hooks, a clean board and a clock of
// its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "engine/math/random.h"
#include "game/ai/ai.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/task_manager.h"
#include "game/ai/virtual_target.h"
#include "game/characters/character.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/save_game.h"
#include "game/objects/object_hooks.h"
#include "support/placeholder_assets.h"
#include "tests/game/script/script_test_support.h"
#include "support/utf8_text.h"

namespace AITest {
using namespace Ko;

// A character or worker at a point of the test's choosing, in a room of its choosing.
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
using Guest = Person<Character>;
using Hand = Person<Worker>;

// Something selectable to walk to.
class Spot : public TulObject {
 public:
  Spot() { setId(UID().makeNew()); }
  Vec pos() const override { return at; }
  Int roomId() const override { return room; }
  Vec at;
  Int room = -1;
};

// A kind whose slots count their calls; perform answers as told.
class Counting : public ActionBase {
 public:
  Counting() { walksToTarget = 1; }
  Bool perform(Action &) const override {
    ++performs;
    return performAnswer;
  }
  Bool finish(Action &) const override {
    ++finishes;
    return true;
  }
  void fail(Action &action) const override {
    ++fails;
    ActionBase::fail(action);
  }
  Bool interrupt(Action &) const override {
    ++interrupts;
    return interruptAnswer;
  }
  void cancel(Action &) const override { ++cancels; }

  Bool performAnswer = true;
  Bool interruptAnswer = false;
  mutable int performs = 0, finishes = 0, fails = 0, interrupts = 0, cancels = 0;
};

// A task kind that scores what it is told.
class Scored : public TaskBase {
 public:
  explicit Scored(Flt value, const ActionBase *carried_by) : value_(value) { action = carried_by; }
  Flt score(Worker &, Task &task) const override { return task.score = value_; }

 private:
  Flt value_;
};

using Ko::Test::Text;

class AIFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRandom_ = Random;
    savedObject_ = objectHooks;
    savedGameState_ = gameStateHooks;
    savedRows_ = gameStateRows;
    ResetHooks();
    // Tests of other folders post tasks and leave them on the board.
    taskManager.clear();
    buildActionRegistry();
    buildTaskRegistry();
    Clock(10.0, 0.0f);
  }
  void TearDown() override {
    taskManager.clear();
    delayedActionController.clear();
    virtualTargets.clear();
    orderList.clear();
    Random = savedRandom_;
    objectHooks = savedObject_;
    gameStateHooks = savedGameState_;
    gameStateRows = savedRows_;
    gameClock = GameClock();
  }
  static void ResetHooks() {
    objectHooks = ObjectHooks();
    gameStateHooks = GameStateHooks();
    gameStateRows = GameStateRows();
  }
  // The clock at that hour, each frame that many game hours long (and 25 times as many seconds).
  static void Clock(Dbl hours, Flt frameHours) {
    gameClock.totalHours = hours;
    gameClock.timeUnits = hours / gameClock.rate;
    gameClock.frameHours = frameHours;
    gameClock.frameTime = frameHours / gameClock.rate;
  }
  static void Advance(Dbl hours) { Clock(gameClock.totalHours + hours, gameClock.frameHours); }

  // Lines of the character's log that begin with the text.
  static int Logged(const Character &who, const char *start) {
    int n = 0;
    for (Int i = 0; i < who.log.count(); ++i)
      if (Text(who.log[i]).rfind(start, 0) == 0) ++n;
    return n;
  }

  Ko::Test::PlaceholderAssets assets_;
  ScriptTest::LogCapture log_;

 private:
  RandomGenerator savedRandom_;
  ObjectHooks savedObject_;
  GameStateHooks savedGameState_;
  GameStateRows savedRows_;
};
}  // namespace AITest
