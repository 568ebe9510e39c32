// The HUD from the game's archive: the info bar's numbers and clock, the social group bars, the
// storey buttons, the speed operations and the task panel of the shown challenge.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/math/solids.h"
#include "engine/physics/actor.h"
#include "engine/physics/physics.h"
#include "engine/world/game_obj.h"
#include "game/characters/character.h"
#include "game/content/scenario.h"
#include "game/base/challenge.h"
#include "play_screen_fixture.h"
#include "tests/game/characters/test_character.h"
#include "tests/game/frame/play_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

class Hud : public PlayScreenTest::PlayScreen {
 protected:
  void SetUp() override {
    PlayScreen::SetUp();
    if (HasFatalFailure()) return;
    create({GameWindowId::GUI_Hud});
    scenario.socialGroups.clear();
  }
  void TearDown() override {
    Workers.clear();
    scenario.socialGroups.clear();
    scenario.challenges.clear();
    tavernState.currentChallengeKey.clear();
    PlayScreen::TearDown();
  }
  static std::string hudText(const Char *name) { return text(guiHud, name); }
  static Bool on(const Char *name) { return guiHud.get<Button>(name, GO_BUTTON).on != 0; }
  static SocialGroup &Group(const Char *key, Flt favor) {
    SocialGroup &g = *scenario.socialGroups.getOrCreate(String(key));
    g.key = key;
    g.favor = favor;
    return g;
  }
};

TEST_F(Hud, TheClockShowsTheHourAndTheMinutesDownToTheTen) {
  const struct {
    Flt hours;
    const char *shown;
  } cases[] = {{14.25f, "14 : 10"}, {9.0f, "9 : 00"}, {23.99f, "23 : 50"}, {0.1f, "0 : 00"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    gameClock.hourOfDay = c.hours;
    gameClock.totalHours = 24 * 3 + c.hours;
    guiHud.update();
    EXPECT_EQ(hudText(u"hour"), c.shown);
  }
}

TEST_F(Hud, TheInfoBarReadsTheTavernsNumbers) {
  tavernState.gold = 1234;
  tavernState.fame = 2.35f;
  tavernState.gossipEconomic = 7;
  tavernState.gossipPolitical = 8;
  tavernState.gossipAdventure = 9;
  tavernState.viewedStorey = 1;
  tavernState.maxStorey = 2;
  // The count is of the game's worker list, whatever their professions.
  Workers.clear();
  for (int i = 0; i < 5; ++i) Workers.New();
  Workers[0].professionKey = u"cook1";
  Workers[1].professionKey = u"guard1";
  guiHud.update();
  EXPECT_EQ(hudText(u"gold"), "1234");
  EXPECT_EQ(hudText(u"fame"), "23");
  EXPECT_EQ(hudText(u"g1"), "7");  // economic, political, adventure
  EXPECT_EQ(hudText(u"g2"), "8");
  EXPECT_EQ(hudText(u"g3"), "9");
  EXPECT_EQ(hudText(u"level"), "1");
  EXPECT_EQ(hudText(u"nbr"), "5");
}

TEST_F(Hud, TheBarsFillFromTheSharesAndGlowByTheirGroup) {
  // The shares of the groups' favor, a locked group left out: 25, 55, 10 and 10 percent.
  Group(u"Distressed", 25);
  Group(u"Townfolks", 55);
  Group(u"Nobles", 10);
  Group(u"Travelers", 10);
  Group(u"Smugglers", 300).locked = 1;  // no Outlaws
  guiHud.update();
  auto height = [](const char16_t *name) { return guiHud.get(name, GO_IMAGE).rect_.h(); };
  auto alpha = [](const char16_t *name) { return Int(guiHud.get<GuiImage>(name, GO_IMAGE).color.a); };
  EXPECT_NEAR(height(u"sg1"), height(u"sr1") / 2, 1e-4f);
  EXPECT_NEAR(height(u"sg2"), height(u"sr2"), 1e-4f);  // above 50 % the bar is full
  EXPECT_EQ(alpha(u"sgP3"), 64);   // 255 x 10 x 0.025
  EXPECT_EQ(alpha(u"sgP5"), 255);  // the travellers glow four times as bright
  EXPECT_EQ(Text8(guiHud.get(u"sr1", GO_IMAGE).desc), "25.0%");
  // A group that does not exist: an empty bar, "0.0%" and no glow.
  EXPECT_NEAR(height(u"sg4"), 0, 1e-4f);
  EXPECT_EQ(Text8(guiHud.get(u"sr4", GO_IMAGE).desc), "0.0%");
  EXPECT_EQ(alpha(u"sgP4"), 0);
}

TEST_F(Hud, OneStoreyDisablesTheStoreyButtonsAndTheEndsStayPut) {
  tavernState.maxStorey = 0;
  guiHud.update();
  EXPECT_TRUE(guiHud.get(u"up", GO_BUTTON).isDisabled());
  EXPECT_TRUE(guiHud.get(u"down", GO_BUTTON).isDisabled());
  tavernState.maxStorey = 1;
  tavernState.viewedStorey = 1;
  guiHud.update();
  EXPECT_FALSE(guiHud.get(u"up", GO_BUTTON).isDisabled());
  GUI_Hud::storeyUp();
  EXPECT_EQ(tavernState.viewedStorey, 1);
  GUI_Hud::storeyDown();
  GUI_Hud::storeyDown();
  EXPECT_EQ(tavernState.viewedStorey, 0);
}

// A character of the world's lists; freezing and thawing both reach its body.

TEST_F(Hud, TheSpeedOperationsSetTheTogglesTheSpeedTheCharactersAndTheSound) {
  Physics.create(u"Bin", 1, false);
  ASSERT_TRUE(Physics.created());
  Workers.clear();
  Worker &someone = Workers.New();
  someone.controller.actor.create(Capsule(0.16f, 1.3f, Vec(0, 1, 0), Vec(0, 1, 0)), 1, nullptr, false);
  const Actor &body = someone.controller.actor;
  const struct {
    const char *name;
    void (*op)();
    Bool stop, play, up;
    Int running;
    Dbl speed;
  } cases[] = {{"pause", GUI_Hud::pause, true, false, false, 0, 0},
               {"play", GUI_Hud::play, false, true, false, 1, 1},
               {"speedUp", GUI_Hud::speedUp, false, false, true, 1, 2},
               {"speedMax", GUI_Hud::speedMax, false, false, false, 1, 4}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PlayScreenTest::PlayScreen::inMode(modePlay, 1);
    c.op();
    EXPECT_EQ(on(u"stop"), c.stop);
    EXPECT_EQ(on(u"play"), c.play);
    EXPECT_EQ(on(u"speedUp"), c.up);
    EXPECT_EQ(gameClock.speed, c.running);
    EXPECT_EQ(Time.speed(), c.speed);
    EXPECT_EQ(body.kinematic(), c.running == 0);  // frozen, or thawed in play
  }
  // Pausing freezes in any mode; running again thaws only in play, map and possession.
  PlayScreenTest::PlayScreen::inMode(modeDecorate, 3);
  GUI_Hud::pause();
  EXPECT_TRUE(body.kinematic());
  GUI_Hud::speedUp();
  EXPECT_TRUE(body.kinematic());
  EXPECT_EQ(currentMode, &modeDecorate);
  Workers.clear();
}

TEST_F(Hud, PlayFromTheBuildModeReturnsToPlay) {
  PlayScreenTest::PlayScreen::inMode(modeBuild, 4);
  GUI_Hud::pause();
  GUI_Hud::play();
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_EQ(currentMode, &modePlay);
}

TEST_F(Hud, TheTaskPanelListsTheUnlockedObjectivesOfTheShownChallenge) {
  auto &table = scenario.challenges;
  Challenge &main = *table(String(u"main"));
  main.title = u"The goal";
  main.locked = 0;
  for (const Char *key : {u"a", u"unknown", u"b", u"c"}) main.subChallenges.add(String(key));
  Challenge &a = *table(String(u"a"));
  a.title = u"a";
  a.locked = 0;
  a.completed = 1;
  Challenge &b = *table(String(u"b"));
  b.title = u"b";
  b.locked = 1;
  Challenge &c = *table(String(u"c"));
  c.title = u"c";
  c.locked = 0;
  c.optional = 1;
  // No challenge shown: no title and no rows.
  guiHud.update();
  EXPECT_EQ(hudText(u"titleTask"), "");
  EXPECT_EQ(guiHud.taskList.visCount, 0);

  Challenge::show(String(u"main"));
  GUI_Hud::openTasks();
  EXPECT_TRUE(visible(guiHud, u"task"));
  ASSERT_EQ(guiHud.taskRows.count(), 2);
  EXPECT_EQ(Text8(guiHud.taskRows[0].text), "a");
  EXPECT_EQ(guiHud.taskRows[0].done, 1);
  EXPECT_EQ(Text8(guiHud.taskRows[1].text), "*c");
  EXPECT_EQ(guiHud.taskList.visCount, 2);
  EXPECT_EQ(hudText(u"titleTask"), "The goal");
  EXPECT_NEAR(guiHud.get(u"task", GO_WINDOW).rect_.h(), 0.25f, 1e-5f);
  EXPECT_NEAR(guiHud.get(u"taskReg", GO_REGION).rect_.h(), 0.1f, 1e-5f);

  // Hiding all windows closes the panel; the player's choice is remembered for play.
  guiHud.hide();
  EXPECT_FALSE(visible(guiHud, u"task"));
  EXPECT_EQ(guiHud.tasksRemembered, 1);
  reopenHudTaskPanel();
  EXPECT_TRUE(visible(guiHud, u"task"));
}
}  // namespace
