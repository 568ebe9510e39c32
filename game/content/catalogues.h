#pragma once
// The built-in tables written in code: the resources, the recipes, the furniture and the icon
// dictionary of a scenario record. Every image and Object they name must be in the archives;
// one that is not ends the program.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "game/base/varible.h"

class Scenario;

// Replaces the resources with the 74 built-in ones: additions and edits are gone.
void buildResources(Scenario &scenario);
// Writes the 135 built-in recipes into the map without clearing it: other recipes stay, and a
// built-in one keeps every field the table does not write (its price, rarity, custom name,
// effect, and its lock unless the table locks it). Set names already listed are not added again.
void buildDishCatalogue(Scenario &scenario);
// Replaces the furniture with the 312 built-in entries in catalogue order; pointers to the old
// entries go stale.
void buildFurnitureCatalogue(Scenario &scenario);
// The running scenario's furniture definitions' lock flags by key, kept over a rebuild.
struct KeptLocks {
  Ko::Map<Ko::String, Ko::Byte> flags;
  void keep();
  void giveBack();
};
// The furniture catalogue built again, every definition that existed keeping its lock flag.
void rebuildKeepingLocks();
// Clears the icon dictionary and fills it from the resources, recipes and furniture, then the
// fixed keys, and last "null" without an image.
void buildIcons(Scenario &scenario);

// Fills the scenario's builder hooks with the ones above where they are empty.
void installCatalogueBuilders();

// The value of that name in the map, made when missing, carrying the name.
Varible &getNamedVarible(Ko::Map<Ko::String, Varible> &values, const Ko::String &name);
