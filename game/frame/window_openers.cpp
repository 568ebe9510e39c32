/*
 * Keeps a table that maps window names to small functions that bring those windows up in a running
 * game, with a lookup by name and a test of what is on screen. Each function asks for the game
 * mode it needs through InMode, which requests a missing mode and answers false, so the caller has
 * to try again later until the mode runs. Then it pushes a button of another window, or calls an
 * opener with the first fitting guest, worker, object, place or quest from the game's global
 * lists. A pushed button acts only at the next update, so shows() is the separate check that a
 * window is really visible.
 */
#include "game/frame/window_openers.h"

#include "engine/gui/controls/button.h"
#include "engine/gui/gui_obj.h"
#include "engine/gui/gui_objs.h"
#include "engine/platform/os/system_linux.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/quest_adventurer.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/job_market.h"
#include "game/content/scenario.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/objects/game_object.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/world/map/location_menu.h"
#include "game/world/map/transport.h"
#include "game/world/quests/quest_hooks.h"

namespace WindowOpeners {
namespace {
using namespace Ko;
using W = GameWindowId;

Bool Created(W id) { return gameWindow(id).created; }

// The button of the window pushed: its callback runs at the next update.
Bool Push(GuiObjs &window, const Char *button) {
  // The lookup asks for the button kind as well as the name. When it finds none, the opener
  // answers false and nothing has been pushed, so the same opener can be tried again.
  Button *b = window.find<Button>(button, GO_BUTTON);
  if (!b) return false;
  b->push();
  return true;
}

// The game in that mode, set as the side menu sets it; false until it runs.
Bool InMode(Int mode) {
  // Only a call that finds the mode already running answers true. The call that requests the mode
  // answers false whatever the request does, so an opener goes on with its work at a later call.
  if (currentModeId() == mode) return true;
  // Map and play have side menu calls of their own. The other modes go through onMode, which takes
  // a name along with the number: decorate, build, or office for the rest.
  if (mode == ModeId::Map) guiSideMenu.onMap();
  else if (mode == ModeId::Play) guiSideMenu.backToPlay();
  else guiSideMenu.onMode(mode, mode == ModeId::Decorate ? u"decorate" : mode == ModeId::Build ? u"build" : u"office");
  return false;
}

// Guests on their way out stay in the list with their leaving flag set, so they are passed over.
// Null means that no guest is staying.
Guest *FirstGuest() {
  for (Int i = 0; i < Guests.count(); ++i)
    if (!Guests[i].leaving) return &Guests[i];
  return nullptr;
}
// The first worker in service; with `promotable`, the first one the card can promote.
Worker *FirstWorker(Bool promotable = false) {
  // Fired workers can still be in the list, so the flag is tested before canPromote is asked.
  for (Int i = 0; i < Workers.count(); ++i)
    if (!Workers[i].fired && (!promotable || Workers[i].canPromote())) return &Workers[i];
  return nullptr;
}
// Takes the first match in list order. Null when no object is in the group, which the openers pass
// on as false.
GameObject *FirstInGroup(const Char *group) {
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (GameObjects[i].inGroup(group)) return &GameObjects[i];
  return nullptr;
}
// Prefers a place whose key is set and falls back on the first element, so the result is null only
// when the map has no places.
Location *FirstPlace() {
  Memx<Location> &places = scenario.localMap.locations;
  for (Int i = 0; i < places.count(); ++i)
    if (places[i].key.is()) return &places[i];
  return places.count() ? &places[0] : nullptr;
}
// A place that sells goods, so that its market shows rows; else the first place.
Location *TradingPlace() {
  Memx<Location> &places = scenario.localMap.locations;
  for (Int i = 0; i < places.count(); ++i)
    if (places[i].merchandise.count()) return &places[i];
  return FirstPlace();
}
// A place of the world map with the hook that opens its window, in map mode.
Bool OnPlace(void (*hook)(Location &), Location *(*pick)() = FirstPlace) {
  // The mode is settled before pick runs, so the places are searched only once the map is up. A
  // hook that is not filled in counts as nothing to open.
  if (!InMode(2)) return false;
  Location *place = pick();
  if (!place || !hook) return false;
  hook(*place);
  return true;
}
// The quest of the tavern that is offered (taken: false) or taken (true).
QuestAdventurer *Quest(Bool taken) {
  Memx<QuestAdventurer> &quests = tavernState.adventurerQuests;
  // Any nonzero assigned value counts as taken: it is reduced to a Bool before the comparison, so
  // 7 matches true just as 1 does.
  for (Int i = 0; i < quests.count(); ++i)
    if (Bool(quests[i].assigned != 0) == taken) return &quests[i];
  return nullptr;
}

// A page of the new-day report: the side menu's button shows the first, its tabs the others.
Bool ReportPage(Int page) {
  if (!InMode(1)) return false;
  // The report has to be open before a tab can be chosen. ReportPage(3) calls the button and then
  // reportTab(1, 3), while ReportPage(1) stops after the button.
  guiSideMenu.onWindowButton(u"stats");
  if (page > 1) reportTab(1, page);
  return true;
}

// The worker card's buttons act on the card's worker.
Bool OnCard(const Char *button, Bool promotable = false) {
  if (!InMode(1)) return false;
  Worker *w = FirstWorker(promotable);
  if (!w) return false;
  // The card must show the worker before the push, because the button acts on whoever the card
  // holds at that time.
  showWorkerCardFor(*w);
  return Push(guiWorker, button);
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in Opener.
// Those with several returns write Bool(...) so that all returns have the same type, as the
// deduction of a lambda's return type demands. The form "(call(), true)" runs a call for its
// effect and answers true. Hooks and lists are read when an opener runs, not when the table is
// built, so hooks filled in later are seen.
const std::vector<Opener> kOpeners = {
    // The play screen's side menu, as its buttons open them.
    {"GUI_Warehouse", [] { return InMode(1) && Push(guiSideMenu, u"storage"); }},
    {"GUI_ServiceMenu", [] { return InMode(1) && Push(guiSideMenu, u"cookbook"); }},
    {"GUI_SelectRecipe",
     [] {
       // The menu is opened by a direct call and not by pushing its button: a push would take
       // effect only at the next update, too late for the chooser asked for right after it.
       if (!InMode(1)) return Bool(false);
       openServiceMenu();
       guiServiceMenu.openChooser();
       return Bool(true);
     }},
    {"GUI_GuestList", [] { return InMode(1) && Push(guiSideMenu, u"gossip"); }},
    {"GUI_SleepRoom", [] { return InMode(1) && Push(guiSideMenu, u"services"); }},
    {"GUI_WorkerList", [] { return InMode(1) && Push(guiSideMenu, u"wrks"); }},
    {"GUI_WorkerHire",
     [] {
       if (!InMode(1)) return Bool(false);
       // Called directly for the same reason: the worker list is asked for before its own hire
       // button is pushed.
       guiSideMenu.onWindowButton(u"wrks");
       return Push(guiWorkerList, u"hire");
     }},
    {"GUI_WorkerOffer",
     [] {
       // Without an applicant there is nobody to offer, and element 0 may be read only after this
       // test.
       if (!InMode(1) || !jobApplicants.count()) return Bool(false);
       guiWorkerOffer.open(false, &jobApplicants[0]);
       return Bool(true);
     }},
    {"GUI_NewDayPage1", [] { return ReportPage(1); }},
    {"GUI_NewDayPage2", [] { return ReportPage(2); }},
    {"GUI_NewDayPage3", [] { return ReportPage(3); }},
    {"GUI_NewDayPage4", [] { return ReportPage(4); }},
    {"GUI_JournalQuests", [] { return InMode(1) && (guiSideMenu.openOfficePage(0), true); }},
    {"GUI_JournalInnkeeper", [] { return InMode(1) && (guiSideMenu.openOfficePage(1), true); }},
    {"GUI_JournalTaverns", [] { return InMode(1) && (guiSideMenu.openOfficePage(2), true); }},
    {"GUI_JournalGuide", [] { return InMode(1) && (guiSideMenu.openOfficePage(3), true); }},
    {"GUI_Upgrades", [] { return InMode(1) && (guiUpgrades.open(), true); }},
    {"GUI_Decorate", [] { return InMode(3); }},
    {"GUI_BuildMode", [] { return InMode(4); }},
    // What a click on a character, a piece of furniture or a room opens.
    {"GUI_Guest",
     [] {
       // The guest list is searched only in play mode, so a null here stands both for the wrong
       // mode and for no guest.
       Guest *g = InMode(1) ? FirstGuest() : nullptr;
       if (g) showGuestCardFor(*g);
       return Bool(g != nullptr);
     }},
    {"GUI_RentRoom",
     [] {
       Guest *g = InMode(1) ? FirstGuest() : nullptr;
       if (g) openRentRoomFor(*g);
       return Bool(g != nullptr);
     }},
    {"GUI_Orders", [] { return InMode(1) && (toggleOrdersWindow(), true); }},
    {"GUI_OrdersGroups",
     [] {
       if (!InMode(1)) return Bool(false);
       // The groups window comes second, after the orders window it goes with.
       guiOrders.open();
       guiOrdersGroups.open();
       return Bool(true);
     }},
    {"GUI_Worker",
     [] {
       Worker *w = InMode(1) ? FirstWorker() : nullptr;
       if (w) showWorkerCardFor(*w);
       return Bool(w != nullptr);
     }},
    {"GUI_FireWorker", [] { return OnCard(u"fire"); }},
    {"GUI_LevelUp", [] { return OnCard(u"workerLevelUp", true); }},
    {"GUI_Object",
     [] {
       GameObject *o = InMode(1) ? FirstInGroup(u"tables") : nullptr;
       if (o) showObjectWindowFor(*o);
       return Bool(o != nullptr);
     }},
    {"GUI_StorageList",
     [] {
       // The storage list needs an object from the storages group. That object's own window is
       // shown first, then the list is opened for the same object.
       GameObject *o = InMode(1) ? FirstInGroup(u"storages") : nullptr;
       if (!o) return Bool(false);
       showObjectWindowFor(*o);
       GUI_StorageList::openFor(*o);
       return Bool(true);
     }},
    {"GUI_Room",
     [] {
       // Rooms are opened by key, so the key of the first entry is passed, which needs at least
       // one room.
       if (!InMode(1) || !Rooms.count()) return Bool(false);
       openRoomWindowOf(Rooms.key(0));
       return Bool(true);
     }},
    {"GUI_RecipeName",
     [] {
       const Memx<String> &known = tavernState.knownRecipes.known;
       // The window names a recipe, so at least one must be known; the first known one is used.
       if (!InMode(1) || !known.count()) return Bool(false);
       guiRecipeName.open(known[0]);
       return Bool(true);
     }},
    // The world map's places, through their ring's entries.
    {"GUI_MapLists", [] { return InMode(2); }},
    {"GUI_LocationAbout", [] { return OnPlace(locationMenuHooks.showAbout); }},
    {"GUI_Advert", [] { return OnPlace(locationMenuHooks.openAdvert); }},
    {"GUI_LocationTrade", [] { return OnPlace(locationMenuHooks.openTrade, TradingPlace); }},
    {"GUI_ShoppingList", [] { return OnPlace(locationMenuHooks.openTrade, TradingPlace); }},
    {"GUI_TradeRoad", [] { return OnPlace(locationMenuHooks.openTradeRoad); }},
    {"GUI_Bank", [] { return OnPlace(locationMenuHooks.openLoan); }},
    {"GUI_SendWorker", [] { return OnPlace(locationMenuHooks.sendForRecipe); }},
    {"GUI_SendToPhysician", [] { return OnPlace(locationMenuHooks.sendToPhysician); }},
    {"GUI_QuestAdventurer",
     [] {
       // Takes a quest that nobody has been assigned to. The quest log entry takes an assigned
       // one, so a single quest serves one of the two entries at a time.
       QuestAdventurer *q = InMode(2) ? Quest(false) : nullptr;
       if (q && locationMenuHooks.openQuestOffer) locationMenuHooks.openQuestOffer(*q);
       return Bool(q != nullptr);
     }},
    {"GUI_QuestLog",
     [] {
       QuestAdventurer *q = InMode(2) ? Quest(true) : nullptr;
       if (q && locationMenuHooks.openQuestLog) locationMenuHooks.openQuestLog(*q);
       return Bool(q != nullptr);
     }},
    {"GUI_Transport",
     [] {
       // Needs the map mode, a transport and a filled hook, tested in that order before the first
       // transport is read.
       if (!InMode(2) || !transports.count() || !questHooks.openTransportWindow) return Bool(false);
       questHooks.openTransportWindow(transports[0]);
       return Bool(true);
     }},
    // The game menu's pages, in the options mode that Escape enters.
    {"GUI_GameMenu", [] { return InMode(5); }},
    {"GUI_Options", [] { return InMode(5) && Push(guiGameMenu, u"options"); }},
    {"GUI_SaveLoad", [] { return InMode(5) && Push(guiGameMenu, u"saveGame"); }},
    {"GUI_Alert", [] { return InMode(5) && Push(guiGameMenu, u"exit"); }},
};
}  // namespace

const std::vector<Opener> &all() { return kOpeners; }

// Compares the whole name, case included. The result points into the table, which lasts as long as
// the program, so callers may keep it.
const Opener *find(const std::string &window) {
  for (const Opener &o : kOpeners)
    if (window == o.window) return &o;
  return nullptr;
}

Bool shows(const std::string &window) {
  const auto id = findGameWindowId(String(Platform::FromUtf8(window.c_str()).c_str())());
  // An unknown name and a window not yet created both answer false, and this happens before the
  // window pointer is followed.
  if (!id || !gameWindow(*id).created) return false;
  GuiObjs &w = *gameWindow(*id).window;
  // The first of these roots that exists decides the answer, even when it is hidden: a hidden "bg"
  // gives false without a look at the unnamed window or the other objects.
  for (const Char *root : {u"bg", u""})
    if (GuiObj *o = w.find(root, GO_WINDOW)) return o->visibleOnScreen();
  // Reached only by windows with neither root. Objects without a parent, or directly on the
  // desktop, count as top-level, and one visible object is enough.
  for (const GuiObjs::Entry &e : w.entries)
    if (GuiObj *o = w.objectByIndex(e.kind, e.index, -1))
      if (!o->parent() || o->parent()->kind == GO_DESKTOP)
        if (o->visibleOnScreen()) return true;
  return false;
}
}  // namespace WindowOpeners
