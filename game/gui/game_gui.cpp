/*
 * Keeps the table of the game's windows and runs them through it: creation, translated texts, the
 * frame's updates, layout against the screen's edges, opening, hiding and freeing.
 * FillBuiltWindows stores the windows' operations as function pointers in their rows when gameGui
 * is constructed, and the methods then walk fixed lists of window ids and call the pointers that
 * are set. The rows also carry the created and shown flags, used to pass over a window that does
 * not exist yet and to notice one that has just opened. place and relayout do nothing until
 * createAll has made the windows.
 */
#include "game/gui/game_gui.h"

#include "engine/core/chars.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/window.h"
#include "game/base/game_hooks.h"
#include "game/base/mode.h"

using namespace Ko;
using W = GameWindowId;

// GAME_WINDOW_LIST is expanded with this macro into one row for each window: its class name as
// text and the address of its object. For a class GUI_Alert the name becomes u"GUI_Alert".
// findGameWindowId and release turn a row number straight into a GameWindowId, so rows and
// enumerators must keep the same order.
GameWindow gameWindows[GameWindowCount] = {
#define GAME_WINDOW_ENTRY(Class, object) {u"" #Class, &object},
    GAME_WINDOW_LIST(GAME_WINDOW_ENTRY)
#undef GAME_WINDOW_ENTRY
};

// Its constructor writes into gameWindows, so it is defined after the table: objects of one source
// file are initialised in the order of their definitions, and a table initialised later could lose
// the pointers already stored.
GameGui gameGui;

namespace {
// The windows createAll creates, in its order. The main menu's create applies the language, so
// every window whose texts it sets comes before it.
const W CreateOrder[] = {
    W::GUI_Notifications, W::GUI_BuildLand, W::GUI_BuildRoof, W::GUI_BuildDoors, W::GUI_BuildTabs,
    W::GUI_BuildMode, W::GUI_BuildSurfaces, W::GUI_Decorate, W::GUI_Market, W::GUI_LocationTrade,
    W::GUI_LocationAbout, W::GUI_TavernSummary, W::GUI_MapLists, W::GUI_BuildItems, W::GUI_Upgrades,
    W::GUI_Warehouse, W::GUI_Recipes, W::GUI_StorageList, W::GUI_ResidentInfo, W::GUI_NewDayPage1,
    W::GUI_NewDayPage2, W::GUI_NewDayPage3, W::GUI_NewDayPage4, W::GUI_NewDaySales, W::GUI_InnMenu,
    W::GUI_MapResearch, W::GUI_RecipePopularity, W::GUI_Media, W::GUI_MenuPanel, W::GUI_Credits,
    W::GUI_WorkerList, W::GUI_OrdersGroups, W::GUI_Orders, W::GUI_DevOrders, W::GUI_Options,
    W::GUI_Professions, W::GUI_ShoppingList, W::GUI_Transport, W::GUI_Advert, W::GUI_SendWorker,
    W::GUI_SendToPhysician, W::GUI_RentRoom, W::GUI_TradeRoad, W::GUI_Room, W::GUI_Object,
    W::GUI_Stains, W::GUI_Worker, W::GUI_Guest, W::GUI_Kitchen, W::GUI_ServiceMenu,
    W::GUI_SleepRoom, W::GUI_Gambling, W::GUI_SelectRecipe, W::GUI_StorageSettings, W::GUI_QuestList,
    W::GUI_Gossips, W::GUI_QuestAdventurer, W::GUI_QuestLog, W::GUI_DiceBoard, W::GUI_Stats,
    W::GUI_SocialGroups, W::GUI_HireOffers, W::GUI_WorkerHire, W::GUI_GuestList, W::GUI_Concessions,
    W::GUI_DevCheats, W::GUI_DevResources, W::GUI_DevProps, W::GUI_JournalQuests, W::GUI_JournalInnkeeper,
    W::GUI_JournalGuide, W::GUI_DevVariables, W::GUI_JournalTaverns, W::GUI_FireWorker, W::GUI_Bank,
    W::GUI_DevTasks, W::GUI_DevScript, W::GUI_DevGuestLikes, W::GUI_Residents, W::GUI_DevLog,
    W::GUI_SideMenu, W::GUI_Hud, W::GUI_TipPages, W::Window_Conversation, W::Window_ConversationEvent,
    W::GUI_Tip, W::GUI_RecipeName, W::GUI_MainMenu, W::GUI_GameMenu, W::GUI_Darts,
    W::GUI_WorkerOffer, W::GUI_PersuasionWheel, W::GUI_PersuasionCards, W::GUI_MinigameExit, W::GUI_DevTavern,
    W::GUI_TavernList, W::GUI_LevelUp,
};

// setTexts follows this list. A window gets its texts through it only with both a row here and a
// setTexts operation in the table. GUI_Alert is listed though CreateOrder leaves it out, and is
// passed over until something has created it.
const W TextsOrder[] = {
    W::GUI_MainMenu, W::GUI_Worker, W::GUI_Advert, W::GUI_BuildMode, W::GUI_Alert,
    W::GUI_Decorate, W::GUI_FireWorker, W::GUI_Guest, W::GUI_GuestList, W::GUI_Tip,
    W::GUI_Hud, W::GUI_JournalInnkeeper, W::GUI_JournalQuests, W::GUI_JournalGuide, W::GUI_JournalTaverns,
    W::GUI_LocationAbout, W::GUI_Bank, W::GUI_LocationTrade, W::GUI_SideMenu, W::GUI_MapLists,
    W::GUI_Media, W::GUI_NewDayPage1, W::GUI_NewDayPage2, W::GUI_NewDayPage3, W::GUI_NewDayPage4,
    W::GUI_Notifications, W::GUI_Object, W::GUI_QuestAdventurer, W::GUI_QuestList, W::GUI_RentRoom,
    W::GUI_SelectRecipe, W::GUI_WorkerList, W::GUI_WorkerHire, W::GUI_Warehouse, W::GUI_Transport,
    W::GUI_TradeRoad, W::GUI_SleepRoom, W::GUI_ServiceMenu, W::GUI_Gambling, W::GUI_SendWorker,
    W::GUI_SendToPhysician, W::GUI_ShoppingList, W::GUI_Options, W::GUI_QuestLog, W::GUI_Room,
};

// When a window's frame runs.
enum class When : Byte { Always, Visible, DartsMode, IsOpen, NotificationPanelOpen };
// One row of the frame: which window to update and the condition for it. root is read only for
// When::Visible; the other conditions leave it null.
struct UpdateStep {
  W window;
  When when;
  const Char *root = nullptr;  // the window whose visible flag it tests; "" the unnamed one
};
// The rows run from top to bottom, and each condition is tested when its row is reached, so a
// window hidden by an earlier row is passed over in the same frame. A window may have two rows:
// GUI_Bank is updated for either of its panels, and twice in a frame if both are visible;
// GUI_Notifications has one row for its update and one for its messages.
const UpdateStep UpdateSteps[] = {
    {W::GUI_Hud, When::Always},
    {W::GUI_SideMenu, When::Always},
    {W::GUI_Notifications, When::Always},
    {W::GUI_Darts, When::DartsMode},
    {W::GUI_LocationTrade, When::Visible, u"bg"},
    {W::GUI_InnMenu, When::Visible, u""},
    {W::GUI_DevTasks, When::Always},
    {W::GUI_Kitchen, When::Visible, u""},
    {W::GUI_ServiceMenu, When::Visible, u"bg"},
    {W::GUI_SleepRoom, When::Visible, u"bg"},
    {W::GUI_Warehouse, When::Visible, u"res"},
    {W::GUI_Decorate, When::Visible, u"bg"},
    {W::GUI_Orders, When::Visible, u"bg"},
    {W::GUI_DevOrders, When::Always},
    {W::GUI_BuildMode, When::Visible, u"bg"},
    {W::GUI_ShoppingList, When::Visible, u"bg"},
    {W::GUI_Guest, When::IsOpen},
    {W::GUI_Worker, When::IsOpen},
    {W::GUI_WorkerList, When::Visible, u"bg"},
    {W::GUI_WorkerHire, When::Visible, u"bg"},
    {W::GUI_Room, When::Visible, u"bg"},
    {W::GUI_DevGuestLikes, When::Visible, u""},
    {W::GUI_Object, When::Always},
    {W::GUI_Stats, When::Visible, u""},
    {W::GUI_PersuasionWheel, When::Visible, u"main"},
    {W::GUI_PersuasionCards, When::Visible, u"bg"},
    {W::GUI_Gambling, When::Always},
    {W::GUI_GuestList, When::Visible, u"bg"},
    {W::GUI_QuestAdventurer, When::Visible, u"bg"},
    {W::GUI_SelectRecipe, When::Visible, u"bg"},
    {W::GUI_Advert, When::Visible, u"bg"},
    {W::GUI_Alert, When::Visible, u"bg"},
    {W::GUI_LocationAbout, When::Visible, u"bg"},
    {W::GUI_SendToPhysician, When::Visible, u"bg"},
    {W::GUI_FireWorker, When::Visible, u"bg"},
    {W::GUI_Bank, When::Visible, u"payBack"},
    {W::GUI_Bank, When::Visible, u"takeLoan"},
    {W::GUI_TradeRoad, When::Visible, u"bg"},
    {W::GUI_SendWorker, When::Visible, u"bg"},
    {W::GUI_NewDayPage1, When::Visible, u"w1"},
    {W::GUI_NewDayPage2, When::Visible, u"w2"},
    {W::GUI_NewDayPage3, When::Visible, u"w3"},
    {W::GUI_NewDayPage4, When::Visible, u"w4"},
    {W::GUI_Notifications, When::NotificationPanelOpen},
    {W::GUI_StorageList, When::Visible, u""},
    {W::GUI_QuestLog, When::Visible, u"bg"},
    // Closes itself once its worker has gone.
    {W::GUI_LevelUp, When::Visible, u""},
};

// The windows hideAll hides; the content editor's main window goes after the answer tip.
const W HideOrder[] = {
    W::GUI_Darts, W::GUI_BuildLand, W::GUI_BuildRoof, W::GUI_BuildDoors, W::GUI_BuildTabs,
    W::GUI_BuildMode, W::GUI_BuildSurfaces, W::GUI_Decorate, W::GUI_Market, W::GUI_LocationTrade,
    W::GUI_LocationAbout, W::GUI_TavernSummary, W::GUI_MapLists, W::GUI_QuestAdventurer, W::GUI_QuestLog,
    W::GUI_TipPages, W::GUI_Upgrades, W::GUI_BuildItems, W::GUI_Warehouse, W::GUI_Recipes,
    W::GUI_ResidentInfo, W::GUI_NewDayPage1, W::GUI_NewDayPage2, W::GUI_NewDayPage3, W::GUI_NewDayPage4,
    W::GUI_NewDaySales, W::GUI_InnMenu, W::GUI_MapResearch, W::GUI_RecipePopularity, W::GUI_WorkerList,
    W::GUI_OrdersGroups, W::GUI_Orders, W::GUI_DevOrders, W::GUI_Options, W::GUI_Professions,
    W::GUI_ShoppingList, W::GUI_Transport, W::GUI_Advert, W::GUI_TradeRoad, W::GUI_SideMenu,
    W::GUI_Hud, W::GUI_Notifications, W::GUI_Room, W::GUI_Object, W::GUI_Worker,
    W::GUI_Guest, W::GUI_Kitchen, W::GUI_ServiceMenu, W::GUI_SleepRoom, W::GUI_Gambling,
    W::GUI_SelectRecipe, W::GUI_StorageSettings, W::GUI_QuestList, W::GUI_DiceBoard, W::GUI_Stats,
    W::GUI_GuestList, W::GUI_SocialGroups, W::GUI_HireOffers, W::GUI_WorkerHire, W::GUI_Concessions,
    W::GUI_DevCheats, W::GUI_DevResources, W::GUI_JournalQuests, W::GUI_JournalInnkeeper, W::GUI_JournalGuide,
    W::GUI_JournalTaverns, W::GUI_Bank, W::GUI_FireWorker, W::GUI_DevTasks, W::GUI_DevScript,
    W::GUI_DevGuestLikes, W::GUI_Residents, W::GUI_DevLog, W::GUI_Tip,
};
// hideAll goes through these after the editor's hook. GUI_PersuasionCards stands before
// GUI_MinigameExit: hiding the cards starts the exit's fade-out, and the exit's own row then hides
// it.
const W HideOrderAfterEditor[] = {
    W::GUI_RecipeName, W::GUI_WorkerOffer, W::GUI_PersuasionWheel, W::GUI_PersuasionCards, W::GUI_MinigameExit,
    W::GUI_SendWorker, W::GUI_LevelUp,
};

// A control of the window moved so that its left-top corner lies at an offset from the screen's
// edges: x from the left (-W) or the right (W), y from the top (H).
struct Place {
  const Char *name;
  Byte kind;
  Flt fromRight, x, y;  // fromRight 1: x is added to W, 0: to -W
};
// The origin is the middle of the screen with y growing upwards, and D.half holds half its width
// and height. With a half size of 1.78 by 1, the values 1, -1.1, -0.8 put the corner at (0.68,
// 0.2) and 0, 1.5, -0.15 at (-0.28, 0.85). A control the window does not have is skipped.
void PlaceAt(GuiObjs &window, const Place &p) {
  if (GuiObj *o = window.find(p.name, p.kind))
    o->moveLeftTopTo(Vec2(p.fromRight ? D.half.x + p.x : -D.half.x + p.x, D.half.y + p.y));
}
void Own(GameWindow &w) {
  if (w.layout) w.layout(*w.window);
}
struct LayoutStep {
  W window;
  void (*layout)(GameWindow &window);
};
// The order counts: GUI_SideMenu is laid out before GUI_Decorate and GUI_BuildMode, because
// dockRightAboveSideMenu measures the side menu's bar where it then stands. Put after them, the
// bar would still be at its old place when they are fitted above it.
const LayoutStep LayoutSteps[] = {
    {W::GUI_Hud, Own},
    {W::GUI_SideMenu, Own},
    {W::GUI_Decorate, [](GameWindow &w) { dockRightAboveSideMenu(*w.window); }},
    {W::GUI_BuildMode, [](GameWindow &w) { dockRightAboveSideMenu(*w.window); }},
    {W::GUI_ServiceMenu, [](GameWindow &w) { dockRight(*w.window); }},
    {W::GUI_SleepRoom, [](GameWindow &w) { dockRight(*w.window); }},
    {W::GUI_Gambling, [](GameWindow &w) { PlaceAt(*w.window, {u"bg", GO_WINDOW, 1, -1.1f, -0.8f}); }},
    {W::GUI_WorkerList, [](GameWindow &w) { dockRight(*w.window); }},
    {W::GUI_WorkerHire, [](GameWindow &w) { PlaceAt(*w.window, {u"bg", GO_WINDOW, 1, -1.1f, -0.8f}); }},
    {W::Window_ConversationEvent, [](GameWindow &w) { PlaceAt(*w.window, {u"bg", GO_WINDOW, 0, 1.5f, -0.15f}); }},
    {W::GUI_Guest, Own},
    {W::GUI_Warehouse, Own},
    {W::GUI_LocationTrade, Own},
    // The shade behind the buttons hugs the left edge too, as the game menu's does: on a narrow
    // screen it would reach past it.
    {W::GUI_MainMenu,
     [](GameWindow &w) {
       PlaceAt(*w.window, {u"gradient", GO_IMAGE, 0, 0, 0});
       PlaceAt(*w.window, {u"right", GO_IMAGE, 1, -1, 0});
     }},
    {W::GUI_GameMenu,
     [](GameWindow &w) {
       PlaceAt(*w.window, {u"gradient", GO_IMAGE, 0, 0, 0});
       PlaceAt(*w.window, {u"right", GO_IMAGE, 1, -1, 0});
     }},
    {W::GUI_Room, Own},
    {W::GUI_GuestList, [](GameWindow &w) { dockRight(*w.window); }},
    {W::GUI_TipPages, [](GameWindow &w) { PlaceAt(*w.window, {u"bg", GO_WINDOW, 1, -0.9f, -0.3f}); }},
    {W::GUI_Object, Own},
    {W::GUI_OrdersGroups, Own},
    {W::Window_Conversation, [](GameWindow &w) { PlaceAt(*w.window, {u"bg", GO_WINDOW, 0, 1.66f, -0.15f}); }},
    {W::GUI_Orders, Own},
    {W::GUI_NewDayPage1, Own},
    {W::GUI_NewDayPage2, Own},
    {W::GUI_NewDayPage3, Own},
    {W::GUI_NewDayPage4, Own},
};

// The scripts' window names and the window whose visible flag answers for each.
struct OpenTest {
  const Char *name;
  W window;
  const Char *root;
};
// isWindowOpen reads this table from the top and the first name that matches answers. The names
// openWindow accepts are a separate list, so a name added here cannot be opened by that alone.
const OpenTest OpenTests[] = {
    {u"warehouse", W::GUI_Warehouse, u"res"},
    {u"workers", W::GUI_WorkerList, u"bg"},
    {u"workersHire", W::GUI_WorkerHire, u"bg"},
    {u"services", W::GUI_ServiceMenu, u"bg"},
    {u"recipes", W::GUI_SelectRecipe, u"bg"},
    {u"merchant", W::GUI_LocationTrade, u"bg"},
    {u"rentRoom", W::GUI_RentRoom, u""},
    {u"journal", W::GUI_JournalQuests, u""},
    {u"journal2", W::GUI_JournalInnkeeper, u""},
    {u"journal3", W::GUI_JournalGuide, u""},
    {u"journalTavern", W::GUI_JournalTaverns, u""},
};

// Looks up a window control by name and reads its own flag. A missing control counts as not
// visible, so a misspelt root in the tables raises no error: its row just never updates or never
// reports the window open.
Bool WindowVisible(GuiObjs &window, const Char *name) {
  GuiObj *o = window.find(name, GO_WINDOW);
  return o && o->visible;
}

// An unchecked downcast: the class named in each lambda below must be the class of the object in
// that row of gameWindows. A mismatch still compiles and then works on the wrong type.
template <typename T> T &As(GuiObjs &w) { return static_cast<T &>(w); }

// The operations of the windows built so far.
void FillBuiltWindows() {
  // An operation left unset is a null pointer that the callers test. Without create,
  // GameGui::create does not mark the window created, which update, setTexts and relayout require;
  // without hide, GameGui::hide uses the plain GuiObjs::hide; without release, free goes straight
  // on to delete the controls. A new window needs its operations set here and its id in the lists
  // above that should reach it.
  GameWindow &alert = gameWindow(W::GUI_Alert);
  alert.create = [](GuiObjs &w) { As<GUI_Alert>(w).create(); };
  alert.setTexts = [](GuiObjs &w) { As<GUI_Alert>(w).setTexts(); };
  alert.update = [](GuiObjs &w) { As<GUI_Alert>(w).update(); };

  GameWindow &darts = gameWindow(W::GUI_Darts);
  darts.create = [](GuiObjs &w) { As<GUI_Darts>(w).create(); };
  darts.update = [](GuiObjs &w) { As<GUI_Darts>(w).update(); };

  GameWindow &dice = gameWindow(W::GUI_DiceBoard);
  dice.create = [](GuiObjs &w) { As<GUI_DiceBoard>(w).create(); };
  dice.release = [](GuiObjs &w) { As<GUI_DiceBoard>(w).release(); };

  GameWindow &wheel = gameWindow(W::GUI_PersuasionWheel);
  wheel.create = [](GuiObjs &w) { As<GUI_PersuasionWheel>(w).create(); };
  wheel.update = [](GuiObjs &w) { As<GUI_PersuasionWheel>(w).update(); };
  // hide is mapped to close, so GameGui::hide and hideAll run the window's own closing steps and
  // not just GuiObjs::hide.
  wheel.hide = [](GuiObjs &w) { As<GUI_PersuasionWheel>(w).close(); };
  GameWindow &cards = gameWindow(W::GUI_PersuasionCards);
  cards.create = [](GuiObjs &w) { As<GUI_PersuasionCards>(w).create(); };
  cards.update = [](GuiObjs &w) { As<GUI_PersuasionCards>(w).update(); };
  cards.hide = [](GuiObjs &w) {
    w.hide();
    // GUI_MinigameExit is a window of its own with its own created flag, so the flag is tested
    // before the fade is asked for.
    if (gameWindow(W::GUI_MinigameExit).created) guiMinigameExit.fadeOut();
  };
  gameWindow(W::GUI_MinigameExit).create = [](GuiObjs &w) { As<GUI_MinigameExit>(w).create(); };

  gameWindow(W::GUI_TradeRoad).open = [](GuiObjs &w) { w.show(); };

  // Made on its first opening by scene staging.
  GameWindow &pose = gameWindow(W::GUI_CharacterPose);
  pose.create = [](GuiObjs &w) { As<GUI_CharacterPose>(w).create(); };
  pose.release = [](GuiObjs &w) { As<GUI_CharacterPose>(w).release(); };

  // The menus and the pages they open. Lists and rows leave before the controls go.
  GameWindow &options = gameWindow(W::GUI_Options);
  options.create = [](GuiObjs &w) { As<GUI_Options>(w).create(); };
  options.setTexts = [](GuiObjs &w) { As<GUI_Options>(w).setTexts(); };
  options.hide = [](GuiObjs &w) { As<GUI_Options>(w).hide(); };
  options.release = [](GuiObjs &w) {
    auto &o = As<GUI_Options>(w);
    // The list is cleared before its rows are freed, and free calls this before the controls are
    // deleted, so the list does not go on holding rows that no longer exist.
    o.shortcutList.clear();
    o.shortcutRows.freeAll();
    for (Memc<String> *names : {&o.presetNames, &o.shadowNames, &o.antialiasNames, &o.textureNames, &o.lightsNames,
                                &o.languageNames})
      names->freeAll();
    o.resolutions.freeAll();
  };
  GameWindow &saveLoad = gameWindow(W::GUI_SaveLoad);
  saveLoad.create = [](GuiObjs &w) { As<GUI_SaveLoad>(w).create(); };
  saveLoad.release = [](GuiObjs &w) { As<GUI_SaveLoad>(w).list.clear(); };
  GameWindow &sandbox = gameWindow(W::GUI_SandboxSetup);
  sandbox.create = [](GuiObjs &w) { As<GUI_SandboxSetup>(w).create(); };
  GameWindow &scenarios = gameWindow(W::GUI_Scenarios);
  scenarios.create = [](GuiObjs &w) { As<GUI_Scenarios>(w).create(); };
  scenarios.release = [](GuiObjs &w) {
    auto &s = As<GUI_Scenarios>(w);
    s.list.clear();
    s.selected = nullptr;
  };
  gameWindow(W::GUI_Credits).create = [](GuiObjs &w) { As<GUI_Credits>(w).create(); };
  gameWindow(W::GUI_MenuPanel).create = [](GuiObjs &w) { As<GUI_MenuPanel>(w).create(); };
  GameWindow &media = gameWindow(W::GUI_Media);
  media.create = [](GuiObjs &w) { As<GUI_Media>(w).create(); };
  media.setTexts = [](GuiObjs &w) { As<GUI_Media>(w).setTexts(); };
  media.release = [](GuiObjs &w) {
    auto &m = As<GUI_Media>(w);
    m.videoList.clear();
    m.galleryList.clear();
    m.videos.freeAll();
    m.gallery.freeAll();
    m.picture.clear();
  };
  GameWindow &mainMenu = gameWindow(W::GUI_MainMenu);
  mainMenu.create = [](GuiObjs &w) { As<GUI_MainMenu>(w).create(); };
  mainMenu.setTexts = [](GuiObjs &w) { As<GUI_MainMenu>(w).setTexts(); };
  GameWindow &gameMenu = gameWindow(W::GUI_GameMenu);
  gameMenu.create = [](GuiObjs &w) { As<GUI_GameMenu>(w).create(); };
  gameMenu.setTexts = [](GuiObjs &w) { As<GUI_GameMenu>(w).setTexts(); };
  gameWindow(W::GUI_EndGameMenu).create = [](GuiObjs &w) { As<GUI_EndGameMenu>(w).create(); };

  // The play screen: the HUD, the build mode's windows and the furniture shop.
  GameWindow &hud = gameWindow(W::GUI_Hud);
  hud.create = [](GuiObjs &w) { As<GUI_Hud>(w).create(); };
  hud.setTexts = [](GuiObjs &w) { As<GUI_Hud>(w).setTexts(); };
  hud.update = [](GuiObjs &w) { As<GUI_Hud>(w).update(); };
  hud.hide = [](GuiObjs &w) { As<GUI_Hud>(w).hide(); };
  hud.layout = [](GuiObjs &w) { As<GUI_Hud>(w).relayout(); };
  hud.release = [](GuiObjs &w) { As<GUI_Hud>(w).release(); };
  GameWindow &build = gameWindow(W::GUI_BuildMode);
  build.create = [](GuiObjs &w) { As<GUI_BuildMode>(w).create(); };
  build.setTexts = [](GuiObjs &w) { As<GUI_BuildMode>(w).setTexts(); };
  build.update = [](GuiObjs &w) { As<GUI_BuildMode>(w).update(); };
  build.release = [](GuiObjs &w) { As<GUI_BuildMode>(w).release(); };
  gameWindow(W::GUI_BuildTabs).create = [](GuiObjs &w) { As<GUI_BuildTabs>(w).create(); };
  GameWindow &land = gameWindow(W::GUI_BuildLand);
  land.create = [](GuiObjs &w) { As<GUI_BuildLand>(w).create(); };
  land.release = [](GuiObjs &w) { As<GUI_BuildLand>(w).release(); };
  GameWindow &doors = gameWindow(W::GUI_BuildDoors);
  doors.create = [](GuiObjs &w) { As<GUI_BuildDoors>(w).create(); };
  doors.release = [](GuiObjs &w) { As<GUI_BuildDoors>(w).release(); };
  GameWindow &surfaces = gameWindow(W::GUI_BuildSurfaces);
  surfaces.create = [](GuiObjs &w) { As<GUI_BuildSurfaces>(w).create(); };
  surfaces.release = [](GuiObjs &w) { As<GUI_BuildSurfaces>(w).release(); };
  GameWindow &roofWindow = gameWindow(W::GUI_BuildRoof);
  roofWindow.create = [](GuiObjs &w) { As<GUI_BuildRoof>(w).create(); };
  roofWindow.release = [](GuiObjs &w) { As<GUI_BuildRoof>(w).release(); };
  GameWindow &decorate = gameWindow(W::GUI_Decorate);
  decorate.create = [](GuiObjs &w) { As<GUI_Decorate>(w).create(); };
  decorate.setTexts = [](GuiObjs &w) { As<GUI_Decorate>(w).setTexts(); };
  decorate.update = [](GuiObjs &w) { As<GUI_Decorate>(w).update(); };
  decorate.release = [](GuiObjs &w) { As<GUI_Decorate>(w).release(); };

  // The tavern-template list and the windows nothing opens.
  GameWindow &tavernList = gameWindow(W::GUI_TavernList);
  tavernList.create = [](GuiObjs &w) { As<GUI_TavernList>(w).create(); };
  tavernList.release = [](GuiObjs &w) { As<GUI_TavernList>(w).list.clear(); };
  GameWindow &residents = gameWindow(W::GUI_Residents);
  residents.create = [](GuiObjs &w) { As<GUI_Residents>(w).create(); };
  residents.release = [](GuiObjs &w) { As<GUI_Residents>(w).release(); };
  gameWindow(W::GUI_BuildItems).create = [](GuiObjs &w) { As<GUI_BuildItems>(w).create(); };
  gameWindow(W::GUI_ResidentInfo).create = [](GuiObjs &w) { As<GUI_ResidentInfo>(w).create(); };
  GameWindow &market = gameWindow(W::GUI_Market);
  market.create = [](GuiObjs &w) { As<GUI_Market>(w).create(); };
  market.release = [](GuiObjs &w) { As<GUI_Market>(w).release(); };
  GameWindow &devResources = gameWindow(W::GUI_DevResources);
  devResources.create = [](GuiObjs &w) { As<GUI_DevResources>(w).create(); };
  devResources.release = [](GuiObjs &w) {
    auto &d = As<GUI_DevResources>(w);
    d.list.clear();
    d.rows.freeAll();
  };

  // The developer's tool and look-inside windows.
  gameWindow(W::GUI_DevTavern).create = [](GuiObjs &w) { As<GUI_DevTavern>(w).create(); };
  gameWindow(W::GUI_DevCheats).create = [](GuiObjs &w) { As<GUI_DevCheats>(w).create(); };
  GameWindow &devProps = gameWindow(W::GUI_DevProps);
  devProps.create = [](GuiObjs &w) { As<GUI_DevProps>(w).create(); };
  devProps.release = [](GuiObjs &w) { As<GUI_DevProps>(w).release(); };
  GameWindow &devVariables = gameWindow(W::GUI_DevVariables);
  devVariables.create = [](GuiObjs &w) { As<GUI_DevVariables>(w).create(); };
  devVariables.release = [](GuiObjs &w) { As<GUI_DevVariables>(w).release(); };
  GameWindow &devOrders = gameWindow(W::GUI_DevOrders);
  devOrders.create = [](GuiObjs &w) { As<GUI_DevOrders>(w).create(); };
  devOrders.update = [](GuiObjs &w) { As<GUI_DevOrders>(w).update(); };
  devOrders.release = [](GuiObjs &w) { As<GUI_DevOrders>(w).release(); };
  GameWindow &guestLikes = gameWindow(W::GUI_DevGuestLikes);
  guestLikes.create = [](GuiObjs &w) { As<GUI_DevGuestLikes>(w).create(); };
  // update is bound to refresh: the window is filled again in each frame in which its UpdateSteps
  // row finds it visible, and costs nothing while hidden.
  guestLikes.update = [](GuiObjs &w) { As<GUI_DevGuestLikes>(w).refresh(); };
  guestLikes.release = [](GuiObjs &w) { As<GUI_DevGuestLikes>(w).release(); };
  GameWindow &devLog = gameWindow(W::GUI_DevLog);
  devLog.create = [](GuiObjs &w) { As<GUI_DevLog>(w).create(); };
  devLog.release = [](GuiObjs &w) { As<GUI_DevLog>(w).list.clear(); };
  GameWindow &devScript = gameWindow(W::GUI_DevScript);
  devScript.create = [](GuiObjs &w) { As<GUI_DevScript>(w).create(); };
  devScript.release = [](GuiObjs &w) { As<GUI_DevScript>(w).release(); };
  GameWindow &devTasks = gameWindow(W::GUI_DevTasks);
  devTasks.create = [](GuiObjs &w) { As<GUI_DevTasks>(w).create(); };
  devTasks.update = [](GuiObjs &w) { As<GUI_DevTasks>(w).update(); };
  devTasks.release = [](GuiObjs &w) { As<GUI_DevTasks>(w).release(); };

  // The staff windows: the worker card, the worker list, hiring, firing and promotion.
  GameWindow &card = gameWindow(W::GUI_Worker);
  card.create = [](GuiObjs &w) { As<GUI_Worker>(w).create(); };
  card.setTexts = [](GuiObjs &w) { As<GUI_Worker>(w).setTexts(); };
  card.update = [](GuiObjs &w) { As<GUI_Worker>(w).update(); };
  card.hide = [](GuiObjs &w) { As<GUI_Worker>(w).hide(); };
  // When::IsOpen asks this instead of a visible flag. Without it the update would never run, since
  // GameGui::update treats an unset isOpen as closed.
  card.isOpen = [](GuiObjs &w) { return As<GUI_Worker>(w).isOpen(); };
  card.release = [](GuiObjs &w) { As<GUI_Worker>(w).release(); };
  GameWindow &workers = gameWindow(W::GUI_WorkerList);
  workers.create = [](GuiObjs &w) { As<GUI_WorkerList>(w).create(); };
  workers.setTexts = [](GuiObjs &w) { As<GUI_WorkerList>(w).setTexts(); };
  workers.update = [](GuiObjs &w) { As<GUI_WorkerList>(w).update(); };
  workers.release = [](GuiObjs &w) { As<GUI_WorkerList>(w).release(); };
  GameWindow &hiring = gameWindow(W::GUI_WorkerHire);
  hiring.create = [](GuiObjs &w) { As<GUI_WorkerHire>(w).create(); };
  hiring.setTexts = [](GuiObjs &w) { As<GUI_WorkerHire>(w).setTexts(); };
  hiring.update = [](GuiObjs &w) { As<GUI_WorkerHire>(w).update(); };
  hiring.release = [](GuiObjs &w) { As<GUI_WorkerHire>(w).release(); };
  GameWindow &fire = gameWindow(W::GUI_FireWorker);
  fire.create = [](GuiObjs &w) { As<GUI_FireWorker>(w).create(); };
  fire.setTexts = [](GuiObjs &w) { As<GUI_FireWorker>(w).setTexts(); };
  fire.update = [](GuiObjs &w) { As<GUI_FireWorker>(w).update(); };
  GameWindow &levelUp = gameWindow(W::GUI_LevelUp);
  levelUp.create = [](GuiObjs &w) { As<GUI_LevelUp>(w).create(); };
  levelUp.update = [](GuiObjs &w) { As<GUI_LevelUp>(w).update(); };

  // The stock count's window and the trade screen's cart.
  GameWindow &warehouse = gameWindow(W::GUI_Warehouse);
  warehouse.create = [](GuiObjs &w) { As<GUI_Warehouse>(w).create(); };
  warehouse.setTexts = [](GuiObjs &w) { As<GUI_Warehouse>(w).setTexts(); };
  warehouse.update = [](GuiObjs &w) { As<GUI_Warehouse>(w).update(); };
  warehouse.layout = [](GuiObjs &w) { As<GUI_Warehouse>(w).layout(); };
  warehouse.release = [](GuiObjs &w) { As<GUI_Warehouse>(w).release(); };
  GameWindow &shopping = gameWindow(W::GUI_ShoppingList);
  shopping.create = [](GuiObjs &w) { As<GUI_ShoppingList>(w).create(); };
  shopping.setTexts = [](GuiObjs &w) { As<GUI_ShoppingList>(w).setTexts(); };
  shopping.update = [](GuiObjs &w) { As<GUI_ShoppingList>(w).update(); };
  shopping.release = [](GuiObjs &w) { As<GUI_ShoppingList>(w).release(); };
  // The job seeker's offer, the hiring offers, the object window and the rent-room window.
  GameWindow &offer = gameWindow(W::GUI_WorkerOffer);
  offer.create = [](GuiObjs &w) { As<GUI_WorkerOffer>(w).create(); };
  offer.release = [](GuiObjs &w) { As<GUI_WorkerOffer>(w).release(); };
  GameWindow &offers = gameWindow(W::GUI_HireOffers);
  offers.create = [](GuiObjs &w) { As<GUI_HireOffers>(w).create(); };
  offers.release = [](GuiObjs &w) { As<GUI_HireOffers>(w).release(); };
  GameWindow &object = gameWindow(W::GUI_Object);
  object.create = [](GuiObjs &w) { As<GUI_Object>(w).create(); };
  object.setTexts = [](GuiObjs &w) { As<GUI_Object>(w).setTexts(); };
  object.update = [](GuiObjs &w) { As<GUI_Object>(w).update(); };
  object.layout = [](GuiObjs &w) { As<GUI_Object>(w).layout(); };
  object.release = [](GuiObjs &w) { As<GUI_Object>(w).release(); };
  GameWindow &rent = gameWindow(W::GUI_RentRoom);
  rent.create = [](GuiObjs &w) { As<GUI_RentRoom>(w).create(); };
  rent.setTexts = [](GuiObjs &w) { As<GUI_RentRoom>(w).setTexts(); };
  rent.release = [](GuiObjs &w) { As<GUI_RentRoom>(w).release(); };
  // The conversation windows, which the conversation mode drives, and the answer tip.
  for (W id : {W::Window_Conversation, W::Window_ConversationEvent}) {
    GameWindow &talk = gameWindow(id);
    talk.create = [](GuiObjs &w) { As<ConversationWindow>(w).create(); };
    talk.release = [](GuiObjs &w) { As<ConversationWindow>(w).release(); };
  }
  GameWindow &tip = gameWindow(W::GUI_Tip);
  tip.create = [](GuiObjs &w) { As<GUI_Tip>(w).create(); };
  tip.setTexts = [](GuiObjs &w) { As<GUI_Tip>(w).setTexts(); };
  // The room, menu and small tavern windows. The starting supplies are the menu state's.
  GameWindow &room = gameWindow(W::GUI_Room);
  room.create = [](GuiObjs &w) { As<GUI_Room>(w).create(); };
  room.setTexts = [](GuiObjs &w) { As<GUI_Room>(w).setTexts(); };
  room.update = [](GuiObjs &w) { As<GUI_Room>(w).update(); };
  room.layout = [](GuiObjs &w) { As<GUI_Room>(w).layout(); };
  room.release = [](GuiObjs &w) { As<GUI_Room>(w).release(); };
  GameWindow &serviceMenu = gameWindow(W::GUI_ServiceMenu);
  serviceMenu.create = [](GuiObjs &w) { As<GUI_ServiceMenu>(w).create(); };
  serviceMenu.setTexts = [](GuiObjs &w) { As<GUI_ServiceMenu>(w).setTexts(); };
  serviceMenu.update = [](GuiObjs &w) { As<GUI_ServiceMenu>(w).update(); };
  // GameGui::draw asks for this operation in just two windows, this one and GUI_SelectRecipe. A
  // draw set on another row would not be called until that window joins the list there.
  serviceMenu.draw = [](GuiObjs &w) { As<GUI_ServiceMenu>(w).drawHint(); };
  serviceMenu.release = [](GuiObjs &w) { As<GUI_ServiceMenu>(w).release(); };
  GameWindow &chooser = gameWindow(W::GUI_SelectRecipe);
  chooser.create = [](GuiObjs &w) { As<GUI_SelectRecipe>(w).create(); };
  chooser.setTexts = [](GuiObjs &w) { As<GUI_SelectRecipe>(w).setTexts(); };
  chooser.update = [](GuiObjs &w) { As<GUI_SelectRecipe>(w).update(); };
  chooser.draw = [](GuiObjs &w) { As<GUI_SelectRecipe>(w).drawHint(); };
  chooser.release = [](GuiObjs &w) { As<GUI_SelectRecipe>(w).release(); };
  GameWindow &sleepRoom = gameWindow(W::GUI_SleepRoom);
  sleepRoom.create = [](GuiObjs &w) { As<GUI_SleepRoom>(w).create(); };
  sleepRoom.setTexts = [](GuiObjs &w) { As<GUI_SleepRoom>(w).setTexts(); };
  sleepRoom.update = [](GuiObjs &w) { As<GUI_SleepRoom>(w).update(); };
  sleepRoom.release = [](GuiObjs &w) { As<GUI_SleepRoom>(w).release(); };
  GameWindow &gambling = gameWindow(W::GUI_Gambling);
  gambling.create = [](GuiObjs &w) { As<GUI_Gambling>(w).create(); };
  gambling.setTexts = [](GuiObjs &w) { As<GUI_Gambling>(w).setTexts(); };
  gambling.update = [](GuiObjs &w) { As<GUI_Gambling>(w).update(); };
  gambling.release = [](GuiObjs &w) { As<GUI_Gambling>(w).release(); };
  GameWindow &storageList = gameWindow(W::GUI_StorageList);
  storageList.create = [](GuiObjs &w) { As<GUI_StorageList>(w).create(); };
  storageList.update = [](GuiObjs &w) { As<GUI_StorageList>(w).update(); };
  storageList.release = [](GuiObjs &w) { As<GUI_StorageList>(w).release(); };
  GameWindow &storageSettings = gameWindow(W::GUI_StorageSettings);
  storageSettings.create = [](GuiObjs &w) { As<GUI_StorageSettings>(w).create(); };
  storageSettings.release = [](GuiObjs &w) { As<GUI_StorageSettings>(w).release(); };
  GameWindow &groups = gameWindow(W::GUI_SocialGroups);
  groups.create = [](GuiObjs &w) { As<GUI_SocialGroups>(w).create(); };
  groups.release = [](GuiObjs &w) { As<GUI_SocialGroups>(w).release(); };
  gameWindow(W::GUI_Stains).create = [](GuiObjs &w) { As<GUI_Stains>(w).create(); };
  GameWindow &startingItems = gameWindow(W::GUI_StartingItems);
  startingItems.create = [](GuiObjs &w) { As<GUI_StartingItems>(w).create(); };
  startingItems.release = [](GuiObjs &w) { As<GUI_StartingItems>(w).release(); };
  GameWindow &stats = gameWindow(W::GUI_Stats);
  stats.create = [](GuiObjs &w) { As<GUI_Stats>(w).create(); };
  stats.update = [](GuiObjs &w) { As<GUI_Stats>(w).update(); };
  stats.release = [](GuiObjs &w) { As<GUI_Stats>(w).release(); };
  GameWindow &upgrades = gameWindow(W::GUI_Upgrades);
  upgrades.create = [](GuiObjs &w) { As<GUI_Upgrades>(w).create(); };
  upgrades.hide = [](GuiObjs &w) { As<GUI_Upgrades>(w).close(); };
  // The side menu, the guest windows, the report's first pages, the journal and the orders.
  GameWindow &side = gameWindow(W::GUI_SideMenu);
  side.create = [](GuiObjs &w) { As<GUI_SideMenu>(w).create(); };
  side.setTexts = [](GuiObjs &w) { As<GUI_SideMenu>(w).setTexts(); };
  side.update = [](GuiObjs &w) { As<GUI_SideMenu>(w).update(); };
  side.layout = [](GuiObjs &w) { As<GUI_SideMenu>(w).relayout(); };
  side.release = [](GuiObjs &w) { As<GUI_SideMenu>(w).release(); };
  GameWindow &guest = gameWindow(W::GUI_Guest);
  guest.create = [](GuiObjs &w) { As<GUI_Guest>(w).create(); };
  guest.setTexts = [](GuiObjs &w) { As<GUI_Guest>(w).setTexts(); };
  guest.update = [](GuiObjs &w) { As<GUI_Guest>(w).update(); };
  guest.hide = [](GuiObjs &w) { As<GUI_Guest>(w).hide(); };
  guest.layout = [](GuiObjs &w) { As<GUI_Guest>(w).layout(); };
  guest.isOpen = [](GuiObjs &w) { return As<GUI_Guest>(w).isOpen(); };
  guest.release = [](GuiObjs &w) { As<GUI_Guest>(w).release(); };
  GameWindow &guests = gameWindow(W::GUI_GuestList);
  guests.create = [](GuiObjs &w) { As<GUI_GuestList>(w).create(); };
  guests.setTexts = [](GuiObjs &w) { As<GUI_GuestList>(w).setTexts(); };
  guests.update = [](GuiObjs &w) { As<GUI_GuestList>(w).update(); };
  guests.release = [](GuiObjs &w) { As<GUI_GuestList>(w).release(); };
  GameWindow &page1 = gameWindow(W::GUI_NewDayPage1);
  page1.create = [](GuiObjs &w) { As<GUI_NewDayPage1>(w).create(); };
  page1.setTexts = [](GuiObjs &w) { As<GUI_NewDayPage1>(w).setTexts(); };
  page1.update = [](GuiObjs &w) { As<GUI_NewDayPage1>(w).update(); };
  page1.layout = [](GuiObjs &w) { As<GUI_NewDayPage1>(w).layout(); };
  GameWindow &page2 = gameWindow(W::GUI_NewDayPage2);
  page2.create = [](GuiObjs &w) { As<GUI_NewDayPage2>(w).create(); };
  page2.setTexts = [](GuiObjs &w) { As<GUI_NewDayPage2>(w).setTexts(); };
  page2.update = [](GuiObjs &w) { As<GUI_NewDayPage2>(w).update(); };
  page2.layout = [](GuiObjs &w) { As<GUI_NewDayPage2>(w).layout(); };
  page2.release = [](GuiObjs &w) { As<GUI_NewDayPage2>(w).release(); };
  GameWindow &quests = gameWindow(W::GUI_JournalQuests);
  quests.create = [](GuiObjs &w) { As<GUI_JournalQuests>(w).create(); };
  quests.setTexts = [](GuiObjs &w) { As<GUI_JournalQuests>(w).setTexts(); };
  quests.release = [](GuiObjs &w) { As<GUI_JournalQuests>(w).release(); };
  GameWindow &innkeeper = gameWindow(W::GUI_JournalInnkeeper);
  innkeeper.create = [](GuiObjs &w) { As<GUI_JournalInnkeeper>(w).create(); };
  innkeeper.setTexts = [](GuiObjs &w) { As<GUI_JournalInnkeeper>(w).setTexts(); };
  GameWindow &taverns = gameWindow(W::GUI_JournalTaverns);
  taverns.create = [](GuiObjs &w) { As<GUI_JournalTaverns>(w).create(); };
  taverns.setTexts = [](GuiObjs &w) { As<GUI_JournalTaverns>(w).setTexts(); };
  taverns.release = [](GuiObjs &w) { As<GUI_JournalTaverns>(w).release(); };
  GameWindow &guide = gameWindow(W::GUI_JournalGuide);
  guide.create = [](GuiObjs &w) { As<GUI_JournalGuide>(w).create(); };
  guide.setTexts = [](GuiObjs &w) { As<GUI_JournalGuide>(w).setTexts(); };
  guide.release = [](GuiObjs &w) { As<GUI_JournalGuide>(w).release(); };
  GameWindow &orders = gameWindow(W::GUI_Orders);
  orders.create = [](GuiObjs &w) { As<GUI_Orders>(w).create(); };
  orders.update = [](GuiObjs &w) { As<GUI_Orders>(w).fill(); };
  // A plain function fits here as well as a lambda. GUI_OrdersGroups gets the same one, and
  // LayoutSteps runs it for each of the two windows, so a change to it reaches both.
  orders.layout = layoutOrdersTabBar;
  orders.release = [](GuiObjs &w) { As<GUI_Orders>(w).release(); };
  // The release of GUI_NewDayPage1 is set here and not with its other operations above; both
  // places write to the same row.
  gameWindow(W::GUI_NewDayPage1).release = [](GuiObjs &w) { As<GUI_NewDayPage1>(w).list.clear(); };
  GameWindow &patrons = gameWindow(W::GUI_OrdersGroups);
  patrons.create = [](GuiObjs &w) { As<GUI_OrdersGroups>(w).create(); };
  patrons.layout = layoutOrdersTabBar;
  patrons.release = [](GuiObjs &w) { As<GUI_OrdersGroups>(w).release(); };
  GameWindow &page3 = gameWindow(W::GUI_NewDayPage3);
  page3.create = [](GuiObjs &w) { As<GUI_NewDayPage3>(w).create(); };
  page3.setTexts = [](GuiObjs &w) { As<GUI_NewDayPage3>(w).setTexts(); };
  page3.update = [](GuiObjs &w) { As<GUI_NewDayPage3>(w).update(); };
  page3.layout = [](GuiObjs &w) { As<GUI_NewDayPage3>(w).layout(); };
  page3.release = [](GuiObjs &w) { As<GUI_NewDayPage3>(w).release(); };
  GameWindow &page4 = gameWindow(W::GUI_NewDayPage4);
  page4.create = [](GuiObjs &w) { As<GUI_NewDayPage4>(w).create(); };
  page4.setTexts = [](GuiObjs &w) { As<GUI_NewDayPage4>(w).setTexts(); };
  page4.update = [](GuiObjs &w) { As<GUI_NewDayPage4>(w).update(); };
  page4.layout = [](GuiObjs &w) { As<GUI_NewDayPage4>(w).layout(); };
  page4.release = [](GuiObjs &w) { As<GUI_NewDayPage4>(w).release(); };
  GameWindow &sales = gameWindow(W::GUI_NewDaySales);
  sales.create = [](GuiObjs &w) { As<GUI_NewDaySales>(w).create(); };
  sales.release = [](GuiObjs &w) { As<GUI_NewDaySales>(w).release(); };
  // The advert, bank, send-worker and kitchen windows.
  GameWindow &advert = gameWindow(W::GUI_Advert);
  advert.create = [](GuiObjs &w) { As<GUI_Advert>(w).create(); };
  advert.setTexts = [](GuiObjs &w) { As<GUI_Advert>(w).setTexts(); };
  advert.update = [](GuiObjs &w) { As<GUI_Advert>(w).update(); };
  advert.open = [](GuiObjs &w) { As<GUI_Advert>(w).open(); };
  advert.release = [](GuiObjs &w) { As<GUI_Advert>(w).offers.clear(); };
  GameWindow &bankWindow = gameWindow(W::GUI_Bank);
  bankWindow.create = [](GuiObjs &w) { As<GUI_Bank>(w).create(); };
  bankWindow.setTexts = [](GuiObjs &w) { As<GUI_Bank>(w).setTexts(); };
  bankWindow.update = [](GuiObjs &w) { As<GUI_Bank>(w).update(); };
  bankWindow.open = [](GuiObjs &w) { As<GUI_Bank>(w).showPanel(); };
  // The window object stays after its controls are gone, so the text it holds is given up here:
  // the shut-down counts the blocks still held.
  bankWindow.release = [](GuiObjs &w) { As<GUI_Bank>(w).locationKey.free(); };
  // The place's description and market, the recipes of a good, the summary panel, the map's
  // layer switches and the market research windows.
  GameWindow &about = gameWindow(W::GUI_LocationAbout);
  about.create = [](GuiObjs &w) { As<GUI_LocationAbout>(w).create(); };
  about.setTexts = [](GuiObjs &w) { As<GUI_LocationAbout>(w).setTexts(); };
  about.update = [](GuiObjs &w) { As<GUI_LocationAbout>(w).update(); };
  GameWindow &trade = gameWindow(W::GUI_LocationTrade);
  trade.create = [](GuiObjs &w) { As<GUI_LocationTrade>(w).create(); };
  trade.setTexts = [](GuiObjs &w) { As<GUI_LocationTrade>(w).setTexts(); };
  trade.update = [](GuiObjs &w) { As<GUI_LocationTrade>(w).update(); };
  trade.layout = [](GuiObjs &w) { As<GUI_LocationTrade>(w).layout(); };
  trade.release = [](GuiObjs &w) { As<GUI_LocationTrade>(w).release(); };
  GameWindow &recipes = gameWindow(W::GUI_Recipes);
  recipes.create = [](GuiObjs &w) { As<GUI_Recipes>(w).create(); };
  recipes.release = [](GuiObjs &w) { As<GUI_Recipes>(w).release(); };
  gameWindow(W::GUI_TavernSummary).create = [](GuiObjs &w) { As<GUI_TavernSummary>(w).create(); };
  GameWindow &mapLists = gameWindow(W::GUI_MapLists);
  mapLists.create = [](GuiObjs &w) { As<GUI_MapLists>(w).create(); };
  mapLists.setTexts = [](GuiObjs &w) { As<GUI_MapLists>(w).setTexts(); };
  gameWindow(W::GUI_MapResearch).create = [](GuiObjs &w) { As<GUI_MapResearch>(w).create(); };
  GameWindow &popularity = gameWindow(W::GUI_RecipePopularity);
  popularity.create = [](GuiObjs &w) { As<GUI_RecipePopularity>(w).create(); };
  popularity.release = [](GuiObjs &w) { As<GUI_RecipePopularity>(w).release(); };
  GameWindow &kitchen = gameWindow(W::GUI_Kitchen);
  kitchen.create = [](GuiObjs &w) { As<GUI_Kitchen>(w).create(); };
  kitchen.update = [](GuiObjs &w) { As<GUI_Kitchen>(w).update(); };
  kitchen.release = [](GuiObjs &w) { As<GUI_Kitchen>(w).release(); };
  // The price list and the recipe naming prompt.
  GameWindow &innMenu = gameWindow(W::GUI_InnMenu);
  innMenu.create = [](GuiObjs &w) { As<GUI_InnMenu>(w).create(); };
  innMenu.update = [](GuiObjs &w) { As<GUI_InnMenu>(w).update(); };
  innMenu.release = [](GuiObjs &w) { As<GUI_InnMenu>(w).release(); };
  GameWindow &recipeName = gameWindow(W::GUI_RecipeName);
  recipeName.create = [](GuiObjs &w) { As<GUI_RecipeName>(w).create(); };
  recipeName.release = [](GuiObjs &w) { As<GUI_RecipeName>(w).recipeKey.free(); };
  // The notification panel, the quest windows and the tip pages.
  GameWindow &notes = gameWindow(W::GUI_Notifications);
  notes.create = [](GuiObjs &w) { As<GUI_Notifications>(w).create(); };
  notes.setTexts = [](GuiObjs &w) { As<GUI_Notifications>(w).setTexts(); };
  notes.update = [](GuiObjs &w) { As<GUI_Notifications>(w).update(); };
  notes.release = [](GuiObjs &w) { As<GUI_Notifications>(w).release(); };
  GameWindow &adventure = gameWindow(W::GUI_QuestAdventurer);
  adventure.create = [](GuiObjs &w) { As<GUI_QuestAdventurer>(w).create(); };
  adventure.setTexts = [](GuiObjs &w) { As<GUI_QuestAdventurer>(w).setTexts(); };
  adventure.update = [](GuiObjs &w) { As<GUI_QuestAdventurer>(w).update(); };
  adventure.release = [](GuiObjs &w) { As<GUI_QuestAdventurer>(w).release(); };
  GameWindow &professions = gameWindow(W::GUI_Professions);
  professions.create = [](GuiObjs &w) { As<GUI_Professions>(w).create(); };
  professions.release = [](GuiObjs &w) { As<GUI_Professions>(w).release(); };
  GameWindow &questList = gameWindow(W::GUI_QuestList);
  questList.create = [](GuiObjs &w) { As<GUI_QuestList>(w).create(); };
  questList.setTexts = [](GuiObjs &w) { As<GUI_QuestList>(w).setTexts(); };
  questList.release = [](GuiObjs &w) { As<GUI_QuestList>(w).release(); };
  GameWindow &questLog = gameWindow(W::GUI_QuestLog);
  questLog.create = [](GuiObjs &w) { As<GUI_QuestLog>(w).create(); };
  questLog.setTexts = [](GuiObjs &w) { As<GUI_QuestLog>(w).setTexts(); };
  questLog.update = [](GuiObjs &w) { As<GUI_QuestLog>(w).update(); };
  questLog.release = [](GuiObjs &w) { As<GUI_QuestLog>(w).release(); };
  GameWindow &gossips = gameWindow(W::GUI_Gossips);
  gossips.create = [](GuiObjs &w) { As<GUI_Gossips>(w).create(); };
  gossips.release = [](GuiObjs &w) { As<GUI_Gossips>(w).release(); };
  gameWindow(W::GUI_TipPages).create = [](GuiObjs &w) { As<GUI_TipPages>(w).create(); };
  // The map's windows: the two send windows, the trade road, the caravan card and the tavern panel.
  GameWindow &sendWorker = gameWindow(W::GUI_SendWorker);
  sendWorker.create = [](GuiObjs &w) { As<GUI_SendWorker>(w).create(); };
  sendWorker.setTexts = [](GuiObjs &w) { As<GUI_SendWorker>(w).setTexts(); };
  sendWorker.update = [](GuiObjs &w) { As<GUI_SendWorker>(w).update(); };
  sendWorker.release = [](GuiObjs &w) { As<GUI_SendWorker>(w).release(); };
  GameWindow &physician = gameWindow(W::GUI_SendToPhysician);
  physician.create = [](GuiObjs &w) { As<GUI_SendToPhysician>(w).create(); };
  physician.setTexts = [](GuiObjs &w) { As<GUI_SendToPhysician>(w).setTexts(); };
  physician.update = [](GuiObjs &w) { As<GUI_SendToPhysician>(w).update(); };
  physician.release = [](GuiObjs &w) { As<GUI_SendToPhysician>(w).release(); };
  GameWindow &tradeRoad = gameWindow(W::GUI_TradeRoad);
  tradeRoad.create = [](GuiObjs &w) { As<GUI_TradeRoad>(w).create(); };
  tradeRoad.setTexts = [](GuiObjs &w) { As<GUI_TradeRoad>(w).setTexts(); };
  tradeRoad.update = [](GuiObjs &w) { As<GUI_TradeRoad>(w).update(); };
  GameWindow &transportCard = gameWindow(W::GUI_Transport);
  transportCard.create = [](GuiObjs &w) { As<GUI_Transport>(w).create(); };
  transportCard.setTexts = [](GuiObjs &w) { As<GUI_Transport>(w).setTexts(); };
  transportCard.release = [](GuiObjs &w) {
    As<GUI_Transport>(w).list.clear();
    As<GUI_Transport>(w).transport = nullptr;
  };
  GameWindow &panel = gameWindow(W::GUI_Concessions);
  panel.create = [](GuiObjs &w) { As<GUI_Concessions>(w).create(); };
  panel.release = [](GuiObjs &w) { As<GUI_Concessions>(w).list.clear(); };
}
}  // namespace

GameGui::GameGui() { FillBuiltWindows(); }

// created is set only after the window's own create returns. Code called from inside it, such as
// setTexts when the language is applied, therefore passes over a window still being made for the
// first time. A window with no create operation is left as it is, and a second call runs create
// again.
void GameGui::create(GameWindowId id) {
  GameWindow &w = gameWindow(id);
  if (!w.create) return;
  w.create(*w.window);
  w.created = 1;
}

void GameGui::createAll() {
  for (W id : CreateOrder) create(id);
  // created goes up before relayout, which returns at once without it. The windows are made first,
  // so that the layout steps find them.
  created = 1;
  relayout();
}

// Can run before the windows are complete: a row is used only when its window is created and has
// texts to set. The catalogue hooks run last, each tested for null, so an unset one is skipped.
void GameGui::setTexts() {
  for (W id : TextsOrder) {
    GameWindow &w = gameWindow(id);
    if (w.created && w.setTexts) w.setTexts(*w.window);
  }
  // The catalogues whose entries carry translated texts.
  for (void (*build)() : {initSteps.buildObjectTraits, initSteps.buildNeedCatalogue, initSteps.buildRoomServices})
    if (build) build();
}

// In the switch a break goes on to the window's update, while continue leaves the switch and takes
// the next row of the loop. place runs after the rows, so it sees the windows opened, closed or
// resized by this frame's updates.
void GameGui::update() {
  for (const UpdateStep &s : UpdateSteps) {
    GameWindow &w = gameWindow(s.window);
    if (!w.created) continue;
    switch (s.when) {
      case When::Always: break;
      case When::Visible:
        if (!WindowVisible(*w.window, s.root)) continue;
        break;
      case When::DartsMode:
        if (currentModeId() != ModeId::Darts) continue;
        break;
      case When::IsOpen:
        if (!w.isOpen || !w.isOpen(*w.window)) continue;
        break;
      case When::NotificationPanelOpen:
        // Both hooks may be unset, so they are tested before use. The row always ends in continue,
        // because GUI_Notifications has had its update from its When::Always row and must not get
        // a second one in the same frame.
        if (updateNotificationMessages && notificationPanelOpen && notificationPanelOpen())
          updateNotificationMessages();
        continue;
    }
    if (w.update) w.update(*w.window);
  }
  place();
}

namespace {
// The windows laid out against the screen's edges by their own layout, whatever their size.
const W EdgeWindows[] = {W::GUI_Hud, W::GUI_SideMenu, W::GUI_Notifications, W::GUI_MainMenu, W::GUI_GameMenu,
                         W::GUI_EndGameMenu, W::GUI_Credits};

// An object counts as top level with no parent at all or with the desktop as parent. place relies
// on the rectangles of such objects being in screen coordinates when it compares them with the
// screen.
Bool TopLevel(const GuiObj &o) { return !o.parent() || o.parent()->kind == GO_DESKTOP; }

// The window's objects on the desktop, in the file's order. Only those the file puts under no
// parent are looked at: the others hang in their windows, and a frame walked every object of
// every window to find the few.
template <typename Act> void EachOnDesktop(GuiObjs &objs, Act act) {
  // parentKind is what the file recorded, so the parent is looked at again in TopLevel: an object
  // since hung into another window is left out, though the file gave it no parent. act may reorder
  // the desktop's children, as place does with bringToFront, because the loop walks the file's
  // entries and not those children.
  for (const GuiObjs::Entry &e : objs.entries)
    if (!e.parentKind)
      if (GuiObj *o = objs.objectByIndex(e.kind, e.index, -1))
        if (TopLevel(*o)) act(*o);
}
}  // namespace

// For each created window it joins the rectangles of the visible top-level objects, brings a
// window that has just opened to the front, and moves one that reaches past the screen back onto
// it. It runs in each frame, so a window moved or resized over the edge later is corrected too,
// and one already inside is left alone.
void GameGui::place() {
  if (!created) return;
  const Rect screen(-D.half.x, -D.half.y, D.half.x, D.half.y);
  // The message box last: opened in the same frame as another window, it comes over it.
  const Int alert = Int(W::GUI_Alert);
  for (Int n = 0; n < GameWindowCount; ++n) {
    // Visits each row once with the message box moved to the end. With six rows and the alert at
    // 3, n = 0, 1, 2 give rows 0, 1, 2; n = 3, 4 skip ahead to 4, 5; and the last n, 5, gives 3.
    const Int i = n == GameWindowCount - 1 ? alert : n >= alert ? n + 1 : n;
    GameWindow &w = gameWindows[i];
    if (!w.created) continue;
    GuiObjs &objs = *w.window;
    Rect all;
    Bool any = false;
    EachOnDesktop(objs, [&](GuiObj &o) {
      if (!o.visible) return;
      // all means nothing until any is set, so the first visible rectangle is taken whole. Joining
      // it with a starting rectangle of zeros would pull the screen's middle into the result.
      all = any ? Rect(Min(all.min.x, o.rect_.min.x), Min(all.min.y, o.rect_.min.y), Max(all.max.x, o.rect_.max.x),
                       Max(all.max.y, o.rect_.max.y))
                : o.rect_;
      any = true;
    });
    // shown still holds the last frame's state here, so risen is true just in the frame where a
    // window goes from hidden to visible. shown is written before the test of any: a closed window
    // must record it, or its next opening would not bring it to the front.
    const Bool risen = any && !w.shown;
    w.shown = any;
    if (!any) continue;
    // Opened now: its windows come to the front in the file's order, each within its level.
    if (risen)
      EachOnDesktop(objs, [](GuiObj &o) {
        // Each call puts its window over the ones before, so within a level the last in the file
        // ends on top. Done in each frame and not just on opening, this would override any later
        // change of order.
        if (o.visible && o.kind == GO_WINDOW && o.parent()) o.parent()->bringToFront(o);
      });
    Bool edge = false;
    // i is a row number and the list holds ids, hence the cast. These windows still take part in
    // the bringing to front above; just the push back onto the screen is skipped, as it would move
    // them away from where their layout put them.
    for (W id : EdgeWindows) edge |= Int(id) == i;
    if (edge) continue;
    // The top and left edges stay on the screen before the others: there the window begins.
    Vec2 move;
    // The right edge is tested first and the left one last, so the left wins when the window is
    // wider than the screen. With a screen from -1 to 1 and a window from -0.5 to 2, move.x
    // becomes -1, which would put the left edge at -1.5; it is then set to -0.5, and the window
    // spans -1 to 1.5.
    if (all.max.x > screen.max.x) move.x = screen.max.x - all.max.x;
    if (all.min.x + move.x < screen.min.x) move.x = screen.min.x - all.min.x;
    // Here the bottom goes first and the top last: y grows upwards, so max.y is the top. A window
    // from -1.5 to 0.9 on a screen from -1 to 1 gets 0.5, which would lift its top to 1.4, and
    // then 0.1, so that it spans -1.4 to 1.
    if (all.min.y < screen.min.y) move.y = screen.min.y - all.min.y;
    if (all.max.y + move.y > screen.max.y) move.y = screen.max.y - all.max.y;
    if (move.x == 0 && move.y == 0) continue;
    // The hidden top-level objects move too, so that a part shown later still stands where it did
    // relative to the rest.
    EachOnDesktop(objs, [&](GuiObj &o) { o.move(move); });
  }
}

void GameGui::draw() {
  for (W id : {W::GUI_ServiceMenu, W::GUI_SelectRecipe}) {
    GameWindow &w = gameWindow(id);
    if (w.created && w.draw && WindowVisible(*w.window, u"bg")) w.draw(*w.window);
  }
}

// The operation from the table is used only once the window is created, since it may touch
// controls that create sets up; otherwise the plain hide is called.
void GameGui::hide(GameWindowId id) {
  GameWindow &w = gameWindow(id);
  if (w.created && w.hide) w.hide(*w.window);
  else w.window->hide();
}

// Windows in neither list keep their state, among them GUI_MainMenu, GUI_GameMenu, GUI_Alert and
// the two conversation windows. A new window that should close with the rest has to be added to
// one of the lists.
void GameGui::hideAll() {
  for (W id : HideOrder) hide(id);
  if (hideEditorMainWindow) hideEditorMainWindow();
  for (W id : HideOrderAfterEditor) hide(id);
}

// The result says whether the name is known, not whether the window was open: a known window that
// is already hidden also gives true.
Bool GameGui::hideWindow(const Char *name) {
  const std::optional<W> id = findGameWindowId(name);
  if (id) hide(*id);
  return id.has_value();
}

// A null or unknown name gives nullopt, which callers must test before using the id. The names
// compared are the class names that the table's macro made, not the short names of OpenTests:
// "GUI_Warehouse" is found here, "warehouse" is not.
std::optional<GameWindowId> findGameWindowId(const Char *name) {
  if (!name) return std::nullopt;
  for (Int i = 0; i < GameWindowCount; ++i)
    if (Compare(gameWindows[i].name, name, false) == 0) return GameWindowId(i);
  return std::nullopt;
}

// Fades the window directly and does not use its hide or open operation, so closing steps such as
// GUI_PersuasionWheel's close are not called from here. An unknown name or a window not yet
// created is ignored.
void fadeGameWindow(const Char *name, Bool in) {
  const std::optional<W> id = findGameWindowId(name);
  if (!id || !gameWindow(*id).created) return;
  if (in) gameWindow(*id).window->fadeIn();
  else gameWindow(*id).window->fadeOut();
}

// The places are worked out from D.half at the time of the call and do not follow it by
// themselves, so this has to run again when the screen's size changes.
void GameGui::relayout() {
  if (!created) return;
  for (const LayoutStep &s : LayoutSteps) {
    GameWindow &w = gameWindow(s.window);
    if (w.created) s.layout(w);
  }
}

Bool GameGui::isWindowOpen(const String &name) const {
  for (const OpenTest &t : OpenTests)
    if (Compare(name(), t.name, false) == 0) return WindowVisible(*gameWindow(t.window).window, t.root);
  return false;
}

// Takes three short names, and others are ignored without notice. The search ends at the first
// match even when that row has no open operation.
void GameGui::openWindow(const String &name) {
  static const struct {
    const Char *name;
    W window;
  } opens[] = {{u"advert", W::GUI_Advert}, {u"bank", W::GUI_Bank}, {u"tradeRoad", W::GUI_TradeRoad}};
  for (const auto &o : opens) {
    if (Compare(name(), o.name, false) != 0) continue;
    GameWindow &w = gameWindow(o.window);
    if (w.open) w.open(*w.window);
    return;
  }
}

// Goes through the whole table and not CreateOrder, so windows made on demand, such as
// GUI_CharacterPose, are freed as well. Lowering created makes place and relayout return at once
// until createAll has run again.
void GameGui::release() {
  for (Int i = 0; i < GameWindowCount; ++i) free(GameWindowId(i));
  created = 0;
}

// The order is fixed: release first, while the controls it may touch still exist; then del; then
// the containers, whose kinds count from 1 to Kinds inclusive. It does not ask created, so it also
// runs for a window that was never made, and a release operation must cope with that.
void GameGui::free(GameWindowId id) {
  GameWindow &w = gameWindow(id);
  if (w.release) w.release(*w.window);
  w.window->del();
  for (Byte k = 1; k <= GuiObjs::Kinds; ++k) w.window->container(k)->freeAll();
  w.created = 0;
}

// Only the left-top corner of bg is given, 1.1 in from the right edge and 0.4 below the top. With
// a half size of 1.78 by 1 the corner lands at (0.68, 0.6).
void dockRight(GuiObjs &window) {
  if (GuiObj *bg = window.find(u"bg", GO_WINDOW)) bg->moveLeftTopTo(Vec2(D.half.x - 1.1f, D.half.y - 0.4f));
}

namespace {
// The height each tool window gave up at its last layout, so that the next one starts again
// from the file's.
struct Shortened {
  // The window's address is the key to its row, so the object must stay where it is in memory;
  // taken is 0 while it has the file's height.
  const GuiObjs *window;
  Flt taken;
};
// A few windows at most, and nothing on the heap: the shut-down counts every block still held.
Shortened shortened[8];
Int shortenedCount = 0;

// Returns a reference into the table, so what fitAbove assigns is remembered for the next layout.
// A window seen for the first time gets a new row holding 0. With eight rows in use, a further
// window gets spare, zeroed at each call: the reference is valid, but nothing is remembered.
Flt &TakenOf(const GuiObjs &window) {
  for (Int i = 0; i < shortenedCount; ++i)
    if (shortened[i].window == &window) return shortened[i].taken;
  static Flt spare = 0;
  if (shortenedCount == Int(sizeof(shortened) / sizeof(shortened[0]))) return spare = 0;
  Shortened &s = shortened[shortenedCount++];
  s.window = &window;
  s.taken = 0;
  return s.taken;
}

// The region's bottom moves up by d (down for a negative d), the window's with it, and so do
// the window's controls under the region.
void TakeHeight(GuiObj &bg, GuiObj &region, Flt d) {
  // under is copied before the region changes. The small 1e-4 margin lets a control that touches
  // the region's bottom count as under it in spite of rounding. With the bottom at -0.6 and d =
  // 0.1, a button whose top is -0.62 rises to -0.52, while one beside the region with its top at
  // 0.2 stays.
  const Flt under = region.rect_.min.y + 1e-4f;
  if (GuiObjChildren *children = bg.children())
    for (Int i = 0; i < children->count(); ++i) {
      GuiObj *c = (*children)[i];
      if (c != &region && c->rect_.max.y <= under) c->move(Vec2(0, d));
    }
  // Only the bottom edge changes in both rectangles, so the tops stay where they are and a later
  // call with -d puts the two back.
  region.rect(Rect(region.rect_.min.x, region.rect_.min.y + d, region.rect_.max.x, region.rect_.max.y));
  bg.rect(Rect(bg.rect_.min.x, bg.rect_.min.y + d, bg.rect_.max.x, bg.rect_.max.y));
}
}  // namespace

// Gives the side menu's top edge as it is now. Before the side menu or its unnamed bar exists, a
// strip 0.18 high along the screen's bottom is assumed: with a half height of 1 that gives -0.82.
Flt sideMenuTop() {
  GameWindow &side = gameWindow(W::GUI_SideMenu);
  if (side.created)
    if (GuiObj *bar = side.window->find(u"", GO_WINDOW)) return bar->rect_.max.y;
  return -D.half.y + 0.18f;
}

// Shortens the window from below so that it ends no lower than bottom, at the expense of the
// region alone. Say bottom is -0.8, the window ends at -0.95, the region is 0.5 high and must keep
// 0.12: over is 0.15 and room 0.38, so 0.15 is taken and the window ends at -0.8. With a region of
// 0.2, room is 0.08, so just that is taken and the window still reaches down to -0.87.
void fitAbove(GuiObjs &window, Flt bottom, Flt minRegionHeight) {
  GuiObj *bg = window.find(u"bg", GO_WINDOW);
  GuiObj *region = window.find(u"", GO_REGION);
  // The region has to hang directly in bg, because TakeHeight compares its rectangle with those of
  // bg's other children. A window built otherwise is left as it is.
  if (!bg || !region || region->parent() != bg) return;
  Flt &taken = TakenOf(window);
  // The height taken last time is given back before anything is measured. Without this, over would
  // be measured on the shortened window, which then could not grow again when there is more room.
  if (taken) TakeHeight(*bg, *region, -taken);
  taken = 0;
  const Flt over = bottom - bg->screenRect().min.y;
  const Flt room = region->rect_.h() - minRegionHeight;
  if (over > 0 && room > 0) {
    taken = Min(over, room);
    TakeHeight(*bg, *region, taken);
  }
}

void dockRightAboveSideMenu(GuiObjs &window) {
  // Docking comes first, since fitAbove measures where the window's bottom then lies. A gap of
  // 0.02 is kept over the side menu.
  dockRight(window);
  // One row of tiles at the least.
  fitAbove(window, sideMenuTop() + 0.02f, 0.12f);
}

// The pointer is read back as GuiObjs, so it must have been made from the address where the
// GuiObjs base begins; the windows pass this, which fits as long as GuiObjs lies at their start.
// The call goes to hide directly and not through the table's hide operation. A null pointer is
// ignored.
void closeWindowCallback(void *window) {
  if (window) static_cast<GuiObjs *>(window)->hide();
}

// Puts the left-top corner of the window called frame at offset from bg's left edge, level with
// bg's top: with bg's left at -0.5, its top at 0.4 and an offset of 0.62 the corner goes to (0.12,
// 0.4). It reads the current place of bg, so it has to be called again after bg moves, as
// GUI_FireWorker::update does.
void followCloseWindow(GuiObjs &window, const Char *frame, Flt offset) {
  GuiObj *bg = window.find(u"bg", GO_WINDOW);
  GuiObj *close = window.find(frame, GO_WINDOW);
  if (bg && close) close->moveLeftTopTo(Vec2(bg->rect_.min.x + offset, bg->rect_.max.y));
}

// Raises the named windows over bg when at least one of them has fallen behind it. bg needs a
// parent, since the order compared is that of the parent's children; without one nothing happens.
void keepOverFrame(GuiObjs &window, std::initializer_list<const Char *> pieces) {
  GuiObj *bg = window.find(u"bg", GO_WINDOW);
  GuiObj *parent = bg ? bg->parent() : nullptr;
  GuiObjChildren *list = parent ? parent->children() : nullptr;
  if (!list) return;
  const Int frame = list->indexOf(bg);
  Bool behind = false;
  // A lower index means further back. With bg at 5 and pieces at 3 and 7, the 3 sets behind and
  // both pieces are raised; with 6 and 7 nothing is touched.
  for (const Char *name : pieces)
    if (GuiObj *o = window.find(name, GO_WINDOW)) behind |= list->indexOf(o) < frame;
  // Returning here keeps repeated calls from lifting the pieces over other windows put in front of
  // them. Below, they are raised in the order given, so the last ends on top.
  if (!behind) return;
  for (const Char *name : pieces)
    if (GuiObj *o = window.find(name, GO_WINDOW)) parent->bringToFront(*o);
}
