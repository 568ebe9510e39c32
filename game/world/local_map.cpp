#include "game/world/local_map.h"

void LocalMap::clear() {
  name.clear();
  home = nullptr;
  locations.clear();
}
