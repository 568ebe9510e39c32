// The play screen of a sandbox game worked with the mouse, through the window system's events:
// the HUD's speed buttons set the game's speed, the side menu's build button opens the build
// window, and the speed toggles show the clock's speed once the game has loaded.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/timer.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/window.h"
#include "game/base/game_clock.h"
#include "game/base/mode.h"
#include "game/gui/game_windows.h"
#include "support/play_session.h"

namespace {
using namespace Ko;

Bool On(const Char *name) { return guiHud.get<Button>(name, GO_BUTTON).on != 0; }

TEST(PlayScreen, TheHudsSpeedButtonsAndTheSideMenusBuildButtonTakeClicks) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  // The load ends with the toggles set to the running clock.
  EXPECT_TRUE(On(u"play"));
  EXPECT_FALSE(On(u"stop"));
  EXPECT_FALSE(On(u"speedUp"));

  std::string error;
  ASSERT_TRUE(game.steps("click GUI_Hud speedUp 1 30\nframes 5\n", &error)) << error;
  EXPECT_EQ(Time.speed(), 2);
  EXPECT_TRUE(gameClock.speed);
  EXPECT_TRUE(On(u"speedUp"));
  EXPECT_FALSE(On(u"play"));

  ASSERT_TRUE(game.steps("click GUI_Hud stop 1 30\nframes 5\n", &error)) << error;
  EXPECT_EQ(Time.speed(), 0);
  EXPECT_FALSE(gameClock.speed);
  EXPECT_TRUE(On(u"stop"));

  ASSERT_TRUE(game.steps("click GUI_Hud play 1 30\nframes 5\n", &error)) << error;
  EXPECT_EQ(Time.speed(), 1);
  EXPECT_TRUE(On(u"play"));

  ASSERT_TRUE(game.steps("click GUI_SideMenu build 1 30\n"
                         "wait shown GUI_BuildMode bg 19 30\n"
                         "wait mode 4 30\n",
                         &error))
      << error;
  // Its rooms tab, then back to play by the same button.
  ASSERT_TRUE(game.steps("click GUI_BuildMode rooms 1 30\nframes 3\nclick GUI_SideMenu build 1 30\nwait mode 1 30\n",
                         &error))
      << error;
}
}  // namespace
