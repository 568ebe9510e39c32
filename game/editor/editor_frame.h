#pragma once
// The editor's frame: the mode bar that switches between the five editor modes, the editor's
// start (the bar and every editor window created, then shown on the scenario screen), the file
// dialogs, and what the modes and the starter ask of the windows.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/gui/gui_objs.h"

namespace Ko {
class WindowIO;
}

// "map", "local", "options", "story" and "data": the modes 14 to 18.
class EditorModeBar : public Ko::GuiObjs {
 public:
  // Loaded, bound, on the desktop and hidden.
  void create();
};
extern EditorModeBar editorModeBar;

// The mode bar, then every editor window in the table's order.
void createEditorFrame();
// The start's last window step: the mode bar shown, the scenario and conversation editors
// refreshed.
void showEditorFrame();
// The editor's file dialog of that index (editorState.fileDialogs) shown to load or to save;
// made at its first use.
void showEditorFileDialog(Ko::Int index, Ko::Bool save);
// The dialog of that index as it stands (made or not); index within the editor's dialogs.
Ko::WindowIO &editorFileDialog(Ko::Int index);
// The file dialogs built again empty, made anew when next shown: at the shut-down.
void releaseEditorFileDialogs();
// The index of the scenario files' dialog.
inline constexpr Ko::Int ScenarioFileDialog = 4;

// The editor modes' reach into the windows: the mode bar shown or hidden, the scenario window
// opened and closed, the data hub opened on its current category and closed with every data
// window. A window the editor's start has not made yet is left alone.
void showEditorModeBar(Ko::Bool show);
void openScenarioEditor();
void closeScenarioEditor();
void openDataEditor();
void closeDataEditors();

// Fills the game GUI's and the game state's hooks to the editor windows, the file dialogs' funcs
// and the context menu's actions, leaving filled ones as they are.
void installEditorFrame();
