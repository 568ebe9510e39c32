#pragma once
// The editor's windows by class name, each with its create (run at every start of the editor) and
// its open (the data hub's); an empty open: nothing opens it.
#include "engine/core/types.h"
#include "game/editor/gui_editor.h"

struct EditorWindow {
  const Ko::Char *name;
  GuiEditor *window;
  void (*create)() = nullptr;
  void (*open)() = nullptr;
};
extern EditorWindow editorWindows[];
extern const Ko::Int EditorWindowCount;
// Every window with a create, in the table's order.
void createEditorWindows();
