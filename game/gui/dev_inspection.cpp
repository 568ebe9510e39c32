// The developer's look-inside windows: one character's impressions, log and items, the log of
// the event and task code, the script console and the task lists.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/gui/game_gui.h"
#include "game/objects/game_object.h"

using namespace Ko;

namespace {
// T has to be the very type whose pointer was registered with the callback, since a cast from void
// * checks nothing.
template <typename T> T &Self(void *window) { return *static_cast<T *>(window); }

// Every one of these windows is an unnamed window closed by its title button.
void LoadWithClose(GuiObjs &w, const UID &file) {
  w.loadFile(file);
  // The layout must hold a window with an empty name, because that is the one whose title button
  // is wired here.
  Window &root = w.get<Window>(u"", GO_WINDOW);
  root.buttons[2].func(closeWindowCallback, &w);
  root.buttons[2].show();
  if (GUI.desktop) GUI.desktop->addObjs(w);
}

// The columns carry raw offsets and sizes that the compiler does not tie to Row, so each one must
// be taken from the row type of the list it is passed with.
template <typename Row> void Columns(List<Row> &list, std::initializer_list<ListColumn> columns) {
  list.create().setColumns(columns.begin(), Int(columns.size()), false);
}
}  // namespace

// ------------------------------------------------------------------------------------------
// One character looked into.

void GUI_DevGuestLikes::create() {
  // Starting with release() lets create() run again without keeping rows or lists from the last
  // time.
  release();
  LoadWithClose(*this, AssetIds::Gui::DevGuestLikes);
  Columns(likesList, {ListColumn(MEMBER_STRING, offsetof(Impression, text), sizeof(String), 0.4f, String(u"Desc")),
                      ListColumn(MEMBER_REAL, offsetof(Impression, value), sizeof(Flt), 0.2f, String(u"Value")),
                      ListColumn(MEMBER_REAL, offsetof(Impression, weight), sizeof(Flt), 0.2f, String(u"Weight"))});
  // Each row is itself a String, so the member lies at offset 0.
  Columns(logList, {ListColumn(MEMBER_STRING, 0, sizeof(String), -2, String(u"Log"))});
  Columns(inventoryList,
          {ListColumn(MEMBER_IMAGE_REF, offsetof(ItemRow, icon), sizeof(CacheRef<Image>), 0.1f, String(u"Desc")),
           ListColumn(MEMBER_STRING, offsetof(ItemRow, name), sizeof(String), 0.4f, String(u"Value")),
           ListColumn(MEMBER_STRING, offsetof(ItemRow, number), sizeof(String), 0.2f, String(u"Weight"))});
  get(u"likes", GO_REGION).add(likesList);
  get(u"log", GO_REGION).add(logList);
  get(u"inv", GO_REGION).add(inventoryList);
  hide();
}

// A null character changes the target but not the lists, because refresh() returns before it
// touches them.
void GUI_DevGuestLikes::setTarget(Character *character) {
  target.set(character);
  refresh();
}

void GUI_DevGuestLikes::refresh() {
  Character *c = target.get();
  if (!c) return;
  // The lists show copies: a character that goes leaves them as they were. Each list is bound
  // again right after its rows change, before anything draws them.
  likeRows.clear();
  // Only guests have impressions. For another character the rows stay empty, and binding them
  // wipes what the previous guest left in the list.
  if (Guest *g = asGuest(c))
    for (Int i = 0; i < g->impressions.count(); ++i) likeRows.add(g->impressions[i]);
  // The empty MemPtr takes the place of the show flags, so no row is filtered out.
  likesList.setData(likeRows, MemPtr<Bool>(), true);
  logRows.clear();
  for (Int i = 0; i < c->log.count(); ++i) logRows.add(c->log[i]);
  logList.setData(logRows, MemPtr<Bool>(), true);
  fillInventory(*c);
}

// Items are listed from the last to the first. The number is turned into text because its column
// reads a String.
void GUI_DevGuestLikes::fillInventory(Character &character) {
  inventoryRows.clear();
  for (Int i = character.inventory.count() - 1; i >= 0; --i) {
    const Item &item = character.inventory[i];
    inventoryRows.add(ItemRow{item.icon, item.name, String(item.number)});
  }
  inventoryList.setData(inventoryRows, MemPtr<Bool>(), true);
}

// The lists are cleared before the rows they were bound to are freed.
void GUI_DevGuestLikes::release() {
  likesList.clear();
  logList.clear();
  inventoryList.clear();
  likeRows.freeAll();
  logRows.freeAll();
  inventoryRows.freeAll();
}

void GUI_DevGuestLikes::showDebug(Character *character) {
  // Until the window has been created there are no controls to fill, so the call does nothing.
  if (!gameWindow(GameWindowId::GUI_DevGuestLikes).created) return;
  guiDevGuestLikes.show();
  guiDevGuestLikes.setTarget(character);
}

// ------------------------------------------------------------------------------------------
// The developer log.

void GUI_DevLog::create() {
  // Only the list is cleared, not the entries: lines logged before the window existed must survive
  // and are bound at the end of this method.
  list.clear();
  LoadWithClose(*this, AssetIds::Gui::DevLog);
  Columns(list, {ListColumn(MEMBER_STRING, offsetof(LogEntry, text), sizeof(String), 1.0f, String(u"Entry"))});
  get(u"", GO_REGION).add(list);
  list.setData(entries);
  hide();
}

void GUI_DevLog::add(const String &text, Int number) {
  // Only the newest lines stay, so a long run does not grow the log without end. The lines
  // are kept before the window is made as well.
  const Bool shown = gameWindow(GameWindowId::GUI_DevLog).created;
  while (entries.count() >= MaxEntries) entries.remove(0, true);
  LogEntry &e = entries.New();
  e.text = text;
  // The number is stored with the line but has no column, so the list shows the text alone.
  e.number = number;
  // Before the window is made there is no list to bind; create() does it later.
  if (shown) list.setData(entries, MemPtr<Bool>(), true);
}

void GUI_DevLog::release() {
  list.clear();
  entries.freeAll();
}

// ------------------------------------------------------------------------------------------
// The script console.

void GUI_DevScript::create() {
  release();
  LoadWithClose(*this, AssetIds::Gui::DevScript);
  Columns(list, {ListColumn(MEMBER_STRING, offsetof(Row, name), sizeof(String), 0.36f, String(u"Name")),
                 ListColumn(MEMBER_STRING, offsetof(Row, key), sizeof(String), 0.36f, String(u"Name"))});
  get(u"ls", GO_REGION).add(list);
  // The list, buttons and boxes get plain callbacks that cast the pointer back and call the
  // matching member.
  list.func([](void *w) { Self<GUI_DevScript>(w).onSelect(); }, this);
  get<Button>(u"add", GO_BUTTON).func([](void *w) { Self<GUI_DevScript>(w).onAdd(); }, this);
  get<Button>(u"run", GO_BUTTON).func([](void *w) { Self<GUI_DevScript>(w).onRun(); }, this);
  get<TextBox>(u"code", GO_TEXTBOX).func([](void *w) { Self<GUI_DevScript>(w).onCode(); }, this);
  get(u"output", GO_TEXTBOX);
  get<CheckBox>(u"", GO_CHECKBOX).func([](void *w) { Self<GUI_DevScript>(w).onRunEveryFrame(); }, this);
  refresh();
  hide();
}

void GUI_DevScript::open() {
  get(u"", GO_WINDOW).show();
  // Rebuilt on opening so that scripts added or removed while the window was hidden show up.
  refresh();
}

// The working copy is the master: it replaces the stored script with the same key, so a change
// made to that script elsewhere is lost at the next apply(). If no script has the key, as with the
// empty copy, only the code box is set.
void GUI_DevScript::apply() {
  if (Script *s = scenario.scripts.find(workingCopy.key)) *s = workingCopy;
  // onCode() gets here as well, so this set must not run the box's callback, or the two would call
  // each other without end.
  get<TextBox>(u"code", GO_TEXTBOX).set(String(workingCopy.source), QUIET);
}

// Edits are written back before the rows are built. Anything that changes which script is selected
// must therefore replace workingCopy before calling this.
void GUI_DevScript::refresh() {
  apply();
  rows.clear();
  for (Int i = scenario.scripts.count() - 1; i >= 0; --i) {
    Row &row = rows.New();
    row.name = scenario.scripts[i].name;
    row.key = scenario.scripts.key(i);
  }
  // The closing row has no key. Choosing it makes onSelect() load an empty script, which is how a
  // script is deselected.
  rows.New().name = u"...";
  list.setData(rows, MemPtr<Bool>(), true);
}

void GUI_DevScript::onAdd() {
  UID id;
  id.makeNew();
  const String key = id.toText();
  Script &s = *scenario.scripts.getOrCreate(key);
  // The key is kept in the script as well as in the map, because apply() and onRunEveryFrame()
  // find the stored script through workingCopy.key. The new script is listed but not selected.
  s.key = key;
  s.name = u"New Script";
  refresh();
}

void GUI_DevScript::onRun() {
  // The runner compiles in the sandboxed state and runs nothing for an empty source.
  workingCopy.run();
  // This resets the flag in the working copy; the stored script gets it with the next apply().
  workingCopy.recompile = 0;
  get<TextBox>(u"output", GO_TEXTBOX).set(String(workingCopy.error), QUIET);
}

void GUI_DevScript::onCode() {
  workingCopy.source = String8(get<TextBox>(u"code", GO_TEXTBOX).text);
  // Marks the source as changed before apply() copies it, so the stored script carries the mark
  // too.
  workingCopy.recompile = 1;
  apply();
}

void GUI_DevScript::onSelect() {
  const Row *row = list.visToData(list.cursor);
  const Script *chosen = row && row->key.is() ? scenario.scripts.find(row->key) : nullptr;
  // Assigned before refresh(), whose apply() then writes the same content back. The other way
  // round, the box and the list would still be built from the previous script. The row pointer
  // must not be used after refresh(), which clears the rows.
  workingCopy = chosen ? *chosen : Script();
  refresh();
}

void GUI_DevScript::onRunEveryFrame() {
  if (get<CheckBox>(u"", GO_CHECKBOX).on) {
    // The stored script is added, not the working copy, so edits that apply() assigns to it reach
    // the entry that is already running.
    if (Script *s = scenario.scripts.find(workingCopy.key)) scriptList.scripts.add(s);
  } else {
    // Walking backwards keeps the remaining indices valid after a removal, and going through the
    // whole list takes out a script that was added more than once.
    for (Int i = scriptList.scripts.count() - 1; i >= 0; --i)
      if (scriptList.scripts[i]->key == workingCopy.key) scriptList.scripts.remove(i, true);
  }
  refresh();
}

void GUI_DevScript::release() {
  list.clear();
  rows.freeAll();
}

// ------------------------------------------------------------------------------------------
// The task lists.

namespace {
// Both task lists share these columns, so a field added to DEBUG_TASK needs only one new column
// here. The row's id has none; it is there for toggleDebug().
void TaskColumns(List<DEBUG_TASK> &list) {
  Columns(list, {ListColumn(MEMBER_STRING, offsetof(DEBUG_TASK, name), sizeof(String), 0.3f, String(u"Name")),
                 ListColumn(MEMBER_INT, offsetof(DEBUG_TASK, priority), sizeof(Int), 0.1f, String(u"Priority")),
                 ListColumn(MEMBER_BOOL, offsetof(DEBUG_TASK, available), sizeof(Bool), 0.1f, String(u"Available")),
                 ListColumn(MEMBER_STRING, offsetof(DEBUG_TASK, object), sizeof(String), 0.2f, String(u"Object")),
                 ListColumn(MEMBER_STRING, offsetof(DEBUG_TASK, chr), sizeof(String), 0.2f, String(u"Chr")),
                 ListColumn(MEMBER_VEC3, offsetof(DEBUG_TASK, pos), sizeof(Vec), 0.3f, String(u"Pos")),
                 ListColumn(MEMBER_BOOL, offsetof(DEBUG_TASK, debug), sizeof(Bool), 0.1f, String(u"Debug")),
                 ListColumn(MEMBER_BOOL, offsetof(DEBUG_TASK, remove), sizeof(Bool), 0.1f, String(u"Remove"))});
}

void AddTaskRow(Memc<DEBUG_TASK> &rows, const Task &task) {
  DEBUG_TASK &row = rows.New();
  row.name = task.description();
  // The last score a worker gave it is what ranks the task.
  row.priority = Int(task.score);
  row.available = task.isReady();
  // The object or the worker may be absent, in which case the cell gets a single blank.
  GameObject *object = task.object.get();
  row.object = object ? object->name() : String(u" ");
  Character *worker = task.assignedWorker.get();
  row.chr = worker ? worker->name() : String(u" ");
  row.pos = task.position();
  row.debug = task.debug != 0;
  row.remove = task.finished != 0;
  // The id is what leads from a copied row back to its task.
  row.id = task.uid;
}
}  // namespace

void GUI_DevTasks::create() {
  release();
  LoadWithClose(*this, AssetIds::Gui::DevTasks);
  TaskColumns(allList);
  TaskColumns(readyList);
  get(u"na", GO_REGION).add(allList);
  get(u"active", GO_REGION).add(readyList);
  // "debug1" works on the selection in the ready list, "debug2" on the one in the full list.
  get<Button>(u"debug1", GO_BUTTON).func([](void *w) { Self<GUI_DevTasks>(w).toggleDebug(Self<GUI_DevTasks>(w).readyList); }, this);
  get<Button>(u"debug2", GO_BUTTON).func([](void *w) { Self<GUI_DevTasks>(w).toggleDebug(Self<GUI_DevTasks>(w).allList); }, this);
  refresh();
  hide();
}

void GUI_DevTasks::refresh() {
  allRows.clear();
  readyRows.clear();
  Map<UID, Task> &tasks = taskManager.tasks;
  // Tasks without a prototype are left out of the full list.
  for (Int i = tasks.count() - 1; i >= 0; --i)
    if (tasks[i].prototype) AddTaskRow(allRows, tasks[i]);
  // The ready list may still name tasks the board has removed since: only those on it show.
  const Memc<Task *> &ready = TaskManager::readyTasks;
  // Pointers from the ready list are only compared with the addresses of tasks on the board and
  // never followed, so one left over from a removed task simply finds no match.
  for (Int i = ready.count() - 1; i >= 0; --i)
    for (Int j = 0; j < tasks.count(); ++j)
      if (&tasks[j] == ready[i]) {
        AddTaskRow(readyRows, tasks[j]);
        break;
      }
  // The rows are rebuilt every frame: the selection stays where it was.
  allList.setData(allRows, MemPtr<Bool>(), true);
  readyList.setData(readyRows, MemPtr<Bool>(), true);
}

void GUI_DevTasks::update() {
  // The rows show only while a window of it does: hidden, it costs nothing, and it catches up
  // as it comes up, the clock stopped or not.
  Bool shown = false;
  // Only entries without a parent count as windows, and the search ends at the first visible one.
  for (Int i = 0; i < entries.count() && !shown; ++i)
    if (entries[i].parentKind == GO_NONE)
      if (GuiObj *o = objectByIndex(entries[i].kind, entries[i].index, -1)) shown = o->visible;
  // With the clock stopped, the frame in which the window comes up still refreshes because
  // wasShown is false; the following frames do not until the clock runs again.
  if (shown && (gameClock.speed != 0 || !wasShown)) refresh();
  wasShown = shown;
}

void GUI_DevTasks::toggleDebug(List<DEBUG_TASK> &list) {
  const DEBUG_TASK *row = list.visToData(list.cursor);
  if (!row) return;
  const UID id = row->id;
  Map<UID, Task> &tasks = taskManager.tasks;
  // The task is searched for by id, so a row whose task has gone changes nothing. The ^= 1 flips
  // the flag from 0 to 1 and back.
  for (Int i = 0; i < tasks.count(); ++i)
    if (tasks[i].uid == id) tasks[i].debug ^= 1;
  // Called directly because update() does not rebuild the rows while the clock stands still.
  refresh();
}

void GUI_DevTasks::release() {
  // Reset so that a window made again refreshes the first time it shows.
  wasShown = false;
  allList.clear();
  readyList.clear();
  allRows.freeAll();
  readyRows.freeAll();
}
