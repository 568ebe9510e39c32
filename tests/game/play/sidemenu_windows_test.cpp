// Every button of the side menu in a sandbox game started as a player starts it: each opens its
// window or mode, and the window shows the running game's values.
#include <gtest/gtest.h>

#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/innkeeper_skills.h"
#include "game/content/scenario.h"
#include "game/content/tutorial_topics.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/objects/game_object.h"
#include "game/play/sidemenu_play.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/base/challenge.h"
#include "game/world/local_map.h"

using namespace Ko;
using namespace SideMenuPlay;
using W = GameWindowId;

namespace {
// The sandbox's starting goods lie at the delivery point; a shelf taking lager, a dish on the
// menu, a worker and a guest give the windows something of the game's own to show.
GameObject *FurnishTheTavern(Play::Session &game) {
  std::string err;
  if (!game.steps("script FurnitureCreate(\"shelf\", 3, 0, -3)\nframes 2\n", &err)) {
    ADD_FAILURE() << err;
    return nullptr;
  }
  GameObject *shelf = nullptr;
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (GameObjects[i].inGroup(u"storages") && GameObjects[i].storages.count()) shelf = &GameObjects[i];
  if (!shelf) {
    ADD_FAILURE() << "no shelf stands";
    return nullptr;
  }
  // As the storage settings window's row does.
  shelf->storages[0].accepted.add(String(u"lager"));
  if (!game.steps("script ResourcesInject(\"lager\", 10)\nscript AddToMenu(\"lager\")\nscript HireRandom()\n"
                  "script SpawnGuest()\nframes 10\n",
                  &err)) {
    ADD_FAILURE() << err;
    return nullptr;
  }
  return shelf;
}

const ResourcesStats *Row(const char *key, Int quality) {
  for (Int i = 0; i < guiWarehouse.entries.count(); ++i) {
    const ResourcesStats &row = guiWarehouse.entries[i];
    if (Utf8(row.key) == key && row.quality == quality) return &row;
  }
  return nullptr;
}

Int OpenChallenges() {
  Int n = 0;
  for (Int i = 0; i < scenario.challenges.count(); ++i) {
    const Challenge &c = scenario.challenges[i];
    if (!c.locked && !c.isSub) ++n;
  }
  return n;
}
}  // namespace

TEST(SideMenuWindows, EveryButtonOpensItsWindowWithTheGamesValues) {
  Play::Session game;
  ASSERT_TRUE(ToSandbox(game));
  GameObject *shelf = FurnishTheTavern(game);
  ASSERT_NE(shelf, nullptr);
  ASSERT_EQ(shelf->storages[0].amountOf(u"lager"), 10);
  GUI_SideMenu &menu = guiSideMenu;

  // The stock: one row of ordinary quality per resource, the shelf's lager counted.
  ASSERT_TRUE(Press(game, menu, u"storage"));
  EXPECT_TRUE(Shown(W::GUI_Warehouse));
  Int ordinary = 0;
  for (Int i = 0; i < guiWarehouse.entries.count(); ++i) ordinary += guiWarehouse.entries[i].quality == 2;
  EXPECT_EQ(ordinary, scenario.resources.count());
  ASSERT_NE(Row("lager", 2), nullptr);
  EXPECT_EQ(Row("lager", 2)->amount, shelf->storages[0].amountOf(u"lager"));
  // A second press closes it and lights nothing.
  ASSERT_TRUE(Press(game, menu, u"storage"));
  EXPECT_FALSE(Shown(W::GUI_Warehouse));
  EXPECT_FALSE(menu.get<Button>(u"storage", GO_BUTTON).on);

  // The tavern's menu with its prices: the dish just put on it.
  ASSERT_TRUE(Press(game, menu, u"cookbook"));
  EXPECT_TRUE(Shown(W::GUI_ServiceMenu));
  ASSERT_EQ(tavernState.menuPositions.count(), 1);
  EXPECT_EQ(guiServiceMenu.list.absCount, tavernState.menuPositions.count());
  EXPECT_EQ(Utf8(tavernState.menuPositions[0].key), "lager");

  // The guests and the staff.
  ASSERT_TRUE(Press(game, menu, u"gossip"));
  EXPECT_TRUE(Shown(W::GUI_GuestList));
  EXPECT_FALSE(Shown(W::GUI_ServiceMenu));
  ASSERT_EQ(Guests.count(), 1);
  ASSERT_EQ(guiGuestList.rows.count(), 1);
  EXPECT_EQ(Utf8(guiGuestList.rows[0].text), Utf8(Guests[0].name()));
  ASSERT_TRUE(Press(game, menu, u"wrks"));
  EXPECT_TRUE(Shown(W::GUI_WorkerList));
  ASSERT_EQ(Workers.count(), 1);
  ASSERT_EQ(guiWorkerList.rows.count(), 1);
  EXPECT_EQ(guiWorkerList.rows[0], &Workers[0]);

  // The day's report and its pages: the guest's visit counted today, the known recipes' sales,
  // the ten income and cost categories.
  ASSERT_TRUE(Press(game, menu, u"stats"));
  EXPECT_TRUE(Shown(W::GUI_NewDayPage1));
  EXPECT_GE(statistics.guestVisits.today(), 1);
  EXPECT_EQ(TextOf(guiNewDayPage1, u"guests"), std::to_string(Int(statistics.guestVisits.today())));
  ASSERT_TRUE(Press(game, guiNewDayPage1, u"b3"));
  EXPECT_TRUE(Shown(W::GUI_NewDayPage3));
  EXPECT_FALSE(Shown(W::GUI_NewDayPage1));
  EXPECT_EQ(guiNewDayPage3.recipeRows.count(), tavernState.knownRecipes.known.count());
  ASSERT_TRUE(Press(game, guiNewDayPage3, u"b4"));
  EXPECT_TRUE(Shown(W::GUI_NewDayPage4));
  EXPECT_EQ(guiNewDayPage4.rows.count(), 10);
  ASSERT_TRUE(Press(game, guiNewDayPage4, u"b2"));
  EXPECT_TRUE(Shown(W::GUI_NewDayPage2));

  // The rooms' services: one row per room of the tavern.
  ASSERT_TRUE(Press(game, menu, u"services"));
  EXPECT_TRUE(Shown(W::GUI_SleepRoom));
  EXPECT_EQ(guiSleepRoom.rows.count(), Rooms.count());

  // The journal: the open challenges, the innkeeper's skills, the upgrade points, the guide.
  ASSERT_TRUE(Press(game, menu, u"office"));
  EXPECT_EQ(currentModeId(), 12);
  EXPECT_TRUE(Shown(W::GUI_JournalQuests));
  EXPECT_GT(OpenChallenges(), 0);
  EXPECT_EQ(guiJournalQuests.rows.count(), OpenChallenges());
  ASSERT_TRUE(Press(game, guiJournalQuests, u"chr"));
  EXPECT_TRUE(Shown(W::GUI_JournalInnkeeper));
  const InnkeeperSkill *oratory = innkeeperSkills.find(String(u"oratory"));
  ASSERT_NE(oratory, nullptr);
  EXPECT_EQ(TextOf(guiJournalInnkeeper, u"s1"), std::to_string(oratory->level));
  ASSERT_TRUE(Press(game, guiJournalInnkeeper, u"tavern"));
  EXPECT_TRUE(Shown(W::GUI_JournalTaverns));
  EXPECT_EQ(TextOf(guiJournalTaverns, u"points"),
            std::to_string(tavernState.upgradePointsEarned - tavernState.upgradePointsSpent));
  ASSERT_TRUE(Press(game, guiJournalTaverns, u"guide"));
  EXPECT_TRUE(Shown(W::GUI_JournalGuide));
  EXPECT_GT(guiJournalGuide.rows.count(), 0);
  EXPECT_EQ(guiJournalGuide.rows.count(), tutorialTopics.topics.count());

  // The map screen: the scenario's places drawn where the view puts them, its layer buttons.
  ASSERT_TRUE(Press(game, menu, u"map"));
  EXPECT_EQ(currentModeId(), 2);
  EXPECT_TRUE(Shown(W::GUI_MapLists));
  const LocalMap &map = scenario.localMap;
  ASSERT_GT(map.locations.count(), 1);
  ASSERT_GT(map.paths.count(), 0);
  ASSERT_NE(map.home, nullptr);
  for (Int i = 0; i < map.locations.count(); ++i) {
    const Location &l = map.locations[i];
    if (!l.visible) continue;
    SCOPED_TRACE(Utf8(l.key));
    const Vec2 at = modeMap.mapToScreen(l.mapPos);
    EXPECT_NEAR(l.screenPoint.x, at.x, 1e-4f);
    EXPECT_NEAR(l.screenPoint.y, at.y, 1e-4f);
  }

  // The tool modes, and back to play.
  ASSERT_TRUE(Press(game, menu, u"build"));
  EXPECT_EQ(currentModeId(), 4);
  ASSERT_TRUE(Press(game, menu, u"decorate"));
  EXPECT_EQ(currentModeId(), 3);
  ASSERT_TRUE(Press(game, menu, u"play"));
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_TRUE(menu.get<Button>(u"play", GO_BUTTON).on);

  const Byte locked = menu.locked;
  ASSERT_TRUE(Press(game, menu, u"lock"));
  EXPECT_NE(menu.locked, locked);

  // The in-game menu stands over the game.
  ASSERT_TRUE(Press(game, menu, u"options"));
  EXPECT_EQ(currentModeId(), 5);
  EXPECT_TRUE(Shown(W::GUI_GameMenu));
}
