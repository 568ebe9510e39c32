// The HUD from the game's archive: the info bar's numbers and clock, the social group bars, the
// storey buttons, the speed operations and the task panel of the shown challenge.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/asset_ids.h"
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

// The tests set the game's globals (tavernState, gameClock, scenario, Workers), run one
// guiHud.update() where a frame is needed, and read the result from the window's controls by name.
// These globals outlive a test, so TearDown empties the lists that the tests fill.
class Hud : public PlayScreenTest::PlayScreen {
 protected:
  void SetUp() override {
    PlayScreen::SetUp();
    // A fatal failure in the base SetUp ends only that call; without this check the window would
    // be created on a screen that is not ready.
    if (HasFatalFailure()) return;
    create({GameWindowId::GUI_Hud});
    // The bars show shares of a total, so a group left in the scenario would shift every
    // percentage.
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
  // Leaves `locked` alone; a test that needs a locked group sets it on the returned reference.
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
  // Minutes are cut down to the ten, not rounded: 14.25 h is 14:15 and shows 10, 23.99 h is past
  // 23:59 and shows 50, 0.1 h is six minutes and shows 00. The hour has no leading zero.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    gameClock.hourOfDay = c.hours;
    // Three whole days are added, so a clock that showed the total would read 86 instead of 14 in
    // the first case.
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
  // Fame is shown in tenths and cut off: 2.35 x 10 = 23.5 gives 23.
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
  // Counted in, its 300 would make the total 400 and bring Distressed down from 25 to 6.25
  // percent.
  Group(u"Smugglers", 300).locked = 1;  // no Outlaws
  guiHud.update();
  auto height = [](const char16_t *name) { return guiHud.get(name, GO_IMAGE).rect_.h(); };
  auto alpha = [](const char16_t *name) { return Int(guiHud.get<GuiImage>(name, GO_IMAGE).color.a); };
  // A bar is full at a share of 50 percent, so 25 percent fills half of its frame.
  EXPECT_NEAR(height(u"sg1"), height(u"sr1") / 2, 1e-4f);
  EXPECT_NEAR(height(u"sg2"), height(u"sr2"), 1e-4f);  // above 50 % the bar is full
  // The product is 63.75, so the alpha is rounded to 64; cutting it off would give 63.
  EXPECT_EQ(alpha(u"sgP3"), 64);   // 255 x 10 x 0.025
  EXPECT_EQ(alpha(u"sgP5"), 255);  // the travellers glow four times as bright
  EXPECT_EQ(Text8(guiHud.get(u"sr1", GO_IMAGE).desc), "25.0%");
  // A group that does not exist: an empty bar, "0.0%" and no glow.
  EXPECT_NEAR(height(u"sg4"), 0, 1e-4f);
  EXPECT_EQ(Text8(guiHud.get(u"sr4", GO_IMAGE).desc), "0.0%");
  EXPECT_EQ(alpha(u"sgP4"), 0);
}

TEST_F(Hud, OneStoreyDisablesTheStoreyButtonsAndTheEndsStayPut) {
  // maxStorey is the highest storey's index, so 0 means a single storey and nowhere to go.
  tavernState.maxStorey = 0;
  guiHud.update();
  EXPECT_TRUE(guiHud.get(u"up", GO_BUTTON).isDisabled());
  EXPECT_TRUE(guiHud.get(u"down", GO_BUTTON).isDisabled());
  tavernState.maxStorey = 1;
  tavernState.viewedStorey = 1;
  guiHud.update();
  EXPECT_FALSE(guiHud.get(u"up", GO_BUTTON).isDisabled());
  // Already on the top storey, so the step up changes nothing. Of the two steps down after it, the
  // first goes from 1 to 0 and the second has to stay at 0.
  GUI_Hud::storeyUp();
  EXPECT_EQ(tavernState.viewedStorey, 1);
  GUI_Hud::storeyDown();
  GUI_Hud::storeyDown();
  EXPECT_EQ(tavernState.viewedStorey, 0);
}

// A character of the world's lists; freezing and thawing both reach its body.

TEST_F(Hud, TheSpeedOperationsSetTheTogglesTheSpeedTheCharactersAndTheSound) {
  // The worker needs a real body, since its kinematic state is what tells a frozen character from
  // a thawed one.
  Physics.create(u"Bin", 1, false);
  ASSERT_TRUE(Physics.created());
  Workers.clear();
  Worker &someone = Workers.New();
  someone.controller.actor.create(Capsule(0.16f, 1.3f, Vec(0, 1, 0), Vec(0, 1, 0)), 1, nullptr, false);
  const Actor &body = someone.controller.actor;
  // The clock's own speed is only 0 or 1, stopped or running; the factors 1, 2 and 4 are in
  // Time.speed(). At the highest speed none of the three toggles is on.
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
  // The order matters: pause comes first and freezes the body, so the play case after it shows
  // that the body is thawed again.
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
  // Speeding up in the decorate mode sets the time going but leaves both the body frozen and the
  // mode as it was.
  GUI_Hud::speedUp();
  EXPECT_TRUE(body.kinematic());
  EXPECT_EQ(currentMode, &modeDecorate);
  Workers.clear();
}

TEST_F(Hud, PlayFromTheBuildModeReturnsToPlay) {
  PlayScreenTest::PlayScreen::inMode(modeBuild, 4);
  GUI_Hud::pause();
  // Unlike speedUp, which stays in the decorate mode, play also leaves the build mode for play.
  GUI_Hud::play();
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_EQ(currentMode, &modePlay);
}

TEST_F(Hud, TheTaskPanelListsTheUnlockedObjectivesOfTheShownChallenge) {
  auto &table = scenario.challenges;
  Challenge &main = *table(String(u"main"));
  main.title = u"The goal";
  main.locked = 0;
  // The key "unknown" gets no entry in the table: a part that cannot be found has to be passed
  // over, without a row and without a failure.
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
  // No update() runs between this and the checks, so the rows must be there as soon as the panel
  // is opened.
  GUI_Hud::openTasks();
  EXPECT_TRUE(visible(guiHud, u"task"));
  // Of the four keys, "unknown" has no challenge and b is locked, which leaves a and c in the
  // order of the list. The star in front of c marks it as optional.
  ASSERT_EQ(guiHud.taskRows.count(), 2);
  EXPECT_EQ(Text8(guiHud.taskRows[0].text), "a");
  EXPECT_EQ(guiHud.taskRows[0].done, 1);
  EXPECT_EQ(Text8(guiHud.taskRows[1].text), "*c");
  EXPECT_EQ(guiHud.taskList.visCount, 2);
  EXPECT_EQ(hudText(u"titleTask"), "The goal");
  // Each row takes 0.05 and the rest of the window 0.15, so two rows give a region of 0.1 in a
  // window of 0.25.
  EXPECT_NEAR(guiHud.get(u"task", GO_WINDOW).rect_.h(), 0.25f, 1e-5f);
  EXPECT_NEAR(guiHud.get(u"taskReg", GO_REGION).rect_.h(), 0.1f, 1e-5f);

  // Hiding all windows closes the panel; the player's choice is remembered for play.
  guiHud.hide();
  EXPECT_FALSE(visible(guiHud, u"task"));
  EXPECT_EQ(guiHud.tasksRemembered, 1);
  reopenHudTaskPanel();
  EXPECT_TRUE(visible(guiHud, u"task"));
}

// A frame after a change shows it, whatever changed and however it was changed.
TEST_F(Hud, TheTaskPanelFollowsItsChallengeTheFrameItChanges) {
  struct Row {
    std::string text;
    Bool done;
  };
  // `apply` is a plain function pointer, so its lambdas capture nothing and look the challenges up
  // by key in the globals. `rows` is the whole list expected one frame later, in order.
  const struct {
    const char *change;
    void (*apply)();
    std::string title;
    std::vector<Row> rows;
  } cases[] = {
      {"nothing", [] {}, "Goal", {{"a", false}, {"*c", false}}},
      {"a part completed", [] { scenario.challenges.find(String(u"a"))->completed = 1; }, "Goal",
       {{"a", true}, {"*c", false}}},
      {"a part unlocked", [] { Challenge::unlock(String(u"b")); }, "Goal",
       {{"a", false}, {"b", false}, {"*c", false}}},
      {"a part locked", [] { Challenge::lock(String(u"a")); }, "Goal", {{"*c", false}}},
      {"a part retitled", [] { scenario.challenges.find(String(u"a"))->title = u"A"; }, "Goal",
       {{"A", false}, {"*c", false}}},
      {"a part no longer optional", [] { scenario.challenges.find(String(u"c"))->optional = 0; }, "Goal",
       {{"a", false}, {"c", false}}},
      {"the challenge retitled", [] { scenario.challenges.find(String(u"main"))->title = u"Other goal"; },
       "Other goal", {{"a", false}, {"*c", false}}},
      {"another challenge shown", [] { Challenge::show(String(u"side")); }, "Side", {{"a", false}}},
      {"no challenge shown", [] { tavernState.currentChallengeKey.clear(); }, "", {}},
  };
  // Held, so that the cache keeps the very images the rows take.
  const CacheRef<Image> doneIcon(AssetIds::Image::hud_taskDone), openIcon(AssetIds::Image::hud_taskOpen);
  // The scenario is built anew for each case, but the window and its open panel carry over, so the
  // panel must also drop what the case before left in its rows.
  for (const auto &c : cases) {
    scenario.challenges.clear();
    // The return type has to be written out: a deduced one would be a copy, and parts or flags set
    // through it would never reach the scenario.
    auto add = [](const Char *key, const Char *title, Bool locked) -> Challenge & {
      Challenge &ch = *scenario.challenges(String(key));
      ch.title = title;
      ch.locked = locked;
      return ch;
    };
    Challenge &main = add(u"main", u"Goal", false);
    // The parts are added before any further challenge, so `main` is not used again once the table
    // has grown.
    for (const Char *key : {u"a", u"b", u"c"}) main.subChallenges.add(String(key));
    add(u"side", u"Side", false).subChallenges.add(String(u"a"));
    // Only b starts locked and only c is optional, so each case begins with the rows "a" and "*c".
    for (const Char *key : {u"a", u"b", u"c"}) add(key, key, Equal(String(key), u"b")).isSub = 1;
    scenario.challenges.find(String(u"c"))->optional = 1;
    Challenge::show(String(u"main"));
    GUI_Hud::openTasks();
    guiHud.update();
    // Makes sure of the common starting point; without it a case could pass on rows left from
    // before.
    ASSERT_EQ(guiHud.taskList.visCount, 2) << c.change;

    c.apply();
    guiHud.update();
    EXPECT_EQ(hudText(u"titleTask"), c.title) << c.change;
    const Int shown = Int(c.rows.size());
    EXPECT_EQ(guiHud.taskList.visCount, shown) << c.change;
    // With nothing shown only the empty title and the count of visible rows are checked, not the
    // row data or the panel's size.
    if (shown) {
      ASSERT_EQ(guiHud.taskRows.count(), shown) << c.change;
      for (Int i = 0; i < shown; ++i) {
        EXPECT_EQ(Text8(guiHud.taskRows[i].text), c.rows[i].text) << c.change;
        EXPECT_EQ(Bool(guiHud.taskRows[i].done), c.rows[i].done) << c.change;
        // Compares the image objects themselves, which works because the two references held above
        // share them with the rows.
        EXPECT_EQ(guiHud.taskRows[i].image.get(), (c.rows[i].done ? doneIcon : openIcon).get()) << c.change;
      }
      // The window follows the row count: one row gives 0.2, two 0.25 and three 0.3.
      EXPECT_NEAR(guiHud.get(u"task", GO_WINDOW).rect_.h(), shown * 0.05f + 0.15f, 1e-5f) << c.change;
      EXPECT_NEAR(guiHud.get(u"taskReg", GO_REGION).rect_.h(), shown * 0.05f, 1e-5f) << c.change;
    }
  }
}

// Hiding empties the rows and a click leaves a selection; the next frame undoes both though no
// challenge changed.
TEST_F(Hud, TheTaskListIsWholeAgainTheFrameAfterAHideOrAClick) {
  Challenge &main = *scenario.challenges(String(u"main"));
  main.title = u"Goal";
  main.locked = 0;
  main.subChallenges.add(String(u"a"));
  Challenge &a = *scenario.challenges(String(u"a"));
  a.title = u"a";
  a.locked = 0;
  Challenge::show(String(u"main"));
  // This test never calls openTasks, so the frame's update alone has to fill the list.
  guiHud.update();
  ASSERT_EQ(guiHud.taskList.visCount, 1);
  guiHud.hide();
  // No challenge differs from the last frame, so an update that looked only for changed challenges
  // would leave the list empty.
  guiHud.update();
  EXPECT_EQ(guiHud.taskList.visCount, 1);
  ASSERT_EQ(guiHud.taskRows.count(), 1);
  EXPECT_EQ(Text8(guiHud.taskRows[0].text), "a");
  EXPECT_EQ(hudText(u"titleTask"), "Goal");

  // A row the player clicked is let go the next frame, though the rows are the same.
  guiHud.taskList.cursor = 0;
  guiHud.taskList.selection.add(0);
  guiHud.update();
  // -1 means no row. The visible count below must still be 1: letting go of the selection may not
  // cost the row itself.
  EXPECT_EQ(guiHud.taskList.cursor, -1);
  EXPECT_EQ(guiHud.taskList.selection.count(), 0);
  EXPECT_EQ(guiHud.taskList.visCount, 1);
}
}  // namespace
