// The building grid: where a tile may go, the walls and pillars that follow the tiles, the
// refunds of removal and the two flood repaints with their costs.
#include <gtest/gtest.h>

#include "game/objects/building.h"
#include "tool_mode_fixture.h"

namespace ToolModeTest {
namespace {

class Grid : public ToolWorld {
 protected:
  void SetUp() override {
    ToolWorld::SetUp();
    enterMode(4);
  }
  // A tile of the room at the cell (the current room when none is given), starting no stroke.
  static Bool paint(Int x, Int z, Int room = -1) {
    Mode_build &b = modeBuild;
    if (room != -1 && room != b.roomId) {
      b.roomId = room;
      b.stroke = false;
    }
    b.placeFloorTile(Vec(Flt(x), 0, Flt(z)));
    return b.placedThisFrame && FloorTiles.contains(CellKey(x, 2 * tavernState.viewedStorey, z));
  }
  static Bool WallAt(Int x, Int z, Int y = 0) { return Walls.contains(CellKey(x, y, z)); }
  static Bool PillarAt(Int x, Int z) { return Pillars.contains(CellKey(x, 0, z)); }
};

TEST_F(Grid, AStrokesFirstTileGoesOnAnyOwnedLandAndLaterOnesOnlyBesideTheRoom) {
  tavernState.setLandRect(0, 20, 20, 1, 1);  // the cell at (8, 8) is not owned
  struct Case {
    Int x, z;
    Bool stroke, placed;
    const char *why;
  } cases[] = {
      {8, 8, false, false, "unowned land"},
      {40, 0, false, false, "outside the bounds"},
      {-10, 6, false, true, "the first tile of a stroke, anywhere"},
      {-6, 6, true, false, "not beside the room"},
      {-8, 6, true, true, "beside the room"},
      {-8, 4, true, true, "beside the room again"},
      {-8, 4, true, false, "a tile already there"},
  };
  for (const Case &c : cases) {
    modeBuild.stroke = c.stroke;
    EXPECT_EQ(paint(c.x, c.z), c.placed) << c.why;
  }
  EXPECT_EQ(Rooms.find(modeBuild.roomId)->cells.count(), 3);
  EXPECT_EQ(tavernState.gold, 100000 - 3 * 500);
  EXPECT_EQ(Cost(4), 1500);
}

TEST_F(Grid, AnUpperStoreyNeedsATileBelowAndFreeBuildingSkipsLandAndGold) {
  tavernState.viewedStorey = 1;
  EXPECT_FALSE(paint(0, 0));
  tavernState.viewedStorey = 0;
  ASSERT_TRUE(paint(0, 0));
  tavernState.viewedStorey = 1;
  modeBuild.stroke = false;
  EXPECT_TRUE(paint(0, 0));
  EXPECT_TRUE(WallAt(0, 1, 2));

  tavernState.viewedStorey = 0;
  tavernState.setLandRect(0, 0, 0, LandGridSize, LandGridSize);
  tavernState.gold = 0;
  modeBuild.freeBuild = true;
  modeBuild.stroke = false;
  EXPECT_TRUE(paint(20, 20));
  EXPECT_TRUE(FloorTiles.find(CellKey(20, 0, 20))->freeBuilt);
  EXPECT_EQ(tavernState.gold, 0);
}

TEST_F(Grid, WithoutGoldNothingIsPlacedAndTheRefusalShowsOnlyInThePushFrame) {
  tavernState.gold = 499;
  EXPECT_FALSE(paint(0, 0));
  EXPECT_TRUE(floated.empty());
  langTexts.set(String(u"basic.notEnoughGold"), String(u"No gold"), false);
  push(MOUSE_LEFT);
  EXPECT_FALSE(paint(0, 0));
  ASSERT_EQ(floated.size(), 1u);
  EXPECT_EQ(floated[0].text, "No gold");
  EXPECT_TRUE(floated[0].atMouse);
  EXPECT_EQ(tavernState.gold, 499);
  EXPECT_FALSE(Walls.count());
}

TEST_F(Grid, ATileWithOneAboveOrUnderAGameObjectStaysAndTheBlockerIsReturned) {
  ASSERT_TRUE(paint(0, 0));
  ASSERT_TRUE(paint(2, 0));
  tavernState.viewedStorey = 1;
  modeBuild.stroke = false;
  ASSERT_TRUE(paint(0, 0));
  tavernState.viewedStorey = 0;
  EXPECT_EQ(modeBuild.removeFloorTile(Vec(0, 0, 0)), FloorTiles.find(CellKey(0, 2, 0)));
  EXPECT_TRUE(FloorTiles.contains(CellKey(0, 0, 0)));

  GameObject &crate = furniture(Vec(2, 0.5f, 0));
  EXPECT_EQ(modeBuild.removeFloorTile(Vec(2.3f, 0, 0.4f)), &crate);
  EXPECT_TRUE(FloorTiles.contains(CellKey(2, 0, 0)));
  EXPECT_EQ(modeBuild.removeFloorTile(Vec(10, 0, 10)), nullptr);  // no tile there
  EXPECT_EQ(tavernState.gold, 100000 - 3 * 500);
}

TEST_F(Grid, WallsStandBetweenRoomsAndTowardsEmptyCellsButNotInsideARoom) {
  ASSERT_TRUE(paint(0, 0));
  for (const CellKey &edge : {CellKey(0, 0, 1), CellKey(0, 0, -1), CellKey(1, 0, 0), CellKey(-1, 0, 0)})
    EXPECT_TRUE(Walls.contains(edge));
  EXPECT_EQ(Walls.find(CellKey(0, 0, 1))->orientation, 1);
  EXPECT_EQ(Walls.find(CellKey(1, 0, 0))->orientation, 0);
  ASSERT_TRUE(paint(2, 0));
  EXPECT_FALSE(WallAt(1, 0));
  EXPECT_EQ(Walls.count(), 6);
  EXPECT_EQ(Rooms.count(), 1);
  // A tile of another room beside the first keeps the wall between them.
  ASSERT_TRUE(paint(0, 2, newRoomId()));
  EXPECT_TRUE(WallAt(0, 1));
  EXPECT_EQ(Rooms.count(), 2);
  EXPECT_EQ(Walls.count(), 9);
}

TEST_F(Grid, AWallThatGoesTakesItsDoorOutOfTheDoorMapAndTheRoomsLists) {
  ASSERT_TRUE(paint(0, 0));
  Wall &wall = *Walls.find(CellKey(0, 0, 1));
  const Int id = nextDoorId();
  Doors(id)->id = id;
  wall.doorId = id;
  wall.kind = WALL_DOOR_FRAME;
  Rooms.find(modeBuild.roomId)->doors.add(id);
  ASSERT_TRUE(paint(0, 2));  // the same room: the wall between goes
  EXPECT_FALSE(Walls.contains(CellKey(0, 0, 1)));
  EXPECT_EQ(Doors.find(id), nullptr);
  EXPECT_EQ(Rooms.find(modeBuild.roomId)->doors.count(), 0);
}

TEST_F(Grid, RemovalWallsTheEdgesTowardsRemainingTilesAndClearsThoseTowardsEmptyCells) {
  ASSERT_TRUE(paint(0, 0));
  ASSERT_TRUE(paint(2, 0));
  ASSERT_TRUE(paint(4, 0));
  EXPECT_EQ(modeBuild.removeFloorTile(Vec(2, 0, 0)), nullptr);
  EXPECT_FALSE(FloorTiles.contains(CellKey(2, 0, 0)));
  EXPECT_FALSE(Ceilings.contains(CellKey(2, 0, 0)));
  EXPECT_TRUE(WallAt(1, 0));
  EXPECT_TRUE(WallAt(3, 0));
  EXPECT_FALSE(WallAt(2, 1));
  EXPECT_FALSE(WallAt(2, -1));
  EXPECT_EQ(Walls.count(), 8);
  EXPECT_EQ(Rooms.find(modeBuild.roomId)->cells.count(), 2);
  // The last tile gone, the room goes with it.
  modeBuild.removeFloorTile(Vec(0, 0, 0));
  modeBuild.removeFloorTile(Vec(4, 0, 0));
  EXPECT_EQ(Walls.count(), 0);
  EXPECT_EQ(Rooms.count(), 0);
}

TEST_F(Grid, PillarsStandWhereThreeWallsMeetOrTwoTurnButNotAlongAStraightRun) {
  ASSERT_TRUE(paint(0, 0));
  ASSERT_TRUE(paint(2, 0));
  // Each outer corner is an L; the middle of the long sides is a straight run.
  for (Int x : {-1, 3})
    for (Int z : {-1, 1}) EXPECT_TRUE(PillarAt(x, z)) << x << "," << z;
  EXPECT_FALSE(PillarAt(1, 1));
  EXPECT_FALSE(PillarAt(1, -1));
  // A tile of another room above the middle makes a T there.
  ASSERT_TRUE(paint(2, 2, newRoomId()));
  EXPECT_TRUE(PillarAt(1, 1));
  EXPECT_FALSE(PillarAt(1, -1));
  EXPECT_EQ(Pillars.count(), 7);
}

TEST_F(Grid, AFreeBuiltTileRefundsNothingAndAnotherTheTileCostAtRemoval) {
  ASSERT_TRUE(paint(0, 0));
  modeBuild.freeBuild = true;
  ASSERT_TRUE(paint(2, 0));
  modeBuild.freeBuild = false;
  const Int paid = tavernState.gold;
  tavernState.tileCost = 450;
  floated.clear();
  modeBuild.removeFloorTile(Vec(2, 0, 0));
  EXPECT_EQ(tavernState.gold, paid);
  EXPECT_TRUE(floated.empty());
  modeBuild.removeFloorTile(Vec(0, 0, 0));
  EXPECT_EQ(tavernState.gold, paid + 450);
  EXPECT_EQ(Income(7), 450);
  ASSERT_EQ(Texts(), std::vector<std::string>{"+450"});
}

TEST_F(Grid, AFloorFloodStopsAtOtherRoomsAndAtTilesOfTheStyleAlready) {
  const Int first = modeBuild.roomId;
  for (Int x : {0, 2, 4, 6}) ASSERT_TRUE(paint(x, 0));
  ASSERT_TRUE(paint(0, 2, newRoomId()));
  FloorTiles.find(CellKey(4, 0, 0))->floorStyle = 3;  // already painted: the run ends there
  modeBuild.roomId = first;
  modeBuild.style = 3;
  const Int before = tavernState.gold;
  floated.clear();
  modeBuild.repaintFloorRoom(CellKey(0, 0, 0));
  EXPECT_EQ(FloorTiles.find(CellKey(0, 0, 0))->floorStyle, 3);
  EXPECT_EQ(FloorTiles.find(CellKey(2, 0, 0))->floorStyle, 3);
  EXPECT_NE(FloorTiles.find(CellKey(6, 0, 0))->floorStyle, 3);
  EXPECT_NE(FloorTiles.find(CellKey(0, 0, 2))->floorStyle, 3);
  EXPECT_EQ(tavernState.gold, before - 30);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"-15", "-15"}));

  modeBuild.freeBuild = true;
  modeBuild.style = 1;
  modeBuild.repaintFloorRoom(CellKey(6, 0, 0));
  EXPECT_EQ(FloorTiles.find(CellKey(6, 0, 0))->floorStyle, 1);
  EXPECT_EQ(tavernState.gold, before - 30);
}

TEST_F(Grid, AWallRunOverARoomsInnerFaceCostsFifteenPerChangedFace) {
  // A room of 2 x 2 tiles: eight wall faces inside.
  for (Int x : {0, 2})
    for (Int z : {0, 2}) ASSERT_TRUE(paint(x, z));
  ASSERT_EQ(Walls.count(), 8);
  const String stone = paintingCatalogue[1].name;
  // The side of the wall at (0, 0, -1) that faces the room's inside (+z) is its first side.
  const Int before = tavernState.gold;
  modeBuild.repaintWallRun(CellKey(0, 0, -1), 1, stone);
  Int changed = 0;
  for (Int i = 0; i < Walls.count(); ++i) changed += Equal(Walls[i].side1.name, stone, true) + Equal(Walls[i].side2.name, stone, true);
  EXPECT_EQ(changed, 8);
  EXPECT_EQ(tavernState.gold, before - 15 * 8);
  // Once painted, the same run changes and costs nothing.
  modeBuild.repaintWallRun(CellKey(2, 0, -1), 1, stone);
  EXPECT_EQ(tavernState.gold, before - 15 * 8);
}

}  // namespace
}  // namespace ToolModeTest
