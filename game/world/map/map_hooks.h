#pragma once
// What the world map asks of the parts built over it. An empty hook is the absent case, as the
// comment on each says.
#include "engine/core/hook_list.h"

// Filled by game/gui: the map's route choice opens a window, which lies above the map.
struct MapHooks {
  // Shows the trade-road window as it was last filled (nothing without it).
  void (*showTradeRoadWindow)() = nullptr;
};
KO_HOOKS(MapHooks, showTradeRoadWindow)
inline MapHooks mapHooks;
