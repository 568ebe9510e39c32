#include "game/world/local_map.h"

void LocalMap::clear() {
  name.clear();
  home = nullptr;
  locations.clear();
}

void LocalMap::del() {
  home = nullptr;
  locations.freeAll();
  name.free();
  homeKey.free();
  background.clear();
  backgroundId = Ko::UID();
  size = Ko::Vec2(4, 4);
  caravanTimer = 0;
}
