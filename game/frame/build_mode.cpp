// The build mode: the tools that turn the mouse over the world into rooms, doors, windows,
// floors, wall paint and stairs, with their costs. The clock stands and the characters are
// frozen while it is current.
#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/graphics/color.h"
#include "engine/graphics/mesh.h"
#include "engine/gui/text_style.h"
#include "engine/math/draw_shapes.h"
#include "engine/sound/sound_record.h"
#include "game/editor/editor_windows.h"
#include "game/ai/virtual_target.h"
#include "game/base/game_clock.h"
#include "game/base/game_helpers.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/modes.h"
#include "game/objects/game_object.h"
#include "game/base/path_manager.h"
#include "game/base/text_keys.h"
#include "game/frame/world_modes.h"
#include "game/base/world_mouse.h"
#include "game/objects/building.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"

using namespace Ko;

namespace {
// Prices in gold, all waived while freeBuild is set. Floor tiles have no constant here because
// their price is tavernState.tileCost. RepaintCost is defined again in building_grid.cpp for the
// flood repaints; the two must stay equal, or a tile would cost differently alone than as part of
// a room.
constexpr Int DoorCost = 100, WindowCost = 50, RepaintCost = 15, StairsCost = 1000;
constexpr Flt QuarterTurn = 1.5707964f;
// Virtual keys the tools read.
constexpr Byte KeyLeft = 37, KeyRight = 39, KeyQ = 'Q', KeyE = 'E';

// An index outside 0 to 22 gives the empty id, and DoorLook then builds the door from an empty
// Object instead of loading an asset. The array size and the bound in the return must change
// together.
const UID &DoorStyle(Int style) {
  static const UID styles[23] = {
      AssetIds::Object::building_door0,  AssetIds::Object::building_door1,  AssetIds::Object::building_door2,
      AssetIds::Object::building_door3,  AssetIds::Object::building_door4,  AssetIds::Object::building_door5,
      AssetIds::Object::building_door6,  AssetIds::Object::building_door7,  AssetIds::Object::building_door8,
      AssetIds::Object::building_door9,  AssetIds::Object::building_door10, AssetIds::Object::building_door11,
      AssetIds::Object::building_door12, AssetIds::Object::building_door13, AssetIds::Object::building_door14,
      AssetIds::Object::building_door15, AssetIds::Object::building_door16, AssetIds::Object::building_door17,
      AssetIds::Object::building_door18, AssetIds::Object::building_door19, AssetIds::Object::building_door20,
      AssetIds::Object::building_door21, AssetIds::Object::building_door22,
  };
  static const UID none;
  return style >= 0 && style < 23 ? styles[style] : none;
}

// Unlike DoorStyle, a style out of range falls back to the first entry, so style 6 gives
// building_window0 and WindowLook can load the result without testing it.
const UID &WindowStyle(Int style) {
  static const UID styles[6] = {AssetIds::Object::building_window0, AssetIds::Object::building_window1,
                                AssetIds::Object::building_window2, AssetIds::Object::building_window3,
                                AssetIds::Object::building_window4, AssetIds::Object::building_window5};
  return styles[style >= 0 && style < 6 ? style : 0];
}

Int Storey() { return tavernState.viewedStorey; }

// Alt removes only while it is held; removeMode lasts until it is switched off, at the latest in
// leave().
Bool Removing(const Mode_build &mode) { return Keyboard.alt || mode.removeMode; }

void HideWindow(const Char *name) {
  hideWindowByName(name);
}

// Pays unless building is free. A refusal floats the missing-gold text (from the mouse, or at
// the point when one is given), by default only in the frame the left button went down.
Bool Pay(const Mode_build &mode, Int amount, Int category, const Vec *at = nullptr, Bool onPushOnly = true) {
  // With freeBuild the test stops before spendGold, so nothing is spent or booked. The push test
  // below keeps a tool that runs on every frame of a held button from floating the text again each
  // frame.
  if (mode.freeBuild || tavernState.spendGold(amount, category)) return true;
  if (!onPushOnly || Mouse.bp(MOUSE_LEFT)) {
    if (at) floatKeyAt(u"basic.notEnoughGold"_tk, *at);
    else floatKeyAtMouse(u"basic.notEnoughGold"_tk);
  }
  return false;
}

// Floor cells have even x and z, and the wall between two cells has the odd coordinate between
// them, so rounding to the nearest whole number finds the wall. A hit at x 3.1, z 4.2 on storey 1
// gives the edge (3, 2, 4), between the cells at x 2 and x 4.
CellKey EdgeAt(const Vec &p) { return CellKey(roundToInt(p.x), 2 * Storey(), roundToInt(p.z)); }

// The height of the hit is ignored: y comes from the viewed storey, two units a storey, so a ray
// that strikes the side of an object still names a cell of the storey on view.
CellKey CellAt(const Vec &p) {
  return CellKey(CellKey::cellCoordinate(p.x), 2 * Storey(), CellKey::cellCoordinate(p.z));
}

// The object's look in the door frame, or none for a style without one.
void DoorLook(Door &door, Int style, const Matrix &at) {
  const UID &id = DoorStyle(style);
  if (id.valid()) {
    CacheRef<Object> look(id);
    door.createAt(*look, at);
  } else {
    door.createAt(Object(), at);
  }
}

// Only the extra mesh changes; the wall keeps its own object. Turning a window back into a plain
// wall therefore needs the extra mesh cleared as well as PlainLook.
void WindowLook(Wall &wall, Int style) {
  CacheRef<Object> look(WindowStyle(style));
  wall.extraMesh.set(look->mesh.get());
}

// Resets the object and the kind only. The caller has to deal with what the old kind left behind:
// the doorId of a door frame, the extra mesh of a window.
void PlainLook(Wall &wall) {
  CacheRef<Object> plain(AssetIds::Object::building_wall);
  wall.setObject(*plain);
  wall.kind = WALL_PLAIN;
}

// Expects a plain wall that is already paid for. Wall and door are tied both ways, the wall by the
// door's id and the door by the edge it stands on, so neither may be changed alone.
void InstallDoor(Wall &wall, const CellKey &edge, Int style) {
  CacheRef<Object> frame(AssetIds::Object::building_doorFrame);
  wall.setObject(*frame);
  const Int id = nextDoorId();
  Door &door = *Doors.getOrCreate(id);
  door.id = id;
  DoorLook(door, style, wall.placement);
  door.orientation = wall.orientation;
  door.cell = edge;
  door.level = Storey();
  wall.doorId = id;
  wall.kind = WALL_DOOR_FRAME;
  // A wall with orientation 1 has its cells before and behind it along z, otherwise along x. Edge
  // (4, 0, 3) with orientation 1 lies between (4, 0, 4) and (4, 0, 2). Each room found there lists
  // the door; a side without a tile, as on an outer wall, is skipped.
  const CellKey sides[2] = {wall.orientation ? edge.offset(0, 0, 1) : edge.offset(1, 0, 0),
                            wall.orientation ? edge.offset(0, 0, -1) : edge.offset(-1, 0, 0)};
  for (const CellKey &side : sides)
    if (const FloorTile *tile = FloorTiles.find(side))
      if (Room *room = Rooms.find(tile->room)) room->doors.add(id);
  pathManager.areaPathsDirty = 1;
}

// The ray of the stairs and the objects: floors and terrain, and objects for one placed on them.
UInt PlacementGroups(const GameObject &object) {
  return GroupMask(5) | GroupMask(31) | (object.onObj ? GroupMask(2) : 0);
}

// The two cells the stairs stand on: theirs and the one two units ahead.
void StairsCells(GameObject &stairs, CellKey (&cells)[2]) {
  // The second cell is taken along the stairs' own z axis, so it turns with them. The storey comes
  // from the object's floor and not from the view.
  const Matrix m = stairs.matrix();
  const Vec upper = m.pos + m.z * 2;
  cells[0] = CellKey(CellKey::cellCoordinate(m.pos.x), 2 * stairs.floor, CellKey::cellCoordinate(m.pos.z));
  cells[1] = CellKey(CellKey::cellCoordinate(upper.x), 2 * stairs.floor, CellKey::cellCoordinate(upper.z));
}

// Opens or closes the floor above each of the stairs' cells, with the ceiling under it.
void OpenAbove(GameObject &stairs, Bool open) {
  CellKey cells[2];
  StairsCells(stairs, cells);
  for (const CellKey &cell : cells) {
    // Two units up is the next storey; a cell with no tile there is skipped. The ceiling's flag
    // keeps the opening on record: placeFloorTile reads it and hides a tile that is laid above the
    // stairs later.
    if (FloorTile *above = FloorTiles.find(cell.offset(0, 2, 0))) above->setHidden(open);
    if (Ceiling *ceiling = Ceilings.find(cell)) ceiling->hidden = ceiling->flag = open;
  }
}

// The stairs' place for the ray's hit: whole cells, not below the storey's floor.
Vec StairsPoint(const Vec &hit) {
  // Halving, rounding and doubling snaps to even cell centres: x 4.7 becomes 4 and x 5.2 becomes
  // 6. A hit above the storey's floor keeps its height, a lower one is raised to the floor.
  return Vec(Flt(roundToInt(hit.x / 2) * 2), Max(Flt(2 * Storey()), hit.y), Flt(roundToInt(hit.z / 2) * 2));
}

// Only the 3x3 part is rotated, so the object turns on the spot and its position is kept.
void TurnHeld(GameObject &held, Flt angle) {
  Matrix m = held.matrix();
  static_cast<Matrix3 &>(m).rotateY(angle);
  held.matrix(m);
}
}  // namespace

namespace {
// Kept out of the mode's record, so that its header needs no complete object.
Memx<GameObject> heldStairsHolder{1};
}  // namespace

// Made on first use and then kept as the template for each set placed. A reference taken from here
// must not be used after releaseHeldStairs(); the next call makes a new object.
GameObject &Mode_build::heldStairs() {
  if (!heldStairsHolder.count()) heldStairsHolder.New();
  return heldStairsHolder[0];
}

void Mode_build::releaseHeldStairs() { heldStairsHolder.freeAll(); }

void Mode_build::enter() {
  modeId = ModeId::Build;
  hideGameWindows();
  showWindowByName(u"GUI_BuildMode");
  // Only the viewed storey's furniture is picked by the tools' rays.
  for (Int i = GameObjects.count() - 1; i >= 0; --i) GameObjects[i].actor.ray(GameObjects[i].floor == Storey());
  freezeCharacters();
}

// Undoes what enter() and the tools have set: furniture of all storeys can be picked again, the
// windows are hidden, and the cursor and the remove switch are reset. The path rebuild is
// requested here as well, after the edits of the whole session.
void Mode_build::leave() {
  pathRebuildPending = 1;
  roof.rebuild();
  GUI_Hud::closeTasksForMode();
  for (const Char *name : {u"GUI_BuildMode", u"GUI_BuildTabs", u"GUI_BuildLand", u"GUI_BuildRoof", u"GUI_BuildDoors",
                           u"GUI_BuildSurfaces"})
    HideWindow(name);
  removeMode = false;
  for (Int i = GameObjects.count() - 1; i >= 0; --i) GameObjects[i].actor.ray(true);
  setCursor(0);
}

void Mode_build::update() {
  // When the clock's speed is zero, leaving by the space bar also calls play, so that the game
  // does not come back standing still.
  if (Keyboard.bp(KEY_SPACE)) {
    setMode(ModeId::Play);
    if (!gameClock.speed) GUI_Hud::play();
  }
  updatePresentation();
  cycleViewPreset();
  updateCamera();

  PhysHit hit;
  // Tools 1, 4 and 5 work on every frame of a held left button, with the rectangle of tool 1 built
  // on release; tools 2, 3 and 8 act once, on release. Tool 6 has no case here and is only drawn.
  // The draw methods below test the same numbers, so a renumbering has to reach them too.
  switch (tool) {
    case 1: {
      rectMode = Keyboard.shift;
      // Letting go of shift in mid-drag drops the rectangle unbuilt; if the button is still down,
      // single tiles are laid from then on.
      if (!rectMode) rectDragging = false;
      // A right click starts a new room: the next tile gets the fresh id, and with stroke off it
      // need not touch a tile of that room.
      if (rightClick(0.35f)) {
        roomId = newRoomId();
        stroke = false;
      }
      if (Mouse.b(MOUSE_LEFT) && mouseOverWorld() && mouseRay(AllGroupsBut({1, 4, 6, 12}), hit)) {
        if (Keyboard.b(KEY_LALT) || removeMode) {
          setCursor(1);
          removeFloorTile(hit.pos);
        } else {
          setCursor(0);
          if (rectMode) {
            const Vec corner(Flt(CellKey::cellCoordinate(hit.pos.x)), Flt(2 * Storey()),
                             Flt(CellKey::cellCoordinate(hit.pos.z)));
            if (!rectDragging) {
              rectDragging = true;
              rectStart = corner;
            }
            // Both corners are cell coordinates, so they differ by an even number and the loops in
            // steps of 2 reach the far corner exactly.
            rectEnd = corner;
          } else if (const FloorTile *tile = FloorTiles.find(CellAt(hit.pos))) {
            // Pressing on a tile takes up its room: the tiles laid next belong to it and, with
            // stroke on, must touch it.
            stroke = true;
            roomId = tile->room;
          } else {
            placeFloorTile(hit.pos);
          }
        }
      }
      // Needs no ray: the last corner seen counts, even when the button comes up over a window. A
      // drag from x 6 to x 2 visits 2, 4 and 6. Every cell is checked and paid for by itself, so a
      // rectangle can end up partly built when gold runs out or a cell is refused.
      if (Mouse.br(MOUSE_LEFT) && rectMode && rectDragging) {
        rectDragging = false;
        const Int x0 = Min(Int(rectStart.x), Int(rectEnd.x)), x1 = Max(Int(rectStart.x), Int(rectEnd.x));
        const Int z0 = Min(Int(rectStart.z), Int(rectEnd.z)), z1 = Max(Int(rectStart.z), Int(rectEnd.z));
        for (Int x = x0; x <= x1; x += 2)
          for (Int z = z0; z <= z1; z += 2)
            if (!FloorTiles.contains(CellKey(x, 2 * Storey(), z))) placeFloorTile(Vec(Flt(x), Flt(2 * Storey()), Flt(z)));
      }
      break;
    }
    case 2:
    case 3: {
      if (!Mouse.br(MOUSE_LEFT) || !mouseOverWorld() || !mouseRay(~0u, hit)) break;
      // The hit point picks the wall, whatever object the ray struck; a point that rounds to an
      // edge without a wall does nothing.
      const CellKey edge = EdgeAt(hit.pos);
      Wall *wall = Walls.find(edge);
      if (!wall) break;
      if (tool == 2) {
        // A wall with a window matches none of these three branches, so the window has to be
        // removed before a door can go in.
        if (wall->kind == WALL_PLAIN && !Removing(*this)) {
          if (Pay(*this, DoorCost, CostKind::Building)) InstallDoor(*wall, edge, style);
        } else if (wall->kind == WALL_DOOR_FRAME && Removing(*this)) {
          // The id must be reset after the door is gone, since RemoveWall in building_grid.cpp
          // calls removeDoor for every wall whose doorId is not -1.
          removeDoor(wall->doorId);
          wall->doorId = -1;
          PlainLook(*wall);
        } else if (wall->kind == WALL_DOOR_FRAME) {
          // A new style keeps the door's id, cell and room entries and changes its look alone, at
          // the full price of a door.
          Door *door = Doors.find(wall->doorId);
          if (Pay(*this, DoorCost, CostKind::Building)) {
            if (door) DoorLook(*door, style, wall->placement);
            floatTextAt(costText(DoorCost), hit.pos);
          }
        }
      } else {
        if (wall->kind == WALL_PLAIN || (wall->kind == WALL_WINDOW && !Removing(*this))) {
          if (Pay(*this, WindowCost, CostKind::Building, &hit.pos)) {
            wall->kind = WALL_WINDOW;
            WindowLook(*wall, style);
          }
        } else if (wall->kind == WALL_WINDOW) {
          PlainLook(*wall);
          wall->extraMesh.clear();
        }
      }
      break;
    }
    case 4: {
      if (!Mouse.b(MOUSE_LEFT) || !mouseOverWorld() || !mouseRay(~0u, hit)) break;
      const CellKey cell = CellAt(hit.pos);
      FloorTile *tile = FloorTiles.find(cell);
      // This runs on each frame the button is held, so the style test below has to come before
      // Pay: a tile that already has the style is then not charged again while the cursor rests on
      // it.
      if (Keyboard.b(KEY_LALT) || removeMode) {
        // The tile is hidden, not deleted: its room, walls and ceiling stay, nothing is refunded,
        // and painting it with another style shows it again.
        if (tile) tile->setHidden(true);
      } else if (Keyboard.b(KEY_LSHIFT)) {
        repaintFloorRoom(cell);
      } else if (tile && tile->floorStyle != style && Pay(*this, RepaintCost, CostKind::Building)) {
        tile->setHidden(false);
        tile->floorStyle = style;
        floatTextAt(costText(RepaintCost), cell.pos());
      }
      break;
    }
    case 5: {
      if (!Mouse.b(MOUSE_LEFT) || !mouseOverWorld() || !mouseRay(GroupMask(4), hit)) break;
      // Gold is tested here without being spent, because it is not yet known whether the click
      // will change anything. The test covers both the single repaint and the run.
      if (!freeBuild && tavernState.gold < RepaintCost) {
        if (Mouse.bp(MOUSE_LEFT)) floatKeyAt(u"basic.notEnoughGold"_tk, hit.pos);
        break;
      }
      Wall *wall = dynamic_cast<Wall *>(hit.obj);
      if (!wall) break;
      // The side the camera looks at: the front when the ray runs against the wall's facing.
      const Int side = Dot(mouseRayDirection(), wall->placement.z) < 0 ? 1 : 2;
      // Taken from the wall's own placement and not from the hit, so a click near the end of a
      // wall cannot round to a neighbouring edge.
      const CellKey edge(roundToInt(wall->placement.pos.x), 2 * Storey(), roundToInt(wall->placement.pos.z));
      if (Keyboard.b(KEY_LSHIFT)) {
        repaintWallRun(edge, side, wallMaterial);
        break;
      }
      const PaintingInfo *row = paintingCatalogue.find(wallMaterial);
      // A side that already carries this paint is left alone, which also stops a held button from
      // charging on every frame.
      if (!row || Equal((side == 1 ? wall->side1 : wall->side2).name, row->name, true)) break;
      wall->paint(row->name, side);
      floatTextAt(costText(RepaintCost), edge.pos());
      // The single repaint is taken from the gold without a booking.
      if (!freeBuild) tavernState.gold -= RepaintCost;
      break;
    }
    case 8: {
      GameObject &held = heldStairs();
      if (holdingStairs && !Removing(*this)) {
        // As the decorate mode's piece: the stairs follow the cursor in the update, not the draw.
        PhysHit under;
        // Outside the bounds, or with nothing under the ray, the stairs stay at the last place
        // that was allowed.
        if (mouseRay(PlacementGroups(held), under)) {
          const Vec at = StairsPoint(under.pos);
          if (tavernState.isInsideBounds(at.x, at.z)) held.pos(at);
        }
      }
      if (holdingStairs) {
        // One wheel step is a quarter turn, so the stairs stay in line with the grid; two steps
        // face them the other way.
        if (Keyboard.ctrl && Mouse.wheelSteps.y) TurnHeld(held, QuarterTurn * Flt(Mouse.wheelSteps.y));
        if (Keyboard.bp(KeyLeft) || Keyboard.bp(KeyQ)) {
          TurnHeld(held, QuarterTurn);
          Keyboard.eat(KeyLeft);
        }
        if (Keyboard.bp(KeyRight) || Keyboard.bp(KeyE)) {
          TurnHeld(held, -QuarterTurn);
          Keyboard.eat(KeyRight);
        }
        if (rightClick(0.5f) || Keyboard.bp(KEY_ESCAPE)) {
          HideWindow(u"GUI_BuildItems");
          holdingStairs = false;
          // The template is parked far below the ground and not destroyed, so it can be taken in
          // hand again.
          held.pos(Vec(0, -100, 0));
          Keyboard.eat(KEY_ESCAPE);
        }
      }
      if (!Mouse.br(MOUSE_LEFT)) break;
      if (Removing(*this)) {
        if (!mouseRay(AllGroupsBut({3, 6, 12}), hit)) break;
        GameObject *object = dynamic_cast<GameObject *>(hit.obj);
        if (!object) break;
        pathManager.areaPathsDirty = 1;
        if (!object->inGroup(u"stairs") || GameObjects.validIndex(object) < 0) break;
        // Has to run before the removal, since the cells to close are worked out from the
        // position, direction and floor of the stairs.
        OpenAbove(*object, false);
        object->onRemoved();
        GameObjects.removeElement(object);
      } else if (holdingStairs && (freeBuild || Mode_decorate::canPlace(held, true)) && mouseOverWorld() &&
                 held.objectAsset.is()) {
        // The place is found before anything is paid, so a ray that hits nothing costs nothing.
        if (!mouseRay(PlacementGroups(held), hit)) break;
        // The last argument lets a refusal show its text: this is the frame of the release, where
        // the default test for a button push would keep it silent.
        if (!Pay(*this, StairsCost, CostKind::Furniture, nullptr, false)) break;
        GameObject &stairs = Mode_decorate::newFromTemplate(held, StairsPoint(hit.pos));
        stairs.purchasePrice = StairsCost;
        stairs.bought = 0;
        stairs.actor.group(2);
        // Only possible once the copy stands in its place, as the cells are read from its matrix.
        // The held template stays in hand, so further stairs can follow.
        OpenAbove(stairs, true);
        stairs.linkSeats();
        stairs.updateRoomId();
        floatTextAt(costText(StairsCost), stairs.actor.pos());
        SoundPlay(AssetIds::Sound::building_place, stairs.actor.pos(), 1, 0.45f);
        pathManager.areaPathsDirty = 1;
      }
      break;
    }
    default: break;
  }
}

void Mode_build::drawPrepare() {
  PhysHit hit;
  // The wall is found with the same EdgeAt as in update(), so the one lit up is the one a click
  // would change.
  if (tool == 2 || tool == 3) {
    if (mouseRay(~0u, hit))
      if (Wall *wall = Walls.find(EdgeAt(hit.pos))) wall->highlightOnce = 1;
  } else if (tool == 8) {
    if (holdingStairs && !Removing(*this)) heldStairs().drawPrepare();
  } else if (tool == 6) {
    roof.draw();
  }
}

namespace {
// The owned land as flat squares just above the floor of the storey; while a stroke runs, only
// the cells that would join the room.
void DrawLand(const Mode_build *mode, Flt height) {
  const TavernState &t = tavernState;
  for (Int i = 0; i < 32; ++i)
    for (Int k = 0; k < 32; ++k) {
      // Turns a land index into a cell: with minX at -10, column 3 is the cell at x -4, drawn from
      // -5 to -3. Without a mode all owned land is drawn; with one, an upper storey shows only
      // cells that have a floor beneath them.
      if (!t.landCell(i, k)) continue;
      const Int x = Int(t.minX) + 2 * i, z = Int(t.minZ) + 2 * k;
      if (mode) {
        const CellKey cell(x, 2 * Storey(), z);
        if (Storey() != 0 && !FloorTiles.contains(cell.offset(0, -2, 0))) continue;
        if (mode->stroke && !mode->hasNeighbourInRoom(cell, mode->roomId)) continue;
      }
      Draw(Box(Vec(Flt(x) - 1, height, Flt(z) - 1), Vec(Flt(x) + 1, height + 0.001f, Flt(z) + 1)), Color(255, 255, 255, 60),
           true);
    }
}
}  // namespace

void drawLandOverlay(Flt height) { DrawLand(nullptr, height); }

void Mode_build::drawBlend() {
  if (tool != 1) return;
  const Flt floorY = Flt(2 * Storey());
  if (rectDragging) {
    // The corners are ordered as in update(), so the preview covers exactly the cells the release
    // will visit.
    const Int x0 = Min(Int(rectStart.x), Int(rectEnd.x)), x1 = Max(Int(rectStart.x), Int(rectEnd.x));
    const Int z0 = Min(Int(rectStart.z), Int(rectEnd.z)), z1 = Max(Int(rectStart.z), Int(rectEnd.z));
    for (Int x = x0; x <= x1; x += 2)
      for (Int z = z0; z <= z1; z += 2) {
        // Orange marks cells that already have a tile and will be skipped. Green says only that no
        // tile is there; placeFloorTile still applies its own checks to the cell.
        const Bool built = FloorTiles.contains(CellKey(x, 2 * Storey(), z));
        const Vec c(Flt(x), floorY + 1, Flt(z));
        Draw(Box(c - Vec(0.99f), c + Vec(0.99f)), built ? Color(200, 100, 0, 150) : Color(0, 200, 0, 150), true);
      }
    if (!freeBuild) {
      TextStyle style;
      // Three by two cells with one already built, at a tile cost of 10, read "50 gold". Cells
      // that placeFloorTile would refuse are counted too, so the sum is an upper limit.
      const String text = String(rectangleNewCells() * tavernState.tileCost) + u" gold";
      style.drawText(Mouse.position.x + 0.1f, Mouse.position.y + 0.1f, text());
    }
  } else if (mouseOverWorld()) {
    PhysHit hit;
    // Uses the groups of the floor tool in update(), so the box stands on the cell a click would
    // take.
    if (mouseRay(AllGroupsBut({1, 4, 6, 12}), hit)) {
      const CellKey cell = CellAt(hit.pos);
      const Vec p = cell.pos();
      Draw(Box(Vec(p.x - 0.98f, floorY + 0.02f, p.z - 0.98f), Vec(p.x + 0.98f, floorY + 1.98f, p.z + 0.98f)),
           canPlaceFloor(cell) ? Color(100, 200, 0, 100) : Color(200, 100, 0, 100), true);
    }
  }
  DrawLand(this, tavernState.groundHeight() + floorY + 0.02f);
}

void Mode_build::drawOutline() {
  if (tool != 8) return;
  PhysHit hit;
  // Uses the same groups as the removal ray in update(), so the outline marks the stairs that a
  // click in remove mode would hit.
  if (!mouseRay(AllGroupsBut({3, 6, 12}), hit)) return;
  GameObject *object = dynamic_cast<GameObject *>(hit.obj);
  if (object && object->inGroup(u"stairs")) object->drawColouredOutline(VecB4(255, 255, 255, 255));
}

void Mode_build::draw() {
  const ViewPreset &view = currentViewPreset();
  if (view.roomOverlays) drawRoomIcons();
  if (view.workerIcons) drawWorkerHeadIcons();
  virtualTargets.draw();
}

// Draws the tile's mesh and nothing more: no grid entry is made, and a cell that has a tile
// already is skipped.
void Mode_build::previewCell(const CellKey &cell) {
  if (FloorTiles.contains(cell)) return;
  CacheRef<Object> tile(AssetIds::Object::building_floorTile);
  if (Mesh *mesh = MeshOf(tile->mesh)) mesh->draw(Matrix(cell.pos()));
}
