/*
 * Stores a zone, reads it back and draws it as a soft disc with an icon. The icon is not stored
 * but found by resource key on loading, so the catalogue has to be filled first.
 */
#include "game/world/map/zone.h"

#include "engine/io/file.h"
#include "engine/math/rect.h"
#include "engine/math/solids.h"
#include "game/content/scenario.h"
#include "game/base/game_log.h"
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
  if (!f.ok || !f.getStrEqual(ZoneTag)) {
    LogWarning(String(u"Loading failed at data: ") + ZoneTag);
    return false;
  }
  return true;
}

void Zone::drawArea(const Vec2 &offset, Flt s) {
  screenPos = (position + offset) * s;
  color.a = 11;  // 64 / sqrt(32): the discs add up toward the centre
  // Radii run from 31/32 of the full one down to 0, so a point just inside half the radius lies
  // under 16 discs and one near the rim under a single disc.
  for (Int n = 31; n >= 0; --n) Circle(s * radius * Flt(n) / 32, screenPos).draw(color);
}

void Zone::draw(const Vec2 &offset, Flt s, Bool withArea) {
  screenPos = (position + offset) * s;
  if (withArea) drawArea(offset, s);
  if (!icon.is()) return;
  const Flt half = 0.02f * s;
  icon->draw(Rect(screenPos.x - half, screenPos.y - half, screenPos.x + half, screenPos.y + half));
}

// Draws at the screen point left by the last draw or drawArea, so one of them has to run first
// with the same offset and scale.
void Zone::drawIcon(Flt sizeFactor, Flt s) {
  if (!icon.is()) return;
  const Flt half = 0.02f * sizeFactor * s;
  icon->draw(Rect(screenPos.x - half, screenPos.y - half, screenPos.x + half, screenPos.y + half));
}
