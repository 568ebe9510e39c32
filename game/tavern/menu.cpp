/*
 * Fills menu positions from recipes or room services and works out whether a food or drink can be
 * made now. Making a position from a recipe also changes the recipe: it is marked as on the menu
 * and may receive a computed price. refresh() looks the recipe up again by key and checks stock
 * and devices afresh; its result stays in the position until the next refresh.
 */
#include "content/asset_ids.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/recipe.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// Cuts the fraction, so 12.9 gives 12; a price beyond the range of a whole number, or NaN, gives
// 0.
Int PriceOf(Flt price) { return price > -2147483520.0f && price < 2147483520.0f ? Int(price) : 0; }

void FromRecipe(MenuPosition &p, Recipe &recipe, Int kind) {
  p.kind = kind;
  // The built-in recipes come without a price: they get the one their ingredients and time give.
  if (recipe.price < 0) recipe.price = Flt(recipe.computePrice());
  p.price = PriceOf(recipe.price);
  p.key = recipe.key;
  p.icon = recipe.icon;
  recipe.onMenu = 1;
}

// Whether a device of the group can cook now: one without a fuel store, or one whose first fuel
// item holds the recipe's fuel.
Bool EquipmentReady(const Recipe &recipe) {
  const ObjectGroup *group = objectGroupMap.find(recipe.equipment);
  if (!group) return false;
  // A recipe with fuel 3 passes over a device holding 2 and accepts one holding 3; entries that
  // yield no object are skipped.
  for (Int i = 0; i < group->objects.count(); ++i)
    if (const GameObject *o = group->objects[i].get())
      if (!o->hasSupplyPart() || o->supplyAmount() >= recipe.fuel) return true;
  return false;
}
}  // namespace

void MenuPosition::makeFood(Recipe &recipe) {
  FromRecipe(*this, recipe, 0);
  name = recipe.displayName();
}

void MenuPosition::makeDrink(Recipe &recipe) {
  FromRecipe(*this, recipe, 1);
  name = recipe.displayName();
}

void MenuPosition::makeOther(Recipe &recipe) { FromRecipe(*this, recipe, 6); }

void MenuPosition::makeRoomService(const Room &room, Int service) {
  // Service 2 is sleep and 5 the bath; another number leaves the position untouched.
  if (service != 2 && service != 5) return;
  roomId = room.id;
  price = room.servicePrice;
  kind = service;
  icon.set(service == 5 ? AssetIds::Image::menu_service_bath : AssetIds::Image::menu_service_sleep);
}

void MenuPosition::refresh() {
  available = 0;
  const Recipe *recipe = kind == 0 || kind == 1 ? scenario.recipes.find(key) : nullptr;
  if (recipe) {
    Bool stocked = true;
    // One unit of each ingredient is enough, and an ingredient missing from the catalogue counts
    // as out of stock. The first miss ends the loop.
    for (Int i = recipe->ingredients.count() - 1; i >= 0 && stocked; --i)
      stocked = findResource(recipe->ingredients[i]) && warehouseAmount(recipe->ingredients[i]) >= 1;
    available = stocked && (!recipe->equipment.is() || EquipmentReady(*recipe));
  }
  if (available)
    warningIcon.clear();
  else
    warningIcon.set(AssetIds::Image::menu_warning);
}

String recipeDisplayName(MenuPosition &position) {
  position.name = langTexts.get(String(u"recipe.") + position.key, false);
  return position.name;
}

Bool menuContains(const String &recipe) {
  const Memx<MenuPosition> &menu = tavernState.menuPositions;
  for (Int i = menu.count() - 1; i >= 0; --i)
    if (Equal(menu[i].key, recipe)) return true;
  return false;
}

void TavernState::refreshMenu() {
  for (Int i = menuPositions.count() - 1; i >= 0; --i) menuPositions[i].refresh();
}
