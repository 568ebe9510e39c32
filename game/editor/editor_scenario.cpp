/*
 * Edits the scenario record itself, without a working copy: the callbacks of the text controls
 * assign straight to its members. Starting resources and recipes are lists of keys, shown through
 * the matching catalogue and extended from two chooser windows. Most methods for them take a Bool
 * that is true for recipes and false for resources. Loading replaces the record and refreshes the
 * form, while saving writes a complete new file beside the old one before it turns over the
 * backups. The path of the last successful load or save is kept in scenario.filePath.
 */
#include "game/editor/editor_scenario.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/number_text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/content/scenario.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_windows.h"
#include "game/gui/game_gui.h"
#include "game/base/game_log.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/recipe.h"

using namespace Ko;

GUI_EditorScenario guiEditorScenario;

namespace {
GUI_EditorScenario &Self(void *w) { return *static_cast<GUI_EditorScenario *>(w); }

// "Info", "Icon" and "Name" over a row's second image, icon and text, without a header row.
void IconColumns(List<ListElm> &list) {
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.05f, String(u"Info")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.05f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.4f, String(u"Name")),
  };
  list.create().setColumns(columns, 3, true);
}

String Decimal(Int value) {
  String s;
  s += value;
  return s;
}

// Returns the control's own text by reference, so copy it if it is needed after the control
// changes.
const String &LineText(GuiObjs &w, const Char *name) { return w.get<TextLine>(name, GO_TEXTLINE).text; }

// A start list's rows: the catalogue's row for a key it holds, else the key itself with the
// missing-entry mark.
template <typename T>
void FillStart(Memc<ListElm> &rows, List<ListElm> &list, const Memc<String> &keys, const ContentMap<T> &catalogue,
               Bool (*fill)(ListElm &, const T *)) {
  // One row is made per key and in key order, so a key listed twice shows twice.
  rows.clear();
  for (const String &key : keys) {
    ListElm &row = rows.New();
    // fill returns false when it has no record to show. A recipe key "ale" that is no longer in
    // the catalogue still gets a row reading "ale", so it can be seen and removed.
    if (fill(row, catalogue.find(key))) continue;
    row.set(key, CacheRef<Image>(), key);
    row.image2 = AssetIds::Image::editor_missingMark;
  }
  list.setData(rows);
}

void ShowError(const String &text) {
  LogWarning(text);
  // Without a created alert window the message goes to the log alone.
  if (gameWindow(GameWindowId::GUI_Alert).created) guiAlert.show(text, GUI_Alert::CLOSE_ONLY, false);
}

Bool SaveFailed(const String &path, const String &temp) {
  // An empty temp means that no file was begun. The constant false lets saveScenarioFile clean up,
  // report and return in one statement.
  if (temp.is()) FDelFile(temp);
  ShowError(String(u"The scenario could not be saved to ") + path);
  return false;
}

// Here the callback receives the editor, not the window, and has to look the window up by name.
void CloseButton(GUI_EditorScenario &w, const Char *window, GuiCallback hide) {
  Button &close = w.get<Window>(window, GO_WINDOW).buttons[2];
  close.func(hide, &w);
  close.show();
}
}  // namespace

void GUI_EditorScenario::create() {
  // The lists are emptied before the rows they were given.
  for (List<ListElm> *l : {&resourceList, &recipeList, &startResourceList, &startRecipeList}) l->clear();
  for (Memc<ListElm> *r : {&resourceRows, &recipeRows, &startResourceRows, &startRecipeRows}) r->clear();
  loadFile(AssetIds::Gui::EditorScenario);
  get(u"", GO_WINDOW);
  IconColumns(resourceList);
  get(u"lr", GO_REGION).add(resourceList);
  // Selecting a row only copies its key into the line. append reads that line, so a key typed by
  // hand works as well.
  resourceList.func(
      [](void *w) {
        if (const ListElm *row = Self(w).resourceList.visToData(Self(w).resourceList.cursor))
          Self(w).get<TextLine>(u"r", GO_TEXTLINE).set(row->key, QUIET);
      },
      this);
  IconColumns(recipeList);
  get(u"lr2", GO_REGION).add(recipeList);
  recipeList.func(
      [](void *w) {
        if (const ListElm *row = Self(w).recipeList.visToData(Self(w).recipeList.cursor))
          Self(w).get<TextLine>(u"r2", GO_TEXTLINE).set(row->key, QUIET);
      },
      this);
  IconColumns(startResourceList);
  get(u"startingRes", GO_REGION).add(startResourceList);
  IconColumns(startRecipeList);
  get(u"startingRec", GO_REGION).add(startRecipeList);
  get(u"r", GO_TEXTLINE);
  get(u"r2", GO_TEXTLINE);

  get<TextBox>(u"desc", GO_TEXTBOX).func([](void *w) { scenario.desc = Self(w).get<TextBox>(u"desc", GO_TEXTBOX).text; }, this);
  get<TextLine>(u"name", GO_TEXTLINE).func([](void *w) { scenario.name = LineText(Self(w), u"name"); }, this);
  get<TextLine>(u"gold", GO_TEXTLINE).func([](void *w) { scenario.gold = ParseInt(LineText(Self(w), u"gold")()); }, this);
  get<TextLine>(u"ver", GO_TEXTLINE).func([](void *w) { scenario.ver = ParseInt(LineText(Self(w), u"ver")()); }, this);
  get<TextLine>(u"newDayScript", GO_TEXTLINE)
      .func([](void *w) { scenario.newDayScript = LineText(Self(w), u"newDayScript"); }, this);
  get<TextLine>(u"loadGameScript", GO_TEXTLINE)
      .func([](void *w) { scenario.loadGameScript = LineText(Self(w), u"loadGameScript"); }, this);

  // The callbacks capture nothing, which lets them sit in a static table as plain function
  // pointers; the editor reaches them through the pointer given to func below.
  static const struct {
    const Char *name;
    GuiCallback call;
  } buttons[] = {
      {u"inc",
       [](void *w) {
         ++scenario.ver;
         Self(w).refresh();
       }},
      {u"addR", [](void *w) { Self(w).openChooser(false); }},
      {u"addRec", [](void *w) { Self(w).openChooser(true); }},
      {u"ar", [](void *w) { Self(w).append(false); }},
      {u"ar2", [](void *w) { Self(w).append(true); }},
      {u"removeRes", [](void *w) { Self(w).remove(false); }},
      {u"removeRec", [](void *w) { Self(w).remove(true); }},
      {u"new", [](void *w) { Self(w).onNew(); }},
      {u"confirm", [](void *w) { Self(w).onConfirm(); }},
      {u"save", [](void *) { showEditorFileDialog(ScenarioFileDialog, true); }},
      {u"load", [](void *) { showEditorFileDialog(ScenarioFileDialog, false); }},
  };
  for (const auto &b : buttons) get<Button>(b.name, GO_BUTTON).func(b.call, this);
  CloseButton(*this, u"ns", [](void *w) { Self(w).get(u"ns", GO_WINDOW).hide(); });
  CloseButton(*this, u"sr", [](void *w) { Self(w).get(u"sr", GO_WINDOW).hide(); });
  CloseButton(*this, u"src", [](void *w) { Self(w).get(u"src", GO_WINDOW).hide(); });
  get(u"ns", GO_WINDOW).hide();
  get(u"src", GO_WINDOW).hide();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
  // pending is 1 from onNew on, and onConfirm resets the scenario only then.
  pending = 0;
}

void GUI_EditorScenario::open() {
  get(u"", GO_WINDOW).show();
  fillStartingResources();
  fillStartingRecipes();
}

void GUI_EditorScenario::close() {
  hide();
  pending = 0;
}

void GUI_EditorScenario::refresh() {
  get<TextLine>(u"name", GO_TEXTLINE).set(scenario.name, SET_DEFAULT);
  get<TextLine>(u"gold", GO_TEXTLINE).set(Decimal(scenario.gold), SET_DEFAULT);
  get<TextLine>(u"newDayScript", GO_TEXTLINE).set(scenario.newDayScript, SET_DEFAULT);
  get<TextLine>(u"loadGameScript", GO_TEXTLINE).set(scenario.loadGameScript, SET_DEFAULT);
  get<TextLine>(u"ver", GO_TEXTLINE).set(Decimal(scenario.ver), SET_DEFAULT);
  // Filled quietly, so that typing into it edits the record's own description.
  get<TextBox>(u"desc", GO_TEXTBOX).set(scenario.desc, QUIET);
  fillStartingRecipes();
  fillStartingResources();
}

void GUI_EditorScenario::fillStartingRecipes() {
  FillStart(startRecipeRows, startRecipeList, scenario.startingRec, scenario.recipes, RecipeListRow::set);
}

void GUI_EditorScenario::fillStartingResources() {
  FillStart(startResourceRows, startResourceList, scenario.startingRes, scenario.resources, BaseResources::toListElm);
}

void GUI_EditorScenario::openChooser(Bool recipes) {
  openEditorDialog(get(recipes ? u"src" : u"sr", GO_WINDOW));
  // Cleared so that the key chosen last time is not added again by mistake.
  get<TextLine>(recipes ? u"r2" : u"r", GO_TEXTLINE).clearText(QUIET);
  Memc<ListElm> &rows = recipes ? recipeRows : resourceRows;
  // Filled anew at each opening, so the chooser lists what the catalogue holds at that moment.
  rows.clear();
  if (recipes)
    for (Int i = 0; i < scenario.recipes.count(); ++i) RecipeListRow::set(rows.New(), &scenario.recipes[i]);
  else
    for (Int i = 0; i < scenario.resources.count(); ++i) BaseResources::toListElm(rows.New(), &scenario.resources[i]);
  (recipes ? recipeList : resourceList).setData(rows);
}

// The key is not checked against the catalogue; one that is not found there appears with the
// missing-entry mark.
void GUI_EditorScenario::append(Bool recipes) {
  (recipes ? scenario.startingRec : scenario.startingRes).add(LineText(*this, recipes ? u"r2" : u"r"));
  get(recipes ? u"src" : u"sr", GO_WINDOW).hide();
  if (recipes) fillStartingRecipes();
  else fillStartingResources();
}

void GUI_EditorScenario::remove(Bool recipes) {
  List<ListElm> &list = recipes ? startRecipeList : startResourceList;
  if (const ListElm *row = list.visToData(list.cursor)) {
    const String key = row->key;  // the rows are rebuilt below
    Memc<String> &keys = recipes ? scenario.startingRec : scenario.startingRes;
    // Removes every equal key, not just the selected one: "ale", "bread", "ale" leaves "bread".
    // Going backwards, a removal moves only keys that were already checked.
    for (Int i = keys.count() - 1; i >= 0; --i)
      if (Equal(keys[i], key)) keys.remove(i, true);
  }
  refresh();
}

// Only asks; the current scenario stays untouched until onConfirm.
void GUI_EditorScenario::onNew() {
  Window &ns = get<Window>(u"ns", GO_WINDOW);
  openEditorDialog(ns);
  ns.title = u"New Scenario";
  pending = 1;
}

void GUI_EditorScenario::onConfirm() {
  if (pending == 1) {
    scenario.reset();
    scenario.setDefaults();
    // The new scenario has no file: the old file's automatic copy stays the old one's.
    scenario.filePath.free();
  }
  get(u"ns", GO_WINDOW).hide();
}

Bool GUI_EditorScenario::loadScenarioFile(const String &path) {
  File f;
  Bool ok = f.read(path);
  // The two failures are told apart: the file did not open, or it opened and its content could not
  // be loaded. load runs only after a successful read.
  if (!ok) ShowError(String(u"The scenario file could not be opened: ") + path);
  else if (!(ok = scenario.load(f))) ShowError(String(u"The scenario file could not be read: ") + path);
  if (ok) {
    scenario.variables.clear();
    scenario.filePath = path;
    // The quest and resident editors store their working copy into whichever entry has its key, so
    // a copy from the former scenario must not live on beside the loaded one.
    forgetEditorRecords();
  }
  // Runs after a failure too, so the form shows whatever the record holds by then.
  guiEditorScenario.refresh();
  return ok;
}

// The file at path stays in place until the last step, so a failure at any earlier point leaves
// the previous save readable under its own name.
Bool GUI_EditorScenario::saveScenarioFile(const String &path) {
  if (!path.is()) return SaveFailed(path, String());
  scenario.localMap.relink();
  File data;
  // The scenario is first written to memory, so a failing save touches no file on disk.
  data.writeMem(65536);
  Bool written = scenario.save(data);
  // Back to the start, because the copy below has to read what was just written.
  data.pos(0);
  const String temp = path + u"@new";
  // The new file whole on disk before any old one moves.
  if (!written || !CopyToSafe(data, temp, nullptr, nullptr, u"")) return SaveFailed(path, temp);
  // Oldest first, so that each name has been moved on before the next file takes it: _b4 replaces
  // _b5, then _b3 becomes _b4, down to _b becoming _b2. In the opposite order _b would overwrite
  // _b2 before that was moved. A missing backup is skipped.
  static const Char *const Rotation[][2] = {{u"_b4", u"_b5"}, {u"_b3", u"_b4"}, {u"_b2", u"_b3"}, {u"_b", u"_b2"}};
  for (const auto &step : Rotation) {
    const String from = path + step[0];
    if (FExistSystem(from) && !FReplace(from, path + step[1])) return SaveFailed(path, temp);
  }
  if (FExistSystem(path)) {
    // The current file is copied to _b rather than moved, so path never stands empty while the
    // backups change.
    File old;
    if (!old.readStd(path) || !CopyToSafe(old, path + u"_b")) return SaveFailed(path, temp);
  }
  // Only this step changes the file at path, and the complete new file takes its place.
  if (!FReplace(temp, path)) return SaveFailed(path, temp);
  // Set on success alone, so a failed save under another name leaves the scenario tied to its
  // former file.
  scenario.filePath = path;
  return true;
}
