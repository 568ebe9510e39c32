#pragma once
// A storage part of a tavern object: the goods it holds and the resources it takes in.
#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "game/tavern/item.h"

// A preset of accepted resources offered for a storage.
struct StorageTemplate {
  Ko::String name;
  Ko::CacheRef<Ko::Image> icon;
  Ko::Memc<Ko::String> resources;
};

// The parts of an object, by key.
enum STORAGE_PART : Ko::Int {
  STORAGE_OUTPUT = 1,
  STORAGE_STOCK = 2,
  STORAGE_SUPPLY = 3,
  STORAGE_BATH_WATER = 4,
  STORAGE_SECOND_SUPPLY = 5,
};

struct Storage {
  Ko::Int partKind = 0;
  Ko::Memc<Ko::String> accepted;
  Ko::Memc<Ko::String> allowed;
  Ko::Memc<StorageTemplate> templates;
  Ko::Int templateIndex = -1;  // the chosen preset
  Ko::Int priority = 2;        // 0: switched off
  Ko::Int savedPriority = 2;
  Ko::Memx<Item> items{32};    // one stack each; the amount is the item's value
  Ko::Int maxStacks = 1;
  Ko::Int stackLimit = 10;
  Ko::Byte waterSource = 0;  // characters may draw water from it

  Ko::Bool isEmpty() const { return items.count() == 0; }
  // The preset of the index (kept within the list) becomes the chosen one and its resources the
  // accepted ones; nothing without presets.
  void setTemplate(Ko::Int index) {
    if (!templates.count()) return;
    templateIndex = index < 0 ? 0 : index >= templates.count() ? templates.count() - 1 : index;
    accepted = templates[templateIndex].resources;
  }
};
