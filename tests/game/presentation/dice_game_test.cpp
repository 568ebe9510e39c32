// The dice table on the physics stand-in: the camera's flight to the table on the game clock,
// the set-up's two balls, and Esc back to play with the bodies gone.
#include "game/presentation/dice_game.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/keyboard.h"
#include "engine/core/timer.h"
#include "engine/physics/physics.h"
#include "game/frame/game_camera.h"
#include "game/frame/minigame_hooks.h"
#include "game/frame/mode.h"
#include "game/frame/modes.h"
#include "game/objects/game_object.h"
#include "tests/game/frame/play_fixture.h"

namespace {
using namespace Ko;

class DiceTable : public PlayTest::PlayFixture {
 protected:
  inline static ULong ticks = 0;
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    ticks = 0;
    Time.setClock(TimeClock{[] { return ticks; }, 1000000});
    Time.create();
    Time.setSpeed(1);
    for (Int i = 0; i < 60; ++i) frame(false);
    Physics.create(u"Bin", 1, false);
    saved_ = diceHooks;
    diceHooks = DiceHooks();
    installDiceHooks();
    table_.actor.create(Box(Vec(-0.5f), Vec(0.5f)), 1, nullptr, true).obj(&table_);
    table_.actor.pos(at_);
    gameCameraView.setFromAt(VecD(10, 5, 3), Vec(0, 0, -1));
    modeDice.table.set(&table_);
  }
  void TearDown() override {
    if (currentMode == &modeDice) setMode(1);
    modeDice.table.clear();
    diceGame.release();
    diceHooks = saved_;
    table_.actor.del();
    Physics.del();
    Time.setSpeed(1);
    Time.setClock(SystemClock());
    Time.create();
    PlayTest::PlayFixture::TearDown();
  }
  static void frame(Bool mode = true) {
    ticks += 1000000 / 60;
    Time.update();
    if (mode) modeDice.update();
  }
  static void frames(Dbl seconds) {
    for (Int i = 0, n = Int(std::lround(seconds * 60)); i < n; ++i) frame();
  }
  static Vec eye() { return Vec(gameCameraView.matrix.pos); }
  static void expectNear(const Vec &a, const Vec &b, Flt e = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, e);
    EXPECT_NEAR(a.y, b.y, e);
    EXPECT_NEAR(a.z, b.z, e);
  }
  const Vec at_{4, 0.5f, -2};
  GameObject table_;

 private:
  DiceHooks saved_;
};

TEST_F(DiceTable, TheCameraFliesToTheTableOnTheGameClockAndTheBallsComeAtTheEnd) {
  const Vec start = eye(), end = at_ + Vec(1, 1, -0.1f);
  setMode(9);
  ASSERT_EQ(diceCamera.current, &diceCamera.approach);
  frames(0.55);
  expectNear(eye(), (start + end) * 0.5f, 0.02f);
  EXPECT_FALSE(diceGame.active);

  // With the game's time stopped the camera stays.
  const Vec stopped = eye();
  Time.setSpeed(0);
  frames(0.5);
  expectNear(eye(), stopped, 1e-5f);
  Time.setSpeed(1);

  frames(0.6);
  EXPECT_EQ(diceCamera.current, &diceCamera.gameplay);
  expectNear(eye(), end);
  Vec look(-2, -1, 0.1f);
  look.normalize();
  expectNear(gameCameraView.matrix.z, look);
  ASSERT_TRUE(diceGame.active);
  for (Int i = 0; i < 2; ++i) {
    const Actor &ball = diceGame.balls[i];
    ASSERT_TRUE(ball.is()) << i;
    EXPECT_NEAR(ball.mass(), 0.524f, 0.002f);
    expectNear(ball.pos(), end + look * (i == 0 ? 0.5f : -0.5f));
  }
}

TEST_F(DiceTable, EscLeavesToPlayWithTheBallsGoneAndTheCameraBack) {
  const Vec start = eye();
  setMode(9);
  frames(1.2);
  ASSERT_TRUE(diceGame.balls[0].is());
  Keyboard.state[27] = 2;
  modeDice.update();
  Keyboard.state[27] = 0;
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_FALSE(diceGame.balls[0].is());
  EXPECT_FALSE(diceGame.balls[1].is());
  EXPECT_FALSE(diceGame.dieAsset.is());
  EXPECT_FALSE(diceGame.active);
  expectNear(eye(), start, 1e-4f);
}
}  // namespace
