/*
 * Handles a raw good from set-up through its daily price to its place in a file, and draws random
 * goods for other code. A day's roll moves the current price, while the base price only sets the
 * bounds; the result goes to the shared statistics under the good's key, so the key must be set
 * before the first roll. In save() and load() the order of the fields is the format, with older
 * versions branching off in load(). Both random draws first collect pointers to matching keys in
 * the scenario's map, then pick one.
 */
#include "game/tavern/base_resources.h"

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/content/list_elm.h"
#include "game/base/part_assets.h"
#include "game/tavern/tavern_records.h"
#include "game/ai/record_io.h"

using namespace Ko;

namespace {
const Char Tag[] = u"baseResources";

using AIRecord::Get;
using AIRecord::Put;

constexpr auto Fits = AIRecord::CountFits;

// The number is stored as a float but kept whole: 2.7 becomes 2 and -2.7 becomes -2. A NaN fails
// both comparisons and so leaves the old value too.
void GetFresh(File &f, Int &fresh) {
  Flt v = 0;
  Get(f, v);
  // A truncation that cannot hold the number leaves the old value.
  if (v > -2147483520.0f && v < 2147483520.0f) fresh = Int(v);
}

void GetChart(File &f, Memc<Flt> &chart) {
  Int n = 0;
  Get(f, n);
  // Each point takes 4 bytes, so a count of 100 needs 400 bytes left; a damaged count is turned
  // away before the list grows.
  if (!Fits(f, n, 4)) return;
  for (Int i = 0; i < n && f.ok; ++i) Get(f, chart.New());
}
}  // namespace

void PutImageId(File &f, const CacheRef<Image> &image) { f.putUID(image.is() ? image.id() : UID()); }

void GetImageId(File &f, CacheRef<Image> &image) {
  UID id = f.getUID();
  image.clear();
  if (f.ok && id.valid()) IconByName(image, id.toText());
}

BaseResources &BaseResources::setup(Flt new_price, Flt new_fresh, CacheRef<Image> new_icon, const UID &object) {
  if (icon.get() != new_icon.get()) icon.set(new_icon.get());
  new_icon.clear();
  fresh = Int(new_fresh);
  price = currentPrice = new_price;
  objectId = object;
  chart.setNum(PriceChartPoints);
  for (Flt &point : chart) point = 1;
  return *this;
}

BaseResources &BaseResources::addGroup(String group) {
  groups.New() = static_cast<String &&>(group);
  return *this;
}

Bool BaseResources::inGroup(const String &group) const {
  for (const String &g : groups)
    if (Equal(g, group)) return true;
  return false;
}

Flt BaseResources::updatePrice() { return updatePrice(Random.randomFloat(-0.05f, 0.05f)); }

Flt BaseResources::updatePrice(Flt roll) {
  // The roll applies to the last price, so the moves build up over the days. With a base of 10 and
  // a current price of 19.5, a roll of 0.05 gives 20.475, which is cut to 20; the lower bound is
  // 5.
  Flt p = currentPrice * (1 + roll);
  if (p < 0.5f * price) p = 0.5f * price;
  if (p > 2 * price) p = 2 * price;
  Statistic &series = *statistics.prices.getOrCreate(key);
  if (!series.name.is()) series.name = key;
  series.key = key;
  series.set(p);
  currentPrice = p;
  return p;
}

Bool BaseResources::save(File &f) const {
  Put(f, Int(5));
  f.putStr(key);
  PutImageId(f, icon);
  f.put(&objectId, 16);
  f.putUInt(UInt(groups.count()));
  for (Int i = 0; i < groups.count() && f.ok; ++i) f.putStr(groups[i]);
  Put(f, price);
  Put(f, Flt(fresh));
  Put(f, currentPrice);
  Put(f, watched);
  f.putStr(uRec);
  Put(f, Int(chart.count()));
  for (Int i = 0; i < chart.count(); ++i) Put(f, chart[i]);
  // The editor's lock, which keeps the resource out of random choices.
  Put(f, lock);
  f.putStr(Tag);
  return f.ok;
}

Bool BaseResources::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (version >= 0 && version <= 5) {
    f.getStr(key);
    // Versions 0 and 1 hold one more text here; it is read and dropped so that the next fields
    // line up.
    if (version <= 1) f.getStr();
    GetImageId(f, icon);
    f.get(&objectId, 16);
    if (version >= 3) {
      groups.clear();
      UInt n = 0;
      f.getUInt(n);
      if (Fits(f, n, 1))
        for (UInt i = 0; i < n && f.ok; ++i) f.getStr(groups.New());
      if (!f.ok) groups.clear();
    } else {
      Int skipped = 0;
      // Below version 3 a single number stands in place of the groups, and the groups already in
      // the object stay.
      Get(f, skipped);
    }
    Get(f, price);
    GetFresh(f, fresh);
    if (version == 0) {
      currentPrice = price;
    } else {
      Get(f, currentPrice);
      Get(f, watched);
    }
    if (version >= 4) f.getStr(uRec);
    GetChart(f, chart);
    if (version >= 5) Get(f, lock);
  }
  return ReadEndTag(f, Tag);
}

BaseResources *findResource(const String &key) { return scenario.resources.find(key); }

Bool BaseResources::toListElm(ListElm &row, const BaseResources *resource) {
  if (!resource) return false;
  return row.setNamed(resourceDisplayName(resource->key), resource->icon, resource->key);
}

String resourceDisplayName(const String &key) { return langTexts.get(String(u"resources.") + key, false); }

String randomResourceKey(const String &group) {
  Memc<const String *> candidates;
  const ContentMap<BaseResources> &all = scenario.resources;
  for (Int i = 0; i < all.count(); ++i)
    if (!all[i].lock && (!group.is() || all[i].inGroup(group))) candidates.add(&all.key(i));
  if (!candidates.count()) return String();
  return *candidates[Int(Random(UInt(candidates.count())))];
}

String randomOwnedResourceKey(const String &group) {
  if (gameStateHooks.recountWarehouse) gameStateHooks.recountWarehouse();
  Memc<const String *> candidates;
  const ContentMap<BaseResources> &all = scenario.resources;
  for (Int i = 0; i < all.count(); ++i) {
    if (group.is() && !all[i].inGroup(group)) continue;
    // Without the amount hook every amount is 0 and the result is empty. The lock is not looked at
    // here, so a locked good in store can be drawn.
    Int stored = notificationHooks.warehouseAmount ? notificationHooks.warehouseAmount(all.key(i)) : 0;
    if (stored >= 1) candidates.add(&all.key(i));
  }
  if (!candidates.count()) return String();
  return *candidates[Int(Random(UInt(candidates.count())))];
}
