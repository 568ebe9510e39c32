/*
 * Drives the window manager through its table of windows: creating, laying out, updating, showing,
 * hiding and finding them by name. Tests about order or membership replace the table's function
 * pointers with recorders that append to one shared list; the others load small windows from a few
 * lines of text and look at their visibility or position. A window joins the texts, update and
 * layout passes only once it is marked as created, so some tests run createAll first and others
 * set the mark by hand. The screen size is fixed for the length of each test.
 */
#include "game/gui/game_gui.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/gui/controls/window.h"
#include "game/base/mode.h"
#include "gui_test_support.h"

namespace {
using namespace Ko;
using GuiTest::Load;
using GuiTest::NameOf;

// One list for all recorders, so the order between different kinds of call can be compared too.
std::vector<std::string> calls;
void RecordCreate(GuiObjs &w) { calls.push_back("create " + NameOf(w)); }
void RecordLayout(GuiObjs &w) { calls.push_back("layout " + NameOf(w)); }
// Writes the bare name without a prefix. It also stands in for the texts pass in the last test,
// where the two calls look the same.
void RecordUpdate(GuiObjs &w) { calls.push_back(NameOf(w)); }

// Fixes the half size of the screen at 16:9, so expected positions do not depend on the display of
// the machine, and puts the old value back before the base class cleans up.
class Manager : public GuiTest::Windows {
 protected:
  void SetUp() override {
    Windows::SetUp();
    calls.clear();
    half_ = D.half;
    D.half = Vec2(16.0f / 9, 1);
  }
  void TearDown() override {
    D.half = half_;
    Windows::TearDown();
  }
  // y grows upwards, so the top edge is the rect's maximum y.
  static Vec2 LeftTop(GuiObjs &w, const Char *name, Byte kind = GO_WINDOW) {
    const Rect &r = w.get(name, kind).rect_;
    return Vec2(r.min.x, r.max.y);
  }
  Vec2 half_;
};

TEST_F(Manager, CreateAllRunsTheCreatesInTheirOrderThenLaysOut) {
  // Windows outside the expected lists get the recorders too, so a create or layout call too many
  // shows up as an extra entry.
  for (GameWindow &w : gameWindows) {
    w.create = RecordCreate;
    w.layout = RecordLayout;
  }
  gameGui.createAll();
  std::vector<std::string> expected;
  for (const char *name :
       {"GUI_Notifications", "GUI_BuildLand", "GUI_BuildRoof", "GUI_BuildDoors", "GUI_BuildTabs", "GUI_BuildMode",
        "GUI_BuildSurfaces", "GUI_Decorate", "GUI_Market", "GUI_LocationTrade", "GUI_LocationAbout",
        "GUI_TavernSummary", "GUI_MapLists", "GUI_BuildItems", "GUI_Upgrades", "GUI_Warehouse", "GUI_Recipes",
        "GUI_StorageList", "GUI_ResidentInfo", "GUI_NewDayPage1", "GUI_NewDayPage2", "GUI_NewDayPage3",
        "GUI_NewDayPage4", "GUI_NewDaySales", "GUI_InnMenu", "GUI_MapResearch", "GUI_RecipePopularity", "GUI_Media",
        "GUI_MenuPanel", "GUI_Credits", "GUI_WorkerList", "GUI_OrdersGroups", "GUI_Orders", "GUI_DevOrders",
        "GUI_Options", "GUI_Professions", "GUI_ShoppingList", "GUI_Transport", "GUI_Advert", "GUI_SendWorker",
        "GUI_SendToPhysician", "GUI_RentRoom", "GUI_TradeRoad", "GUI_Room", "GUI_Object", "GUI_Stains", "GUI_Worker",
        "GUI_Guest", "GUI_Kitchen", "GUI_ServiceMenu", "GUI_SleepRoom", "GUI_Gambling", "GUI_SelectRecipe",
        "GUI_StorageSettings", "GUI_QuestList", "GUI_Gossips", "GUI_QuestAdventurer", "GUI_QuestLog", "GUI_DiceBoard",
        "GUI_Stats", "GUI_SocialGroups", "GUI_HireOffers", "GUI_WorkerHire", "GUI_GuestList", "GUI_Concessions",
        "GUI_DevCheats", "GUI_DevResources", "GUI_DevProps", "GUI_JournalQuests", "GUI_JournalInnkeeper",
        "GUI_JournalGuide", "GUI_DevVariables", "GUI_JournalTaverns", "GUI_FireWorker", "GUI_Bank", "GUI_DevTasks",
        "GUI_DevScript", "GUI_DevGuestLikes", "GUI_Residents", "GUI_DevLog", "GUI_SideMenu", "GUI_Hud",
        "GUI_TipPages", "Window_Conversation", "Window_ConversationEvent", "GUI_Tip", "GUI_RecipeName",
        "GUI_MainMenu", "GUI_GameMenu", "GUI_Darts", "GUI_WorkerOffer", "GUI_PersuasionWheel", "GUI_PersuasionCards",
        "GUI_MinigameExit", "GUI_DevTavern", "GUI_TavernList", "GUI_LevelUp"})
    expected.push_back(std::string("create ") + name);
  // The windows that lay themselves out, in the layout pass's order.
  for (const char *name : {"GUI_Hud", "GUI_SideMenu", "GUI_Guest", "GUI_Warehouse", "GUI_LocationTrade", "GUI_Room",
                           "GUI_Object", "GUI_OrdersGroups", "GUI_Orders", "GUI_NewDayPage1", "GUI_NewDayPage2",
                           "GUI_NewDayPage3", "GUI_NewDayPage4"})
    expected.push_back(std::string("layout ") + name);
  // Comparing the whole list checks membership, order, duplicates and that the last create comes
  // before the first layout.
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(gameGui.created, 1);
  // The start-up's own windows and the menu state's are not among them.
  for (GameWindowId id : {GameWindowId::GUI_Alert, GameWindowId::GUI_SaveLoad, GameWindowId::GUI_Scenarios,
                          GameWindowId::GUI_StartingItems, GameWindowId::GUI_SandboxSetup, GameWindowId::GUI_EndGameMenu})
    EXPECT_EQ(gameWindow(id).created, 0) << NameOf(*gameWindow(id).window);
}

// Loads its window with a box named "bg" in the middle of the screen.
void LoadBox(GuiObjs &w) { ASSERT_TRUE(Load(w, "Window bg rect=-0.2,-0.2,0.2,0.2\n")); }

TEST_F(Manager, TheLayoutPassPlacesTheDockedWindowsByTheScreenEdgesOnlyOnceCreated) {
  struct Case {
    GameWindowId window;
    Vec2 fromRightTop;  // of the left-top corner from (W, H); x from -W where fromLeft
    Bool fromLeft;
  };
  // With a half size of (16/9, 1) the decorate box has its left-top corner at (1.778 - 1.1, 1 -
  // 0.4) = (0.678, 0.6). The conversation is measured from the left edge: (-1.778 + 1.66, 1 -
  // 0.15) = (-0.118, 0.85).
  const Case cases[] = {{GameWindowId::GUI_Decorate, Vec2(-1.1f, -0.4f), false},
                        {GameWindowId::GUI_GuestList, Vec2(-1.1f, -0.4f), false},
                        {GameWindowId::GUI_Gambling, Vec2(-1.1f, -0.8f), false},
                        {GameWindowId::GUI_TipPages, Vec2(-0.9f, -0.3f), false},
                        {GameWindowId::Window_Conversation, Vec2(1.66f, -0.15f), true}};
  // createAll then loads the boxes through this function and marks their windows as created, which
  // the loads in the next line do not do.
  for (const Case &c : cases) gameWindow(c.window).create = LoadBox;
  for (const Case &c : cases) LoadBox(*gameWindow(c.window).window);
  // A display change before createAll moves nothing.
  gameGui.relayout();
  for (const Case &c : cases) EXPECT_EQ(LeftTop(*gameWindow(c.window).window, u"bg"), Vec2(-0.2f, 0.2f));

  gameGui.createAll();
  // The second size plays a change of display to 4:3; the decorate box moves to x = 1.333 - 1.1 =
  // 0.233.
  for (Vec2 half : {Vec2(16.0f / 9, 1), Vec2(4.0f / 3, 1)}) {
    D.half = half;
    gameGui.relayout();
    // The place has to follow from the screen alone. A layout that shifted a window from where it
    // stands would move it again on the second call.
    gameGui.relayout();  // twice: the same place
    for (const Case &c : cases) {
      SCOPED_TRACE(NameOf(*gameWindow(c.window).window));
      Vec2 at = LeftTop(*gameWindow(c.window).window, u"bg");
      EXPECT_FLOAT_EQ(at.x, (c.fromLeft ? -half.x : half.x) + c.fromRightTop.x);
      EXPECT_FLOAT_EQ(at.y, half.y + c.fromRightTop.y);
    }
  }
}

TEST_F(Manager, IsWindowOpenFollowsItsRootWindowWhateverTheLetterCase) {
  ASSERT_TRUE(Load(guiWarehouse, "Window res\nWindow bg\n"));
  ASSERT_TRUE(Load(guiJournalTaverns, "Window \"\"\n"));
  guiWarehouse.hide();
  guiJournalTaverns.hide();
  // "bg" is a window of the warehouse but not its root, so showing it does not count as open; the
  // root is "res".
  guiWarehouse.get(u"bg", GO_WINDOW).show();
  EXPECT_FALSE(gameGui.isWindowOpen(u"warehouse"));
  guiWarehouse.get(u"res", GO_WINDOW).show();
  for (const Char *name : {u"warehouse", u"WAREHOUSE", u"WareHouse"}) EXPECT_TRUE(gameGui.isWindowOpen(name));
  EXPECT_FALSE(gameGui.isWindowOpen(u"journalTavern"));
  guiJournalTaverns.show();
  // The script's name is in the singular although the window's object is in the plural, so the
  // name cannot be derived from the object.
  EXPECT_TRUE(gameGui.isWindowOpen(u"journalTavern"));
  // Names the table does not list, and windows never loaded.
  for (const Char *name : {u"warehouses", u"", u"journal", u"bank"}) EXPECT_FALSE(gameGui.isWindowOpen(name));
}

TEST_F(Manager, AWindowIsFoundByItsClassNameWhateverTheLetterCase) {
  struct Case {
    const Char *name;
    std::optional<GameWindowId> found;
  };
  // The match is on the whole name: the start of a name fails, and so does a name with a trailing
  // space. "Window_Conversation" must not be taken for the longer name that begins with it.
  const Case cases[] = {
      {u"GUI_SideMenu", GameWindowId::GUI_SideMenu},
      {u"gui_sidemenu", GameWindowId::GUI_SideMenu},
      {u"GUI_BUILDMODE", GameWindowId::GUI_BuildMode},
      {u"gui_decorate", GameWindowId::GUI_Decorate},
      // One name is the start of another.
      {u"Window_Conversation", GameWindowId::Window_Conversation},
      {u"window_conversationEVENT", GameWindowId::Window_ConversationEvent},
      {u"GUI_Side", std::nullopt},
      {u"GUI_SideMenu ", std::nullopt},
      {u"", std::nullopt},
      // The scripts' names and the editor's rows are not class names of the game's windows.
      {u"warehouse", std::nullopt},
      {u"GUI_EditorMap", std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(findGameWindowId(c.name), c.found) << String8(String(c.name))();
  // A null name is allowed and finds nothing.
  EXPECT_EQ(findGameWindowId(nullptr), std::nullopt);
  // A round trip over the table: row i must have id i. A row out of the enum's order, or a name
  // entered twice, fails here.
  for (Int i = 0; i < GameWindowCount; ++i) EXPECT_EQ(findGameWindowId(gameWindows[i].name), GameWindowId(i)) << i;
}

TEST_F(Manager, ShowHideAndFadeByNameReachOnlyACreatedWindowInAnyLetterCase) {
  GameWindow &side = gameWindow(GameWindowId::GUI_SideMenu);
  GameWindow &tip = gameWindow(GameWindowId::GUI_Tip);
  LoadBox(*side.window);
  LoadBox(*tip.window);
  const auto shown = [](GameWindow &w) { return Bool(w.window->get(u"bg", GO_WINDOW).visible); };
  // Marked as created by hand, while the tip further down is loaded but left unmarked. That mark
  // is the difference the two halves of the test compare.
  side.created = 1;

  EXPECT_TRUE(gameGui.hideWindow(u"gui_sidemenu"));
  EXPECT_FALSE(shown(side));
  showGameWindow(u"GUI_SIDEMENU");
  EXPECT_TRUE(shown(side));
  EXPECT_TRUE(gameGui.hideWindow(u"GUI_SideMenu"));
  showCreatedWindow(u"Gui_SideMenu");
  EXPECT_TRUE(shown(side));
  gameGui.hideWindow(u"GUI_SideMenu");
  fadeGameWindow(u"gui_SideMenu", true);
  EXPECT_TRUE(shown(side));
  fadeGameWindow(u"GUI_SIDEMENU", false);
  const GuiObj &bg = side.window->get(u"bg", GO_WINDOW);
  // The fade out may have hidden the box at once or may still be running; either counts as fading
  // out.
  EXPECT_TRUE(!bg.visible || bg.fading() == GUI_FADE_OUT);
  // The return value tells whether the name was known: one letter too many gives false.
  EXPECT_FALSE(gameGui.hideWindow(u"GUI_SideMenus"));

  // A window not created is hidden by name but neither shown nor faded in.
  tip.window->hide();
  showGameWindow(u"gui_tip");
  showCreatedWindow(u"GUI_Tip");
  fadeGameWindow(u"GUI_TIP", true);
  EXPECT_FALSE(shown(tip));
  tip.window->show();
  // Hiding does not ask for the created mark, so it reports true and works on the tip as well.
  EXPECT_TRUE(gameGui.hideWindow(u"gui_tip"));
  EXPECT_FALSE(shown(tip));
}

TEST_F(Manager, OpenWindowShowsTheTradeRoadAndIgnoresOtherNames) {
  ASSERT_TRUE(Load(guiTradeRoad, "Window bg\n"));
  guiTradeRoad.hide();
  // Neither name opens the trade road; "road" shows that a part of the name is not enough.
  gameGui.openWindow(u"advert");
  gameGui.openWindow(u"road");
  EXPECT_FALSE(guiTradeRoad.get(u"bg", GO_WINDOW).visible);
  gameGui.openWindow(u"TRADEROAD");
  EXPECT_TRUE(guiTradeRoad.get(u"bg", GO_WINDOW).visible);
}

TEST_F(Manager, AWindowIsUpdatedWhileItsRootIsVisibleAndTheDartsOnlyInTheirMode) {
  // All windows record their updates, but only the three marked as created may appear in the list.
  for (GameWindow &w : gameWindows) w.update = RecordUpdate;
  for (GameWindowId id : {GameWindowId::GUI_Bank, GameWindowId::GUI_Decorate, GameWindowId::GUI_Darts})
    gameWindow(id).created = 1;
  // The bank has two root panels and is updated once for each visible one, so two open panels give
  // its name twice.
  ASSERT_TRUE(Load(guiBank, "Window payBack\nWindow takeLoan\n"));
  ASSERT_TRUE(Load(guiDecorate, "Window bg\nButton ok parent=bg\n"));
  ASSERT_TRUE(Load(guiDarts, "Window bg\n"));
  Mode *mode = currentMode;
  struct Case {
    const char *what;
    Bool payBack, takeLoan, decorateRoot, darts;
    Int modeId;
    std::vector<std::string> updated;
  };
  // The darts break the rule in both directions: visible outside their mode they are not updated,
  // and hidden in mode 6 they are.
  const Case cases[] = {
      {"both bank panels", true, true, false, true, 1, {"GUI_Bank", "GUI_Bank"}},
      {"one bank panel", false, true, false, false, 1, {"GUI_Bank"}},
      {"the decorate root", false, false, true, false, 1, {"GUI_Decorate"}},
      {"a shown child under a hidden root", false, false, false, false, 1, {}},
      {"the darts, hidden, in their mode", false, false, false, false, 6, {"GUI_Darts"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    guiBank.get(u"payBack", GO_WINDOW).visible = c.payBack;
    guiBank.get(u"takeLoan", GO_WINDOW).visible = c.takeLoan;
    guiDecorate.get(u"bg", GO_WINDOW).visible = c.decorateRoot;
    // The child stays visible in all cases, so the decorate window's update depends on its root
    // alone.
    guiDecorate.get(u"ok", GO_BUTTON).visible = 1;
    guiDarts.get(u"bg", GO_WINDOW).visible = c.darts;
    currentMode = modeOfId(c.modeId);
    Int storedId = currentMode->modeId;
    // The mode is made current without being entered, so the id that entering would store is
    // written by hand. The old value is put back right after the update, before the check.
    currentMode->modeId = c.modeId;  // as its enter stores it
    calls.clear();
    gameGui.update();
    currentMode->modeId = storedId;
    EXPECT_EQ(calls, c.updated);
  }
  currentMode = mode;
}

TEST_F(Manager, HideAllSparesTheWindowsItDoesNotName) {
  Int editorHides = 0;
  // The hook's lambda captures nothing and reaches the local count through this static pointer.
  static Int *counter = nullptr;
  counter = &editorHides;
  gameGui.hideEditorMainWindow = [] { ++*counter; };
  // All windows start out visible with the same box, so whatever is hidden afterwards was hidden
  // by hideAll.
  for (GameWindow &w : gameWindows) {
    LoadBox(*w.window);
    w.window->show();
  }
  gameGui.hideAll();
  // The hook is taken out before the local count it writes to goes away.
  gameGui.hideEditorMainWindow = nullptr;
  const std::set<std::string> spared = {
      "GUI_Alert",         "GUI_SaveLoad",    "GUI_MainMenu",      "GUI_GameMenu",   "GUI_EndGameMenu",
      "GUI_Media",         "GUI_Credits",     "GUI_MenuPanel",     "GUI_RentRoom",   "GUI_SendToPhysician",
      "GUI_Stains",        "GUI_StorageList", "GUI_TavernList",    "GUI_DevTavern",  "GUI_DevProps",
      "GUI_DevVariables",  "Window_Conversation", "Window_ConversationEvent",
      // named in neither list: the gossip window, the menu state's own windows and the pose window
      "GUI_Gossips", "GUI_Scenarios", "GUI_StartingItems", "GUI_SandboxSetup", "GUI_CharacterPose"};
  for (GameWindow &w : gameWindows) {
    std::string name = NameOf(*w.window);
    // Checks both directions: a spared window must still be visible and any other must be hidden.
    // A window new to the table needs a decision here.
    EXPECT_EQ(Bool(w.window->get(u"bg", GO_WINDOW).visible), spared.count(name) > 0) << name;
  }
  EXPECT_EQ(editorHides, 1);
}

TEST_F(Manager, AWindowWithoutItsCreateGetsNoTextsUpdateOrLayout) {
  for (GameWindow &w : gameWindows) {
    w.setTexts = RecordUpdate;
    w.update = RecordUpdate;
    w.layout = RecordLayout;
  }
  // No window has a create function here, so createAll marks none and the three passes after it
  // must stay silent.
  gameGui.createAll();
  gameGui.setTexts();
  gameGui.update();
  gameGui.relayout();
  EXPECT_TRUE(calls.empty());
  // Once created, the same window joins each pass.
  gameWindow(GameWindowId::GUI_Hud).create = [](GuiObjs &) {};
  gameGui.createAll();
  // createAll ran the layout pass itself and recorded it; clearing the list leaves the three
  // passes below.
  calls.clear();
  gameGui.setTexts();
  gameGui.update();
  gameGui.relayout();
  // The first entry comes from the texts pass and the second from the update, as both use the same
  // recorder.
  EXPECT_EQ(calls, (std::vector<std::string>{"GUI_Hud", "GUI_Hud", "layout GUI_Hud"}));
}
}  // namespace
