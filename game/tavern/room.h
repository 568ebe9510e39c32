#pragma once
// A room of the tavern: floor cells painted with one room id in build mode, its type, access,
// services, dirt and stains, and the tasks bound to it.
#include <memory>
#include <vector>

#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/math/matrix.h"
#include "engine/math/vec.h"
#include "game/ai/task.h"
#include "game/base/cell_key.h"
#include "game/tavern/room_types.h"

namespace Ko {
class File;
}
class Character;
class GameObject;
struct MenuPosition;
class Stain;
class Wall;

// Access levels of a room.
enum ROOM_ACCESS : Ko::Int {
  ROOM_EVERYBODY = 0,
  ROOM_TENANT = 1,
  ROOM_STAFF = 2,
  ROOM_OWNER = 3,
  ROOM_CLOSED = 4,
  ROOM_ANY = 5,  // asked of findSpawnArea: every access but closed
};

// A stain lying in the room and how much of it is left to clean (above 0: still dirty).
struct RoomStain {
  TulRef<TulObject> stain;
  Ko::Flt amount = 1;
};

class Room {
 public:
  Ko::String name;
  Ko::Byte customName = 0;  // the player named it: a new type keeps the name
  Ko::CacheRef<Ko::Image> icon;
  Ko::Int servicePrice = 15;  // price of its sleeping and bathing positions
  Ko::Int id = 0;
  Ko::Memc<CellKey> cells;
  Ko::Memc<Ko::Int> doors;  // ids of the doors built on the room's edge
  Ko::Memc<RoomService> services;
  Ko::Memc<RoomStain> stains;
  Ko::Int cleaningPriority = 2;  // 0: workers never clean here; set by the floor tiles' menu
  Ko::Int patrolPriority = 2;    // set by the floor tiles' menu
  ObjRef<Character> renter;      // the tenant renting it
  Ko::Int access = ROOM_EVERYBODY;
  Ko::Memc<MenuPosition *> menu;  // the room's own menu; not saved
  Ko::Int typeId = 0;
  Ko::String typeKey;  // "simpleRoom" ...
  Ko::Vec centre;      // the cells' mean, raised by 1.5
  Ko::Int peopleCount = 0;
  Ko::Flt dirt = 50;
  Ko::Flt safety = 50;
  Ko::Flt flash = -1;        // seconds left of the highlight pulse in build mode
  Ko::Byte serviceBusy = 0;  // a hostess's service runs here: kept out of cleaning
  Ko::Int fee = 25;          // a night's price
  Ko::Memc<TaskRef> tasks;   // tasks bound to the room
  // The stains the room made or read, kept alive here; stains lists them.
  std::vector<std::shared_ptr<Stain>> ownedStains;

  // The type's key, texts, icon, access, the eight services and its sleep and bath positions.
  void setType(Ko::Int type);
  // The centre again from the cells; the centre.
  Ko::Vec updateBounds();
  Ko::Int area() const { return cells.count(); }
  // Every stain's update, the last first; a cleaned stain leaves the room.
  void updateStains();
  // The icon over the centre's screen point, fitted into 0.1 by 0.1; nothing without an icon or
  // behind the camera.
  void drawIcon() const;
  // 0..100 from the size and the furniture, a single bed raising a bedroom.
  Ko::Flt computeQuality() const;
  // Ten points per styled object, by style name, ascending.
  Ko::Memc<std::pair<Ko::Flt, Ko::String>> styles() const;
  // The leading style when its points pass the threshold, else "Plain".
  Ko::String styleName(Ko::Flt threshold) const;
  Ko::Flt furnitureValue() const;
  // The dirt and the stains still lying here.
  Ko::Flt dirtiness() const;
  void addDirt(Ko::Flt delta);
  // The dirt within 0..100, shown on the floor tiles.
  void applyDirt();
  // New stains at the event and, unless one is live, a "cleanStains" task for them.
  void spawnStains(Ko::Int kind, const Ko::Matrix &transform, Ko::Int max_count, Ko::Int spread, Ko::Flt size,
                   Ko::Flt min_count);
  Ko::Int doorCount() const;
  // A door that is not closed off.
  Ko::Bool hasDoor() const;
  Ko::Bool hasObjectOfGroup(const Ko::String &group) const;
  Ko::Memc<GameObject *> objectsOfGroup(const Ko::String &group) const;
  Ko::Memc<GameObject *> objectsNamed(const Ko::String &object_name) const;
  // A tenant's furniture: what of the group stands in the room now, in placing order, in one
  // list refilled at each ask (only the main thread asks).
  const Ko::Memc<GameObject *> &furnitureOfGroup(const Ko::String &group) const;
  // Four cells and a bed.
  Ko::Bool isRentable() const;
  Ko::Int litLights() const;
  Ko::Memc<Character *> guestsInside() const;
  CellKey randomCell() const;
  // Version 10 and the end tag "Room"; false when the file failed.
  Ko::Bool save(Ko::File &f) const;
  // Versions 0 to 10; a damaged record is logged and gives false.
  Ko::Bool load(Ko::File &f);
  Ko::Bool loadServices(Ko::File &f);
  Ko::Bool loadStains(Ko::File &f);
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
  // The goods in the main stores of the objects standing in the room: the units of the
  // resource, of the group's resources; and the group's resources taken out.
  Ko::Flt resourceAmount(const Ko::String &resource) const;
  Ko::Flt resourceGroupAmount(const Ko::String &group) const;
  void removeResources(const Ko::String &group) const;
};

// Every room, by its id; and the last id given out.
inline Ko::Map<Ko::Int, Room> Rooms;
inline Ko::Int roomCounter = 1;
// The counter moved on: the first room of a run gets 2.
Ko::Int newRoomId();
// The id of the room of the floor tile at the position's cell, -1 without a tile.
Ko::Int roomIdAt(const Ko::Vec &pos);
// Rooms whose type key is the key (letter case ignored); every room for an empty key.
Ko::Int roomsOfType(const Ko::String &key);
// A random room with a door and of that access (ROOM_ANY: any but closed); null for none.
Room *findSpawnArea(Ko::Int access);
// Guests and workers inside the rooms above the storey, each room's count kept.
Ko::Int countPeopleAbove(Ko::Int storey);
// The world tick's step: every room's stains, the last room first.
void updateRoomStains();
// The overlay stage's stains, the first room first.
void drawRoomStainOverlays();
// Every room's icon over its centre.
void drawRoomIcons();
// The stains that left their rooms, kept until nothing can refer to them any more (a new game
// or the end).
void freeCleanedStains();
// The rooms' answers to the objects: a room's access and its stains.
void installRoomHooks();
// The key of a room type (empty for an id without a type) and the floor look its tiles get.
const Ko::Char *roomTypeKey(Ko::Int type);
Ko::Int roomTypeFloorLook(Ko::Int type);
