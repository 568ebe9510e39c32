#pragma once
// The world-objects block of saves, tavern templates, scenarios and world files: the building
// pieces by cell, the doors and rooms by id with their counters, and the furniture.
#include "engine/core/types.h"
#include "game/base/save_rows.h"

namespace Ko {
class File;
}

struct WorldObjectRows {
  SaveCellMapRow floorTiles;  // written in descending key order
  SaveCellMapRow walls;       // ascending
  SaveCellMapRow ceilings;    // descending
  SaveCellMapRow pillars;     // descending
  SaveIdMapRow doors;         // descending id order
  SaveIdMapRow rooms;         // descending
  // Written from the last element to the first; the reader appends each element it reads.
  SaveListRow furniture;
  // After a read: every object links its seats (last to first), every room its after-load step
  // (last to first), then the viewed storey is applied.
  void (*linkSeats)() = nullptr;
  void (*roomsAfterLoad)() = nullptr;
};
inline WorldObjectRows worldObjectRows;

// The block the writer writes; the reader also takes version 0, whose floor tiles, ceilings and
// pillars are in the pieces' older form.
constexpr Ko::Int WorldObjectsVersion = 1;

// False when the stream fails or a piece's writer reports a failure (the block stops there).
Ko::Bool saveWorldObjects(Ko::File &f);
// Replaces every piece and the furniture. False, logged, at the first record or count that does
// not read; what was read up to there stays.
Ko::Bool loadWorldObjects(Ko::File &f);
