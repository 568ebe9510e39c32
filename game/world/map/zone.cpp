#include "game/world/map/zone.h"

#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/script/game_links.h"
#include "game/world/map/map_io.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;

namespace {
const Char ZoneTag[] = u"Zone";
}

Bool Zone::save(File &f) const {
  Put<Int>(f, 0);
  f.putStr(resource);
  Put(f, color);
  Put(f, position);
  Put(f, radius);
  f.putStr(ZoneTag);
  return true;
}

Bool Zone::load(File &f) {
  if (Get<Int>(f) == 0) {
    f.getStr(resource);
    color = Get<Color>(f);
    position = Get<Vec2>(f);
    radius = Get<Flt>(f);
    const BaseResources *r = scenario.resources.find(resource);
    if (r && r->icon) icon = r->icon;
    else icon.clear();
  }
  if (!f.ok || !Equal(f.getStr(), ZoneTag)) {
    LogWarning(String(u"Loading failed at data: ") + ZoneTag);
    return false;
  }
  return true;
}
