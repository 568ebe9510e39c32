#pragma once
// The records the tavern state holds: known recipes, menu positions, adverts and the day-by-day
// statistics. Their own files complete their operations.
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
class Location;
class Room;
struct Recipe;

struct KnownRecipes {
  Ko::UID models[KnownRecipeModelCount];
  Ko::Memx<Ko::String> known;

  KnownRecipes() { reset(); }
  void reset() {
    for (Ko::Int i = 0; i < KnownRecipeModelCount; ++i) models[i] = KnownRecipeModels[i];
    known.clear();
  }
  // The vessel model of the type: 0 plates, 1 mugs, 2 cups, each in two looks; model 7 for others.
  Ko::UID vessel(Ko::Int type, Ko::Bool flag) const;
  // Letter case ignored, from the last key.
  Ko::Bool contains(const Ko::String &key) const;
  // A key of the recipe catalogue joins the list, which is sorted first, with a note of it; true
  // only when it was known already (false, nothing added, for a key the catalogue lacks).
  Ko::Bool learn(const Ko::String &key);
  // A 32-bit count and the keys. A load empties the list, refuses a count the bytes left cannot
  // hold before it grows, and applies the built-in dishes again.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};

// A recipe drawn by rarity among those not locked (and, with skipKnown, not known) whose sets
// hold the filter when one is given; empty when none qualifies.
Ko::String findRandomRecipe(Ko::Bool skipKnown, const Ko::String &setFilter);
// The same with the roll in [0, 100] given.
Ko::String findRandomRecipe(Ko::Bool skipKnown, const Ko::String &setFilter, Ko::Flt roll);

// One social group's view of a dish's price and popularity, from market research.
struct Opinions {
  Ko::String group;  // the group's title
  Ko::String priceText;
  Ko::Flt priceValue = 0;
  Ko::CacheRef<Ko::Image> priceIcon;
  Ko::String popularityText;
  Ko::Flt popularityValue = 0;
  Ko::CacheRef<Ko::Image> popularityIcon;
};

struct MenuPosition {
  MenuPosition() { id.makeNew(); }

  // A position of the recipe: its price, key and icon, and the recipe marked on the menu; food
  // and drink also take its name.
  void makeFood(Recipe &recipe);
  void makeDrink(Recipe &recipe);
  void makeOther(Recipe &recipe);
  // The room's sleep (2) or bath (5) position at its service price, with the service's icon;
  // other kinds change nothing.
  void makeRoomService(const Room &room, Ko::Int kind);
  // Availability from the stock, the equipment and its fuel; the warning icon while unavailable.
  void refresh();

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
  // Market research on it, not stored: 0 none, 1 running, 2 done.
  Ko::Int researchState = 0;
  Ko::Flt fairPrice = -1;
  Ko::Memc<Opinions> results;
  Ko::String help;  // why it cannot be served now, shown as the row's hover help; not saved
};

// An offer of a town crier.
struct TownCrier {
  Ko::String crierName;
  Ko::Memc<Ko::String> wantedNeeds;
  Ko::Memc<Ko::String> targetGroups;
  Ko::Int guests = 1;
  Ko::Int days = 3;
  Ko::Int price = 0;

  // A random crier: a name, 2 to 5 days, 5 to 20 guests, up to two ordinary unlocked groups and
  // up to three needs, priced by them.
  void generate();
  // (G x N x 0.04 + (G + N) x 0.2 + 1) x guests x factor in single precision, truncated, x 10.
  static Ko::Int priceOf(Ko::Int groups, Ko::Int needs, Ko::Int guests, Ko::Flt factor);
  // Version 2, the needs last first, and the tag "TownCrier".
  Ko::Bool save(Ko::File &f) const;
  // Versions 1 (whose numeric needs are skipped) and 2; a wrong tag is logged and not heeded.
  // False when the stream fails.
  Ko::Bool load(Ko::File &f);
};

// A hired advert bringing guests.
struct Advert {
  Ko::String locationKey;
  TownCrier crier;
  Ko::Int guestsLeft = 0;
  Ko::Flt interval = 1.0f;
  Ko::Flt timer = 1.0f;

  // Counted in "criersHired"; the place's advert runs; the first guest an hour away, then one
  // every days x 24 / guests hours.
  void hire(const TownCrier &offer, Location &location);
  // The frame: when the timer runs out, a free resident of the wanted group (a new one while
  // fewer than five are free) comes as a guest. False once the last guest came.
  Ko::Bool update();
  // Version 1 with the crier inside and the tag "Advert", which decides the load.
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};

// The social groups an offer may target: neither locked nor kept for scripts.
void advertGroupCandidates(Ko::Memc<Ko::String> &keys);
// A varint count, then the texts; a read error empties the list and gives false.
Ko::Bool loadStrList(Ko::Memc<Ko::String> &list, Ko::File &f);
// The advert window's hire of the place's offer: only with offers and no advert running there,
// and only when the price is paid (as a cost of category 6) does the place gain 2.5 influence
// and the advert start. Whether it was hired.
Ko::Bool hireAdvert(Location &location, Ko::Int offer);

// One series of day values; the last is today's.
struct Statistic {
  Ko::Memc<Ko::Flt> values;
  Ko::String key;
  Ko::String name;
  Ko::CacheRef<Ko::Image> icon;

  Ko::Flt today() const { return values.count() ? values[values.count() - 1] : 0; }
  // Today's value; an empty series gets its first day first.
  Ko::Flt &current() {
    if (!values.count()) values.add(0);
    return values[values.count() - 1];
  }
  void add(Ko::Flt amount) { current() += amount; }
  void set(Ko::Flt value) { current() = value; }
  // -1 for n 0; 0 for an empty series; else the sum of the newest n values (n as unsigned, so
  // -1 is all), truncated.
  Ko::Int sumOfLast(Ko::Int n) const;
  // The series as stored: name, icon, a count and the values, oldest first (the key is not).
  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};

// The series of the income and of the costs, by the numbers saves and scripts use.
namespace IncomeKind {
inline constexpr Ko::Int Total = 0, Food = 1, Drinks = 2, Rooms = 3, Bath = 4, Gambling = 5, Tips = 6, Other = 7,
                         Vedeta = 9;
}  // namespace IncomeKind
namespace CostKind {
inline constexpr Ko::Int Total = 0, Resources = 1, Workers = 2, Furniture = 3, Building = 4, Gambling = 5,
                         Advertising = 6, Other = 8;
}  // namespace CostKind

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
  // The series of every resource, recipe, category and social group named and started at one
  // 0 (the recipes' sales keep their values).
  void reset();
  // One more day of 0 in every series but the prices; each group's favor starts its favor day.
  void newDay();
  // -1 for n 0 or a key without a series; a negative n counts all days.
  Ko::Int recipeTotal(const Ko::String &recipe, Ko::Int n) const;
  Ko::Int resourceUseTotal(const Ko::String &resource, Ko::Int n) const;
  // The amount of the resource taken out of a storage today.
  void countResourceTaken(const Ko::String &resource, Ko::Int amount);
  // The mean of the newest n - 1 stored prices and today's price.
  Ko::Flt averagePrice(const Ko::String &resource, Ko::Int n) const;
  // Version 4 and the end tag "statistic".
  Ko::Bool save(Ko::File &f) const;
  // Versions 1 to 4; each map read is emptied first; a damaged series fails the record.
  Ko::Bool load(Ko::File &f);
};
extern Statistics statistics;

// The language text "recipe." + key of the position, kept as its name.
Ko::String recipeDisplayName(MenuPosition &position);
// Whether the food-and-drink menu has a position of the recipe, letter case ignored.
Ko::Bool menuContains(const Ko::String &recipe);
