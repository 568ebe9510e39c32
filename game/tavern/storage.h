#pragma once
// A storage part of a tavern object: the goods it holds and the resources it takes in; and the
// searches over every storage of the tavern.
#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "game/tavern/item.h"

class Character;
class GameObject;

// A preset of accepted resources offered for a storage.
struct StorageTemplate {
  Ko::String name;
  Ko::CacheRef<Ko::Image> icon;
  Ko::Memc<Ko::String> resources;

  // Version 1 and the end tag "StorageTamplate".
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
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

  // Whether the amount of the resource may come in: never while switched off; with no free
  // stack only onto a stack of it with room; and only an accepted resource.
  Ko::Bool canAccept(const Ko::String &resource, Ko::Int amount);
  // The last stack of the resource; null for none.
  Item *findStack(const Ko::String &resource);
  // A resource item onto a stack of its resource with room, else as a new stack (neither the
  // stack count nor the accepted list is checked); other kinds are ignored. The stack, or null.
  Item *putItem(const Item &item);
  // The amount of the resource as putItem puts it; addResource always as a new stack. The holder
  // becomes the stack's source.
  Item *putResource(const Ko::String &resource, Ko::Int amount, Ko::Int quality, GameObject *holder = nullptr);
  Item &addResource(const Ko::String &resource, Ko::Int amount, Ko::Int quality, GameObject *holder = nullptr);
  // Up to the amount out of the item of this storage, which leaves once empty; what was taken.
  Ko::Int take(Item &item, Ko::Int amount);
  Ko::Int totalCount() const;
  Ko::Int amountOf(const Ko::String &resource);
  Ko::Int amountOfGroup(const Ko::String &group) const;
  void removeGroup(const Ko::String &group);
  Ko::Int freeStacks() const { return maxStacks - items.count(); }
  Ko::Int freeUnits() const { return stackLimit - totalCount(); }
  // The last dish of the recipe that the character claimed; null for none.
  Item *findReservedDish(const Ko::String &dish, const Character &character);

  // Version 3 and the end tag "Storage"; false when the file failed or an item did not write.
  Ko::Bool save(Ko::File &f) const;
  // Versions 1 to 3. Version 3 keeps the accepted list as stored and the preset index as read.
  // A failing item or preset empties its list; a wrong end tag is logged; both give false.
  Ko::Bool load(Ko::File &f);
  // The form older object records hold, without version or tag.
  Ko::Bool loadInline(Ko::File &f);
};

// The searches over the objects of the group "storages" (and "waters"), from the last to the
// first.
// Whether a main store below the priority holds a stack of the resource.
Ko::Bool isInLowerPriorityStorage(const Ko::String &resource, Ko::Int priority);
// The ready, unburning, reachable store that takes the amount with the best score of
// 15 x priority - 0.6 x distance; null for none.
GameObject *findStorageToPut(const Ko::String &resource, Ko::Int amount, const Ko::Vec &position);
// The store of the shortest walking path (under 999) holding the resource in a main store below
// the bound (or in part 1 too); null for none or without nearest.
GameObject *findStorageFor(const Ko::Vec &position, const Ko::String &resource, Ko::Int bound, Ko::Bool nearest,
                           Ko::Bool alsoPart1);
// The water source of the shortest walking path whose part 1 holds water.
GameObject *findWaterSource(const Ko::Vec &position, Ko::Bool nearest);
// Whether a main store below priority 5 or a water source holds water, wherever it lies.
Ko::Bool waterStored();
// The amount taken out of the stores, one stack per part; what could not be taken.
Ko::Int takeFromStorages(const Ko::String &resource, Ko::Int amount);
// The amount into the main part of the store findStorageToPut picks from the position; the store,
// or null when none took it (nothing is dropped).
GameObject *putInStore(const Ko::String &resource, Ko::Int amount, Ko::Int quality, const Ko::Vec &position);
// As putInStore; else dropped there as a pack. The store, or null when it went down (or is unknown).
GameObject *stockResource(const Ko::String &resource, Ko::Int amount, Ko::Int quality, const Ko::Vec &position);
// Goods the tavern gets: stocked from the tavern's edge at (0, 0, -5), where a pack goes down
// when no store takes them. A known resource posts its "notes.getRes" note.
void storeResource(const Ko::String &resource, Ko::Int amount);

// Fills the statistics' save rows.
void installGoodsHooks();
