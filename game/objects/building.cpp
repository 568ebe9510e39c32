#include "game/objects/building.h"

#include "engine/io/file.h"
#include "game/base/game_hooks.h"
#include "game/base/world_objects.h"

using namespace Ko;

namespace {
// The engine part, the version, storey, value, an empty name, scale, matrix, variation and the
// actor flag of the older form: no piece's record is shorter.
constexpr Int LeastPieceBytes = 17 + 4 + 4 + 1 + 12 + 48 + 4 + 1;

// A cell-keyed map as a row of the world-objects block; a piece that does not read leaves it.
template <typename T, Map<CellKey, T> &map> void Row(SaveCellMapRow &row) {
  if (row.filled()) return;
  row.count = [] { return map.count(); };
  row.keyAt = [](Int i) {
    const CellKey &k = map.key(i);
    return VecI(k.x, k.y, k.z);
  };
  row.save = [](Int i, File &f) { return i >= 0 && i < map.count() && map[i].save(f); };
  row.clear = [] { map.freeAll(); };
  row.load = [](const VecI &key, File &f, Bool older) {
    CellKey cell(key.x, key.y, key.z);
    T *piece = map.getOrCreate(cell);
    if (piece && (older ? piece->loadOld(f) : piece->load(f))) return true;
    map.removeKey(cell);
    return false;
  };
  row.leastBytes = LeastPieceBytes;
}
}  // namespace

void installBuildingHooks() {
  WorldObjectRows &r = worldObjectRows;
  Row<FloorTile, FloorTiles>(r.floorTiles);
  Row<Wall, Walls>(r.walls);
  Row<Ceiling, Ceilings>(r.ceilings);
  Row<Pilar, Pillars>(r.pillars);
}

void freeBuildingParts() {
  FloorTiles.freeAll();
  Walls.freeAll();
  Ceilings.freeAll();
  Pillars.freeAll();
  Vegetations.freeAll();
  SpecialItems.freeAll();
  Doors.freeAll();
  lastDoorId = 0;
  paintingCatalogue.freeAll();
  roof.reset();
}
