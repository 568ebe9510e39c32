#pragma once
// The records the tavern state holds: known recipes, menu positions, adverts and the day-by-day
// statistics. Their own Parts complete their operations.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "game/tavern/known_recipe_models.h"

namespace Ko {
class File;
}

struct KnownRecipes {
  Ko::UID models[KnownRecipeModelCount];
  Ko::Memx<Ko::String> known;

  KnownRecipes() { reset(); }
  void reset() {
    for (Ko::Int i = 0; i < KnownRecipeModelCount; ++i) models[i] = KnownRecipeModels[i];
    known.clear();
  }
};

struct MenuPosition {
  MenuPosition() { id.makeNew(); }

  // Version 3 and the end tag "MenuPosition"; a load reads versions 1 to 3, takes the icon by
  // its name (one that does not load is logged and left out) and checks the tag.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::UID id;
  Ko::Int kind = 0;  // 0 food, 1 drink, 6 other; 2 a room's sleep, 5 its bath service
  Ko::Int roomId = -1;
  Ko::CacheRef<Ko::Image> icon;
  Ko::String name;
  Ko::Int price = 5;
  Ko::Int priceState = 3;
  Ko::Flt priceFactor = 0.5f;
  Ko::CacheRef<Ko::Image> warningIcon;
  Ko::Byte available = 0;
  Ko::String key;  // the recipe key
};

// An offer of a town crier.
struct TownCrier {
  Ko::String crierName;
  Ko::Memc<Ko::String> wantedNeeds;
  Ko::Memc<Ko::String> targetGroups;
  Ko::Int guests = 1;
  Ko::Int days = 3;
  Ko::Int price = 0;
};

// A hired advert bringing guests.
struct Advert {
  Ko::String locationKey;
  TownCrier crier;
  Ko::Int guestsLeft = 0;
  Ko::Flt interval = 1.0f;
  Ko::Flt timer = 1.0f;
};

// One series of day values; the last is today's.
struct Statistic {
  Ko::Memc<Ko::Flt> values;
  Ko::String key;
  Ko::String name;
  Ko::CacheRef<Ko::Image> icon;

  Ko::Flt today() const { return values.count() ? values[values.count() - 1] : 0; }
  // Today's value; an empty series gets its first day first.
  Ko::Flt current() {
    if (!values.count()) values.add(0);
    return values[values.count() - 1];
  }
  void add(Ko::Flt amount) {
    if (!values.count()) values.add(0);
    values[values.count() - 1] += amount;
  }
};

struct Statistics {
  Ko::Map<Ko::String, Statistic> prices, resourceUse, recipeSales;
  Ko::Map<Ko::Int, Statistic> income, costs;
  Statistic goldBalance;
  Ko::Map<Ko::String, Statistic> incomeByGroup, favorByGroup, visitsByGroup, happyByGroup;
  Statistic guestVisits, guestsHappy;

  void clear() {
    prices.clear();
    resourceUse.clear();
    recipeSales.clear();
    income.clear();
    costs.clear();
    goldBalance = Statistic();
    incomeByGroup.clear();
    favorByGroup.clear();
    visitsByGroup.clear();
    happyByGroup.clear();
    guestVisits = Statistic();
    guestsHappy = Statistic();
  }
};
extern Statistics statistics;
