// The money windows of the map's places in a played sandbox game: the counting house's ring
// opens the loan window on that place and a loan taken there pays out into the tavern's gold;
// a town crier's ring opens the advert offer, and the advert hired is paid for.
#include <gtest/gtest.h>

#include "game/content/scenario.h"
#include "game/play/sidemenu_play.h"
#include "game/tavern/bank.h"
#include "game/tavern/tavern_state.h"
#include "game/world/local_map.h"
#include "game/world/map/location_menu.h"

using namespace Ko;
using namespace SideMenuPlay;
using W = GameWindowId;

namespace {
Location *PlaceOffering(Int action) {
  LocalMap &map = scenario.localMap;
  for (Int i = 0; i < map.locations.count(); ++i) {
    Location &l = map.locations[i];
    if (!l.visible) continue;
    const Memc<CentextMenuElem> menu = l.menu();
    for (Int k = 0; k < menu.count(); ++k)
      if (menu[k].action == action) return &l;
  }
  return nullptr;
}
}  // namespace

TEST(SideMenuPlaces, TheBankLendsAndTheCrierSellsAnAdvertFromTheirRings) {
  Play::Session game;
  ASSERT_TRUE(ToSandbox(game));
  std::string err;
  ASSERT_TRUE(game.steps("script GameSpeed(0)\nframes 2\n", &err)) << err;
  ASSERT_TRUE(Press(game, guiSideMenu, u"map"));

  Location *bankPlace = PlaceOffering(LocationLoan);
  ASSERT_NE(bankPlace, nullptr) << "no place lends";
  ASSERT_TRUE(OpenPlaceMenu(game, *bankPlace));
  ASSERT_TRUE(ChooseAction(game, LocationLoan));
  ASSERT_TRUE(Shown(W::GUI_Bank));
  EXPECT_EQ(TextOf(guiBank, u"name"), Utf8(bankPlace->name()));
  EXPECT_EQ(guiBank.loan(), nullptr);
  Int gold = tavernState.gold;
  ASSERT_TRUE(Press(game, guiBank, u"take"));
  const Loan *loan = guiBank.loan();
  ASSERT_NE(loan, nullptr);
  EXPECT_GT(tavernState.gold, gold);

  Location *crierPlace = PlaceOffering(LocationAdvert);
  ASSERT_NE(crierPlace, nullptr) << "no place sells adverts";
  ASSERT_GT(crierPlace->criers.count(), 0);
  ASSERT_TRUE(OpenPlaceMenu(game, *crierPlace));
  ASSERT_TRUE(ChooseAction(game, LocationAdvert));
  ASSERT_TRUE(Shown(W::GUI_Advert));
  const Int price = crierPlace->criers[0].price;
  EXPECT_EQ(TextOf(guiAdvert, u"cost"), std::to_string(price));
  gold = tavernState.gold;
  const Int adverts = tavernState.adverts.count();
  ASSERT_TRUE(Press(game, guiAdvert, u"start"));
  EXPECT_EQ(tavernState.adverts.count(), adverts + 1);
  EXPECT_EQ(tavernState.gold, gold - price);
  EXPECT_TRUE(crierPlace->advertRunning);
  EXPECT_FALSE(Shown(W::GUI_Advert));
}
