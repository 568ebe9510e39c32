#include "game/objects/building.h"

#include "engine/io/file.h"
#include "game/base/game_hooks.h"
#include "game/base/world_objects.h"

using namespace Ko;

namespace {
// A cell-keyed map as one of the game state's containers; an element whose update answers false
// leaves its map.
template <typename T, Map<CellKey, T> &map> void Walk(ObjList &list) {
  if (list.count) return;
  list.count = [] { return map.count(); };
  list.at = [](Int i) -> Game::Obj * { return i >= 0 && i < map.count() ? &map[i] : nullptr; };
  list.remove = [](Int i) {
    if (i >= 0 && i < map.count()) map.removeAt(i);
  };
}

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
  GameStateHooks &h = gameStateHooks;
  Walk<FloorTile, FloorTiles>(h.floorTiles);
  Walk<Wall, Walls>(h.walls);
  Walk<Pilar, Pillars>(h.pillars);
  Walk<Ceiling, Ceilings>(h.ceilings);
  if (!h.specialItems.count) {
    Fill(h.specialItems.count, [] { return SpecialItems.count(); });
    Fill(h.specialItems.at, [](Int i) -> Game::Obj * {
      return i >= 0 && i < SpecialItems.count() ? &SpecialItems[i] : nullptr;
    });
    Fill(h.specialItems.remove, [](Int i) {
      if (i >= 0 && i < SpecialItems.count()) SpecialItems.remove(i, true);
    });
  }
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
