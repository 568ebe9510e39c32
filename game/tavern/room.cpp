#include "game/tavern/room.h"

#include "engine/math/random.h"
#include "game/objects/floor_tile.h"
#include "game/objects/object_hooks.h"
#include "game/objects/wall.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The eight room types with the floor look each gives its tiles.
const struct {
  const Char *key;
  Int floorLook;
} RoomTypes[] = {
    {u"simpleRoom", 0}, {u"restaurantRoom", 0}, {u"kitchenRoom", 1}, {u"storageRoom", 3},
    {u"staffRoom", 1},  {u"sleepRoom", 2},      {u"privateRoom", 4}, {u"gameRoom", 0},
};
constexpr Int RoomTypeCount = Int(sizeof(RoomTypes) / sizeof(RoomTypes[0]));

Bool Reachable(const Vec &from, const Vec &to) {
  Memc<Vec> points;
  return objectHooks.findPath && objectHooks.findPath(from, to, points);
}
}  // namespace

Int newRoomId() { return ++roomCounter; }

const Char *roomTypeKey(Int type) { return type >= 0 && type < RoomTypeCount ? RoomTypes[type].key : u""; }

Int roomTypeFloorLook(Int type) { return type >= 0 && type < RoomTypeCount ? RoomTypes[type].floorLook : 0; }

void Room::setType(Int type) {
  typeId = type;
  typeKey = roomTypeKey(type);
}

Vec Room::updateBounds() {
  if (!cells.count()) return centre;
  Dbl x = 0, y = 0, z = 0;
  for (const CellKey &c : cells) x += c.x, y += c.y, z += c.z;
  Dbl n = cells.count();
  centre = Vec(Flt(x / n), Flt(y / n) + 1.5f, Flt(z / n));
  return centre;
}

Vec Room::randomReachablePoint(const Vec &start, Int tries) const {
  for (;;) {
    Memc<const FloorTile *> tiles;
    for (Int i = cells.count() - 1; i >= 0; --i)
      if (const FloorTile *t = FloorTiles.find(cells[i])) tiles.add(t);
    for (Int i = tiles.count() - 1; i > 0; --i) {
      Int k = Int(Random(UInt(i + 1)));
      const FloorTile *swap = tiles[i];
      tiles[i] = tiles[k];
      tiles[k] = swap;
    }
    for (Int i = tiles.count() - 1; i >= 0; --i) {
      Vec dir(Random.randomFloat(-1, 1), 0, Random.randomFloat(-1, 1));
      Flt length = dir.length();
      Vec offset = length > 0 ? dir * (0.3f / length) : Vec();
      Vec candidate = tiles[i]->pos() + offset;
      if (Reachable(start, candidate)) return candidate;
    }
    if (tries < 2) return Vec();
    --tries;
  }
}

Wall *Room::randomWall(Vec &direction, Int kind, const Vec &start) const {
  static const Vec sides[4] = {Vec(1, 0, 0), Vec(-1, 0, 0), Vec(0, 0, 1), Vec(0, 0, -1)};
  if (!cells.count()) return nullptr;
  for (Int attempt = 0; attempt < 11; ++attempt) {
    const CellKey &cell = cells[Int(Random(UInt(cells.count())))];
    Int side = Int(Random(4u));
    direction = sides[side];
    Wall *wall = Walls.find(cell.offset(Int(direction.x), 0, Int(direction.z)));
    if (!wall) continue;
    if (kind != -1 && wall->kind != kind) return nullptr;
    if (start == Vec()) return wall;
    // Where a character stands in front of the wall.
    Vec stand = wall->pos() - direction * 0.58823526f;
    return Reachable(start, stand) ? wall : nullptr;
  }
  return nullptr;
}

void Room::postPatrolTask() {
  Task *task = tavernHooks.postTask ? tavernHooks.postTask(u"patrolAuto") : nullptr;
  if (!task) return;
  task->roomId = id;
  tasks.New().set(task);
}
