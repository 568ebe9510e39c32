/*
 * Lays one object's menu entries out on a circle, finds the entry the mouse is on and hands the
 * chosen one back to the object. open() copies the menu and sets the centre, and while isOpen
 * holds, update() and draw() work from that copy. Both place the entries through angleOf() and
 * test the mouse through hits(), so what is lit and what can be pressed rest on the same squares.
 */
#include "game/gui/interaction_ring.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/gui/text_style.h"
#include "game/characters/character.h"
#include "game/base/game_helpers.h"
#include "game/objects/floor_tile.h"

using namespace Ko;

InteractionRing interactionRing;

namespace {
constexpr Flt HitSide = 0.12f, MarkerSide = 0.24f, IconSide = 0.1f;

Rect Square(const Vec2 &c, Flt side) { return Rect(c.x - side / 2, c.y - side / 2, c.x + side / 2, c.y + side / 2); }
}  // namespace

void InteractionRing::loadImages() {
  InteractionRing &r = interactionRing;
  acquireOptional(r.slotImage, AssetIds::Image::ring_slot);
  acquireOptional(r.slotLitImage, AssetIds::Image::ring_slotLit);
  acquireOptional(r.objectMarker, AssetIds::Image::ring_objectMarker);
  acquireOptional(r.characterMarker, AssetIds::Image::ring_characterMarker);
}

void InteractionRing::release() {
  InteractionRing &r = interactionRing;
  r.isOpen = 0;
  r.target.clear();
  r.entries.freeAll();
  r.slotImage.clear();
  r.slotLitImage.clear();
  r.objectMarker.clear();
  r.characterMarker.clear();
}

void InteractionRing::open(TulObject *object, const Vec2 &at) {
  target.set(object);
  entries.clear();
  if (object) {
    Memc<CentextMenuElem> menu = object->menu();
    for (Int i = 0; i < menu.count(); ++i) entries.New().copy(menu[i]);
  }
  // isOpen and centre are written only when at least one entry was copied; a null object gets no
  // further than this.
  if (!entries.count()) return;
  isOpen = 1;
  centre = at;
}

// Divides by the entry count, so it needs a filled menu. With the default full circle and 4
// entries the step is about 1.571: entry 1 sits at 1.571, entry 2 at 3.142.
Flt InteractionRing::angleOf(Int i) const { return span / Flt(entries.count()) * Flt(i) + startAngle; }

Vec2 InteractionRing::entryPos(Int i) const {
  const Flt a = angleOf(i);
  return Vec2(centre.x + std::sin(a) * radius, centre.y + std::cos(a) * radius);
}

Bool InteractionRing::hits(Int i, const Vec2 &point) const {
  const Vec2 p = entryPos(i);
  return std::fabs(point.x - p.x) <= HitSide / 2 && std::fabs(point.y - p.y) <= HitSide / 2;
}

Int InteractionRing::entryAt(const Vec2 &point) const {
  Int best = -1;
  Flt bestDistance = 0;
  // From the last, so that of two at the same distance the later one wins as the walk would.
  for (Int i = entries.count() - 1; i >= 0; --i) {
    if (!hits(i, point)) continue;
    const Vec2 d = point - entryPos(i);
    const Flt distance = d.x * d.x + d.y * d.y;
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void InteractionRing::update() {
  if (!isOpen) return;
  if (TulObject *t = target.get()) t->flash = 1.0f;
  if (Mouse.bp(MOUSE_LEFT) || Mouse.br(MOUSE_LEFT)) {
    // Only the entry nearest the mouse: boxes of many entries overlap, and one click is one
    // command.
    const Int chosen = entryAt(Mouse.position);
    if (chosen >= 0) {
      // The choice is copied out and the ring closed before the object acts, so a handler that
      // opens the ring again neither loses its entry nor has the new ring closed.
      CentextMenuElem choice;
      choice.copy(entries[chosen]);
      isOpen = 0;
      if (TulObject *t = target.get()) t->onMenuChoice(static_cast<CentextMenuElem &&>(choice));
      Mouse.eat(MOUSE_LEFT);
    }
  }
  if (Mouse.br(MOUSE_RIGHT)) {
    isOpen = 0;
    Mouse.eat(MOUSE_RIGHT);
  }
}

void InteractionRing::draw() {
  if (!isOpen || !entries.count()) return;
  if (TulObject *t = target.get()) {
    if (dynamic_cast<FloorTile *>(t) && objectMarker.is()) objectMarker->draw(Square(centre, MarkerSide));
    if (t->icon.is()) {
      if (dynamic_cast<Character *>(t)) {
        if (characterMarker.is()) characterMarker->draw(Square(centre, MarkerSide));
      } else {
        if (objectMarker.is()) objectMarker->draw(Square(centre, MarkerSide));
        t->icon->draw(Square(centre, MarkerSide));
      }
    }
  }
  const Int n = entries.count();
  // The picture shrinks with the count, 0.12 for 10 entries, while the square hits() tests stays
  // 0.12.
  const Flt side = slotSide();
  for (Int i = n - 1; i >= 0; --i) {
    const Flt a = angleOf(i);
    const Image *slot = hits(i, Mouse.position) ? slotLitImage.get() : slotImage.get();
    if (slot) slot->drawRotate(entryPos(i), Vec2(side, side), -a);
    if (entries[i].icon.is()) {
      const Vec2 at(centre.x + std::sin(a) * (radius + 0.0085f), centre.y + std::cos(a) * (radius + 0.0085f));
      entries[i].icon->draw(Square(at, IconSide));
    }
  }
  // Labels get their own pass after the buttons, so no button covers a text.
  CacheRef<TextStyle> style;
  acquireOptional(style, AssetIds::TextStyle::ring_label);
  const TextStyle label = style.is() ? *style : TextStyle();
  for (Int i = 0; i < n; ++i)
    if (hits(i, Mouse.position)) {
      const Vec2 p = entryPos(i);
      label.drawText(p.x, p.y + 0.08f, entries[i].label());
    }
}
