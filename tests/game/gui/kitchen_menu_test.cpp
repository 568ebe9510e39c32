// The kitchen's recipe book, the tavern menu's price list and the recipe naming prompt made from
// the game's archive: order and marks of the recipes, the chosen recipe's details, adding to the
// menu; the price list's tabs, slider, removal and research button; the typed recipe name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "game/objects/display_lookups.h"
#include "game/world/map/market_research.h"
#include "room_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;

// Puts recipes, stock and menu positions into shared globals, drives the recipe book, the price
// list and the prompts around them, and checks the rows, marks, buttons and texts that result. The
// windows draw on scenario, tavernState, guiWarehouse and marketResearch, so a test changes these
// first and then calls refresh() or runs an update to make the change show. Adding in the kitchen
// creates menu positions, which are what the price list shows, prices, researches and removes. The
// first fixture selects by moving the list's cursor, the second mostly by clicks on the row's
// place on screen.
class KitchenWindow : public RoomTest::RoomWindows {
 protected:
  void SetUp() override {
    RoomWindows::SetUp();
    // The warehouse is global: stock left in it could turn a missing mark into an in-stock one, so
    // it is emptied here and again in TearDown().
    guiWarehouse.entries.clear();
    create({W::GUI_ServiceMenu, W::GUI_Kitchen});
  }
  void TearDown() override {
    guiWarehouse.entries.clear();
    RoomWindows::TearDown();
  }
  // Appends without looking in the catalogue, which is how a test can know a recipe that does not
  // exist.
  static void know(const Char *key) { tavernState.knownRecipes.known.New() = key; }
  static std::vector<std::string> rowNames(const Ko::List<ListElm> &list) {
    std::vector<std::string> out;
    // Visible indices go through visToData(), so the names come in the order shown and without
    // rows the list leaves out.
    for (Int v = 0; v < list.visCount; ++v) out.push_back(Text8(list.visToData(v)->text));
    return out;
  }
  static Image *image(GuiObjs &w, const Char *name) { return w.get<GuiImage>(name, GO_IMAGE).image.get(); }
  // The recipe of the key under the list's cursor, and one frame of the open windows.
  void choose(const Char *key) {
    // Only the cursor moves here; the details follow in the update below. A key without a row
    // leaves the cursor where it was, so the rows must have been built before.
    for (Int v = 0; v < guiKitchen.recipeList.visCount; ++v)
      if (Equal(guiKitchen.recipeList.visToData(v)->key, key)) guiKitchen.recipeList.cursor = v;
    gameGui.update();
  }
  // Adds a new entry at each call and does not raise an existing one, so a key should be stocked
  // once per test.
  static void stock(const Char *key, Int amount) {
    ResourcesStats &e = guiWarehouse.entries.New();
    e.key = key;
    e.amount = amount;
  }
};

TEST_F(KitchenWindow, RecipesSortByKeyWhateverItsCaseAndCarryTheirMenuMark) {
  // Without regard to case the keys run ale, Bread, stew. Sorting by name would start with
  // "Aardvark stew", and sorting by character code would start with "Bread", as B is 66 and a is
  // 97.
  recipe(u"stew", u"Aardvark stew");
  recipe(u"Bread", u"Zebra bread");
  Recipe &ale = recipe(u"ale", u"Mild ale", 2);
  for (const Char *key : {u"stew", u"gone", u"Bread", u"ale"}) know(key);
  tavernState.menuPositions.New().makeDrink(ale);
  guiKitchen.refresh();
  guiKitchen.activate();
  // Neither by name nor with capitals first; a known key the catalogue lacks has no row.
  EXPECT_EQ(rowNames(guiKitchen.recipeList), (std::vector<std::string>{"Mild ale", "Zebra bread", "Aardvark stew"}));
  // The known list itself is reordered, not just the rows: index 1 held "gone" before the refresh.
  EXPECT_EQ(Text8(tavernState.knownRecipes.known[1]), "Bread");
  const CacheRef<Image> onMenu(AssetIds::Image::world_neededIcon);
  EXPECT_EQ(guiKitchen.recipeList.visToData(0)->image2.get(), onMenu.get());
  EXPECT_EQ(guiKitchen.recipeList.visToData(1)->image2.get(), nullptr);

  call(guiKitchen, u"list3");
  EXPECT_EQ(guiKitchen.recipeList.layoutMode, LIST_FLOW);
  EXPECT_EQ(guiKitchen.recipeList.imageColumn, 0);
  call(guiKitchen, u"list2");
  EXPECT_EQ(guiKitchen.recipeList.layoutMode, LIST_ROWS);

  // With nothing known both lists empty and the details keep the last recipe shown.
  choose(u"stew");
  EXPECT_EQ(text(guiKitchen, u"name"), "Aardvark stew");
  tavernState.knownRecipes.known.clear();
  guiKitchen.refresh();
  gameGui.update();
  EXPECT_EQ(guiKitchen.recipeList.visCount, 0);
  EXPECT_EQ(guiKitchen.ingredientList.visCount, 0);
  EXPECT_EQ(text(guiKitchen, u"name"), "Aardvark stew");
  EXPECT_EQ(text(guiKitchen, u"key"), "stew");
}

TEST_F(KitchenWindow, TheChosenRecipeShowsItsGroupAndEquipmentByGroupNameInAnyCase) {
  SocialGroup &nobles = *scenario.socialGroups(String(u"Nobles"));
  nobles.icon = AssetIds::Image::mark_inStock;
  Recipe &pie = recipe(u"pie", u"Pie");
  know(u"pie");
  guiKitchen.refresh();
  guiKitchen.activate();
  struct Case {
    const Char *group, *liked;
    UID icon;  // zero: none
    const char *tooltip;
  } cases[] = {
      {u"KitchenTables", u"Nobles", AssetIds::Image::station_kitchentables, "Kitchen Tables"},
      {u"OVENS", u"", AssetIds::Image::station_ovens, "Ovens"},
      {u"grill", u"Nobles", AssetIds::Image::station_grill, "Grill"},
      {u"counters", u"nobody", UID(), ""},  // a station, but not of the kitchen
      {u"", u"", UID(), ""},
  };
  // The recipe is edited between updates without refresh(), so the details must be read from it
  // anew each time. "counters" comes after a case with icons, so an icon that was not cleared
  // would be noticed.
  for (const Case &c : cases) {
    SCOPED_TRACE(Text8(String(c.group)));
    pie.equipment = c.group;
    pie.likedBy = c.liked;
    choose(u"pie");
    if (c.icon.valid()) EXPECT_EQ(image(guiKitchen, u"equip"), CacheRef<Image>(c.icon).get());
    else EXPECT_EQ(image(guiKitchen, u"equip"), nullptr);
    EXPECT_EQ(Text8(guiKitchen.get(u"equip", GO_IMAGE).desc), c.tooltip);
    EXPECT_EQ(image(guiKitchen, u"sg"), Equal(String(c.liked), u"Nobles") ? nobles.icon.get() : nullptr);
  }
  EXPECT_EQ(text(guiKitchen, u"key"), "pie");
}

TEST_F(KitchenWindow, AnIngredientIsMarkedMissingUntilTheCountHoldsAUnit) {
  langTexts.set(String(u"resources.turnip"), String(u"Turnip"), false);
  resource(u"turnip");
  resource(u"salt");
  Recipe &stew = recipe(u"stew", u"Stew");
  // "unknown" is not among the resources and gets no row, so salt stands at visible row 1 and not
  // 2.
  for (const Char *i : {u"turnip", u"unknown", u"salt"}) stew.ingredients.New() = i;
  know(u"stew");
  // An entry with amount 0 differs from no entry at all, which is turnip's state at first; both
  // have to count as missing.
  stock(u"salt", 0);
  guiKitchen.refresh();
  guiKitchen.activate();
  choose(u"stew");
  const CacheRef<Image> inStock(AssetIds::Image::mark_inStock), missing(AssetIds::Image::ingredient_outOfStock);
  // "salt" has no language text: its row shows its key.
  ASSERT_EQ(rowNames(guiKitchen.ingredientList), (std::vector<std::string>{"Turnip", "salt"}));
  EXPECT_EQ(guiKitchen.ingredientList.visToData(0)->image2.get(), missing.get());
  EXPECT_EQ(guiKitchen.ingredientList.visToData(1)->image2.get(), missing.get());
  // The mark follows the warehouse at the next update, with no refresh() and no new choice.
  stock(u"turnip", 1);
  gameGui.update();
  EXPECT_EQ(guiKitchen.ingredientList.visToData(0)->image2.get(), inStock.get());
  EXPECT_EQ(guiKitchen.ingredientList.visToData(1)->image2.get(), missing.get());
}

TEST_F(KitchenWindow, AddPutsAPositionOfTheRecipesKindOnTheMenuEachTime) {
  // Pairs a recipe's kind with the kind of position it makes: 1 gives 0, 2 gives 1 and 4 gives 6,
  // while a recipe of kind 3 makes none and its row stays unmarked.
  struct Case {
    Int kind;
    Int positionKind;  // -1: none
  } cases[] = {{1, 0}, {2, 1}, {4, 6}, {3, -1}};
  know(u"dish");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    tavernState.menuPositions.clear();
    Recipe &dish = recipe(u"dish", u"Dish", c.kind);
    // Clears what the case before may have set, so that the 1 checked below comes from this press.
    dish.onMenu = 0;
    guiKitchen.refresh();
    guiKitchen.activate();
    guiKitchen.recipeList.cursor = 0;
    call(guiKitchen, u"add");
    if (c.positionKind < 0) {
      EXPECT_EQ(tavernState.menuPositions.count(), 0);
      EXPECT_EQ(guiKitchen.recipeList.visToData(0)->image2.get(), nullptr);
      continue;
    }
    ASSERT_EQ(tavernState.menuPositions.count(), 1);
    EXPECT_EQ(tavernState.menuPositions[0].kind, c.positionKind);
    EXPECT_EQ(dish.onMenu, 1);
    // The rows were rebuilt with the mark.
    EXPECT_NE(guiKitchen.recipeList.visToData(0)->image2.get(), nullptr);
  }
  // Twice: two positions, and the service menu lists both.
  tavernState.menuPositions.clear();
  recipe(u"dish", u"Dish", 1);
  guiKitchen.refresh();
  for (Int i = 0; i < 2; ++i) {
    // Adding rebuilds the rows, so the cursor is set again before the second press instead of
    // relying on it to survive.
    guiKitchen.recipeList.cursor = 0;
    call(guiKitchen, u"add");
  }
  EXPECT_EQ(tavernState.menuPositions.count(), 2);
  EXPECT_EQ(guiServiceMenu.list.visCount, 2);
  // Without a row under the cursor nothing is added.
  guiKitchen.recipeList.cursor = -1;
  call(guiKitchen, u"add");
  EXPECT_EQ(tavernState.menuPositions.count(), 2);
}

// The price list ---------------------------------------------------------------------------------

class InnMenuWindow : public RoomTest::RoomWindows {
 protected:
  // The running research is global. It is kept in research_ and replaced by an empty one, so that
  // no timer from elsewhere disables the research button.
  void SetUp() override {
    RoomWindows::SetUp();
    research_ = marketResearch;
    marketResearch = MarketResearch();
    create({W::GUI_InnMenu, W::GUI_RecipeName, W::GUI_MapResearch, W::GUI_RecipePopularity});
  }
  void TearDown() override {
    // Restored before the base teardown, so that target no longer points at a menu position made
    // by this test.
    marketResearch = research_;
    guiMapResearch.positionId.zero();
    // The choice and the tab outlive the window, so both are reset for the next test to start on
    // the first tab with nothing chosen.
    guiInnMenu.selectedId = UID();
    guiInnMenu.tab = 0;
    RoomWindows::TearDown();
  }
  static MenuPosition &position(const Char *key, Int kind, Int price) {
    Recipe &r = recipe(key, key, kind == 1 ? 2 : 1);
    MenuPosition &p = tavernState.menuPositions.New();
    if (kind == 1) p.makeDrink(r);
    else p.makeFood(r);
    // Written after makeFood() or makeDrink(), so that the caller's kind stands: a bed, kind 2, is
    // made from an ordinary dish recipe and only then becomes a bed.
    p.kind = kind;
    p.price = price;
    return p;
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (Int v = 0; v < guiInnMenu.list.visCount; ++v) out.push_back(Text8(guiInnMenu.list.visToData(v)->key));
    return out;
  }
  // A click on the row of the key, through the frame's updates.
  void clickRow(const Char *key) {
    // Brings the layout up to date before a row's place on screen is asked for. With two rows of
    // the same key the first is clicked; with none nothing happens, so callers check selected()
    // where it matters.
    frame();
    for (Int v = 0; v < guiInnMenu.list.visCount; ++v)
      if (Equal(guiInnMenu.list.visToData(v)->key, key)) {
        clickThen(guiInnMenu.list.elementScreenRect(v).center(), [] { gameGui.update(); });
        return;
      }
  }
  Button &mr() { return guiInnMenu.get<Button>(u"mr", GO_BUTTON); }

  static bool researchShown() { return visible(guiMapResearch, u""); }
  static bool popularityShown() { return visible(guiRecipePopularity, u""); }

 private:
  MarketResearch research_;
};

TEST_F(InnMenuWindow, EachTabListsItsKindsOfPositions) {
  position(u"stew", 0, 10);
  position(u"ale", 1, 5);
  position(u"bed", 2, 20);
  position(u"bath", 5, 8);
  position(u"cards", 6, 3);
  guiInnMenu.open();
  EXPECT_EQ(rows(), std::vector<std::string>{"stew"});
  call(guiInnMenu, u"s_drink");
  EXPECT_EQ(rows(), std::vector<std::string>{"ale"});
  // The sleep tab gathers three kinds, 2, 5 and 6, while the other two tabs list one kind here.
  call(guiInnMenu, u"s_sleep");
  EXPECT_EQ(rows(), (std::vector<std::string>{"bed", "bath", "cards"}));
  // The tab outlives hiding.
  guiInnMenu.hide();
  guiInnMenu.open();
  EXPECT_EQ(guiInnMenu.tab, 2);
  EXPECT_EQ(rows().size(), 3u);
}

TEST_F(InnMenuWindow, TheSliderSetsTwoHundredthsOfItsRangeAndShowsThePriceItHolds) {
  Recipe &stew = recipe(u"stew", u"Stew");
  stew.tier = 1;
  stew.time = 0;
  // The details show this language text and not the recipe's own name.
  langTexts.set(String(u"recipe.stew"), String(u"Hearty stew"), false);
  MenuPosition &p = position(u"stew", 0, 10);
  guiInnMenu.open();
  Slider &slider = guiInnMenu.get<Slider>(u"p", GO_SLIDER);
  // Nothing chosen: the slider changes no price.
  slider.set(0.5f);
  EXPECT_EQ(p.price, 10);
  clickRow(u"stew");
  ASSERT_EQ(guiInnMenu.selected(), &p);
  EXPECT_EQ(text(guiInnMenu, u"name"), "Hearty stew");
  EXPECT_EQ(text(guiInnMenu, u"sug"), "Suggested:  " + std::to_string(stew.computePrice()));
  EXPECT_EQ(text(guiInnMenu, u"price"), "Price: 10");
  EXPECT_FLOAT_EQ(slider.value, 0.05f);
  // The price is the value times 200, cut to a whole number: 0.337 gives 67.4 and so 67. The other
  // way, a price of 10 puts the slider at 10 / 200 = 0.05.
  slider.set(0.337f);
  EXPECT_EQ(p.price, 67);
  EXPECT_EQ(text(guiInnMenu, u"price"), "Price: 67");
  // A price beyond the range shows the slider at its end; moving it caps the price.
  p.price = 250;
  // Showing a price must not write it back: the slider stops at 1.0, which stands for 200, yet the
  // price stays 250 until the slider is moved. Then 0.999 gives 199.8 and so 199.
  guiInnMenu.refresh();
  EXPECT_FLOAT_EQ(slider.value, 1.0f);
  EXPECT_EQ(text(guiInnMenu, u"price"), "Price: 250");
  slider.set(0.999f);
  EXPECT_EQ(p.price, 199);
  p.price = 0;
  guiInnMenu.refresh();
  EXPECT_FLOAT_EQ(slider.value, 0.0f);
}

TEST_F(InnMenuWindow, TheResearchButtonFollowsThePositionsStateAndAnyRunningResearch) {
  MenuPosition &stew = position(u"stew", 0, 10);
  MenuPosition &soup = position(u"soup", 0, 10);
  guiInnMenu.open();
  // State 0 offers a start, but only while no research runs, even one for another position. State
  // 1 is disabled, and state 2 can be viewed while another research goes on.
  struct Case {
    Int state;
    Flt running;  // hours left of any research
    const char *text;
    bool enabled;
    bool research, popularity;  // what a press opens
  } cases[] = {
      {0, 0, "Start", true, true, false},
      {0, 5, "Start", false, false, false},
      {1, 5, "In Progress", false, false, false},
      {2, 5, "View", true, false, true},
  };
  // The stew's own result, told apart from the soup's by its group.
  stew.results.New().group = u"Nobles";
  soup.results.New().group = u"Farmers";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text + std::to_string(c.running));
    // Both windows, the id and the list are emptied so that nothing left by the case before can
    // pass for the result of this press.
    guiMapResearch.hide();
    guiMapResearch.positionId.zero();
    guiRecipePopularity.hide();
    guiRecipePopularity.list.clearData();
    stew.researchState = c.state;
    marketResearch.timer = c.running;
    // The running research belongs to the soup, so a disabled "Start" on the stew comes from the
    // timer and not from the stew's own state.
    marketResearch.target = c.running > 0 ? &soup : nullptr;
    clickRow(u"stew");
    EXPECT_EQ(buttonText(guiInnMenu, u"mr"), c.text);
    EXPECT_EQ(!mr().isDisabled(), c.enabled);
    // The callback itself heeds the state, whatever the button shows.
    mr().call(false);
    frame();
    EXPECT_EQ(researchShown(), c.research);
    EXPECT_EQ(guiMapResearch.position() == &stew, c.research);
    EXPECT_EQ(popularityShown(), c.popularity);
    if (c.popularity) {
      ASSERT_EQ(guiRecipePopularity.list.visCount, 1);
      EXPECT_EQ(Text8(guiRecipePopularity.list.visToData(0)->group), "Nobles");
    }
  }
  // A research started from the prompt shows at the next refresh.
  stew.researchState = 0;
  marketResearch = MarketResearch();
  marketResearch.start(stew);
  guiInnMenu.refresh();
  EXPECT_EQ(buttonText(guiInnMenu, u"mr"), "In Progress");
}

TEST_F(InnMenuWindow, RemovingAPositionClearsTheChoiceItsResearchAndItsRecipesMark) {
  // Two positions share one recipe, because onMenu is a flag and not a count: it may drop to 0
  // only when the last position of the recipe goes.
  MenuPosition &first = position(u"stew", 0, 10);
  position(u"stew", 0, 12);
  position(u"pie", 0, 7);
  Recipe &stew = *scenario.recipes.find(String(u"stew"));
  ASSERT_EQ(stew.onMenu, 1);
  guiInnMenu.open();
  marketResearch.start(first);
  clickRow(u"stew");
  ASSERT_EQ(guiInnMenu.selected(), &first);
  call(guiInnMenu, u"remove");
  EXPECT_EQ(guiInnMenu.selected(), nullptr);
  // The research pointed at the removed position, so removal has to clear target or it would refer
  // to an element that is gone.
  EXPECT_EQ(marketResearch.target, nullptr);
  EXPECT_EQ(rows(), (std::vector<std::string>{"stew", "pie"}));
  // Another position of the recipe is still on the menu.
  EXPECT_EQ(stew.onMenu, 1);
  guiInnMenu.list.cursor = 0;
  call(guiInnMenu, u"remove");
  EXPECT_EQ(stew.onMenu, 0);
  EXPECT_EQ(rows(), std::vector<std::string>{"pie"});
  // Nothing under the cursor: nothing removed.
  guiInnMenu.list.cursor = -1;
  call(guiInnMenu, u"remove");
  EXPECT_EQ(tavernState.menuPositions.count(), 1);
}

TEST_F(InnMenuWindow, APositionRemovedElsewhereLeavesNoChoiceAndTheDetailsAsTheyWere) {
  MenuPosition &pie = position(u"pie", 0, 7);
  guiInnMenu.open();
  clickRow(u"pie");
  ASSERT_NE(guiInnMenu.selected(), nullptr);
  // The window keeps the position's id and looks it up, so selected() turns null after this. The
  // reference pie must not be used from here on.
  tavernState.menuPositions.removeElement(&pie, true);
  frame();
  gameGui.update();
  EXPECT_EQ(guiInnMenu.selected(), nullptr);
  EXPECT_EQ(guiInnMenu.list.visCount, 0);
  // Without a choice neither the slider nor the button may act: an applied 0.9 would show a price
  // of about 180 instead of the 7 shown last.
  guiInnMenu.get<Slider>(u"p", GO_SLIDER).set(0.9f);
  call(guiInnMenu, u"mr");
  EXPECT_EQ(text(guiInnMenu, u"price"), "Price: 7");
  EXPECT_FALSE(researchShown());
}

TEST_F(InnMenuWindow, ARoomsSleepServiceSwitchedOnShowsOnTheSleepTab) {
  // The hook is global. Clearing it first shows that installInnMenuHooks() sets it, not some
  // earlier test.
  tavernHooks.refreshInnMenu = nullptr;
  installInnMenuHooks();
  Room &r = room(1, 4);
  guiInnMenu.open();
  call(guiInnMenu, u"s_sleep");
  ASSERT_EQ(guiInnMenu.list.visCount, 0);
  RoomService *sleep = nullptr;
  for (RoomService &s : r.services)
    if (s.index == ServiceSleep) sleep = &s;
  ASSERT_NE(sleep, nullptr);
  // The test calls no refresh here: the row has to appear and vanish through the installed hook
  // alone.
  sleep->toggle(r);
  ASSERT_EQ(guiInnMenu.list.visCount, 1);
  EXPECT_EQ(guiInnMenu.list.visToData(0)->kind, ServiceSleep);
  sleep->toggle(r);
  EXPECT_EQ(guiInnMenu.list.visCount, 0);
  // Removed from the price list, the room's service is off as well.
  sleep->toggle(r);
  guiInnMenu.list.cursor = 0;
  // Removal works back on the room: the position leaves the tavern's room services and the service
  // itself is switched off.
  call(guiInnMenu, u"remove");
  EXPECT_EQ(tavernState.roomServices.count(), 0);
  EXPECT_EQ(sleep->enabled, 0);
  EXPECT_EQ(guiInnMenu.list.visCount, 0);
}

TEST_F(InnMenuWindow, TheNamingPromptNamesAKnownRecipeAndClosesEitherWay) {
  Recipe &pie = recipe(u"pie", u"");
  // The unknown key goes first, while the pie still has no custom name, so a name given to the
  // wrong recipe would be seen. Confirming it must not create a recipe either, hence the count of
  // 1 at the end.
  for (const Char *key : {u"nothing", u"pie"}) {
    guiRecipeName.open(String(key));
    ASSERT_TRUE(visible(guiRecipeName, u""));
    guiRecipeName.get<TextLine>(u"name", GO_TEXTLINE).set(String(u"Grandmother's pie"));
    call(guiRecipeName, u"yes");
    EXPECT_FALSE(visible(guiRecipeName, u""));
    if (Equal(String(key), u"nothing")) {
      EXPECT_FALSE(pie.customName.is());
    }
  }
  EXPECT_EQ(Text8(pie.customName), "Grandmother's pie");
  EXPECT_EQ(scenario.recipes.count(), 1);
}
}  // namespace
