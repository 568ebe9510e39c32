// The map's layer switches, the market research prompt and result, and the tavern summary
// panel, made from the game's archive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "game/base/modes.h"
#include "game/content/scenario.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/market_research.h"
#include "menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;
using W = GameWindowId;

// Presses the buttons of the map windows, or calls their handlers, and then reads the shared game
// state and what the windows show. The fixture zeroes modeMap's three layer flags and
// marketResearch before and after a test, since these are globals that would carry one test's
// result into the next. A MenuPosition goes from the tavern's menu to guiMapResearch, which starts
// the research, and later to guiRecipePopularity, which lists its results. Tests that call open()
// on either of these windows themselves call activate() first.
class MapResearchWindows : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the lines below would still run on a GUI that failed to open.
    if (HasFatalFailure()) return;
    modeMap.showRecipes = modeMap.showZones = modeMap.showObjects = 0;
    marketResearch.target = nullptr;
    marketResearch.timer = 0;
    create({W::GUI_TavernSummary, W::GUI_MapLists, W::GUI_MapResearch, W::GUI_RecipePopularity});
    gameGui.setTexts();
  }
  void TearDown() override {
    // The target points at a menu position, so it is dropped before the positions are cleared
    // below.
    marketResearch.target = nullptr;
    marketResearch.timer = 0;
    modeMap.showRecipes = modeMap.showZones = modeMap.showObjects = 0;
    guiMapResearch.positionId.zero();
    tavernState.menuPositions.clear();
    guiInnMenu.selectedId = UID();
    scenario.resources.clear();
    MenuWindows::TearDown();
  }
  // Adds a position to the tavern's own menu and returns that element, so a test's changes to it
  // are seen by the windows. The reference is good until menuPositions is cleared. The key "stew"
  // gives the name "stew stew".
  static MenuPosition &position(const Char *key) {
    MenuPosition &p = tavernState.menuPositions.New();
    p.key = key;
    p.name = String(key) + u" stew";
    return p;
  }
  // Reads the buttons in the order recipes, res, objects, which matches showRecipes, showZones and
  // showObjects. So {true, false, false} means that the recipes layer alone is on.
  static std::vector<bool> buttonsOn() {
    std::vector<bool> on;
    for (const Char *name : {u"recipes", u"res", u"objects"})
      on.push_back(guiMapLists.get<Button>(name, GO_BUTTON).on != 0);
    return on;
  }
};

TEST_F(MapResearchWindows, EachLayerButtonFlipsItsOwnFlagAndABackAndForthLeavesItOff) {
  guiMapLists.show();
  press(guiMapLists.get(u"recipes", GO_BUTTON));
  EXPECT_EQ(modeMap.showRecipes, 1);
  EXPECT_EQ(buttonsOn(), (std::vector<bool>{true, false, false}));
  press(guiMapLists.get(u"res", GO_BUTTON));
  EXPECT_EQ(modeMap.showZones, 1);
  EXPECT_EQ(modeMap.showObjects, 0);
  // The second press turns recipes off while the zones layer, switched on in between, stays on:
  // the layers do not exclude each other.
  press(guiMapLists.get(u"recipes", GO_BUTTON));
  EXPECT_EQ(modeMap.showRecipes, 0);
  EXPECT_EQ(buttonsOn(), (std::vector<bool>{false, true, false}));
  // Away from the map and back: the buttons show the flags as they were left.
  gameGui.hideAll();
  modeMap.showObjects = 1;
  guiMapLists.show();
  // showObjects was set without a press, so the buttons have to be brought in line with the flags.
  guiMapLists.refresh();
  EXPECT_EQ(buttonsOn(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(modeMap.showZones, 1);
}

TEST_F(MapResearchWindows, StartingAResearchClosesThePromptAndRunsOnThePosition) {
  MenuPosition &stew = position(u"stew");
  stew.icon.set(AssetIds::Image::mark_starFull);
  guiMapResearch.activate();
  guiMapResearch.open(&stew);
  EXPECT_EQ(text(guiMapResearch, u"name"), Text8(recipeDisplayName(stew)));
  EXPECT_EQ(guiMapResearch.get<GuiImage>(u"icon", GO_IMAGE).image.id(), AssetIds::Image::mark_starFull);
  // Without a position the prompt stays as it was.
  guiMapResearch.open(nullptr);
  EXPECT_EQ(guiMapResearch.position(), &stew);
  press(guiMapResearch.get(u"res", GO_BUTTON));
  EXPECT_FALSE(visible(guiMapResearch, u""));
  EXPECT_EQ(stew.researchState, 1);
  EXPECT_EQ(marketResearch.target, &stew);
  EXPECT_FLOAT_EQ(marketResearch.timer, 12.0f);
}

TEST_F(MapResearchWindows, APositionTakenOffTheMenuStartsNoResearch) {
  MenuPosition &stew = position(u"stew");
  guiMapResearch.activate();
  guiMapResearch.open(&stew);
  // From here on `stew` refers to a removed element and must not be used. The ale added next gives
  // the menu another position, which would show a research started on the wrong one.
  tavernState.menuPositions.clear();
  position(u"ale");
  press(guiMapResearch.get(u"res", GO_BUTTON));
  EXPECT_FALSE(visible(guiMapResearch, u""));
  EXPECT_EQ(marketResearch.target, nullptr);
  EXPECT_EQ(tavernState.menuPositions[0].researchState, 0);
}

TEST_F(MapResearchWindows, TheResultListsEachGroupsViewsAndSurvivesThePositionLeaving) {
  MenuPosition &stew = position(u"stew");
  guiRecipePopularity.activate();
  guiRecipePopularity.open(&stew);
  // No rows: an empty list with its headers.
  const _List &list = guiRecipePopularity.list;
  EXPECT_EQ(list.absCount, 0);
  ASSERT_EQ(list.columnCount(), 5);
  std::vector<std::string> headers;
  for (Int i = 0; i < 5; ++i) headers.push_back(Text8(list.column(i).text));
  EXPECT_EQ(headers, (std::vector<std::string>{"Name", "", "Popularity", "", "Price"}));
  EXPECT_EQ(text(guiRecipePopularity, u"test"), "");

  for (const Char *group : {u"Nobles", u"Farmers"}) {
    Opinions &o = stew.results.New();
    o.group = group;
    o.popularityText = u"high";
    o.priceText = u"low";
  }
  // Opening again fills the list from the results added since the first open, in the order they
  // were added, so row 1 is Farmers.
  guiRecipePopularity.open(&stew);
  ASSERT_EQ(list.visCount, 2);
  EXPECT_EQ(Text8(guiRecipePopularity.list.visToData(1)->group), "Farmers");
  // The position leaves the menu while the result is open: the rows are the window's own.
  tavernState.menuPositions.clear();
  frame();
  EXPECT_EQ(Text8(guiRecipePopularity.list.visToData(0)->popularityText), "high");
  Button &close = guiRecipePopularity.get<Window>(u"", GO_WINDOW).buttons[2];
  // Comparing the callback first makes sure that index 2 is the close button before it is called.
  EXPECT_EQ(close.func_, &closeWindowCallback);
  close.call(false);
  frame();
  EXPECT_FALSE(visible(guiRecipePopularity, u""));
}

TEST_F(MapResearchWindows, TheGamesOpenersShowThePriceListTheRecipeBookAndTheResearchOfAPosition) {
  create({W::GUI_InnMenu, W::GUI_Kitchen});
  gameGui.hideAll();
  guiTavernSummary.show();
  press(guiTavernSummary.get(u"menu", GO_BUTTON));
  EXPECT_TRUE(visible(guiInnMenu, u""));
  EXPECT_FALSE(visible(guiKitchen, u""));
  press(guiTavernSummary.get(u"cook", GO_BUTTON));
  EXPECT_TRUE(visible(guiKitchen, u""));
  MenuPosition &stew = position(u"stew");
  // The price list keeps its choice as an id, so the position needs one of its own before
  // selectedId can name it.
  stew.id.makeNew();
  EXPECT_FALSE(visible(guiMapResearch, u""));
  // The price list's research button on the chosen position: the prompt, then the result.
  guiInnMenu.selectedId = stew.id;
  GUI_InnMenu::onResearch(&guiInnMenu);
  EXPECT_TRUE(visible(guiMapResearch, u""));
  EXPECT_TRUE(guiMapResearch.position() == &stew);
  EXPECT_FALSE(visible(guiRecipePopularity, u""));
  // With state 2 the same handler opens the result; with a new position's state it opened the
  // prompt.
  stew.researchState = 2;
  GUI_InnMenu::onResearch(&guiInnMenu);
  EXPECT_TRUE(visible(guiRecipePopularity, u""));
}

TEST_F(MapResearchWindows, TheSummaryPanelsButtonsOpenTheirWindows) {
  create({W::GUI_Warehouse, W::GUI_InnMenu, W::GUI_Kitchen, W::GUI_Concessions, W::GUI_Gossips});
  gameGui.hideAll();
  // One resource gives the stock count something to find; without it the check on entries below
  // could not tell a count from none.
  scenario.resources.getOrCreate(String(u"ale"))->key = u"ale";
  EXPECT_FALSE(visible(guiTavernSummary, u""));
  guiTavernSummary.show();
  struct Opened {
    const Char *button;
    GuiObjs *window;
    const Char *root;
  };
  const Opened cases[] = {{u"res", &guiWarehouse, u"res"},  {u"menu", &guiInnMenu, u""},
                          {u"cook", &guiKitchen, u""},      {u"tavern", &guiConcessions, u""},
                          {u"gossips", &guiGossips, u"bg"}};
  // Names the visible windows by their buttons, in table order, so one comparison shows that the
  // right window opened and that no other in the table did.
  auto shown = [&] {
    std::vector<std::string> out;
    for (const Opened &c : cases)
      if (visible(*c.window, c.root)) out.push_back(Text8(String(c.button)));
    return out;
  };
  for (const Opened &c : cases) {
    SCOPED_TRACE(Text8(String(c.button)));
    for (const Opened &o : cases) o.window->hide();
    // Emptied each round, so that entries found after the press come from that press and not from
    // an earlier one.
    guiWarehouse.entries.clear();
    press(guiTavernSummary.get(c.button, GO_BUTTON));
    EXPECT_EQ(shown(), std::vector<std::string>{Text8(String(c.button))});
    // The stock is counted again for the warehouse and the recipe book only.
    const String b(c.button);
    const bool counted = b == u"res" || b == u"cook";
    EXPECT_EQ(guiWarehouse.entries.count() > 0, counted);
  }
  // The worker list is not made here: its button opens nothing.
  for (const Opened &o : cases) o.window->hide();
  press(guiTavernSummary.get(u"wrks", GO_BUTTON));
  EXPECT_EQ(shown(), std::vector<std::string>{});
  // The column lies inside the panel, which stays at the right screen edge.
  const Rect &panel = guiTavernSummary.get(u"", GO_IMAGE).rect_;
  EXPECT_FLOAT_EQ(panel.max.x, D.half.x - 0.02f);
  const Rect &res = guiTavernSummary.get(u"res", GO_BUTTON).rect_;
  EXPECT_FLOAT_EQ(res.min.x, panel.min.x + 0.135f);
  guiTavernSummary.hideBackground();
  // Hiding the background takes away the root but leaves the buttons standing, which the next line
  // checks on one of them.
  EXPECT_FALSE(visible(guiTavernSummary, u""));
  EXPECT_TRUE(visible(guiTavernSummary, u"res", GO_BUTTON));
}
}  // namespace
