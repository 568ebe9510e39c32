// The dice table on the physics stand-in: the camera's flight to the table on the real clock,
// the set-up's two balls, a throw of both sides to the result, and Esc or the click after the
// result back to play with the bodies gone.
#include "game/presentation/dice_game.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/math/random.h"
#include "engine/core/timer.h"
#include "engine/physics/physics.h"
#include "game/base/game_camera.h"
#include "game/base/minigame_hooks.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/objects/game_object.h"
#include "tests/game/frame/play_fixture.h"

namespace {
using namespace Ko;

// Time runs on a hand-moved counter here, so a test decides exactly how many frames pass. The
// table is an actor owned by the fixture, and modeDice holds a reference to it that has to be
// cleared before the actor goes.
class DiceTable : public PlayTest::PlayFixture {
 protected:
  // Static, because the clock's lambda captures nothing and can still read it.
  inline static ULong ticks = 0;
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    ticks = 0;
    Time.setClock(TimeClock{[] { return ticks; }, 1000000});
    Time.create();
    Time.setSpeed(1);
    // Lets 60 x 16666 = 999960 ticks pass, just under a second, without updating the dice mode.
    for (Int i = 0; i < 60; ++i) frame(false);
    Physics.create(u"Bin", 1, false);
    table_.actor.create(Box(Vec(-0.5f), Vec(0.5f)), 1, nullptr, true).obj(&table_);
    table_.actor.pos(at_);
    gameCameraView.setFromAt(VecD(10, 5, 3), Vec(0, 0, -1));
    modeDice.table.set(&table_);
  }
  void TearDown() override {
    // A test that stops halfway can leave the dice mode on. It is left first, while the table and
    // the physics are still there.
    if (currentMode == &modeDice) setMode(1);
    modeDice.table.clear();
    diceGame.release();
    table_.actor.del();
    // The table's actor is deleted above, before the physics that it was created in.
    Physics.del();
    Time.setSpeed(1);
    Time.setClock(SystemClock());
    // Time is created again after the clock is swapped, so that it starts from the system clock
    // and not from the test's small tick values.
    Time.create();
    PlayTest::PlayFixture::TearDown();
  }
  static void frame(Bool mode = true) {
    // Integer division gives 16666 ticks, so 60 frames fall 40 ticks short of a second.
    ticks += 1000000 / 60;
    Time.update();
    if (mode) modeDice.update();
  }
  static void frames(Dbl seconds) {
    // Rounded, not cut off: 0.55 s must give 33 frames even if the product comes out slightly
    // below 33.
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
};

TEST_F(DiceTable, TheCameraFliesToTheTableOnTheRealClockAndTheBallsComeAtTheEnd) {
  // The flight ends at (4, 0.5, -2) + (1, 1, -0.1) = (5, 1.5, -2.1).
  const Vec start = eye(), end = at_ + Vec(1, 1, -0.1f);
  // The world stands paused around the table; the camera flies all the same.
  Time.setSpeed(0);
  setMode(9);
  ASSERT_EQ(diceCamera.current, &diceCamera.approach);
  // After 33 frames the eye is expected halfway, within 0.02. The 36 frames further down make 1.15
  // s in all, enough to have arrived.
  frames(0.55);
  expectNear(eye(), (start + end) * 0.5f, 0.02f);
  EXPECT_FALSE(diceGame.active);

  frames(0.6);
  EXPECT_EQ(diceCamera.current, &diceCamera.gameplay);
  expectNear(eye(), end);
  // From the end point this aims at (3, 0.5, -2), level with the table's centre and one unit
  // beyond it along x.
  Vec look(-2, -1, 0.1f);
  look.normalize();
  expectNear(gameCameraView.matrix.z, look);
  ASSERT_TRUE(diceGame.active);
  for (Int i = 0; i < 2; ++i) {
    const Actor &ball = diceGame.balls[i];
    ASSERT_TRUE(ball.is()) << i;
    // A sphere of radius 0.5 at density 1 has this mass: 4/3 x pi x 0.125 = 0.5236.
    EXPECT_NEAR(ball.mass(), 0.524f, 0.002f);
    // One ball sits half a unit ahead of the eye along the view, the other half a unit behind it.
    expectNear(ball.pos(), end + look * (i == 0 ? 0.5f : -0.5f));
  }
}

TEST_F(DiceTable, EscLeavesToPlayWithTheBallsGoneAndTheCameraBack) {
  const Vec start = eye();
  setMode(9);
  frames(1.2);
  // Without this check the later ones for missing balls would also pass if none had ever been
  // made.
  ASSERT_TRUE(diceGame.balls[0].is());
  Keyboard.state[27] = 2;
  // The mode is updated directly, without moving the clock, so that Esc alone causes the change.
  modeDice.update();
  Keyboard.state[27] = 0;
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_FALSE(diceGame.balls[0].is());
  EXPECT_FALSE(diceGame.balls[1].is());
  EXPECT_FALSE(diceGame.dieAsset.is());
  EXPECT_FALSE(diceGame.active);
  expectNear(eye(), start, 1e-4f);
}
// Every face shows up as rolled, whatever the turn about the vertical.
TEST(DiceFaces, TheRestingTurnOfEachFaceShowsThatFaceUp) {
  for (Int face = 1; face <= 6; ++face)
    for (Flt yaw : {0.0f, 0.7f, 2.5f, -1.2f}) {
      const Matrix3 m = DiceGame::faceUp(face, yaw);
      // faceShown has to undo faceUp, and the turn about the vertical must not affect which face
      // it reads.
      EXPECT_EQ(DiceGame::faceShown(m), face) << face << " " << yaw;
      EXPECT_NEAR(Dot(Cross(m.x, m.y), m.z), 1, 1e-5f) << face;  // a turn, not a mirror
    }
}

TEST_F(DiceTable, AClickThrowsThePlayersPairThenTheHouseThrowsAndTheHigherSumWins) {
  const Byte seed[16] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
  // The seed makes the throws repeat from run to run. The checks below still work from the faces
  // rolled and assume no particular ones.
  Random.seed(seed);
  setMode(9);
  // A click during the approach throws nothing.
  Mouse.buttons[0] = 2;
  frame();
  Mouse.buttons[0] = 0;
  frames(1.2);
  ASSERT_EQ(diceGame.step, DiceGame::AwaitThrow);
  EXPECT_EQ(diceGame.dice.count(), 0);
  Mouse.buttons[0] = 2;
  frame();
  Mouse.buttons[0] = 0;
  EXPECT_EQ(diceGame.step, DiceGame::PlayerRolling);
  EXPECT_EQ(diceGame.dice.count(), 2);
  // The player's pair has come to rest after 54 frames. The 90 that follow cover the house's pause
  // and its own throw.
  frames(0.9);
  EXPECT_EQ(diceGame.step, DiceGame::HousePause);
  frames(1.5);
  ASSERT_EQ(diceGame.step, DiceGame::Result);
  ASSERT_EQ(diceGame.dice.count(), 4);
  for (Int i = 0; i < 4; ++i) {
    // Dice 0 and 1 are the player's, 2 and 3 the house's: i = 3 asks for the resting point of the
    // house's second die.
    const ThrownDie &d = *diceGame.thrown[i];
    EXPECT_EQ(DiceGame::faceShown(d.object.actor.matrix()), d.face) << i;
    expectNear(d.object.actor.pos(), diceGame.restingPoint(i >= 2, i % 2), 1e-4f);
  }
  const Int player = diceGame.playerFaces[0] + diceGame.playerFaces[1];
  const Int house = diceGame.houseFaces[0] + diceGame.houseFaces[1];
  EXPECT_EQ(diceGame.playerSum, player);
  EXPECT_EQ(diceGame.houseSum, house);
  // Equal sums give outcome 0, which counts as a game played but not as one won.
  EXPECT_EQ(diceGame.outcome, player > house ? 1 : (player < house ? -1 : 0));
  EXPECT_EQ(diceGame.gamesPlayed, 1);
  EXPECT_EQ(diceGame.gamesWon, player > house ? 1 : 0);
  // The click that threw the dice in AwaitThrow closes the game once the result is up.
  Mouse.buttons[0] = 2;
  frame();
  Mouse.buttons[0] = 0;
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_EQ(diceGame.dice.count(), 0);
  EXPECT_FALSE(diceGame.thrown[0]);
  EXPECT_EQ(diceGame.step, DiceGame::Idle);
}
}  // namespace
