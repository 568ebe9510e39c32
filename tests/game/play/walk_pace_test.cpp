// A walk of about 12 m into a built room, through its door, at the game's three speeds, on the
// driver's clock at 60 frames a second and at the 20 of a slow machine: a faster game and fewer
// frames take longer steps (up to a fifth of a second here), and the walk must take the same game
// time however long its steps are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/memc.h"
#include "engine/math/vec.h"
#include "game/base/game_clock.h"
#include "game/base/path_manager.h"
#include "game/characters/character.h"
#include "game/play/built_room.h"
#include "support/play_session.h"

namespace {
using namespace Ko;

TEST(WalkPace, AWalkTakesTheSameGameTimeAtEverySpeed) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  std::string error;
  ASSERT_TRUE(game.steps(BuiltRoom::Steps() + "draw 10\nscript CreateWorker('laborer1', 1)\nframes 2\n", &error)) << error;
  ASSERT_TRUE(game.until([] { return !pathManager.rebuilding() && !pathManager.areaPathsDirty; }, 2000));
  ASSERT_GT(Workers.count(), 0);
  Worker &walker = Workers.last();
  // Nothing but the test moves him.
  walker.ai.customAI = 1;
  walker.ai.cancelAllActions(true);

  // From the road, through the door at (-4, 1), to the room's far side: a bend at the door.
  const Vec from(-10, 0, -2.5f), to(-6, 0, 6.5f);
  Memc<Vec> way;
  ASSERT_TRUE(pathManager.findPath(from, to, way));
  ASSERT_GE(way.count(), 3);
  Flt length = 0;
  for (Int i = 1; i < way.count(); ++i) length += Dist(way[i - 1], way[i]);
  EXPECT_NEAR(length, 12, 1.5f);

  struct Walk {
    int speed, rate;  // the game's speed, the driver's frames a second
    double seconds = -1;  // game time at the base speed
  } walks[] = {{1, 60}, {2, 60}, {4, 60}, {1, 20}, {2, 20}, {4, 20}};
  for (Walk &w : walks) {
    SCOPED_TRACE(w.speed);
    SCOPED_TRACE(w.rate);
    ASSERT_TRUE(game.steps("clock " + std::to_string(w.rate) + "\nscript GameSpeed(" + std::to_string(w.speed) + ")\n", &error)) << error;
    walker.stopMove();
    walker.pos(from);
    ASSERT_TRUE(game.frames(30));
    ASSERT_LT(Dist(walker.pos(), from), 0.3f);
    const Dbl start = gameClock.timeUnits;
    ASSERT_TRUE(walker.moveTo(to));
    ASSERT_TRUE(game.until([&] { return walker.moveState == MOVE_IDLE; }, 20000));
    w.seconds = gameClock.timeUnits - start;
    EXPECT_LT(Dist(walker.pos(), to), 0.5f);
  }
  double slowest = 0, fastest = 1e9;
  for (const Walk &w : walks) {
    std::printf("a walk of %.2f m at speed %d, %d frames a second: %.3f game seconds\n", double(length), w.speed, w.rate, w.seconds);
    slowest = std::max(slowest, w.seconds);
    fastest = std::min(fastest, w.seconds);
  }
  EXPECT_LT(slowest, fastest * 1.02);
}
}  // namespace
