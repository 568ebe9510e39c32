#pragma once
// A room of the tavern: floor cells painted with one room id in build mode, with the tasks bound
// to it. What the building parts use of it; the rooms' own operations complete it.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/math/vec.h"
#include "game/ai/task.h"
#include "game/objects/cell_key.h"

class Character;
class Wall;

// A stain lying in the room and how much of it is left to clean (above 0: still dirty).
struct RoomStain {
  TulRef<TulObject> stain;
  Ko::Flt amount = 1;
};

class Room {
 public:
  Ko::Int id = 0;
  Ko::Memc<CellKey> cells;
  Ko::Memc<Ko::Int> doors;       // ids of the doors built on the room's edge
  Ko::Int typeId = 0;
  Ko::String typeKey;            // "simpleRoom" ...
  Ko::Vec centre;                // the cells' mean, raised by 1.5
  Ko::Int cleaningPriority = 2;  // 0: workers never clean here; set by the floor tiles' menu
  Ko::Flt flash = -1;            // seconds left of the highlight pulse in build mode
  Ko::Memc<TaskRef> tasks;       // tasks bound to the room
  Ko::Int secondPriority = 2;    // set by the floor tiles' menu
  ObjRef<Character> holder;      // the tenant renting it
  Ko::Int accessKind = 0;        // 2 staff only, 3 and 4 closed
  Ko::Byte noCleaning = 0;       // kept out of cleaning
  Ko::Memc<RoomStain> stains;

  // The type of the id and its key.
  void setType(Ko::Int type);
  // The centre again from the cells; the centre.
  Ko::Vec updateBounds();
  // A point near one of the room's tiles (a random offset of 0.3 from its centre) that a path
  // from start reaches; the tiles are tried in random order, tries rounds in all, and the zero
  // vector when none is reached.
  Ko::Vec randomReachablePoint(const Ko::Vec &start, Ko::Int tries) const;
  // A wall on the edge of a random cell in a random direction (written to direction), up to 11
  // picks until one finds a wall. That wall is the answer unless its kind differs from the one
  // asked for (-1: any), or a start point is given and no path leads from it to the wall's
  // front: then there is none.
  Wall *randomWall(Ko::Vec &direction, Ko::Int kind, const Ko::Vec &start) const;
  // Posts an automatic patrol of the room and binds it to the room.
  void postPatrolTask();
};

// Every room, by its id; and the last id given out.
inline Ko::Map<Ko::Int, Room> Rooms;
inline Ko::Int roomCounter = 1;
// The counter moved on: the first room of a run gets 2.
Ko::Int newRoomId();
// The key of a room type (empty for an id without a type) and the floor look its tiles get.
const Ko::Char *roomTypeKey(Ko::Int type);
Ko::Int roomTypeFloorLook(Ko::Int type);
