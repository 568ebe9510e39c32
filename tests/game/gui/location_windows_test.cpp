// A place's description and market windows made from the game's archive: the stars and the
// influence bought for gossip, the nation and the rewards, the value and stock of the chosen
// good, the menu filter, buying by button and by right click up to the cargo limit, and the
// recipes listed for the good under the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "engine/app/services.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "game/content/scenario.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"
#include "menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;

class LocationWindows : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    tavernState.resetState();
    place_ = &scenario.localMap.locations.New();
    place_->key = u"mill";
    place_->town = 1;
    for (const Char *key : {u"flour", u"hops", u"salt"}) {
      BaseResources &r = *scenario.resources.getOrCreate(String(key));
      r.key = key;
      good(key, 30);
    }
    scenario.resources.find(String(u"flour"))->price = 2;
    scenario.resources.find(String(u"hops"))->price = 1.5f;
    recipe(u"bread", {u"flour", u"salt"});
    recipe(u"ale", {u"hops"});
    recipe(u"pretzel", {u"salt", u"flour"});
    langTexts.set(String(u"gui.LTstock"), String(u"Stock:"), false);
    langTexts.set(String(u"gui.LTap"), String(u"Value:"), false);
    create({W::GUI_ShoppingList, W::GUI_LocationTrade, W::GUI_LocationAbout, W::GUI_Recipes});
    gameGui.setTexts();
  }
  void TearDown() override {
    guiLocationAbout.location = nullptr;
    guiLocationTrade.location = nullptr;
    guiLocationTrade.selectedKey.clear();
    guiLocationTrade.menuFilter = 0;
    guiShoppingList.entries.clear();
    guiWarehouse.entries.clear();
    scenario.localMap.locations.clear();
    scenario.resources.clear();
    scenario.recipes.clear();
    tavernState.menuPositions.clear();
    tavernState.resetState();
    MenuWindows::TearDown();
  }
  void good(const Char *key, Int price) {
    Merchandise &m = place_->merchandise.New();
    m.key = key;
    m.price = price;
  }
  static void recipe(const Char *key, std::initializer_list<const Char *> ingredients) {
    Recipe &r = *scenario.recipes.getOrCreate(String(key));
    r.key = key;
    for (const Char *i : ingredients) r.ingredients.New() = i;
  }
  // The location's "trade" command: the window, the place, its goods and an empty cart.
  void openTrade() {
    guiLocationTrade.open();
    guiLocationTrade.location = place_;
    guiLocationTrade.fill();
    guiShoppingList.clear();
    gameGui.relayout();
    windowsFrame();
  }
  void choose(const Char *key) {
    GUI_LocationTrade &t = guiLocationTrade;
    for (Int v = 0; v < t.list.visCount; ++v)
      if (t.list.visToData(v)->key == key) t.list.cursor = v;
    t.onSelect();
  }
  // A frame of the GUI and the windows' updates with this frame's input.
  void windowsFrame() {
    frameThen([] { gameGui.update(); });
  }
  Vec2 rowPoint(Int v) { return guiLocationTrade.list.elementScreenRect(v).center(); }
  void rightClick(const Vec2 &at) {
    pointAt(at);
    windowsFrame();
    InputServices.mouseButton(MOUSE_RIGHT, true);
    windowsFrame();
    InputServices.mouseButton(MOUSE_RIGHT, false);
    windowsFrame();
  }
  static std::vector<std::string> cartKeys() {
    std::vector<std::string> keys;
    for (Int i = 0; i < guiShoppingList.entries.count(); ++i) keys.push_back(Text8(guiShoppingList.entries[i].key));
    return keys;
  }
  static std::vector<std::string> listedRecipes() {
    std::vector<std::string> keys;
    for (Int v = 0; v < guiRecipes.list.visCount; ++v) keys.push_back(Text8(guiRecipes.list.visToData(v)->key));
    return keys;
  }

  Location *place_ = nullptr;
};

TEST_F(LocationWindows, StarsAndPercentFollowTheInfluence) {
  const struct {
    Flt influence;
    Int stars;
    const char *percent;
  } cases[] = {{0, 0, "0%"}, {19, 0, "19%"}, {19.5f, 1, "19%"}, {19.9f, 1, "19%"}, {40, 2, "40%"},
               {79.5f, 4, "79%"}, {99, 4, "99%"}, {99.5f, 5, "99%"}, {100, 5, "100%"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.influence);
    place_->influence = c.influence;
    guiLocationAbout.show(place_);
    EXPECT_EQ(text(guiLocationAbout, u"infPer"), c.percent);
    EXPECT_FLOAT_EQ(guiLocationAbout.get<Progress>(u"influance", GO_PROGRESS).value, c.influence * 0.01f);
    for (Int i = 0; i < 5; ++i) {
      const String star = String(u"star") + (i + 1);
      EXPECT_EQ(guiLocationAbout.get<GuiImage>(star(), GO_IMAGE).image.id(),
                i < c.stars ? AssetIds::Image::mark_starFull : AssetIds::Image::mark_starEmpty)
          << i;
    }
  }
}

TEST_F(LocationWindows, InfluenceIsBoughtForFivePoliticalPointsUpToFifty) {
  const struct {
    const char *what;
    Flt influence;
    Int points;
    Bool enabled;
    Flt after;
    Int pointsAfter;
  } cases[] = {{"at fifty", 50, 10, true, 70.01f, 5},
               {"past fifty", 50.5f, 10, false, 50.5f, 10},
               {"four points", 20, 4, true, 20, 4},
               {"five points", 20, 5, true, 40.01f, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    place_->influence = c.influence;
    tavernState.gossipPolitical = c.points;
    guiLocationAbout.show(place_);
    frame();
    EXPECT_EQ(guiLocationAbout.get(u"inc", GO_BUTTON).isDisabled(), !c.enabled);
    // The operation itself, as a click on a disabled button cannot reach it.
    guiLocationAbout.onInc();
    EXPECT_FLOAT_EQ(place_->influence, c.after);
    EXPECT_EQ(tavernState.gossipPolitical, c.pointsAfter);
  }
  // Bought by a click, the window shows the new influence and no longer offers more.
  place_->influence = 45;
  tavernState.gossipPolitical = 10;
  guiLocationAbout.show(place_);
  press(guiLocationAbout.get(u"inc", GO_BUTTON));
  EXPECT_FLOAT_EQ(place_->influence, 65.01f);
  EXPECT_EQ(text(guiLocationAbout, u"infPer"), "65%");
  EXPECT_TRUE(guiLocationAbout.get(u"inc", GO_BUTTON).isDisabled());
}

TEST_F(LocationWindows, ThePlaceShowsItsNationRewardsAndInfluenceAreaOnlyWhereItTakesInfluence) {
  place_->nation = u"sambria";
  for (Int level : {2, 5}) {
    InfluenceReward &r = place_->influenceRewards.New();
    r.level = level;
    r.icon.set(AssetIds::Image::mark_filterOn);
  }
  guiLocationAbout.show(place_);
  EXPECT_EQ(guiLocationAbout.get<GuiImage>(u"nation", GO_IMAGE).image.id(), AssetIds::Image::emblem_sambria);
  for (const Char *name : {u"rew1", u"rew3", u"rew4"})
    EXPECT_FALSE(guiLocationAbout.get<GuiImage>(name, GO_IMAGE).image.is()) << Text8(String(name));
  for (const Char *name : {u"rew2", u"rew5"})
    EXPECT_EQ(guiLocationAbout.get<GuiImage>(name, GO_IMAGE).image.id(), AssetIds::Image::mark_filterOn);
  EXPECT_TRUE(visible(guiLocationAbout, u"influance", GO_PROGRESS));
  EXPECT_TRUE(visible(guiLocationAbout, u"inc", GO_BUTTON));

  // Another place, of no known nation and without influence: nothing of the first stays.
  Location &farm = scenario.localMap.locations.New();
  farm.key = u"farm";
  farm.nation = u"elsewhere";
  farm.town = 0;
  guiLocationAbout.show(&farm);
  EXPECT_FALSE(guiLocationAbout.get<GuiImage>(u"nation", GO_IMAGE).image.is());
  EXPECT_FALSE(guiLocationAbout.get<GuiImage>(u"rew2", GO_IMAGE).image.is());
  for (const auto &[name, kind] : {std::pair{u"influance", GO_PROGRESS}, std::pair{u"inc", GO_BUTTON},
                                   std::pair{u"infPer", GO_TEXT}, std::pair{u"star1", GO_IMAGE},
                                   std::pair{u"rew5", GO_IMAGE}, std::pair{u"infBg", GO_IMAGE}})
    EXPECT_FALSE(visible(guiLocationAbout, name, kind)) << Text8(String(name));
}

TEST_F(LocationWindows, TheChosenGoodShowsTheTavernsStockAndItsValue) {
  ResourcesStats &stock = guiWarehouse.entries.New();
  stock.key = u"flour";
  stock.amount = 7;
  openTrade();
  EXPECT_EQ(text(guiLocationTrade, u"stock"), "Stock:");
  EXPECT_FALSE(visible(guiLocationTrade, u"history", GO_BUTTON));
  const struct {
    const Char *key;
    const char *stock, *value;
  } cases[] = {{u"flour", "Stock: 7", "Value: 25"}, {u"hops", "Stock: 0", "Value: 18.8"}};
  for (const auto &c : cases) {
    choose(c.key);
    EXPECT_EQ(text(guiLocationTrade, u"stock"), c.stock);
    EXPECT_EQ(text(guiLocationTrade, u"ap"), c.value);
  }
  // A good the catalogue lacks keeps the value shown last.
  good(u"amber", 90);
  guiLocationTrade.fill();
  choose(u"amber");
  EXPECT_EQ(text(guiLocationTrade, u"stock"), "Stock: 0");
  EXPECT_EQ(text(guiLocationTrade, u"ap"), "Value: 18.8");
}

TEST_F(LocationWindows, TheMenuFilterShowsOnlyGoodsTheMenuUsesAndKeepsTheChoice) {
  openTrade();
  choose(u"flour");
  ASSERT_EQ(guiLocationTrade.list.visCount, 3);
  // Nothing on the menu: an empty list, the chosen good's details as they were.
  press(guiLocationTrade.get(u"menu", GO_BUTTON));
  EXPECT_EQ(guiLocationTrade.menuFilter, 1);
  EXPECT_TRUE(guiLocationTrade.get<Button>(u"menu", GO_BUTTON).on);
  EXPECT_EQ(guiLocationTrade.get<Button>(u"menu", GO_BUTTON).image.id(), AssetIds::Image::mark_filterOn);
  EXPECT_EQ(guiLocationTrade.list.visCount, 0);
  EXPECT_EQ(text(guiLocationTrade, u"ap"), "Value: 25");

  // Ale on the menu: its hops are the one good left, marked as used.
  MenuPosition &ale = tavernState.menuPositions.New();
  ale.key = u"ale";
  guiLocationTrade.fill();
  ASSERT_EQ(guiLocationTrade.list.visCount, 1);
  const Merchandise *row = guiLocationTrade.list.visToData(0);
  EXPECT_EQ(Text8(row->key), "hops");
  EXPECT_TRUE(row->neededIcon.is());
  // The filter stays for the next opening.
  guiLocationTrade.close();
  openTrade();
  EXPECT_TRUE(guiLocationTrade.get<Button>(u"menu", GO_BUTTON).on);
  EXPECT_EQ(guiLocationTrade.list.visCount, 1);
  press(guiLocationTrade.get(u"menu", GO_BUTTON));
  EXPECT_EQ(guiLocationTrade.list.visCount, 3);
  EXPECT_EQ(guiLocationTrade.get<Button>(u"menu", GO_BUTTON).image.id(), AssetIds::Image::mark_filterOff);
}

TEST_F(LocationWindows, BuyingByButtonOrRightClickStopsAtTheCargoLimit) {
  tavernState.cargoLimit = 2;
  openTrade();
  EXPECT_TRUE(visible(guiShoppingList, u"bg"));
  // Nothing chosen: the button buys nothing.
  press(guiLocationTrade.get(u"buy", GO_BUTTON));
  EXPECT_TRUE(cartKeys().empty());
  choose(u"salt");
  press(guiLocationTrade.get(u"buy", GO_BUTTON));
  rightClick(rowPoint(0));
  EXPECT_EQ(cartKeys(), (std::vector<std::string>{"salt", "flour"}));
  EXPECT_EQ(guiShoppingList.entries[1].price, 30);
  // Full: neither way adds a row.
  press(guiLocationTrade.get(u"buy", GO_BUTTON));
  rightClick(rowPoint(1));
  EXPECT_EQ(cartKeys().size(), 2u);
  // The cart hangs beside the market while it is open.
  const Rect &bg = guiLocationTrade.get(u"bg", GO_WINDOW).rect_;
  const Rect &cart = guiShoppingList.get(u"bg", GO_WINDOW).rect_;
  EXPECT_FLOAT_EQ(cart.min.x, bg.min.x + 0.85f);
  EXPECT_FLOAT_EQ(cart.max.y, bg.max.y - 0.02f);
  press(guiLocationTrade.get(u"close", GO_BUTTON));
  EXPECT_FALSE(visible(guiLocationTrade, u"bg"));
  EXPECT_FALSE(visible(guiShoppingList, u"bg"));
}

TEST_F(LocationWindows, TheChosenGoodIsFoundAgainAfterTheGoodsAreRebuilt) {
  tavernState.cargoLimit = 5;
  openTrade();
  choose(u"hops");
  // A new day's restock replaces the goods: the choice follows its key, and buys the new price.
  place_->merchandise.clear();
  good(u"salt", 12);
  good(u"hops", 44);
  guiLocationTrade.fill();
  press(guiLocationTrade.get(u"buy", GO_BUTTON));
  ASSERT_EQ(cartKeys(), (std::vector<std::string>{"hops"}));
  EXPECT_EQ(guiShoppingList.entries[0].price, 44);
  // Gone from the market: nothing to buy.
  place_->merchandise.removeLast();
  guiLocationTrade.fill();
  press(guiLocationTrade.get(u"buy", GO_BUTTON));
  EXPECT_EQ(cartKeys().size(), 1u);
}

TEST_F(LocationWindows, HoveringAGoodListsTheRecipesThatUseIt) {
  openTrade();
  pointAt(rowPoint(0));  // flour
  windowsFrame();
  EXPECT_EQ(listedRecipes(), (std::vector<std::string>{"bread", "pretzel"}));
  pointAt(rowPoint(1));  // hops
  windowsFrame();
  EXPECT_EQ(listedRecipes(), (std::vector<std::string>{"ale"}));
  // Away from the list the last list stays; a key no recipe uses empties it.
  pointAt(Vec2(1.2f, -0.9f));
  windowsFrame();
  EXPECT_EQ(listedRecipes(), (std::vector<std::string>{"ale"}));
  guiRecipes.fillForResource(String(u"amber"));
  EXPECT_TRUE(listedRecipes().empty());
  // Copies: a recipe changed afterwards shows as it was.
  guiRecipes.fillForResource(String(u"salt"));
  scenario.recipes.find(String(u"bread"))->ingredients.clear();
  EXPECT_EQ(listedRecipes(), (std::vector<std::string>{"bread", "pretzel"}));
  EXPECT_EQ(guiRecipes.recipes[0].ingredients.count(), 2);
}

TEST_F(LocationWindows, ClosingEitherWindowHidesTheRecipeList) {
  guiRecipes.show();
  guiLocationAbout.show(place_);
  press(guiLocationAbout.get(u"close", GO_BUTTON));
  EXPECT_FALSE(visible(guiLocationAbout, u"bg"));
  EXPECT_FALSE(visible(guiRecipes, u"recipes"));
  // The description's close frame rides on its top edge.
  guiLocationAbout.show(place_);
  guiLocationAbout.get(u"bg", GO_WINDOW).move(Vec2(0.1f, -0.05f));
  windowsFrame();
  const Rect &bg = guiLocationAbout.get(u"bg", GO_WINDOW).rect_;
  const Rect &close = guiLocationAbout.get(u"close", GO_WINDOW).rect_;
  EXPECT_FLOAT_EQ(close.min.x, bg.min.x + 0.92f);
  EXPECT_FLOAT_EQ(close.max.y, bg.max.y);
  EXPECT_FALSE(gameGui.isWindowOpen(String(u"merchant")));
  openTrade();
  EXPECT_TRUE(gameGui.isWindowOpen(String(u"merchant")));
  guiRecipes.show();
  press(guiLocationTrade.get(u"close", GO_BUTTON));
  EXPECT_FALSE(visible(guiRecipes, u"recipes"));
  EXPECT_FALSE(gameGui.isWindowOpen(String(u"merchant")));
}
}  // namespace
