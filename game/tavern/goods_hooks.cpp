#include "game/ai/work_hooks.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/save_game.h"
#include "game/objects/game_object.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The storage whose stacks are the list; null for a list of no storage.
Storage *StorageOf(const Memx<Item> &list) {
  for (Int i = GameObjects.count() - 1; i >= 0; --i) {
    Map<Int, Storage> &parts = GameObjects[i].storages;
    for (Int p = 0; p < parts.count(); ++p)
      if (&parts[p].items == &list) return &parts[p];
  }
  return nullptr;
}
}  // namespace

void installGoodsHooks() {
  WorkHooks &w = workHooks;
  Fill(w.resourceInStorages, isInLowerPriorityStorage);
  Fill(w.bestStorageFor, findStorageToPut);
  Fill(w.setResource, [](Item &item, const String &key, Int amount, Int quality) {
    item.makeResource(key, amount, quality);
  });
  Fill(w.putItem, [](const Item &item, Memx<Item> &list) -> Item * {
    if (Storage *s = StorageOf(list))
      if (Item *stack = s->putItem(item)) return stack;
    return &(list.New() = item);
  });
  SaveRecordRow &row = gameStateRows.statistics;
  if (!row.save) row.save = [](File &f) { return statistics.save(f); };
  if (!row.load) row.load = [](File &f) { return statistics.load(f); };
}
