// The darts scoreboard as the game's archive holds it: every element found at its create, and
// what it shows for the darts thrown, the turn and the totals.
#include <gtest/gtest.h>

#include "content/asset_ids.h"
#include "engine/gui/controls/text.h"
#include "engine/io/pak_set.h"
#include "game/frame/modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/presentation/darts_minigame.h"
#include "support/placeholder_assets.h"
#include "tests/engine/gui/gui_fixtures.h"
#include "tests/game/gui/gui_test_support.h"

namespace {
using namespace Ko;

class Scoreboard : public Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    ASSERT_TRUE(Paks.addFile(String(KO_PROJECT_PAK)));
    table_ = std::make_unique<GuiTest::WindowTable>(true);
    gameGui.create(GameWindowId::GUI_Darts);
    modeDarts.newGame();
  }
  void TearDown() override {
    DartsMinigame &g = dartsGame;
    g.current = nullptr;
    g.playerThrown = g.rivalThrown = 0;
    for (auto &noise : modeDarts.swayNoise) noise.reset();
    table_.reset();
    Paks.del();
    GuiFrames::TearDown();
  }
  // The id of the image the element shows.
  static UID shown(const char16_t *prefix, Int k = 0) {
    String name(prefix);
    if (k) name += k;
    return guiDarts.get<GuiImage>(name(), GO_IMAGE).image.id();
  }
  static UID image(const UID &id) { return id; }
  Ko::Test::PlaceholderAssets assets;
  std::unique_ptr<GuiTest::WindowTable> table_;
};

TEST_F(Scoreboard, ThrownDartsTurnAndTotals) {
  namespace I = AssetIds::Image;
  DartsMinigame &g = dartsGame;
  ASSERT_NE(image(I::darts_dartThrown), image(I::darts_dartLeft));
  gameGui.update();
  // Before any round both totals read 0.
  guiDarts.update();
  EXPECT_EQ(guiDarts.get<Text>(u"scoreP", GO_TEXT).text, String(u"0"));
  EXPECT_EQ(guiDarts.get<Text>(u"scoreR", GO_TEXT).text, String(u"0"));

  g.playerThrown = 3;
  g.current = &g.player;
  modeDarts.playerScores[0] = 12, modeDarts.playerScores[1] = 30;
  guiDarts.update();
  for (Int k = 1; k <= 5; ++k) {
    EXPECT_EQ(shown(u"p_d_", k), image(k <= 3 ? I::darts_dartThrown : I::darts_dartLeft)) << k;
    EXPECT_EQ(shown(u"r_d_", k), image(I::darts_dartLeft)) << k;
    EXPECT_EQ(shown(u"p_r_", k), image(I::darts_roundUnmarked)) << k;
  }
  EXPECT_EQ(shown(u"imageP"), image(I::darts_turn));
  EXPECT_EQ(shown(u"imageR"), image(I::darts_noTurn));
  EXPECT_EQ(guiDarts.get<Text>(u"scoreP", GO_TEXT).text, String(u"42"));

  g.current = &g.roundSummary;
  guiDarts.update();
  EXPECT_EQ(shown(u"imageP"), image(I::darts_noTurn));
  EXPECT_EQ(shown(u"imageR"), image(I::darts_noTurn));
}
}  // namespace
