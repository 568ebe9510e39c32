#include "game/objects/door.h"

#include "engine/physics/phys_body.h"
#include "game/objects/floor_tile.h"
#include "game/tavern/room.h"

using namespace Ko;

Int nextDoorId() { return ++lastDoorId; }

void removeDoor(Int id) {
  Doors.removeKey(id);
  for (Int r = 0; r < Rooms.count(); ++r) {
    Memc<Int> &doors = Rooms[r].doors;
    for (Int i = doors.count() - 1; i >= 0; --i)
      if (doors[i] == id) doors.remove(i, true);
  }
}

Door::~Door() {
  actor.del();
  mesh.clear();
  physBody.clear();
}

void Door::create(const Object &object) {
  Matrix m = object.matrixFinal();
  createAt(object, m);
}

void Door::createAt(const Object &object, const Matrix &at) {
  scale = object.scale();
  if (scale <= 0) scale = 1;
  if (mesh.get() != object.mesh.get()) mesh.set(object.mesh.get());
  if (physBody.get() != object.physBody.get()) physBody.set(object.physBody.get());
  variation = object.meshVariationIndex();
  closedMatrix = at;
  closedMatrix.normalize();
  actor.del();
  width = 0;
  hinge = closedMatrix.pos;
  if (physBody.is() && PhysBodyServices.bodies == &PhysBodies) {
    const PhysBody &body = *static_cast<const PhysBody *>(physBody.get());
    actor.create(body, 1, Vec(scale), false);
    actor.matrix(closedMatrix).obj(this).group(9).kinematic(true);
    Box box;
    if (PhysBodyServices.box && PhysBodyServices.box(body, Matrix(1.0f), box)) width = (box.max.x - box.min.x) * scale;
    closedMatrix.pos += closedMatrix.x * width;
    hinge = closedMatrix.pos;
  }
  if (!TulObject::id().valid()) setId(UID().makeNew());
}

Int Door::sideRoom(const CellKey &side, Int kept) const {
  const FloorTile *tile = FloorTiles.find(side);
  if (!tile) return kept;
  return Rooms.find(tile->room) ? tile->room : -1;
}

void Door::refreshRooms() {
  CellKey a = orientation ? cell.offset(0, 0, 1) : cell.offset(1, 0, 0);
  CellKey b = orientation ? cell.offset(0, 0, -1) : cell.offset(-1, 0, 0);
  roomA = sideRoom(a, roomA);
  roomB = sideRoom(b, roomB);
}

Bool Door::isOuter() {
  refreshRooms();
  outer = roomA == -1 || roomB == -1;
  return outer;
}

Int Door::roomId() const {
  Door &self = const_cast<Door &>(*this);
  if (!self.isOuter()) return -1;
  return roomA != -1 ? roomA : roomB;
}
