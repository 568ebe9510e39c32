/*
 * Builds the scenario's furniture from the fixed table and finds entries by key. A rebuild
 * replaces the entries and with them their lock flags, so rebuildKeepingLocks copies the flags out
 * by key beforehand and writes them back afterwards.
 */
#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "game/content/tables/furniture_table.h"

using namespace Ko;

void buildFurnitureCatalogue(Scenario &scenario) {
  scenario.furniture.clear();
  for (Int i = 0; i < FurnitureTableCount; ++i) {
    const FurnitureRow &row = FurnitureTable[i];
    ObjectBase &entry = scenario.furniture.New();
    entry.createFromAsset(row.locked, row.key, row.object, row.categories, row.valueB);
    for (const FurnitureTrait &trait : row.traits)
      if (trait.name) entry.addTrait(trait.name, trait.level);
    if (row.style) entry.setStyle(row.style);
  }
}

// Searches from the back, so of two entries with one key the later is found.
ObjectBase *Scenario::findFurniture(String key) {
  for (Int i = furniture.count() - 1; i >= 0; --i)
    if (Equal(furniture[i].key, key)) return &furniture[i];
  return nullptr;
}

void KeptLocks::keep() {
  flags.clear();
  for (const ObjectBase &o : scenario.furniture) *flags.getOrCreate(o.key) = o.locked;
}

// An entry whose key was not there at keep has no flag and stays as the table set it.
void KeptLocks::giveBack() {
  for (ObjectBase &o : scenario.furniture)
    if (const Byte *flag = flags.find(o.key)) o.locked = *flag ? 1 : 0;
}

void rebuildKeepingLocks() {
  KeptLocks locks;
  locks.keep();
  buildFurnitureCatalogue(scenario);
  locks.giveBack();
}
