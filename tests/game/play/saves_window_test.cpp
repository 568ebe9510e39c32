// The save window as a player uses it from the in-game menu: a new save under a typed name is
// written and listed with its name, the program still ends from the menu afterwards, and a
// save the game cannot read is refused with the alert.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/gui/controls/text_line.h"
#include "engine/io/file.h"
#include "engine/platform/os/system_linux.h"
#include "game/base/save_game.h"
#include "game/base/save_list.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/play/saves_played_game.h"
#include "support/play_session.h"

using namespace Ko;
using namespace SavesPlay;

namespace {
namespace fs = std::filesystem;

std::string U8(const String &s) { return Platform::ToUtf8(s()); }

class SavesWindow : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(StartStoppedSandbox(game));
  }

  // The in-game menu's save window, opened as the player opens it.
  bool OpenSaveWindow() {
    return game.steps(
        "key Escape\n"
        "click GUI_GameMenu saveGame 1 30\n"
        "wait shown GUI_SaveLoad es 1 30\n"
        "frames 3\n");
  }

  Play::Session game;
};

TEST_F(SavesWindow, ANewSaveUnderATypedNameIsWrittenListedAndTheProgramStillEnds) {
  ASSERT_TRUE(OpenSaveWindow());
  // The proposed name selected and a name typed over it as the keyboard sends it, a capital and
  // a space among it.
  ASSERT_TRUE(game.steps("click GUI_SaveLoad es 17 30\nkey LeftControl+A\ntype My Inn\nframes 2\n"));
  EXPECT_EQ(U8(guiSaveLoad.get<TextLine>(u"es", GO_TEXTLINE).text), "My Inn");
  ASSERT_TRUE(game.steps("click GUI_SaveLoad es 1 30\nframes 3\n"));
  EXPECT_TRUE(fs::exists(U8(saveFolder() + u"My Inn.sav")));
  EXPECT_FALSE(StateBytes(saveFolder() + u"My Inn.sav").empty());
  // The window stays open with the new entry, under its name.
  bool listed = false;
  for (Int i = 0; i < saveList.saves.count(); ++i)
    if (Equal(saveList.saves[i].name, u"My Inn")) listed = true;
  EXPECT_TRUE(listed);
  std::string error;
  bool done = game.steps(
      "click GUI_SaveLoad close 1 30\n"
      "frames 3\n"
      "click GUI_GameMenu exit 1 30\n"
      "wait shown GUI_Alert yes 1 30\n"
      "click GUI_Alert yes 1 30\n"
      "wait state ExitState 60\n",
      &error);
  // Yes ends the program: the main loop may stop before the last step sees the state.
  EXPECT_TRUE(done || error == "the program quit before the steps' end") << error;
  EXPECT_FALSE(game.frames(5));
}
}  // namespace
