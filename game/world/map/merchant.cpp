/*
 * Builds, names and stores the goods a place sells. fillGoods() turns a place's market into
 * entries through set(), pricing them from the resource's own price, the market's total and the
 * trader's factor. Saving and loading go through the same fields in the same order, so a change to
 * one needs the same change in the other; the limit text is derived again on load.
 */
#include "game/world/map/merchant.h"

#include "content/asset_ids.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/game_log.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"

using namespace Ko;

namespace {
const Char MerchantTag[] = u"Merchant";

// A price in whole gold, truncated toward zero; what lies outside the int range is held at its ends.
Int WholeGold(Dbl value) {
  // Negated so that NaN lands here too and becomes 0. Converting NaN or a value outside the range
  // to an integer is undefined in C++.
  if (!(value > -2147483648.0)) return value != value ? 0 : -0x7FFFFFFF - 1;
  if (value >= 2147483647.0) return 0x7FFFFFFF;
  return Int(value);
}
}  // namespace

String Merchandise::LimitText(Int limit) {
  if (limit <= 0) return String(u"\u221E");
  String s;
  s += limit;
  return s;
}

void Merchandise::set(const String &key_text, Image *picture, Int gold, Int kind, Int shown_limit) {
  key = key_text;
  // Looks the name up by the key, which therefore has to be set first. The (x10) agrees with the
  // amount of 10 that Transport::deliverCargo() gives a pack. A kind not listed here leaves the
  // name as it was.
  if (kind == PACK) name = langTexts.get(String(u"resources.") + key, false) + u" (x10)";
  else if (kind == CHICKEN) name = u"Chicken";
  else if (kind == RECIPE) name = langTexts.get(key, false);
  image.set(picture);
  price = gold;
  type = kind;
  limitText = LimitText(shown_limit);
}

void Merchandise::markNeeded() {
  needed = tavernState.menuUsesResource(key) ? 1 : 0;
  if (needed) neededIcon.set(AssetIds::Image::world_neededIcon);
  else neededIcon.clear();
}

Bool Merchandise::save(File &f) const {
  MapIo::Put<Int>(f, 0);
  f.putUID(image.id());
  f.putStr(key);
  f.putStr(name);
  MapIo::Put(f, price);
  MapIo::Put(f, limit);
  MapIo::Put(f, type);
  return true;
}

Bool Merchandise::load(File &f) {
  MapIo::Get<Int>(f);  // every version reads alike
  UID id = f.getUID();
  if (f.ok) MapIo::SetImage(image, id);
  f.getStr(key);
  f.getStr(name);
  price = MapIo::Get<Int>(f);
  limit = MapIo::Get<Int>(f);
  type = MapIo::Get<Int>(f);
  limitText = LimitText(limit);
  // A short read is not reported here; LoadRecords() finds it by checking f.ok after the records.
  return true;
}

Bool Merchant::save(File &f) const {
  MapIo::Put<Int>(f, 0);
  MapIo::Put(f, priceFactor);
  f.putStr(MerchantTag);
  return true;
}

Bool Merchant::load(File &f) {
  Int version = MapIo::Get<Int>(f);
  if (version == 0) {
    // Read into a local first, so a failed read leaves the present factor alone.
    Flt factor = MapIo::Get<Flt>(f);
    if (f.ok) priceFactor = factor;
  }
  if (!f.ok || !f.getStrEqual(MerchantTag)) {
    LogWarning(String(u"Loading failed at data: ") + MerchantTag);
    return false;
  }
  return true;
}

void Merchant::fillGoods(Location *place) const {
  if (!place) return;
  place->merchandise.clear();
  for (Int i = place->market.count() - 1; i >= 0; --i) {
    const String &key = place->market.key(i);
    const BaseResources *resource = scenario.resources.find(key);
    if (!resource || resource->lock) continue;
    // A total of 2, a price of 5 and a factor of 1 give 10.5 * 5 = 52.5, so 52 gold. A larger
    // total brings this down towards ten times the resource's price.
    Flt value = (1.0f / place->market[i].total + 10.0f) * resource->price * priceFactor;
    place->merchandise.New().set(resource->key.is() ? resource->key : key, resource->icon, WholeGold(value),
                                 Merchandise::PACK, -1);
  }
}
