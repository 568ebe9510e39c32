// Script functions over the goods: resources in the storages, the recipe book and the menu.
#include <lua.hpp>

#include <string>

#include "game/content/scenario.h"
#include "game/gui/game_windows.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/recipe.h"
#include "game/tavern/resources_pack.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "game/base/challenge.h"
#include "game/world/location.h"

using namespace Ko;

namespace {
// An amount argument: truncated, never below 0.
Int Amount(lua_State *L, Int i) {
  Int n = ScriptArgInt(L, i);
  // A request for -4 becomes 0, so the callers here never pass on a negative quantity.
  return n < 0 ? 0 : n;
}

void GivePack(lua_State *L, const Vec &position) {
  // The third argument is optional and defaults to 2.
  dropResourcePack(ScriptArgText(L, 1), Amount(L, 2), ScriptArgInt(L, 3, 2), position);
}

Recipe *RecipeOf(lua_State *L) {
  // Null covers a missing argument as well as an unknown key.
  if (ScriptArgCount(L) < 1) return nullptr;
  return scenario.recipes.find(ScriptArgText(L, 1));
}

// Every market's offer rebuilt from the current catalogue.
void RefreshMarkets() {
  Memx<Location> &places = scenario.localMap.locations;
  ScriptVisits(places.count());
  // Only places marked as shops are restocked; other locations keep what they have.
  for (Int i = 0; i < places.count(); ++i)
    if (places[i].shop) places[i].restock();
}

// -1 for a key without a series, else the sum of every day.
int SeriesSum(lua_State *L, Int total) { return ScriptReturnNumber(L, total); }
}  // namespace

// Resources

int Lua_ResourcesGive(lua_State *L) {
  // The pack lands at a fixed point; the next function is the one that takes a position.
  if (ScriptArgCount(L) >= 2) GivePack(L, Vec(0, 0, -5));
  return 0;
}

int Lua_ResourcesGiveInPos(lua_State *L) {
  if (ScriptArgCount(L) < 2) return 0;
  Vec at(0, 0, 0);
  // The position counts only with exactly six arguments. With four, five or seven the pack drops
  // at the origin.
  if (ScriptArgCount(L) == 6) at = Vec(ScriptArgFloat(L, 4), ScriptArgFloat(L, 5), ScriptArgFloat(L, 6));
  GivePack(L, at);
  return 0;
}

int Lua_ResourcesInject(lua_State *L) {
  // Goes through storeResource, so no pack is dropped into the world.
  if (ScriptArgCount(L) >= 2) storeResource(ScriptArgText(L, 1), Amount(L, 2));
  return 0;
}

int Lua_ResourcesTake(lua_State *L) {
  if (ScriptArgCount(L) < 2) return 0;
  Int amount = Amount(L, 2);
  Int left = takeFromStorages(ScriptArgText(L, 1), amount);
  return ScriptReturnNumber(L, left);
}

int Lua_ResourcesNumber(lua_State *L) {
  if (ScriptArgCount(L) < 1) return ScriptReturnNumber(L, -1);
  // The amount below is read from the warehouse window's tally, so it must be recounted first or
  // the script could get an old figure.
  guiWarehouse.recount();
  return ScriptReturnNumber(L, guiWarehouse.amount(ScriptArgText(L, 1)));
}

int Lua_ResourcesName(lua_State *L) {
  String key = ScriptArgText(L, 1);
  // The key is checked first, so an unknown resource gives an empty text and not a made-up name.
  return ScriptReturnText(L, findResource(key) ? resourceDisplayName(key) : String());
}

int Lua_ResourcesUse(lua_State *L) { return SeriesSum(L, statistics.resourceUseTotal(ScriptArgText(L, 1), -1)); }

int Lua_ResourcesLock(lua_State *L) {
  BaseResources *r = ScriptArgCount(L) >= 1 ? findResource(ScriptArgText(L, 1)) : nullptr;
  if (!r) return ScriptReturnNumber(L, -1);
  // Only a real boolean changes the lock; a number or text in its place leaves the call a query.
  if (ScriptArgCount(L) >= 2 && lua_type(L, 2) == LUA_TBOOLEAN) {
    r->lock = ScriptArgBoolean(L, 2) ? 1 : 0;
    // Market offers are built from the catalogue, so they must be rebuilt once the lock has
    // changed.
    RefreshMarkets();
  }
  return ScriptReturnNumber(L, r->lock ? 1 : 0);
}

int Lua_getResourcesPrice(lua_State *L) {
  BaseResources *r = ScriptArgCount(L) >= 1 ? findResource(ScriptArgText(L, 1)) : nullptr;
  if (!r) return ScriptReturnNumber(L, -1);
  // Prices set by scripts are whole numbers: 12.7 is stored as 12.
  if (ScriptArgCount(L) >= 2) r->price = Flt(ScriptArgInt(L, 2));
  return ScriptReturnNumber(L, r->price);
}

int Lua_getRandomResources(lua_State *L) { return ScriptReturnText(L, randomResourceKey(ScriptArgText(L, 1))); }

int Lua_getRandomOwnedResources(lua_State *L) {
  return ScriptReturnText(L, randomOwnedResourceKey(ScriptArgText(L, 1)));
}

// Recipes and the menu

int Lua_RecipeLearn(lua_State *L) {
  // Without an argument a random recipe is drawn, with the new-only flag set, and then learned
  // like a named one.
  String key = ScriptArgCount(L) >= 1 ? ScriptArgText(L, 1) : findRandomRecipe(true, String());
  return ScriptReturnFlag(L, tavernState.knownRecipes.learn(key));
}

int Lua_RecipeIsKnow(lua_State *L) { return ScriptReturnFlag(L, tavernState.knownRecipes.contains(ScriptArgText(L, 1))); }

int Lua_RecipeName(lua_State *L) {
  Recipe *r = RecipeOf(L);
  // An unknown recipe returns no value, so the script sees nil instead of an empty name.
  return r ? ScriptReturnText(L, r->displayName()) : 0;
}

int Lua_RenameRecipe(lua_State *L) {
  if (Recipe *r = RecipeOf(L)) r->customName = ScriptArgText(L, 2);
  return 0;
}

int Lua_RecipeNameWindow(lua_State *L) {
  // The key is stored before the window is shown, so that it opens for the right recipe.
  guiRecipeName.recipeKey = ScriptArgText(L, 1);
  guiRecipeName.show();
  return 0;
}

int Lua_RecipeSells(lua_State *L) { return SeriesSum(L, statistics.recipeTotal(ScriptArgText(L, 1), -1)); }

namespace {
// The filter text of a tier: 2 to the power of the tier modulo 32, or minus one for no tier.
String RecipeTierFilter(lua_State *L) {
  if (ScriptArgCount(L) >= 1 && lua_type(L, 1) == LUA_TNUMBER) {
    Int tier = ScriptArgInt(L, 1);
    // Tier 3 gives 8. The remainder keeps the shift below 32, so tier 32 gives 1 and tier 33 gives
    // 2, and the unsigned 64-bit one lets tier 31 give 2147483648 without overflow.
    if (tier >= 1) return String(std::to_string(1ull << (tier % 32)).c_str());
  }
  // Also the answer for tier 0, negative tiers and arguments that are not numbers.
  return String(u"-1");
}
}  // namespace

int Lua_RecipeRandom(lua_State *L) {
  Bool newOnly = false;
  if (ScriptArgCount(L) >= 2) {
    // The number 0 means false here, although Lua itself treats 0 as true.
    if (lua_type(L, 2) == LUA_TNUMBER) newOnly = ScriptArgNumber(L, 2) != 0;
    else if (lua_type(L, 2) == LUA_TBOOLEAN) newOnly = ScriptArgBoolean(L, 2);
  }
  return ScriptReturnText(L, findRandomRecipe(newOnly, RecipeTierFilter(L)));
}

int Lua_UnlockAllRecipes(lua_State *) {
  KnownRecipes &book = tavernState.knownRecipes;
  // Each recipe may be compared with the whole book, so the work is a product: 200 recipes and 50
  // known ones count as 10200. The added one keeps an empty book from making it 0, and Long gives
  // the product room.
  ScriptVisits(Long(scenario.recipes.count()) * (book.known.count() + 1));
  for (Int i = scenario.recipes.count() - 1; i >= 0; --i) {
    const String &key = scenario.recipes.key(i);
    // The test prevents duplicates; missing keys are written straight into the book, without going
    // through learn.
    if (!book.contains(key)) book.known.New() = key;
  }
  return 0;
}

int Lua_AddToMenu(lua_State *L) {
  Recipe *r = RecipeOf(L);
  if (!r || !tavernState.knownRecipes.contains(r->key)) return 0;
  // The value -1 means no price was given, so 0 remains a price a script can set.
  Int price = ScriptArgCount(L) >= 2 && lua_type(L, 2) == LUA_TNUMBER ? ScriptArgInt(L, 2) : -1;
  // The kind is checked before New, so no menu position is created that none of the branches below
  // would fill.
  if ((r->kind != 1 && r->kind != 2 && r->kind != 4) || !ScriptAddsEntry()) return 0;
  MenuPosition &p = tavernState.menuPositions.New();
  if (r->kind == 1) p.makeFood(*r);
  else if (r->kind == 2) p.makeDrink(*r);
  else p.makeOther(*r);
  // Applied after the position is filled from the recipe, so that the script's price has the last
  // word.
  if (price >= 0) p.price = price;
  return 0;
}

int Lua_InMenu(lua_State *L) {
  String key = ScriptArgText(L, 1);
  // An empty key is answered at once, without walking the menu.
  if (!key.is()) return ScriptReturnFlag(L, false);
  const Memx<MenuPosition> &menu = tavernState.menuPositions;
  ScriptVisits(menu.count());
  for (Int i = 0; i < menu.count(); ++i)
    if (Equal(menu[i].key, key, true)) return ScriptReturnFlag(L, true);
  return ScriptReturnFlag(L, false);
}

int Lua_InMenuElems(lua_State *L) { return ScriptReturnInt(L, tavernState.menuPositions.count()); }
