/*
 * Keeps the keys of the recipes the tavern knows, stores them and draws random recipes from the
 * scenario. Only keys are held; learn() looks the recipe itself up in the scenario. The random
 * draw can consult the shared tavern state to leave out known recipes, and weighs the rest by
 * rarity.
 */
#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "game/ai/record_io.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/text_keys.h"
#include "game/base/weighted_choice.h"
#include "game/tavern/recipe.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using namespace AIRecord;

UID KnownRecipes::vessel(Int type, Bool flag) const {
  switch (type) {
    // With the flag the vessel comes from models 7 to 9, without it from 10 to 12: type 1 gives 8
    // or 11. Another type gets the built-in model 7, whatever this record holds.
    case 0: return models[flag ? 7 : 10];
    case 1: return models[flag ? 8 : 11];
    case 2: return models[flag ? 9 : 12];
    default: return KnownRecipeModels[7];
  }
}

Bool KnownRecipes::contains(const String &key) const {
  for (Int i = known.count() - 1; i >= 0; --i)
    if (Equal(known[i], key)) return true;
  return false;
}

Bool KnownRecipes::learn(const String &key) {
  const Recipe *recipe = scenario.recipes.find(key);
  if (!recipe) return false;
  known.sort([](const String &a, const String &b) { return Compare(a, b); });
  if (contains(key)) return true;
  known.New() = key;
  addNotification(langTexts.getWithName(recipe->displayName(), String(u"notes.recipeLearned"_tk)),
                  NotificationKind::RecipeLearned, recipe->icon, CacheRef<Image>(AssetIds::Image::note_recipeLearned));
  return false;
}

Bool KnownRecipes::save(File &f) const {
  Put(f, Int(known.count()));
  for (Int i = 0; i < known.count(); ++i) f.putStr(known[i]);
  return f.ok;
}

Bool KnownRecipes::load(File &f) {
  known.clear();
  Int n = 0;
  Get(f, n);
  if (!CountFits(f, n, LeastText)) return false;
  for (Int i = 0; i < n && f.ok; ++i) f.getStr(known.New());
  if (!f.ok) {
    known.clear();
    return false;
  }
  // The hook runs only once the whole list has been read; the failing paths return before it.
  if (initSteps.buildDishCatalogue) initSteps.buildDishCatalogue();
  return true;
}

String findRandomRecipe(Bool skipKnown, const String &setFilter) {
  return findRandomRecipe(skipKnown, setFilter, Random.randomFloat(0, 100));
}

String findRandomRecipe(Bool skipKnown, const String &setFilter, Flt roll) {
  Memc<WeightedOption> options;
  for (Int i = 0; i < scenario.recipes.count(); ++i) {
    const Recipe &recipe = scenario.recipes[i];
    const String &key = scenario.recipes.key(i);
    if (skipKnown && tavernState.knownRecipes.contains(key)) continue;
    if (recipe.rarity <= 0 || recipe.locked) continue;
    if (setFilter.is()) {
      Bool inSet = false;
      for (Int s = 0; s < recipe.sets.count() && !inSet; ++s) inSet = Equal(recipe.sets[s], setFilter);
      if (!inSet) continue;
    }
    // The option carries the recipe's own index, since skipped recipes shift the positions: if
    // recipes 0 and 1 are left out, the first option still stands for 2.
    options.New().set(i, recipe.rarity);
  }
  const Int chosen = WeightedChoice::pickIndex(options, roll);
  return chosen < 0 ? String() : String(scenario.recipes.key(chosen));
}
