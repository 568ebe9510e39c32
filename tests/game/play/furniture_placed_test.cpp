// Furniture placed in a sandbox game on the real start-up, by the game's own placing function:
// each piece stands where it was put, a chair before a table is linked to it, and the seat search
// finds the chair's seat at the table.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/string.h"
#include "game/ai/actions/guest_visit_actions.h"
#include "game/objects/game_object.h"
#include "game/objects/overlap.h"
#include "game/objects/slots.h"
#include "game/tavern/storage.h"
#include "support/play_session.h"

namespace {
using namespace Ko;

GameObject *Placed(const Char *name) {
  for (Int i = 0; i < GameObjects.count(); ++i)
    if (Equal(GameObjects[i].name(), String(name))) return &GameObjects[i];
  return nullptr;
}

// Every room will do: where the room is is not what this looks at.
Bool AnyRoom(Int, Int) { return true; }

TEST(FurniturePlaced, AChairAndATableStandWherePlacedAndTheSeatSearchFindsTheSeat) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  // The table is 1.1 deep and the chair 0.5: on the half-unit grid the chair stands a whole unit
  // from the table's middle, clear of its edge, and faces it. As a player does, the chair comes
  // after the table stands.
  std::string error;
  ASSERT_TRUE(game.steps("script FurnitureCreate('table', 6, 0, -6)\nframes 2\nscript FurnitureCreate('nChair1', 6, 0, -7)\n"
                         "script FurnitureCreate('stove1', 10, 0, -6)\nframes 2\n",
                         &error))
      << error;
  GameObject *table = Placed(u"table"), *chair = Placed(u"nChair1"), *stove = Placed(u"stove1");
  ASSERT_TRUE(table && chair && stove);

  struct Where {
    GameObject *object;
    Vec at;
  } placed[] = {{table, Vec(6, 0, -6)}, {chair, Vec(6, 0, -7)}, {stove, Vec(10, 0, -6)}};
  for (const Where &w : placed) {
    SCOPED_TRACE(std::string(String8(w.object->name())()));
    EXPECT_LT(Dist(w.object->pos(), w.at), 0.01f);
    EXPECT_LT(Dist(w.object->matrix().pos, w.at), 0.01f);
  }

  // The table is found where it stands; it has its four places on its top, and the chair's seat
  // on its seat is linked to the table's nearest place.
  EXPECT_EQ(findObjectInSphere(Vec(6, 0.4f, -6), nullptr, String(u"tables"), 0.1f), table);
  EXPECT_EQ(findObjectInSphere(Vec(6, 0.0f, -6.4f), nullptr, String(u"tables"), 0.1f), table);
  ASSERT_EQ(table->tableSpots.count(), 4);
  ASSERT_EQ(chair->seats.count(), 1);
  // Linked when it was put down before the standing table, and again when asked.
  EXPECT_EQ(chair->table, table);
  EXPECT_EQ(chair->linkSeats(), table);
  EXPECT_EQ(chair->table, table);
  SlotSeat &seat = chair->seats[0];
  EXPECT_EQ(seat.seatKind, SEAT_AT_TABLE);
  const Vec on = seat.pos();
  EXPECT_NEAR(on.x, 6, 0.01f);
  EXPECT_NEAR(on.z, -7, 0.01f);
  EXPECT_NEAR(on.y, 0.48f, 0.01f);
  ASSERT_NE(seat.tableSpot, nullptr);
  EXPECT_LT(seat.tableSpot->worldPos.z, -6);  // the place on the chair's side

  const Memc<SlotSeat *> free = freeSeats(SEAT_AT_TABLE, u"tables", AnyRoom, 0);
  Bool found = false;
  for (Int i = 0; i < free.count(); ++i) found |= free[i] == &seat;
  EXPECT_TRUE(found);

  // The stove's worker stands in front of it, on the floor.
  ASSERT_EQ(stove->actionPoints.count(), 1);
  const Vec work = static_cast<const GameObject &>(*stove).pos();
  EXPECT_GT(work.z, -6 + 0.45f);
  EXPECT_NEAR(work.x, 10, 0.01f);
}
}  // namespace

namespace {
// A well the player buys is where the water comes from: the dishwasher's water is fetched from
// its store as any store's goods are, so that the mugs get washed.
TEST(FurniturePlaced, AWellIsAStoreOfWaterThatWorkersFetchFrom) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.toMenu());
  ASSERT_TRUE(game.startSandbox());
  std::string error;
  ASSERT_TRUE(game.steps("script FurnitureCreate('well', 6, 0, -8)\nframes 2\n", &error)) << error;
  GameObject *well = Placed(u"well");
  ASSERT_TRUE(well);
  EXPECT_TRUE(isInLowerPriorityStorage(String(u"water"), 5));
  EXPECT_EQ(findStorageFor(Vec(6, 0, -5), String(u"water"), 5, true, false), well);
}
}  // namespace
