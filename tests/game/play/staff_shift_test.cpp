// Hired staff in a sandbox game on the real start-up: each worker gets the duties of its
// profession's group and takes from the board only the tasks those duties allow; the board's
// choice by profession, distance, duty, a held task and a blocked one.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/string.h"
#include "game/ai/action.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/play/staff_play.h"
#include "support/play_session.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using StaffPlay::Hired;
using StaffPlay::OnTask;

using Ko::Test::Text;

TEST(StaffShift, HiredWorkersTakeTheBoardsTasksOfTheirDutiesOnly) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  // The sandbox starts with goods lying at the plot's edge; a chest takes them in and a counter
  // wants someone behind it.
  std::string error;
  ASSERT_TRUE(game.steps("script CreateWorker('cook1', 1)\nscript CreateWorker('waiter1', 1)\n"
                         "script CreateWorker('laborer1', 1)\n"
                         "script FurnitureCreate('chest', 4, 0, -4)\nscript FurnitureCreate('counterBar1', 8, 0, -4)\n"
                         "script GameSpeed(4)\nframes 2\n",
                         &error))
      << error;
  Worker *cook = Hired(u"cook1"), *waiter = Hired(u"waiter1"), *laborer = Hired(u"laborer1");
  ASSERT_TRUE(cook && waiter && laborer);

  // The duties of the groups, by code: 2 carrying, 7 waiting, 11 cooking, 18 the counter.
  struct Duty {
    Worker *who;
    Int code;
    Bool on;
  } duties[] = {{cook, 11, true},   {cook, 2, false},   {cook, 18, true},    {waiter, 7, true},
                {waiter, 2, false}, {waiter, 18, true}, {laborer, 2, true},  {laborer, 11, false}};
  for (const Duty &d : duties)
    EXPECT_EQ(d.who->hasDuty(d.code), d.on) << Text(d.who->professionKey) << " duty " << d.code;

  // Over a game hour: every task held belongs to a duty of its holder; the laborer carries goods
  // and someone with the counter duty stands behind the counter.
  const Dbl until = gameClock.totalHours + 1;
  Bool carried = false, counter = false;
  Int wrong = 0;
  game.until(
      [&] {
        for (Int i = 0; i < taskManager.tasks.count(); ++i) {
          const Task &t = taskManager.tasks[i];
          const Worker *holder = asWorker(t.assignedWorker.get());
          if (holder && !holder->hasDuty(t.kind)) ++wrong;
        }
        carried |= OnTask(*laborer, u"resources");
        counter |= OnTask(*waiter, u"counterStand") || OnTask(*cook, u"counterStand");
        return gameClock.totalHours >= until;
      },
      20000);
  EXPECT_GE(gameClock.totalHours, until);
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(carried);
  EXPECT_TRUE(counter);
  EXPECT_FALSE(OnTask(*cook, u"resources"));
  EXPECT_FALSE(OnTask(*waiter, u"resources"));
}
}  // namespace

namespace {
GameObject *Pack(const Char *key) {
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (Equal(GameObjects[i].key, String(key))) return &GameObjects[i];
  return nullptr;
}

// The board's choice, with the clock stopped: the worker at the point takes the best ready task
// (its key, and the object it is about), then the board is put back as it was.
struct Choice {
  std::string key;
  const GameObject *object = nullptr;
};
Choice Take(Worker &w, const Vec &at) {
  w.pos(at);
  w.idleBonus = 20;
  Choice c;
  if (Task *t = taskManager.takeBest(w)) {
    c.key = Text(t->prototype->key);
    c.object = t->object.get();
    t->assignedWorker.clear();
  }
  w.ai.actions.clear();
  return c;
}

TEST(StaffShift, TheRealBoardChoosesByProfessionDistanceDutyAndBlockedTasks) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  std::string error;
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nscript CreateWorker('cook1', 1)\nscript CreateWorker('waiter1', 1)\n"
                         "script CreateWorker('laborer1', 1)\n"
                         "script FurnitureCreate('chest', 4, 0, -4)\nscript FurnitureCreate('barrel', 6, 0, -8)\n"
                         "script FurnitureCreate('counterBar1', 8, 0, -4)\n"
                         "frames 2\n",
                         &error))
      << error;
  Worker *cook = Hired(u"cook1"), *waiter = Hired(u"waiter1"), *laborer = Hired(u"laborer1");
  GameObject *lager = Pack(u"lager"), *bread = Pack(u"bread");
  ASSERT_TRUE(cook && waiter && laborer && lager && bread);
  Memc<GameObject *> stores;
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (GameObjects[i].inGroup(String(u"storages"))) stores.New() = &GameObjects[i];
  ASSERT_EQ(stores.count(), 2);
  // The fresh tasks wait out their delay while the workers keep away from the board.
  for (Worker *w : {cook, waiter, laborer}) w->hidden = 1;
  const Dbl until = gameClock.totalHours + 0.5;
  ASSERT_TRUE(game.steps("script GameSpeed(4)\nframes 1\n", &error)) << error;
  game.until([&] { return gameClock.totalHours >= until; }, 20000);
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 2\n", &error)) << error;
  for (Worker *w : {cook, waiter, laborer}) w->hidden = 0;
  const Vec byLager = static_cast<const GameObject *>(lager)->pos() + Vec(-0.3f, 0, 0);
  const Vec byBread = static_cast<const GameObject *>(bread)->pos() + Vec(0.3f, 0, 0);

  // By profession and distance: the laborer carries the goods lying nearest (the chest takes the
  // bread, the barrel the lager); the cook and the waiter never carry, and the counter is theirs.
  EXPECT_EQ(Take(*laborer, byLager).key, "resources");
  EXPECT_EQ(Take(*laborer, byLager).object, lager);
  EXPECT_EQ(Take(*laborer, byBread).object, bread);
  EXPECT_EQ(Take(*cook, byLager).key, "counterStand");
  EXPECT_EQ(Take(*waiter, byLager).key, "counterStand");

  // A task held by one is not offered to another.
  ASSERT_NE(taskManager.takeBest(*cook), nullptr);
  EXPECT_EQ(Take(*waiter, byLager).key, "");
  cook->ai.actions.clear();
  for (Int i = 0; i < taskManager.tasks.count(); ++i) taskManager.tasks[i].assignedWorker.clear();

  // Blocked: with the carrying duty off in every part of the day, or with no store ready to
  // take the goods in, the laborer takes no goods.
  for (Int i = 0; i < laborer->duties.count(); ++i)
    if (laborer->duties[i].dutyCode == 2)
      for (Int &slot : laborer->duties[i].slots) slot = 0;
  EXPECT_NE(Take(*laborer, byLager).key, "resources");
  for (Int i = 0; i < laborer->duties.count(); ++i)
    if (laborer->duties[i].dutyCode == 2)
      for (Int &slot : laborer->duties[i].slots) slot = 2;
  EXPECT_EQ(Take(*laborer, byLager).key, "resources");
  for (GameObject *store : stores) store->condition = 0;
  EXPECT_NE(Take(*laborer, byLager).key, "resources");
  for (GameObject *store : stores) store->condition = 100;
}
}  // namespace
