#pragma once
// The goods a place sells and the traders who price them. A goods entry is also a row of the
// shopping list and a caravan's cargo.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "game/tavern/resources_pack.h"

#include "engine/io/file.h"
#include "game/world/map/map_io.h"

class Location;

struct Merchandise {
  // What `type` says the entry is.
  enum : Ko::Int { PACK = 1, CHICKEN = 2, RECIPE = 4 };

  Ko::String name;
  Ko::CacheRef<Ko::Image> image;
  Ko::Int price = 0;  // gold
  Ko::Byte needed = 0;  // a dish of the tavern's menu uses the resource
  Ko::CacheRef<Ko::Image> neededIcon;
  Ko::Int limit = -1;  // how many may be bought; 0 or less: any number
  Ko::String limitText;
  Ko::Int type = 0;
  Ko::String key;  // resource key (packs) or recipe text key (recipes)

  // The name by the type, the image (a reference taken), price and type; `limit` stays, only its
  // text follows the argument.
  void set(const Ko::String &key, Ko::Image *image, Ko::Int price, Ko::Int type, Ko::Int limit);
  // Whether the tavern's menu uses the resource, with its mark.
  void markNeeded();
  // The decimal limit, or the infinity sign for none.
  static Ko::String LimitText(Ko::Int limit);

  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};

// A trader of a place. Only the price factor is stored and read; the rest keeps its start values.
struct Merchant {
  struct Entry {
    Ko::String text;
    Ko::Long value = 0;
  };

  Ko::Long spareValue = 0;
  Ko::Memc<Entry> entries;
  Ko::Memc<ResourcesPack> packs;
  Ko::Byte spareFlag = 1;
  Ko::Flt priceFactor = 1.0f;
  Ko::Flt spareLimit = 40.0f;

  // The place's goods rebuilt from its market: one pack of every resource found there that the
  // catalogue holds unlocked, priced by closeness. Nothing without a place.
  void fillGoods(Location *place) const;

  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);
};

// The least bytes a stored record takes, for trusting the counts of lists of them.
inline constexpr Ko::ULong MerchandiseMinBytes = 19;  // version, empty id, two empty texts, three numbers
inline constexpr Ko::ULong MerchantMinBytes = 13;     // version and the end tag

// A list of either record: a varint count, then the records. A count that cannot be in the
// bytes left, a failing record or a short read empties the list and gives false.
template <typename T> Ko::Bool SaveRecords(Ko::File &f, const Ko::Memc<T> &list) {
  f.putUInt(Ko::UInt(list.count()));
  for (const T &record : list) record.save(f);
  return f.ok;
}
template <typename T> Ko::Bool LoadRecords(Ko::File &f, Ko::Memc<T> &list, Ko::ULong least) {
  Ko::Int n = 0;
  Ko::Bool ok = MapIo::GetCount(f, n, least);
  if (ok) {
    list.setNum(n);
    for (Ko::Int i = 0; i < n && ok; ++i) ok = list[i].load(f);
  }
  if (ok && f.ok) return true;
  list.clear();
  return false;
}
