// The characters' paths into a room built by the player: from the road they go in by the door, not
// through a wall.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/memc.h"
#include "engine/math/vec.h"
#include "game/base/path_manager.h"
#include "game/objects/door.h"
#include "support/play_session.h"
#include "game/play/built_room.h"

namespace {
using namespace Ko;

TEST(GuestPath, PathsFromTheRoadIntoABuiltRoomGoThroughItsDoor) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  ASSERT_TRUE(game.steps(BuiltRoom::Steps()));
  ASSERT_TRUE(game.until([] { return !pathManager.rebuilding() && !pathManager.areaPathsDirty; }, 2000));
  ASSERT_EQ(Doors.count(), 1);
  const Vec door = Doors[0].pos();
  ASSERT_NEAR(door.z, 1, 0.01);

  // From the road to points across the room: each path reaches its point, and wherever it meets
  // the front wall's line it does so in the door's opening, which is a metre wide.
  const Vec starts[] = {Vec(-6, 0, -3), Vec(0, 0, -4)}, ends[] = {Vec(-6, 0, 5), Vec(-8, 0, 8), Vec(0, 0, 3)};
  for (const Vec &from : starts)
    for (const Vec &to : ends) {
      Memc<Vec> points;
      ASSERT_TRUE(pathManager.findPath(from, to, points)) << from.x << " " << from.z << " to " << to.x << " " << to.z;
      ASSERT_GE(points.count(), 2);
      EXPECT_LT(Dist2(points.last(), to), 0.3f * 0.3f) << to.x << " " << to.z;
      int crossings = 0;
      for (Int i = 1; i < points.count(); ++i) {
        const Vec &p = points[i - 1], &q = points[i];
        if ((p.z - door.z) * (q.z - door.z) > 0 || p.z == q.z) continue;
        const Flt x = p.x + (door.z - p.z) / (q.z - p.z) * (q.x - p.x);
        ++crossings;
        EXPECT_LT(Abs(x - door.x), 0.5f) << "the path to " << to.x << " " << to.z << " meets the wall at x " << x;
      }
      EXPECT_GE(crossings, 1);
    }
}
}  // namespace
