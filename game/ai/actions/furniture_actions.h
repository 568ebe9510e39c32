#pragma once
#include "engine/core/hook_list.h"
// Work on a piece of furniture: smashing a destructible one, putting out a burning one with
// water fetched from a store or a source, fertilizing a garden bed and working a crafting bench.
class Worker;

// What the fire-fighting asks of the tavern fire; an empty hook is the absent case its comment
// names.
struct FurnitureActionHooks {
  // The worker leaves the fire's list of firefighters (it stays listed without it).
  void (*removeFirefighter)(Worker &worker) = nullptr;
  // A firefighter who can get no water flees and leaves the list (nothing without it).
  void (*firefighterOutOfWater)(Worker &worker) = nullptr;
};
KO_HOOKS(FurnitureActionHooks, removeFirefighter, firefighterOutOfWater)
inline FurnitureActionHooks furnitureActionHooks;

// The five kinds take over their rows.
void registerFurnitureActionKinds();
