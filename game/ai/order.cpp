/*
 * Keeps the menu position and order records and moves an order through its life. An order copies
 * what it needs from a menu position, gets a status and a quality, and is closed with an end time,
 * by which dropOldOrders later removes it. Both record types start with a version that decides
 * which fields are read, and loading ends by checking a tag.
 */
#include "content/asset_ids.h"
#include "engine/core/log.h"
#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/ai/task.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/objects/object_traits.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"
#include "game/tavern/tavern_records.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char OrderTag[] = u"Order";
const Char MenuPositionTag[] = u"MenuPosition";

Bool EndTag(File &f, const Char *tag) {
  if (f.ok && f.getStrEqual(tag)) return true;
  LogWarning(String(u"Loading failed at data: ") + tag);
  return false;
}

void PutId(File &f, const UID &id) { f.put(&id, sizeof(UID)); }

// The key is appended to a prefix, so "soup" looks up "recipe.soup".
String RecipeDisplayName(const String &key) { return langTexts.get(String(u"recipe.") + key, false); }
}  // namespace

// Menu positions ------------------------------------------------------------------------------

Bool MenuPosition::save(File &f) const {
  Put(f, Int(3));
  // Fills a text slot that load reads and drops; without it, every later field would be read from
  // the wrong place.
  f.putStr(String());
  f.putStr(IconName(icon));
  Put(f, price);
  Put(f, kind);
  Put(f, available);
  Put(f, roomId);
  Put(f, priceState);
  Put(f, priceFactor);
  f.putStr(key);
  f.putStr(MenuPositionTag);
  return f.ok;
}

Bool MenuPosition::load(File &f) {
  Int version = -1;
  Get(f, version);
  if (version >= 1 && version <= 3) {
    f.getStr();
    String iconName = f.getStr();
    Get(f, price);
    Get(f, kind);
    Get(f, available);
    Get(f, roomId);
    if (version >= 2) Get(f, priceState);
    if (version >= 3) Get(f, priceFactor);
    f.getStr(key);
    // Leaves before the icon and name are replaced; as the stream has failed, EndTag only logs and
    // returns false.
    if (!f.ok) return EndTag(f, MenuPositionTag);
    IconByName(icon, iconName);
    if (version == 3) name = RecipeDisplayName(key);
  }
  return EndTag(f, MenuPositionTag);
}

// Orders --------------------------------------------------------------------------------------

Order &Order::fromMenuPosition(const MenuPosition &position) {
  // These are copies, so a later change to the menu price does not reach the order. The closed
  // mark and the quality are not reset here.
  name = RecipeDisplayName(position.key);
  icon = position.icon;
  category = position.kind;
  price = position.price;
  valueA = position.priceState;
  valueB = position.priceFactor;
  dishKey = position.key;
  status = OrderStatus::Taken;
  time = Flt(gameClock.totalHours);
  return *this;
}

// Only 1, 2 and 3 touch the icon, and 2 removes it; other values are stored while the former icon
// stays.
void Order::setQuality(Int value) {
  quality = value;
  if (value == 1)
    qualityIcon.set(AssetIds::Image::order_quality_bad);
  else if (value == 3)
    qualityIcon.set(AssetIds::Image::order_quality_great);
  else if (value == 2)
    qualityIcon.clear();
}

String Order::statusText(const Order &order) {
  switch (order.status) {
    case OrderStatus::Taken: return String(u"Taken");
    case OrderStatus::Preparing: return String(u"Preparing");
    case OrderStatus::Serve: return String(u"Serve");
    case OrderStatus::Completed: return String(u"Completed");
    case OrderStatus::Failed: return String(u"Failed");
    default: return String();
  }
}

// Has no guard of its own: a second call replaces both the status and the end time.
void Order::close(Int finalStatus) {
  status = finalStatus;
  closed = 1;
  endTime = Flt(gameClock.totalHours);
}

void Order::fail(const String &reason) {
  // An order that is already closed keeps its outcome, so a late failure cannot overwrite
  // Completed.
  if (closed) return;
  close(OrderStatus::Failed);
  text2 = reason;
}

Bool Order::save(File &f) const {
  Put(f, Int(7));
  PutId(f, id);
  Put(f, cooked);
  Put(f, status);
  Put(f, price);
  Put(f, valueA);
  Put(f, valueB);
  Put(f, time);
  Put(f, endTime);
  Put(f, closed);
  Put(f, flag);
  for (const TulRef<TulObject> *ref : {&guest, &taker, &server, &cook}) PutId(f, ref->storedId());
  f.putStr(name);
  f.putStr(IconName(icon));
  Put(f, category);
  f.putStr(dishKey);
  Put(f, quality);
  return f.ok;
}

// Order::load expects the end tag, so a record meant for it must be written here and not with save
// alone.
Bool Order::saveTagged(File &f) const { return save(f) && f.putStr(OrderTag).ok; }

Bool Order::load(File &f) {
  Int version = -1;
  Get(f, version);
  // Fields a version lacks keep their present values. A version 5 record, for example, has valueA,
  // valueB and the four ids, but no endTime, closed or quality.
  if (version >= 1 && version <= 7) {
    id = GetId(f);
    Get(f, cooked);
    Get(f, status);
    Get(f, price);
    if (version >= 2) Get(f, valueA);
    if (version >= 5) Get(f, valueB);
    Get(f, time);
    if (version >= 7) {
      Get(f, endTime);
      Get(f, closed);
    }
    Get(f, flag);
    if (version >= 3)
      for (TulRef<TulObject> *ref : {&guest, &taker, &server, &cook}) ref->setId(GetId(f));
    if (version <= 3) {
      // Old orders kept the whole menu position; only its bytes are passed over.
      MenuPosition dropped;
      // The nested record has its own version and tag; if it fails, the position in the stream is
      // lost and the order's tag is not tried.
      if (!dropped.load(f)) return false;
    } else {
      f.getStr(name);
      String iconName = f.getStr();
      Get(f, category);
      f.getStr(dishKey);
      if (version >= 6) Get(f, quality);
      if (f.ok) IconByName(icon, iconName);
    }
  }
  return EndTag(f, OrderTag);
}

void dropOldOrders(Dbl before) {
  // Runs backwards so that a removal cannot make the loop skip an entry. Open orders stay whatever
  // their age, and one that ended exactly at the limit stays too.
  for (Int i = orderList.count() - 1; i >= 0; --i)
    if (orderList[i].closed && Dbl(orderList[i].endTime) < before) orderList.remove(i, true);
}
