// The shared fixture tavern: painted rooms with their doors, seats linked to tables, and a guest
// that walks over the path world to where its action leads.
#include <gtest/gtest.h>

#include "game/ai/action.h"
#include "game/characters/portal.h"
#include "game/objects/door.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/room.h"
#include "support/fixture_tavern.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;

// Walks to its target and finishes there.
class WalkThere : public ActionBase {
 public:
  WalkThere() { walksToTarget = 1; }
  Bool perform(Action &) const override { return true; }
  Bool finish(Action &) const override {
    ++finishes;
    return true;
  }
  mutable int finishes = 0;
};

TEST(FixtureTavern, RoomsDoorsAndSeatsStandWhereTheTestPutsThem) {
  FixtureTavern tavern;
  Room &hall = tavern.room(0, 2, 2, 6, 6);  // nine cells, x and z in [1, 7)
  EXPECT_EQ(hall.area(), 9);
  EXPECT_EQ(roomIdAt(Vec(4, 0, 4)), hall.id);
  EXPECT_EQ(roomIdAt(Vec(8, 0, 4)), -1);
  EXPECT_FALSE(hall.hasDoor());
  tavern.door(CellKey(6, 0, 4), CellKey(8, 0, 4));
  EXPECT_TRUE(hall.hasDoor());

  GameObject &table = tavern.table(Vec(4, 0, 4));
  SlotSeat &seat = tavern.chair(table, Vec(4, 0, 5));
  EXPECT_EQ(seat.owner->table, &table);
  EXPECT_EQ(seat.roomId(), hall.id);
  EXPECT_EQ(ObjectGroups::count(String(u"seats")), 1);
  EXPECT_EQ(ObjectGroups::count(String(u"tables")), 1);

  Guest &g = tavern.guest(Vec(10, 0, 4));
  EXPECT_EQ(g.roomId(), -1);
  FixtureTavern::place(g, Vec(3, 0, 3));
  EXPECT_EQ(g.roomId(), hall.id);
}

TEST(FixtureTavern, AGuestWalksOverThePathWorldToItsTarget) {
  FixtureTavern tavern;
  tavern.buildPaths();
  ASSERT_TRUE(tavern.pathsBuilt());
  Portal &exit = tavern.portal(Vec(20, 0, 20), true);
  Guest &g = tavern.guest(Vec(4, 0, 4));
  WalkThere kind;
  Action &a = g.ai.pushAction();
  a.setup(kind, g);
  a.setTarget(&exit);
  ASSERT_TRUE(a.start(false));
  // About 23 units at 1.4 a second take some 165 frames of 0.1 s.
  const Int frames = tavern.runUntilIdle(g, 400);
  EXPECT_LT(frames, 400);
  EXPECT_GT(frames, 100);
  EXPECT_EQ(kind.finishes, 1);
  EXPECT_LT(Dist(static_cast<const TulObject &>(g).pos(), exit.position), 1.0f);
}
}  // namespace
