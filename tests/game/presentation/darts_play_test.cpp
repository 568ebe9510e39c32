// The darts game from the board's menu entry to the give-up: the mode, the board copy, a throw
// that hits it and everything back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/physics/physics.h"
#include "engine/platform/os/system_linux.h"
#include "engine/world/object.h"
#include "game/base/game_camera.h"
#include "game/base/game_hooks.h"
#include "game/base/minigame_hooks.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/tavern/tavern_state.h"
#include "game/presentation/darts_minigame.h"
#include "tests/game/frame/frame_windows.h"
#include "tests/game/frame/play_fixture.h"

namespace {
using namespace Ko;

// Runs the real mode switch with only the darts window loaded, over a physics world of its own.
class DartsPlay : public PlayTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    Physics.create(u"Bin", 1, false);
    windows_ = std::make_unique<FrameTest::RealWindows>(std::initializer_list<GameWindowId>{GameWindowId::GUI_Darts});
  }
  // The darts game, its mode and the tavern state are globals, so a test that stops midway would
  // leave them set. The mode's board refers to an object in GameObjects and is cleared before that
  // list.
  void TearDown() override {
    dartsGame.darts.clear();
    dartsGame.boardCopy.reset();
    dartsGame.current = nullptr;
    modeDarts.board.clear();
    GameObjects.clear();
    tavernState.viewedStorey = 0;
    windows_.reset();
    PlayTest::PlayFixture::TearDown();
  }
  std::unique_ptr<FrameTest::RealWindows> windows_;
};

// A side that throws along a fixed ray.
struct Thrower : DartsState_Game {
  Vec from, dir;
  Int count = 0, score = 0;
  void addScore(Int n) override { score += n; }
  Bool trigger() override { return true; }
  void aim(Vec &o, Vec &d) override { o = from, d = dir; }
  Int dartsThrown() override { return count; }
  void setDartsThrown(Int n) override { count = n; }
};

TEST_F(DartsPlay, TheMenuEntryPlaysOnABoardCopyAndGivingUpRestoresTheTavern) {
  GameObject &b = GameObjects.New();
  // The actor is tied to its object, so a ray hit can be traced back to the board. Its front face
  // is at z = -0.3 before the move.
  b.actor.create(Box(Vec(-0.5f, 0.5f, -0.5f), Vec(0.5f, 1.5f, -0.3f)), 1, nullptr, true).obj(&b);
  b.actor.pos(Vec(4, 0, 0));
  // Values chosen to be recognised again after the game, which must hand back both the storey and
  // the camera.
  tavernState.viewedStorey = 1;
  gameCameraView.setFromAt(VecD(7, 8, 9), Vec(0, 0, -1));
  const MatrixM camera = gameCameraView.matrix;

  CentextMenuElem entry;
  // Action 92 is the choice that leads the board into mode 6.
  entry.action = 92;
  b.onMenuChoice(entry);
  ASSERT_EQ(currentModeId(), 6);
  ASSERT_TRUE(dartsGame.boardCopy);
  GameObject &copy = *dartsGame.boardCopy;
  EXPECT_EQ(copy.actor.group(), GROUP_KNIFE_TARGET);
  // The copy takes the board's place, so the original is hidden and no longer answers rays.
  EXPECT_FALSE(b.visible);
  EXPECT_FALSE(b.actor.ray());
  EXPECT_NEAR(Dist(modeDarts.eyePoint, dartsGame.boardCentre()), 2.0f, 1e-4f);
  ASSERT_NE(dartsGame.current, nullptr);
  EXPECT_TRUE(FrameTest::RealWindows::shown(GameWindowId::GUI_Darts));

  // From the eye at the centre: the copy is hit, the tavern's board is not.
  PhysHit hit;
  // Ten times the aim direction reaches well past the board, which is two units from the eye.
  ASSERT_TRUE(Physics.ray(modeDarts.eyePoint, modeDarts.aimDir * 10, &hit));
  EXPECT_EQ(hit.obj, &copy);
  Thrower t;
  t.from = modeDarts.eyePoint;
  t.dir = modeDarts.aimDir;
  t.throwDart();
  EXPECT_TRUE(t.currentDart->hit);
  // A dart in the very centre earns the top score of 50.
  EXPECT_EQ(t.score, 50);

  // Giving up from the prompt.
  DartsState_Game &side = dartsGame.current == &dartsGame.player ? static_cast<DartsState_Game &>(dartsGame.player)
                                                                  : dartsGame.rival;
  // Works on whichever side has the turn, since the test does not fix who starts. The yes button's
  // callback is then called directly, as a click would.
  side.openPrompt();
  ASSERT_NE(side.yes.func_, nullptr);
  side.yes.func_(side.yes.funcUser);
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_FALSE(dartsGame.boardCopy);
  EXPECT_TRUE(dartsGame.darts.empty());
  // All that entering the mode switched off on the tavern's board must be on again: visibility,
  // rays and collision.
  EXPECT_TRUE(b.visible);
  EXPECT_TRUE(b.actor.ray());
  EXPECT_TRUE(b.actor.collision());
  EXPECT_EQ(tavernState.viewedStorey, 1);
  EXPECT_EQ(gameCameraView.matrix.pos.z, camera.pos.z);
  EXPECT_FALSE(FrameTest::RealWindows::shown(GameWindowId::GUI_Darts));
}

TEST_F(DartsPlay, EscInARoundSummaryLeavesTheGame) {
  GameObject &b = GameObjects.New();
  modeDarts.board.set(&b);
  setMode(6);
  // State 3 is the round summary and state 4, used in the next test, the final one.
  dartsGame.setState(3);
  // Index 27 is Esc. It is reset after the update because the keyboard is global and would carry
  // the key into later tests.
  Keyboard.state[27] = 2;
  modeDarts.update();
  Keyboard.state[27] = 0;
  EXPECT_EQ(currentModeId(), 1);
}
TEST_F(DartsPlay, AClickInTheFinalSummaryLeavesWithTheTavernsBoardBack) {
  GameObject &b = GameObjects.New();
  b.actor.create(Box(Vec(-0.5f, 0.5f, -0.5f), Vec(0.5f, 1.5f, -0.3f)), 1, nullptr, true).obj(&b);
  modeDarts.board.set(&b);
  setMode(6);
  // Entering the mode has already hidden the board, so the checks at the end show a real
  // restoration.
  ASSERT_FALSE(b.visible);
  dartsGame.setState(4);
  // An update without a click must stay in the summary; only the one with the button pushed may
  // leave.
  modeDarts.update();
  EXPECT_EQ(currentModeId(), 6) << "no click yet";
  Mouse.buttons[MOUSE_LEFT] = INPUT_PUSHED;
  modeDarts.update();
  Mouse.buttons[MOUSE_LEFT] = 0;
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_TRUE(b.visible);
  EXPECT_TRUE(b.actor.ray());
  EXPECT_FALSE(dartsGame.boardCopy);
}
}  // namespace
