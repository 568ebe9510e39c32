#pragma once
// A resource item of one pack, as the storages and the hands hold goods.
#include "game/tavern/item.h"
#include "game/tavern/resources_pack.h"

namespace Ko::Test {

inline Item ResourceItem(const char16_t *key, Int amount) {
  Item item;
  item.kind = ITEM_RESOURCE;
  item.key = key;
  item.value = amount;
  ResourcesPack &pack = item.contents.New();
  pack.key = key;
  pack.amount = amount;
  return item;
}

}  // namespace Ko::Test
