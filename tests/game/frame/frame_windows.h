#pragma once
// The game windows a frame test shows and hides, as the game's archive holds them, on a desktop
// of their own; the desktop, the window table and the archive go with it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "engine/io/pak_set.h"
#include "game/gui/game_gui.h"
#include "tests/engine/gui/gui_fixtures.h"
#include "tests/game/gui/gui_test_support.h"

namespace FrameTest {
class RealWindows {
 public:
  explicit RealWindows(std::initializer_list<GameWindowId> ids) {
    desk_.start();
    EXPECT_TRUE(Ko::Paks.addFile(Ko::String(KO_PROJECT_PAK)));
    table_ = std::make_unique<GuiTest::WindowTable>(true);
    for (GameWindowId id : ids) gameGui.create(id);
  }
  ~RealWindows() {
    table_.reset();
    Ko::Paks.del();
    desk_.stop();
  }
  RealWindows(const RealWindows &) = delete;
  RealWindows &operator=(const RealWindows &) = delete;

  // Any of the window's top-level objects shows (some windows keep their unnamed root hidden).
  static bool shown(GameWindowId id) {
    Ko::GuiObjs &w = *gameWindow(id).window;
    for (Ko::Int i = w.entries.count() - 1; i >= 0; --i)
      if (!w.entries[i].parentKind)
        if (Ko::GuiObj *o = w.objectByIndex(w.entries[i].kind, w.entries[i].index, -1); o && o->visible) return true;
    return false;
  }
  static void show(GameWindowId id) { gameWindow(id).window->show(); }

 private:
  struct Desk : Ko::Test::GuiFrames {
    void TestBody() override {}
    void start() { SetUp(); }
    void stop() { TearDown(); }
  } desk_;
  std::unique_ptr<GuiTest::WindowTable> table_;
};
}  // namespace FrameTest
