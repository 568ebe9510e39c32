// The staff's rounds on the real start-up: a laborer repairs a damaged piece and works the garden
// bed the player orders sown and watered, a tired worker rests by himself, and every command of
// a worker's ring, clicked as the player clicks it, changes the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/string.h"
#include "game/ai/action.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/base/game_clock.h"
#include "game/gui/game_windows.h"
#include "game/gui/interaction_ring.h"
#include "game/objects/game_object.h"
#include "game/play/sidemenu_play.h"
#include "game/tavern/tavern_state.h"
#include "game/play/staff_play.h"
#include "support/play_session.h"

namespace {
using namespace Ko;
using StaffPlay::Hired;
using StaffPlay::OnTask;

GameObject *Placed(const Char *group) {
  for (Int i = GameObjects.count() - 1; i >= 0; --i)
    if (GameObjects[i].inGroup(group)) return &GameObjects[i];
  return nullptr;
}

const Mood *MoodOf(const Worker &w, const Char *key) {
  for (Int i = 0; i < w.moods.count(); ++i)
    if (w.moods[i].hasKey(String(key))) return &w.moods[i];
  return nullptr;
}

Bool InState(const Worker &w, const Char *key) { return Equal(w.ai.state.currentKey, String(key)); }

// A sandbox with the script lines' staff and furniture, the clock running.
::testing::AssertionResult Sandbox(Play::Session &game, const std::string &lines) {
  if (auto r = SideMenuPlay::ToSandbox(game); !r) return r;
  std::string error;
  if (!game.steps(lines + "frames 2\n", &error)) return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

// The worker's ring opened by a click on him where he stands, the clock stopped so that he
// stays there, and its entry of the action clicked.
::testing::AssertionResult Order(Play::Session &game, Worker &w, Int action) {
  std::string error;
  if (!game.steps("script GameSpeed(0)\nframes 2\n", &error)) return ::testing::AssertionFailure() << error;
  if (auto r = SideMenuPlay::OpenRing(game, w); !r) return r;
  auto r = SideMenuPlay::ChooseEntry(game, action);
  if (!game.steps("script GameSpeed(4)\nframes 2\n", &error)) return ::testing::AssertionFailure() << error;
  return r;
}

TEST(StaffRounds, EveryCommandOfAWorkersRingTakesEffect) {
  Play::Session game;
  ASSERT_TRUE(Sandbox(game, "script CreateWorker('laborer1', 1)\nscript AddGold(500)\nscript GameSpeed(4)\n"));
  Worker *w = Hired(u"laborer1");
  ASSERT_TRUE(w);
  // Away from the plot's edge, where nothing but the ground is under him.
  ASSERT_TRUE(game.frames(200));

  struct Command {
    const char *name;
    Int action;
    std::function<void()> before;
    std::function<void()> check;
  };
  Flt loyalty = 0;
  Int gold = 0, sure = 0, moods = 0;
  Dbl ordered = 0;
  const auto keep = [&] {
    ordered = gameClock.totalHours;
    loyalty = w->loyalty;
    gold = tavernState.gold;
    sure = w->sureSuccesses;
    moods = w->moods.count();
  };
  const Command commands[] = {
      {"about", 3, keep,
       [&] {
         EXPECT_TRUE(SideMenuPlay::Shown(GameWindowId::GUI_Worker));
         EXPECT_EQ(guiWorker.worker, w);
       }},
      {"praise", 32, keep,
       [&] {
         const Mood *m = MoodOf(*w, u"praise");
         ASSERT_TRUE(m);
         EXPECT_EQ(m->value, 5);
         EXPECT_FLOAT_EQ(w->loyalty, loyalty + 0.5f);
         // Praised at the click: after the command was taken up, not later than now.
         EXPECT_GE(w->lastPraiseTime, Flt(ordered) - 1e-3f);
         EXPECT_LE(w->lastPraiseTime, Flt(gameClock.totalHours) + 1e-3f);
       }},
      // Right after the praise both praise and scold are locked and do nothing.
      {"locked", 0, keep,
       [&] {
         EXPECT_EQ(w->moods.count(), moods);
         EXPECT_FLOAT_EQ(w->loyalty, loyalty);
         EXPECT_EQ(w->sureSuccesses, sure);
       }},
      // The lock over, as eight game hours later.
      {"scold", 33, [&] { keep(), w->lastPraiseTime -= tavernState.praiseCooldown + 1; },
       [&] {
         const Mood *m = MoodOf(*w, u"skold");
         ASSERT_TRUE(m);
         EXPECT_EQ(m->value, -5);
         EXPECT_FLOAT_EQ(w->loyalty, loyalty - 0.25f);
         EXPECT_EQ(w->sureSuccesses, sure + 1);
         EXPECT_NEAR(w->scoldCooldown, 32, 0.5f);  // counting down already
       }},
      {"bonus", 36, keep,
       [&] {
         const Mood *m = MoodOf(*w, u"bonus");
         ASSERT_TRUE(m);
         EXPECT_EQ(m->value, 15);
         EXPECT_EQ(tavernState.gold, gold - 50);
       }},
      {"start break", 34, keep,
       [&] {
         EXPECT_TRUE(w->onBreak);
         EXPECT_TRUE(InState(*w, u"break"));
       }},
      {"stop break", 35, keep,
       [&] {
         EXPECT_FALSE(w->onBreak);
         EXPECT_TRUE(InState(*w, u"working"));
       }},
  };
  for (const Command &c : commands) {
    SCOPED_TRACE(c.name);
    c.before();
    ASSERT_TRUE(Order(game, *w, c.action));
    EXPECT_FALSE(interactionRing.isOpen) << "the ring stayed open";
    c.check();
  }

  // A worker of the tavern has no recipes to discover: that is the head cook's.
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 2\n"));
  ASSERT_TRUE(SideMenuPlay::OpenRing(game, *w));
  for (Int i = 0; i < interactionRing.entries.count(); ++i) EXPECT_NE(interactionRing.entries[i].action, 39);
  interactionRing.close();

  // Fired from his card, which "about" opened, and the window that asks to be sure.
  ASSERT_TRUE(SideMenuPlay::Press(game, guiWorker, u"fire"));
  ASSERT_TRUE(SideMenuPlay::Shown(GameWindowId::GUI_FireWorker));
  ASSERT_TRUE(SideMenuPlay::Press(game, guiFireWorker, u"fire"));
  EXPECT_TRUE(w->fired);
  EXPECT_TRUE(InState(*w, u"fired"));
}

// The game runs until the condition holds or the game hours pass; false when the game quit.
bool RunUntil(Play::Session &game, Dbl hours, const std::function<bool()> &done) {
  const Dbl until = gameClock.totalHours + hours;
  return game.until([&] { return done() || gameClock.totalHours >= until; }, 400000);
}

TEST(StaffRounds, ALaborerRepairsTheDamagedPieceAndSowsAndWatersTheBedHeIsOrderedTo) {
  Play::Session game;
  ASSERT_TRUE(Sandbox(game, "script CreateWorker('laborer1', 1)\nscript FurnitureCreate('counterBar1', 8, 0, -4)\n"
                            "script FurnitureCreate('garden', 4, 0, -8)\nscript UnlockCrops('turnip')\nscript GameSpeed(4)\n"));
  Worker *laborer = Hired(u"laborer1");
  GameObject *counter = Placed(u"counters"), *bed = Placed(u"gardens");
  ASSERT_TRUE(laborer && counter && bed);
  ASSERT_TRUE(laborer->hasDuty(3) && laborer->hasDuty(4));

  // Worn to 40 of 100: the piece asks for its repair itself.
  counter->changeCondition(-0.6f * counter->maxCondition, true);
  const Flt worn = counter->condition;
  Bool repairing = false;
  Dbl started = gameClock.totalHours;
  ASSERT_TRUE(RunUntil(game, 6, [&] {
    repairing |= OnTask(*laborer, u"repair");
    return counter->condition >= counter->maxCondition;
  }));
  std::printf("repair: condition %.0f -> %.0f of %.0f in %.2f game hours\n", double(worn), double(counter->condition),
              double(counter->maxCondition), double(gameClock.totalHours - started));
  EXPECT_TRUE(repairing) << "nobody took the repair";
  EXPECT_FLOAT_EQ(counter->condition, counter->maxCondition);

  // The bed sown as the player sows it: "plant" on its ring opens the crops, the first is chosen.
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 2\n"));
  ASSERT_TRUE(SideMenuPlay::OpenRing(game, *bed));
  ASSERT_TRUE(SideMenuPlay::ChooseEntry(game, 23));
  ASSERT_TRUE(interactionRing.isOpen) << "no crops to choose";
  ASSERT_TRUE(SideMenuPlay::ChooseEntry(game, 24));
  const std::string crop = std::string(String8(bed->var(String(u"crop")).toText())());
  ASSERT_FALSE(crop.empty());
  ASSERT_TRUE(game.steps("script GameSpeed(4)\nframes 2\n"));
  started = gameClock.totalHours;
  ASSERT_TRUE(RunUntil(game, 6, [&] { return bed->var(String(u"planted")).asInt() == 1; }));
  std::printf("planted %s after %.2f game hours\n", crop.c_str(), double(gameClock.totalHours - started));
  EXPECT_EQ(bed->var(String(u"planted")).asInt(), 1) << "the bed was not sown";
  EXPECT_FLOAT_EQ(bed->var(String(u"update")).asFloat() > 0 ? 1 : 0, 1) << "its growth did not start";

  // Then "water": the dry bed gets its water.
  const Flt dry = bed->var(String(u"water")).asFloat();
  ASSERT_LE(dry, 10);
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 2\n"));
  ASSERT_TRUE(SideMenuPlay::OpenRing(game, *bed));
  ASSERT_TRUE(SideMenuPlay::ChooseEntry(game, 27));
  ASSERT_TRUE(game.steps("script GameSpeed(4)\nframes 2\n"));
  started = gameClock.totalHours;
  ASSERT_TRUE(RunUntil(game, 6, [&] { return bed->var(String(u"water")).asFloat() > dry; }));
  std::printf("watered: %.0f -> %.0f after %.2f game hours\n", double(dry), double(bed->var(String(u"water")).asFloat()),
              double(gameClock.totalHours - started));
  EXPECT_FLOAT_EQ(bed->var(String(u"water")).asFloat(), Min(dry + 50, 100.0f));
}

TEST(StaffRounds, ATiredWorkerTakesABreakByHimselfAndComesBackRested) {
  Play::Session game;
  // No store in the sandbox: the goods at the plot's edge have nowhere to go, so he has no task.
  ASSERT_TRUE(Sandbox(game, "script CreateWorker('laborer1', 1)\nscript GameSpeed(4)\n"));
  Worker *w = Hired(u"laborer1");
  ASSERT_TRUE(w);
  w->tiredness = 17;  // past the break duty's threshold of 16
  Bool broke = false;
  Flt least = 25;
  const Dbl start = gameClock.totalHours;
  Dbl began = -1;
  ASSERT_TRUE(RunUntil(game, 12, [&] {
    if (w->onBreak && !broke) broke = true, began = gameClock.totalHours;
    if (broke) least = Min(least, w->tiredness);
    return broke && !w->onBreak;
  }));
  std::printf("tired: break after %.2f game hours, over after %.1f more; tiredness down to %.1f\n",
              double(began - start), double(gameClock.totalHours - began), double(least));
  EXPECT_TRUE(broke) << "the tired worker never took a break";
  EXPECT_FALSE(w->onBreak) << "the break did not end";
  EXPECT_LT(w->tiredness, 1);
  EXPECT_TRUE(InState(*w, u"working"));
}
}  // namespace
