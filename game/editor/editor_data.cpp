/*
 * Fills a list with the content categories and opens the editor window of the selected one. The
 * category's id travels in the row's number, and switchCategory finds the table entry by that id
 * and then the window by its name. Windows are hidden before another is opened, so one category
 * window shows at a time.
 */
#include "game/editor/editor_data.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/gui.h"
#include "game/editor/editor_windows.h"

using namespace Ko;

GUI_EditorData guiEditorData;

// The ids do not follow the table order ("Static Objects" is third with 9), so rows are matched by
// id and not by position.
const EditorCategory EditorCategories[EditorCategoryCount] = {
    {u"Resources", 1, u"GUI_EditorResources"},
    {u"Recipes", 2, u"GUI_EditorRecipes"},
    {u"Static Objects", 9, nullptr},
    {u"Shop Objects", 3, u"GUI_EditorObjects"},
    {u"Build", 10, nullptr},
    {u"Calendar", 4, u"GUI_EditorCalendar"},
    {u"Scripts", 5, u"GUI_EditorScriptsText"},
    {u"Social Groups", 6, u"GUI_EditorSocialGroups"},
    {u"Custom Residents", 7, u"GUI_EditorResidents"},
    {u"Custom Workers", 8, u"GUI_EditorCustomWorkers"},
    {u"Names", 11, nullptr},
    {u"Textes", 12, u"GUI_EditorTranslation"},
    {u"Events", 13, u"GUI_EditorEvents"},
    {u"Needs", 14, nullptr},
    {u"Professions", 15, u"GUI_EditorProfession"},
    {u"Challanges", 16, u"GUI_EditorChallange"},
    {u"Talks", 17, u"GUI_EditorTalks"},
    {u"Upgrades", 18, u"GUI_EditorUpgrades"},
    {u"Quests", 19, u"GUI_EditorQuests"},
    {u"Gossips", 20, u"GUI_EditorGossips"},
};

// Each window named in the table above must be listed here too, or it would stay open when the
// category changes.
const Char *const EditorCategoryWindows[EditorCategoryWindowCount] = {
    u"GUI_EditorResources",   u"GUI_EditorRecipes",       u"GUI_EditorCalendar",    u"GUI_EditorScriptsText",
    u"GUI_EditorSocialGroups", u"GUI_EditorResidents",    u"GUI_EditorObjects",     u"GUI_EditorCustomWorkers",
    u"GUI_EditorTranslation", u"GUI_EditorEvents",        u"GUI_EditorProfession",  u"GUI_EditorChallange",
    u"GUI_EditorTalks",       u"GUI_EditorUpgrades",      u"GUI_EditorQuests",      u"GUI_EditorGossips",
};

void GUI_EditorData::create() {
  list.clear();
  rows.clear();
  loadFile(AssetIds::Gui::EditorData);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  const ListColumn column(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.4f, String(u"Icon"));
  list.create().setColumns(&column, 1, true);
  get(u"", GO_REGION).add(list);
  list.func([](void *hub) { static_cast<GUI_EditorData *>(hub)->switchCategory(); }, this);
  fillCategories();
  hide();
}

void GUI_EditorData::open() {
  show();
  // Opens the window of the row still selected from last time.
  switchCategory();
}

void GUI_EditorData::close() {
  hide();
  hideCategories();
}

void GUI_EditorData::hideCategories() {
  for (const Char *name : EditorCategoryWindows) hideEditorWindow(findEditorWindow(name));
}

void GUI_EditorData::switchCategory() {
  // Hiding comes before the row check, so with no selection none of the windows stays open.
  hideCategories();
  const ListElm *row = static_cast<const ListElm *>(list.visToData(list.cursor));
  if (!row) return;
  // Number 3 opens "GUI_EditorObjects"; number 10, "Build", has a null window and opens nothing.
  for (const EditorCategory &c : EditorCategories)
    if (c.id == row->number && c.window) openEditorWindow(findEditorWindow(c.window));
}

void GUI_EditorData::fillCategories() {
  rows.clear();
  for (const EditorCategory &c : EditorCategories) rows.New().setNumbered(String(c.name), CacheRef<Image>(), c.id);
  list.setData(rows);
}
