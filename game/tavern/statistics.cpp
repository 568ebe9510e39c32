/*
 * Keeps the tavern's figures as series of numbers, one value per day with the newest last. reset
 * starts the series from the scenario's content, which must be loaded by then, and newDay appends
 * the next day's value. The queries add up the newest n values. Prices differ: newDay does not
 * extend them, and averagePrice puts the live price in as one of the days. save and load go
 * through the series in one fixed order, with load passing over what an older version did not
 * hold.
 */
#include "engine/core/log.h"
#include "game/base/game_log.h"
#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/base/part_assets.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/recipe.h"
#include "game/tavern/tavern_records.h"
#include "game/ai/record_io.h"

using namespace Ko;

namespace {
const Char Tag[] = u"statistic";
constexpr Int StatisticsVersion = 4;
// A stored series is at least its name, its icon and its count.
constexpr Int LeastSeries = 1 + 1 + 4;

using AIRecord::Get;
using AIRecord::Put;

constexpr auto Fits = AIRecord::CountFits;

// Cuts the fraction towards zero, so 12.9 gives 12 and -12.9 gives -12. A sum outside the Int
// range, or not a number, gives 0, because converting it would be undefined.
Int Truncate(Dbl v) { return v > -2147483648.0 && v < 2147483648.0 ? Int(v) : 0; }

// The sum of the newest n values of the series (all when n passes the count).
Dbl Newest(const Statistic &s, ULong n) {
  Dbl sum = 0;
  const Int count = s.values.count();
  // Compared as ULong before n is narrowed, so a huge n cannot wrap. With 10 values and n 3 the
  // sum starts at 7 and takes entries 7, 8 and 9.
  const Int first = n >= ULong(count) ? 0 : count - Int(n);
  for (Int i = first; i < count; ++i) sum += s.values[i];
  return sum;
}

// Leaves one value of 0, so the first day has its entry without a call of newDay. The key is not
// touched; callers that need it set it themselves.
void Start(Statistic &s, const String &name, const CacheRef<Image> &icon = CacheRef<Image>()) {
  s.name = name;
  s.icon = icon;
  s.values.clear();
  s.values.add(0);
}

void PutTextMap(File &f, const Map<String, Statistic> &map) {
  Put(f, Int(map.count()));
  for (Int i = 0; i < map.count() && f.ok; ++i) {
    f.putStr(map.key(i));
    map[i].save(f);
  }
}

Bool GetTextMap(File &f, Map<String, Statistic> &map) {
  map.clear();
  Int n = 0;
  Get(f, n);
  // The smallest entry is 1 byte of key and the 6 of LeastSeries. The count is tested before any
  // entry is created.
  if (!Fits(f, n, 1 + LeastSeries)) return false;
  for (Int i = 0; i < n; ++i) {
    String key = f.getStr();
    if (!f.ok) break;
    Statistic &s = *map.getOrCreate(key);
    // A series record does not contain its key, so it is put back from the map's.
    s.key = key;
    if (!s.load(f)) break;
  }
  // A failed read leaves the map empty instead of holding only the first part of its series.
  if (!f.ok) map.clear();
  return f.ok;
}

void PutNumberMap(File &f, const Map<Int, Statistic> &map) {
  Put(f, Int(map.count()));
  // Written last first; the reader files each series under its stored number and does not depend
  // on the order.
  for (Int i = map.count() - 1; i >= 0 && f.ok; --i) {
    Put(f, map.key(i));
    map[i].save(f);
  }
}

Bool GetNumberMap(File &f, Map<Int, Statistic> &map) {
  map.clear();
  Int n = 0;
  Get(f, n);
  if (!Fits(f, n, 4 + LeastSeries)) return false;
  for (Int i = 0; i < n; ++i) {
    Int key = 0;
    Get(f, key);
    if (!f.ok || !map.getOrCreate(key)->load(f)) break;
  }
  if (!f.ok) map.clear();
  return f.ok;
}

struct CategoryName {
  Int number;
  const Char *name;
};
// The number is the key in the map and in the save. The names are saved with the series too, so
// after a load the stored name is the one in use, not the one here.
const CategoryName IncomeNames[] = {{IncomeKind::Total, u"Total Income"},
                                    {IncomeKind::Food, u"Selling Food Income"},
                                    {IncomeKind::Drinks, u"Selling Drinks Income"},
                                    {IncomeKind::Rooms, u"Rentings Room Income"},
                                    {IncomeKind::Bath, u"Bath Services Income"},
                                    {IncomeKind::Gambling, u"Gambling Income"},
                                    {IncomeKind::Other, u"Others Income"}};
const CategoryName CostNames[] = {{CostKind::Total, u"Total Cost"},
                                  {CostKind::Building, u"Total costs of building"},
                                  {CostKind::Furniture, u"Total costs of decore"},
                                  {CostKind::Workers, u"Total costs of workers"},
                                  {CostKind::Resources, u"Total costs of resources"},
                                  {CostKind::Advertising, u"Total costs of advertisement"},
                                  {CostKind::Gambling, u"Total amout lost in gambling"},
                                  {CostKind::Other, u"Other costs"}};
}  // namespace

// -1 means the question has no answer (n is 0), while 0 is the sum of an empty series. A negative
// n takes everything: as UInt, -1 becomes 4294967295, more than any count.
Int Statistic::sumOfLast(Int n) const {
  if (n == 0) return -1;
  if (!values.count()) return 0;
  return Truncate(Newest(*this, ULong(UInt(n))));
}

Bool Statistic::save(File &f) const {
  f.putStr(name);
  PutImageId(f, icon);
  Put(f, Int(values.count()));
  for (Int i = 0; i < values.count(); ++i) Put(f, values[i]);
  return f.ok;
}

Bool Statistic::load(File &f) {
  f.getStr(name);
  GetImageId(f, icon);
  values.clear();
  Int n = 0;
  Get(f, n);
  // Tested before setNum, so a damaged count is refused instead of sizing the list.
  if (!Fits(f, n, 4)) return false;
  values.setNum(n);
  for (Int i = 0; i < n; ++i) Get(f, values[i]);
  if (!f.ok) values.clear();
  return f.ok;
}

void Statistics::reset() {
  const ContentMap<BaseResources> &resources = scenario.resources;
  for (Int i = 0; i < resources.count(); ++i) {
    const String &key = resources.key(i);
    // The same resource gets two series, one for its price and one for the amount used.
    for (Map<String, Statistic> *map : {&prices, &resourceUse}) {
      Statistic &s = *map->getOrCreate(key);
      s.key = key;
      Start(s, resourceDisplayName(key), resources[i].icon);
    }
  }
  const ContentMap<Recipe> &recipes = scenario.recipes;
  for (Int i = 0; i < recipes.count(); ++i) {
    Statistic &s = *recipeSales.getOrCreate(recipes.key(i));
    s.key = recipes.key(i);
    s.name = recipes[i].displayName();
    s.icon = recipes[i].icon;
  }
  // Every category is created here because newDay extends only the income and cost series that
  // already exist.
  for (const CategoryName &c : IncomeNames) Start(*income.getOrCreate(c.number), String(c.name));
  for (const CategoryName &c : CostNames) Start(*costs.getOrCreate(c.number), String(c.name));
  const ContentMap<SocialGroup> &groups = scenario.socialGroups;
  for (Int i = 0; i < groups.count(); ++i)
    for (Map<String, Statistic> *map : {&incomeByGroup, &favorByGroup, &visitsByGroup, &happyByGroup})
      Start(*map->getOrCreate(groups.key(i)), groups[i].title);
  Start(goldBalance, String(u"Gold Balance"));
  Start(guestVisits, String(u"Guest Visits"));
  Start(guestsHappy, String(u"Guest Happy"));
}

// Appends to the series without closing or summing the old day, so anything still to be counted
// for that day must be booked before this call.
void Statistics::newDay() {
  for (Map<Int, Statistic> *map : {&income, &costs})
    for (Int i = 0; i < map->count(); ++i) (*map)[i].values.add(0);
  for (Map<String, Statistic> *map : {&recipeSales, &resourceUse})
    for (Int i = 0; i < map->count(); ++i) (*map)[i].values.add(0);
  for (Statistic *s : {&goldBalance, &guestVisits, &guestsHappy}) s->values.add(0);
  const ContentMap<SocialGroup> &groups = scenario.socialGroups;
  for (Int i = 0; i < groups.count(); ++i) {
    const String &key = groups.key(i);
    for (Map<String, Statistic> *map : {&visitsByGroup, &happyByGroup, &incomeByGroup, &favorByGroup}) {
      // A group without a series, such as one a loaded save did not hold, begins it here.
      Statistic &s = *map->getOrCreate(key);
      s.key = key;
      // Favor is a level carried over from day to day, so its new entry opens at the group's
      // present favor; the other three count from 0.
      s.values.add(map == &favorByGroup ? groups[i].favor : 0.0f);
    }
  }
}

// With the values 4, 6 and 5, an n of 2 gives 11 and an n of -1 gives all 15. An unknown recipe or
// an n of 0 gives -1, a known recipe without values 0.
Int Statistics::recipeTotal(const String &recipe, Int n) const {
  const Statistic *s = recipeSales.find(recipe);
  if (n == 0 || !s) return -1;
  if (!s->values.count()) return 0;
  return Truncate(Newest(*s, n < 0 ? ULong(s->values.count()) : ULong(n)));
}

// A resource without a series gets one at its first use, hence the key set each time.
void Statistics::countResourceTaken(const String &resource, Int amount) {
  Statistic &s = *resourceUse.getOrCreate(resource);
  s.key = resource;
  s.add(Flt(amount));
}

// Follows the rules of recipeTotal: -1 for no answer, a negative n for the whole series.
Int Statistics::resourceUseTotal(const String &resource, Int n) const {
  const Statistic *s = resourceUse.find(resource);
  if (n == 0 || !s) return -1;
  if (!s->values.count()) return 0;
  return Truncate(Newest(*s, n < 0 ? ULong(s->values.count()) : ULong(n)));
}

// The mean over m days, in which the live price stands for one day and the newest m - 1 stored
// values for the rest. With a live price of 12, stored values 10, 20 and 30 and an n of 2, it is
// (12 + 30) / 2 = 21. An n of 1 gives the live price alone.
Flt Statistics::averagePrice(const String &resource, Int n) const {
  const Statistic *s = prices.find(resource);
  if (n == 0 || !s) return -1;
  const BaseResources *r = findResource(resource);
  const Flt current = r ? r->currentPrice : 0;
  const Int count = s->values.count();
  if (!count) return current;
  // n is not 0 and count is above 0 here, so m is at least 1 and the division below is sound.
  const Int m = n < 0 || n > count ? count : n;
  Dbl sum = current;
  for (Int i = count - (m - 1); i < count; ++i) sum += s->values[i];
  return Flt(sum / m);
}

// The order is the format: load reads by position, so a new series needs a higher version and a
// matching condition there.
Bool Statistics::save(File &f) const {
  Put(f, StatisticsVersion);
  PutTextMap(f, prices);
  PutTextMap(f, resourceUse);
  PutTextMap(f, recipeSales);
  PutNumberMap(f, income);
  PutNumberMap(f, costs);
  for (const Statistic *s : {&goldBalance, &guestVisits, &guestsHappy}) s->save(f);
  for (const Map<String, Statistic> *map : {&incomeByGroup, &favorByGroup, &visitsByGroup, &happyByGroup})
    PutTextMap(f, *map);
  f.putStr(Tag);
  return f.ok;
}

Bool Statistics::load(File &f) {
  Int version = -1;
  Get(f, version);
  Bool ok = true;
  if (version >= 1 && version <= StatisticsVersion) {
    ok = GetTextMap(f, prices);
    // Stored between prices and recipe sales since version 3, so it has to be read at this point
    // and not with the later additions.
    if (ok && version >= 3) ok = GetTextMap(f, resourceUse);
    if (ok) ok = GetTextMap(f, recipeSales);
    if (ok) ok = GetNumberMap(f, income);
    if (ok) ok = GetNumberMap(f, costs);
    for (Statistic *s : {&goldBalance, &guestVisits}) {
      if (ok) {
        *s = Statistic();
        ok = s->load(f);
      }
    }
    // A version 2 record has this series but neither resourceUse nor the group maps; what a record
    // lacks keeps the value it had before the load.
    if (ok && version >= 2) {
      guestsHappy = Statistic();
      ok = guestsHappy.load(f);
    }
    if (ok && version >= 3)
      for (Map<String, Statistic> *map : {&incomeByGroup, &favorByGroup, &visitsByGroup})
        if (ok) ok = GetTextMap(f, *map);
    if (ok && version >= 4) ok = GetTextMap(f, happyByGroup);
  }
  if (!ok) {
    LogWarning(String(u"Loading failed at data: ") + Tag);
    return false;
  }
  // save writes the tag last, so meeting it here shows that the reading ended where the writing
  // did.
  return ReadEndTag(f, Tag);
}
