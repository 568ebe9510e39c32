/*
 * Stores the map's labels and draws them for the player and for the editor. Both place and load go
 * through SetStyleAndSymbol, which supplies what the record does not hold: the text style, the
 * editor's frame and a random phase. draw rewrites the style's colour and size and records
 * screenPos on each call, while drawEditor changes nothing in the marker.
 */
#include "game/world/map/marker.h"

#include "content/asset_ids.h"
#include <cmath>

#include "engine/core/timer.h"
#include "engine/io/file.h"
#include "engine/math/rect.h"
#include "engine/math/random.h"
#include "game/base/game_log.h"
#include "game/world/map/map_io.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;

namespace {
const Char MarkerTag[] = u"Marker";

void SetStyleAndSymbol(Marker &m) {
  CacheRef<TextStyle> fixed(AssetIds::TextStyle::world_marker);
  // The marker keeps its own copy, because draw changes the colour and size and the cached style
  // must not follow.
  m.style = *fixed;
  m.frame.set(AssetIds::Image::world_markerFrame);
  m.phase = Random.unitFloat();
}
}  // namespace

Marker::Marker() { phase = Random.unitFloat(); }

void Marker::place(const Vec2 &where, const String &label) {
  text = label;
  position = where;
  SetStyleAndSymbol(*this);
  imageId = AssetIds::Image::world_markerPicture;
  picture.set(imageId);
}

Bool Marker::save(File &f) const {
  Put<Int>(f, 1);
  f.putStr(name);
  Put(f, position);
  f.putStr(text);
  Put(f, color);
  Put(f, size);
  Put(f, showFrom);
  Put(f, showTo);
  f.put(imageId.b, 16);
  f.putStr(MarkerTag);
  return true;
}

Bool Marker::load(File &f) {
  Int version = Get<Int>(f);
  if (version == 0 || version == 1) {
    f.getStr(name);
    position = Get<Vec2>(f);
    f.getStr(text);
    color = Get<Color>(f);
    size = Get<Flt>(f);
    showFrom = Get<Flt>(f);
    showTo = Get<Flt>(f);
    if (version == 1) {
      f.get(imageId.b, 16);
      // An id cut off by a short read is not looked up. Version 0 has no id, so the picture stays
      // as it was.
      if (f.ok) MapIo::SetImage(picture, imageId);
    }
  }
  SetStyleAndSymbol(*this);
  if (!f.ok || !f.getStrEqual(MarkerTag)) {
    LogWarning(String(u"Loading failed at data: ") + MarkerTag);
    return false;
  }
  return true;
}

namespace {
// How far the value lies outside [low, high]; 0 inside.
Flt Outside(Flt v, Flt low, Flt high) { return v < low ? low - v : v > high ? v - high : 0; }
}  // namespace

void Marker::draw(const Vec2 &offset, Flt s) {
  screenPos = (position + offset) * s;
  const Flt f = s >= 0 ? s + 1 : 1 / (1 - s);
  // With the range 0 to 0.75 and zoom 1 the excess 0.25 times 2 leaves 0.5, an alpha of 127.
  Flt k = 1 - Outside(s, showFrom, showTo) * f;
  k = k < 0 ? 0 : k > 1 ? 1 : k;
  style.color = color;
  style.color.a = Byte(255 * k);
  style.size = Vec2(s * 0.25f * size, s * 0.25f * size);
  style.drawText(screenPos.x, screenPos.y - 0.025f * s, text());
  // The picture below takes no part in the fade and is drawn at every zoom.
  if (!picture.is()) return;
  // The swing is sideways, up to 0.1 map units each way; phase shifts it by up to 10 radians, so
  // markers do not move in step.
  const Vec2 c(screenPos.x + std::sin(10 * phase + 0.2f * Flt(Time.appTime())) * s * 0.1f, screenPos.y);
  const Flt shadow = 1.1f * size * s, half = size * s;
  // Drawn first and a tenth larger, so the shadow shows as a rim around the picture.
  picture->draw(Color(0, 0, 0, 50), Color(0, 0, 0, 0), Rect(c.x - shadow, c.y - shadow, c.x + shadow, c.y + shadow));
  picture->draw(Rect(c.x - half, c.y - half, c.x + half, c.y + half));
}

void Marker::drawEditor(const Vec2 &offset, Flt s, Bool selected) {
  const Vec2 p = (position + offset) * s;
  const Flt half = 0.02f * s;
  // The frame is empty until place or load has run; the label is drawn regardless.
  if (frame.is())
    frame->draw(selected ? Color(255, 0, 0, 255) : Color(255, 255, 0, 255), Color(0, 0, 0, 0),
                Rect(p.x - half, p.y - half, p.x + half, p.y + half));
  TextStyle().drawText(p.x, p.y + 0.025f * s, text());
}
