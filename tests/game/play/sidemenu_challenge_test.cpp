// A sandbox challenge in a played game, counted from what the player does: a trade road bought
// through the map screen's windows completes "One small step for the innkeeper..." at the next
// check, raises the office button's star, and its reward is claimed in the journal once.
#include <gtest/gtest.h>

#include "game/content/scenario.h"
#include "game/play/sidemenu_play.h"
#include "game/tavern/tavern_state.h"
#include "game/world/challenge.h"
#include "game/world/local_map.h"
#include "game/world/map/location_menu.h"

using namespace Ko;
using namespace SideMenuPlay;
using W = GameWindowId;

TEST(SideMenuChallenge, ABoughtTradeRoadCompletesItsChallengeWhoseRewardIsClaimedOnce) {
  Play::Session game;
  ASSERT_TRUE(ToSandbox(game));
  std::string err;
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 2\n", &err)) << err;
  Challenge *road = scenario.challenges.find(String(u"sandbox_tradeRoad"));
  ASSERT_NE(road, nullptr);
  ASSERT_FALSE(road->locked);
  ASSERT_FALSE(road->completed);

  // Nothing done yet: some time of play leaves it open.
  ASSERT_TRUE(game.steps("script GameSpeed(4)\nframes 120\nscript GameSpeed(0)\nframes 2\n", &err)) << err;
  EXPECT_FALSE(road->completed);

  ASSERT_TRUE(Press(game, guiSideMenu, u"map"));
  Location *town = scenario.localMap.findLocation(u"oakhaven");
  ASSERT_NE(town, nullptr);
  ASSERT_TRUE(OpenPlaceMenu(game, *town));
  ASSERT_TRUE(ChooseAction(game, LocationTradeRoad));
  ASSERT_TRUE(Shown(W::GUI_TradeRoad));
  const Int cost = guiTradeRoad.cost;
  ASSERT_GT(cost, 0);
  tavernState.gold = cost + 1000;
  ASSERT_TRUE(Press(game, guiTradeRoad, u"create"));
  EXPECT_TRUE(town->tradeRoadOpen);
  EXPECT_EQ(tavernState.gold, 1000);

  // The check runs on game time: it completes within a few game seconds of play.
  ASSERT_TRUE(game.steps("script GameSpeed(1)\n", &err)) << err;
  ASSERT_TRUE(game.until([&] { return road->completed != 0; }, 2000));
  EXPECT_TRUE(guiSideMenu.star);
  EXPECT_FALSE(road->claimed);
  EXPECT_EQ(tavernState.gold, 1000) << "paid before it is claimed";
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 2\n", &err)) << err;

  // Claimed from the journal: its row, then "claim"; a second claim gives nothing.
  ASSERT_TRUE(Press(game, guiSideMenu, u"office"));
  EXPECT_FALSE(guiSideMenu.star);
  ASSERT_TRUE(Shown(W::GUI_JournalQuests));
  Int row = -1;
  for (Int v = 0; v < guiJournalQuests.list.visCount; ++v)
    if (const ListElm *r = guiJournalQuests.list.visToData(v); r && Utf8(r->key) == "sandbox_tradeRoad") row = v;
  ASSERT_GE(row, 0) << "the completed challenge is not listed";
  Vec2 at;
  ASSERT_TRUE(RowPoint(guiJournalQuests.list, row, at));
  ASSERT_TRUE(ClickAt(game, at));
  ASSERT_EQ(Utf8(guiJournalQuests.selectedKey), "sandbox_tradeRoad");
  EXPECT_FALSE(guiJournalQuests.get(u"claim", GO_BUTTON).isDisabled());
  ASSERT_TRUE(Press(game, guiJournalQuests, u"claim"));
  EXPECT_TRUE(road->claimed);
  EXPECT_EQ(tavernState.gold, 1500);
  ASSERT_TRUE(Press(game, guiJournalQuests, u"claim"));
  EXPECT_EQ(tavernState.gold, 1500);
}
