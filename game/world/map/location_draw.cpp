// A place on the map screen and in the map editor: its icon with the mark ring, the label that
// fades with the zoom, the taught recipe or furniture, the pointer and the bobbing markers.
#include <algorithm>
#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/gui/text_style.h"
#include "game/content/scenario.h"
#include "game/base/game_helpers.h"
#include "game/world/local_map.h"
#include "game/world/location.h"
#include "game/world/map/map_screen.h"

using namespace Ko;

namespace {
// Draws a place in three passes sharing one projection: pan offset plus map position, times zoom,
// kept in screenPoint. drawOnMap and drawInEditor build an icon square around that point, lay the
// icon, label and taught recipe or furniture over it, and set labelStyle's colour on each draw.
// drawHoverName runs the projection backwards to compare the cursor with the place in map units.
Rect Square(const Vec2 &c, Flt half) { return Rect(c.x - half, c.y - half, c.x + half, c.y + half); }

void DrawTinted(const CacheRef<Image> &image, const Color &tint, const Rect &rect) {
  if (image.is()) image->draw(tint, Color(0, 0, 0, 0), rect);
}

void DrawCatalogueIcons(const Location &l, const Rect &iconSquare, Bool showRecipe, Bool showFurniture) {
  if (showRecipe)
    if (const Recipe *r = scenario.recipes.find(l.recipe)) DrawTinted(r->icon, Color(255, 255, 255, 255), iconSquare);
  if (showFurniture && l.furniture.is())
    if (ObjectBase *f = scenario.findFurniture(l.furniture)) DrawTinted(f->icon, Color(255, 255, 255, 255), iconSquare);
}

void DrawMarker(const UID &id, const Vec2 &p, Flt s, Flt iconScale, Flt t) {
  CacheRef<Image> marker;
  if (!acquireOptional(marker, id)) return;
  const Vec2 c(p.x, p.y + s * (0.04f + 0.01f * std::sin(t)));
  marker->draw(Square(c, 0.5f * s * 0.045f * iconScale));
}
}  // namespace

// Opaque inside the zoom range, then fading linearly with the distance outside it, faster at a
// higher zoom. With a minimum of 1.25 and a zoom of 1, o is 0.25 and f is 2, so the alpha is 0.5,
// or 127 as a byte.
Byte locationLabelAlpha(Flt s, Flt minZoom, Flt maxZoom) {
  const Flt f = s >= 0 ? s + 1 : 1 / (1 - s);
  const Flt o = s < minZoom ? minZoom - s : s > maxZoom ? s - maxZoom : 0;
  const Flt a = std::clamp(1 - o * f, 0.0f, 1.0f);
  return Byte(255 * a);
}

Color locationEditorTint(const Location &place, Bool selected) {
  if (selected) return Color(255, 255, 0, 255);
  return place.visible ? Color(255, 255, 255, 255) : Color(150, 150, 150, 150);
}

void Location::drawOnMap(const Vec2 &offset, Flt s, Bool showRecipe, Bool showFurniture) {
  if (!visible && !questId.valid()) return;
  screenPoint = Vec2((offset.x + mapPos.x) * s, (offset.y + mapPos.y) * s);
  const Vec2 &p = screenPoint;
  const Flt t = Flt(Time.appTime());
  // Drawn before the icon so that the ring lies under it. The sine makes its size swing between
  // 0.8 and 1.2 times the base size.
  if (marked && markImage.is())
    DrawTinted(markImage, Color(255, 0, 0, 255), Square(p, s * 0.075f * iconScale * (std::sin(5 * t) + 5) * 0.2f));
  const Rect iconSquare = Square(p, s * 0.05f * iconScale);
  if (icon.is()) icon->draw(iconSquare);
  labelStyle.color = Color(255, 255, 255, locationLabelAlpha(s, labelMinZoom, labelMaxZoom));
  if (showLabel) labelStyle.drawText(p.x, p.y - 0.025f * s * iconScale, name()());
  if (flash > 0) {
    CacheRef<Image> pointer;
    if (acquireOptional(pointer, AssetIds::Image::map_pointer)) {
      const Flt halfWidth = s * 0.045f * iconScale * 0.5f;
      // The pointer stretches only while the sine is positive, its half height going from 0.425 to
      // 0.5 of the scaled size, and rests for the other half of the cycle.
      const Flt halfHeight = (0.425f + 0.075f * std::max(0.0f, std::sin(10 * t))) * s * 0.045f * iconScale;
      const Vec2 c(p.x, p.y + 0.05f * s);
      pointer->draw(Rect(c.x - halfWidth, c.y - halfHeight, c.x + halfWidth, c.y + halfHeight));
    }
  }
  DrawCatalogueIcons(*this, iconSquare, showRecipe, showFurniture);
  if (scenario.localMap.home == this) DrawMarker(AssetIds::Image::map_homeMarker, p, s, iconScale, t);
  if (questId.valid()) DrawMarker(AssetIds::Image::map_questMarker, p, s, iconScale, t);
}

void Location::drawInEditor(const Vec2 &offset, Flt s, Bool showRecipe, Bool showFurniture) {
  screenPoint = Vec2((offset.x + mapPos.x) * s, (offset.y + mapPos.y) * s);
  const Vec2 &p = screenPoint;
  const Rect iconSquare = Square(p, s * 0.05f * iconScale);
  const Bool selected = locationDrawHooks.selectedInEditor && locationDrawHooks.selectedInEditor(*this);
  DrawTinted(icon, locationEditorTint(*this, selected), iconSquare);
  // The red is a second draw over the first tint; a selected place skips it and stays yellow.
  if (!selected && linkHighlight != 0) DrawTinted(icon, Color(255, 0, 0, 255), iconSquare);
  labelStyle.color = Color(255, 255, 255, 255);
  labelStyle.drawText(p.x, p.y - 0.015f * s * iconScale, name()());
  DrawCatalogueIcons(*this, iconSquare, showRecipe, showFurniture);
}

void Location::drawHoverName(const Vec2 &offset, Flt s) {
  if (!visible) return;
  screenPoint = Vec2((offset.x + mapPos.x) * s, (offset.y + mapPos.y) * s);
  // The cursor is divided by the zoom next, so a zero zoom has to leave here.
  if (s == 0) return;
  const Vec2 cursor(Mouse.position.x / s - offset.x, Mouse.position.y / s - offset.y);
  if (Dist(cursor, mapPos) >= 0.1f) return;
  CacheRef<TextStyle> style;
  acquireOptional(style, AssetIds::TextStyle::map_hover);
  const TextStyle hover = style.is() ? *style : TextStyle();
  hover.drawText(screenPoint.x, screenPoint.y + 0.05f, name()());
}
