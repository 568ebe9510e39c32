// The main menu's pages on the real start-up, opened by their buttons as a player clicks them:
// one page at a time, the message box in front of the page it opens over, and Escape closing
// the box first, then the page.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/gui.h"
#include "engine/gui/gui_obj.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "support/play_session.h"

namespace {
using namespace Ko;

Bool Shows(GuiObjs &window, const Char *root) {
  GuiObj *o = window.find(root, GO_WINDOW);
  return o && o->visibleOnScreen();
}

// The control the mouse would take at the centre of the element.
Bool OnTop(GuiObjs &window, const Char *name, Byte kind) {
  GuiObj *o = window.find(name, kind);
  return o && GUI.objectAt(o->screenRect().center()) == o;
}

TEST(MainMenuPages, OnePageAtATimeTheBoxInFrontAndEscapeClosesTheFrontOne) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  std::string error;
  // The saves' page, then the media page: the saves' page closes.
  ASSERT_TRUE(game.steps("click GUI_MainMenu Load 1 30\nwait shown GUI_SaveLoad \"\" 19 30\n"
                         "click GUI_MainMenu media 1 30\nwait shown GUI_Media bg 19 30\nframes 2\n",
                         &error))
      << error;
  EXPECT_FALSE(Shows(guiSaveLoad, u""));
  EXPECT_TRUE(OnTop(guiMedia, u"close", GO_BUTTON));
  ASSERT_TRUE(game.steps("key Escape\nframes 2\n", &error)) << error;
  EXPECT_FALSE(Shows(guiMedia, u"bg"));

  // The options, and over them the first start's recommendation: the box in front, Escape
  // closes it and leaves the options, a second Escape closes them.
  ASSERT_TRUE(game.steps("click GUI_MainMenu options 1 30\nwait shown GUI_Options close 1 30\n"
                         "click GUI_MainMenu Sandbox 1 30\nwait shown GUI_Alert yes 1 30\nframes 2\n",
                         &error))
      << error;
  EXPECT_TRUE(OnTop(guiAlert, u"yes", GO_BUTTON));
  ASSERT_TRUE(game.steps("key Escape\nframes 2\n", &error)) << error;
  EXPECT_FALSE(Shows(guiAlert, u"bg"));
  EXPECT_TRUE(Shows(guiOptions, u"options"));
  ASSERT_TRUE(game.steps("key Escape\nframes 2\n", &error)) << error;
  EXPECT_FALSE(Shows(guiOptions, u"options"));
  EXPECT_TRUE(guiMainMenu.find(u"Sandbox", GO_BUTTON)->visibleOnScreen());
}
}  // namespace
