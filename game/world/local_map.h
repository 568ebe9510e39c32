#pragma once
// The world map outside the tavern: its places, its background and its home location. One map
// lives in the scenario record for the whole run; the rest of the game keeps plain pointers to
// its locations, so it is never copied.
#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "game/script/game_links.h"

// The roads, markers and resource zones join the map with their own records.
class LocalMap {
 public:
  LocalMap() = default;
  LocalMap(const LocalMap &) = delete;
  LocalMap &operator=(const LocalMap &) = delete;

  // Empties the name and the places and forgets the home; the size, background and home key stay.
  void clear();
  // Everything back to its start value, the background released and the memory given back.
  void del();

  Ko::String name;
  Ko::Vec2 size{4, 4};  // map units
  Ko::CacheRef<Ko::Image> background;
  Ko::UID backgroundId;
  Ko::String homeKey;
  Location *home = nullptr;  // the location of homeKey; not owned
  Ko::Flt caravanTimer = 0;  // game hours until the next random caravan
  Ko::Memx<Location> locations{32};
};
