/*
 * Turns the built-in drink and dish tables into recipes of the scenario. A drink comes from one
 * row, while a dish is put together from its key entry and from side tables searched by that key.
 * Recipes are fetched by key and written in place without emptying the table, so optional values
 * that a row lacks are not written here. Adding an ingredient takes scenario.resources, so the
 * resources have to be built first.
 */
#include <cstring>

#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "game/content/tables/recipe_table.h"
#include "game/tavern/recipe_entry.h"
#include "game/tavern/known_recipe_models.h"

using namespace Ko;

namespace {
Bool Listed(const Char8 *const *keys, Int count, const Char8 *key) {
  for (Int i = 0; i < count; ++i)
    if (std::strcmp(keys[i], key) == 0) return true;
  return false;
}

// Rows with a null key are passed over, since strcmp cannot take null. The comparison is exact in
// letter case, the first match wins, and null means that the table has no row for the key.
template <typename T> const T *RowOf(const T *rows, Int count, const Char8 *key) {
  for (Int i = 0; i < count; ++i)
    if (rows[i].key && std::strcmp(rows[i].key, key) == 0) return &rows[i];
  return nullptr;
}

// The row's image and equipment, with its ingredients in their order.
Recipe &Begin(Scenario &scenario, const Char8 *key, const UID &image, const Char8 *equipment,
              const Char8 *const *ingredients, Int max_ingredients) {
  Recipe &recipe = getRecipeEntry(scenario.recipes, key);
  CacheRef<Image> icon;
  icon.set(image);
  recipe.setup(icon, equipment ? String(equipment) : String());
  // The list ends at its first null or at the maximum, so an array with all its slots in use needs
  // no closing null.
  for (Int i = 0; i < max_ingredients && ingredients[i]; ++i)
    recipe.addIngredient(ingredients[i], true, scenario.resources);
  return recipe;
}

void Describe(Recipe &recipe, const Char8 *liked_by, const Char8 *region) {
  if (liked_by) recipe.likedBy = liked_by;
  if (region) recipe.region = region;
}

void Tag(Recipe &recipe, const Char8 *tag) { getNamedVarible(recipe.tags, tag).set(Int(1)); }

// Rebuilds run on every tavern load: a set already listed stays listed once.
void AddSet(Recipe &recipe, const Char8 *set) {
  for (const String &s : recipe.sets)
    if (Equal(s, set)) return;
  recipe.sets.New() = set;
}

// A negative number means that the table gives nothing, and the recipe's value stays. The first
// four numbers are indices into KnownRecipeModels; the other three are stored as they are.
void Present(RecipeExtra &extra, const DishPresentation &p) {
  if (p.cookAnimation >= 0) extra.cookAnimationId = KnownRecipeModels[p.cookAnimation];
  if (p.cookHeldModel >= 0) extra.cookHeldModel = KnownRecipeModels[p.cookHeldModel];
  if (p.cookSlotModel >= 0) extra.cookSlotModel = KnownRecipeModels[p.cookSlotModel];
  if (p.modelC >= 0) extra.modelC = KnownRecipeModels[p.modelC];
  if (p.vessel >= 0) extra.vessel = p.vessel;
  if (p.eatBit1 >= 0) extra.eatBit1 = p.eatBit1;
  if (p.eatBit2 >= 0) extra.eatBit2 = p.eatBit2;
}

void BuildDrink(Scenario &scenario, const DrinkRow &row) {
  Recipe &recipe = Begin(scenario, row.key, row.icon, nullptr, row.ingredients, 3);
  recipe.time = 0.1f;
  recipe.kind = 2;
  if (row.locked) recipe.locked = 1;
  Describe(recipe, row.likedBy, row.region);
  if (row.alkohol) Tag(recipe, "alkohol");
  if (row.set) AddSet(recipe, row.set);
}

void BuildDish(Scenario &scenario, const DishKey &dish) {
  // A row in DishFullRows hides one with the same key in DishAuthoredRows. With neither, the dish
  // gets no equipment, likedBy or region from here, and the list none, whose single null ends the
  // ingredient loop at once.
  const DishRow *row = RowOf(DishFullRows, DishFullRowCount, dish.key);
  if (!row) row = RowOf(DishAuthoredRows, DishAuthoredRowCount, dish.key);
  static const Char8 *const none[1] = {nullptr};
  Recipe &recipe = Begin(scenario, dish.key, dish.icon, row ? row->equipment : nullptr, row ? row->ingredients : none,
                         row ? 4 : 1);
  const DishTime *time = RowOf(DishTimes, DishTimeCount, dish.key);
  recipe.time = time ? time->time : DishUsualTime;
  recipe.kind = 1;
  if (Listed(DishTier2, DishTier2Count, dish.key)) recipe.tier = 2;
  if (row) Describe(recipe, row->likedBy, row->region);
  if (Listed(SweetDishes, SweetDishesCount, dish.key)) Tag(recipe, "sweet");
  if (Listed(SpicyDishes, SpicyDishesCount, dish.key)) Tag(recipe, "spicy");
  if (Listed(LegendaryDishes, LegendaryDishesCount, dish.key)) AddSet(recipe, "legendary");
  if (Listed(SimpleDishes, SimpleDishesCount, dish.key)) AddSet(recipe, "simple");
  if (dish.eatModel.valid()) recipe.extra.eatModel = dish.eatModel;
  if (const DishPresentation *p = RowOf(DishPresentations, DishPresentationCount, dish.key))
    Present(recipe.extra, *p);
}
}  // namespace

Varible &getNamedVarible(Map<String, Varible> &values, const String &name) {
  // The value carries its name beside the map key; it is written on each call because getOrCreate
  // may just have made the entry.
  Varible &value = *values.getOrCreate(name);
  value.name = name;
  return value;
}

void buildDishCatalogue(Scenario &scenario) {
  for (Int i = 0; i < DrinkTableCount; ++i) BuildDrink(scenario, DrinkTable[i]);
  for (Int i = 0; i < DishKeyCount; ++i) BuildDish(scenario, DishKeys[i]);
}
