// Darts: the thrown dart's flight, the scoring on the game's board, the difficulty record and
// the sway transition, the turns of both sides, the give-up prompt and the scoreboard.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <deque>
#include <memory>

#include "engine/graphics/renderer/camera.h"
#include "engine/physics/physics.h"
#include "engine/world/object.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/objects/game_object.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/math/random.h"
#include "game/base/minigame_hooks.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/presentation/darts_minigame.h"
#include "game/presentation/knife_game_object.h"

namespace {
using namespace Ko;

// A world with physics and the camera at the origin looking down -z: the dart's hand lies at
// (0.1, -0.1, 0.5) in the world; a clock the test moves, the game's own stopped.
class DartWorld : public ::testing::Test {
 protected:
  // Static, because the clock's lambda captures nothing and can only reach it that way. One tick
  // is a microsecond.
  inline static ULong ticks = 0;
  void SetUp() override {
    Physics.create(u"Bin", 1, false);
    gameClock = GameClock();
    // Both the game clock and the engine's time speed are set to zero, so what passes is real
    // time, and only through advance.
    gameClock.speed = 0;
    ticks = 0;
    Time.setClock(TimeClock{[] { return ticks; }, 1000000});
    // Created after the clock is replaced, so that the timer starts from the test's ticks and not
    // from the system's.
    Time.create();
    Time.setSpeed(0);
    ActiveCam.matrix = MatrixM(1.0f, VecD());
  }
  // Darts and walls own physics actors and must go before the physics world does. The system clock
  // comes back last, with the timer created anew on it.
  void TearDown() override {
    darts.clear();
    walls.clear();
    Physics.del();
    gameClock = GameClock();
    Time.setSpeed(1);
    Time.setClock(SystemClock());
    Time.create();
  }
  // Real seconds on the test's clock.
  static void advance(Flt seconds) {
    // Rounding absorbs the float's error: 0.1f is slightly more than a tenth, yet gives exactly
    // 100000 ticks.
    ticks += ULong(std::llround(Dbl(seconds) * 1000000));
    Time.update();
  }
  // Each dart sits behind its own pointer, so the returned reference stays valid when the vector
  // grows.
  KnifeGameObject &dart() {
    auto &d = *darts.emplace_back(std::make_unique<KnifeGameObject>());
    Object empty;
    d.create(empty);
    return d;
  }
  // One frame of the dart's flight, then one physics frame.
  static void frame(KnifeGameObject &d, Flt step) {
    d.fly(step);
    // A step of zero lets the dart react without running a physics frame.
    if (step > 0) {
      Physics.startSimulation(step);
      Physics.stopSimulation();
    }
  }
  // The walls are kept in a deque, where adding one at the end leaves references to earlier ones
  // valid.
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
  // The dart covers 7 units a second, so three frames of 1/28 s bring it 3/4 of the way along its
  // one unit.
  EXPECT_NEAR(Dist(d.pos(), hand + Vec(0, 0, -0.75f)), 0, 1e-4f);
  frame(d, step);
  frame(d, 0);  // arrival needs no more time
  EXPECT_FALSE(d.flying);
  EXPECT_EQ(d.pos(), target);
  EXPECT_TRUE(d.scoreTextActive);
  EXPECT_EQ(d.scoreText.text, String(u"50"));
  // A scoring dart must not use the miss colour, which the two miss tests below expect.
  EXPECT_NE(d.scoreText.colour, d.missColour);
  EXPECT_NEAR(Dist(d.scoreText.worldPos, target + Vec(0, 0.07f, 0)), 0, 1e-6f);
}

TEST_F(DartWorld, AFarMissVanishesPastItsLimitWithARedZeroAndDoesNotDrop) {
  KnifeGameObject &d = dart();
  // The target is 50 units off, far past the 2.6 units a miss may fly before it vanishes.
  d.launch(hand + Vec(0, 0, -50), hand, 2.0f, 0, false);
  EXPECT_TRUE(d.actor.collision());
  const Flt step = 0.01f;  // 0.07 units a frame
  Flt flown = 0;
  // The bound of 10 units ends the loop even if the dart does not vanish.
  while (d.flying && d.visible && flown < 10) {
    frame(d, step);
    flown = Dist(d.pos(), d.start);
  }
  EXPECT_FALSE(d.visible);
  EXPECT_TRUE(d.vanished);
  EXPECT_GT(flown, 2.6f);
  // The limit is checked once a frame, so the dart may overshoot it by at most one step of 0.07.
  EXPECT_LT(flown, 2.6f + 0.07f + 1e-3f);
  const Vec where = d.pos();
  // The flight's end and the red zero are checked one frame after the dart has vanished.
  frame(d, step);
  EXPECT_FALSE(d.flying);
  EXPECT_TRUE(d.scoreTextActive);
  EXPECT_EQ(d.scoreText.text, String(u"0"));
  EXPECT_EQ(d.scoreText.colour, d.missColour);
  // A third of a second of physics must leave it where it vanished: it stays kinematic, so gravity
  // does not move it.
  for (Int i = 0; i < 20; ++i) frame(d, 1.0f / 60);
  EXPECT_TRUE(d.actor.kinematic());
  EXPECT_EQ(d.pos(), where);
}

TEST_F(DartWorld, AMissThatTouchesAWallDropsFromItsLastFreePositionWithARedZero) {
  KnifeGameObject &d = dart();
  // The wall's near face is one unit from the hand, inside the flight limit and before the target
  // at 1.5 units, so the dart meets it first.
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
  // No longer kinematic, so the physics moves it from here on.
  EXPECT_FALSE(d.actor.kinematic());
  EXPECT_EQ(d.scoreText.text, String(u"0"));
  EXPECT_EQ(d.scoreText.colour, d.missColour);
  const Flt y = d.pos().y;
  // Half a second of simulation, ample for the small drop asked for below.
  for (Int i = 0; i < 30; ++i) frame(d, 1.0f / 60);
  EXPECT_LT(d.pos().y, y - 0.05f);  // falling under gravity
}

// The darts game over a board copy whose face is the plane z = 0 around the origin, the camera
// two units before it; a clock the test moves.
class DartsGame : public DartWorld {
 protected:
  void SetUp() override {
    DartWorld::SetUp();
    // The engine's step settles on the frames of 0.1 s.
    for (Int i = 0; i < 60; ++i) advance(0.1f);
    // The camera looks down -z from two units before the board's face.
    ActiveCam.matrix = MatrixM(1.0f, VecD(0, 0, 2));
    modeDarts.aimFrame = Matrix(1.0f);
    DartsMinigame &g = dartsGame;
    g.boardCopy = std::make_unique<GameObject>();
    // The box ends at z = 0 and is tied to the copy, so a ray that meets it can be recognised as a
    // hit on the board.
    g.boardCopy->actor.create(Box(Vec(-5, -5, -0.1f), Vec(5, 5, 0)), 1, nullptr, true).obj(g.boardCopy.get());
    g.boardCopy->actor.group(GROUP_KNIFE_TARGET);
    g.start.soloSwitch = false;
    g.start.selectedDifficulty = 1;
  }
  // The running side is left before its state is taken apart. The darts and the copy own actors,
  // so they go before the base class deletes the physics.
  void TearDown() override {
    DartsMinigame &g = dartsGame;
    if (g.current) g.current->leave();
    g.current = nullptr;
    g.darts.clear();
    g.boardCopy.reset();
    g.player.firstOfPair = g.rival.firstOfPair = false;
    g.playerThrown = g.rivalThrown = 0;
    for (auto &noise : modeDarts.swayNoise) noise.reset();
    Mouse.buttons[0] = 0;
    Keyboard.state[27] = 0;
    DartWorld::TearDown();
  }
  // One frame of 0.1 real seconds, the game paused; the left button or Esc pushed in it when
  // asked.
  static void frame(Bool click = false, Bool esc = false) {
    advance(0.1f);
    Mouse.buttons[0] = click ? 2 : 0;
    Keyboard.state[27] = esc ? 2 : 0;
    if (DartsState *s = dartsGame.current) s->update();
    Mouse.buttons[0] = 0;
    Keyboard.state[27] = 0;
  }
  // Starts a game with the first side chosen.
  static void startWith(Int first) {
    DartsMinigame &g = dartsGame;
    g.setState(0);
    g.player.firstOfPair = g.rival.firstOfPair = false;
    g.setState(first);
    (first == 1 ? static_cast<DartsState_Game &>(g.player) : g.rival).firstOfPair = true;
  }
};

// A side that throws where the test aims.
struct ScriptedSide : DartsState_Game {
  Vec from, dir;
  Int thrownCount = 0, score = 0;
  void addScore(Int n) override { score += n; }
  Bool trigger() override { return true; }
  void aim(Vec &o, Vec &d) override { o = from, d = dir; }
  Int dartsThrown() override { return thrownCount; }
  void setDartsThrown(Int n) override { thrownCount = n; }
};

TEST_F(DartsGame, ADartScoresByItsDistanceFromTheBoardCentre) {
  // The values agree with one over the distance, rounded to nearest and capped at 50: 0.0201 gives
  // 49.75 and so 50, 0.0203 gives 49.26 and so 49. The last point ends at 2.0, where 0.5 still
  // rounds up to 1, while 2.01 falls to 0.
  const struct {
    Flt distance;
    Int points;
  } cases[] = {{0, 50}, {0.0201f, 50}, {0.0203f, 49}, {0.1f, 10}, {0.5f, 2}, {2.0f, 1}, {2.01f, 0}};
  for (const auto &c : cases) {
    ScriptedSide side;
    // Thrown straight at the face from one unit away, so the x offset is the distance from the
    // centre.
    side.from = Vec(c.distance, 0, 1);
    side.dir = Vec(0, 0, -1);
    side.throwDart();
    ASSERT_NE(side.currentDart, nullptr);
    EXPECT_EQ(side.currentDart->points, c.points) << c.distance;
    EXPECT_EQ(side.score, c.points) << c.distance;
    EXPECT_TRUE(side.currentDart->hit);
    EXPECT_NEAR(Dist(side.currentDart->target, Vec(c.distance, 0, 0)), 0, 1e-5f);
  }
  EXPECT_EQ(DartsMinigame::points(1.0f), 1);

  // Another object before the board and a throw into nothing score 0.
  GameObject other;
  // This box stands between the thrower and the board, so the ray meets it first and the board
  // behind it does not count.
  other.actor.create(Box(Vec(-0.2f, -0.2f, 0.4f), Vec(0.2f, 0.2f, 0.5f)), 1, nullptr, true).obj(&other);
  ScriptedSide side;
  side.from = Vec(0, 0, 1);
  side.dir = Vec(0, 0, -1);
  side.throwDart();
  EXPECT_EQ(side.currentDart->points, 0);
  EXPECT_FALSE(side.currentDart->hit);
  // Turned away from the board, the ray meets nothing; a dart is still thrown, for no points.
  side.dir = Vec(0, 0, 1);
  side.throwDart();
  EXPECT_EQ(side.currentDart->points, 0);
  EXPECT_FALSE(side.currentDart->hit);
  EXPECT_EQ(side.score, 0);
  // Seven darts from the table and the two misses, though several sides threw them.
  EXPECT_EQ(dartsGame.darts.size(), 9u);
}

TEST(DartsParams, TheDifficultiesWithoutRounds) {
  const struct {
    Int difficulty;
    Flt rivalAccuracy, swayAmplitude, swayFrequency, cameraSwayAmplitude, cameraSwayFrequency;
  } cases[] = {{0, 17, 0.6f, 0.9f, 0.09f, 0.08f}, {1, 21, 0.7f, 1.0f, 0.135f, 0.16f}, {2, 25, 0.8f, 1.1f, 0.18f, 0.24f}};
  for (const auto &c : cases) {
    DartsParams p;
    // Rounds won also shape the record, so both counts are set to zero to leave the difficulty's
    // own values.
    p.setPlayerRounds(0);
    p.setRivalRounds(0);
    p.setDifficulty(c.difficulty);
    EXPECT_FLOAT_EQ(p.rivalAccuracy, c.rivalAccuracy) << c.difficulty;
    EXPECT_FLOAT_EQ(p.swayAmplitude, c.swayAmplitude) << c.difficulty;
    EXPECT_FLOAT_EQ(p.swayFrequency, c.swayFrequency) << c.difficulty;
    EXPECT_FLOAT_EQ(p.cameraSwayAmplitude, c.cameraSwayAmplitude) << c.difficulty;
    EXPECT_FLOAT_EQ(p.cameraSwayFrequency, c.cameraSwayFrequency) << c.difficulty;
  }
  // The records above are local, but this transition belongs to the shared game and is put back
  // for the tests that follow.
  dartsGame.sway = DartsTween();
}

TEST(DartsTween, ZeroDurationTakesTheValueAtOnceAndATransitionRunsOnTheStep) {
  DartsTween t;
  t.start(0.3f, 0);
  EXPECT_EQ(t.value(), 0.3f);
  t.start(0.5f, 0.2f);
  // Starting a timed transition does not move the value; only update does. Half of the 0.2 s then
  // gives 0.4, and a step past the end stops exactly at 0.5.
  EXPECT_EQ(t.value(), 0.3f);
  t.update(0.1f);
  EXPECT_NEAR(t.value(), 0.4f, 1e-6f);
  t.update(0.5f);
  EXPECT_EQ(t.value(), 0.5f);
}

TEST_F(DartsGame, TheRivalsAimsScatterByTheAccuracyOnHardAndWideOnceItIsSpent) {
  DartsState_GameRival &r = dartsGame.rival;
  // Hard without rounds; then four rounds won, which leave no accuracy: the rival throws wide
  // (one unit), not dead centre.
  for (const auto [accuracy, spread, within] : {std::tuple{25.0f, 0.04, 0.002}, std::tuple{0.0f, 1.0, 0.05}}) {
    // The expected spread is one over the accuracy: 25 gives 0.04. An accuracy of 0 has no such
    // quotient and takes a spread of 1.
    r.accuracy = accuracy;
    // A fixed seed repeats the same aims on every run, so the tolerances cannot fail by chance.
    Random.seed(UID(1, 2, 3, 4));
    const Int n = 10000;
    Dbl sum[2] = {}, squares[2] = {};
    for (Int i = 0; i < n; ++i) {
      Vec o, d;
      r.aim(o, d);
      // The throws start just before the board's face and scatter in x and y, which is why only
      // those two are measured.
      EXPECT_NEAR(o.z, 0.05f, 1e-6f);
      ASSERT_NEAR(d.length(), 1, 1e-4f);
      const Dbl v[2] = {o.x, o.y};
      for (Int k = 0; k < 2; ++k) sum[k] += v[k], squares[k] += v[k] * v[k];
    }
    for (Int k = 0; k < 2; ++k) {
      // Standard deviation from the running sums: the root of the mean square less the squared
      // mean.
      const Dbl mean = sum[k] / n;
      EXPECT_NEAR(std::sqrt(squares[k] / n - mean * mean), spread, within) << accuracy << " " << k;
    }
  }
}

TEST_F(DartsGame, VersusAlternatesDartByDartAndTheRoundSummaryRecordsWhoStartsNext) {
  DartsMinigame &g = dartsGame;
  startWith(1);
  std::string order;
  Int thrown = 0;
  // The 400 frames, 40 s on the test's clock, bound the loop in case the round does not end.
  for (Int i = 0; i < 400 && g.current != &g.roundSummary; ++i) {
    // Clicks only while the player has the turn; the rival throws on its own after its delay.
    frame(g.current == &g.player);
    // A letter is added only when the total rises, so the reset to zero at the round's end adds
    // none. The turn has not passed yet in the frame of a throw, so the current side is the one
    // that threw.
    if (g.playerThrown + g.rivalThrown > thrown) {
      thrown = g.playerThrown + g.rivalThrown;
      order += g.current == &g.player ? "P" : "R";
    }
  }
  EXPECT_EQ(order, "PRPRPR");
  EXPECT_EQ(g.current, &g.roundSummary);
  EXPECT_TRUE(g.roundSummary.playerStartsNext);
  EXPECT_EQ(g.playerThrown, 0);
}

TEST_F(DartsGame, SoloNeverPassesToTheRivalAndAFourthTriggerThrowsNothing) {
  DartsMinigame &g = dartsGame;
  // With the solo switch on, state 0 goes straight to the player.
  g.start.soloSwitch = true;
  g.setState(0);
  ASSERT_EQ(g.current, &g.player);
  EXPECT_TRUE(g.solo);
  Int most = 0;
  for (Int i = 0; i < 400 && g.current == &g.player; ++i) {
    // The trigger is pushed in every frame, so only the game's own limit can stop the player at
    // three darts.
    frame(true);
    // The highest count is kept on the way, because the counter goes back to zero when the round
    // ends.
    most = Max(most, g.playerThrown);
    EXPECT_EQ(g.rivalThrown, 0);
  }
  EXPECT_EQ(most, 3);
  EXPECT_EQ(g.darts.size(), 3u);
  ASSERT_EQ(g.current, &g.roundSummary);
  String expected(u"You: ");
  expected += modeDarts.playerScores[0];
  EXPECT_EQ(g.roundSummary.text.text, expected);
}

// The game stands paused around the board: the rival's thought runs in real seconds.
TEST_F(DartsGame, TheRivalThrowsHalfARealSecondAfterItMayThoughTheGameIsPaused) {
  DartsMinigame &g = dartsGame;
  startWith(2);
  // Four frames are 0.4 s, still short of the half second. The fifth falls on the limit itself and
  // is not checked; after the sixth, at 0.6 s, the dart must be thrown.
  for (Int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(g.rivalThrown, 0);
  frame();
  frame();
  EXPECT_EQ(g.rivalThrown, 1);
}

TEST_F(DartsGame, TheGiveUpPromptStopsThrowsAndTheDelayAndRestoresTheCursor) {
  DartsMinigame &g = dartsGame;
  g.start.soloSwitch = true;
  g.setState(0);
  frame(true);
  ASSERT_EQ(g.playerThrown, 1);
  while (g.player.currentDart->flying) frame();
  // Taken after the dart has landed, so any later change in the timer could only come from time
  // passing behind the prompt.
  const Flt delay = g.player.delayTimer;
  // The cursor starts hidden, so the test can tell showing it for the prompt from putting it back
  // afterwards.
  Mouse.visible = false;
  frame(false, true);
  EXPECT_TRUE(g.player.promptOpen);
  EXPECT_EQ(g.player.promptText.text, String(u"Do you want to give up?"));
  EXPECT_TRUE(Mouse.visible);
  // A full second of clicks with the prompt open must neither throw a dart nor run the delay down.
  for (Int i = 0; i < 10; ++i) frame(true);
  EXPECT_EQ(g.playerThrown, 1);
  EXPECT_EQ(g.player.delayTimer, delay);
  // A second Esc closes the prompt again without giving up.
  frame(false, true);
  EXPECT_FALSE(g.player.promptOpen);
  EXPECT_FALSE(Mouse.visible);
}
}  // namespace
