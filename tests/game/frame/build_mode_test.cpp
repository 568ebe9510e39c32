// The build mode's tools driven frame by frame through the mouse over the world: rooms, doors,
// windows, floors, stairs and what entering and leaving the mode do.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "game/objects/building.h"
#include "game/script/script_functions.h"
#include "tool_mode_fixture.h"

namespace ToolModeTest {
namespace {

// Each test starts in mode 4 with 100000 gold and tiles at 500 each, so the gold checks subtract
// from that sum. Cells lie 2 apart on even coordinates and walls on the odd ones between them: the
// edge (0, 0, 1) parts the cells at z 0 and z 2.
class Building : public ToolWorld {
 protected:
  void SetUp() override {
    ToolWorld::SetUp();
    D.viewRange(100);
    enterMode(4);
  }
  // A room of the tiles along x from 0 to the last x, at z 0.
  static void room(Int lastX) {
    // Ending the stroke lets the first tile go down without a neighbour; each later one touches
    // the tile before it. The floated texts are dropped afterwards, so a test sees just those of
    // its own tool.
    modeBuild.stroke = false;
    for (Int x = 0; x <= lastX; x += 2) modeBuild.placeFloorTile(Vec(Flt(x), 0, 0));
    floated.clear();
  }
  // A left release over the point with the tool and style.
  static void releaseAt(const Vec &at, Int tool, Int style = 0) {
    modeBuild.tool = tool;
    modeBuild.style = style;
    clickAt(at);
  }
  // The edge must hold a wall: the result of find is dereferenced unchecked, so a test builds its
  // room first.
  static Wall &WallAt(const CellKey &edge) { return *Walls.find(edge); }
};

TEST_F(Building, SpaceReturnsToPlayAndStartsAStoppedClock) {
  currentMode = &modeBuild;
  stopGame();
  keys({KEY_SPACE});
  frame();
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_EQ(gameClock.speed, 1);
  EXPECT_EQ(Time.speed(), 1);
  EXPECT_EQ(pathRebuildPending, 1);  // the build mode was left

  // A running clock is left at its speed.
  PlayTest::ReleaseAll();
  // The first Space left the mode, so it has to be entered again. Speed 2 tells a clock left alone
  // from one that was restarted, which would read 1.
  enterMode(4);
  gameClock.speed = 1;
  Time.setSpeed(2);
  keys({KEY_SPACE});
  frame();
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_EQ(Time.speed(), 2);
  // Time is shared by the whole program, so the speed goes back to 1 for the tests that follow.
  Time.setSpeed(1);
}

TEST_F(Building, ARightClickStartsARoomOnlyWithinItsTimeAndTheStairsCancelWithinHalfASecond) {
  struct Case {
    // 24 frames are too many for tool 1 yet still cancel the stairs of tool 8, so each tool has a
    // limit of its own.
    Int tool, frames;
    Bool counts;
  } cases[] = {{1, 12, true}, {1, 24, false}, {8, 24, true}, {8, 33, false}};
  for (const Case &c : cases) {
    modeBuild.tool = c.tool;
    // Both flags are raised before each case, so that one found cleared was cleared by this click.
    modeBuild.holdingStairs = true;
    modeBuild.stroke = true;
    const Int room = modeBuild.roomId;
    aim(Vec(50, 0, 50));
    push(MOUSE_RIGHT);
    frame();
    clock.frames(c.frames);
    release(MOUSE_RIGHT);
    frame();
    if (c.tool == 1) {
      EXPECT_EQ(modeBuild.roomId != room, c.counts) << c.frames;
      EXPECT_EQ(!modeBuild.stroke, c.counts) << c.frames;
    } else {
      EXPECT_EQ(!modeBuild.holdingStairs, c.counts) << c.frames;
    }
  }
}

TEST_F(Building, ARectangleDragPricesOnlyNewCellsAndPlacesThemInXMajorOrderUntilTheGoldEnds) {
  // The drag from (0.5, 0.5) to (2.5, 2.5) covers the cells 0 and 2 on both axes. This tile fills
  // (2, 2), which leaves three to pay for.
  modeBuild.placeFloorTile(Vec(2, 0, 2));
  keys({KEY_LSHIFT});
  aim(Vec(0.5f, 0, 0.5f));
  push(MOUSE_LEFT);
  frame();
  keys({KEY_LSHIFT});
  aim(Vec(2.5f, 0, 2.5f));
  frame();
  EXPECT_TRUE(modeBuild.rectDragging);
  EXPECT_EQ(modeBuild.rectangleNewCells(), 3);  // four cells, one of them built

  // Gold for two of the three: the first two of x-major order are placed.
  tavernState.gold = 1000;
  // A new room with no stroke begun may start at (0, 0) without touching a tile of its own. At 500
  // a tile, 1000 gold pays for (0, 0) and (0, 2), and (2, 0) finds the purse empty.
  modeBuild.roomId = newRoomId();
  modeBuild.stroke = false;
  keys({KEY_LSHIFT});
  release(MOUSE_LEFT);
  frame();
  EXPECT_FALSE(modeBuild.rectDragging);
  EXPECT_TRUE(FloorTiles.contains(CellKey(0, 0, 0)));
  EXPECT_TRUE(FloorTiles.contains(CellKey(0, 0, 2)));
  EXPECT_FALSE(FloorTiles.contains(CellKey(2, 0, 0)));
  EXPECT_EQ(tavernState.gold, 0);
}

TEST_F(Building, AltWithDoorsOverAPlainWallDoesNothingButWithWindowsInstallsOne) {
  room(2);
  const CellKey edge(0, 0, 1);
  keys({KEY_LALT});
  releaseAt(edge.pos(), 2);
  EXPECT_EQ(WallAt(edge).kind, WALL_PLAIN);
  EXPECT_EQ(Doors.count(), 0);
  keys({KEY_LALT});
  releaseAt(edge.pos(), 3, 4);
  EXPECT_EQ(WallAt(edge).kind, WALL_WINDOW);
  // Two tiles at 500 and one window at 50; the Alt click with the door tool cost nothing.
  EXPECT_EQ(tavernState.gold, 100000 - 1000 - 50);
  EXPECT_EQ(Cost(4), 1000 + 50);
  EXPECT_TRUE(floated.empty());  // a new window floats nothing
}

TEST_F(Building, NoDoorGoesIntoAWindowsWallNorAWindowIntoADoorsWall) {
  room(2);
  const CellKey window(0, 0, 1), door(2, 0, 1);
  releaseAt(window.pos(), 3);
  releaseAt(door.pos(), 2, 5);
  ASSERT_EQ(WallAt(door).kind, WALL_DOOR_FRAME);
  // Read after both installations, so the two refused clicks must leave the gold exactly here.
  const Int gold = tavernState.gold;
  releaseAt(window.pos(), 2);
  releaseAt(door.pos(), 3);
  EXPECT_EQ(WallAt(window).kind, WALL_WINDOW);
  EXPECT_EQ(WallAt(door).kind, WALL_DOOR_FRAME);
  EXPECT_EQ(Doors.count(), 1);
  EXPECT_EQ(tavernState.gold, gold);
}

TEST_F(Building, ADoorJoinsTheRoomsBesideItAndOnlyItsRestyleFloatsTheCost) {
  room(0);
  const Int inner = modeBuild.roomId;
  // The second tile needs another room id: within one room the wall between the tiles would go,
  // and there would be nothing to hang the door in.
  modeBuild.roomId = newRoomId();
  modeBuild.stroke = false;
  modeBuild.placeFloorTile(Vec(0, 0, 2));
  floated.clear();
  const CellKey edge(0, 0, 1);
  releaseAt(edge.pos(), 2, 3);
  ASSERT_EQ(WallAt(edge).kind, WALL_DOOR_FRAME);
  const Int id = WallAt(edge).doorId;
  ASSERT_NE(Doors.find(id), nullptr);
  EXPECT_EQ(Rooms.find(inner)->doors.count(), 1);
  EXPECT_EQ(Rooms.find(modeBuild.roomId)->doors[0], id);
  EXPECT_EQ(pathManager.areaPathsDirty, 1);
  EXPECT_TRUE(floated.empty());

  releaseAt(edge.pos(), 2, 7);
  EXPECT_EQ(Texts(), std::vector<std::string>{"-100"});
  EXPECT_EQ(Doors.count(), 1);
  // The door cost 100 when installed and 100 again when restyled, though only the second charge
  // was floated.
  EXPECT_EQ(tavernState.gold, 100000 - 1000 - 200);

  keys({KEY_LALT});
  releaseAt(edge.pos(), 2);
  EXPECT_EQ(WallAt(edge).kind, WALL_PLAIN);
  EXPECT_EQ(Doors.count(), 0);
  EXPECT_EQ(tavernState.gold, 100000 - 1000 - 200);  // no refund
  EXPECT_EQ(Rooms.find(inner)->doors.count(), 0);
  EXPECT_EQ(Rooms.find(modeBuild.roomId)->doors.count(), 0);
}

TEST_F(Building, RepaintingAFloorThatIsAnOpeningClosesIt) {
  room(0);
  FloorTile &tile = *FloorTiles.find(CellKey(0, 0, 0));
  modeBuild.tool = 4;
  keys({KEY_LALT});
  aim(Vec(0.3f, 0, 0.3f));
  push(MOUSE_LEFT);
  frame();
  release(MOUSE_LEFT);
  frame();
  ASSERT_TRUE(tile.hidden);
  // Alt has to be up before the next push, or the tool would work on the opening instead of
  // painting.
  PlayTest::ReleaseAll();
  // A style other than the tile's own, since a repaint passes over tiles that already have the
  // chosen one.
  modeBuild.style = tile.floorStyle + 1;
  push(MOUSE_LEFT);
  frame();
  // Checked before the button is released: the push frame alone repaints and closes the opening.
  EXPECT_FALSE(tile.hidden);
  EXPECT_EQ(tile.floorStyle, modeBuild.style);
  EXPECT_EQ(Texts(), std::vector<std::string>{"-15"});
  release(MOUSE_LEFT);
  frame();
}

TEST_F(Building, StairsWithFreeBuildingSkipThePlacementTestAndAMissedRayChargesNothing) {
  Object stairsAsset;
  GameObject &held = modeBuild.heldStairs();
  {
    Object o;
    o.alignment = 0;
    o.matrix = Matrix(Vec(4, 0.5f, 4));
    o.physBody.set(body, nullptr);
    o.flags |= OBJ_OWN_PHYS_BODY;
    ObjParam g;
    g.setText(String(u"stairs"));
    g.name = u"groups";
    o.addParam(g);
    held.create(o);
    held.setupFromTemplate(o);
    held.actor.group(3);
    held.objectAsset.set(&object(AssetIds::Object::building_wall));
  }
  modeBuild.holdingStairs = true;
  modeBuild.tool = 8;
  // On unowned land the placement test refuses the stairs.
  tavernState.setLandRect(0, 0, 0, LandGridSize, LandGridSize);
  clickAt(Vec(4, 0, 4));
  EXPECT_EQ(GameObjects.count(), 0);
  EXPECT_EQ(tavernState.gold, 100000);

  // A ray that meets nothing costs nothing.
  modeBuild.freeBuild = false;
  // Without the ground the ray has nothing to hit, and with free building off a charge would show
  // in the gold.
  ground.del();
  tavernState.createLandGrid();
  clickAt(Vec(4, 0, 4));
  EXPECT_EQ(GameObjects.count(), 0);
  EXPECT_EQ(tavernState.gold, 100000);

  ground.create(Box(Vec(-60, -1, -60), Vec(60, 0, 60)), 1, nullptr, true);
  ground.group(31);
  // The land is unowned again, so the stairs can only be accepted because free building skips the
  // test.
  tavernState.setLandRect(0, 0, 0, LandGridSize, LandGridSize);
  modeBuild.freeBuild = true;
  clickAt(Vec(4.6f, 0, 3.2f));
  ASSERT_EQ(GameObjects.count(), 1);
  // The click at (4.6, 3.2) snaps to the nearest even coordinates: 4.6 goes down to 4 and 3.2 up
  // to 4.
  EXPECT_EQ(GameObjects[0].actor.pos().x, 4);
  EXPECT_EQ(GameObjects[0].actor.pos().z, 4);
  // The price is recorded on the object even though free building took no gold.
  EXPECT_EQ(GameObjects[0].purchasePrice, 1000);
  EXPECT_EQ(tavernState.gold, 100000);
  EXPECT_EQ(pathManager.areaPathsDirty, 1);
}

TEST_F(Building, LeavingRequestsAPathRebuildAndRebuildsTheRoof) {
  room(2);
  // Emptied first, so that the blocks counted below are those that leaving the mode built.
  roof.reset();
  modeBuild.removeMode = true;
  modeBuild.leave();
  EXPECT_EQ(pathRebuildPending, 1);
  // A block over each of the two tiles.
  EXPECT_EQ(roof.elements.count(), 2);
  EXPECT_NE(roof.elements.find(CellKey(0, 2, 0)), nullptr);
  EXPECT_FALSE(modeBuild.removeMode);
}

TEST_F(Building, AWallFaceTakesThePaintOfTheSideTheCameraSeesForFifteenUnbooked) {
  room(0);
  const String stone = paintingCatalogue[1].name;
  modeBuild.tool = 5;
  modeBuild.wallMaterial = stone;
  Wall &wall = WallAt(CellKey(0, 0, 1));
  D.viewScale = Vec2(1, 1);
  for (Flt tilt : {0.3f, -0.3f}) {
    // The camera over the point that puts the wall's top under a tilted ray.
    aim(Vec());
    // The ray through a mouse position moved by the tilt from the view's centre: forward plus tilt
    // times up, with the view scale at 1. The opposite tilts make it meet the wall from opposite
    // sides.
    Vec dir = Vec(CamMatrix.y) * tilt + Vec(CamMatrix.z);
    dir.normalize();
    // The length after which the ray has dropped 19.5. Going back that far in x and z from the
    // wall at (0, 1) gives the point to put the camera over.
    const Flt t = 19.5f / -dir.y;
    aim(Vec(-dir.x * t, 0, 1 - dir.z * t));
    Mouse.position = D.viewCenter + Vec2(0, tilt);
    const Int seen = dir.z < 0 ? 1 : 2;  // looking along -z, the +z face, the wall's front
    // Taken before the click: on the second pass it also shows that the first left the other face
    // unpainted.
    const Bool before = Equal((seen == 1 ? wall.side1 : wall.side2).name, stone, true);
    push(MOUSE_LEFT);
    frame();
    release(MOUSE_LEFT);
    frame();
    EXPECT_FALSE(before) << tilt;
    EXPECT_TRUE(Equal((seen == 1 ? wall.side1 : wall.side2).name, stone, true)) << tilt;
  }
  EXPECT_TRUE(Equal(wall.side1.name, stone, true) && Equal(wall.side2.name, stone, true));
  // One tile at 500 and two faces at 15 each.
  EXPECT_EQ(tavernState.gold, 100000 - 500 - 30);
  EXPECT_EQ(Cost(4), 500);  // only the tile was booked
  EXPECT_EQ(Texts(), (std::vector<std::string>{"-15", "-15"}));
}

TEST_F(Building, ScriptsReadAndSetTheTileCostAndReadThePaintedRoomInTheBuildModeOnly) {
  lua_State *L = luaL_newstate();
  lua_register(L, "TileCost", Lua_TileCost);
  lua_register(L, "getSelectedRoomID", Lua_getSelectedRoomID);
  auto run = [&](const char *code) {
    EXPECT_EQ(luaL_dostring(L, code), 0) << lua_tostring(L, -1);
    // The value is read before the stack is cleared; clearing it keeps one script's results from
    // being taken for the next one's.
    const Long value = lua_tointeger(L, -1);
    lua_settop(L, 0);
    return value;
  };
  EXPECT_EQ(run("return TileCost()"), 500);
  // The inner call reads 500, and the outer one sets 450 and returns the new cost. An argument
  // that is no number, as in the call with 'x', leaves the cost as it was.
  EXPECT_EQ(run("return TileCost(TileCost() - 50)"), 450);
  EXPECT_EQ(tavernState.tileCost, 450);
  EXPECT_EQ(run("return TileCost('x')"), 450);
  modeBuild.roomId = 7;
  EXPECT_EQ(run("return getSelectedRoomID()"), 7);
  // The room id is still 7, so the -1 comes from the change of mode alone.
  enterMode(3);
  EXPECT_EQ(run("return getSelectedRoomID()"), -1);
  lua_close(L);
}

}  // namespace
}  // namespace ToolModeTest
