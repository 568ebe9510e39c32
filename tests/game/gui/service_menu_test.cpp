// The service menu and the recipe chooser made from the game's archive: prices from the slider,
// removing positions, adding through the chooser, the search, and the ingredient tooltips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "game/objects/display_lookups.h"
#include "game/world/map/market_research.h"
#include "room_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;

// The helpers work on the global tavern state and the global windows and hold nothing of their
// own, so they are static. Both windows are made because the menu's "add" opens the chooser.
class ServiceMenu : public RoomTest::RoomWindows {
 protected:
  void SetUp() override {
    RoomWindows::SetUp();
    create({W::GUI_ServiceMenu, W::GUI_SelectRecipe});
  }
  // Adds a position straight to the tavern's list, past the chooser. The price is written after
  // makeFood so that the given one stands. The tests call rebuild afterwards to get the rows.
  static MenuPosition &onMenu(Recipe &r, Int price) {
    MenuPosition &p = tavernState.menuPositions.New();
    p.makeFood(r);
    p.price = price;
    return p;
  }
  static void know(const Char *key) { tavernState.knownRecipes.known.New() = key; }
  // The cursor is written directly, so the details are refreshed by hand to make the name, the
  // price and the slider those of the row.
  static void select(Ko::List<MenuPosition> &list, Int row) {
    list.cursor = row;
    guiServiceMenu.refreshDetails();
  }
  // Goes through the visible rows and maps each to its data, so the result shows both the order
  // and what the search has left in.
  static std::vector<std::string> chooserRows() {
    std::vector<std::string> out;
    for (Int v = 0; v < guiSelectRecipe.list.visCount; ++v)
      out.push_back(Text8(static_cast<const ListElm *>(guiSelectRecipe.list.visToData(v))->text));
    return out;
  }
  // Null where no picture is shown. The tests compare pointers, so a match means the very same
  // icon object.
  static Image *image(GuiObjs &w, const Char *name) { return w.get<GuiImage>(name, GO_IMAGE).image.get(); }
};

TEST_F(ServiceMenu, TheSliderPricesFromHalfToOneAndAHalfTimesTheReferenceAndTheMoodFollows) {
  MenuPosition &p = onMenu(recipe(u"stew", u"Stew"), 12);
  guiServiceMenu.show();
  guiServiceMenu.rebuild();
  select(guiServiceMenu.list, 0);
  Slider &slider = guiServiceMenu.get<Slider>(u"chngPrice", GO_SLIDER);
  // The numbers fit price = reference * (0.5 + slider) with a reference of 10, so a price of 12
  // gives 12 / 10 - 0.5 = 0.7. The mood is 30 - 50 * slider, here -5.
  EXPECT_NEAR(slider.value, 0.7f, 1e-6f);
  EXPECT_EQ(image(guiServiceMenu, u"priceMood"), moodIcon(30 - 50 * 0.7f).get());
  EXPECT_EQ(text(guiServiceMenu, u"price"), "12");
  struct Case {
    Flt slider;
    Int price;
  } cases[] = {{0, 5}, {0.5f, 10}, {1, 15}};
  for (const Case &c : cases) {
    slider.set(c.slider);
    EXPECT_EQ(p.price, c.price) << c.slider;
    EXPECT_EQ(text(guiServiceMenu, u"price"), std::to_string(c.price));
    EXPECT_EQ(image(guiServiceMenu, u"priceMood"), moodIcon(30 - 50 * c.slider).get());
    EXPECT_EQ(p.priceState, 3);
  }
  // The bonus margin raises the reference.
  tavernState.bonusFoodMargin = 10;
  // The loop left the slider at 1, so this is a real move. The middle gives the reference itself,
  // now 10 + 10 = 20.
  slider.set(0.5f);
  EXPECT_EQ(p.price, 20);
  // Without a reference price the slider rests in the middle.
  tavernState.bonusFoodMargin = 0;
  // With the margin and the recipe's own price both at 0, there is no reference to measure the
  // position's 20 against. The mood is then that of the middle, 30 - 50 * 0.5 = 5.
  scenario.recipes.find(String(u"stew"))->price = 0;
  guiServiceMenu.refreshDetails();
  EXPECT_FLOAT_EQ(slider.value, 0.5f);
  EXPECT_EQ(image(guiServiceMenu, u"priceMood"), moodIcon(5).get());
}

TEST_F(ServiceMenu, RemovingTheOnlyPositionEmptiesTheListAndHidesThePrice) {
  Recipe &stew = recipe(u"stew", u"Stew");
  marketResearch.start(onMenu(stew, 10));
  // The count has to be 1 first, or the 0 after the removal would prove nothing.
  ASSERT_EQ(stew.onMenu, 1);
  guiServiceMenu.show();
  guiServiceMenu.rebuild();
  select(guiServiceMenu.list, 0);
  ASSERT_TRUE(guiServiceMenu.get(u"chngPrice", GO_SLIDER).visible);
  call(guiServiceMenu, u"remove");
  EXPECT_EQ(tavernState.menuPositions.count(), 0);
  EXPECT_EQ(guiServiceMenu.list.visCount, 0);
  EXPECT_EQ(guiServiceMenu.selected(), nullptr);
  EXPECT_EQ(stew.onMenu, 0);
  EXPECT_EQ(marketResearch.target, nullptr);  // its research ends with it
  EXPECT_EQ(text(guiServiceMenu, u"name"), "");
  EXPECT_EQ(image(guiServiceMenu, u"icon"), nullptr);
  // Without a selection the name and icon are blanked in place, while the three price controls are
  // hidden.
  EXPECT_FALSE(guiServiceMenu.get(u"price", GO_TEXT).visible);
  EXPECT_FALSE(guiServiceMenu.get(u"chngPrice", GO_SLIDER).visible);
  EXPECT_FALSE(guiServiceMenu.get(u"priceMood", GO_IMAGE).visible);
}

TEST_F(ServiceMenu, AddingThroughTheChooserKeepsTheMenusSelectionAndTicksTheRecipe) {
  onMenu(recipe(u"stew", u"Stew"), 10);
  onMenu(recipe(u"soup", u"Soup"), 10);
  // The 2 makes it a drink, which the new position's kind shows later. Only this recipe is made
  // known, so stew and soup, though on the menu, get no row in the chooser.
  recipe(u"ale", u"Pale Ale", 2);
  know(u"ale");
  guiServiceMenu.show();
  guiServiceMenu.rebuild();
  // Row 1 and not 0, so that a cursor reset to the top by the adding would be noticed.
  select(guiServiceMenu.list, 1);
  call(guiServiceMenu, u"add");
  EXPECT_TRUE(visible(guiSelectRecipe, u"bg"));
  EXPECT_TRUE(visible(guiServiceMenu, u"bg"));
  ASSERT_EQ(chooserRows(), std::vector<std::string>{"Pale Ale"});
  EXPECT_EQ(static_cast<const ListElm *>(guiSelectRecipe.list.visToData(0))->image2.get(), nullptr);
  guiSelectRecipe.list.cursor = 0;
  guiSelectRecipe.refreshDetails();
  call(guiSelectRecipe, u"add");
  EXPECT_FALSE(visible(guiSelectRecipe, u"bg"));
  ASSERT_EQ(tavernState.menuPositions.count(), 3);
  EXPECT_EQ(tavernState.menuPositions[2].kind, 1);  // a drink
  EXPECT_EQ(tavernState.menuPositions[2].price, 10);
  EXPECT_EQ(guiServiceMenu.list.visCount, 3);
  EXPECT_EQ(guiServiceMenu.list.cursor, 1);
  // The tick is there when the chooser opens again.
  call(guiServiceMenu, u"add");
  const CacheRef<Image> tick(AssetIds::Image::world_neededIcon);
  EXPECT_EQ(static_cast<const ListElm *>(guiSelectRecipe.list.visToData(0))->image2.get(), tick.get());

  // A recipe on the menu already adds nothing and the chooser stays open.
  guiSelectRecipe.list.cursor = 0;
  call(guiSelectRecipe, u"add");
  EXPECT_EQ(tavernState.menuPositions.count(), 3);
  EXPECT_TRUE(visible(guiSelectRecipe, u"bg"));
  // "return" leaves the menu alone on the screen, its selection kept.
  call(guiSelectRecipe, u"return");
  EXPECT_FALSE(visible(guiSelectRecipe, u"bg"));
  EXPECT_TRUE(visible(guiServiceMenu, u"bg"));
  EXPECT_EQ(guiServiceMenu.list.cursor, 1);
}

TEST_F(ServiceMenu, TheSearchFindsTheTextAnywhereInTheNameWhateverItsCase) {
  // "Lager" does not contain "ale", "Pale Ale" has it inside a word and "ALE OF KINGS" has it in
  // capitals. They are added out of key order, so that the sorting to kings, lager, pale can be
  // seen.
  for (const auto &r : {std::pair{u"lager", u"Lager"}, {u"pale", u"Pale Ale"}, {u"kings", u"ALE OF KINGS"}}) {
    recipe(r.first, r.second, 2);
    know(r.first);
  }
  know(u"gone");  // known, but not in the catalogue: no row
  guiSelectRecipe.show();
  guiSelectRecipe.rebuild();
  // Sorted by key.
  EXPECT_EQ(chooserRows(), (std::vector<std::string>{"ALE OF KINGS", "Lager", "Pale Ale"}));
  // Setting the text is enough: the next frame filters the rows, with no rebuild called.
  guiSelectRecipe.get<TextLine>(u"search", GO_TEXTLINE).set(String(u"ale"));
  frame();
  EXPECT_EQ(chooserRows(), (std::vector<std::string>{"ALE OF KINGS", "Pale Ale"}));
  guiSelectRecipe.get<TextLine>(u"search", GO_TEXTLINE).set(String());
  frame();
  EXPECT_EQ(chooserRows().size(), 3u);
}

TEST_F(ServiceMenu, TheIngredientTooltipsNameTheStockInEachWindowsWay) {
  langTexts.set(String(u"gui.LTstock"), String(u"Stock"), false);
  langTexts.set(String(u"resources.turnip"), String(u"Turnip"), false);
  langTexts.set(String(u"resources.salt"), String(u"Salt"), false);
  resource(u"turnip");
  resource(u"salt");
  Recipe &stew = recipe(u"stew", u"Stew");
  // The place in the list picks the control: turnip goes to i1, missing to i2 and salt to i3. No
  // resource is made for missing.
  for (const Char *i : {u"turnip", u"missing", u"salt"}) stew.ingredients.New() = i;
  // Salt gets no entry here and is read as 0.
  RoomTest::Stock["turnip"] = 3;
  onMenu(stew, 10);
  know(u"stew");
  guiServiceMenu.rebuild();
  select(guiServiceMenu.list, 0);
  // The menu writes a colon after the stock word; the chooser, checked below, does not.
  EXPECT_EQ(Text8(guiServiceMenu.get(u"i1", GO_IMAGE).desc), "Turnip | Stock: 3");
  // An ingredient the resources lack keeps its place empty; an empty stock is marked.
  EXPECT_EQ(image(guiServiceMenu, u"i2"), nullptr);
  EXPECT_EQ(Text8(guiServiceMenu.get(u"i3", GO_IMAGE).desc), "Salt | Stock: 0");
  EXPECT_EQ(image(guiServiceMenu, u"ic1"), nullptr);
  EXPECT_NE(image(guiServiceMenu, u"ic3"), nullptr);

  guiSelectRecipe.rebuild();
  guiSelectRecipe.list.cursor = 0;
  guiSelectRecipe.refreshDetails();
  EXPECT_EQ(Text8(guiSelectRecipe.get(u"i1", GO_IMAGE).desc), "Turnip | Stock 3");
  EXPECT_NE(image(guiSelectRecipe, u"ic3"), nullptr);
  // Out of stock, so the row warns.
  EXPECT_NE(static_cast<const ListElm *>(guiSelectRecipe.list.visToData(0))->image3.get(), nullptr);
}
}  // namespace
