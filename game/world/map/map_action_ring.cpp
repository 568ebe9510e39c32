// The world map's action ring and the map screen's hooks into the ring and the places' draws.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/gui/text_style.h"
#include "game/base/game_helpers.h"
#include "game/world/location.h"
#include "game/world/map/map_screen.h"

using namespace Ko;

MapActionRing mapActionRing;

namespace {
constexpr Flt HitHalf = 0.06f, IconHalf = 0.045f, GoodsSpacing = 0.065f;

Rect Square(const Vec2 &c, Flt half) { return Rect(c.x - half, c.y - half, c.x + half, c.y + half); }
// Sine goes into x and cosine into y, so angle 0 points along +y and a growing angle turns towards
// +x.
Vec2 SinCos(Flt a) { return Vec2(std::sin(a), std::cos(a)); }
}  // namespace

void MapActionRing::loadImages() {
  MapActionRing &r = mapActionRing;
  acquireOptional(r.entryImage, AssetIds::Image::mapRing_entry);
  acquireOptional(r.hoveredEntryImage, AssetIds::Image::mapRing_entryLit);
  acquireOptional(r.shopPlateImage, AssetIds::Image::mapRing_shopPlate);
  acquireOptional(r.plateImage, AssetIds::Image::mapRing_plate);
}

void MapActionRing::release() {
  MapActionRing &r = mapActionRing;
  r.open = 0;
  r.target.clear();
  r.actions.freeAll();
  r.marketIcons.freeAll();
  r.entryImage.clear();
  r.hoveredEntryImage.clear();
  r.shopPlateImage.clear();
  r.plateImage.clear();
}

// The view and the click are recorded together because follow later works out the ring's place
// from both.
void MapActionRing::openOn(TulObject &object, const Vec2 &pan, Flt zoom) {
  target.set(&object);
  actions = object.menu();
  if (actions.count()) {
    open = 1;
    clickPosition = Mouse.position;
  }
  marketIcons.clear();
  if (Location *place = dynamic_cast<Location *>(&object)) {
    // The indices below are counted over the market, so it has to be rebuilt before they are made.
    place->rebuildMarket();
    // Largest total first; equal totals keep the market's key order.
    std::vector<Int> order;
    // Indices are sorted instead of entries, which leaves the place's own market in its order.
    for (Int i = 0; i < place->market.count(); ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](Int a, Int b) { return place->market[a].total > place->market[b].total; });
    for (Int i : order) marketIcons.add(place->market[i]);
  }
  origin = pan;
  baseZoom = zoom;
}

// Entries stand spread / n apart and are balanced around startAngle. With three entries the step
// is 4.08407 / 3 = 1.361, giving -1.361, 0 and 1.361; a single entry sits on startAngle itself.
Flt MapActionRing::angle(Int i) const {
  const Int n = actions.count();
  if (n == 1) return startAngle;
  return startAngle + spread * Flt(i) / Flt(n) - Flt(n - 1) * spread * 0.5f / Flt(n);
}

Vec2 MapActionRing::iconPoint(Int i) const { return centre() + SinCos(angle(i)) * radius; }

Bool MapActionRing::over(Int i, const Vec2 &point) const {
  const Vec2 p = iconPoint(i);
  return std::fabs(point.x - p.x) <= HitHalf && std::fabs(point.y - p.y) <= HitHalf;
}

// Both draw and click ask here, so the lit entry is the one a click performs. Where hit squares
// overlap, the lower index wins.
Int MapActionRing::iconAt(const Vec2 &point) const {
  for (Int i = 0; i < actions.count(); ++i)
    if (over(i, point)) return i;
  return -1;
}

const Image *MapActionRing::plate() const {
  const Location *place = dynamic_cast<const Location *>(target.get());
  return place && place->shop ? shopPlateImage.get() : plateImage.get();
}

// openOn fills marketIcons for every Location, so the shop test here is what keeps goods off the
// other plates.
Int MapActionRing::shownGoods() const {
  const Location *place = dynamic_cast<const Location *>(target.get());
  if (!place || !place->shop) return 0;
  return std::min<Int>(3, marketIcons.count());
}

// A map point is drawn at (p + pan) x zoom, so the clicked point moves to click x zoom / baseZoom
// + (pan - origin) x zoom. Opened at zoom 2 and now at 4 with the pan grown by 0.1, a click at x
// 0.3 lies at 0.6 + 0.4 = 1.0.
void MapActionRing::follow(const Vec2 &pan, Flt zoom) {
  zoomRatio = baseZoom != 0 ? zoom / baseZoom : 1;
  shift = (pan - origin) * zoom;
}

void MapActionRing::draw(const Vec2 &pan, Flt zoom) {
  follow(pan, zoom);
  hovered = -1;
  if (!open || !actions.count()) return;
  const Int n = actions.count();
  const Vec2 c = centre();
  hovered = iconAt(Mouse.position);
  // Longer menus get smaller backs, 0.135 for five entries, while the hit squares keep their size.
  const Flt side = entrySide();
  for (Int i = 0; i < n; ++i) {
    const Flt a = angle(i);
    const Image *back = i == hovered ? hoveredEntryImage.get() : entryImage.get();
    if (back) back->drawRotate(iconPoint(i), Vec2(side, side), -a);
    if (actions[i].icon.is())
      actions[i].icon->draw(Color(128, 64, 0, 255), Color(0, 0, 0, 0), Square(c + SinCos(a) * (radius + 0.01f), IconHalf));
  }
  TulObject *t = target.get();
  if (t && t->icon.is()) {
    if (const Image *p = plate()) p->draw(Rect(c.x - 0.25f, c.y - 0.3f, c.x + 0.25f, c.y + 0.1f));
    t->icon->draw(Square(c, 0.12f));
    CacheRef<TextStyle> style;
    acquireOptional(style, AssetIds::TextStyle::mapRing_name);
    const TextStyle name = style.is() ? *style : TextStyle();
    name.drawText(c.x, c.y - 0.105f, t->name()());
  }
  // The three slots are fixed at -0.065, 0 and 0.065 from the centre: an entry without an icon
  // leaves a gap, and fewer goods are not centred again.
  for (Int k = 0; k < shownGoods(); ++k)
    if (marketIcons[k].icon.is()) marketIcons[k].icon->draw(Square(Vec2(c.x - GoodsSpacing + k * GoodsSpacing, c.y - 0.21f), IconHalf));
}

void MapActionRing::click() {
  if (!open || !Mouse.br(MOUSE_LEFT)) return;
  open = 0;
  const Int i = iconAt(Mouse.position);
  // A click beside the icons closes the ring but is not eaten, so it stays available to whatever
  // reads the mouse next.
  if (i < 0) return;
  if (TulObject *t = target.get()) {
    // The handler gets a copy, so the choice stays whole even if handling it replaces the actions.
    CentextMenuElem choice;
    choice.copy(actions[i]);
    t->onMenuChoice(choice);
  }
  Mouse.eat(MOUSE_LEFT);
}
