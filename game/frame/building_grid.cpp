// The building grid of the build mode: floor tiles on 2-unit cells, one grid a storey, the
// walls that enclose every room, the pillars at their corners and the two flood repaints.
#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/memc.h"
#include "engine/sound/sound_record.h"
#include "game/base/modes.h"
#include "game/objects/game_object.h"
#include "game/base/path_manager.h"
#include "game/base/text_keys.h"
#include "game/base/world_mouse.h"
#include "game/objects/building.h"
#include "game/objects/overlap.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
constexpr Int RepaintCost = 15;
constexpr Flt QuarterTurn = 1.5707964f;

Int Storey() { return tavernState.viewedStorey; }

CellKey CellAt(const Vec &p) {
  return CellKey(CellKey::cellCoordinate(p.x), 2 * Storey(), CellKey::cellCoordinate(p.z));
}

// An Object over one of the game's building objects, placed exactly at the matrix.
void Placing(Object &o, const UID &base, const Matrix &at) {
  CacheRef<Object> asset(base);
  o.setBase(asset.get());
  o.alignment = 0;
  o.matrix = at;
}

// A wall between z-neighbours faces along z; one between x-neighbours is turned a quarter turn.
Byte EdgeOrientation(const CellKey &edge) { return (edge.z & 1) ? 1 : 0; }

// The edge (3, 0, 4) has an even z, so it parts two x-neighbours, has orientation 0 and gets the
// turn; (4, 0, 3) has orientation 1 and stays unturned.
Matrix WallMatrix(const CellKey &edge, Byte orientation) {
  Matrix m(edge.pos());
  if (!orientation) static_cast<Matrix3 &>(m).rotateY(QuarterTurn);
  return m;
}

// The four neighbours of a floor cell in the grid's order, with the edge between.
struct Neighbour {
  Int dx, dz;
};
// Steps of a whole cell; half a step leads to the wall between. From cell (4, 0, 6), {2, 0} is the
// neighbour (6, 0, 6) and the edge (5, 0, 6).
constexpr Neighbour Neighbours[4] = {{0, 2}, {0, -2}, {2, 0}, {-2, 0}};

// The door goes first, because its id is known only from the wall. An edge without a wall is left
// as it is.
void RemoveWall(const CellKey &edge) {
  Wall *wall = Walls.find(edge);
  if (!wall) return;
  if (wall->doorId != -1) removeDoor(wall->doorId);
  Walls.removeKey(edge);
}

// A wall that already stands is kept untouched, so its door, window and paint survive when tiles
// change beside it.
void PlainWall(const CellKey &edge, Bool instant) {
  if (Walls.contains(edge)) return;
  Wall &wall = *Walls.getOrCreate(edge);
  Byte orientation = EdgeOrientation(edge);
  Object o;
  Placing(o, AssetIds::Object::building_wall, WallMatrix(edge, orientation));
  wall.place(o, instant);
  wall.level = Storey();
  wall.orientation = orientation;
}

// Gold enough for one repaint, unless building is free.
Bool RepaintAffordable(Bool free) { return free || tavernState.gold >= RepaintCost; }

// Callers ask RepaintAffordable first, which is why the result of spendGold is not looked at.
void PayRepaint(Bool free) {
  if (!free) tavernState.spendGold(RepaintCost, CostKind::Building);
}

// The faces a wall run goes on to from each end of a wall, by orientation and side: the first
// candidate that holds a wall is painted next, on the side given.
struct RunStep {
  Int dx, dz, side;
};
// Indexed by orientation, side less one, end and candidate. The candidates are the corner towards
// the painted side, the wall straight on, then the corner away from it. From side 1 of the wall at
// (5, 0, 4), the first end tries (6, 0, 5) on side 2, which faces the same cell (6, 0, 4), then
// (5, 0, 6) on side 1.
constexpr RunStep RunSteps[2][2][2][3] = {
    // orientation 0
    {{{{1, 1, 2}, {0, 2, 1}, {-1, 1, 1}}, {{1, -1, 1}, {0, -2, 1}, {-1, -1, 2}}},
     {{{-1, 1, 2}, {0, 2, 2}, {1, 1, 1}}, {{-1, -1, 1}, {0, -2, 2}, {1, -1, 2}}}},
    // orientation 1
    {{{{1, 1, 2}, {2, 0, 1}, {1, -1, 1}}, {{-1, 1, 1}, {-2, 0, 1}, {-1, -1, 2}}},
     {{{1, -1, 2}, {2, 0, 2}, {1, 1, 1}}, {{-1, -1, 1}, {-2, 0, 2}, {-1, 1, 2}}}},
};
}  // namespace

// Only cells that share an edge count; a tile that touches at a corner does not join.
Bool Mode_build::hasNeighbourInRoom(const CellKey &cell, Int room) const {
  for (const Neighbour &n : Neighbours) {
    const FloorTile *tile = FloorTiles.find(cell.offset(n.dx, 0, n.dz));
    if (tile && tile->room == room) return true;
  }
  return false;
}

Bool Mode_build::canPlaceFloor(const CellKey &cell) const {
  // The ground storey needs nothing beneath it; higher up, the cell two units below must have a
  // tile.
  Bool supported = cell.y == 0 || FloorTiles.contains(cell.offset(0, -2, 0));
  Bool joins = !stroke || hasNeighbourInRoom(cell, roomId);
  // Free building skips the bounds, the owned land and the search for objects in the way, but
  // still needs support, the join and an empty cell.
  if (freeBuild) return supported && joins && !FloorTiles.contains(cell);
  const TavernState &t = tavernState;
  if (!t.isInsideBounds(Flt(cell.x), Flt(cell.z)) || !supported || !joins) return false;
  // The reverse of the sum in DrawLand: with minX at -10, the cell at x -4 is column 3. The bounds
  // are tested first, so no index is formed for a cell outside them.
  if (!t.landCell(Int((Flt(cell.x) - t.minX) / 2), Int((Flt(cell.z) - t.minZ) / 2))) return false;
  if (FloorTiles.contains(cell)) return false;
  return !findObjectInBox(cell.pos(), 0.95f, String(), false);
}

void Mode_build::placeFloorTile(const Vec &pos) {
  // All refusals, the payment among them, come before the first change to the grid, so a refused
  // tile leaves nothing half built.
  const CellKey cell = CellAt(pos);
  placedThisFrame = false;
  if (!canPlaceFloor(cell)) return;
  const Int cost = tavernState.tileCost;
  if (!freeBuild && !tavernState.spendGold(cost, CostKind::Building)) {
    if (Mouse.bp(MOUSE_LEFT)) floatKeyAtMouse(u"basic.notEnoughGold"_tk);
    return;
  }
  placedThisFrame = true;
  SoundPlay(AssetIds::Sound::building_place, cell.pos(), 1, 0.25f);
  floatTextAt(costText(cost), cell.pos());
  pathManager.areaPathsDirty = 1;

  FloorTile &tile = *FloorTiles.getOrCreate(cell);
  {
    Object o;
    Placing(o, AssetIds::Object::building_floorTile, Matrix(cell.pos()));
    tile.place(o, freeBuild);
  }
  tile.level = Storey();
  tile.freeBuilt = freeBuild;
  tile.room = roomId;

  // Has to be asked before getOrCreate, after which the room would always exist; the patrol task
  // is thus posted once, with the room's first tile.
  const Bool existed = Rooms.contains(roomId);
  Room &room = *Rooms.getOrCreate(roomId);
  room.id = roomId;
  room.cells.add(cell);
  room.updateBounds();
  if (!existed) room.postPatrolTask();
  // Only the tile that opens a stroke sets the room's type. Tiles that extend a room leave its
  // type alone, though their own floor follows the current style.
  if (!stroke) room.setType(style);
  tile.floorStyle = roomTypeFloorLook(style);

  // The flag is set by OpenAbove for stairs on the storey below; the new tile is then hidden so
  // that it does not close their opening.
  if (cell.y > 0)
    if (const Ceiling *below = Ceilings.find(cell.offset(0, -2, 0)); below && below->flag) tile.setHidden(true);

  Ceiling &ceiling = *Ceilings.getOrCreate(cell);
  {
    Object o;
    Placing(o, AssetIds::Object::building_ceiling, Matrix(cell.pos()));
    ceiling.create(o);
  }
  ceiling.level = Storey();
  ceiling.actor.collision(false).ray(false).kinematic(true).sleep(true).group(6);

  // Runs after the tile has joined its room, because a wall stands wherever the neighbour is
  // missing or belongs to another room, and goes where both cells share one.
  for (const Neighbour &n : Neighbours) {
    const CellKey edge = cell.offset(n.dx / 2, 0, n.dz / 2);
    const FloorTile *other = FloorTiles.find(cell.offset(n.dx, 0, n.dz));
    if (other && other->room == roomId) RemoveWall(edge);
    else PlainWall(edge, freeBuild);
  }
  // Pillars are worked out from the walls, so this must follow the loop above.
  updateCornerPillars(cell);
  stroke = true;
}

// Returns what stands in the way: the tile of the storey above, or an object on the cell. Null
// means that the tile was removed or that there was none.
Game::Obj *Mode_build::removeFloorTile(const Vec &pos) {
  const CellKey cell = CellAt(pos);
  if (FloorTile *above = FloorTiles.find(cell.offset(0, 2, 0))) return above;
  if (GameObject *object = findObjectInBox(cell.pos(), 0.9f, String(), true)) return object;
  FloorTile *tile = FloorTiles.find(cell);
  if (!tile) return nullptr;

  // Both values are copied now because the tile is deleted below. A paid tile gives back the
  // present tileCost; a free one gives nothing.
  const Int roomOf = tile->room;
  const Bool refunds = !tile->freeBuilt;
  if (Room *room = Rooms.find(roomOf)) {
    for (Int i = room->cells.count() - 1; i >= 0; --i)
      if (room->cells[i] == cell) room->cells.remove(i, true);
    // A room does not outlive its last cell.
    if (!room->cells.count()) Rooms.removeKey(roomOf);
  }
  if (refunds) {
    const Int cost = tavernState.tileCost;
    tavernState.addGold(cost, IncomeKind::Other);
    floatTextAt(incomeText(cost), cell.pos());
  }
  FloorTiles.removeKey(cell);
  Ceilings.removeKey(cell);

  // The reverse of placing: a neighbour that still has its tile gets a wall towards the gap, while
  // a wall with no floor left on either side goes, with its door if it has one.
  for (const Neighbour &n : Neighbours) {
    const CellKey edge = cell.offset(n.dx / 2, 0, n.dz / 2);
    if (FloorTiles.contains(cell.offset(n.dx, 0, n.dz))) PlainWall(edge, freeBuild);
    else RemoveWall(edge);
  }
  updateCornerPillars(cell);
  return nullptr;
}

void Mode_build::updateCornerPillars(const CellKey &cell) {
  constexpr Neighbour Corners[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (const Neighbour &c : Corners) {
    const CellKey corner = cell.offset(c.dx, 0, c.dz);
    const Bool alongZ1 = Walls.contains(corner.offset(0, 0, 1)), alongZ2 = Walls.contains(corner.offset(0, 0, -1));
    const Bool alongX1 = Walls.contains(corner.offset(1, 0, 0)), alongX2 = Walls.contains(corner.offset(-1, 0, 0));
    const Int walls = alongZ1 + alongZ2 + alongX1 + alongX2;
    // Two walls in a straight line need no pillar and neither does a loose end; two that meet at a
    // right angle do, and so do three or four.
    const Bool stands = walls > 2 || (walls == 2 && (alongZ1 || alongZ2) && (alongX1 || alongX2));
    if (!stands) {
      Pillars.removeKey(corner);
      continue;
    }
    Pilar &pillar = *Pillars.getOrCreate(corner);
    Object o;
    Placing(o, AssetIds::Object::building_pillar, Matrix(corner.pos()));
    pillar.create(o);
    pillar.level = Storey();
  }
}

void Mode_build::repaintFloorRoom(const CellKey &start) {
  // Walked with a stack in the order the fill would recurse: each tile's neighbours in turn,
  // a neighbour taken only while it is of the same room and not yet of the style.
  const Int s = style;
  Memc<CellKey> pending;
  pending.add(start);
  Int room = -1;
  // The start is exempt from the room test, as the room is known only once its tile has been read.
  Bool first = true;
  while (pending.count()) {
    const CellKey cell = pending.last();
    pending.removeLast();
    FloorTile *tile = FloorTiles.find(cell);
    // Tested again on leaving the stack, since two neighbours may both have added the same cell
    // before it was painted.
    if (!first && (!tile || tile->room != room || tile->floorStyle == s)) continue;
    first = false;
    if (!RepaintAffordable(freeBuild)) {
      floatKeyAtMouse(u"basic.notEnoughGold"_tk);
      continue;
    }
    if (!tile || tile->floorStyle == s) continue;
    room = tile->room;
    tile->floorStyle = s;
    floatTextAt(costText(RepaintCost), cell.pos());
    PayRepaint(freeBuild);
    constexpr Neighbour Order[4] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    // Pushed in reverse so that the first entry of Order is taken off first.
    for (Int i = 3; i >= 0; --i) {
      const CellKey next = cell.offset(Order[i].dx, 0, Order[i].dz);
      const FloorTile *n = FloorTiles.find(next);
      if (n && n->room == room && n->floorStyle != s) pending.add(next);
    }
  }
}

void Mode_build::repaintWallRun(const CellKey &start, Int startSide, const String &material) {
  // A name the catalogue lacks paints nothing, so it would never end a run.
  const PaintingInfo *row = paintingCatalogue.find(material);
  if (!row) return;
  const String name = row->name;
  struct Face {
    CellKey edge;
    Int side;
  };
  Memc<Face> pending;
  pending.add(Face{start, startSide});
  while (pending.count()) {
    const Face face = pending.last();
    pending.removeLast();
    if (!RepaintAffordable(freeBuild)) {
      floatKeyAt(u"basic.notEnoughGold"_tk, face.edge.pos());
      continue;
    }
    Wall *wall = Walls.find(face.edge);
    if (!wall || (face.side != 1 && face.side != 2)) continue;
    // Also what ends the walk: a run around a closed room comes back to a face already painted and
    // stops there.
    if (Equal((face.side == 1 ? wall->side1 : wall->side2).name, name, true)) continue;
    wall->paint(name, face.side);
    floatTextAt(costText(RepaintCost), face.edge.pos());
    PayRepaint(freeBuild);
    // The first end is walked fully before the second, so it goes on the stack last.
    const RunStep(&ends)[2][3] = RunSteps[wall->orientation ? 1 : 0][face.side - 1];
    for (Int end = 1; end >= 0; --end)
      for (const RunStep &step : ends[end]) {
        const CellKey next = face.edge.offset(step.dx, 0, step.dz);
        if (!Walls.contains(next)) continue;
        pending.add(Face{next, step.side});
        // One wall at most follows from each end, so the run keeps to one line of faces and does
        // not branch.
        break;
      }
  }
}

// Counts the cells without a tile and asks nothing about land, support or objects. From (2, 2) to
// (6, 4) there are six cells; with two of them built the result is 4.
Int Mode_build::rectangleNewCells() const {
  const Int x0 = Min(Int(rectStart.x), Int(rectEnd.x)), x1 = Max(Int(rectStart.x), Int(rectEnd.x));
  const Int z0 = Min(Int(rectStart.z), Int(rectEnd.z)), z1 = Max(Int(rectStart.z), Int(rectEnd.z));
  Int n = 0;
  for (Int x = x0; x <= x1; x += 2)
    for (Int z = z0; z <= z1; z += 2) n += !FloorTiles.contains(CellKey(x, 2 * Storey(), z));
  return n;
}
