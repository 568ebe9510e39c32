// Shopping in a played sandbox game: the map screen from the side menu, a village's ring, its
// trade window and the cart, each reached by clicks; the order paid from the tavern's gold
// travels home by caravan over the roads and its packs arrive after the route's time.
#include <gtest/gtest.h>

#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/mode.h"
#include "game/base/route_length.h"
#include "game/objects/game_object.h"
#include "game/play/sidemenu_play.h"
#include "game/tavern/tavern_state.h"
#include "game/world/local_map.h"
#include "game/world/map/location_menu.h"
#include "game/world/map/transport.h"

using namespace Ko;
using namespace SideMenuPlay;
using W = GameWindowId;

namespace {
Int PacksOf(const char *key) {
  Int n = 0;
  for (Int i = 0; i < GameObjects.count(); ++i) {
    GameObject &g = GameObjects[i];
    if (g.inGroup(u"resources") && Utf8(g.key()) == key) ++n;
  }
  return n;
}

const Transport *Caravan() {
  for (Int i = 0; i < transports.count(); ++i)
    if (transports[i].kind == Transport::CARGO) return &transports[i];
  return nullptr;
}
}  // namespace

TEST(SideMenuShopping, AnOrderIsPaidAndItsPacksArriveByCaravanAfterTheRoutesTime) {
  Play::Session game;
  ASSERT_TRUE(ToSandbox(game));
  std::string err;
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 2\n", &err)) << err;

  ASSERT_TRUE(Press(game, guiSideMenu, u"map"));
  ASSERT_EQ(currentModeId(), 2);
  Location *village = scenario.localMap.findLocation(u"millbrook");
  ASSERT_NE(village, nullptr);
  ASSERT_TRUE(OpenPlaceMenu(game, *village));
  ASSERT_TRUE(ChooseAction(game, LocationTrade));
  ASSERT_TRUE(Shown(W::GUI_LocationTrade));
  ASSERT_TRUE(Shown(W::GUI_ShoppingList));
  EXPECT_EQ(guiLocationTrade.location, village);
  EXPECT_EQ(guiShoppingList.entries.count(), 0);

  // Two packs of lager picked from the village's goods, each row by a click and "buy".
  Int lager = -1;
  for (Int v = 0; v < guiLocationTrade.list.visCount; ++v)
    if (const Merchandise *m = guiLocationTrade.list.visToData(v); m && Utf8(m->key) == "lager") lager = v;
  ASSERT_GE(lager, 0) << "the village sells no lager";
  Vec2 row;
  ASSERT_TRUE(RowPoint(guiLocationTrade.list, lager, row));
  ASSERT_TRUE(ClickAt(game, row));
  ASSERT_NE(guiLocationTrade.selected(), nullptr);
  ASSERT_EQ(Utf8(guiLocationTrade.selected()->key), "lager");
  const Int price = guiLocationTrade.selected()->price;
  ASSERT_TRUE(Press(game, guiLocationTrade, u"buy"));
  ASSERT_TRUE(Press(game, guiLocationTrade, u"buy"));
  ASSERT_EQ(guiShoppingList.entries.count(), 2);
  EXPECT_EQ(guiShoppingList.sum, 2 * price);
  const Int total = guiShoppingList.total();
  EXPECT_EQ(TextOf(guiShoppingList, u"c3"), std::to_string(total));

  const Int gold = tavernState.gold, packs = PacksOf("lager");
  ASSERT_TRUE(Press(game, guiShoppingList, u"buy"));
  EXPECT_EQ(tavernState.gold, gold - total);
  EXPECT_EQ(guiShoppingList.entries.count(), 0);
  const Transport *caravan = Caravan();
  ASSERT_NE(caravan, nullptr);
  EXPECT_EQ(caravan->cargo.count(), 2);
  // Over the roads from the village to the home.
  ASSERT_GE(caravan->route.count(), 2);
  const Flt hours = caravan->totalLength / caravan->speed;
  ASSERT_GT(hours, 1.0f);
  const Dbl bought = gameClock.totalHours;

  // Nothing arrives before the route's time; the packs lie at the delivery point after it.
  ASSERT_TRUE(game.steps("script GameSpeed(4)\n", &err)) << err;
  ASSERT_TRUE(game.until([&] { return gameClock.totalHours - bought > 0.8 * hours; }, 100000));
  EXPECT_NE(Caravan(), nullptr);
  EXPECT_EQ(PacksOf("lager"), packs);
  ASSERT_TRUE(game.until([&] { return !Caravan(); }, 100000));
  const Dbl took = gameClock.totalHours - bought;
  EXPECT_GT(took, 0.9 * hours);
  EXPECT_LT(took, 1.1 * hours + 0.25);
  EXPECT_EQ(PacksOf("lager"), packs + 2);
  EXPECT_EQ(tavernState.gold, gold - total);
}
