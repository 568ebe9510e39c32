// Passing out: what workers did for the character fails and its tasks end, a guest then becomes
// a "pickupBody" task while a worker does not, and a carrier cannot lift a second body.
#include <gtest/gtest.h>

#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/base/game_clock.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

Action &Begin(Character &who, const char16_t *key, Bool &started, Task *task = nullptr) {
  return Ko::Test::StartAction(who, key, started, nullptr, task);
}

class PassOutActions : public ::testing::Test {
 protected:
  // The three clock values agree with each other: 0.1 / 0.01 = 10. The registry outlives a single
  // test, so it is built only when no earlier test has filled it.
  void SetUp() override {
    gameClock.rate = 0.01;
    gameClock.totalHours = 0.1;
    gameClock.timeUnits = 10;
    if (!taskRegistry.count()) buildTaskRegistry();
  }
  void TearDown() override {
    gameClock.totalHours = 0;
    gameClock.timeUnits = 0;
  }
  Ko::Test::PlaceholderAssets assets_;
};

TEST_F(PassOutActions, WhatWasDoneForTheSleeperFailsAndOnlyAGuestBecomesABodyToPickUp) {
  for (const Bool isGuest : {true, false}) {
    SCOPED_TRACE(isGuest ? "guest" : "worker");
    FixtureTavern tavern;
    Worker &helper = tavern.worker(Vec(4, 0, 4));
    Character &drunk = isGuest ? static_cast<Character &>(tavern.guest(Vec(6, 0, 6)))
                               : static_cast<Character &>(tavern.worker(Vec(6, 0, 6)));
    Task &serving = taskManager.post(**taskRegistry.find(String(u"kickOut")));
    // Task and character are linked from both sides, here and in drunk.tasks below, because
    // passing out has to undo both links.
    serving.character.set(&drunk);
    serving.assignedWorker.set(&helper);
    drunk.tasks.New().set(&serving);
    Bool started = false;
    Action &helping = Begin(helper, u"wanderAimlessly", started);
    helping.setTarget(&drunk);
    // Cleared by hand on both actions, so that a set flag after the passing out can only come from
    // it. The test points only this one at the drunk.
    helping.finished = 0;
    Action &other = Begin(helper, u"wanderAimlessly", started);
    other.finished = 0;

    Action &passOut = Begin(drunk, u"passOut", started);
    ASSERT_TRUE(started);
    EXPECT_TRUE(helping.finished);  // "Target is dead"
    EXPECT_FALSE(other.finished);
    EXPECT_TRUE(serving.finished);
    EXPECT_FALSE(serving.character.valid());
    EXPECT_EQ(drunk.tasks.count(), 0);

    // The finish is called directly instead of running the clock up to it. The task list was empty
    // just before, so a guest's one pickup task comes from this call.
    passOut.prototype->finish(passOut);
    EXPECT_EQ(drunk.ai.state.currentKey, u"passedOut");
    ASSERT_EQ(drunk.tasks.count(), isGuest ? 1 : 0);
    if (isGuest) {
      Task *pickup = drunk.tasks[0].get();
      ASSERT_NE(pickup, nullptr);
      EXPECT_EQ(pickup->character.get(), &drunk);
      EXPECT_EQ(pickup->prototype, *taskRegistry.find(String(u"pickupBody")));
    }
  }
}

TEST_F(PassOutActions, ACarrierCannotLiftASecondBody) {
  FixtureTavern tavern;
  Worker &w = tavern.worker(Vec(4, 0, 4));
  Guest &first = tavern.guest(Vec(5, 0, 4));
  Guest &second = tavern.guest(Vec(6, 0, 4));
  Task &task = taskManager.post(**taskRegistry.find(String(u"pickupBody")));
  task.character.set(&second);
  Bool started = false;
  Action &lift = Begin(w, u"pickupBody", started, &task);
  ASSERT_TRUE(started);
  EXPECT_EQ(lift.target.get(), &second);
  w.ai.actions.clear();
  // The body is put in the worker's hands directly. With the action list emptied, carrying first
  // is what sets this begin apart from the one that succeeded.
  w.carriedPerson.set(&first);
  Begin(w, u"pickupBody", started, &task);
  // The flag was still true from the first begin, so false here was written by the second one.
  EXPECT_FALSE(started);
}
}  // namespace
