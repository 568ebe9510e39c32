#pragma once
// What the played editor tests share: the content editor entered from the main menu by its
// developer keys, its data hub shown, a category row chosen as the hub's list chooses it, and
// which category windows show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/gui_objs.h"
#include "engine/platform/os/system_linux.h"
#include "game/editor/editor_data.h"
#include "game/editor/editor_windows.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "support/play_session.h"

namespace EditorPlay {
// Whether any top-level object of the window is shown.
inline bool Shown(Ko::GuiObjs &window) {
  for (const Ko::GuiObjs::Entry &e : window.entries)
    if (e.parentKind == Ko::GO_NONE)
      if (Ko::GuiObj *o = window.objectByIndex(e.kind, e.index, -1); o && o->visible) return true;
  return false;
}

inline std::vector<std::string> ShownCategories() {
  std::vector<std::string> out;
  for (const Ko::Char *name : EditorCategoryWindows) {
    const EditorWindow *row = findEditorWindow(name);
    if (row && row->window && Shown(*row->window)) out.push_back(Ko::Platform::ToUtf8(name));
  }
  return out;
}

// From the shown main menu: the editor's keys, then the mode bar's data button.
inline ::testing::AssertionResult ToDataHub(Play::Session &game) {
  std::string error;
  if (!game.steps("key LeftControl+F2\n"
                  "wait state GameState 60\n"
                  "wait shown EditorModeBar data 1 120\n"
                  "click EditorModeBar data 1 30\n"
                  "frames 5\n",
                  &error))
    return ::testing::AssertionFailure() << "the editor did not open: " << error;
  if (currentMode != static_cast<Mode *>(&modeEditorData)) return ::testing::AssertionFailure() << "not in the data mode";
  return ::testing::AssertionSuccess();
}

// The hub's row of the category chosen. The hub lies where the editor's wide window puts it, off
// the side of the test's 4:3 screen, so its row is chosen as the list's click chooses it.
inline ::testing::AssertionResult ChooseCategory(Play::Session &game, Ko::Int row) {
  guiEditorData.list.cursor = row;
  guiEditorData.switchCategory();
  if (!game.frames(3)) return ::testing::AssertionFailure() << "the game quit";
  return ::testing::AssertionSuccess();
}

// The hub's row of the category of that name; -1 for none.
inline Ko::Int CategoryRow(const Ko::Char *name) {
  for (Ko::Int r = 0; r < EditorCategoryCount; ++r)
    if (Ko::Compare(EditorCategories[r].name, name, false) == 0) return r;
  return -1;
}
}  // namespace EditorPlay
