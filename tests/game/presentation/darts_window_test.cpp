// The darts scoreboard as the game's archive holds it: every element found at its create, and
// what it shows for the darts thrown, the turn and the totals.
#include <gtest/gtest.h>

#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/gui/controls/text.h"
#include "engine/io/pak_set.h"
#include "game/base/modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/presentation/darts_minigame.h"
#include "support/placeholder_assets.h"
#include "tests/engine/gui/gui_fixtures.h"
#include "tests/game/gui/gui_test_support.h"

namespace {
using namespace Ko;

// The fixture drives three globals, dartsGame, modeDarts and guiDarts, so whatever a test changes
// in them outlives it unless TearDown puts it back.
class Scoreboard : public Test::GuiFrames {
 protected:
  void SetUp() override {
    GuiFrames::SetUp();
    ASSERT_TRUE(Paks.addFile(String(KO_PROJECT_PAK)));
    table_ = std::make_unique<GuiTest::WindowTable>(true);
    gameGui.create(GameWindowId::GUI_Darts);
    // Copied before newGame and the tests write to the game, so that TearDown can hand back the
    // values from before this test.
    params_ = dartsGame.params;
    solo_ = dartsGame.solo;
    modeDarts.newGame();
  }
  void TearDown() override {
    DartsMinigame &g = dartsGame;
    // current points at one of the game's own states. Cleared, it leaves the next test without a
    // turn in progress, which the first checks of the totals rely on.
    g.current = nullptr;
    g.playerThrown = g.rivalThrown = 0;
    // The rounds won stay in the game's parameters from one game to the next.
    g.params = params_;
    g.solo = solo_;
    for (auto &noise : modeDarts.swayNoise) noise.reset();
    // SetUp is undone in reverse: the windows go while the archive is still open, then the
    // archive, then the frames beneath.
    table_.reset();
    Paks.del();
    GuiFrames::TearDown();
  }
  // The id of the image the element shows.
  static UID shown(const char16_t *prefix, Int k = 0) {
    // A k of 0 leaves the prefix as the whole name: (u"p_d_", 3) looks up "p_d_3", while
    // (u"imageP") looks up "imageP".
    String name(prefix);
    if (k) name += k;
    return guiDarts.get<GuiImage>(name(), GO_IMAGE).image.id();
  }
  static UID image(const UID &id) { return id; }
  Ko::Test::PlaceholderAssets assets;
  std::unique_ptr<GuiTest::WindowTable> table_;
  DartsParams params_;
  Bool solo_ = false;
};

TEST_F(Scoreboard, ThrownDartsTurnAndTotals) {
  namespace I = AssetIds::Image;
  DartsMinigame &g = dartsGame;
  // With equal ids the dart checks below would pass whichever picture was shown.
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
    // With three darts thrown, elements 1 to 3 show the thrown picture and 4 and 5 the one left.
    // The rival has thrown none, so its five stay unchanged.
    EXPECT_EQ(shown(u"p_d_", k), image(k <= 3 ? I::darts_dartThrown : I::darts_dartLeft)) << k;
    EXPECT_EQ(shown(u"r_d_", k), image(I::darts_dartLeft)) << k;
    EXPECT_EQ(shown(u"p_r_", k), image(I::darts_roundUnmarked)) << k;
  }
  EXPECT_EQ(shown(u"imageP"), image(I::darts_turn));
  EXPECT_EQ(shown(u"imageR"), image(I::darts_noTurn));
  EXPECT_EQ(guiDarts.get<Text>(u"scoreP", GO_TEXT).text, String(u"42"));

  // The summary is neither side's turn, so both markers must go out.
  g.current = &g.roundSummary;
  guiDarts.update();
  EXPECT_EQ(shown(u"imageP"), image(I::darts_noTurn));
  EXPECT_EQ(shown(u"imageR"), image(I::darts_noTurn));
}
TEST_F(Scoreboard, AClickInTheRoundSummaryGivesTheRoundToTheHigherScoreAndOpensTheNext) {
  namespace I = AssetIds::Image;
  DartsMinigame &g = dartsGame;
  g.solo = false;
  g.params.setDifficulty(1);
  g.params.setRound(0);
  g.params.setPlayerRounds(0);
  g.params.setRivalRounds(0);
  // The last two numbers are running counts after the round, not the round's own result. The ties
  // 3:3 and 7:7 repeat the counts of the row before.
  struct Round {
    Int player, rival;
    Int playerRounds, rivalRounds;
  } rounds[] = {{10, 5, 1, 0}, {3, 3, 1, 0}, {2, 8, 1, 1}, {20, 1, 2, 1}, {7, 7, 2, 1}};
  for (Int r = 0; r < 5; ++r) {
    SCOPED_TRACE(r);
    const Round &k = rounds[r];
    // The click of the pass before must have moved the round on, or the scores below would land in
    // the wrong slot.
    ASSERT_EQ(g.params.round, r);
    modeDarts.playerScores[r] = k.player;
    modeDarts.rivalScores[r] = k.rival;
    g.setState(3);
    // Set after the state is entered, so that nothing done on entry can replace it.
    g.roundSummary.playerStartsNext = true;
    // The button is held for a single update. Left pushed, it would reach the state that the click
    // has just opened.
    Mouse.buttons[MOUSE_LEFT] = INPUT_PUSHED;
    g.current->update();
    Mouse.buttons[MOUSE_LEFT] = 0;
    EXPECT_EQ(g.params.playerRounds, k.playerRounds);
    EXPECT_EQ(g.params.rivalRounds, k.rivalRounds);
    guiDarts.update();
    // Two marks are enough, as neither side wins more than two of these rounds.
    for (Int m = 1; m <= 2; ++m) {
      EXPECT_EQ(shown(u"p_r_", m), m <= k.playerRounds ? I::darts_roundMarked : I::darts_roundUnmarked) << m;
      EXPECT_EQ(shown(u"r_r_", m), m <= k.rivalRounds ? I::darts_roundMarked : I::darts_roundUnmarked) << m;
    }
    if (r == 0) {
      // One round won: the player's aim sways wider.
      EXPECT_FLOAT_EQ(g.params.swayAmplitudeFactor, 1.1f);
      ASSERT_EQ(g.current, &g.player);
      EXPECT_FLOAT_EQ(g.player.swayAmplitude, 0.7f * 1.1f);
      EXPECT_TRUE(g.player.firstOfPair);
      EXPECT_FALSE(g.rival.firstOfPair);
    }
    // The fifth round, r = 4, has no successor and leads to the final summary instead.
    if (r < 4) {
      EXPECT_EQ(g.current, &g.player);
    }
  }
  ASSERT_EQ(g.current, &g.summary);
  // The totals add the points of all rounds, tied ones included: 10 + 3 + 2 + 20 + 7 = 42 and 5 +
  // 3 + 8 + 1 + 7 = 24.
  EXPECT_EQ(g.summary.text.text, u"Your total: 42\nRival total: 24");
}
}  // namespace
