// Sandbox challenges in a played game, counted from what the player does: a trade road bought
// through the map screen's windows completes "One small step for the innkeeper..." at the next
// check, raises the office button's star, and its reward is claimed in the journal once; and a
// sales challenge completes once the played day's tavern has sold its twenty lagers, and its fame
// is claimed once.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/play/played_day.h"
#include "game/play/sidemenu_play.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/base/challenge.h"
#include "game/world/local_map.h"
#include "game/world/map/location_menu.h"

using namespace Ko;
using namespace SideMenuPlay;
using W = GameWindowId;

namespace {
// The journal's row of the challenge clicked, then its reward claimed.
::testing::AssertionResult Claim(Play::Session &game, const char *key) {
  if (!Press(game, guiSideMenu, u"office") || !Shown(GameWindowId::GUI_JournalQuests))
    return ::testing::AssertionFailure() << "the journal did not open";
  Int row = -1;
  for (Int v = 0; v < guiJournalQuests.list.visCount; ++v)
    if (const ListElm *r = guiJournalQuests.list.visToData(v); r && Utf8(r->key) == key) row = v;
  Vec2 at;
  if (row < 0 || !RowPoint(guiJournalQuests.list, row, at)) return ::testing::AssertionFailure() << key << " is not listed";
  if (!ClickAt(game, at) || Utf8(guiJournalQuests.selectedKey) != key)
    return ::testing::AssertionFailure() << key << " was not selected";
  if (guiJournalQuests.get(u"claim", GO_BUTTON).isDisabled()) return ::testing::AssertionFailure() << "nothing to claim";
  return Press(game, guiJournalQuests, u"claim");
}
}  // namespace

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
  ASSERT_TRUE(Claim(game, "sandbox_tradeRoad"));
  EXPECT_FALSE(guiSideMenu.star);
  EXPECT_TRUE(road->claimed);
  EXPECT_EQ(tavernState.gold, 1500);
  ASSERT_TRUE(Press(game, guiJournalQuests, u"claim"));
  EXPECT_EQ(tavernState.gold, 1500);
}

TEST(SideMenuChallenge, ASalesChallengeCompletesAfterItsNthLagerSoldAndIsClaimedOnce) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  const std::string setUp = PlayedDay::SetUp();
  ASSERT_FALSE(setUp.empty()) << "the played day's step file has no opening";
  std::string err;
  ASSERT_TRUE(game.steps(setUp, &err)) << err;
  Challenge *beer = scenario.challenges.find(String(u"sandbox_beerBarrel"));
  ASSERT_NE(beer, nullptr);
  ASSERT_FALSE(beer->completed);
  // "Pour the beer!" asks for 20 lagers by its own condition, its sub's: more than the ten in
  // the starting store, so the tavern opens and buys its two packs at the village as the played
  // day does, and the mugs come back washed to pour them.
  constexpr Int N = 20;
  Challenge *count = scenario.challenges.find(String(u"sandbox_beerBarrel_Q"));
  ASSERT_TRUE(count && beer->subChallenges.count() == 1 && Equal(beer->subChallenges[0], String(u"sandbox_beerBarrel_Q")));
  EXPECT_EQ(Utf8(count->condition), "RecipeSells(\"lager\") > 19");
  ASSERT_TRUE(game.steps(PlayedDay::OpenAndShop() + "script GameSpeed(4)\nframes 2\n", &err)) << err;
  const String lager(u"lager");
  auto sold = [&] { return Max(0, statistics.recipeTotal(lager, -1)); };

  // The first guest unlocks it; it completes at the first check after the Nth sale.
  Int soldAtUnlock = -1, soldAtCompletion = -1;
  const bool completed = game.until(
      [&] {
        if (soldAtUnlock < 0 && !beer->locked) soldAtUnlock = sold();
        if (beer->completed) soldAtCompletion = sold();
        return beer->completed || gameClock.day >= 4;
      },
      600000);
  std::printf("lagers sold when unlocked %d, when completed %d, on day %d at %.2f\n", int(soldAtUnlock), int(soldAtCompletion),
              int(gameClock.day), double(gameClock.hourOfDay));
  ASSERT_TRUE(completed && beer->completed) << "the challenge never completed; lagers sold " << sold();
  EXPECT_GE(soldAtUnlock, 0);
  EXPECT_LT(soldAtUnlock, N);
  // Two guests may pay within the one game second between two checks.
  EXPECT_GE(soldAtCompletion, N) << "completed before the last sale";
  EXPECT_LE(soldAtCompletion, N + 1) << "completed long after the last sale";

  // Claimed from the journal with the game stopped: a tenth of fame, once.
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 2\n", &err)) << err;
  const Flt fame = tavernState.fame;
  ASSERT_TRUE(Claim(game, "sandbox_beerBarrel"));
  EXPECT_TRUE(beer->claimed);
  EXPECT_NEAR(tavernState.fame, fame + 0.1f, 1e-4f);
  ASSERT_TRUE(Press(game, guiJournalQuests, u"claim"));
  EXPECT_NEAR(tavernState.fame, fame + 0.1f, 1e-4f);
}
