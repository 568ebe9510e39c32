#pragma once
// The scenario editor: the scenario mode's window over the head of the running scenario (name,
// description, version, starting gold, the new-day and load-game scripts, the starting resources
// and recipes), a new scenario, and the scenario files with their rolling backups. Its controls
// write straight into the scenario record.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/gui/controls/list.h"
#include "game/editor/gui_editor.h"
#include "game/content/list_elm.h"

class GUI_EditorScenario : public GuiEditor {
 public:
  Ko::Int pending = 0;  // 1: a new scenario waits for its confirmation
  Ko::Memc<ListElm> resourceRows, recipeRows, startResourceRows, startRecipeRows;
  Ko::List<ListElm> resourceList, recipeList, startResourceList, startRecipeList;

  // Built hidden; the lists stay empty until open.
  void create();
  void open();
  // Hidden, and no new scenario pending.
  void close();
  // The controls from the record, then both start lists.
  void refresh() override;
  void fillStartingRecipes();
  void fillStartingResources();

  // The chooser of resources ("sr") or recipes ("src") shown over the whole catalogue.
  void openChooser(Ko::Bool recipes);
  // The chooser's key appended to the start list as typed.
  void append(Ko::Bool recipes);
  // Every entry of the start list equal to the selected row's key (letter case ignored) removed.
  void remove(Ko::Bool recipes);
  void onNew();
  // A pending new scenario made: the record cleared to the built-in defaults, with no file.
  void onConfirm();

  // The scenario file dialog's load: only a whole read is taken over, empties the script
  // variables and makes the file the scenario's path. A failure keeps record and path and shows
  // why. The window is refreshed either way.
  static Ko::Bool loadScenarioFile(const Ko::String &path);
  // Its save: the scenario written to path + "@new" first; only then the backups rotate ("_b4"
  // over "_b5" ... "_b" over "_b2"), the file is copied to "_b" and the new one takes its place,
  // which becomes the scenario's path. A failure leaves the file and its backups, deletes the
  // temporary and shows why.
  static Ko::Bool saveScenarioFile(const Ko::String &path);
};
extern GUI_EditorScenario guiEditorScenario;
