/*
 * Looks up or creates a recipe, overwriting its key even when it existed.
 */
#include "game/tavern/recipe_entry.h"

using namespace Ko;

Recipe &getRecipeEntry(Map<String, Recipe> &recipes, const String &key) {
  Recipe &recipe = *recipes.getOrCreate(key);
  recipe.key = key;
  return recipe;
}
