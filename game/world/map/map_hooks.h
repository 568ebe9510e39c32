#pragma once
// What the world map asks of the parts built over it. An empty hook is the absent case, as the
// comment on each says.
#include "engine/core/hook_list.h"
#include "engine/core/types.h"

namespace Ko {
class File;
}
struct TownCrier;

struct MapHooks {
  // Fills one advert offer of a place with a random crier (default offers without it).
  void (*fillCrierOffer)(TownCrier &offer) = nullptr;
  // Reads the residents list that old map records carry (an int32 count, then key and record
  // each), into the game's residents or into a list that is thrown away. Without it only an
  // empty list reads.
  Ko::Bool (*readResidents)(Ko::File &f, Ko::Bool intoGame) = nullptr;
  // Shows the trade-road window as it was last filled (nothing without it).
  void (*showTradeRoadWindow)() = nullptr;
};
KO_HOOKS(MapHooks, fillCrierOffer, readResidents, showTradeRoadWindow)
inline MapHooks mapHooks;
