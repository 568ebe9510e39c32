#include "game/base/modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ai/actions/action_base.h"
#include "game/characters/character.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/content/conversation.h"
#include "frame_windows.h"
#include "play_fixture.h"

namespace {
using namespace Ko;
using PlayTest::Call;
using PlayTest::calls;

class Modes : public PlayTest::PlayFixture {
 protected:
  // The game state's update of one frame with these keys pushed.
  static void Frame(std::initializer_list<Byte> keys) {
    PlayTest::Push(keys);
    GameState::update();
    PlayTest::EndFrame();
    PlayTest::ReleaseAll();
  }
};

TEST_F(Modes, EscAndF10SwitchBetweenPlayAndTheOptions) {
  const struct {
    Int from;
    bool editor;
    std::vector<Byte> keys;
    Int to;
    bool panels;
  } cases[] = {
      {1, false, {27}, 5, false},       {5, false, {27}, 1, true},   {4, false, {27}, 1, true},
      {3, false, {27}, 1, true},        {2, false, {27}, 1, true},   {22, false, {27}, 1, true},
      {10, false, {27}, 10, false},     {1, true, {27}, 1, false},   {5, false, {121}, 1, true},
      {1, false, {121}, 5, false},      {4, false, {121}, 5, false}, {10, false, {121}, 5, false},
      {1, false, {27, 121}, 1, true},
  };
  Conversation talk;  // the conversation mode needs one to stay
  modeConversation.conversation = &talk;
  using W = GameWindowId;
  FrameTest::RealWindows windows({W::GUI_SideMenu, W::GUI_Hud, W::GUI_Notifications});
  for (const auto &c : cases) {
    SCOPED_TRACE(c.from);
    setMode(c.from);
    inEditor = c.editor;
    for (W id : {W::GUI_SideMenu, W::GUI_Hud, W::GUI_Notifications}) gameWindow(id).window->hide();
    for (Byte k : c.keys) Keyboard.push(k, -1);
    Keyboard.update();
    GameState::update();
    PlayTest::ReleaseAll();
    EXPECT_EQ(currentModeId(), c.to);
    // The play panels come back together.
    bool panels = true;
    for (W id : {W::GUI_SideMenu, W::GUI_Hud, W::GUI_Notifications}) panels &= FrameTest::RealWindows::shown(id);
    EXPECT_EQ(panels, c.panels);
    inEditor = 0;
  }
  modeConversation.conversation = nullptr;
}

TEST_F(Modes, ALockedOrUnknownModeEntersTheCurrentOneAgain) {
  // Each mode records its leave and enter through the window it hides on the way.
  setMode(1);
  modeBuild.locked = 1;
  modePlay.locked = 1;
  const struct {
    Int id;
    Int current;
  } cases[] = {{4, 1}, {13, 1}, {21, 1}, {0, 1}, {23, 1}, {3, 3}, {1, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    setMode(c.id);
    EXPECT_EQ(currentModeId(), c.current);
    EXPECT_EQ(currentMode, modeOfId(c.current));
  }
  // Play is entered though its lock is set, its workers restarted between the leave and the enter.
  // Play's enter hides the room window: the workers restart while it still shows.
  FrameTest::RealWindows windows({GameWindowId::GUI_Room});
  FrameTest::RealWindows::show(GameWindowId::GUI_Room);
  static struct : Mode {
    void leave() override { Call("leave"); }
  } leaving;
  currentMode = &leaving;
  calls.clear();
  // A worker's top action is asked to break off; the one below it is left alone.
  static struct : ActionBase {
    Bool interrupt(Action &) const override {
      Call(FrameTest::RealWindows::shown(GameWindowId::GUI_Room) ? "restartWorkers" : "restartWorkers after enter");
      return false;
    }
    Bool perform(Action &) const override { return true; }
    Bool finish(Action &) const override { return true; }
  } kind;
  Worker &worker = Workers.New();
  worker.ai.actions.New().prototype = &kind;
  worker.ai.actions.New().prototype = &kind;
  setMode(1);
  Workers.clear();
  EXPECT_EQ(calls, (std::vector<std::string>{"leave", "restartWorkers"}));
  EXPECT_FALSE(FrameTest::RealWindows::shown(GameWindowId::GUI_Room));
  // Leaving decorate asks for the paths again.
  setMode(3);
  pathRebuildPending = 0;
  setMode(1);
  EXPECT_EQ(pathRebuildPending, 1);
  // The new game's reset clears every lock.
  clearModeLocks();
  EXPECT_FALSE(modeBuild.locked || modePlay.locked);
}

TEST_F(Modes, NoModeBeforeTheFirstSwitchAndAnUnknownIdKeepsItSo) {
  setMode(13);
  EXPECT_EQ(currentMode, nullptr);
  EXPECT_EQ(currentModeId(), 0);
  // The map editor carries the map's id from the start.
  EXPECT_EQ(modeEditorMap.id(), 2);
  setMode(14);
  EXPECT_EQ(currentModeId(), 2);
  // The minigames' modes read as their own ids while they run.
  setMode(7);
  EXPECT_EQ(currentMode, &modeWheel);
  EXPECT_EQ(currentModeId(), 7);
}

TEST_F(Modes, CtrlOneTogglesTheWallsAndCtrlTwoTheGuiAndCursor) {
  setMode(1);
  Frame({KEY_LCTRL, '1'});
  EXPECT_EQ(tavernState.wallsVisible, 1);
  Frame({'1'});
  EXPECT_EQ(tavernState.wallsVisible, 1);
  Frame({KEY_RCTRL, '1'});
  EXPECT_EQ(tavernState.wallsVisible, 0);
  EXPECT_FALSE(tavernState.wallsShown());
  setMode(4);
  EXPECT_TRUE(tavernState.wallsShown());

  Frame({KEY_LCTRL, '2'});
  EXPECT_EQ(hideGui, 1);
  EXPECT_FALSE(Mouse.visible);
  Frame({KEY_LCTRL, '2'});
  EXPECT_EQ(hideGui, 0);
  EXPECT_TRUE(Mouse.visible);
}

TEST_F(Modes, TheOptionsWriteTheSettingsWhenLeftThoughNothingChanged) {
  // The save and load window goes as the options open.
  FrameTest::RealWindows windows({GameWindowId::GUI_SaveLoad});
  setMode(1);
  FrameTest::RealWindows::show(GameWindowId::GUI_SaveLoad);
  calls.clear();
  Frame({27});
  EXPECT_EQ(currentModeId(), 5);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(FrameTest::RealWindows::shown(GameWindowId::GUI_SaveLoad));
  ASSERT_FALSE(std::filesystem::exists(path("Settings.txt")));
  Frame({27});
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_TRUE(std::filesystem::exists(path("Settings.txt")));
  std::string first = FrameTest::ReadFile(path("Settings.txt"));
  EXPECT_NE(first.find("ViewRange"), std::string::npos);
  std::filesystem::remove(path("Settings.txt"));
  Frame({121});
  Frame({121});
  EXPECT_EQ(FrameTest::ReadFile(path("Settings.txt")), first);
}

TEST_F(Modes, TabReleasedMovesThroughTheViewPresets) {
  createViewPresets();
  ASSERT_EQ(viewPresets.count(), 2);
  EXPECT_FALSE(currentViewPreset().cameraKeys || currentViewPreset().workerIcons || currentViewPreset().topDown ||
               currentViewPreset().roomOverlays || currentViewPreset().objectIcons);
  auto tab = [](bool push) {
    if (push) PlayTest::Push({KEY_TAB});
    else PlayTest::Release({KEY_TAB});
    cycleViewPreset();
    PlayTest::EndFrame();
  };
  tab(true);  // pushed and held: nothing yet
  EXPECT_EQ(viewPresetIndex, 0);
  tab(false);
  EXPECT_EQ(viewPresetIndex, 1);
  const ViewPreset &all = currentViewPreset();
  EXPECT_TRUE(all.cameraKeys && all.workerIcons && all.roomOverlays && all.objectIcons);
  EXPECT_FALSE(all.topDown);
  tab(true);
  tab(false);
  EXPECT_EQ(viewPresetIndex, 0);
}

TEST_F(Modes, RoundToIntTakesHalvesAwayFromZero) {
  const struct {
    Flt x;
    Int n;
  } cases[] = {{0.5f, 1}, {-0.5f, -1}, {1.49f, 1}, {-1.5f, -2}, {2.5f, 3}, {0, 0}, {-0.49f, 0}};
  for (const auto &c : cases) EXPECT_EQ(roundToInt(c.x), c.n) << c.x;
}
}  // namespace
