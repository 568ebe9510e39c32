// Office work: an advert written at a usable board runs "zorevContact" and finishes its Task;
// a recipe-discovery attempt only counts and logs itself.
#include <lua.hpp>

#include <gtest/gtest.h>

#include "game/characters/profession.h"
#include "game/content/scenario.h"
#include "game/objects/object_groups.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "tests/game/ai/work_fixture.h"

namespace AITest {
namespace {

// Lua calls Contact as a plain C function that can hold no test state, so the count lives in this
// static and SetUp resets it.
int &Contacts() {
  static int n = 0;
  return n;
}
int Contact(lua_State *) {
  ++Contacts();
  return 0;
}

class Office : public WorkFixture {
 protected:
  void SetUp() override {
    WorkFixture::SetUp();
    worker_.professionKey = professionOf(String(u"clerk")).key;  // a profession to gain experience in
    Contacts() = 0;
    // Registered for each test, since TearDown closes the script runner.
    lua_register(scriptRunner.state(), "Contact", Contact);
  }
  void TearDown() override {
    // The group refers to boards made by the base fixture, so it is emptied before
    // WorkFixture::TearDown() runs.
    ObjectGroups::clear();
    scenario.scripts.clear();
    scenario.professions.clear();
    worker_.professionKey.clear();
    scriptRunner.close();
    WorkFixture::TearDown();
  }
  // Membership in "boards" is what makes a device a candidate for WriteAdvert in these tests.
  GameObject &Board(const Vec &at) {
    GameObject &board = Device(at);
    ObjectGroups::group(String(u"boards")).objects.New().set(&board);
    return board;
  }
  // Only queues and sets up the action. The tests call start(), perform() and finish() themselves
  // to check the state between steps, and the reference is good until ai.actions is cleared.
  Action &Write(Task *task) {
    Action &a = worker_.ai.pushAction();
    a.setup(*findAction(String(u"WriteAdvert")), worker_);
    if (task) a.setTask(task);
    return a;
  }
};

TEST_F(Office, AWrittenAdvertRunsTheContactScriptWhenThereIsOneAndFinishesItsTask) {
  GameObject &busy = Board(Vec(0, 0, 0));
  busy.capacity = 0;  // in use: cannot be chosen
  GameObject &board = Board(Vec(4, 0, 0));
  for (bool withScript : {true, false}) {
    SCOPED_TRACE(withScript ? "with the script" : "without it");
    scenario.scripts.clear();
    if (withScript) scenario.addScript(String(u"zorevContact"))->source = "Contact()";
    Contacts() = 0;
    Task &task = Post("Task_NewAdvert");
    task.assignedWorker.set(&worker_);
    // Read anew in each round, because the same worker keeps the experience gained in the round
    // before.
    const Int experience = worker_.experience;
    Action &a = Write(&task);
    ASSERT_TRUE(a.start(true));
    EXPECT_EQ(a.target.get(), static_cast<TulObject *>(&board));
    ASSERT_TRUE(a.prototype->perform(a));
    EXPECT_GT(a.waitTimer, 0);
    EXPECT_FLOAT_EQ(a.fullDuration, a.waitTimer);
    EXPECT_EQ(a.animation, AssetIds::Animation::anim_writeAdvert);
    a.prototype->finish(a);
    // Without the script nothing is called, yet the checks that follow are the same: the missing
    // script must not keep the Task from finishing.
    EXPECT_EQ(Contacts(), withScript ? 1 : 0);
    EXPECT_FALSE(a.animation.valid());
    EXPECT_GT(worker_.experience, experience);
    EXPECT_TRUE(task.finished);
    EXPECT_EQ(task.assignedWorker.get(), &worker_) << "done, not released";
    worker_.ai.actions.clear();
  }
}

TEST_F(Office, WithoutAUsableBoardTheAdvertFailsAndGivesTheTaskBack) {
  Board(Vec()).condition = 0;  // broken
  Task &task = Post("Task_NewAdvert");
  task.assignedWorker.set(&worker_);
  Action &a = Write(&task);
  EXPECT_FALSE(a.start(true));
  EXPECT_TRUE(a.finished);
  // The Task ends up unfinished with nobody assigned, so it is open to be taken again.
  EXPECT_FALSE(task.finished);
  EXPECT_EQ(task.assignedWorker.get(), nullptr);
}

TEST_F(Office, EachRecipeDiscoveryAttemptCountsOnceAndFailsOnce) {
  const ActionBase *discover = findActionClass("Action_RecipeDiscover");
  ASSERT_NE(discover, nullptr);
  for (Int attempt = 1; attempt <= 2; ++attempt) {
    Action &a = worker_.ai.pushAction();
    a.setup(*discover, worker_);
    EXPECT_FALSE(a.start(true));
    EXPECT_TRUE(a.finished);
    // Counter and log add up over both rounds, so equality with attempt means exactly one more
    // each time. Counting twice in one start would already give 2 in the first round.
    EXPECT_EQ(worker_.ai.breakBlockCount, attempt);
    EXPECT_EQ(Logged(worker_, "Block Break Counter (+): "), attempt);
    EXPECT_EQ(Logged(worker_, "Action failed:Recipe Discover"), attempt);
    EXPECT_FALSE(a.update()) << "removed at the next update, its perform never run";
  }
  // Second from the end: the counter line is written before the failure, and its 2 is the value
  // after counting.
  EXPECT_EQ(Text(worker_.log[worker_.log.count() - 2]), "Block Break Counter (+): 2  in action Recipe Discover");
}
}  // namespace
}  // namespace AITest
