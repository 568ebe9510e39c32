// The content editor in the real game: entered from the main menu by its developer keys, its
// mode bar's data button shows the data hub, and each category row chosen in the hub's list
// opens that category's window alone, made from the game's own window files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_play.h"
#include "engine/core/string.h"
#include "engine/platform/os/system_linux.h"
#include "game/editor/editor_data.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "support/play_session.h"

namespace {
using namespace Ko;
using EditorPlay::ShownCategories;
using EditorPlay::Shown;

TEST(EditorData, TheHubsRowsOpenTheirCategoryWindowsInTheRealGame) {
  Play::Session game;
  ASSERT_TRUE(game.started() && game.toMenu());
  ASSERT_TRUE(EditorPlay::ToDataHub(game));
  ASSERT_EQ(currentMode, static_cast<Mode *>(&modeEditorData));
  EXPECT_TRUE(Shown(guiEditorData));
  EXPECT_EQ(ShownCategories(), std::vector<std::string>{});

  for (Int r = 0; r < EditorCategoryCount; ++r) {
    const EditorCategory &c = EditorCategories[r];
    SCOPED_TRACE(Platform::ToUtf8(c.name));
    ASSERT_TRUE(EditorPlay::ChooseCategory(game, r));
    const std::vector<std::string> expected =
        c.window ? std::vector<std::string>{Platform::ToUtf8(c.window)} : std::vector<std::string>{};
    EXPECT_EQ(ShownCategories(), expected);
    EXPECT_TRUE(Shown(guiEditorData));
  }
}
}  // namespace
