#include "game/ai/work_hooks.h"
#include "game/characters/character_hooks.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/frame/save_game.h"
#include "game/frame/starters.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// A resource item of the key; one the catalogue lacks keeps the key, amount and quality alone.
void MakeResource(Item &item, const String &key, Int amount, Int quality) {
  if (item.setResource(key, amount, quality)) return;
  item.kind = ITEM_RESOURCE;
  item.key = key;
  item.value = amount;
  item.contents.clear();
  ResourcesPack &pack = item.contents.New();
  pack.key = key;
  pack.amount = amount;
  pack.quality = quality;
}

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
  Fill(w.setResource, MakeResource);
  Fill(w.putItem, [](const Item &item, Memx<Item> &list) -> Item * {
    if (Storage *s = StorageOf(list))
      if (Item *stack = s->putItem(item)) return stack;
    return &(list.New() = item);
  });
  Fill(w.resourceKnown, [](const String &key) { return findResource(key) != nullptr; });
  Fill(w.resourceIcon, [](const String &key) {
    const BaseResources *r = findResource(key);
    return r ? r->icon : CacheRef<Image>();
  });
  ObjectHooks &o = objectHooks;
  Fill(o.setResource, MakeResource);
  Fill(o.putItem, [](Storage &storage, const String &key, Int amount, Int quality) {
    Item item;
    MakeResource(item, key, amount, quality);
    storage.putItem(item);
  });
  CharacterHooks &c = characterHooks;
  // The callers below name the resource, its amount and quality; its object, icon and groups come
  // from the catalogue, so the pack lies where it was put and is carried away like any other.
  Fill(c.spawnResourcesPack, [](const ResourcesPack &pack, const Vec &at) {
    ResourcesPack full;
    if (full.set(pack.key, Flt(pack.extra), pack.amount, pack.quality)) full.spawnObject(at);
  });
  Fill(c.countResourceTaken, [](const String &key, Int amount) {
    Statistic &s = *statistics.resourceUse.getOrCreate(key);
    s.key = key;
    s.add(Flt(amount));
  });
  StarterHooks &st = starterHooks;
  Fill(st.resetStatistics, [] {
    statistics.clear();
    statistics.reset();
  });
  Fill(st.setupStatistics, [] { statistics.reset(); });
  Fill(st.spawnResources, [](const String &key, Int, Int amount, Int quality, const Vec &at) {
    dropResourcePack(key, amount, quality, at);
  });
  SaveRecordRow &row = gameStateRows.statistics;
  if (!row.save) row.save = [](File &f) { return statistics.save(f); };
  if (!row.load) row.load = [](File &f) { return statistics.load(f); };
}
