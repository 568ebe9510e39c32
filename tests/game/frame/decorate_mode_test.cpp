// The decorate mode driven frame by frame: selling, picking up, turning and putting down placed
// objects, placing bought ones with their payment, the snapping and the placement test.
#include <gtest/gtest.h>

#include <cmath>

#include "game/objects/building.h"
#include "game/objects/display_lookups.h"
#include "tests/game/characters/test_character.h"
#include "tool_mode_fixture.h"

namespace ToolModeTest {
namespace {

// Drives the decorate mode one frame at a time and checks what becomes of the object in hand, the
// money and the path flags. A catalogue object is put straight into the mode's template by hold(),
// while a standing one is picked up by a click. Each frame aims the mouse, runs the mode's update
// and then its draw preparation, and ends the input of that frame. The mode, the tavern, the clock
// and the settings are globals, so steps within a test build on each other, and a test must empty
// the hand before it starts on another object.
class Decorating : public ToolWorld {
 protected:
  void SetUp() override {
    ToolWorld::SetUp();
    D.viewRange(100);
    asset("crate", &crateMesh.mesh, true);
    enterMode(3);
  }
  // The catalogue object in hand, at the price.
  GameObject &hold(Int price, const char16_t *groups = u"decor") {
    // Fills the mode's template directly, without the catalogue window. The object starts far
    // below the floor, so it needs one frameAt before its position means anything.
    Object o;
    o.setBase(&object("crate"));
    o.alignment = 0;
    o.matrix = Matrix(Vec(0, -100, 0));
    ObjParam g;
    g.setText(String(groups));
    g.name = u"groups";
    o.addParam(g);
    GameObject &t = modeDecorate.templateObject();
    t.create(o);
    t.setupFromTemplate(o);
    t.objectAsset.set(&object("crate"));
    // Group 3 is the group of an object in hand; one that stands in the world has group 2.
    t.actor.group(3);
    modeDecorate.placing = true;
    modeDecorate.price = price;
    return t;
  }
  // One frame with the mouse over the point: the update, then the draw preparation that moves
  // the catalogue object to the mouse.
  static void frameAt(const Vec &at) {
    aim(at);
    currentMode->update();
    currentMode->drawPrepare();
    // Cleared only after both steps have read it, so a push, a release or a wheel step counts for
    // one frame.
    Mouse.clear();
    PlayTest::EndFrame();
  }
  static void leftClickAt(const Vec &at) {
    // The catalogue object moves in the draw preparation, after the update. This frame without a
    // button brings it to the point, so that the push in the next frame acts there and not at the
    // old place.
    frameAt(at);
    push(MOUSE_LEFT);
    frameAt(at);
    release(MOUSE_LEFT);
    frameAt(at);
  }
  // The turn about the vertical axis of the matrix's forward axis.
  static Flt Yaw(const Matrix &m) { return std::atan2(m.z.x, m.z.z); }

  // SetUp hands out the address of this mesh, so it has to live as long as the fixture.
  BuildingTest::TestMesh crateMesh;
};

TEST_F(Decorating, SellingAnObjectBoughtTenDaysAgoEarnsHalfItsPriceAndRemovesIt) {
  GameObject &crate = furniture(Vec(4, 0.5f, 4));
  crate.purchasePrice = 200;
  gameClock.day = 30;
  crate.purchaseDay = 20;
  modeDecorate.sellMode = true;
  leftClickAt(Vec(4, 0, 4));
  EXPECT_EQ(GameObjects.count(), 0);
  EXPECT_EQ(tavernState.gold, 100000 + 100);
  EXPECT_EQ(Income(7), 100);
  // Removing an object changes where people can walk, so a sale must also mark the area paths.
  EXPECT_EQ(pathManager.areaPathsDirty, 1);
}

TEST_F(Decorating, AnObjectWithSomeoneInASlotIsKeptWithTheReasonsText) {
  langTexts.set(String(u"gui.sell2"), String(u"Someone sits there"), false);
  GameObject &bench = furniture(Vec(4, 0.5f, 4));
  SlotSeat &seat = bench.seats.New();
  seat.owner = &bench;
  TestCharacter sitter;
  sitter.setId(UID(1, 1, 1, 1));
  seat.user.set(&sitter);
  modeDecorate.sellMode = true;
  leftClickAt(Vec(4, 0, 4));
  EXPECT_EQ(GameObjects.count(), 1);
  EXPECT_EQ(tavernState.gold, 100000);
  ASSERT_EQ(floated.size(), 1u);
  EXPECT_EQ(floated[0].text, "Someone sits there");
  EXPECT_TRUE(floated[0].atMouse);
  // The sitter is a local and dies at the end of the test while the bench stays in the world, so
  // the seat must let go of it first.
  seat.user.clear();
}

TEST_F(Decorating, AMovedObjectFollowsTheMouseOnTheHalfUnitsAndIsPutDownWhereItMayStand) {
  GameObject &crate = furniture(Vec(4, 0.5f, 4));
  leftClickAt(Vec(4.2f, 0, 4.1f));
  ASSERT_EQ(modeDecorate.moving, &crate);
  // The group changes from 2 to 3 for as long as the object is in hand, and putting it down must
  // change it back.
  EXPECT_EQ(crate.actor.group(), 3);
  frameAt(Vec(8.2f, 0, 6.1f));  // the grab offset keeps the object off the mouse by (-0.2, -0.1)
  EXPECT_EQ(crate.actor.pos().x, 8);
  EXPECT_EQ(crate.actor.pos().z, 6);
  push(MOUSE_LEFT);
  frameAt(Vec(8.2f, 0, 6.1f));
  release(MOUSE_LEFT);
  frameAt(Vec(8.2f, 0, 6.1f));
  EXPECT_EQ(modeDecorate.moving, nullptr);
  EXPECT_EQ(crate.actor.group(), 2);
  EXPECT_EQ(crate.actor.pos().x, 8);

  // Put down over another object, it goes back where it was picked up.
  furniture(Vec(12, 0.5f, 4));
  leftClickAt(Vec(8.2f, 0, 6.1f));
  ASSERT_EQ(modeDecorate.moving, &crate);
  // With the same grab offset the crate comes to (12.2 - 0.2, 4.1 - 0.1) = (12, 4), right over the
  // other object. The push then ends the move although the spot is refused.
  frameAt(Vec(12.2f, 0, 4.1f));
  push(MOUSE_LEFT);
  frameAt(Vec(12.2f, 0, 4.1f));
  EXPECT_EQ(modeDecorate.moving, nullptr);
  EXPECT_EQ(crate.actor.pos().x, 8);
  EXPECT_EQ(crate.actor.pos().z, 6);
}

// A barrel put down with its front to the wall would have its use point outside its room, where
// nobody could use it: it turns to face the room. In the middle of the room it stays as put.
TEST_F(Decorating, APiecePutDownFacingAWallTurnsToFaceItsRoom) {
  for (const Int x : {6, 8}) FloorTiles(CellKey(x, 0, 6))->room = 7;
  Rooms(7)->id = 7;
  GameObject &barrel = furniture(Vec(12, 0.5f, 12), u"decor", true);
  barrel.guestPoints.New().position = Vec(0, 0, 0.6f);  // in front, as a barrel's
  // At z 6.5 the use point would lie at 6.5 + 0.6 = 7.1, outside the room; after a half turn it
  // lies at 6.5 - 0.6 = 5.9, inside. At z 6 it lies at 6.6, still inside, so the barrel keeps its
  // yaw of 0.
  struct Case {
    Vec to;
    Flt facing;  // the yaw it ends with
  } cases[] = {{Vec(8, 0, 6.5f), 3.1415927f}, {Vec(7, 0, 6), 0}};
  for (const Case &c : cases) {
    // Back to the start and unturned, so the half turn of the first case does not carry over into
    // the second.
    barrel.matrix(Matrix(Vec(12, 0.5f, 12)));
    leftClickAt(Vec(12, 0, 12));
    ASSERT_EQ(modeDecorate.moving, &barrel);
    frameAt(c.to);
    push(MOUSE_LEFT);
    frameAt(c.to);
    release(MOUSE_LEFT);
    frameAt(c.to);
    ASSERT_EQ(modeDecorate.moving, nullptr);
    EXPECT_NEAR(barrel.actor.pos().z, c.to.z, 1e-4f);
    // A half turn may come out of the arc tangent as plus or minus pi, so only the size is
    // compared.
    EXPECT_NEAR(std::fabs(Yaw(barrel.matrix())), c.facing, 1e-3f) << c.to.z;
    EXPECT_EQ(roomIdUnder(barrel.targetPos()), 7);
  }
}

TEST_F(Decorating, QTurnsAMovedObjectAndANewOneOppositeWaysByAnEighth) {
  GameObject &crate = furniture(Vec(4, 0.5f, 4));
  leftClickAt(Vec(4, 0, 4));
  ASSERT_EQ(modeDecorate.moving, &crate);
  keys({'Q'});
  frameAt(Vec(4, 0, 4));
  const Flt moved = Yaw(crate.matrix());
  PlayTest::ReleaseAll();
  // Escape ends the move, so the crate is out of the hand before hold() puts another object there.
  keys({KEY_ESCAPE});
  frameAt(Vec(4, 0, 4));
  ASSERT_EQ(modeDecorate.moving, nullptr);
  PlayTest::ReleaseAll();

  GameObject &held = hold(10);
  frameAt(Vec(8, 0, 8));
  keys({'Q'});
  frameAt(Vec(8, 0, 8));
  const Flt placed = Yaw(held.matrix());
  // An eighth of a turn is 2 pi / 8 = 0.7853982. The two checks fix the size and that the signs
  // differ, not which of the two turns left.
  EXPECT_NEAR(std::fabs(moved), 0.7853982f, 1e-4f);
  EXPECT_NEAR(moved, -placed, 1e-4f);
}

TEST_F(Decorating, TheWheelTurnsAHeldAndAMovedObjectByEighthsWhetherOrNotTheGridSnaps) {
  GameObject &crate = furniture(Vec(4, 0.5f, 4));
  GameObject &held = hold(10);
  for (Bool snap : {true, false}) {
    SCOPED_TRACE(snap ? "snapping" : "free");
    userSettings.snapToGrid = snap;
    // Takes the turn of the previous pass away but keeps the position, so each pass measures from
    // yaw 0.
    held.matrix(Matrix(held.actor.pos()));
    frameAt(Vec(8, 0, 8));
    // Four steps of an eighth make a half turn: 4 * 0.785 = 3.14. Below, two steps back make a
    // quarter, 1.57.
    Mouse.wheelSteps.y = 4;
    frameAt(Vec(8, 0, 8));
    EXPECT_NEAR(std::fabs(Yaw(held.matrix())), 3.1415927f, 1e-4f);
  }
  PlayTest::ReleaseAll();
  // With the catalogue object still in hand, the clicks below would place it instead of picking up
  // the crate.
  keys({KEY_ESCAPE});
  frameAt(Vec(8, 0, 8));
  PlayTest::ReleaseAll();
  ASSERT_FALSE(modeDecorate.placing);

  for (Bool snap : {true, false}) {
    SCOPED_TRACE(snap ? "snapping" : "free");
    userSettings.snapToGrid = snap;
    crate.matrix(Matrix(Vec(4, 0.5f, 4)));
    leftClickAt(Vec(4, 0, 4));
    ASSERT_EQ(modeDecorate.moving, &crate);
    Mouse.wheelSteps.y = -2;
    frameAt(Vec(4, 0, 4));
    EXPECT_NEAR(std::fabs(Yaw(crate.matrix())), 1.5707964f, 1e-4f);
    keys({KEY_ESCAPE});
    frameAt(Vec(4, 0, 4));
    PlayTest::ReleaseAll();
    ASSERT_EQ(modeDecorate.moving, nullptr);
  }
  userSettings.snapToGrid = true;
}

TEST_F(Decorating, SnappingRoundsToHalfUnitsAwayFromZeroUnlessCtrlIsHeldOrItIsOff) {
  // The ties matter most: 0.25 is half a step and goes to 0.5, and -0.25 goes to -0.5, where
  // rounding ties upwards would give 0. 0.74 is 1.48 steps and falls back to one step, 0.5.
  struct Case {
    Flt in, out;
  } cases[] = {{0.25f, 0.5f}, {-0.25f, -0.5f}, {0.74f, 0.5f}, {1.3f, 1.5f}, {-1.2f, -1.0f}, {2.0f, 2.0f}};
  for (const Case &c : cases) {
    // z gets the negated input, so each case checks both signs; the height must pass through
    // unchanged.
    const Vec s = Mode_decorate::snapped(Vec(c.in, 0.3f, -c.in));
    EXPECT_EQ(s.x, c.out) << c.in;
    EXPECT_EQ(s.z, -c.out) << c.in;
    EXPECT_EQ(s.y, 0.3f);
  }
  keys({KEY_LCTRL});
  EXPECT_EQ(Mode_decorate::snapped(Vec(0.3f, 0, 0.3f)).x, 0.3f);
  PlayTest::ReleaseAll();
  userSettings.snapToGrid = false;
  EXPECT_EQ(Mode_decorate::snapped(Vec(0.3f, 0, 0.3f)).x, 0.3f);
}

TEST_F(Decorating, CtrlTurnsFreelyWhileTheKeyIsHeld) {
  GameObject &held = hold(10);
  frameAt(Vec(8, 0, 8));
  keys({KEY_LCTRL, 'Q'});
  frameAt(Vec(8, 0, 8));
  const Flt turned = Yaw(held.matrix());
  // A snapped turn would be 0.785 at once. At four radians a second the turn stays below half of
  // that, 0.39, for a frame shorter than about a tenth of a second.
  EXPECT_GT(turned, 0);
  EXPECT_LT(turned, 0.7853982f / 2);  // four radians a second of one frame's time
}

TEST_F(Decorating, ThePlacementTestRefusesEachBrokenRuleAndAllowsAClearSpot) {
  FloorTiles(CellKey(20, 0, 20))->room = 5;
  Rooms(5)->id = 5;
  // A wall (group 4) and a door (group 9) that are no game objects.
  PlayTest::Piece wallPiece, doorPiece;
  // The actors point to the pieces, which are declared first and so outlive them.
  Actor wall, door;
  wall.create(Box(Vec(-10.5f, 0, 9.5f), Vec(-9.5f, 1, 10.5f)), 1, nullptr, true);
  wall.group(4).obj(&wallPiece);
  door.create(Box(Vec(-10.5f, 0, -10.5f), Vec(-9.5f, 1, -9.5f)), 1, nullptr, true);
  door.group(9).obj(&doorPiece);
  GameObject &rug = furniture(Vec(10, 0.1f, -10), u"rugs");
  GameObject &box = furniture(Vec(-20, 0.5f, -20));

  GameObject &t = furniture(Vec(100, 0.5f, 100));
  // In where, 0 allows any place, 1 only rooms and 2 only outdoors. One object is moved through
  // all the cases. The spots at x -10.6, 10.6 and -20.6 lie 0.6 from the centre of the thing
  // there, close enough to overlap it.
  struct Case {
    Vec at;
    Int storey, where;
    Byte wallOnly;
    Bool ignoreWalls, allowed;
    const char *why;
  } cases[] = {
      {Vec(0, 0.5f, 0), 0, 0, 0, false, true, "a clear spot"},
      {Vec(30.5f, 0.5f, 30.5f), 0, 0, 0, false, false, "unowned land"},
      {Vec(0, 2.5f, 0), 1, 0, 0, false, false, "an upper storey without a tile"},
      {Vec(20, 0.5f, 20), 0, 2, 0, false, false, "an outdoor object in a room"},
      {Vec(0, 0.5f, 0), 0, 1, 0, false, false, "an indoor object outside the rooms"},
      {Vec(20, 0.5f, 20), 0, 1, 0, false, true, "an indoor object in a room"},
      {Vec(0, 0.5f, 0), 0, 0, 1, false, false, "wall-mounted without a wall"},
      {Vec(-10.6f, 0.5f, 10), 0, 0, 0, false, false, "touching a wall"},
      {Vec(-10.6f, 0.5f, 10), 0, 0, 0, true, true, "touching a wall, walls ignored"},
      {Vec(-10.6f, 0.5f, -10), 0, 0, 0, true, false, "touching a door, walls ignored"},
      {Vec(10.6f, 0.5f, -10), 0, 0, 0, false, false, "another object over a rug"},
      {Vec(-20.6f, 0.5f, -20), 0, 0, 0, false, false, "overlapping another object"},
  };
  // Takes this cell out of the owned land, so the spot at (30.5, 30.5) is refused while the other
  // cases stay on owned ground.
  tavernState.setLandRect(0, 31, 31, 1, 1);  // the cell at (30, 30)
  for (const Case &c : cases) {
    tavernState.viewedStorey = c.storey;
    t.pos(c.at);
    t.where = c.where;
    t.wallOnly = c.wallOnly;
    EXPECT_EQ(Mode_decorate::canPlace(t, c.ignoreWalls), c.allowed) << c.why;
  }
  // The last case's settings are reset, so the checks below depend only on what they name.
  tavernState.viewedStorey = 0;
  t.where = 0;
  t.wallOnly = 0;

  // A rug may lie over other objects but not over another rug.
  GameObject &second = furniture(Vec(100, 0.1f, 0), u"rugs");
  second.pos(Vec(-20.6f, 0.1f, -20));
  EXPECT_TRUE(Mode_decorate::canPlace(second, false));
  second.pos(Vec(10.6f, 0.1f, -10));
  EXPECT_FALSE(Mode_decorate::canPlace(second, false));
  (void)rug;
  (void)box;

  // A seat linked to the object that may not stand where it is refuses the object too.
  t.pos(Vec(0, 0.5f, 0));
  // The object itself stands on a clear spot and its seat overlaps the box at (-20, -20), so a
  // refusal can only come from the seat.
  GameObject &seat = furniture(Vec(-20.2f, 0.5f, -20), u"Seats", true);
  t.linkedChairs.New() = &seat;
  seat.table = &t;
  EXPECT_FALSE(Mode_decorate::canPlace(t, false));
  seat.pos(Vec(0, 0.5f, 1.5f));
  EXPECT_TRUE(Mode_decorate::canPlace(t, false));
}

TEST_F(Decorating, EachPlacementIsPaidAndACancelledOrMissedOneCostsNothing) {
  hold(120);
  leftClickAt(Vec(4, 0, 4));
  leftClickAt(Vec(8, 0, 4));
  ASSERT_EQ(GameObjects.count(), 2);
  // The object stays in hand after a placement, so one choice can be placed and paid for many
  // times.
  EXPECT_TRUE(modeDecorate.placing);
  EXPECT_EQ(tavernState.gold, 100000 - 240);
  EXPECT_EQ(Cost(3), 240);
  EXPECT_EQ(GameObjects[1].purchasePrice, 120);
  EXPECT_TRUE(GameObjects[1].bought);
  EXPECT_EQ(GameObjects[1].purchaseDay, gameClock.day);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"-120", "-120"}));

  // Without ground under the mouse nothing is bought, though the object may stand where it is.
  frameAt(Vec(12, 0, 4));
  // Shows that the spot itself is allowed, so the missing purchase below comes from the missing
  // ground alone.
  ASSERT_TRUE(Mode_decorate::canPlace(modeDecorate.templateObject(), false));
  ground.del();
  leftClickAt(Vec(12, 0, 4));
  EXPECT_EQ(GameObjects.count(), 2);
  EXPECT_EQ(tavernState.gold, 100000 - 240);

  // A quick right click puts the catalogue object away.
  push(MOUSE_RIGHT);
  frameAt(Vec(12, 0, 4));
  release(MOUSE_RIGHT);
  frameAt(Vec(12, 0, 4));
  EXPECT_FALSE(modeDecorate.placing);
  EXPECT_EQ(tavernState.gold, 100000 - 240);
}

TEST_F(Decorating, ALongRightHoldCancelsAMoveOnReleaseButNotAPlacement) {
  GameObject &crate = furniture(Vec(4, 0.5f, 4));
  hold(10);
  push(MOUSE_RIGHT);
  frameAt(Vec(8, 0, 8));
  clock.frames(120);
  release(MOUSE_RIGHT);
  frameAt(Vec(8, 0, 8));
  EXPECT_TRUE(modeDecorate.placing);
  // The long hold left the object in hand; it is put away here so that the next click picks up the
  // crate.
  modeDecorate.placing = false;

  leftClickAt(Vec(4, 0, 4));
  ASSERT_EQ(modeDecorate.moving, &crate);
  frameAt(Vec(8, 0, 8));
  push(MOUSE_RIGHT);
  frameAt(Vec(8, 0, 8));
  clock.frames(120);
  release(MOUSE_RIGHT);
  frameAt(Vec(8, 0, 8));
  EXPECT_EQ(modeDecorate.moving, nullptr);
  EXPECT_EQ(crate.actor.pos().x, 4);
  EXPECT_EQ(crate.actor.group(), 2);
}

TEST_F(Decorating, F10WithAnObjectInHandPutsItBackWhereItWasPickedUp) {
  GameObject &crate = furniture(Vec(4, 0.5f, 4));
  leftClickAt(Vec(4, 0, 4));
  ASSERT_EQ(modeDecorate.moving, &crate);
  frameAt(Vec(10, 0, 10));
  // The crate has really left its place, so finding it at 4 afterwards proves the return.
  ASSERT_EQ(crate.actor.pos().x, 10);
  keys({121});  // F10: the options
  // The whole game state is updated here, not just the mode, because the key switches modes.
  // Leaving the decorate mode must end the move.
  GameState::update();
  EXPECT_EQ(currentModeId(), 5);
  EXPECT_EQ(modeDecorate.moving, nullptr);
  EXPECT_EQ(crate.actor.pos().x, 4);
  EXPECT_EQ(crate.actor.pos().z, 4);
  EXPECT_EQ(crate.actor.group(), 2);
  // A rebuild of the paths is asked for even though the crate ends where it began.
  EXPECT_EQ(pathRebuildPending, 1);
}

}  // namespace
}  // namespace ToolModeTest
