#pragma once
// The scripts editor: the scenario's named scripts listed by display name with a name filter, one
// edited at a time in a working copy whose code is checked as it is typed, new scripts under a
// typed or generated key, and a search of every script's code with a jump to each hit.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/gui/controls/list.h"
#include "game/editor/gui_editor.h"
#include "game/content/list_elm.h"
#include "game/script/script_records.h"

// A hit of the code search: the script and the character index where the text begins.
struct SearchResult {
  Ko::String key;
  Ko::Int position = 0;
};

// Every index where the pattern begins in the text, any case, matches not overlapping.
Ko::Memc<Ko::Int> findInCode(const Ko::String &text, const Ko::String &pattern);

class GUI_EditorScriptsText : public GuiEditor {
 public:
  Script workingCopy;
  Ko::String nameFilter, codeSearch;
  Ko::Memc<ListElm> scriptRows;
  Ko::List<ListElm> scriptList;
  Ko::Memc<SearchResult> hits;
  Ko::List<SearchResult> hitList;

  void create();
  void open();
  // The copy's name, key, code and lock shown without their callbacks.
  void refresh() override;
  // The copy written over the catalogue entry of its key; nothing when the key names none.
  void commit();
  // Scripts whose display name holds the filter (any case), last key first.
  void rebuildList();
  // The copy's code compiled without running it; a failure's message goes to "error".
  void checkCode();
  // Another window's jump to a script: the copy committed first, then the entry taken up.
  void jumpToScript(const Ko::String &key);

  void onSelect();
  void onHit();
  // Every control of the form into the copy (a new key renames the script), then the copy
  // written back.
  void apply();
  // A control of the form changed: the form applied, shown again and its code checked.
  void onField();
  void onFilter();
  void onCreate();
  void onRemove();
  void onSearchCode();
  void release();

 private:
  // The copy becomes the entry of the key, when there is one.
  void take(const Ko::String &key);
};
extern GUI_EditorScriptsText guiEditorScriptsText;
