// Hired staff in a sandbox game on the real start-up: each worker gets the duties of its
// profession's group and takes from the board only the tasks those duties allow.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/string.h"
#include "game/ai/action.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/frame/game_clock.h"
#include "support/play_session.h"

namespace {
using namespace Ko;

std::string Text(const String &s) { return std::string(String8(s)()); }

Worker *Hired(const Char *profession) {
  for (Int i = 0; i < Workers.count(); ++i)
    if (Equal(Workers[i].professionKey, String(profession))) return &Workers[i];
  return nullptr;
}

// Whether the worker runs an Action for a task of the key.
Bool OnTask(const Worker &w, const Char *key) {
  for (Int i = 0; i < w.ai.actions.count(); ++i) {
    const Task *t = w.ai.actions[i].task.get();
    if (t && t->prototype && Equal(t->prototype->key, String(key))) return true;
  }
  return false;
}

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
