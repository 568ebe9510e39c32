#pragma once
// The editor's windows by class name, in the order the editor's start creates them: each row's
// create (run at every start of the editor), its open (by the data hub, a mode or another
// window), its hide, its refresh and the data mode's per-frame update. A row without a window is
// one not built yet: nothing creates, opens or hides it.
#include "engine/core/types.h"
#include "engine/gui/gui_objs.h"

struct EditorWindow {
  const Ko::Char *name;
  Ko::GuiObjs *window = nullptr;
  void (*create)() = nullptr;
  void (*open)() = nullptr;     // empty: nothing opens it
  void (*hide)() = nullptr;     // empty: its top-level objects hidden
  void (*refresh)() = nullptr;
  void (*update)() = nullptr;   // run every frame of the data mode
};
extern EditorWindow editorWindows[];
extern const Ko::Int EditorWindowCount;

// The row of the class name (letter case ignored); null for a name the table lacks.
EditorWindow *findEditorWindow(const Ko::Char *name);
// Every window with a create, in the table's order.
void createEditorWindows();
// The row's open, hide and refresh; nothing for a null row or one not built.
void openEditorWindow(const EditorWindow *row);
void hideEditorWindow(const EditorWindow *row);
void refreshEditorWindow(const EditorWindow *row);
// A window shown or hidden by its class name, as the modes ask: a row of the table whose window
// is made reaches it, any other name the game's window of that name.
void showWindowByName(const Ko::Char *name);
void hideWindowByName(const Ko::Char *name);
// Every row's per-frame update, in the table's order.
void updateEditorWindows();
// Every window's working copy dropped: a copy left from the scenario before a load would be
// written over the loaded record of its key at the window's next apply.
void forgetEditorRecords();
// Every editor window, its controls, rows, working copies and images, built again empty: at the
// shut-down, while the display's device is still up and before the count of held blocks.
void releaseEditorWindows();
