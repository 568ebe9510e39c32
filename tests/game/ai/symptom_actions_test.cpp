// Symptoms and short reactions: a toilet break waits out a tavern without outhouses and dirties
// the outhouse it uses, holding it until it ends or fails; a character on a breaking seat keeps
// only the short startle; a reaction needs its animation and lasts one clip; vomiting leaves
// stains and a cleaning task only inside a room.
#include <gtest/gtest.h>

#include "content/asset_ids.h"
#include "engine/graphics/material.h"
#include "engine/graphics/skeleton.h"
#include "engine/math/random.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/actions/symptom_actions.h"
#include "game/ai/task_manager.h"
#include "game/characters/mood.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/objects/slots.h"
#include "game/objects/stain.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "tests/game/characters/body_assets.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

class Symptoms : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three values agree with each other: 10 time units at a rate of 0.01 make 0.1 hours.
    gameClock.rate = 0.01;
    gameClock.totalHours = 0.1;
    gameClock.timeUnits = 10;
    if (!taskRegistry.count()) buildTaskRegistry();
    // The stains' looks: the manifest's materials as default ones.
    Materials.setLoadUser(
        [](Material &m, const String &name, void *) {
          // A known name yields a default material without reading a file; a name missing from the
          // manifest still counts as a failed load.
          m = Material();
          return Ko::Test::PlaceholderAssets::Find("Material", name) != nullptr;
        },
        nullptr);
  }
  void TearDown() override {
    effectList.clear();
    // The default materials are freed before the real loader returns, so that no later test finds
    // one of them under a name it expects to be loaded. The lock is held while they are freed.
    Materials.lock();
    Materials.freeAll();
    Materials.unlock();
    Materials.setLoadUser([](Material &m, const String &name, void *) { return m.load(name); }, nullptr);
    gameClock.totalHours = 0;
    gameClock.timeUnits = 0;
  }
  GameObject &Outhouse(const Vec &at) {
    GameObject &o = tavern.object(at, {u"outhouse"});
    // With room for one, a hold that was not released would keep the next visitor out, which the
    // repeated visits below rely on.
    o.capacity = 1;
    o.reachable = 1;
    return o;
  }
  static Action &Start(Character &who, const char16_t *key, Bool &started) {
    return Ko::Test::StartAction(who, key, started);
  }

  Ko::Test::PlaceholderAssets assets_;
  FixtureTavern tavern;
};

TEST_F(Symptoms, WithoutOuthousesTheBreakIsWaitedOutOnTheSpotWithABadMood) {
  Worker &w = tavern.worker(Vec(6, 0, 6));
  // The wait is drawn at random between 18 and 30 seconds, so one run would prove little about its
  // bounds.
  for (Int run = 0; run < 20; ++run) {
    w.ai.actions.clear();
    Bool started = false;
    Action &pause = Start(w, u"sicknessToilet", started);
    ASSERT_TRUE(started);
    EXPECT_FALSE(pause.target.valid());
    tavern.run(1);
    ASSERT_TRUE(pause.performed);
    // The frame that performs the break may already have counted down once, hence the lower bound
    // is one frame short of 18.
    EXPECT_GE(pause.waitTimer, 18.0f - FixtureTavern::FrameSeconds);
    EXPECT_LE(pause.waitTimer, 30.0f);
  }
  // After twenty breaks the mood is still worth -3 with 6 left, so repeating the break renews it
  // and does not add it up.
  const Mood *mood = w.findMood(String(u"No outhouse"));
  ASSERT_NE(mood, nullptr);
  EXPECT_EQ(mood->value, -3);
  EXPECT_FLOAT_EQ(mood->timeLeft, 6);
}

TEST_F(Symptoms, AnOuthouseVisitDirtiesItAndHoldsItUntilTheBreakEndsOrFails) {
  GameObject &outhouse = Outhouse(Vec(8, 0, 8));
  Worker &w = tavern.worker(Vec(8, 0, 8));
  Flt dirt = 0;
  // The failing visit comes between two others, so the start after it also shows that the outhouse
  // was freed. The further rounds sample the random dirt.
  for (const Bool fails : {false, true, false, false, false, false}) {
    w.ai.actions.clear();
    Bool started = false;
    Action &visit = Start(w, u"sicknessToilet", started);
    ASSERT_TRUE(started);
    ASSERT_EQ(visit.target.get(), static_cast<TulObject *>(&outhouse));
    // The hold begins with the start, before anything is performed, and is kept on both sides: the
    // worker's used object and the outhouse's user list. Both must be empty again at the end.
    EXPECT_EQ(w.usedObject.get(), &outhouse);
    ASSERT_EQ(outhouse.users.count(), 1);
    if (fails) {
      visit.fail(String(u"interrupted"));
    } else {
      ASSERT_TRUE(visit.prototype->perform(visit));
      const Flt added = outhouse.var(String(u"dirtness")).asFloat() - dirt;
      EXPECT_GE(added, 20);
      EXPECT_LE(added, 40);
      dirt += added;
      // The perform is called directly and no frame passes, so the full 18 seconds must still be
      // there.
      EXPECT_GE(visit.waitTimer, 18);
      visit.prototype->finish(visit);
    }
    EXPECT_EQ(outhouse.users.count(), 0);
    EXPECT_FALSE(w.usedObject.valid());
    // Kept below the dirt at which nobody may use it.
    outhouse.var(String(u"dirtness")).set(0.0f);
    // The copy has to go back to 0 together with the variable. If it stayed at 30, a next visit
    // adding 25 would be measured as -5.
    dirt = 0;
  }
}

TEST_F(Symptoms, ASneezeTakesThePoseOfTheSneezersSexAndLetsGoOfItsObject) {
  GameObject &bench = tavern.object(Vec(4, 0, 4), {u"benches"});
  for (const Byte male : {Byte(1), Byte(0)}) {
    SCOPED_TRACE(Int(male));
    Worker &w = tavern.worker(Vec(4, 0, 4));
    w.male = male;
    // No registry key: the sick state finds it by its own.
    Action &sneeze = w.ai.pushAction();
    sneeze.setup(*findSavedAction(String(u"sneeze")), w);
    ASSERT_TRUE(sneeze.start(true));
    EXPECT_EQ(sneeze.target.get(), static_cast<TulObject *>(&w));
    // The bench is attached after the start, on both sides of the link, so the finish has to let
    // go of an object the sneeze never took itself.
    w.usedObject.set(&bench);
    bench.users.New().set(&w);
    ASSERT_TRUE(sneeze.prototype->perform(sneeze));
    EXPECT_EQ(sneeze.animation, male ? AssetIds::Animation::symptom_sneezeMale : AssetIds::Animation::symptom_sneezeFemale);
    EXPECT_GE(sneeze.waitTimer, 6);
    EXPECT_LE(sneeze.waitTimer, 12);
    sneeze.prototype->finish(sneeze);
    EXPECT_FALSE(sneeze.animation.valid());
    EXPECT_FALSE(w.usedObject.valid());
    EXPECT_EQ(bench.users.count(), 0);
  }
}

TEST_F(Symptoms, ABreakingSeatLeavesItsSitterOnlyTheShortStartle) {
  GameObject &table = tavern.table(Vec(10, 0, 10));
  SlotSeat &seat = tavern.chair(table, Vec(10, 0, 11));
  Guest &g = tavern.guest(Vec(10, 0, 11));
  // A sitter is recorded twice, in the seat's slot and among the users of the chair that owns it.
  // Both are set here, as no action has seated this guest.
  seat.user.set(&g);
  seat.owner->users.New().set(&g);
  Bool started = false;
  // Two actions are stacked so that the break has to clear the whole stack, not just the top,
  // before the startle goes on.
  Start(g, u"wanderAimlessly", started);
  Start(g, u"wanderAimlessly", started);
  seat.owner->breakObject();
  ASSERT_EQ(g.ai.actions.count(), 1);
  Action &startle = g.ai.actions[0];
  EXPECT_EQ(startle.prototype, findAction(String(u"reactToDestruction")));
  EXPECT_EQ(startle.target.get(), static_cast<TulObject *>(&g));
  EXPECT_EQ(seat.owner->users.count(), 0);
  // Stops after 40 frames at the latest; the 0.7 seconds need at least 7 frames of a tenth of a
  // second.
  const Int frames = tavern.runUntilIdle(g, 40);
  EXPECT_EQ(g.ai.actions.count(), 0);
  // Arrival and the perform take a frame; then 0.7 s of startle.
  EXPECT_LE(frames, 10);
  EXPECT_GE(frames, 7);
}

TEST_F(Symptoms, AReactionNeedsItsAnimationAndLastsOneClip) {
  // The clips and the skeleton are locals, while the guest belongs to the tavern and outlives
  // them. That is why the guest's skeleton is detached at the end of the test.
  ChrAssets::Animations clips;
  Skeleton skeleton;
  ChrAssets::MakeSkeleton(skeleton);
  Guest &g = tavern.guest(Vec(6, 0, 6));
  g.skeleton.create(&skeleton, 1, Matrix(Vec()));
  Bool started = true;
  // Started this way the reaction names no animation, and so it must refuse.
  Start(g, u"singleReaction", started);
  EXPECT_FALSE(started);
  g.ai.actions.clear();
  // Built by hand because the animation id has to be set after the setup and before the start, and
  // the helper does both in one call.
  Action &shrug = g.ai.pushAction();
  shrug.setup(*findAction(String(u"singleReaction")), g);
  shrug.extra.id = AssetIds::Animation::anim_ignoreCommand;
  ASSERT_TRUE(shrug.start(true));
  ASSERT_TRUE(shrug.prototype->perform(shrug));
  EXPECT_EQ(shrug.animation, AssetIds::Animation::anim_ignoreCommand);
  EXPECT_FLOAT_EQ(shrug.waitTimer, 1);  // the fixture's clips last one second
  g.ai.actions.clear();
  g.skeleton.create(nullptr, 1, Matrix(Vec()));
}

TEST_F(Symptoms, VomitingInARoomLeavesStainsAndACleaningTaskButNoneOutdoors) {
  // The room reaches from 2 to 8, so (4, 4) lies inside it and (20, 20) is outdoors.
  Room &hall = tavern.room(-1, 2, 2, 8, 8);
  Guest &inside = tavern.guest(Vec(4, 0, 4));
  Guest &outside = tavern.guest(Vec(20, 0, 20));
  ASSERT_EQ(inside.room, hall.id);
  ASSERT_EQ(outside.room, -1);
  Bool started = false;
  Action &sick = Start(inside, u"Vomit", started);
  ASSERT_TRUE(started);
  Action &sickToo = Start(outside, u"Vomit", started);
  ASSERT_TRUE(started);
  ASSERT_TRUE(sick.prototype->perform(sick));
  ASSERT_TRUE(sickToo.prototype->perform(sickToo));
  EXPECT_FLOAT_EQ(sick.waitTimer, 16);
  // The performs were called directly, so the flags are set by hand; otherwise the frames below
  // would perform both actions again.
  sick.performed = sickToo.performed = 1;
  // The mess comes 3 s on, the action ends 16 s on.
  tavern.run(20);
  EXPECT_EQ(hall.stains.count(), 0);
  tavern.run(15);
  EXPECT_GE(hall.stains.count(), 1);
  EXPECT_LE(hall.stains.count(), 3);
  for (Int i = 0; i < hall.stains.count(); ++i) EXPECT_EQ(dynamic_cast<Stain &>(*hall.stains[i].stain.get()).kind, 2);
  // One task serves the whole room, even when two or three stains were left.
  ASSERT_EQ(hall.tasks.count(), 1);
  EXPECT_EQ(String(hall.tasks[0].get()->prototype->key), String(u"cleanStains"));
  Int elsewhere = 0;
  for (Int i = 0; i < Rooms.count(); ++i)
    if (&Rooms[i] != &hall) elsewhere += Rooms[i].stains.count();
  EXPECT_EQ(elsewhere, 0);
  // The board's total is also one, so the guest outdoors has posted no task.
  EXPECT_EQ(taskManager.tasks.count(), 1);
  // Only 3.5 of the 16 seconds have passed, so the action must still be on the stack although the
  // mess is already there.
  EXPECT_EQ(inside.ai.actions.count(), 1);
}
}  // namespace
