// The play screen's HUD.
#include <cmath>
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/hook_list.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/characters/character.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/base/game_lookups.h"
#include "game/base/lang_texts.h"
#include "game/base/loading.h"
#include "game/base/mode.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/tavern/tavern_state.h"
#include "game/base/challenge.h"

using namespace Ko;

namespace {
// Keeps the HUD's elements in step with the game state. create loads the elements, wires the
// buttons and builds the task list; after that update writes the figures and the favor bars from
// tavernState, gameClock and scenario. The task panel follows the current challenge through
// refreshTasks, which compares the rows it built last with the challenge's parts and rebuilds them
// only on a difference. The tasksBuilt fields hold what that comparison needs, and forgetTaskRows
// voids them. The button callbacks take no window: they work on tavernState and guiHud.
String Lang(const Char *key) { return langTexts.get(String(key), false); }

// The challenge the task panel follows, found again by its key; none without a key.
Challenge *ShownChallenge() {
  const String &key = tavernState.currentChallengeKey;
  return key.is() ? scenario.challenges.find(key) : nullptr;
}

// The name alone does not identify an element: "openTasks" is both a button and a window, so
// lookups need the kind too.
struct Element {
  const Char *name;
  Byte kind;
  const Char *tooltip;  // null: none
};
// Every element the HUD finds, so that a file without one ends the program at its create.
const Element Elements[] = {
    {u"play", GO_BUTTON, u"gui.InfoPlay"_tk},     {u"stop", GO_BUTTON, u"gui.InfoStop"_tk},
    {u"speedUp", GO_BUTTON, u"gui.InfoSpeedUp"_tk}, {u"up", GO_BUTTON, u"gui.InfoUp"_tk},
    {u"down", GO_BUTTON, u"gui.InfoDown"_tk},      {u"wallsView", GO_BUTTON, nullptr},
    {u"openClose", GO_BUTTON, u"gui.InfoOpenClose"_tk}, {u"openTasks", GO_BUTTON, nullptr},
    {u"openTasks", GO_WINDOW, nullptr},         {u"closeTasks", GO_BUTTON, nullptr},
    {u"task", GO_WINDOW, nullptr},              {u"closeTask", GO_WINDOW, nullptr},
    {u"taskReg", GO_REGION, nullptr},           {u"titleTask", GO_TEXT, nullptr},
    {u"m", GO_WINDOW, nullptr},                 {u"m2", GO_WINDOW, nullptr},
    {u"", GO_WINDOW, nullptr},                  {u"fame", GO_TEXT, u"gui.fame"_tk},
    {u"gold", GO_TEXT, u"gui.gold"_tk},            {u"fameI", GO_IMAGE, u"gui.fame"_tk},
    {u"goldI", GO_IMAGE, u"gui.gold"_tk},          {u"nbr", GO_TEXT, u"gui.InfoNbr"_tk},
    {u"nbri", GO_IMAGE, u"gui.InfoNbri"_tk},       {u"g1", GO_TEXT, u"gui.InfoG1"_tk},
    {u"g2", GO_TEXT, u"gui.InfoG2"_tk},            {u"g3", GO_TEXT, u"gui.InfoG3"_tk},
    {u"gi1", GO_IMAGE, u"gui.InfoGi1"_tk},         {u"gi2", GO_IMAGE, u"gui.InfoGi2"_tk},
    {u"gi3", GO_IMAGE, u"gui.InfoGi3"_tk},         {u"level", GO_TEXT, u"gui.InfoLevel"_tk},
    {u"hour", GO_TEXT, nullptr},                {u"sgi1", GO_IMAGE, u"gui.InfoSgi1"_tk},
    {u"sgi2", GO_IMAGE, u"gui.InfoSgi2"_tk},       {u"sgi3", GO_IMAGE, u"gui.InfoSgi3"_tk},
    {u"sgi4", GO_IMAGE, u"gui.InfoSgi4"_tk},       {u"sgi5", GO_IMAGE, u"gui.InfoSgi5"_tk},
    {u"#open", GO_TEXT, u"gui.open"_tk},           {u"#close", GO_TEXT, u"gui.close"_tk},
};
// The bars in order, by their social group.
const Char *const BarGroups[5] = {u"Distressed", u"Townfolks", u"Nobles", u"Outlaws", u"Travelers"};

// "sr" with 1 gives "sr1". The result is a temporary, so text taken from it with () must be used
// within the same expression.
String Numbered(const Char *prefix, Int n) { return String(prefix) + String(n); }

// Null before the HUD's create, so the speed methods below can also run while there are no
// buttons.
Button *Toggle(const Char *name) {
  if (!gameWindow(GameWindowId::GUI_Hud).created) return nullptr;
  return guiHud.find<Button>(name, GO_BUTTON);
}
// The three speed toggles shown without their callbacks.
void ShowSpeed(Bool stop, Bool play, Bool up) {
  // With callbacks, setting a toggle here could run pause, play or speedUp, which call ShowSpeed
  // again.
  if (Button *b = Toggle(u"stop")) b->set(stop, QUIET);
  if (Button *b = Toggle(u"play")) b->set(play, QUIET);
  if (Button *b = Toggle(u"speedUp")) b->set(up, QUIET);
}

Text &TextOf(const Char *name) { return guiHud.get<Text>(name, GO_TEXT); }

// A part of the shown challenge that has a task row.
const Challenge *RowPart(const String &key) {
  // An unknown key and a locked part both give null. TasksCurrent and rebuildTaskRows both choose
  // their parts here, so they agree on which ones count as rows.
  const Challenge *part = scenario.challenges.find(key);
  return part && !part->locked ? part : nullptr;
}

// Whether the row's text is the part title it is built from (after the optional mark).
Bool RowShows(const infoTask &row, const String &title) {
  // An optional part titled "Ale" has the row text "*Ale": its length must be 3 + 1, and the title
  // is compared from index 1.
  const Int mark = row.optional ? 1 : 0;
  if (row.text.length() != title.length() + mark) return false;
  if (mark && row.text[0] != u'*') return false;
  return Compare(row.text() + mark, title(), true) == 0;
}

// Whether the HUD's title and rows were built from the challenges as they are now: the same
// title, and row by row the same part title, completion and optional mark.
Bool TasksCurrent(const GUI_Hud &hud, const Challenge *shown) {
  if (!hud.tasksBuilt) return false;
  // With no challenge to show, the panel is current only if it was last built for none.
  if (!shown) return !hud.tasksBuiltShown;
  if (!hud.tasksBuiltShown || !Equal(hud.tasksBuiltTitle, shown->title, true)) return false;
  const Int rows = hud.taskRows.count();
  // Counts the parts that have a row, so it indexes taskRows and not subChallenges: with A, a
  // locked B and C, part C is compared with row 1.
  Int n = 0;
  for (const String &key : shown->subChallenges) {
    const Challenge *part = RowPart(key);
    if (!part) continue;
    // A part unlocked since the build needs a row more than there are; leaving here also keeps the
    // index below in range.
    if (n >= rows) return false;
    const infoTask &row = hud.taskRows[n];
    if (Bool(row.done) != Bool(part->completed) || Bool(row.optional) != Bool(part->optional) ||
        !RowShows(row, part->title))
      return false;
    ++n;
  }
  // Fewer parts than rows means that one was locked or went away since the build.
  return n == rows;
}

// A click or the pointer leaves a cursor, a lit row or a selection behind; a list bound afresh
// every frame dropped them at once, so a list holding one is bound afresh still.
Bool ListTouched(const List<infoTask> &list) { return list.cursor >= 0 || list.lit >= 0 || list.selection.count(); }

void RefreshJournalParts() {
  if (gameWindow(GameWindowId::GUI_JournalQuests).created) guiJournalQuests.refreshParts();
}

}  // namespace

// The mark becomes part of the text itself, so RowShows has to step over it when it compares
// titles.
void infoTask::set(const String &title, const UID &icon, Bool isDone, Bool isOptional) {
  text = isOptional ? String(u"*") + title : title;
  image = icon;
  done = isDone;
  optional = isOptional;
}

void GUI_Hud::create() {
  // A repeated create must not keep the old list or take the old rows for current.
  taskList.clear();
  forgetTaskRows();
  {
    // The object lives to the end of this block, so it is in place for the load alone.
    GameControlClasses classes(true);
    loadFile(AssetIds::Gui::Hud);
  }
  for (const Element &e : Elements) get(e.name, e.kind);
  // Asks for the fifteen bar images, "sr1" to "sgP5", which update later gets by the same numbered
  // names.
  for (Int i = 1; i <= 5; ++i)
    for (const Char *prefix : {u"sr", u"sg", u"sgP"}) get(Numbered(prefix, i)(), GO_IMAGE);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  auto bind = [&](const Char *name, GuiCallback op, Bool toggle) {
    Button &b = get<Button>(name, GO_BUTTON);
    b.func(op, this);
    if (toggle) b.mode = BUTTON_TOGGLE;
  };
  bind(u"play", [](void *) { play(); }, true);
  bind(u"stop", [](void *) { pause(); }, true);
  bind(u"speedUp", [](void *) { speedUp(); }, true);
  bind(u"up", [](void *) { storeyUp(); }, false);
  bind(u"down", [](void *) { storeyDown(); }, false);
  bind(u"wallsView", [](void *) { toggleWalls(); }, false);
  bind(u"openClose", [](void *) { toggleOpen(); }, false);
  bind(u"openTasks", [](void *) { openTasks(); }, false);
  bind(u"closeTasks", [](void *) { closeTasks(); }, false);

  // The list reads each cell at a byte offset inside infoTask, so a changed type of image or text
  // has to be matched here.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(infoTask, image), sizeof(CacheRef<Image>), 0.06f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(infoTask, text), sizeof(String), 0.8f, String(u"Name")),
  };
  taskList.create().setColumns(columns, 2, true);
  taskList.textSize(0.03f);
  get(u"taskReg", GO_REGION).add(taskList);

  taskList.clearData();
  taskRows.clear();
  forgetTaskRows();
  refreshTasks();
  GuiObjs::hide();
  get(u"task", GO_WINDOW).hide();
  get(u"closeTask", GO_WINDOW).hide();
  tasksOpen = 0;
  GuiObjs::hide();
}

// Looks each text up anew, so another call after the language texts change renews the tooltips and
// the button's label.
void GUI_Hud::setTexts() {
  for (const Element &e : Elements)
    if (e.tooltip) get(e.name, e.kind).setTooltip(Lang(e.tooltip));
  get<Button>(u"openTasks", GO_BUTTON).setText(Lang(u"gui.InfoTasks"_tk));
}

// The origin is the middle of the screen, so (-W, H) is its top left corner and the windows keep
// fixed distances from it. With half sizes 1.6 and 0.9, "task" goes to (-1.14, 0.8).
void GUI_Hud::relayout() {
  const Flt W = D.half.x, H = D.half.y;
  get(u"m", GO_WINDOW).moveLeftTopTo(Vec2(-W - 0.01f, H));
  get(u"m2", GO_WINDOW).moveLeftTopTo(Vec2(-W - 0.01f, H));
  get(u"task", GO_WINDOW).moveLeftTopTo(Vec2(-W + 0.46f, H - 0.1f));
  get(u"closeTask", GO_WINDOW).moveLeftTopTo(Vec2(-W + 1.39f, H - 0.14f));
  get(u"openTasks", GO_WINDOW).moveLeftTopTo(Vec2(-W + 0.46f, H - 0.13f));
}

void GUI_Hud::show() {
  GuiObjs::show();
  // Has to follow the show above, which works on the whole set of objects.
  if (GuiObj *unnamed = find(u"", GO_WINDOW)) unnamed->hide();
}

void GUI_Hud::hide() {
  // Before its create the HUD holds no objects to clear.
  if (!gameWindow(GameWindowId::GUI_Hud).created) {
    GuiObjs::hide();
    return;
  }
  // The list is bound to taskRows, so it lets go of them before they are cleared.
  taskList.clearData();
  taskRows.clear();
  forgetTaskRows();
  // tasksOpen may still be set, and then this shows the two task windows; they are hidden only
  // after it.
  refreshTasks();
  GuiObjs::hide();
  get(u"task", GO_WINDOW).hide();
  get(u"closeTask", GO_WINDOW).hide();
  tasksOpen = 0;
}

// The list goes first because it is bound to the rows. With the build forgotten, the freed title
// is not compared again.
void GUI_Hud::release() {
  taskList.clear();
  taskRows.freeAll();
  forgetTaskRows();
  tasksBuiltTitle.free();
}

// Minutes are cut down to full tens and the hour is not padded: 7:45 reads "7 : 40" and 7:05 reads
// "7 : 00".
String GUI_Hud::clockText(Int hour, Int minute) {
  const Int tens = minute / 10 * 10;
  return String(hour) + u" : " + (tens < 10 ? String(u"0") + String(tens) : String(tens));
}

void GUI_Hud::update() {
  refreshTasks();
  const TavernState &t = tavernState;
  TextOf(u"gold").set(String(t.gold));
  // Shown as tenths, with the rest cut off: a fame of 3.27 reads 32.
  TextOf(u"fame").set(String(Int(t.fame * 10)));
  TextOf(u"g1").set(String(t.gossipEconomic));
  TextOf(u"g2").set(String(t.gossipPolitical));
  TextOf(u"g3").set(String(t.gossipAdventure));
  TextOf(u"level").set(String(t.viewedStorey));
  TextOf(u"nbr").set(String(countWorkersWithProfession(String())));
  TextOf(u"hour").set(clockText(gameClock.hour(), gameClock.minute()));
  const Bool single = t.maxStorey == 0;
  get(u"up", GO_BUTTON).disabled(single);
  get(u"down", GO_BUTTON).disabled(single);

  // Must come before the loop, which reads each group's favorShare.
  updateFavorShares();
  for (Int i = 0; i < 5; ++i) {
    // The group's share of the open groups' popularity, in percent.
    const SocialGroup *group = scenario.socialGroups.find(String(BarGroups[i]));
    // A group the scenario lacks counts as zero: an empty bar and a tooltip of "0.0%".
    const Flt share = group ? group->favorShare : 0;
    shares[i] = share;
    GuiObj &frame = get(Numbered(u"sr", i + 1)(), GO_IMAGE);
    // The bar grows from the frame's lower edge by 0.02 of its height per percent: 25 percent
    // fills half, and from 50 percent on it stays at the top edge.
    const Rect r = frame.rect_;
    get(Numbered(u"sg", i + 1)(), GO_IMAGE).rect(Rect(r.min.x, r.min.y, r.max.x, Min(r.min.y + r.h() * share * 0.02f, r.max.y)));
    // One decimal, rounded half up as the text shows it.
    const Int tenths = Int(std::floor(share * 10 + 0.5f));
    // A share of 12.34 makes 123 tenths, shown as "12.3%".
    frame.setTooltip(String(tenths / 10) + u"." + String(tenths % 10 < 0 ? -(tenths % 10) : tenths % 10) + u"%");
    // The last bar, Travelers, reaches full opacity at 10 percent, the other four at 40: a share
    // of 10 gives alpha 255 there and 64 elsewhere.
    const Flt k = i == 4 ? 0.1f : 0.025f;
    // Clamped before the cast to Byte: a share of 50 in the first bar makes 319, which would wrap
    // round to 63.
    const Int alpha = Max(0, Min(255, Int(std::lround(255 * share * k))));
    get<GuiImage>(Numbered(u"sgP", i + 1)(), GO_IMAGE).color = Color(255, 255, 255, Byte(alpha));
  }
}

// The windows follow tasksOpen on every call; title, rows and sizes are redone only when
// TasksCurrent finds a difference.
void GUI_Hud::refreshTasks() {
  GuiObj &task = get(u"task", GO_WINDOW);
  GuiObj &closeTask = get(u"closeTask", GO_WINDOW);
  if (tasksOpen) {
    task.show();
    closeTask.show();
  } else {
    task.hide();
    closeTask.hide();
  }
  Challenge *shown = ShownChallenge();
  // Most frames change nothing the panel shows: the rows, their icons and the list stay.
  if (TasksCurrent(*this, shown)) {
    if (ListTouched(taskList)) {
      taskList.clearData();
      if (shown) taskList.setData(taskRows);
    }
    if (shown) RefreshJournalParts();
    return;
  }
  Text &title = TextOf(u"titleTask");
  // Title and list are emptied before the exit below, so nothing of an earlier challenge stays
  // when there is none now.
  title.set(String());
  taskList.clearData();
  if (!shown) {
    // Recorded as built for no challenge, so the next call finds the panel current and leaves
    // early.
    tasksBuilt = 1;
    tasksBuiltShown = 0;
    return;
  }
  rebuildTaskRows();
  // Set only after rebuildTaskRows, which clears tasksBuilt as its first step.
  tasksBuilt = tasksBuiltShown = 1;
  tasksBuiltTitle = shown->title;
  title.code(shown->title);
  taskList.setData(taskRows);
  const Flt rows = Flt(taskRows.count());
  // Each row takes 0.05 and the rest of the window 0.15: three rows make a window 0.3 high around
  // a region of 0.15.
  task.size(task.rect_.w(), rows * 0.05f + 0.15f);
  GuiObj &region = get(u"taskReg", GO_REGION);
  region.size(task.rect_.w(), rows * 0.05f);
}

void GUI_Hud::rebuildTaskRows() {
  // The list loses its data here; only refreshTasks binds it again.
  forgetTaskRows();
  taskList.clearData();
  taskRows.clear();
  Challenge *shown = ShownChallenge();
  if (shown)
    for (Int i = 0; i < shown->subChallenges.count(); ++i) {
      const Challenge *part = RowPart(shown->subChallenges[i]);
      if (!part) continue;
      taskRows.New().set(part->title, part->completed ? AssetIds::Image::hud_taskDone : AssetIds::Image::hud_taskOpen,
                         part->completed, part->optional);
    }
  RefreshJournalParts();
}

// Clearing the one flag is enough: TasksCurrent reads the built title and tasksBuiltShown only
// while it is set.
void GUI_Hud::forgetTaskRows() { tasksBuilt = 0; }

void GUI_Hud::openTasks() {
  // Both flags change together here and in closeTasks; closeTasksForMode drops tasksOpen alone, so
  // tasksRemembered still holds the last choice.
  guiHud.tasksOpen = guiHud.tasksRemembered = 1;
  guiHud.refreshTasks();
}

void GUI_Hud::closeTasks() {
  guiHud.tasksOpen = guiHud.tasksRemembered = 0;
  guiHud.refreshTasks();
}

void GUI_Hud::closeTasksForMode() {
  // refreshTasks gets its windows by name, and before create there are none.
  if (!gameWindow(GameWindowId::GUI_Hud).created) return;
  guiHud.tasksOpen = 0;
  guiHud.refreshTasks();
}

void GUI_Hud::storeyUp() {
  // viewedStorey stays from 0 to maxStorey; the buttons are disabled only when maxStorey is 0, so
  // the ends are checked here and in storeyDown.
  if (tavernState.viewedStorey >= tavernState.maxStorey) return;
  ++tavernState.viewedStorey;
  applyVisibleFloor();
}

void GUI_Hud::storeyDown() {
  if (tavernState.viewedStorey <= 0) return;
  --tavernState.viewedStorey;
  applyVisibleFloor();
}

void GUI_Hud::toggleWalls() { tavernState.wallsVisible = !tavernState.wallsVisible; }
void GUI_Hud::toggleOpen() { tavernState.tavernOpen = !tavernState.tavernOpen; }

// The running flag, the speed, the characters and the sound follow in the frame's stop and play.
void GUI_Hud::pause() {
  ShowSpeed(true, false, false);
  stopGame();
}
void GUI_Hud::play() {
  ShowSpeed(false, true, false);
  playGame(1);
}
void GUI_Hud::speedUp() {
  ShowSpeed(false, false, true);
  playGame(2);
}
// This speed has no toggle of its own, so all three show as off.
void GUI_Hud::speedMax() {
  ShowSpeed(false, false, false);
  playGame(4);
}
