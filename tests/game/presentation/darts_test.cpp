// Darts: the thrown dart's flight, the scoring on the game's board, the difficulty record and
// the sway transition, the turns of both sides, the give-up prompt and the scoreboard.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

#include "engine/graphics/renderer/camera.h"
#include "engine/physics/physics.h"
#include "engine/world/object.h"
#include "game/frame/game_clock.h"
#include "game/frame/game_hooks.h"
#include "game/objects/game_object.h"
#include "game/presentation/knife_game_object.h"

namespace {
using namespace Ko;

// A world with physics and the camera at the origin looking down -z: the dart's hand lies at
// (0.1, -0.1, 0.5) in the world.
class DartWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Physics.create(u"Bin", 1, false);
    gameClock = GameClock();
    ActiveCam.matrix = MatrixM(1.0f, VecD());
  }
  void TearDown() override {
    darts.clear();
    walls.clear();
    Physics.del();
    gameClock = GameClock();
  }
  KnifeGameObject &dart() {
    auto &d = *darts.emplace_back(std::make_unique<KnifeGameObject>());
    Object empty;
    d.create(empty);
    return d;
  }
  // One game-time frame of the dart, then one physics frame.
  static void frame(KnifeGameObject &d, Flt step) {
    gameClock.frameTime = step;
    d.update();
    if (step > 0) {
      Physics.startSimulation(step);
      Physics.stopSimulation();
    }
  }
  Actor &wall(const Box &box) {
    Actor &a = walls.emplace_back();
    a.create(box, 1, nullptr, true);
    return a;
  }
  std::vector<std::unique_ptr<KnifeGameObject>> darts;
  std::deque<Actor> walls;
  const Vec hand{0.1f, -0.1f, 0.5f};
};

TEST_F(DartWorld, ANewDartNeitherCollidesNorAnswersRaysInTheKnifeGroup) {
  KnifeGameObject &d = dart();
  EXPECT_EQ(d.actor.group(), GROUP_KNIFE_TARGET);
  EXPECT_FALSE(d.actor.collision());
  EXPECT_FALSE(d.actor.ray());
  EXPECT_TRUE(d.actor.kinematic());
  EXPECT_TRUE(d.actor.ccd());
  EXPECT_FALSE(d.scoreTextActive);
}

TEST_F(DartWorld, ABoardHitOneUnitAwayLandsAfterASeventhOfASecondExactlyOnThePoint) {
  KnifeGameObject &d = dart();
  // A wall on the way is passed through: a hit dart does not collide.
  wall(Box(Vec(-1, -1, -0.3f), Vec(1, 1, -0.2f)));
  const Vec target = hand + Vec(0, 0, -1);
  d.launch(target, Vec(0, 0, 1), 2.0f, 50, true);
  EXPECT_NEAR(Dist(d.start, hand), 0, 1e-6f);
  EXPECT_FALSE(d.actor.collision());
  const Flt step = 1.0f / 28;  // four frames make 1/7 s
  for (Int i = 0; i < 3; ++i) frame(d, step);
  EXPECT_TRUE(d.flying);
  EXPECT_NEAR(Dist(d.pos(), hand + Vec(0, 0, -0.75f)), 0, 1e-4f);
  frame(d, step);
  frame(d, 0);  // arrival needs no more game time
  EXPECT_FALSE(d.flying);
  EXPECT_EQ(d.pos(), target);
  EXPECT_TRUE(d.scoreTextActive);
  EXPECT_EQ(d.scoreText.text, String(u"50"));
  EXPECT_NE(d.scoreText.colour, d.missColour);
  EXPECT_NEAR(Dist(d.scoreText.worldPos, target + Vec(0, 0.07f, 0)), 0, 1e-6f);
}

TEST_F(DartWorld, AFarMissVanishesPastItsLimitWithARedZeroAndDoesNotDrop) {
  KnifeGameObject &d = dart();
  d.launch(hand + Vec(0, 0, -50), hand, 2.0f, 0, false);
  EXPECT_TRUE(d.actor.collision());
  const Flt step = 0.01f;  // 0.07 units a frame
  Flt flown = 0;
  while (d.flying && d.visible && flown < 10) {
    frame(d, step);
    flown = Dist(d.pos(), d.start);
  }
  EXPECT_FALSE(d.visible);
  EXPECT_TRUE(d.vanished);
  EXPECT_GT(flown, 2.6f);
  EXPECT_LT(flown, 2.6f + 0.07f + 1e-3f);
  const Vec where = d.pos();
  frame(d, step);
  EXPECT_FALSE(d.flying);
  EXPECT_TRUE(d.scoreTextActive);
  EXPECT_EQ(d.scoreText.text, String(u"0"));
  EXPECT_EQ(d.scoreText.colour, d.missColour);
  for (Int i = 0; i < 20; ++i) frame(d, 1.0f / 60);
  EXPECT_TRUE(d.actor.kinematic());
  EXPECT_EQ(d.pos(), where);
}

TEST_F(DartWorld, AMissThatTouchesAWallDropsFromItsLastFreePositionWithARedZero) {
  KnifeGameObject &d = dart();
  wall(Box(Vec(-1, -1, -0.6f), Vec(1, 1, -0.5f)));
  d.launch(hand + Vec(0, 0, -1.5f), hand, 2.0f, 0, false);
  const Flt step = 0.01f;
  Vec before;
  for (Int i = 0; i < 200 && d.flying; ++i) {
    before = d.pos();
    frame(d, step);
  }
  ASSERT_FALSE(d.flying);
  EXPECT_FALSE(d.vanished);
  EXPECT_GT(d.pos().z, -0.5f);  // back on the thrower's side of the wall
  EXPECT_FALSE(d.actor.kinematic());
  EXPECT_EQ(d.scoreText.text, String(u"0"));
  EXPECT_EQ(d.scoreText.colour, d.missColour);
  const Flt y = d.pos().y;
  for (Int i = 0; i < 30; ++i) frame(d, 1.0f / 60);
  EXPECT_LT(d.pos().y, y - 0.05f);  // falling under gravity
}
}  // namespace
