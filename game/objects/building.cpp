#include "game/objects/building.h"

#include "game/frame/game_hooks.h"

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
  Fill(h.rebuildRoof, [] { roof.rebuild(); });
  Fill(h.drawRoof, [] { roof.draw(); });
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
