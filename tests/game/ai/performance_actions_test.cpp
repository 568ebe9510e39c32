// The kinds around a place of entertainment in the fixture tavern: a performer's bow and the
// stage it frees, a worker's shift at a gambling table, and a worker picking a guest nearby to
// entertain.
#include <gtest/gtest.h>

#include <string>

#include "content/asset_ids.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/characters/profession.h"
#include "game/objects/game_object.h"
#include "game/tavern/tavern_state.h"
#include "support/box_body_object.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/scripted_draws.h"
#include "support/temp_folder.h"
#include "tests/game/script/script_test_support.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

using Ko::Test::Text;

class Entertainment : public ::testing::Test {
 protected:
  void SetUp() override {
    buildTaskRegistry();
  }
  void TearDown() override {
    for (const char *key : {"visitorA", "visitorB", "visitorC"}) scenario.residents.removeKey(String(key));
    scenario.professions.clear();
  }
  // The kind's Action pushed on the character, with a task when given, and begun.
  static Action &Begin(Character &who, const char *kind, Bool &begun, Task *task = nullptr) {
    Action &a = who.ai.pushAction();
    a.setup(*findActionClass(kind), who);
    if (task) a.setTask(task);
    begun = a.prototype->begin(a);
    return a;
  }
  static Resident &Visiting(const char *key) {
    Resident &r = *scenario.residents.getOrCreate(String(key));
    r.key = key;
    r.visiting = 1;
    return r;
  }

  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern;
};

TEST_F(Entertainment, APerformerBowsBackToItsRoomOrItsWanderingAndFreesTheWholeStage) {
  for (const Int room : {3, -1}) {
    SCOPED_TRACE(room);
    Guest &bard = tavern.guest(Vec(4, 0, 4));
    bard.rentedRoom = room;
    GameObject &stage = tavern.object(Vec(4, 0, 5), {u"stages"});
    GameObject &lute = tavern.object(Vec(5, 0, 5), {u"props"});
    Guest &listener = tavern.guest(Vec(4, 0, 6));
    stage.users.New().set(&bard);
    stage.users.New().set(&listener);

    bard.ai.state.switchTo(String(u"performance"), false);
    Bool begun = false;
    Action &bow = Begin(bard, "Action_EndPerformance", begun);
    ASSERT_TRUE(begun);
    // What it uses while it bows goes free too, whoever else is listed there.
    lute.users.New().set(&listener);
    bard.usedObject.set(&lute);
    bow.setTarget(&stage);
    ASSERT_TRUE(bow.prototype->perform(bow));
    EXPECT_EQ(Text(bard.defaultState), room == -1 ? "wonderGuest" : "rent");
    EXPECT_FLOAT_EQ(bow.waitTimer, 4);
    EXPECT_FLOAT_EQ(bow.fullDuration, 6);  // a guest's duration is not scaled
    EXPECT_EQ(bow.animation, AssetIds::Animation::anim_M_Bard_Anim_Bowing_01);

    // Failing frees it as finishing does.
    if (room == -1) {
      bow.prototype->fail(bow);
      EXPECT_EQ(bow.finished, 1);
    } else {
      ASSERT_TRUE(bow.prototype->finish(bow));
    }
    EXPECT_EQ(stage.users.count(), 0);
    EXPECT_EQ(lute.users.count(), 0);
    EXPECT_FALSE(bard.usedObject.valid());
    EXPECT_FALSE(bow.animation.valid());
    // The bow over, the bard is back in its own day at once.
    EXPECT_EQ(Text(bard.ai.state.currentKey), room == -1 ? "wonderGuest" : "rent");
  }
}

TEST_F(Entertainment, AGamblingStandTakesItsTaskTableAndLeavesItAsOftenAsItIsListed) {
  Worker &dealer = tavern.worker(Vec(4, 0, 4));
  GameObject &table = tavern.table(Vec(6, 0, 4), true);
  Task &task = taskManager.post(*findTaskClass("Task_Gambling")).attachToObject(&table);

  Bool begun = false;
  Action &shift = Begin(dealer, "Action_GamblingStand", begun, &task);
  ASSERT_TRUE(begun);
  EXPECT_EQ(shift.target.get(), &table);
  EXPECT_FLOAT_EQ(shift.reach, 0.75f);
  ASSERT_TRUE(shift.prototype->perform(shift));
  EXPECT_GT(shift.waitTimer, 0);
  EXPECT_EQ(Text(dealer.ai.state.currentKey), "gamble");
  EXPECT_EQ(dealer.usedObject.get(), &table);
  ASSERT_EQ(table.users.count(), 1);
  EXPECT_EQ(table.users[0].get(), &dealer);

  // Listed twice beside a player: both of its entries go, the player stays.
  Guest &player = tavern.guest(Vec(6, 0, 6));
  table.users.New().set(&player);
  table.users.New().set(&dealer);
  ASSERT_TRUE(shift.prototype->finish(shift));
  ASSERT_EQ(table.users.count(), 1);
  EXPECT_EQ(table.users[0].get(), &player);
  EXPECT_FALSE(dealer.usedObject.valid());
  EXPECT_EQ(dealer.experience, 0);
  EXPECT_FLOAT_EQ(dealer.tiredness, 0);
}

// The walk aims at the table's middle. A body stops a radius off the top, which from the narrow
// side lies farther than 0.75 from the middle: the reach counts from that side's edge.
TEST_F(Entertainment, AGamblingStandsReachCountsFromTheEdgeOfTheTablesNarrowSide) {
  Ko::Test::TempFolder folder("ko_gambling_");
  Worker &dealer = tavern.worker(Vec(4, 0, 4));
  // A card table's top, 1.2 by 0.8, turned a quarter about the up axis.
  Matrix at(Vec(6, 0, 4));
  static_cast<Matrix3 &>(at).rotateY(1.5707964f);
  GameObject &table = Ko::Test::PlaceBoxBodyObject(folder, "table.phys", Box(Vec(-0.6f, 0, -0.4f), Vec(0.6f, 0.8f, 0.4f)), at);
  ASSERT_TRUE(table.actor.is());
  Task &task = taskManager.post(*findTaskClass("Task_Gambling")).attachToObject(&table);
  Bool begun = false;
  Action &shift = Begin(dealer, "Action_GamblingStand", begun, &task);
  ASSERT_TRUE(begun);
  EXPECT_NEAR(shift.reach, 0.75f + 0.4f, 1e-4f);
}

TEST_F(Entertainment, AGamblingStandWithoutATableObjectWaitsButJoinsNothing) {
  Worker &dealer = tavern.worker(Vec(4, 0, 4));
  dealer.ai.state.currentKey = u"working";
  Guest &notATable = tavern.guest(Vec(6, 0, 4));
  Bool begun = false;
  Action &shift = Begin(dealer, "Action_GamblingStand", begun);
  ASSERT_TRUE(begun);  // no task: nothing to check
  shift.setTarget(&notATable);
  ASSERT_TRUE(shift.prototype->perform(shift));
  EXPECT_GT(shift.waitTimer, 0);
  EXPECT_EQ(Text(dealer.ai.state.currentKey), "working");
  EXPECT_FALSE(dealer.usedObject.valid());

  // A task whose table is gone fails at its begin.
  GameObject &table = tavern.table(Vec(6, 0, 6), true);
  Task &task = taskManager.post(*findTaskClass("Task_Gambling")).attachToObject(&table);
  table.setId(UID().makeNew());
  dealer.ai.actions.clear();
  Begin(dealer, "Action_GamblingStand", begun, &task);
  EXPECT_FALSE(begun);
}

TEST_F(Entertainment, AnEntertainerPicksANearGuestFarMoreOftenAndHoldsItsAttention) {
  Worker &juggler = tavern.worker(Vec(1, 0, 1));
  juggler.professionKey = professionOf(String(u"juggler")).key;  // a profession to gain experience in
  Guest &far = tavern.guest(Vec(31, 0, 1));    // 30 away: weight 1
  Guest &near = tavern.guest(Vec(11, 0, 1));   // 10 away: weight 60
  far.bindResident(&Visiting("visitorA"));
  near.bindResident(&Visiting("visitorB"));
  Guest &leaving = tavern.guest(Vec(2, 0, 1));
  leaving.bindResident(&Visiting("visitorC"));
  leaving.ai.state.currentKey = u"leavingGuest";
  Guest &nobody = tavern.guest(Vec(1, 0, 2));  // no resident: logged, no candidate
  (void)nobody;

  // From the last guest to the first: the near one holds 60 of 61 parts of the roll.
  struct Case {
    Flt roll;
    Guest *picked;
  };
  for (const Case c : {Case{50, &near}, Case{98, &near}, Case{99, &far}}) {
    SCOPED_TRACE(c.roll);
    ScriptTest::LogCapture log;
    Ko::Test::ScriptDraws({c.roll});
    juggler.ai.actions.clear();
    near.attention.clear();
    far.attention.clear();
    Bool begun = false;
    Action &show = Begin(juggler, "Action_Entertain", begun);
    ASSERT_TRUE(begun);
    EXPECT_EQ(show.target.get(), c.picked);
    EXPECT_EQ(c.picked->attention.get(), &juggler);
    EXPECT_FLOAT_EQ(c.picked->attentionHours, 2);
    EXPECT_EQ(log.count("WARRINING: NULL POINTER ERROR"), 1);
  }

  // Finished: the task is done and the worker gains its experience and tiredness.
  Action &show = juggler.ai.actions.last();
  ASSERT_TRUE(show.prototype->perform(show));
  EXPECT_GT(show.waitTimer, 0);
  ASSERT_TRUE(show.prototype->finish(show));
  EXPECT_EQ(taskManager.dirty, 1);
  EXPECT_FLOAT_EQ(juggler.tiredness, 0.45f);
  EXPECT_GT(juggler.experience, 0);

  // Nobody to entertain: the begin refuses.
  far.resident->visiting = near.resident->visiting = 0;
  juggler.ai.actions.clear();
  Bool begun = true;
  Begin(juggler, "Action_Entertain", begun);
  EXPECT_FALSE(begun);
}
}  // namespace
