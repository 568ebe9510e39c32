/*
 * Rates a freshly made dish and tracks the finished ones that wait to be served. An entry in the
 * list holds an item id and its holder, and resolve() turns it into the item by looking in the
 * holder's output storage each time. Reservations live in the dish itself; search() passes over
 * reserved dishes, so one claimed through reserveFor() is not offered again. Item pointers lead
 * into storage lists and are to be used at once, before those lists change.
 */
#include "game/tavern/prepared_dishes.h"

#include "engine/math/random.h"
#include "game/characters/character.h"
#include "game/content/scenario.h"
#include "game/objects/game_object.h"
#include "game/tavern/item.h"
#include "game/tavern/recipe.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
Item *LastWithId(Storage &part, const UID &id) {
  for (Int i = part.items.count() - 1; i >= 0; --i)
    if (part.items[i].id == id) return &part.items[i];
  return nullptr;
}

// The last resource item of the key in the cook's inventory; null for none.
Int FindIngredient(Character &cook, const String &resource) {
  for (Int i = cook.inventory.count() - 1; i >= 0; --i)
    if (cook.inventory[i].isResource(resource)) return i;
  // 0 is a valid index, so a miss is -1.
  return -1;
}
}  // namespace

// Dish record ---------------------------------------------------------------------------------

void DishInfo::setRecipe(const Recipe &recipe) {
  recipeKey = recipe.key;
  isDrink = recipe.kind == 2;
}

Int dishQualityOf(Flt score) { return score >= 110 ? 3 : score <= 50 ? 1 : 2; }

void DishInfo::rollQuality(Character &cook, GameObject *device) {
  rollQuality(cook, device, Random.randomFloat(0.5f, 1.5f));
}

void DishInfo::rollQuality(Character &cook, GameObject *device, Flt factor) {
  const Recipe *recipe = scenario.recipes.find(recipeKey);
  Flt bonus = 0;
  if (recipe && recipe->ingredients.count()) {
    for (Int i = recipe->ingredients.count() - 1; i >= 0; --i) {
      const Int at = FindIngredient(cook, recipe->ingredients[i]);
      if (at < 0) continue;
      Item &item = cook.inventory[at];
      if (!item.contents.count()) item.contents.New();
      // Quality 1, 2 and 3 add 0, 50 and 100. The sum is later divided by the full ingredient
      // count, so a missing one counts as 0: one of quality 3 and one missing give 50.
      bonus += Flt(item.contents[0].quality * 50 - 50);
      // The carried pointer can lead into the inventory, so it is compared and cleared before the
      // item is removed.
      if (cook.carried.ptr == &item) cook.carried.clear();
      cook.inventory.remove(at, true);
    }
    // A recipe without ingredients has no bonus rather than 0 / 0.
    bonus /= Flt(recipe->ingredients.count());
  }
  if (device && recipe) {
    Varible &dirt = device->var(String(u"dirtness"));
    if (dirt.type == VARIBLE_NONE) dirt.set(0.0f);
    dirt.add(recipe->dirt);
  }
  Worker *worker = asWorker(&cook);
  Flt score = (worker ? Flt(worker->level) + worker->qualityFactor() : 0) + bonus;
  if (device) score += device->var(String(u"cook")).asFloat();
  // With level 5, quality factor 5, bonus 50 and a device value of 20 the score is 80; a factor of
  // 1.5 makes it 120, excellent, and 0.5 makes it 40, poor.
  score *= factor;
  if (worker && worker->sureSuccesses > 0) {
    --worker->sureSuccesses;
    // Set after the factor, so a low roll cannot spoil it.
    score = 255;
  }
  quality = dishQualityOf(score);
  if (quality == 3) cook.setMood(String(u"crticSucces"), 2, 5);
  reservedBy.clear();
}

// Waiting list --------------------------------------------------------------------------------

void PreparedDishes::add(Item &item) {
  item.waiting = 1;
  PreparedDish &entry = entries.New();
  entry.itemId = item.id;
  if (GameObject *holder = item.holder.get()) entry.holder.set(holder);
}

Item *PreparedDishes::resolve(PreparedDish &entry) {
  // An entry added while its item had no holder is searched for in the game objects; the holder
  // found is remembered, so later calls skip the scan.
  if (!entry.holder.storedId().valid()) {
    for (Int i = GameObjects.count() - 1; i >= 0; --i) {
      Storage *part = GameObjects[i].storages.find(STORAGE_OUTPUT);
      if (part && LastWithId(*part, entry.itemId)) {
        entry.holder.set(&GameObjects[i]);
        break;
      }
    }
  }
  GameObject *holder = entry.holder.get();
  if (!holder) return nullptr;
  Storage *part = holder->storages.find(STORAGE_OUTPUT);
  return part ? LastWithId(*part, entry.itemId) : nullptr;
}

PreparedDish *PreparedDishes::search(const String &recipe, Item *&dish) {
  for (Int i = entries.count() - 1; i >= 0; --i) {
    Item *item = resolve(entries[i]);
    if (!item || !Equal(item->dish.recipeKey, recipe) || item->dish.reservedBy.valid()) continue;
    dish = item;
    return &entries[i];
  }
  dish = nullptr;
  return nullptr;
}

GameObject *PreparedDishes::find(const String &recipe) {
  Item *dish;
  PreparedDish *entry = search(recipe, dish);
  return entry ? entry->holder.get() : nullptr;
}

GameObject *PreparedDishes::reserveFor(const String &recipe, Character *character) {
  Item *dish;
  PreparedDish *entry = search(recipe, dish);
  if (!entry) return nullptr;
  dish->dish.reservedBy.set(character);
  return entry->holder.get();
}

void PreparedDishes::removeItem(const Item &item) {
  // Going backwards keeps the indices still to be visited valid during removal, and an item
  // entered twice loses both entries.
  for (Int i = entries.count() - 1; i >= 0; --i)
    if (entries[i].itemId == item.id) entries.remove(i, true);
}

Bool containsText(const Memc<String> &list, const String &text) {
  for (Int i = 0; i < list.count(); ++i)
    if (Equal(list[i], text)) return true;
  return false;
}
