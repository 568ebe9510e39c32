#pragma once
// A gossip of the scenario's lore catalogue.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"

struct LoreEntry {
  Ko::String key;
  Ko::String category;  // "lore", "opinion , staff" ...
  Ko::Flt value = 10;
  Ko::String name;  // the gossips editor's list text
  Ko::String text;
  Ko::CacheRef<Ko::Image> icon;
};
