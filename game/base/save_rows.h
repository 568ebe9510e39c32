#pragma once
// The rows of the save file's tables: a record, a list of records, and the sorted maps of
// building pieces keyed by cell or by id. The save code owns the counts, their order and the
// checks against the bytes left; each owner fills its row with the operations on its own
// elements. An unfilled record row writes and reads nothing; an unfilled list or map is stored
// empty, and a stored one that is not empty fails to load.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/math/vec_int.h"

namespace Ko {
class File;
}
struct Resident;

// One record; both operations report whether it went through.
struct SaveRecordRow {
  Ko::Bool (*save)(Ko::File &f) = nullptr;
  Ko::Bool (*load)(Ko::File &f) = nullptr;

  Ko::Bool filled() const { return save && load; }
};

// A list: a count, then its elements from the first to the last.
struct SaveListRow {
  Ko::Int (*count)() = nullptr;
  Ko::Bool (*save)(Ko::Int index, Ko::File &f) = nullptr;
  // The list made n long: elements kept up to n are reset to their fresh state, missing ones
  // made, the surplus removed from the end. 0 empties it.
  void (*resize)(Ko::Int n) = nullptr;
  Ko::Bool (*load)(Ko::Int index, Ko::File &f) = nullptr;
  // The fewest bytes one stored element takes, so that no count asks for more than the file holds.
  Ko::Int leastBytes = 1;

  Ko::Bool filled() const { return count && save && resize && load; }
  Ko::Int size() const { return filled() ? count() : 0; }
};

// A sorted map of pieces keyed by their 12-byte cell (x, then y, then z, signed).
struct SaveCellMapRow {
  Ko::Int (*count)() = nullptr;
  // The key of the index-th element in ascending key order.
  Ko::VecI (*keyAt)(Ko::Int index) = nullptr;
  Ko::Bool (*save)(Ko::Int index, Ko::File &f) = nullptr;
  void (*clear)() = nullptr;
  // The piece at the key, made when missing, reads its record; `older` asks for the pieces'
  // older form (the first version of the block).
  Ko::Bool (*load)(const Ko::VecI &key, Ko::File &f, Ko::Bool older) = nullptr;
  Ko::Int leastBytes = 1;

  Ko::Bool filled() const { return count && keyAt && save && clear && load; }
  Ko::Int size() const { return filled() ? count() : 0; }
};

// A sorted map of pieces keyed by an int32 id, with the next id to give out.
struct SaveIdMapRow {
  Ko::Int (*count)() = nullptr;
  Ko::Int (*keyAt)(Ko::Int index) = nullptr;  // ascending
  Ko::Bool (*save)(Ko::Int index, Ko::File &f) = nullptr;
  void (*clear)() = nullptr;
  Ko::Bool (*load)(Ko::Int id, Ko::File &f) = nullptr;
  Ko::Int (*nextId)() = nullptr;
  void (*setNextId)(Ko::Int id) = nullptr;
  Ko::Int leastBytes = 1;

  Ko::Bool filled() const { return count && keyAt && save && clear && load && nextId && setNextId; }
  Ko::Int size() const { return filled() ? count() : 0; }
};

// The residents of a save: an int32 count, then a name and a record each. Every save stores
// none; the entries of older files are merged into the residents by name.
struct ResidentsRow {
  Ko::Bool (*load)(Resident &entry, Ko::File &f) = nullptr;
  // The database's resident of the name, made when missing; empty: read entries are dropped.
  Resident *(*entry)(const Ko::String &name) = nullptr;
};

// The game-state block, in file order; the world objects follow the tavern.
struct GameStateRows {
  SaveRecordRow scenario;    // the running scenario's content ("scenario")
  SaveRecordRow tavern;      // the tavern state with the clock's "Time" ("tavern")
  ResidentsRow residents;
  SaveRecordRow localMap;    // "LocalMap"
  SaveRecordRow jobMarket;   // "jobMarket"
  SaveListRow portals;       // the guest entrances, "portal" each
  SaveRecordRow statistics;  // "statistic"
  SaveListRow workers, orders, guests;
  SaveRecordRow tasks;       // "taskManager"
};
inline GameStateRows gameStateRows;
