// Script functions over the tavern state.
#include <lua.hpp>

#include <cmath>
#include <type_traits>

#include "engine/math/random.h"
#include "game/world/map/transport.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/notifications.h"
#include "game/objects/floor_tile.h"
#include "game/script/script_functions.h"
#include "game/script/script_limits.h"
#include "game/tavern/bank.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The cell range [from, from + count) of a script's numbers, clipped to the grid; false for a
// number that is not finite.
Bool GridRange(Dbl from, Dbl count, Int &lo, Int &hi) {
  if (!std::isfinite(from) || !std::isfinite(count)) return false;
  Dbl a = std::trunc(from), b = a + std::trunc(count);
  if (a < 0) a = 0;
  if (b > LandGridSize) b = LandGridSize;
  lo = Int(a);
  hi = b > a ? Int(b) : lo;
  return true;
}
}  // namespace

// LandAvalible(flag, x, y [, w [, h]]): opens or closes the land cells of the rectangle.
int Lua_LandAvalible(lua_State *L) {
  if (lua_gettop(L) < 3 || lua_type(L, 1) != LUA_TBOOLEAN) return 0;
  if (lua_type(L, 2) != LUA_TNUMBER || lua_type(L, 3) != LUA_TNUMBER) return 0;
  Bool open = lua_toboolean(L, 1) != 0;
  Dbl w = lua_gettop(L) >= 4 && lua_type(L, 4) == LUA_TNUMBER ? lua_tonumber(L, 4) : 1.0;
  Dbl h = lua_gettop(L) >= 5 && lua_type(L, 5) == LUA_TNUMBER ? lua_tonumber(L, 5) : 1.0;
  Int x0, x1, y0, y1;
  if (!GridRange(lua_tonumber(L, 2), w, x0, x1) || !GridRange(lua_tonumber(L, 3), h, y0, y1)) return 0;
  tavernState.setLandRect(open ? 1 : 0, x0, y0, x1 - x0, y1 - y0);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Tavern numbers, limits and economy

namespace {
Bool NumberFirst(lua_State *L) { return ScriptArgCount(L) >= 1 && lua_type(L, 1) == LUA_TNUMBER; }

// A setter-getter of a float or integer field: a number first argument sets it (integers
// truncated); with anyNumber every first argument does, a text that is no number giving 0.
template <typename T> int Field(lua_State *L, T &field, Bool anyNumber = false) {
  if (ScriptArgCount(L) >= 1 && (anyNumber || lua_type(L, 1) == LUA_TNUMBER)) {
    if constexpr (std::is_same_v<T, Flt>) field = ScriptArgFloat(L, 1);
    else field = ScriptArgInt(L, 1);
  }
  return ScriptReturnNumber(L, field);
}

Statistic *IncomeSeries(Int category) { return statistics.income.getOrCreate(category); }
}  // namespace

int Lua_Gold(lua_State *L) { return Field(L, tavernState.gold); }
int Lua_FameLimit(lua_State *L) { return Field(L, tavernState.fameLimit, true); }
int Lua_GoldLimit(lua_State *L) { return Field(L, tavernState.goldLimit, true); }
int Lua_GossipLimit(lua_State *L) { return Field(L, tavernState.gossipLimit); }
int Lua_ExtraGossipChance(lua_State *L) { return Field(L, tavernState.extraGossipChance); }
int Lua_AdvertPriceMod(lua_State *L) { return Field(L, tavernState.advertPriceFactor); }
int Lua_BonusFoodMargin(lua_State *L) { return Field(L, tavernState.bonusFoodMargin); }
int Lua_CargoLimit(lua_State *L) { return Field(L, tavernState.cargoLimit); }
int Lua_CargoSpeed(lua_State *L) { return Field(L, tavernState.cargoSpeed); }
int Lua_TravelersSpeed(lua_State *L) { return Field(L, tavernState.travellerSpeed); }
int Lua_TradeRoadCostMod(lua_State *L) { return Field(L, tavernState.tradeRoadCostFactor); }
int Lua_QuestsRatio(lua_State *L) { return Field(L, tavernState.questsRatio); }
int Lua_MaxTavernLevel(lua_State *L) { return Field(L, tavernState.maxStorey); }

int Lua_AddGold(lua_State *L) {
  if (NumberFirst(L)) tavernState.addGold(ScriptArgInt(L, 1), IncomeKind::Other, String());
  return 0;
}

int Lua_RemoveGold(lua_State *L) {
  if (!NumberFirst(L)) return ScriptReturnFlag(L, true);
  return ScriptReturnFlag(L, tavernState.spendGold(ScriptArgInt(L, 1), CostKind::Other));
}

// Fame([value]): stores the value as it is, uncapped; returns the fame as the player sees it.
int Lua_Fame(lua_State *L) {
  if (NumberFirst(L)) tavernState.fame = ScriptArgFloat(L, 1);
  tavernState.updateNeeds();
  return ScriptReturnNumber(L, tavernState.effectiveFame * 10);
}

// AddFame([amount]): a tenth of the amount (of 1 without one), capped at the limit.
int Lua_AddFame(lua_State *L) {
  if (ScriptArgCount(L) < 1) tavernState.addFame(0.1f, false);
  else if (NumberFirst(L)) tavernState.addFame(ScriptArgFloat(L, 1) * 0.1f, false);
  tavernState.updateNeeds();
  return ScriptReturnNumber(L, tavernState.effectiveFame);
}

// GoldLvl([level]): a reward scaled by the fame, the level's factor and a draw of 90 to 110.
int Lua_GoldLvl(lua_State *L) {
  Int level = ScriptArgInt(L, 1, 3);
  Flt factor = 1;
  switch (level < 0 ? -Long(level) : Long(level)) {
    case 1: factor = 0.1f; break;
    case 2: factor = 0.5f; break;
    case 4: factor = 2; break;
    case 5: factor = 4; break;
    default: break;
  }
  Int r = Ko::Random(90, 110);
  Flt value = Flt(r) * 10 * tavernState.effectiveFame * factor;
  Int result = std::isfinite(value) && std::fabs(value) < 2147483520.0f ? Int(value) : 0;
  return ScriptReturnNumber(L, level < 0 ? -result : result);
}

int Lua_AddGossips(lua_State *L) {
  if (ScriptArgCount(L) < 2) return 0;
  Int pool = ScriptArgInt(L, 1), amount = ScriptArgInt(L, 2);
  if (pool == 0) pool = Ko::Random(1, 3);
  tavernState.addGossipPoints(pool, amount, false, Vec());
  return ScriptReturnNumber(L, amount);
}

int Lua_getGossips(lua_State *L) {
  if (ScriptArgCount(L) < 1) return 0;
  switch (ScriptArgInt(L, 1)) {
    case 1: return ScriptReturnNumber(L, tavernState.gossipEconomic);
    case 2: return ScriptReturnNumber(L, tavernState.gossipPolitical);
    case 3: return ScriptReturnNumber(L, tavernState.gossipAdventure);
    default: return ScriptReturnNumber(L, -1);
  }
}

// getIncome(): every day's total income and today's income of the other categories but 6, each
// sum truncated as it grows.
int Lua_getIncome(lua_State *L) {
  Long total = 0;
  if (const Statistic *all = statistics.income.find(IncomeKind::Total))
    for (Int i = all->values.count() - 1; i >= 0; --i) total = Long(Dbl(total) + all->values[i]);
  Long today = 0;
  for (Int category : {1, 2, 3, 4, 5, 7}) today = Long(Dbl(today) + IncomeSeries(category)->current());
  return ScriptReturnNumber(L, Dbl(total + today));
}

namespace {
// What every loan still owes; a save's sums beyond an int's range stop at its end.
Int LoansOwed() {
  Long owed = 0;
  ScriptVisits(bank.loans.count());
  for (Int i = 0; i < bank.loans.count(); ++i) owed += bank.loans[i].left;
  if (owed > 2147483647) return 2147483647;
  if (owed < -2147483647 - 1) return -2147483647 - 1;
  return Int(owed);
}
}  // namespace

int Lua_getLoan(lua_State *L) { return ScriptReturnNumber(L, LoansOwed()); }

int Lua_getSimpleStats(lua_State *L) {
  const SimpleStat *stat = ScriptArgCount(L) >= 1 ? tavernState.simpleStats.find(ScriptArgText(L, 1)) : nullptr;
  return ScriptReturnInt(L, stat ? Long(stat->value) : -1);
}

int Lua_RatsKilled(lua_State *L) {
  SimpleStat *stat = tavernState.simpleStats.mapGetOrAdd(String(u"ratsKilled"));
  return ScriptReturnInt(L, Long(stat->value));
}

int Lua_getTavernSize(lua_State *L) { return ScriptReturnNumber(L, FloorTiles.count()); }

int Lua_TransportsNumber(lua_State *L) {
  return ScriptReturnNumber(L, transports.count());
}

int Lua_TradeRoadsNumber(lua_State *L) { return ScriptReturnNumber(L, 0); }

int Lua_KnowRecipesNumber(lua_State *L) { return ScriptReturnNumber(L, tavernState.knownRecipes.known.count()); }

int Lua_ClearProgress(lua_State *) {
  tavernState.resetProgress();
  return 0;
}

int Lua_TavernOpen(lua_State *L) {
  tavernState.tavernOpen = ScriptArgFlag(L, 1, true) ? 1 : 0;
  return 0;
}

int Lua_CloseTavern(lua_State *) {
  tavernState.tavernOpen = 0;
  return 0;
}

// NotificationInject(amount) books gold, NotificationInject(key, amount) moves a resource; both
// post the signed amount with the icon of "icon.gold" or "resource." and the key.
int Lua_NotificationInject(lua_State *L) {
  Int n = ScriptArgCount(L);
  if (n < 1) return 0;
  String icon;
  Int amount = 0, magnitude = 0;
  auto truncate = [](Dbl v) { return std::isfinite(v) && std::fabs(v) < 2147483520.0 ? Int(v) : 0; };
  if (NumberFirst(L)) {
    Dbl v = ScriptArgNumber(L, 1);
    amount = truncate(Flt(v));
    magnitude = truncate(std::fabs(v));
    icon = u"icon.gold";
    if (amount > 0) tavernState.addGold(magnitude, IncomeKind::Other, String());
    else if (amount < 0) tavernState.removeGold(magnitude, 7);
  } else {
    String key = ScriptArgText(L, 1);
    icon = String(u"resource.") + key;
    if (n >= 2) {
      Dbl v = ScriptArgNumber(L, 2);
      amount = truncate(v);
      magnitude = truncate(std::fabs(v));
      if (amount > 0) storeResource(key, magnitude);
      else if (amount < 0) takeFromStorages(key, magnitude);
    }
  }
  String text = amount > 0 ? String(u"+") : amount < 0 ? String(u"-") : String(u" ");
  text += magnitude;
  CacheRef<Image> image;
  if (const ImageGet *entry = scenario.icons.find(icon)) image = entry->image();
  if (ScriptAddsEntry()) addNotification(text, NotificationKind::Plain, image);
  return 0;
}
