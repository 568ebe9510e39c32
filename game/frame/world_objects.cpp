/*
 * Writes the tavern's building pieces, doors, rooms and furniture to a file and reads them back
 * through the callbacks in worldObjectRows. Both directions must go through the sections in the
 * same order, since the file has no section marks. Loading stops at the first failure, logs the
 * section's name and answers false; the steps that join the pieces together run only after
 * everything has been read.
 */
#include "game/base/world_objects.h"

#include "engine/core/memc.h"
#include "engine/io/file.h"
#include "game/base/game_lookups.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
constexpr Int CellKeyBytes = 12;

// Four raw bytes in the machine's own byte order; GetInt reads the same form and starts from 0.
void PutInt(File &f, Int v) { f.put(&v, 4); }
Int GetInt(File &f) {
  Int v = 0;
  f.get(&v, 4);
  return v;
}

// An int32 count of elements of at least `least` bytes that the rest of the file can hold.
Bool GetCount(File &f, Int &count, Int least) {
  // A negative count marks the file as failed before it is turned into an unsigned number, where
  // it would become huge.
  count = GetInt(f);
  if (!f.ok || count < 0) {
    f.ok = false;
    return false;
  }
  return CountFits(f, ULong(count), ULong(least));
}

Bool Failed(const Char *what) {
  LogWarning(String(u"Loading failed at data: ") + what);
  return false;
}

Bool SaveCells(File &f, const SaveCellMapRow &row, Bool ascending) {
  Int n = row.size();
  PutInt(f, n);
  for (Int k = 0; k < n && f.ok; ++k) {
    // With three cells the order is 2, 1, 0, or 0, 1, 2 when ascending. The key is stored with
    // each cell, so loading does not depend on this order.
    Int i = ascending ? k : n - 1 - k;
    VecI key = row.keyAt(i);
    f.put(&key, CellKeyBytes);
    if (!row.save(i, f)) return false;
  }
  return f.ok;
}

Bool LoadCells(File &f, const SaveCellMapRow &row, Bool older, const Char *what) {
  if (row.clear) row.clear();
  Int n = 0;
  // Each cell takes its 12 key bytes plus at least leastBytes, so 10 cells with a least size of 8
  // need 200 bytes left in the file.
  if (!GetCount(f, n, CellKeyBytes + row.leastBytes)) return Failed(what);
  if (n && !row.filled()) return Failed(what);
  for (Int k = 0; k < n; ++k) {
    VecI key;
    f.get(&key, CellKeyBytes);
    if (!f.ok || !row.load(key, f, older) || !f.ok) return Failed(what);
  }
  return true;
}

Bool SaveIds(File &f, const SaveIdMapRow &row) {
  // The next id precedes the count, and 0 is written when the row has none, so the layout stays
  // the same. LoadIds reads it even if it has nowhere to put it.
  PutInt(f, row.nextId ? row.nextId() : 0);
  Int n = row.size();
  PutInt(f, n);
  for (Int i = n - 1; i >= 0 && f.ok; --i) {
    PutInt(f, row.keyAt(i));
    if (!row.save(i, f)) return false;
  }
  return f.ok;
}

Bool LoadIds(File &f, const SaveIdMapRow &row, const Char *what) {
  Int next = GetInt(f);
  if (row.setNextId) row.setNextId(next);
  if (row.clear) row.clear();
  Int n = 0;
  if (!GetCount(f, n, 4 + row.leastBytes)) return Failed(what);
  if (n && !row.filled()) return Failed(what);
  for (Int k = 0; k < n; ++k) {
    Int id = GetInt(f);
    if (!f.ok || !row.load(id, f) || !f.ok) return Failed(what);
  }
  return true;
}
}  // namespace

Bool saveWorldObjects(File &f) {
  const WorldObjectRows &r = worldObjectRows;
  PutInt(f, WorldObjectsVersion);
  if (!SaveCells(f, r.floorTiles, false) || !SaveCells(f, r.walls, true) || !SaveCells(f, r.ceilings, false) ||
      !SaveCells(f, r.pillars, false) || !SaveIds(f, r.doors) || !SaveIds(f, r.rooms))
    return false;
  const SaveListRow &list = r.furniture;
  Int n = list.size();
  PutInt(f, n);
  for (Int i = n - 1; i >= 0 && f.ok; --i)
    if (!list.save(i, f)) return false;
  return f.ok;
}

Bool loadWorldObjects(File &f) {
  const WorldObjectRows &r = worldObjectRows;
  Int version = GetInt(f);
  if (!f.ok) return Failed(u"world objects");
  // Version 0 stored the static pieces in their older form; every other number reads as 1.
  Bool older = version == 0;
  // Walls are passed false because they are read the same way in both versions.
  if (!LoadCells(f, r.floorTiles, older, u"floor tiles") || !LoadCells(f, r.walls, false, u"walls") ||
      !LoadCells(f, r.ceilings, older, u"ceilings") || !LoadCells(f, r.pillars, older, u"pillars") ||
      !LoadIds(f, r.doors, u"doors") || !LoadIds(f, r.rooms, u"rooms"))
    return false;

  const SaveListRow &list = r.furniture;
  // The old furniture goes before the count is read, so a failure here leaves the list empty and
  // not stale.
  if (list.resize) list.resize(0);
  Int n = 0;
  if (!GetCount(f, n, list.leastBytes)) return Failed(u"furniture");
  if (n && !list.filled()) return Failed(u"furniture");
  if (n) {
    list.resize(n);
    // The objects were written from the last to the first: each goes back to its place.
    for (Int k = 0; k < n; ++k)
      if (!list.load(n - 1 - k, f) || !f.ok) {
        list.resize(0);
        return Failed(u"furniture");
      }
  }
  // Seats and rooms are linked last, because the furniture, tiles and rooms must all be loaded by
  // then.
  if (r.linkSeats) r.linkSeats();
  if (r.roomsAfterLoad) r.roomsAfterLoad();
  applyVisibleFloor();
  return true;
}
