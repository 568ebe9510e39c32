#pragma once
// A raw good of the resource catalogue.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"

struct BaseResources {
  // Price and today's price, freshness (truncated toward zero), icon, pack object and a flat
  // price chart of 100 points at 1.0; the call takes over the icon's reference.
  BaseResources &setup(Ko::Flt price, Ko::Flt fresh, Ko::CacheRef<Ko::Image> icon, const Ko::UID &object);
  // Appends the group, also when it is there already.
  BaseResources &addGroup(Ko::String group);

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
