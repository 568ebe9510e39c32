#pragma once
// The manager of the game's windows: it creates each window once at start-up, fills their texts
// from the language, updates the open ones every frame, draws the extras the toolkit does not,
// hides them all on mode changes, lays the docked ones out again after a display change and
// answers the scripts' questions about windows by name. It runs a table of window descriptors in
// fixed orders; a window whose create is not there yet is never created, and then has no texts,
// update or layout.
#include <initializer_list>
#include <optional>

#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/gui/gui_objs.h"
#include "game/gui/game_windows.h"

enum class GameWindowId : Ko::Int {
#define GAME_WINDOW_ID(Class, object) Class,
  GAME_WINDOW_LIST(GAME_WINDOW_ID)
#undef GAME_WINDOW_ID
  Count
};
constexpr Ko::Int GameWindowCount = Ko::Int(GameWindowId::Count);

// What a window does, each operation taking the window object; an empty one is skipped.
using GameWindowOp = void (*)(Ko::GuiObjs &window);
struct GameWindow {
  const Ko::Char *name;  // its class name
  Ko::GuiObjs *window;
  GameWindowOp create = nullptr;
  GameWindowOp setTexts = nullptr;
  GameWindowOp update = nullptr;
  GameWindowOp draw = nullptr;     // after the toolkit's draw
  GameWindowOp hide = nullptr;     // empty: every top-level control hidden
  GameWindowOp layout = nullptr;   // its own, where the manager's layout names it
  GameWindowOp open = nullptr;     // the script function OpenWindow's
  Ko::Bool (*isOpen)(Ko::GuiObjs &window) = nullptr;  // the card windows' test of being open
  GameWindowOp release = nullptr;  // before its controls go at shut-down
  Ko::Byte created = 0;            // its create ran
  Ko::Byte shown = 0;              // something of it showed at the last placing pass
};
// Indexed by GameWindowId.
extern GameWindow gameWindows[GameWindowCount];
inline GameWindow &gameWindow(GameWindowId id) { return gameWindows[Ko::Int(id)]; }
// The window of that class name, letter case ignored as in the editor's rows that the frame's
// show and hide try first (no two class names differ only in case); none for any other name.
std::optional<GameWindowId> findGameWindowId(const Ko::Char *name);

class GameGui {
 public:
  Ko::Byte created = 0;  // createAll has run

  // The notification list's frame and its panel's state; empty: no frame.
  void (*updateNotificationMessages)() = nullptr;
  Ko::Bool (*notificationPanelOpen)() = nullptr;
  // The content editor's main window, hidden with the others.
  void (*hideEditorMainWindow)() = nullptr;

  GameGui();
  GameGui(const GameGui &) = delete;
  GameGui &operator=(const GameGui &) = delete;

  // Every window of the start-up in its order, then the layout.
  void createAll();
  // One window, when its create is there.
  void create(GameWindowId id);
  void setTexts();
  void update();
  // Every window that came on screen since the last pass stands in front of those shown before
  // it, and every management window lies inside the screen, moved whole where it reaches past
  // an edge. The game state's update runs it after the windows' own, the menu state's too.
  void place();
  void draw();
  void hideAll();
  // Nothing before createAll.
  void relayout();
  // The window's own hide, else every top-level control's.
  void hide(GameWindowId id);
  // By class name (see findGameWindowId); false for a name no window has.
  Ko::Bool hideWindow(const Ko::Char *name);
  // By the scripts' names, letter case ignored; false for any other name.
  Ko::Bool isWindowOpen(const Ko::String &name) const;
  void openWindow(const Ko::String &name);
  // Every window's controls freed with their memory and its created mark cleared, for the
  // shut-down.
  void release();
  // The same for one window.
  void free(GameWindowId id);
};
extern GameGui gameGui;

// The window's "bg" window hangs 1.1 left of the screen's right edge and 0.4 below its top.
void dockRight(Ko::GuiObjs &window);
// The top of the side menu's button bar, where it is docked (or would be).
Ko::Flt sideMenuTop();
// Shortens the window's "bg" so its bottom stays above `bottom`: the unnamed region in it gives
// up the height, down to `minRegionHeight`, and the controls under the region move up with it.
// Every call starts again from the height the file gave.
void fitAbove(Ko::GuiObjs &window, Ko::Flt bottom, Ko::Flt minRegionHeight);
// The build and decorate windows: docked at the right and clear of the side menu's bar below.
void dockRightAboveSideMenu(Ko::GuiObjs &window);
// A button callback: hides the window passed as its user pointer.
void closeWindowCallback(void *window);
// Keeps the window's `frame` window's left-top corner at its "bg" window's left edge plus
// `offset`, level with its top.
void followCloseWindow(Ko::GuiObjs &window, const Ko::Char *frame, Ko::Flt offset);
// A click on a window's "bg" frame brings it to the front, over the windows drawn on it; those
// named come back over it, in the order given, whenever one of them lies behind it.
void keepOverFrame(Ko::GuiObjs &window, std::initializer_list<const Ko::Char *> pieces);

// What the world modes show and draw of the play screen; each does nothing while its window is
// not created.
// The HUD's task panel again when the player left it open.
void reopenHudTaskPanel();
// The job seeker's offer flying in, while the offer is shown.
void drawWorkerOfferPreview();
// The window of that class name (see findGameWindowId) shown when it is created.
void showCreatedWindow(const Ko::Char *name);
// The alert box with only its close button.
void showAlertBox(const Ko::String &text);
// The detail windows a right click opens; each hides the other three.
void showObjectWindowFor(GameObject &object);
// Nothing for an id no room has.
void openRoomWindowOf(Ko::Int room);
void showWorkerCardFor(Worker &worker);
// Nothing for a character that is no guest.
void showGuestCardFor(Character &character);
// What the game state, its shortcuts and the modes call of the windows; each does nothing while
// its window is not created (the tests run without windows).
void showDevTemplateWindow();  // F9: the developer window saving the layout as a template
void showDevScriptWindow();    // the developer script window, its list refreshed
void sideMenuBackToPlay();     // the side menu's return to play
void showPlayPanels();         // the side menu, the HUD and the notification panel
void showGameWindow(const Ko::Char *name);  // by its class name
void drawSideMenuClock();      // while the side menu's "bg" window shows
void toggleSideMenuMode(Ko::Int mode);  // the side menu's button of mode 2, 3 or 4
void toggleOrdersWindow();
void openServiceMenu();        // the cookbook's shortcut opens it too
void showGameMenu();           // the options mode's menu
void closeOptionsWindow();     // hidden, its settings written

// Fills the hooks through which the frame, the modes and the scripts reach the play screen's
// windows (the HUD's stop, play and counts, the play panels, the windows opened by name),
// leaving filled ones as they are.
void installPlayScreenHooks();
// The same for the developer windows: the scene mode's character click opens the pose window.
void installDevWindowHooks();
// The same for the staff windows: the worker card opened and refreshed by the play modes and the
// workers, and the windows letting go of a worker that leaves.
void installStaffWindowHooks();
// The same for the stock count: the game's amount look-up, the clock's and the load's recounts
// and the shortcut's opening.
void installWarehouseHooks();
// The same for the object windows: the object window, context menu and quest window an object
// opens, and the rent-room window a guest's menu opens.
void installObjectWindowHooks();
// The rent-room window opened for the guest; nothing before the window is made.
void openRentRoomFor(Guest &guest);
// The same for the conversation windows: the workers' conversations.
void installConversationHooks();
// A line with its icon into the running conversation window's log.
void logConversationLine(const Ko::String &text, Ko::Image *icon);
// The conversation window's "name" element's text; empty without it.
Ko::String conversationSpeakerName();
// The same for the room, storage and small tavern windows: the room window opened by a pick or a
// floor tile's menu, the stain card by a stain's menu, the upgrades panel by the upgrade tree, the
// storage list by the object window.
void installRoomWindowHooks();
// The same for the side menu, the guest windows and the journal: the side menu's clock, the
// challenges' star and window, the journal's parts, the guest menu's card, quests and ring, and
// the card letting go of a guest that leaves.
void installGuestWindowHooks();
// The character the open guest card shows; null without an open card.
Character *guestCardCharacter();
// The guest or worker card lets go of the character, fading out, when it shows it.
void closeCardOf(Character &character);
// The same for the price list: the tavern state's menu changes shown in it, and the openers of
// the price list, the recipe book, the concessions, the gossip and the research windows.
void installInnMenuHooks();
// The same for the world map's places: the windows their menu entries open, and the trade-road
// window that a road's menu shows.
void installLocationMenuHooks();

// The game window of that class name (see findGameWindowId) faded in or out when it is created.
void fadeGameWindow(const Ko::Char *name, Ko::Bool in);

// The conversation mode's windows: the dialogue window, or the event window when asked, faded
// in and started on the mode's conversation, and its frame (each only once created); both faded
// out; the left edge of the dialogue window's "bg", where the portrait hangs (0 without it).
void startConversationWindow(Ko::Bool eventWindow);
void updateConversationWindow(Ko::Bool eventWindow);
void fadeOutConversationWindows();
Ko::Flt dialogueWindowLeft();

// The office mode's journal: opened on its quests page (once created); its taverns page's frame;
// the taverns and guide pages' own drawing, each while its main window shows.
void openJournalQuests();
void journalOfficeUpdate();
void journalOfficeDraw();
