#pragma once
// A raw good of the resource catalogue.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}
struct ListElm;

struct BaseResources {
  // Price and today's price, freshness (truncated toward zero), icon, pack object and a flat
  // price chart of 100 points at 1.0; the call takes over the icon's reference.
  BaseResources &setup(Ko::Flt price, Ko::Flt fresh, Ko::CacheRef<Ko::Image> icon, const Ko::UID &object);
  // Appends the group, also when it is there already.
  BaseResources &addGroup(Ko::String group);
  Ko::Bool inGroup(const Ko::String &group) const;

  // The day's move of the price by a roll in [-0.05, 0.05], kept within half and twice the base
  // price; the price series of the key gets it as today's value.
  Ko::Flt updatePrice();
  Ko::Flt updatePrice(Ko::Flt roll);

  // Version 5 and the end tag "baseResources"; false when the file failed.
  Ko::Bool save(Ko::File &f) const;
  // Versions 0 to 5; a wrong end tag is logged and gives false, the fields read so far stay.
  Ko::Bool load(Ko::File &f);

  // A row of a resource list: the display name, the icon and the key. False, the row untouched,
  // for a null resource.
  static Ko::Bool toListElm(ListElm &row, const BaseResources *resource);

  Ko::String key;
  Ko::CacheRef<Ko::Image> icon;
  Ko::UID objectId;  // the world object of a dropped pack
  Ko::String uRec;   // recipe learned when a pack is dropped into the world
  Ko::Memc<Ko::String> groups;
  Ko::Byte lock = 0;  // left out of random choices
  Ko::Flt price = 10;
  Ko::Flt currentPrice = 10;  // today's price
  Ko::Byte watched = 0;
  Ko::Int fresh = 0;  // freshness copied into each new pack
  Ko::Memc<Ko::Flt> chart;  // price-chart points
};

// The points of a price chart.
constexpr Ko::Int PriceChartPoints = 100;

// The current scenario's resource of the key, letter case ignored; null when it has none.
BaseResources *findResource(const Ko::String &key);
// The language text "resources." + key.
Ko::String resourceDisplayName(const Ko::String &key);
// One unlocked resource of the group (any group when empty), each with equal chances; empty
// when none qualifies.
Ko::String randomResourceKey(const Ko::String &group);
// One resource of the group (any when empty) of which at least a unit is stored, after a
// recount; empty when none is.
Ko::String randomOwnedResourceKey(const Ko::String &group);
// The stored image's compact id and back: the image's own id, or zero for none. A read id
// that names nothing in the package set is logged and leaves none.
void PutImageId(Ko::File &f, const Ko::CacheRef<Ko::Image> &image);
void GetImageId(Ko::File &f, Ko::CacheRef<Ko::Image> &image);
