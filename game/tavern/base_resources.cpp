#include "game/tavern/base_resources.h"

using namespace Ko;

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
