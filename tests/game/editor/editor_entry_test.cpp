// The way from the main menu into the editor: Ctrl+F2 in the menu state, the frame's switch to
// the editor's start, and its starter run as the loading thread runs it, on the windows of the
// game's archive.
#include <gtest/gtest.h>

#include <vector>

#include "../gui/menu_fixture.h"
#include "../gui/missing_objects.h"
#include "engine/app/keyboard.h"
#include "engine/app/state.h"
#include "game/content/scenario.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_scenario.h"
#include "game/editor/editor_windows.h"
#include "game/frame/editor_start_state.h"
#include "game/editor/editor_state.h"
#include "game/base/game_state.h"
#include "game/frame/menu_states.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/states.h"
#include "game/frame/starters.h"
#include "game/characters/portal.h"

namespace {
using namespace Ko;

class EditorEntryFromMenu : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    menu_ = menuScreens;
    hideEditor_ = gameGui.hideEditorMainWindow;
    current_ = CurrentState;
    starter_ = chosenStarter;
    for (Int i = 0; i < EditorWindowCount; ++i) table_.push_back(editorWindows[i]);
    gameGui.hideEditorMainWindow = nullptr;
    // The game's wiring of the menu's key and of the editor's frame.
    menuScreens = MenuScreens();
    menuScreens.editorStart = &EditorStartState;
    installEditorFrame();
    scenario.reset();
  }
  void TearDown() override {
    if (currentMode) currentMode->leave();
    currentMode = nullptr;
    for (Int i = 0; i < EditorWindowCount; ++i) {
      if (editorWindows[i].window) editorWindows[i].window->del();
      editorWindows[i] = table_[size_t(i)];
    }
    editorModeBar.del();
    gameGui.hideEditorMainWindow = hideEditor_;
    menuScreens = menu_;
    CurrentState = current_;
    chosenStarter = starter_;
    editorState.del();
    scenario.reset();
    // The entrances the editor's world was given go with it.
    freePortals();
    inEditor = 0;
    MenuWindows::TearDown();
  }
  // One frame of the engine's states with these keys held down in it.
  static Bool stateFrame(std::initializer_list<Byte> keys) {
    for (Byte k : keys) Keyboard.push(k, -1);
    Keyboard.update();
    Bool going = StateUpdate();
    for (Byte k : keys) Keyboard.release(k);
    Keyboard.update();
    Keyboard.clear();
    return going;
  }

 private:
  MenuScreens menu_;
  void (*hideEditor_)() = nullptr;
  State *current_ = nullptr;
  Initializer *starter_ = nullptr;
  std::vector<EditorWindow> table_;
};

constexpr Byte F2 = 113;

TEST_F(EditorEntryFromMenu, CtrlF2StartsTheEditorWithItsWindowsMadeInTheScenarioMode) {
  CurrentState = PendingState = &MenuState;
  scenario.name = u"A tavern";
  ASSERT_TRUE(stateFrame({F2}));  // F2 alone is nobody's key
  EXPECT_EQ(PendingState, &MenuState);
  ASSERT_TRUE(stateFrame({KEY_LCTRL, F2}));
  EXPECT_EQ(PendingState, &EditorStartState);
  EXPECT_FALSE(scenario.name.is());

  // The next frame leaves the menu for the editor's start, which hands over to the game state
  // with the editor's starter chosen.
  ASSERT_TRUE(stateFrame({}));
  EXPECT_EQ(CurrentState, &EditorStartState);
  EXPECT_EQ(PendingState, &GameState::state);
  EXPECT_EQ(&currentStarter(), &initializerEditor);
  EXPECT_EQ(inEditor, 1);

  // The game state's loading runs the starter; every window of the editor is made from its file.
  GuiTest::MissingRecorder recorder;
  currentStarter().run();
  frame();
  // The mode that id 16 selects (the editor's modes store no id of their own).
  EXPECT_EQ(currentMode, modeOfId(16));
  EXPECT_EQ(currentMode, &modeEditorScenario);
  Int made = 0;
  for (Int i = 0; i < EditorWindowCount; ++i) {
    if (!editorWindows[i].create) continue;
    ++made;
    EXPECT_GT(editorWindows[i].window->entries.count(), 0) << GuiTest::WindowName(*editorWindows[i].window);
  }
  EXPECT_GE(made, 24);
  EXPECT_TRUE(visible(editorModeBar, u"bar", GO_REGION));
  EXPECT_TRUE(visible(guiEditorScenario, u""));
  EXPECT_TRUE(recorder.missing.empty()) << recorder.list();
}
}  // namespace
