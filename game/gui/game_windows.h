#pragma once
// The game's windows: one global object each, a GUI object file's controls (empty until the
// window's create loads it) followed by what the window keeps of its own: its lists, the rows
// that feed them, texts, the objects it shows and small state values. The objects live for the
// whole run; they are built in the order of the list below.
#include "engine/core/hook_list.h"
#include "engine/core/memc.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/core/cache.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui_objs.h"
#include "engine/gui/text_style.h"
#include "game/characters/character.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/base/save_list.h"
#include "game/script/script_records.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/recipe.h"
#include "game/tavern/room_types.h"
#include "game/tavern/tavern_records.h"
#include "game/world/map/merchant.h"
#include "game/gui/chart_image.h"
#include "game/gui/conversation_log.h"
#include "game/gui/gui_effects.h"
#include "game/content/list_elm.h"
#include "game/objects/object_base.h"
#include "game/base/tul_object.h"

namespace Ko {
struct State;
}
class ChrBase;
class Character;
struct Impression;
class GameObject;
class Item;
class Location;
class SpecialItem;
class Worker;
class CharacterStatus;
class PositiveStatus;
class Sickness;
struct Mood;
struct StatusEffect;
struct Challenge;
struct Concession;
struct GuestSummary;
struct MenuPosition;
struct Statistic;
struct Order;
struct Profession;
struct TownCrier;
struct WannabeWorker;
struct DialogueLine;
class Room;
class Stain;
struct Statistic;
struct Storage;
struct Upgrade;

// A list over records that live elsewhere, given by their addresses in order.
template <typename T> class RecordList : public Ko::List<T> {
 public:
  void setRecords(Ko::Memc<T *> &records, Ko::MemPtr<Ko::Bool> visibility, Ko::Bool keep) {
    Ko::Memc<void *> flat;
    for (Ko::Int i = 0; i < records.count(); ++i) flat.add(records[i]);
    this->bindFlat(flat, Ko::Int(sizeof(T)), visibility, keep);
  }
};

// One character looked into: its impressions, its log lines and what it carries. Once the
// character has gone the window keeps what it showed last.
class GUI_DevGuestLikes : public Ko::GuiObjs {
 public:
  // A row of the carried items: icon, name and the number as text.
  struct ItemRow {
    Ko::CacheRef<Ko::Image> icon;
    Ko::String name, number;
  };
  TulRef<Character> target;
  // Copies of what the character shows, so that the lists outlive it.
  Ko::Memc<Impression> likeRows;
  Ko::Memc<Ko::String> logRows;
  Ko::Memc<ItemRow> inventoryRows;
  Ko::List<Impression> likesList;
  Ko::List<Ko::String> logList;
  Ko::List<ItemRow> inventoryList;

  void create();
  // Null: no target.
  void setTarget(Character *character);
  void refresh();
  void fillInventory(Character &character);
  void release();
  // The guest card's "debug": shown on that character.
  static void showDebug(Character *character);
};
// A line of the developer log.
struct LogEntry {
  Ko::String text;
  Ko::Int number = 0;
};
// What the event and task code reports, the newest line last; the oldest go past the limit.
class GUI_DevLog : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int MaxEntries = 1000;
  Ko::Memc<LogEntry> entries;
  Ko::List<LogEntry> list;

  void create();
  void add(const Ko::String &text, Ko::Int number);
  void release();
};
// The scenario's scripts listed, edited in place and run in the sandbox.
class GUI_DevScript : public Ko::GuiObjs {
 public:
  struct Row {
    Ko::String name, key;
    Ko::CacheRef<Ko::Image> icon;  // stays empty
  };
  Script workingCopy;
  Ko::List<Row> list;
  Ko::Memc<Row> rows;

  void create();
  void open();
  // The working copy written back, "code" set from it and the rows rebuilt, "..." last.
  void refresh();
  void apply();
  void onAdd();
  void onRun();
  void onCode();
  void onSelect();
  void onRunEveryFrame();
  void release();
};
// A task as the developer task lists show it, with its id for the debug buttons.
struct DEBUG_TASK {
  Ko::String name;
  Ko::Int priority = 0;
  Ko::Bool available = false;
  Ko::String object, chr;
  Ko::Vec pos;
  Ko::Bool debug = false, remove = false;
  Ko::UID id;
};
// Every task of the board and the last ready ones, rebuilt while shown and the clock runs.
class GUI_DevTasks : public Ko::GuiObjs {
 public:
  Ko::Memc<DEBUG_TASK> allRows, readyRows;
  Ko::List<DEBUG_TASK> allList, readyList;
  Ko::Bool wasShown = false;  // at the last update

  void create();
  void refresh();
  void update();
  // The row selected in the list flips the debug mark of the task with its id.
  void toggleDebug(Ko::List<DEBUG_TASK> &list);
  void release();
};
// A place's town criers paged one at a time: name, price, guests and the groups and needs each
// calls; "start" hires the one shown.
class GUI_Advert : public Ko::GuiObjs {
 public:
  Location *location = nullptr;  // set by the place's menu before open
  Ko::List<TownCrier> offers;
  Ko::Int offer = 0;

  void create();
  void open();
  void setTexts();
  void update();
  void refresh();
  static void next(void *window);
  static void prev(void *window);
  // Hires the shown crier when the place has none running and the price is paid; closes always.
  static void start(void *window);
};

// The game's one message box: a message, "yes" running one of three actions, and "close".
class GUI_Alert : public Ko::GuiObjs {
 public:
  enum : Ko::Int { CLOSE_ONLY = 0, TO_MAIN_MENU = 1, QUIT = 2 };
  Ko::Int action = CLOSE_ONLY;  // what "yes" does, set by every show

  using Ko::GuiObjs::show;
  void create();
  // Opens the box with the message; "yes" shows only when asked.
  void show(Ko::String message, Ko::Int action, Ko::Bool showYes);
  void setTexts();
  // The close button's frame follows the box when it is dragged.
  void update();
  static void onYes(void *window);
};

struct Loan;
// A place's bank: a loan of 1,000 to 20,000 chosen on a slider, or the running loan's debt,
// payments and a day bought with economic gossip. The loan is found again by the place's key at
// each use, so a loan the new day settled leaves nothing behind.
class GUI_Bank : public Ko::GuiObjs {
 public:
  Ko::String locationKey;  // empty: no place, so no loan

  void create();
  // The place's name and icon; no place shows the offer.
  void open(Location *location);
  // The payment panel with a loan, the offer without; then the close frame and refresh.
  void showPanel();
  void setTexts();
  void update();
  void refresh();
  Loan *loan() const;
  // The amount and its debt of the slider's value.
  static void onLoanSlider(void *window);
  static void takeLoan(void *window);
  static void payBackAll(void *window);
  static void payBack1000(void *window);
  static void payBack5000(void *window);
  static void defer(void *window);
  static void onClose(void *window);
};
// A tile of the build windows' grids: what a click hands to the build mode.
struct BuildListObject {
  Ko::CacheRef<Ko::Image> image;  // none: no icon
  Ko::Int value = 0;              // the build mode's selected type
  Ko::String name;                // its selected name (the wall styles' keys)
  Ko::Byte flag = 0;

  void set(const Ko::CacheRef<Ko::Image> &icon, Ko::Int tileValue, Ko::Byte tileFlag);
};

// The build mode's tool window: the tool tabs, the remove toggle, the tiles of the tool and the
// chosen room type's cost, name and description. Its choices only go into the build mode.
class GUI_BuildMode : public Ko::GuiObjs {
 public:
  Ko::List<BuildListObject> tiles;
  Ko::Memc<BuildListObject> rooms, doors, windows, floors, walls, stairs;

  void create();
  void setTexts();
  void update();
  // The window shown with the room types rebuilt; tool, type and tiles stay.
  void open();
  void fillLists();
  // The unlocked room types, the selected one with its highlighted icon.
  void fillRooms();
  void showToolList();
  // The tool's tab off without its callback.
  void releaseTab(Ko::Int tool);
  void release();
  static void onClose(void *window);
  static void onRemove(void *window);
  static void onRooms(void *window);
  static void onDoors(void *window);
  static void onWindows(void *window);
  static void onFloor(void *window);
  static void onWalls(void *window);
  static void onRoof(void *window);
  static void onStairs(void *window);
};
// The second way of choosing the build tool: a bar of tabs and the four small windows it shows.
class GUI_BuildDoors : public Ko::GuiObjs {
 public:
  Ko::Byte removeMode = 0;  // the window's own; the build mode does not read it
  Ko::List<BuildListObject> tiles;
  Ko::Memc<BuildListObject> doors, windows;

  void create();
  void releaseButtons();
  void release();
  static void onDoor(void *window);
  static void onWindow(void *window);
  static void onRemove(void *window);
};
class GUI_BuildTabs : public Ko::GuiObjs {
 public:
  void create();
  void releaseButtons();
  static void onRooms(void *window);
  static void onDoors(void *window);
  static void onPaint(void *window);
  static void onRoof(void *window);
};
class GUI_BuildSurfaces : public Ko::GuiObjs {
 public:
  Ko::List<BuildListObject> tiles;
  Ko::Memc<BuildListObject> floors, walls;

  void create();
  void releaseButtons();
  // The tool's tiles; tools other than floor and walls leave the list as it is.
  void bindForTool();
  void release();
  static void onWall(void *window);
  static void onFloor(void *window);
  static void onRoof(void *window);
};
class GUI_BuildRoof : public Ko::GuiObjs {
 public:
  Ko::List<BuildListObject> tiles;
  Ko::Memc<BuildListObject> roofs;

  void create();
  // The sliders from the roof; a value outside a slider's range comes back at its end.
  void refresh();
  void release();
  static void onHeight(void *window);
  static void onSlope(void *window);
  static void onOffset(void *window);
  // The roof's values from slider positions 0..1, and back.
  static Ko::Flt heightOf(Ko::Flt v) { return v * 2.75f - 1.75f; }
  static Ko::Flt slopeOf(Ko::Flt v) { return v * 0.75f + 0.25f; }
  static Ko::Flt offsetOf(Ko::Flt v) { return v * 0.5f + 0.25f; }
  static Ko::Flt heightPosition(Ko::Flt height) { return height * 0.36363637f + 0.6363636f; }
  static Ko::Flt slopePosition(Ko::Flt slope) { return (slope - 0.25f) * 1.3333334f; }
  static Ko::Flt offsetPosition(Ko::Flt offset) { return (offset - 0.25f) * 2; }
};
class GUI_BuildLand : public Ko::GuiObjs {
 public:
  Ko::List<BuildListObject> tiles;
  Ko::Memc<BuildListObject> rooms;

  void create();
  void open();
  // The unlocked room types; the build mode's type becomes the first of them (0 for none).
  void fillRooms();
  void releaseButtons();
  void release();
  static void onNew(void *window);
  static void onExpand(void *window);
  static void onRemove(void *window);
};

// Scene staging's pose window: a character, the animations to pose it in and the props; the
// list rows hold their catalogues in reverse order.
class GUI_CharacterPose : public Ko::GuiObjs {
 public:
  struct Row {
    Ko::String key, name;
    Ko::UID id;
  };
  TulRef<ChrBase> character;
  Ko::Memc<Row> animations;  // shown by "anims"
  Ko::Memc<Row> props;       // shown by "props" and "props2"
  Ko::List<Row> animationList, propList, propList2;

  void create();
  // Shows the window with the freeze label and the character's variation in "var".
  void open();
  void fillLists();
  // The character in the chosen animation at the slider's share of its length.
  void applyPose();
  // The character posed in the animation (none for a zero id) at that share of its length.
  static void pose(ChrBase &character, const Ko::UID &animation, Ko::Flt share);
  // The lists leave before the controls go.
  void release();
  // Scene staging's right click on a character: the window, made on first use, opened on it
  // with its lists filled.
  static void openOn(ChrBase &character);
};

// A board of 30 dice cells; nothing shows it.
class GUI_DiceBoard : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int Cells = 30;
  Ko::GuiImage image;
  Ko::GuiImage cells[Cells];  // cell n - 1 lies on the region "d" + n

  void create();
  // The cells leave the window before its controls go.
  void release();
};

// The kitchen's recipe book: the known recipes by key with their on-menu marks, and for the one
// under the cursor its details, equipment and ingredients with their stock marks; "add" puts it
// on the tavern menu.
class GUI_Kitchen : public Ko::GuiObjs {
 public:
  Ko::Memc<ListElm> recipeRows;
  Ko::List<ListElm> recipeList;
  Ko::Memc<ListElm> ingredientRows;
  Ko::List<ListElm> ingredientList;

  void create();
  // The rows of the known recipes again, the known list sorted by key on the way.
  void refresh();
  // The details of the recipe under the cursor; without one they keep what they show.
  void update();
  void release();
  static void onAdd(void *window);
  static void onPrepare(void *window);
  static void onRows(void *window);
  static void onTiles(void *window);
  // The icon and caption of an equipment group, letter case ignored; false for no such group.
  static Ko::Bool equipment(const Ko::String &group, Ko::CacheRef<Ko::Image> &icon, Ko::String &caption);
};
// A panel with only a close button; nothing shows it.
class GUI_MenuPanel : public Ko::GuiObjs {
 public:
  void create();
  // Its close frame follows the panel.
  void update();
};
// The credits picture that rises up the screen while the credits run.
class GUI_Credits : public Ko::GuiObjs {
 public:
  Ko::Byte flag = 1;

  void create();
  // Shown with the picture of the language, and on to the credits.
  void open();
  // The picture of the language, its size and its start under the top edge.
  void setImage();
  // One frame of the rise.
  void scroll();
  // What the credits state asks of it: built and shown with the picture of the language (the
  // state is running already), or hidden.
  static void showFromCreditsState(Ko::Bool show);
};
// The furniture shop's grid: the list's own drawing, then each tile's price at its bottom-right
// corner.
class ListShopObject : public Ko::List<ObjectBase> {
 public:
  void draw(const Ko::GuiContext &ctx) override;
};
// The decorate mode's furniture shop: the catalogue's entries filtered by category and search;
// a click on a tile puts that furniture in the decorate mode's hand.
class GUI_Decorate : public Ko::GuiObjs {
 public:
  Ko::Int category = 6;  // 1 to 5 the category bit an entry needs; 6 every category
  Ko::String search;
  ListShopObject shopList;
  Ko::Memc<Ko::Bool> shown;  // one flag per catalogue entry, in catalogue order

  void create();
  void setTexts();
  void update();
  void open();
  void refresh();
  void filter();
  void releaseButtons();
  void release();
  static void onClose(void *window);
  static void onSearch(void *window);
  static void onRemove(void *window);
  static void onCategory(Ko::Int category);
};
// Saves the tavern as it stands as a template under the typed name, author and description.
class GUI_DevTavern : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int MaxNameLength = 128;

  void create();
  void onSave();
};
// An order list nothing fills, with the count of dishes waiting to be served.
class GUI_DevOrders : public Ko::GuiObjs {
 public:
  Ko::List<ListElm> list;
  Ko::Memx<ListElm> rows;

  void create();
  void update();
  void release();
};
// Gold, fame, the light range, recipes, special guests, props and a camera bookmark.
class GUI_DevCheats : public Ko::GuiObjs {
 public:
  // What the slider edits: 0 nothing, 1 fame, 2 resources, 3 props, 5 the light range.
  Ko::Int mode = 0;

  void create();
  void onGoldAdd();
  void onFame();
  void onLight();
  void onSlider();
  void onCreateResources();
  void onUnlockRecipe();
  void onRemove();
  void onMoveCamera();
  void onBard();
  void onAdd();
  void onSaveCamera();
  void onLoadCamera();
};
// Props to place in the scene: a name and the object asset each.
class GUI_DevProps : public Ko::GuiObjs {
 public:
  struct Prop {
    Ko::String name;
    Ko::UID object;
  };
  Ko::Memc<Prop> props;
  Ko::List<Prop> list;
  // The prop being placed: the last one added.
  SpecialItem *placing = nullptr;

  void create();
  void rebind();
  void onAdd();
  // A frame of the scene mode: Ctrl lifts the prop by the mouse's vertical move, Alt turns it.
  void updatePlacement();
  void release();
};
// Every base resource with its icon and name, for the cheats to pick from.
class GUI_DevResources : public Ko::GuiObjs {
 public:
  Ko::List<BaseResources> list;
  Ko::Memc<BaseResources> rows;

  void create();
  // The catalogue copied again, last entry first.
  void refresh();
};
// A row of the quest list and of the gossip window: the place's name, the quest's id and place.
struct QuestDesc {
  Ko::String text;
  Ko::UID id;
  Ko::String location;
};
// The tavern's quest rows, the last quest first.
void fillQuestRows(Ko::Memc<QuestDesc> &rows);
// The three gossip pools, and the quests for adventurers by their place.
class GUI_Gossips : public Ko::GuiObjs {
 public:
  Ko::String text;
  Ko::Memc<QuestDesc> rows;
  Ko::List<QuestDesc> list;

  void create();
  void setTexts();
  void refresh();
  void open();
  void release();
};
class Guest;
// One guest in detail, re-read from the live guest every frame while open. The guest is held by
// reference: once it has left, the card keeps what it showed last.
class GUI_Guest : public Ko::GuiObjs {
 public:
  TulRef<Guest> guest;
  Ko::Byte open_ = 0;
  Ko::Memc<ListElm> rows;  // the open needs
  Ko::List<ListElm> list;
  Ko::List<Mood> moodList;
  Ko::List<Impression> impressionList;

  void create();
  void setTexts();
  void layout();
  // Shows the card for the stored guest; the stats and mood tabs are never offered.
  void open();
  void refresh();
  void update();
  Ko::Bool isOpen() const { return open_ != 0; }
  void hide();
  void showTab(Ko::Int tab);  // 1 basic, 2 stats, 3 mood, 4 tenant, 5 skills
  void toggleWatch();
  void showDebug();
  // Stores the guest, refreshes and opens.
  void showFor(Guest &guest);
  void release();
  // The emblem of "yorevale", "sambria" or "untermarch", letter case ignored; none otherwise.
  static Ko::CacheRef<Ko::Image> nationEmblem(const Ko::String &nation);
};
// The guest groups' keys in the order the guest list's filters and the day report show them.
extern const Ko::Char *const GuestGroupKeys[5];
// Every visiting guest, filtered by five social-group toggles, with a small details panel.
class GUI_GuestList : public Ko::GuiObjs {
 public:
  Ko::List<ListElm> list;
  Ko::Memc<ListElm> rows;
  Ko::Memc<Ko::Bool> shown;
  TulRef<Guest> selected;
  // In the order of GuestGroupKeys.
  Ko::Byte filters[5] = {1, 1, 1, 1, 1};

  void create();
  void setTexts();
  // Hides the worker card and the room window, shows the list and fills it.
  void open();
  void refresh();
  void refreshDetails();
  void update();
  void onSelect();
  void onFilter(Ko::Int index);
  void details();
  void locate();
  void release();
  // Whether a guest of the group key is listed with these filters, letter case ignored.
  static Ko::Bool passes(const Ko::String &groupKey, const Ko::Byte filters[5]);
};
// One job applicant's terms: persuading it once in the card game, revealing a hidden trait for
// political gossip, and hiring it. The applicant is held by its id and looked up in the job
// market at each use, so one that has left the market is forgotten.
class GUI_WorkerOffer : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int DiscoverCost = 5;
  static constexpr Ko::Int Traits = 6;  // trait pictures
  Ko::GuiObjs second;
  GuiImageTween tween;
  Ko::UID applicantId;  // zero: none
  Ko::Text *counter = nullptr;
  Ko::CacheRef<Ko::Image> arrowUp, arrowDown;

  void create();
  // The applicant given becomes the shown one; markUsed spends its persuasion; the arrows clear.
  void open(Ko::Bool markUsed, WannabeWorker *applicant = nullptr);
  // The card game's result: the term 0..3 marked up (change >= 0) or down, the other arrows clear.
  void showPersuasionResult(Ko::Int term, Ko::Int change);
  void refresh();
  void drawEffect();
  void close();
  // The card game, or the wheel, for the applicant not yet persuaded.
  void persuade();
  void spinWheel();
  void discover();
  void hire();
  // The stored applicant while the job market still holds it; forgotten otherwise.
  WannabeWorker *applicant();
  void release();
};
// A line of the HUD's task list: an objective of the shown challenge.
struct infoTask {
  Ko::String text;  // the objective's title, "*" in front when it is optional
  Ko::CacheRef<Ko::Image> image;  // done or open
  Ko::Byte done = 0, optional = 0;

  void set(const Ko::String &title, const Ko::UID &icon, Ko::Bool isDone, Ko::Bool isOptional);
};

// The play screen's HUD: speed, storey, walls and open toggles, the info bar, the five social
// group bars and the task panel of the shown challenge. Its speed operations are the only ones
// that change the game speed.
class GUI_Hud : public Ko::GuiObjs {
 public:
  Ko::Byte tasksOpen = 0, tasksRemembered = 0;
  Ko::Memx<infoTask> taskRows{32};
  Ko::List<infoTask> taskList;
  Ko::Flt shares[5] = {};
  // What the task title and rows were last built from (the rows keep their titles and flags);
  // while it still matches the challenges a frame rebuilds nothing.
  Ko::Byte tasksBuilt = 0, tasksBuiltShown = 0;
  Ko::String tasksBuiltTitle;

  void create();
  void setTexts();
  void relayout();
  // Every object shown but the unnamed window.
  void show();
  void hide();
  void update();
  void refreshTasks();
  void rebuildTaskRows();
  // The next refreshTasks rebuilds the title and the rows whatever they show.
  void forgetTaskRows();
  void release();
  static void pause();
  static void play();
  static void speedUp();
  static void speedMax();
  static void storeyUp();
  static void storeyDown();
  static void toggleWalls();
  static void toggleOpen();
  static void openTasks();
  static void closeTasks();
  // Closed for a tool mode's time; the player's choice to keep it open is remembered.
  static void closeTasksForMode();
  // "14 : 10": the hour, then the minutes down to the ten.
  static Ko::String clockText(Ko::Int hour, Ko::Int minute);
};

// The tavern menu's price list: the positions of the tab (food, drink, the rest with the rooms'
// services), the chosen
// one's name, suggested and current price, its price slider, removal and market research. The
// choice is held by the position's id, so a position removed elsewhere leaves nothing dangling.
class GUI_InnMenu : public Ko::GuiObjs {
 public:
  Ko::UID selectedId;  // zero: none
  Ko::Int tab = 0;     // 0 food, 1 drink, 2 sleep and the rest
  // The tab's positions: the menu's, then the rooms' services.
  Ko::Memc<MenuPosition *> rows;
  RecordList<MenuPosition> list;

  void create();
  // Availability of every position, the tab's rows, then the chosen position's details.
  void refresh();
  void open();
  // A click on a row chooses its position.
  void update();
  void release();
  MenuPosition *selected() const;
  // Whether the position belongs on the tab.
  static Ko::Bool onTab(const MenuPosition &position, Ko::Int tab);
  static void onTab0(void *window);
  static void onTab1(void *window);
  static void onTab2(void *window);
  static void onRemove(void *window);
  static void onPrice(void *window);
  static void onResearch(void *window);

 private:
  void bindRows();
  void showResearch(const MenuPosition &position);
};
// A script's prompt for a recipe's own name.
class GUI_RecipeName : public Ko::GuiObjs {
 public:
  Ko::String recipeKey;

  void create();
  // Holds the recipe's key and shows the prompt.
  void open(const Ko::String &key);
  // The typed name becomes the recipe's own when the catalogue has it; hidden either way.
  static void onYes(void *window);
};
// An item picker nothing opens: a choice shows the pressed button's image with the name and price.
class GUI_BuildItems : public Ko::GuiObjs {
 public:
  Ko::String text;  // the name shown with a choice
  Ko::CacheRef<Ko::Image> shown;
  Ko::Int price = 0;
  Ko::Int chosen = -1;

  void create();
  void choose(Ko::Int choice);
};
// The journal's challenges page: the open challenges, then the completed ones, the selected
// one's parts and reward, the claim and the challenge watched in the HUD. The selection is held
// by key, so a rebuilt table never leaves it dangling.
class GUI_JournalQuests : public Ko::GuiObjs {
 public:
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;
  Ko::Memc<ListElm> partRows;
  Ko::List<ListElm> partList;
  Ko::String selectedKey;  // empty: none

  void create();
  void setTexts();
  void open();
  void refreshList();
  void refreshParts();
  void refreshDetails();
  void onSelect();
  void claim();
  void watch();
  void close();
  Challenge *selected() const;
  void release();
  // The tab openers the four pages share: the page given hidden, the opener's page shown.
  static void showFrom(Ko::GuiObjs &page);
};
// The innkeeper's five skill values.
class GUI_JournalInnkeeper : public Ko::GuiObjs {
 public:
  void create();
  void setTexts();
  void open();
  void fillSkills();
  static void showFrom(Ko::GuiObjs &page);
};
struct Upgrade;
// The tavern's development: the needs that open with fame and the upgrade tree.
class GUI_JournalTaverns : public Ko::GuiObjs {
 public:
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;
  Upgrade *selectedUpgrade = nullptr;

  void create();
  void setTexts();
  void open();
  void fillNeeds();
  void refreshDetails();
  void selectUpgrade(Upgrade &upgrade);
  void buy();
  // The tree's frame, only while the mouse lies inside "rect"; its draw, clipped to "rect".
  void updateTree();
  void drawTree();
  void release();
  // The upgrade points left: the best fame level reached less the upgrades bought.
  static Ko::Int pointsLeft();
  static void showFrom(Ko::GuiObjs &page);
};
// The guide: the tutorial topics and the chosen one's page.
class GUI_JournalGuide : public Ko::GuiObjs {
 public:
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;

  void create();
  void setTexts();
  void open();
  void fillTopics();
  void onSelect();
  void drawTopic();
  void release();
  static void showFrom(Ko::GuiObjs &page);
};
// The tavern templates of "Taverns/": the one under the cursor shown, "yes" builds it.
class GUI_TavernList : public Ko::GuiObjs {
 public:
  Ko::List<tavernElement> list;

  void create();
  // The templates scanned again, in scan order.
  void fill();
  void onSelect();
  // Loads the row under the cursor, if any, then hides.
  void onLoad();
  // The sandbox start's offer: filled and shown when a template is listed.
  static void showFromSandboxStart();
};
// A merchant list nothing opens or fills; its page buttons only count.
class GUI_Market : public Ko::GuiObjs {
 public:
  Ko::List<Merchandise> list;
  Ko::Int page = 0;
  Ko::Memx<Ko::GuiObjs> panels;  // nothing fills them

  void create();
  void release();
};
// A place's description: its icon, name, text and nation, and where the tavern gains influence
// there, the bar, the stars, the reward icons and the purchase of influence for gossip.
class GUI_LocationAbout : public Ko::GuiObjs {
 public:
  Location *location = nullptr;

  void create();
  void setTexts();
  void update();
  using Ko::GuiObjs::show;
  // Shown on the place, filled; null shows the window as it was.
  void show(Location *place);
  void fill();
  // 20.01 influence for 5 political gossip points while the influence is at most 50.
  void onInc();
  void close();
  // The full stars for an influence: 0 up to 19, then one more past each 20 up to 5 past 99.
  static Ko::Int starCount(Ko::Flt influence);
};
// A place's goods, optionally only those the tavern's menu uses, the tavern's own stock of the
// chosen one and the buying onto the shopping list, which hangs beside it. The chosen row is
// kept by its resource key and found again among the place's goods at each use, so goods
// rebuilt by a new day leave nothing dangling.
class GUI_LocationTrade : public Ko::GuiObjs {
 public:
  Location *location = nullptr;
  Ko::List<Merchandise> list;
  Ko::Int numbers[2] = {};
  Ko::String selectedKey;       // empty: no row chosen
  Ko::Byte menuFilter = 0;      // only the goods the menu uses
  Ko::Memc<Ko::Bool> shownRows;  // the filter's visibility of the goods

  void create();
  void setTexts();
  void layout();
  void update();
  void open();
  void fill();
  void refreshDetails();
  // The chosen row among the place's goods; null when none is chosen or it has gone.
  Merchandise *selected();
  void onSelect();
  void onMenuFilter();
  void onBuy();
  void close();
  void release();
};

// The play screen's button bar and the clock panel that slides away while the mouse is away
// from the right edge.
class GUI_SideMenu : public Ko::GuiObjs {
 public:
  // Where the clock's images go for an hour of the day inside the face's rectangle.
  struct ClockPose {
    Ko::Flt dialAngle = 0;
    Ko::Vec2 marker;
    Ko::Flt markerAngle = 0;
  };
  Ko::CacheRef<Ko::Image> dial, overlays[3], marker;
  Ko::Byte star = 0;       // a challenge result waits in the journal
  Ko::Byte locked = 1;     // the clock panel stays in place
  Ko::Flt slide = 0;       // 0 to 0.2
  Ko::Byte mouseAway = 0;

  void create();
  void setTexts();
  // The bar docked at the bottom-right corner with its buttons, and the clock panel.
  void relayout();
  void dockBar();
  void placeClock();
  void show();
  void update();
  void resetToggles();
  void closeManagementWindows();
  void backToPlay();
  // 0 quests, 1 innkeeper, 2 taverns, 3 guide; from the office mode back to play instead.
  void openOfficePage(Ko::Int page);
  void drawClock();
  void release();
  void onPlay();
  void onMode(Ko::Int mode, const Ko::Char *button);
  void onMap();
  void onOffice();
  void onOptions();
  void onLock();
  // "cookbook", "services", "storage", "wrks", "gossip" or "stats".
  void onWindowButton(const Ko::Char *button);
  void light(const Ko::Char *button);
  static ClockPose clockPose(const Ko::Rect &face, Ko::Flt hour);
};

// A column of six openers of the management windows at the right screen edge; nothing shows it.
class GUI_TavernSummary : public Ko::GuiObjs {
 public:
  void create();
  void hideBackground();
  // "res", "menu", "cook", "wrks", "tavern" or "gossips".
  void onButton(const Ko::Char *button);
};
// The world map's three layer switches: recipe icons, resource zones and furniture icons.
class GUI_MapLists : public Ko::GuiObjs {
 public:
  void create();
  void setTexts();
  // The buttons show the map's layer flags.
  void refresh();
  void onRecipes();
  void onRes();
  void onObjects();
};
// The groups' views of a researched dish: popularity and price, a row each. The rows are the
// window's copy, so a position taken off the menu while it is open leaves nothing dangling.
class GUI_RecipePopularity : public Ko::GuiObjs {
 public:
  Ko::Memc<Opinions> rows;
  Ko::List<Opinions> list;

  void create();
  // Null leaves the window as it was.
  void open(MenuPosition *position);
  void release();
};
// The prompt that starts the market research of a menu position. The position is kept by its id
// and found on the menu again when the research starts.
class GUI_MapResearch : public Ko::GuiObjs {
 public:
  Ko::UID positionId;  // zero: none

  void create();
  // Null leaves the window as it was.
  void open(MenuPosition *position);
  // The position on the menu, null when none was given or it has left the menu.
  MenuPosition *position() const;
  void onStart();
};
// A row of the media window's two lists: a video or a gallery picture.
struct mediaItem {
  Ko::String title;  // shown
  Ko::String label;  // not shown
  Ko::UID id;        // the video, or the picture
  Ko::CacheRef<Ko::Image> image;  // the row's icon
};
class GUI_Media : public Ko::GuiObjs {
 public:
  Ko::UID videoId;  // the video to play
  Ko::CacheRef<Ko::Image> picture;  // the gallery picture shown over the screen
  Ko::Memc<mediaItem> videos, gallery;
  Ko::List<mediaItem> videoList, galleryList;

  void create();
  // The window without the picture, which only a gallery click shows.
  void show();
  void setTexts();
  // A release over a row plays its video or shows its picture; any release closes the picture.
  void update();
  void fillVideos();
  void fillGallery();
  void showPicture();
  // Back from a film to the main menu: the other pages closed, this window shown again.
  static void returnFromFilm();
};
// The darts scoreboard: darts thrown and rounds won by each side, the totals and whose turn it is.
class GUI_Darts : public Ko::GuiObjs {
 public:
  void create();
  void update();
};
// The spin wheel's window: the trait icon with its background and marker, the spin button and
// the result face of each turn.
class GUI_PersuasionWheel : public Ko::GuiObjs {
 public:
  Ko::GuiObjs second;
  GUISpinEffect spins[2];  // the trait icon's, the turn faces'
  Ko::GuiImage *icon = nullptr, *iconBg = nullptr, *marker = nullptr, *bg = nullptr, *face = nullptr;
  Ko::Bool helpShown = false;

  void create();
  void spinClicked();
  // The help panel comes in over the wheel, or goes.
  void helpClicked();
  void setSpinButton(const Ko::String &text, Ko::Bool on);
  // Turn n's face, when the file has one, spins to the image.
  void spinFace(Ko::Int n, Ko::Image *image);
  void spinIcon(Ko::Image *image, Ko::Bool animate);
  void hideTraitIcon();
  void reset();
  void open();
  void close();  // the window and the help panel at once
  void update();
};
struct WannabeWorker;
struct Trait;
// The card game's window: the candidate's trait slots, a row of counters per skill, the trait
// in play, the score and the result.
class GUI_PersuasionCards : public Ko::GuiObjs {
 public:
  Ko::Int number = 0;
  Ko::GuiImage *traitSlots[5] = {}, *usedImages[5] = {};
  Ko::Text *playedTexts[5] = {}, *availableTexts[5] = {}, *factorTexts[5] = {};
  Ko::Button *skillButtons[5] = {};
  Ko::GuiImage *currentTrait = nullptr;
  Ko::Text *currentTraitDesc = nullptr, *scoreText = nullptr, *nameText = nullptr, *resultText = nullptr;
  Ko::Button *betButton = nullptr, *startButton = nullptr;
  WannabeWorker *candidate = nullptr;
  Ko::UInt grey = 0x969696;
  Ko::CacheRef<Ko::Image> hiddenTraitImage;
  Ko::Bool helpShown = false;

  void create();
  // The start screen for the candidate: its traits in the slots and the cards it may play.
  void prepare(WannabeWorker &who);
  void begin();
  void showTrait(Trait &trait);
  void refreshCounters();
  void setFactorText(Ko::Int n, const Ko::String &text);
  void showResultText();
  void setGameElementsVisible(Ko::Bool on);
  void helpClicked();
  // A right click over a skill button takes back one of its cards.
  void update();
  void close();  // the window and the help panel fade out
  // Cut to 80 characters at the last space within them, "..." after.
  static Ko::String shortDescription(const Ko::String &text);
  Ko::Image *traitImage(const Trait &trait);
};
// The persuasion games' help panel.
class GUI_MinigameExit : public Ko::GuiObjs {
 public:
  void create();
  void closeClicked();
};
// The new-day report's first page: the day's money, guests and the five social groups.
class GUI_NewDayPage1 : public Ko::GuiObjs {
 public:
  Ko::List<GuestSummary> list;

  void create();
  void setTexts();
  void layout();
  void update();
  void refresh();
  // Shown, then refreshed.
  void show();
  // From the new-day message: play mode, the management windows hidden, faded in, refreshed.
  void open();
  // The running totals of today's values, last category first, truncated after each addition.
  static Ko::Int dayTotal(const Ko::Map<Ko::Int, Statistic> &categories);
  // At most one decimal, trailing zeros and point dropped, then "%".
  static Ko::String favourText(Ko::Flt percent);
};
// The second page: yesterday's guests with their opinions, the satisfied and visiting counts and
// the chart of the latest 90 days of visits.
class GUI_NewDayPage2 : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int ChartDays = 90;
  Ko::List<GuestSummary> list;
  ChartImage chart;
  const Statistic *series = nullptr;  // what the chart shows

  void create();
  void setTexts();
  void layout();
  void update();
  void refresh();
  void show();
  void fillChart(const Statistic &visits);
  void release();
  // max(1, (1 - frac(10 f)) x f x 10), truncated.
  static Ko::Int nextFame(Ko::Flt fame);
};
// The tabs "b1" .. "b4" of the report's pages: page `from`'s tab k.
void reportTab(Ko::Int from, Ko::Int k);
// One recipe or income/cost category of the report's last pages: icon (the recipe's or the
// trend), key, name and the periods as decimal texts, empty when not filled.
struct StatsSumUp {
  Ko::CacheRef<Ko::Image> icon;
  Ko::String key, name;
  Ko::String today, yesterday, week, total;
};
// Every known recipe the catalogue has, in list order, with its dishes sold over the periods.
void fillRecipeSums(Ko::Memc<StatsSumUp> &rows);
// The third page: the resources taken out today and the dishes sold of each known recipe.
class GUI_NewDayPage3 : public Ko::GuiObjs {
 public:
  Ko::Memc<ListElm> resourceRows;
  Ko::List<ListElm> resourceList;
  Ko::Memc<StatsSumUp> recipeRows;
  Ko::List<StatsSumUp> recipeList;
  const Recipe *selected = nullptr;  // never set here

  void create();
  void setTexts();
  void layout();
  void update();
  void refresh();
  void show();
  void release();
};
// The fourth page: the ten income and cost categories over the periods with a trend icon, and
// the chart of the chosen one (its latest 90 days).
class GUI_NewDayPage4 : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int ChartDays = 90;
  Ko::String text;                    // the chosen category's key
  const Statistic *series = nullptr;  // its series; kept across refreshes
  Ko::Memc<StatsSumUp> rows;
  Ko::List<StatsSumUp> list;
  ChartImage chart;

  void create();
  void setTexts();
  void layout();
  // The frame placed and the chart's hover.
  void update();
  void refresh();
  void show();
  void onSelect();
  // The value of the bar under the pointer, edges included; nothing past the series.
  void hover(const Ko::Vec2 &pointer);
  void release();
};
// The known recipes' sales over the periods, with the way to their chart; nothing opens it.
class GUI_NewDaySales : public Ko::GuiObjs {
 public:
  const Recipe *selected = nullptr;
  Ko::Memc<StatsSumUp> rows;
  Ko::List<StatsSumUp> list;

  void create();
  void refresh();
  void onSelect();
  // The chosen recipe's sales in the statistics chart window.
  void onSells();
  void release();
};
// The applicants of one profession, newest first, one at a time, and the hire of the shown one.
class GUI_HireOffers : public Ko::GuiObjs {
 public:
  Ko::Memc<Ko::Int> offers;  // indexes into the job market's applicants
  Ko::Int number = 0;        // the position in offers
  Ko::String text;           // the profession filter

  void create();
  void refresh();
  void choose(const Ko::Char *profession);
  void next();
  void previous();
  void hire();
  void release();
};
// An item list that draws each stack's badge and amount over its icon.
class ListItems : public Ko::List<Item> {
 public:
  Ko::CacheRef<Ko::TextStyle> style;
  void draw(const Ko::GuiContext &ctx) override;
};
// One piece of furniture: its texts, traits, durability, users and resources, and the tabs of its
// storage, its cooking and its garden. The object is held by reference: once it is gone the window
// hides and its tabs and cooking do nothing. The stock it reads is the game's one count,
// warehouseAmount.
class GUI_Object : public Ko::GuiObjs {
 public:
  ListItems res, take;
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;
  ObjRef<GameObject> object;
  Ko::String recipeKey;  // the selected recipe, kept across objects; looked up at each use
  Ko::Int batchMax = 0, batchAmount = 0;
  Ko::Flt durabilityWidth = 0;
  Ko::UID tabImage, markedTabImage;

  void create();
  void setTexts();
  void open();
  // Shows the window, the object set and refreshed.
  void openOn(GameObject &shown);
  void layout();
  void update();
  void refresh();
  void refreshStorage();
  void fillCookList();
  void onRecipeSelected();
  void prepare();
  // The panel of the tab, its fill and its marker; nothing once the object is gone.
  void showTab(Ko::Int tab);
  void release();
  // The live object; the window hides when the one it showed has gone.
  GameObject *shown();
  const Recipe *selectedRecipe() const;
  // The amount of the slider's value: trunc((max - 1) x value + 1).
  static Ko::Int amountOf(Ko::Int batchMax, Ko::Flt sliderValue);
};
// The settings window: its controls edit the user settings at once; closing it writes them.
class GUI_Options : public Ko::GuiObjs {
 public:
  Ko::Byte inGame = 0;  // opened from the in-game menu: the language stays
  Ko::Memc<Ko::String> presetNames, shadowNames, antialiasNames, textureNames, lightsNames, languageNames;
  Ko::Memc<Ko::VecI2> resolutions;  // the wide display modes
  Ko::Memc<ListElm> shortcutRows;
  Ko::List<ListElm> shortcutList;

  void create();
  void setTexts();
  // Every control from the settings, then the shortcuts.
  void refresh();
  void open();
  // Hides the window and writes the settings file.
  void hide();
  void showPendingShortcut();
  void buildResolutions();
  void fillShortcuts();
  // The language of the user settings: its name on "lang", its texts and every window's.
  void applyLanguage();
  void applyPreset();
};
// Every guest's order with the selected one's details. The selection is held by the order's id,
// so it goes when the order leaves the list.
class GUI_Orders : public Ko::GuiObjs {
 public:
  Ko::List<Order> list;
  Ko::UID selectedId;  // zero: none

  void create();
  void open();
  void fill();
  void onSelect();
  void fillDetails();
  void find();
  Order *selected() const;
  void release();
};
// The tavern's patrons, filtered by five social-group toggles.
class GUI_OrdersGroups : public Ko::GuiObjs {
 public:
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;
  // distressed, townfolks, nobles, travelers, outlaws.
  Ko::Byte filters[5] = {1, 1, 1, 1, 1};

  void create();
  void open();
  void fill();
  void onFilter(Ko::Int index);
  void onSelect();
  void release();
};
// The tab bar the orders and patron windows share with the guest list, placed for the screen.
void layoutOrdersTabBar(Ko::GuiObjs &window);
// The profession priorities: made and hidden with the others; nothing shows it yet.
class GUI_Professions : public Ko::GuiObjs {
 public:
  Ko::List<Profession> list;

  void create();
  void release();
};
struct QuestAdventurer;
struct QuestJournalLog;
struct FavoriteFood;
// A row of the adventurers at hand; its guest is found again by the object id.
struct AdventurerDetails {
  Ko::UID id;
  void *object = nullptr;  // left null
  Ko::String key, name;

  Guest *guest() const;
};
// Sending an adventurer on a quest: the quests and the adventurers at hand, the chances against
// the selected quest's threats, and knowledge bought with adventure gossip points.
class GUI_QuestAdventurer : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int ShownRewards = 4, ShownThreats = 5, RevealCost = 5;
  Ko::Int number = 1;
  QuestAdventurer *quest = nullptr;
  Resident *adventurer = nullptr;  // the selected adventurer, whose attribute block is read
  Ko::GuiObj *questsPanel = nullptr, *adventurerPanel = nullptr;
  Ko::Memx<AdventurerDetails> adventurerRows;
  Ko::Memc<Ko::Bool> questShown;
  Ko::List<AdventurerDetails> adventurers;
  Ko::List<QuestAdventurer> quests;

  virtual ~GUI_QuestAdventurer() = default;
  // The adventure pool changed: shown while the window is.
  virtual void gossipsChanged(Ko::Int points);

  void create();
  void setTexts();
  void open();
  void setQuest(QuestAdventurer *q) { quest = q; }
  // The guest's resident's attributes, none for a stale resident.
  void setAdventurerFromGuest(Guest *guest);
  void refreshLists();
  void refreshQuests();
  void refreshAdventurers();
  void refreshDetails();
  void update();
  void onQuestSelected();
  void onAdventurerSelected();
  void revealThreat();
  void revealReward();
  void accept();
  void findOnMap();
  void release();
  // The openers of a notification and of an object's menu: no quest, the lists filled.
  void openFromNotification();

  // The chance of getting through the threats the window shows, in percent; hidden ones count
  // too, and without stats every threat is 0.
  static Ko::Flt totalChance(const QuestAdventurer &quest, const Ko::Flt *stats);
  // A percentage with at most one decimal and its sign: 41.67 reads "41.7%", 100 reads "100%".
  static Ko::String percentText(Ko::Flt percent);
  // One more threat (or reward) for the points; nothing with too few points or once every one
  // the window can show is revealed.
  static Ko::Bool reveal(QuestAdventurer &quest, Ko::Bool threat, Ko::Int &points);
};
// A taken quest's adventurer and report lines; the quest looked up by its id at each use.
class GUI_QuestLog : public Ko::GuiObjs {
 public:
  Ko::UID questId;  // zero: none
  Ko::List<QuestJournalLog> list;

  void create();
  void setTexts();
  void setQuest(QuestAdventurer *q);
  QuestAdventurer *quest() const;
  void refresh();
  void open();
  void update();
  void accept();
  void release();
};
// Every quest for adventurers by its place, leading to the adventurer quest window.
class GUI_QuestList : public Ko::GuiObjs {
 public:
  Ko::Memc<QuestDesc> rows;
  Ko::List<QuestDesc> list;

  void create();
  void setTexts();
  void refresh();
  void onSelect();
  void showDetails();
  void release();
};
class Guest;
class Room;
// Renting one of the private rooms to a guest: its requirements tested against the chosen room.
class GUI_RentRoom : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int Requirements = 6;
  Ko::List<ListElm> list;
  Ko::Memc<ListElm> rows;
  ObjRef<Guest> guest;
  Ko::Int selectedRoom = -1;  // the room id; -1 none

  void create();
  void setTexts();
  void setGuest(Guest &guest);
  void refresh();
  void fillRooms();
  void onSelect();
  // Whether the guest may rent the room; the marks and the verdict follow.
  Ko::Bool testRoom(Room &room);
  void rent();
  void release();
  // "owned" for a living tenant, "empty" for a rentable room, else "noR".
  static const Ko::Char *statusKey(const Room &room);
};
// A picture window nothing opens: where its picture would go, kept at create.
class GUI_ResidentInfo : public Ko::GuiObjs {
 public:
  Ko::Image image;
  Ko::Int number = 0;
  Ko::Rect pictureRect;       // the unnamed region's screen rectangle
  Ko::Vec2 windowLeftTop;     // the unnamed window's left and top edges

  void create();
};
// Copies of the residents with a second, never-filled list of scenario values.
class GUI_Residents : public Ko::GuiObjs {
 public:
  Ko::Memc<Resident> residents;
  Ko::List<Resident> residentList;
  Ko::Memc<ListElm> rows;
  Ko::List<ListElm> list;

  void create();
  // The residents copied again, from the database's last entry to its first.
  void fill();
  void release();
};
// Copies of the recipes that use one resource.
class GUI_Recipes : public Ko::GuiObjs {
 public:
  Ko::Memx<Recipe> recipes;
  Ko::List<Recipe> list;

  void create();
  // Every recipe of the catalogue whose ingredients hold the key, in catalogue order.
  void fillForResource(const Ko::String &key);
  void release();
};
// One room of the tavern: its name, type, access, services, tenant and four ratings. Callers set
// the room before they open it; closing keeps it.
class GUI_Room : public Ko::GuiObjs {
 public:
  Room *room = nullptr;
  Ko::Memc<RoomType> types;  // the catalogue's types, highest id first
  Ko::List<RoomService> services;

  void create();
  void setTexts();
  void open();
  void refresh();
  void layout();
  void update();
  void onType();
  void onAccess();
  void onName();
  void terminate();
  // The selected service switched by a double click on the focused list.
  void toggleSelectedService();
  void release();
  // The tenant, while it still carries the id it had when it was stored; null otherwise.
  Character *tenant() const;
  // The size rating of a floor-tile count: 5 per tile over four, at most 100, below 0 under four.
  static Ko::Flt sizeRating(Ko::Int tiles);
  // The room window opened on the room as a pick or a floor tile's menu opens it.
  static void openOn(Room &room);
};
// The four sandbox levels; choosing one starts the game.
class GUI_SandboxSetup : public Ko::GuiObjs {
 public:
  Ko::Int difficulty = 3;  // 1 to 4

  void create();
  void open();
  // Its close frame follows the window.
  void update();
  void setTexts();
  void start(Ko::Int level);
};
// The save games: load one, overwrite one, write a new one under a typed name, or delete one.
class GUI_SaveLoad : public Ko::GuiObjs {
 public:
  Ko::Byte mainMenu = 0;  // opened by the main menu's "Load"
  Ko::Int saveMode = 1;
  Ko::List<SaveLoadElement> list;

  void create();
  // The saves scanned again, then refresh.
  void open();
  void refresh();
  // The row under the list's cursor; null without one.
  SaveLoadElement *selected();
  void saveNew();
  void onSaveLoad();
  void onRemove();
};
// The known recipes, filtered by a search text, with the selected one's details; "add" puts it
// on the tavern menu.
class GUI_SelectRecipe : public Ko::GuiObjs {
 public:
  Ko::String search;
  Ko::Memc<ListElm> rows;
  Ko::Memc<Ko::Bool> shown;
  Ko::List<ListElm> list;
  Ko::Int target = -1;  // -1: the tavern menu, the only target there is
  Recipe *shownRecipe = nullptr;

  void create();
  void setTexts();
  void update();
  void rebuild();
  void refreshDetails();
  void drawHint();
  void onSearch();
  void add();
  void back();
  ListElm *selected();
  void release();
  // A learnt recipe's notification followed: the chooser shown with its rows rebuilt.
  static void showFromNotification();
};
// The scenario files of "Scenarios/"; "start" plays the chosen one.
class GUI_Scenarios : public Ko::GuiObjs {
 public:
  Ko::List<ScenarioElement> list;
  ScenarioElement *selected = nullptr;  // cleared whenever the rows are rebuilt

  void create();
  // The rows scanned again.
  void open();
  void setTexts();
  void onSelect();
  void start();
};
class GUI_SendWorker : public Ko::GuiObjs {
 public:
  RecordList<Worker> list;
  Ko::String texts[2];
  TulObject *target = nullptr;  // where the errand leads; may be null
  Ko::String errand;            // e.g. "learnFurniture", "learnRecipe"
  Ko::String filter;            // profession keys starting with it are listed; empty: all
  Ko::Memc<Worker *> rows;      // the tavern's workers, in their order
  Ko::Memc<Ko::Bool> shown;

  void create();
  void setTexts();
  // The close frame on the top edge and the worker card by a right click on a row.
  void update();
  // The offer elements for a recipe or furniture of the catalogues; nothing for another key.
  void showRecipe(const Ko::String &key);
  void showFurniture(const Ko::String &key);
  void openFor(TulObject *place);
  // Workers in the tavern whose profession starts with the filter, letter case ignored.
  void refreshList();
  // The chosen worker walks to the map for the errand after what it has queued; closes. Nothing
  // without a chosen worker.
  static void send(void *window);
  void release();
};
class GUI_SendToPhysician : public Ko::GuiObjs {
 public:
  RecordList<Worker> list;
  Ko::String text;
  Ko::String actionKey = u"goToPhysician";
  Ko::String filter = u"physician";  // kept for the openers; the list does not use it
  TulObject *target = nullptr;
  Ko::Memc<Worker *> rows;
  Ko::Memc<Ko::Bool> shown;

  void create();
  void setTexts();
  void update();
  void openFor(TulObject *place);
  // Workers in the tavern with at least one sickness.
  void refreshList();
  // The chosen worker's trip becomes the next thing it does; closes. Nothing without a choice.
  static void send(void *window);
  void release();
};
// The tavern's menu positions in place, the selected one's details and its price slider.
class GUI_ServiceMenu : public Ko::GuiObjs {
 public:
  Ko::List<MenuPosition> list;

  void create();
  void setTexts();
  void update();
  void rebuild();
  void refreshDetails();
  void drawHint();
  void onPrice();
  void remove();
  void openChooser();
  MenuPosition *selected();
  void release();
  // The price a slider position gives at the reference price, and the position a price takes.
  static Ko::Int priceAt(Ko::Flt reference, Ko::Flt slider) { return Ko::Int(reference * (slider + 0.5f)); }
  static Ko::Flt sliderFor(Ko::Flt reference, Ko::Int price) { return Ko::Flt(price) / reference - 0.5f; }
};
// A gambling stand's stake and cheating; nothing assigns a stand or opens it.
class GUI_Gambling : public Ko::GuiObjs {
 public:
  GameObject *stand = nullptr;
  Ko::List<ListElm> list;
  Ko::Memc<ListElm> rows;

  void create();
  void setTexts();
  void update();
  void layout();
  void placeSideMenu();
  void onBid();
  void onCheat();
  void release();
};
// The tavern's rooms with their fee and quality; the fee of a sleeping room is set by a slider.
class GUI_SleepRoom : public Ko::GuiObjs {
 public:
  Ko::List<ListElm> list;
  Ko::Memc<ListElm> rows;
  Room *room = nullptr;  // the selected one

  void create();
  void setTexts();
  void update();
  void fillRows();
  void open();
  void refreshDetails();
  void onSelect();
  void onFee();
  void onFind();
  void onAbout();
  void onClose();
  void release();
};
// The cart of a location's trade: the goods picked there, priced with transport, options and
// the location's discount and haggling, paid and sent home as a caravan.
class GUI_ShoppingList : public Ko::GuiObjs {
 public:
  Ko::Memx<Merchandise> entries;  // the goods in the cart
  Ko::List<Merchandise> list;
  Ko::Int sum = 0;        // of the goods' prices
  Ko::Int transport = 0;  // gold
  Ko::Int discount = 0;   // gold
  // The place traded with; empty: the trade window's.
  static Location *(*tradedLocation)();

  void create();
  void setTexts();
  void setRows();
  void updateBuy();
  void recompute();
  void clear();
  void update();
  void onHaggle();
  void onBuy();
  void release();
  // The discount in percent: the place's own plus its haggling; 0 without a place.
  Ko::Int percent() const;
  Ko::Int total() const { return transport + sum - discount; }
  // Appends a copy of the good while the cart holds fewer than the cargo limit; false when full.
  Ko::Bool add(const Merchandise &good);
};
// Copies of the social groups with their favour and visits; nothing opens it.
class GUI_SocialGroups : public Ko::GuiObjs {
 public:
  Ko::List<SocialGroup> list;
  Ko::Memx<SocialGroup> groups;

  void create();
  void onSelect();
  void release();
};
// A stain's card.
class GUI_Stains : public Ko::GuiObjs {
 public:
  Stain *stain = nullptr;

  void create();
  void open(Stain &stain);
  void fill();
  // The fixed name of a kind; null for a kind without one.
  static const Ko::Char *kindName(Ko::Int kind);
};
// The starting supplies and recipes of the main menu; the menu state makes and frees it and
// nothing opens it.
class GUI_StartingItems : public Ko::GuiObjs {
 public:
  Ko::List<ListElm> lists[2];  // supplies, recipes
  Ko::Memc<ListElm> rows[2];

  void create();
  void release();
  static void onCreate(void *window);
};
// A 90-day bar chart of one daily series: its last 90 days.
class GUI_Stats : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int Days = 90;
  ChartImage chart;
  const Statistic *series = nullptr;

  void create();
  void showSeries();
  // Shown on the series (null: none; the chart keeps its last picture): the sales table's way in.
  void openFor(const Statistic *shown);
  void update();
  // The series' day of the chart's first bar.
  Ko::Int firstDay() const;
  void release();
};
// A storage's accepted and available resources; nothing opens it.
class GUI_StorageSettings : public Ko::GuiObjs {
 public:
  GameObject *object = nullptr;
  Ko::List<BaseResources> lists[2];  // accepted, available
  Ko::Memc<BaseResources> rows[2];

  void create();
  void refresh();
  // The selected row, or every row, of the other list moved to list `to` (0 accepted, 1
  // available).
  void move(Ko::Int to, Ko::Bool all);
  // The accepted rows become the part's accepted keys; closes.
  void store();
  Storage *part() const;
  void release();
};
// The resources a storage may hold, ticked where its part 2 accepts them; a click toggles one.
class GUI_StorageList : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int Part = 2;
  GameObject *object = nullptr;
  Ko::List<ListElm> list;
  Ko::Memc<ListElm> rows;

  void create();
  void fill();
  void update();
  void onAll();
  // The object's part 2; null without an object or part.
  Storage *part() const;
  void toggle(const Ko::String &key);
  // The object window's "storage": the list of the object, filled and shown.
  static void openFor(GameObject &object);
  void release();
};
// The tavern panel: the open switch, gold, income, fame and the permits.
class GUI_Concessions : public Ko::GuiObjs {
 public:
  Ko::List<Concession> list;

  void create();
  void fill();
  // The tavern's open flag flipped, then fill.
  static void onOpenToggle(void *window);
};
// A trade road to a place offered for gold or economic gossip, priced by the route from home.
class GUI_TradeRoad : public Ko::GuiObjs {
 public:
  Ko::Int number = 0;
  Location *location = nullptr;
  Ko::Int cost = 0;  // gold; gossip points are a 25th of it

  // 50 x truncate(L x 23.5 - 1.5), at least 100.
  static Ko::Int costOf(Ko::Flt routeLength);
  void create();
  void setTexts();
  void update();
  // The place and its cost stored and filled; the caller shows the window.
  void open(Location *place);
  void fill();
  static void onCreate(void *window);
  static void onGossip(void *window);
};
class Transport;
// A caravan's hover card on the world map.
class GUI_Transport : public Ko::GuiObjs {
 public:
  Ko::List<Merchandise> list;
  Ko::Int number = 0;
  Transport *transport = nullptr;  // while the card is shown

  void create();
  void setTexts();
  void open(Transport &caravan);
  void fill();
};
// One row of the stock count: a resource of one quality with its counted amount.
struct ResourcesStats {
  Ko::Flt indent = 0;  // set by every redraw
  Ko::Byte expanded = 0;
  Ko::CacheRef<Ko::Image> watchedIcon;
  Ko::String name;
  Ko::Int amount = 0;
  Ko::Int quality = 2;  // 1, 2 or 3
  Ko::CacheRef<Ko::Image> icon;
  Ko::String key;
  Ko::Memc<Ko::String> tags;
  Ko::Memx<ResourcesStats> children;  // the warehouse adds none
};
// The warehouse's rows with the quality marks over them and the amount at each row's corner.
class ListIcons : public Ko::List<ResourcesStats> {
 public:
  Ko::CacheRef<Ko::Image> quality3, quality1;
  void draw(const Ko::GuiContext &ctx) override;
};
// The panel beside the upgrade tree: the free points and the tree's show-all switch.
class GUI_Upgrades : public Ko::GuiObjs {
 public:
  Upgrade *selected = nullptr;  // the node clicked in the tree; the close clears it

  void create();
  void open();
  void fill();
  // Its icon, name and text shown; "yes" buys it while it can be bought.
  void select(Upgrade &upgrade);
  void close();
  void onShowAll();
};
// The warehouse window, and the stock count of every resource that the whole game reads: a row
// per resource of ordinary quality in catalogue order, then rows of the other qualities stored.
class GUI_Warehouse : public Ko::GuiObjs {
 public:
  Ko::Memx<ListElm> rows;  // the category filter's entries: name in text, category key in text2
  ChartImage chart;
  const Statistic *chartSeries = nullptr;  // what the chart was last built from
  Ko::Byte hideEmpty = 1;
  Ko::String filterKey;  // empty: every category
  ListIcons entryList;
  Ko::Memx<ResourcesStats> entries{32};  // the stock count, rebuilt by every recount
  Ko::Memc<Ko::Bool> shown;              // the entries' visibility, in container order
  Ko::Memx<Recipe> recipes;              // copies of the recipes using the selected resource
  Ko::List<Recipe> recipeList;

  void create();
  void setTexts();
  void update();
  void layout();
  // Shown with the filter entries rebuilt and entry 0 chosen, the unused panel hidden.
  void open();
  void refresh() {
    recount();
    redraw();
  }
  // Opened and counted afresh, once the window exists.
  static void openFresh();
  // The count taken again, and drawn where the window exists.
  static void recountAfterLoad();
  void recount();
  void redraw();
  // The amount stored of the resource, every quality summed; 0 for a key no row has.
  Ko::Int amount(Ko::String key) const;
  // At least one unit of the resource is stored, in any quality.
  Ko::Bool inStock(Ko::String key) const;
  // The keys of rows holding at least one unit, last row first; with a tag only resources of
  // that category (a key stored in two qualities comes twice).
  Ko::Memc<Ko::String> keysInStock(const Ko::String &tag) const;
  void fillFilter();
  void onFilter();
  void onShowAll();
  void onWatch();
  void showDetails();
  // Hides this window and the recipe list window.
  void closeWithRecipes();
  void release();
  const ResourcesStats *selected() const;
};
// The worker card: one worker's main page with its gauges, its duties with shifts and focus, and
// its health page; it keeps its own open flag and follows its frame when that is dragged.
class GUI_Worker : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int DutyRows = 8;
  static constexpr Ko::Int ShiftButtons = 6;
  Worker *worker = nullptr;  // null: none; whoever removes the worker clears it
  Ko::Byte open_ = 0;
  Ko::Int shiftSlot = 1;     // the day's quarter edited while shifts are on, 1 to 4
  Ko::Byte healthMode = 1;   // 1 sicknesses listed, 0 positive statuses
  Ko::List<Mood> moodList;
  Ko::List<Sickness> sicknessList;
  Ko::List<PositiveStatus> fortuneList;
  Ko::List<StatusEffect> effectList;
  Ko::List<Item> itemList;

  void create();
  void setTexts();
  void open();
  void hide();
  Ko::Bool isOpen() const { return open_ != 0; }
  void refresh();
  void update();
  // Stores the worker, refreshes and opens.
  void showFor(Worker &worker);
  // The card lets go of a worker taken out of the workers' list, closing when it showed it; the
  // address is only compared.
  void forget(const Worker *gone);

  void showPage(Ko::Int tab);  // 1 main, 2 duties, 3 mood, 4 health
  void fillDuties();
  void showDutyRow(Ko::Int row, Ko::Bool visible);
  void setDutyLevel(Ko::Int row, Ko::Int level);
  void refreshShifts();
  void selectShift(Ko::Int button);
  void onShiftsBox();
  void onFocus(Ko::Int index);
  void updateHealthTab();
  void updateEffectHover();
  void showSicknessEffects(Ko::Int row);
  void showFortuneEffects(Ko::Int row);
  void hideEffects();
  void showIllnesses();
  void showFortunes();
  void onFire();
  void onLevelUp();
  void release();

 private:
  // The effect rows of the status and the width of the effect window's list; 0 for none.
  Ko::Flt fillEffects(CharacterStatus &status, Ko::Flt minWidth);
};
// The confirmation of firing the card's worker. The worker is held by reference, so the window
// closes rather than act once the worker has gone.
class GUI_FireWorker : public Ko::GuiObjs {
 public:
  ObjRef<Worker> worker;

  void create();
  void setTexts();
  void open(Worker *worker);
  void update();
  void confirm();
};
// The offer of promoting the card's worker for 1000 gold, held by reference as the fire window.
class GUI_LevelUp : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int Price = 1000;
  ObjRef<Worker> worker;

  void create();
  void open(Worker *worker);
  void update();
  void confirm();
};
// The job applicants, filtered by profession, with a trait reveal for gossip and the hire.
class GUI_WorkerHire : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int RevealCost = 5;
  // laborer, waiter, guard, cook, croupier
  Ko::Byte filters[5] = {1, 1, 1, 1, 1};
  Ko::Memc<Ko::Bool> shown;
  Ko::List<WannabeWorker> list;

  void create();
  void setTexts();
  void refresh();
  void open();
  void showSelected();
  void update();
  void onFilter(Ko::Int index);
  void reveal();
  void hire();
  // The offer window opened on the selected applicant.
  void talk();
  void back();
  WannabeWorker *selected();
  void release();
};
// The tavern's workers, filtered by profession, with the selected one's details.
class GUI_WorkerList : public Ko::GuiObjs {
 public:
  // laborer, waiter, cook, guard, croupier
  Ko::Byte filters[5] = {1, 1, 1, 1, 1};
  Ko::Memc<Worker *> rows;  // the game's workers in their order
  Ko::Memc<Ko::Bool> shown;
  RecordList<Worker> list;

  void create();
  void setTexts();
  void refresh();
  void update();
  void onSelect();
  void onFilter(Ko::Int index);
  void details();
  void locate();
  void toHiring();
  Worker *selected();
  void release();
  // Whether a worker of the profession is listed with these filters.
  static Ko::Bool passes(const Ko::String &professionKey, const Ko::Byte filters[5]);
};
// The title screen's menu; at most one of the pages it opens is open.
class GUI_MainMenu : public Ko::GuiObjs {
 public:
  Ko::Flt gradientAlpha = 1;

  void create();
  void setTexts();
  // The open pages' frames.
  void update();
  // What the menu state asks of it: built again at its start, the pages' frames every frame,
  // and hidden (with the settings written and its pages freed) at its end.
  static void openFromMenuState();
  static void updateFromMenuState();
  static void closeFromMenuState();
  // The campaign's intro state, which "Campaign" starts; empty: the button only closes the pages.
  static inline Ko::State *campaignIntro = nullptr;
};
// The menu of the end of a game: load, back to the menu, exit.
class GUI_EndGameMenu : public Ko::GuiObjs {
 public:
  void create();
  void show();
  // What the end-of-game state asks of it: built and shown, or hidden.
  static void showFromEndGameState(Ko::Bool show);
};
// The menu of a paused game.
class GUI_GameMenu : public Ko::GuiObjs {
 public:
  void create();
  void setTexts();
  void show();
};
// The panel around the notification list: it slides in from the left edge, collapses, and
// filters the rows by category.
class GUI_Notifications : public Ko::GuiObjs {
 public:
  Ko::Byte collapsed = 1;
  Ko::Flt slideOffset = -1.0f;
  Ko::Byte filters[5] = {1, 1, 1, 1, 1};

  void create();
  void setTexts();
  void show();
  // The one entry point of news: the list kept at its end when it was there, "OpenClose" pulsing
  // behind a collapsed panel.
  void add(const Ko::String &text, const Ko::CacheRef<Ko::Image> &icon, Ko::Int category, Ko::Int actionKind,
           TulObject *target);
  void applyFilter();
  void toggleCollapsed() { collapsed ^= 1; }
  // Every frame, with the real frame time.
  void slide(Ko::Flt dt);
  void update();
  void release();
};
// A running conversation in one of its two windows: the current line said into the window's
// log, its available answers on the buttons "a0" to "a4" with their icons, the digit keys 1 to 5
// choosing them, and the answer's tip shown while the mouse rests on it.
class ConversationWindow : public Ko::GuiObjs {
 public:
  static constexpr Ko::Int Answers = 5;
  ChatMessages log;
  Ko::Memc<Ko::String> answerKeys;  // of the answers on the buttons, in button order
  Ko::String answerTipScripts[Answers];
  Ko::Flt hoverTime = 0;  // seconds the mouse has stood still
  // No answer was available: "a0" ends the conversation.
  Ko::Byte endOffered = 0;

  explicit ConversationWindow(Ko::Bool eventStyle) : eventStyle_(eventStyle) {}

  void create();
  // The conversation mode's conversation from its start line.
  void start();
  void clearLog() { log.clearEntries(); }
  void dropUsedAnswers() { log.dropAnswers(); }
  // The current line and its answers; nothing for a current key that names no line.
  void refresh();
  // The digit keys and the answer tips, every frame of the conversation mode.
  void update();
  // Answer button i pressed: its line chosen, or the conversation ended when "a0" offers the end.
  void answer(Ko::Int i);
  // Its log and its controls let go of, before they go.
  void release();
  Ko::Bool eventStyle() const { return eventStyle_; }

 private:
  Ko::Bool eventStyle_;
};
class Window_Conversation : public ConversationWindow {
 public:
  Window_Conversation() : ConversationWindow(false) {}
};
class Window_ConversationEvent : public ConversationWindow {
 public:
  Window_ConversationEvent() : ConversationWindow(true) {}
};
// The tip beside an answer, filled by the answer's tip script.
class GUI_Tip : public Ko::GuiObjs {
 public:
  void create();
  void setTexts();
};
// The window of the current style: the conversation mode's.
ConversationWindow &currentConversationWindow();
// The player's choice of a line, its text logged into `log`: the line's tries and script, then
// the end of the conversation for a line without follow-ups, else the first follow-up whose
// condition holds becomes the current line (none: the line stays) and the window shows it.
void chooseLine(ChatMessages &log, DialogueLine &line);
// The log emptied and the game back in play, or in the story editor while the editor runs.
void endConversation();
// One page of text at a time; "close" goes on to the next unread page and fades the window out
// after the last.
class GUI_TipPages : public Ko::GuiObjs {
 public:
  Ko::Memc<Ko::String> pages;
  Ko::Int currentPage = 0, furthestPage = 0;

  void create();
  void continuePage();
  void nextPage();
  void previousPage();
  void refresh();
  void reset();
  // The script tip: a notification of category 3 leading to the guide page; the window stays.
  static void showTip(const Ko::String &text);
};
// A character chosen in the scene mode: its animations played, props put into its hands and its
// mesh variation set. Nothing happens once the character has gone.
class GUI_DevVariables : public Ko::GuiObjs {
 public:
  struct Row {
    Ko::String name;
    Ko::UID id;
  };
  TulRef<Character> target;
  Ko::Memc<Row> animations, props;
  Ko::List<Row> animationList, hand1List, hand2List;

  void create();
  void fillLists();
  void onAnimation();
  void onHandSelect();
  void onVariation();
  void release();
  // The scene mode's click on a character: the target, shown with its lists refilled.
  static void openOn(ChrBase &character);
};

// Every window: its class and its object, in the order the objects are built.
#define GAME_WINDOW_LIST(X)                                                                                     \
  X(GUI_DevGuestLikes, guiDevGuestLikes) X(GUI_DevLog, guiDevLog) X(GUI_DevScript, guiDevScript)                \
  X(GUI_DevTasks, guiDevTasks) X(GUI_Advert, guiAdvert) X(GUI_Alert, guiAlert) X(GUI_Bank, guiBank)             \
  X(GUI_BuildMode, guiBuildMode) X(GUI_BuildDoors, guiBuildDoors) X(GUI_BuildTabs, guiBuildTabs)                \
  X(GUI_BuildSurfaces, guiBuildSurfaces) X(GUI_BuildRoof, guiBuildRoof) X(GUI_BuildLand, guiBuildLand)          \
  X(GUI_DiceBoard, guiDiceBoard) X(GUI_Kitchen, guiKitchen) X(GUI_MenuPanel, guiMenuPanel)                      \
  X(GUI_Credits, guiCredits) X(GUI_Decorate, guiDecorate) X(GUI_DevTavern, guiDevTavern)                        \
  X(GUI_DevOrders, guiDevOrders) X(GUI_DevCheats, guiDevCheats) X(GUI_DevProps, guiDevProps)                    \
  X(GUI_DevResources, guiDevResources) X(GUI_Gossips, guiGossips) X(GUI_Guest, guiGuest)                        \
  X(GUI_GuestList, guiGuestList) X(GUI_WorkerOffer, guiWorkerOffer) X(GUI_Hud, guiHud)                          \
  X(GUI_InnMenu, guiInnMenu) X(GUI_RecipeName, guiRecipeName) X(GUI_BuildItems, guiBuildItems)                  \
  X(GUI_JournalQuests, guiJournalQuests) X(GUI_JournalInnkeeper, guiJournalInnkeeper)                           \
  X(GUI_JournalTaverns, guiJournalTaverns) X(GUI_JournalGuide, guiJournalGuide)                                 \
  X(GUI_TavernList, guiTavernList) X(GUI_Market, guiMarket) X(GUI_LocationAbout, guiLocationAbout)              \
  X(GUI_LocationTrade, guiLocationTrade) X(GUI_SideMenu, guiSideMenu) X(GUI_TavernSummary, guiTavernSummary)    \
  X(GUI_MapLists, guiMapLists) X(GUI_RecipePopularity, guiRecipePopularity) X(GUI_MapResearch, guiMapResearch)  \
  X(GUI_Media, guiMedia) X(GUI_Darts, guiDarts) X(GUI_PersuasionWheel, guiPersuasionWheel)                      \
  X(GUI_PersuasionCards, guiPersuasionCards) X(GUI_MinigameExit, guiMinigameExit)                               \
  X(GUI_NewDayPage1, guiNewDayPage1) X(GUI_NewDayPage2, guiNewDayPage2) X(GUI_NewDayPage3, guiNewDayPage3)      \
  X(GUI_NewDayPage4, guiNewDayPage4) X(GUI_NewDaySales, guiNewDaySales) X(GUI_HireOffers, guiHireOffers)        \
  X(GUI_Object, guiObject) X(GUI_Options, guiOptions) X(GUI_Orders, guiOrders)                                  \
  X(GUI_OrdersGroups, guiOrdersGroups) X(GUI_Professions, guiProfessions)                                       \
  X(GUI_QuestAdventurer, guiQuestAdventurer) X(GUI_QuestLog, guiQuestLog) X(GUI_QuestList, guiQuestList)        \
  X(GUI_RentRoom, guiRentRoom) X(GUI_ResidentInfo, guiResidentInfo) X(GUI_Residents, guiResidents)              \
  X(GUI_Recipes, guiRecipes) X(GUI_Room, guiRoom) X(GUI_SandboxSetup, guiSandboxSetup)                          \
  X(GUI_SaveLoad, guiSaveLoad) X(GUI_SelectRecipe, guiSelectRecipe) X(GUI_Scenarios, guiScenarios)              \
  X(GUI_SendWorker, guiSendWorker) X(GUI_SendToPhysician, guiSendToPhysician) X(GUI_ServiceMenu, guiServiceMenu) \
  X(GUI_Gambling, guiGambling) X(GUI_SleepRoom, guiSleepRoom) X(GUI_ShoppingList, guiShoppingList)              \
  X(GUI_SocialGroups, guiSocialGroups) X(GUI_Stains, guiStains) X(GUI_StartingItems, guiStartingItems)          \
  X(GUI_Stats, guiStats) X(GUI_StorageSettings, guiStorageSettings) X(GUI_StorageList, guiStorageList)          \
  X(GUI_Concessions, guiConcessions) X(GUI_TradeRoad, guiTradeRoad) X(GUI_Transport, guiTransport)              \
  X(GUI_Upgrades, guiUpgrades) X(GUI_Warehouse, guiWarehouse) X(GUI_Worker, guiWorker)                          \
  X(GUI_FireWorker, guiFireWorker) X(GUI_LevelUp, guiLevelUp) X(GUI_WorkerHire, guiWorkerHire)                  \
  X(GUI_WorkerList, guiWorkerList) X(GUI_MainMenu, guiMainMenu) X(GUI_EndGameMenu, guiEndGameMenu)              \
  X(GUI_GameMenu, guiGameMenu) X(GUI_Notifications, guiNotifications)                                           \
  X(Window_Conversation, windowConversation) X(Window_ConversationEvent, windowConversationEvent)               \
  X(GUI_Tip, guiTip) X(GUI_TipPages, guiTipPages) X(GUI_DevVariables, guiDevVariables)                       \
  X(GUI_CharacterPose, guiCharacterPose)

#define GAME_WINDOW_OBJECT(Class, object) extern Class object;
GAME_WINDOW_LIST(GAME_WINDOW_OBJECT)
#undef GAME_WINDOW_OBJECT
