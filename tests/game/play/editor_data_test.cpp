// The content editor in the real game: entered from the main menu by its developer keys, its
// mode bar's data button shows the data hub, and each category row chosen in the hub's list
// opens that category's window alone, made from the game's own window files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/state.h"
#include "engine/core/string.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_obj.h"
#include "engine/platform/os/system_linux.h"
#include "game/editor/editor_data.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_windows.h"
#include "game/frame/game_state.h"
#include "game/frame/mode.h"
#include "game/frame/modes.h"
#include "support/play_session.h"

namespace {
using namespace Ko;

// Whether any top-level object of the window is shown.
bool Shown(GuiObjs &window) {
  for (const GuiObjs::Entry &e : window.entries)
    if (e.parentKind == GO_NONE)
      if (GuiObj *o = window.objectByIndex(e.kind, e.index, -1); o && o->visible) return true;
  return false;
}

std::vector<std::string> ShownCategories() {
  std::vector<std::string> out;
  for (const Char *name : EditorCategoryWindows) {
    const EditorWindow *row = findEditorWindow(name);
    if (row && row->window && Shown(*row->window)) out.push_back(Platform::ToUtf8(name));
  }
  return out;
}

TEST(EditorData, TheHubsRowsOpenTheirCategoryWindowsInTheRealGame) {
  Play::Session game;
  ASSERT_TRUE(game.started() && game.toMenu());
  ASSERT_TRUE(game.steps(
      "key LeftControl+F2\n"
      "wait state GameState 60\n"
      "wait shown EditorModeBar data 1 120\n"
      "click EditorModeBar data 1 30\n"
      "frames 5\n"));
  ASSERT_EQ(currentMode, static_cast<Mode *>(&modeEditorData));
  EXPECT_TRUE(Shown(guiEditorData));
  EXPECT_EQ(ShownCategories(), std::vector<std::string>{});

  for (Int r = 0; r < EditorCategoryCount; ++r) {
    const EditorCategory &c = EditorCategories[r];
    SCOPED_TRACE(Platform::ToUtf8(c.name));
    // The hub lies where the editor's wide window puts it, off the side of the test's 4:3
    // screen, so its row is chosen as the list's click chooses it.
    guiEditorData.list.cursor = r;
    guiEditorData.switchCategory();
    ASSERT_TRUE(game.frames(3));
    const std::vector<std::string> expected =
        c.window ? std::vector<std::string>{Platform::ToUtf8(c.window)} : std::vector<std::string>{};
    EXPECT_EQ(ShownCategories(), expected);
    EXPECT_TRUE(Shown(guiEditorData));
  }
}
}  // namespace
