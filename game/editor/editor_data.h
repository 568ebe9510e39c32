#pragma once
// The data hub: the data mode's list of content categories. Choosing one hides every category
// window and opens the one that edits that kind of content; four categories open nothing.
#include "engine/core/memc.h"
#include "engine/gui/controls/list.h"
#include "game/editor/gui_editor.h"
#include "game/content/list_elm.h"

struct EditorCategory {
  const Ko::Char *name;
  Ko::Int id;
  const Ko::Char *window;  // the editor window's class name; null: none
};
inline constexpr Ko::Int EditorCategoryCount = 20;
extern const EditorCategory EditorCategories[EditorCategoryCount];
// The category windows in the order the hub hides them.
inline constexpr Ko::Int EditorCategoryWindowCount = 16;
extern const Ko::Char *const EditorCategoryWindows[EditorCategoryWindowCount];

class GUI_EditorData : public GuiEditor {
 public:
  Ko::Memc<ListElm> rows;  // one per category, number the id
  Ko::List<ListElm> list;

  void create();
  // Shown, and the selected category opened again.
  void open();
  // The hub's objects and then every category window hidden: the data mode's leave.
  void close();
  void hideCategories();
  // Every category window hidden, then the selected row's window opened.
  void switchCategory();
  void fillCategories();
};
extern GUI_EditorData guiEditorData;
