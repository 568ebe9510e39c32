/*
 * Turns a road's few control points into the curve, length and dots that the map draws and
 * measures. load fills the points and calls resample, which has smooth build the curve, sums its
 * length, turns the running distances into fractions and spaces the dots by them. All of these are
 * derived, so after a change to points or density they are stale until resample runs again. The
 * link and distance queries look at the control points alone, not at the curve.
 */
#include "game/world/map/map_path.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/core/cache.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"
#include "engine/math/geometry.h"
#include "engine/math/rect.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/base/game_log.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/map_io.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;

Map<String, RoadKind> roadKinds;

namespace {
constexpr Int PathVersion = 2;
constexpr Flt LinkDistance = 0.025f;
const Char PathWebTag[] = u"PathWeb";

// How far the value lies outside [low, high]; 0 inside.
Flt RangeExcess(Flt value, Flt low, Flt high) {
  if (value < low) return low - value;
  if (value > high) return value - high;
  return 0;
}

// The share of `full` a zoom range leaves at a scale: fading with the distance outside it,
// faster the larger the scale.
Byte ZoomAlpha(Flt full, Flt scale, Flt low, Flt high) {
  Flt d = RangeExcess(scale, low, high);
  // The factor is 1 at scale 0 from either side and stays positive for negative scales. At scale 1
  // with a range from 1.25, the distance 0.25 times 2 leaves half, so a full 165 becomes 82.
  Flt f = scale >= 0 ? scale + 1 : 1 / (1 - scale);
  Flt k = 1 - d * f;
  // Written as a negation so that a NaN also ends at 0 before the cast to Byte.
  if (!(k > 0)) k = 0;
  else if (k > 1) k = 1;
  return Byte(full * k);
}

// The uniform Catmull-Rom curve between p1 and p2 at t.
Vec2 CatmullRom(const Vec2 &p0, const Vec2 &p1, const Vec2 &p2, const Vec2 &p3, Flt t) {
  Flt t2 = t * t, t3 = t2 * t;
  Flt c0 = -0.5f * t + t2 - 0.5f * t3;
  Flt c1 = 1 - 2.5f * t2 + 1.5f * t3;
  Flt c3 = 0.5f * (t3 - t2);
  // The weights sum to 1, so the last follows from the other three. At t = 0 only c1 is left and
  // the curve starts exactly on p1; at t = 0.5 they are -0.0625, 0.5625, 0.5625 and -0.0625.
  Flt c2 = 1 - c0 - c1 - c3;
  return p0 * c0 + p1 * c1 + p2 * c2 + p3 * c3;
}

// Drawn over the scale: a segment as a band of that width, a point as a square of that half-size.
void DrawLine(const Vec2 &a, const Vec2 &b, Flt width, const Color &color) { Edge2(a, b).draw(color, width * 0.5f); }
void DrawSquare(const Vec2 &c, Flt half, const Color &color) {
  Rect(c.x - half, c.y - half, c.x + half, c.y + half).draw(color, true);
}
}  // namespace

MapPath::MapPath() {
  UID fresh;
  fresh.makeNew();
  setId(fresh);
}

// The fields are listed by hand: one added to the class must be added here too, or the target
// keeps its old value. The id is copied as well, so both roads then carry the same one.
MapPath &MapPath::operator=(const MapPath &src) {
  if (this == &src) return *this;
  setId(src.id());
  name_ = src.name_;
  icon = src.icon;
  flash = src.flash;
  events = src.events;
  name = src.name;
  hidden = src.hidden;
  startLinks = src.startLinks;
  endLinks = src.endLinks;
  kind = src.kind;
  water = src.water;
  length = src.length;
  dotSize = src.dotSize;
  density = src.density;
  color = src.color;
  points = src.points;
  // The derived data travels with the points, so the copy needs no resample.
  smoothed = src.smoothed;
  dots = src.dots;
  cumulative = src.cumulative;
  minZoom = src.minZoom;
  maxZoom = src.maxZoom;
  return *this;
}

Vec2 MapPath::screenPos() const {
  if (smoothed.count()) return smoothed[smoothed.count() / 2];
  if (points.count()) return points[points.count() / 2];
  return Vec2();
}

Memc<CentextMenuElem> MapPath::menu() {
  Memc<CentextMenuElem> entries;
  entries.New().set(3, CacheRef<Image>(AssetIds::Image::world_roadMenuIcon), langTexts.get(u"basic.about"_tk, false),
                    Varible());
  return entries;
}

void MapPath::onMenuChoice(CentextMenuElem choice) {
  if (choice.action == 3 && mapHooks.showTradeRoadWindow) mapHooks.showTradeRoadWindow();
}

Bool MapPath::save(File &f) const {
  // The order of these writes is the format and must match load. The name, the kind and the links
  // are not part of the record.
  Put(f, PathVersion);
  Put(f, density);
  Put(f, dotSize);
  Put(f, minZoom);
  Put(f, maxZoom);
  Put(f, water);
  Put(f, hidden);
  Put(f, color);
  Put(f, points.count());
  for (Int i = points.count() - 1; i >= 0; --i) Put(f, points[i]);
  return true;
}

Bool MapPath::load(File &f) {
  Int version = Get<Int>(f);
  if (!f.ok || version < 0 || version > PathVersion) return false;
  density = Get<Flt>(f);
  dotSize = Get<Flt>(f);
  minZoom = Get<Flt>(f);
  maxZoom = Get<Flt>(f);
  // Version 0 has neither byte and version 1 only this one; a flag the record lacks keeps the
  // value the object already had.
  if (version >= 1) water = Get<Byte>(f);
  if (version >= 2) hidden = Get<Byte>(f);
  color = Get<Color>(f);
  points.clear();
  Int n = 0;
  // An impossible count is turned away before setNum makes room for it.
  if (!MapIo::GetCount32(f, n, sizeof(Vec2))) return false;
  // The writer stores the points from the last to the first: they are put back where they were,
  // so a road keeps its direction through any number of saves.
  points.setNum(n);
  for (Int i = n - 1; i >= 0; --i) f.get(&points[i], sizeof(Vec2));
  // A short read drops all the points instead of keeping a half-filled road. The result is still
  // true, so the caller learns of it only from f.ok.
  if (!f.ok) points.clear();
  resample();
  return true;
}

void MapPath::smooth(Int subdivisions) {
  Int n = subdivisions < 1 ? 1 : (subdivisions > 24 ? 24 : subdivisions);
  smoothed.clear();
  Int count = points.count();
  if (count < 2) return;
  // Each segment adds its start and n samples, the first of which, at t = 0, is that start again:
  // 3 points at n = 8 give 2 x 9 + 1 = 19. The doubled points make pieces of zero length, which
  // resample has to cope with.
  smoothed.reserve((count - 1) * (n + 1) + 1);
  for (Int i = 0; i + 1 < count; ++i) {
    // At either end of the road the missing neighbour is replaced by the end point itself.
    const Vec2 &p0 = points[i > 0 ? i - 1 : 0], &p1 = points[i], &p2 = points[i + 1];
    const Vec2 &p3 = points[i + 2 < count ? i + 2 : count - 1];
    smoothed.add(p1);
    for (Int j = 0; j < n; ++j) smoothed.add(CatmullRom(p0, p1, p2, p3, Flt(j) / Flt(n)));
  }
  smoothed.add(points[count - 1]);
}

void MapPath::resample() {
  smooth(8);
  length = 0;
  cumulative.clear();
  dots.clear();
  Int count = smoothed.count();
  if (!count) return;
  // One entry for each curve point, so cumulative and smoothed share their indices.
  cumulative.add(0);
  for (Int i = 1; i < count; ++i) {
    length += Dist(smoothed[i - 1], smoothed[i]);
    cumulative.add(length);
  }
  // A curve of coincident points has no length to share out.
  if (length > 0)
    for (Flt &c : cumulative) c /= length;

  // The density comes from the file: a count past any real road is held at the limit.
  Flt wanted = density * length;
  // The limit is tested before the cast, since a float too large for an Int must not be converted.
  // Density 75 over a length of 0.5 gives 37 dots; less than 1, or a NaN, gives none.
  Int n = wanted >= Flt(RoadMaxDots) ? RoadMaxDots : (wanted >= 1 ? Int(wanted) : 0);
  if (n <= 0 || count < 2) return;
  dots.reserve(n);
  const Int last = count - 2;
  for (Int k = n - 1; k >= 0; --k) {
    // A single dot goes to the start, which also avoids dividing by n - 1 = 0. Three dots take t =
    // 1, 0.5 and 0.
    Flt t = n == 1 ? 0 : Flt(k) / Flt(n - 1);
    // The first segment whose end lies past t, by bisection over the rising fractions.
    Int lo = 1, hi = count;
    while (lo < hi) {
      Int mid = (lo + hi) / 2;
      if (t < cumulative[mid]) hi = mid;
      else lo = mid + 1;
    }
    // The piece starts one before the found index. With fractions 0, 0.25, 0.5, 1 and t = 0.5 the
    // search ends at 3, so e = 2 and the dot lies on that point. At t = 1 no end lies past t, lo
    // reaches count and the last piece is taken.
    Int e = lo < count ? lo - 1 : last;
    Flt span = cumulative[e + 1] - cumulative[e];
    Flt along = span > 0 ? (t - cumulative[e]) / span : 0;
    dots.add(smoothed[e] + (smoothed[e + 1] - smoothed[e]) * along);
  }
}

void MapPath::updateLinks(const Map<String, MapPath> &roads) {
  startLinks.clear();
  endLinks.clear();
  if (!points.count()) return;
  const Vec2 first = points[0], end = points[points.count() - 1];
  for (Int i = roads.count() - 1; i >= 0; --i) {
    const MapPath &q = roads[i];
    if (!q.points.count()) continue;
    // Only the nearer end of q is measured, so a road enters each list at most once and the
    // direction it was drawn in does not matter.
    if (Dist(q.nearerEnd(first), first) < LinkDistance) startLinks.add(q.name);
  }
  for (Int i = roads.count() - 1; i >= 0; --i) {
    const MapPath &q = roads[i];
    if (!q.points.count()) continue;
    if (Dist(q.nearerEnd(end), end) < LinkDistance) endLinks.add(q.name);
  }
}

// Long gaps between control points count: with points at (0, 0) and (2, 0), the point (1, 0.1) is
// about 1.005 away, though it lies close to the line.
Flt MapPath::distanceTo(const Vec2 &point) const {
  if (!points.count()) return -1;
  Flt best = Dist(point, points[0]);
  for (Int i = 1; i < points.count(); ++i) {
    Flt d = Dist(point, points[i]);
    if (d < best) best = d;
  }
  return best;
}

Vec2 MapPath::nearerEnd(const Vec2 &point) const {
  if (!points.count()) return Vec2();
  const Vec2 &first = points[0], &last = points[points.count() - 1];
  return Dist(point, first) >= Dist(point, last) ? last : first;
}

Bool MapPath::startIsNearer(const Vec2 &point) const {
  if (!points.count()) return false;
  // Strict, to agree with nearerEnd: at equal distances both favour the last point.
  return Dist(point, points[0]) < Dist(point, points[points.count() - 1]);
}

Int MapPath::nearestPointIndex(const Vec2 &point) const {
  Int best = -1;
  Flt bestDist = 0.25f;
  for (Int i = points.count() - 1; i >= 0; --i) {
    Flt d = Dist(point, points[i]);
    if (d < bestDist) best = i, bestDist = d;
  }
  return best;
}

void MapPath::draw(const Vec2 &offset, Flt scale) {
  if (hidden) return;
  // The kind's colour replaces the road's own at each visible draw, and the faded alpha is stored
  // with it; a save after that writes these values.
  color = kind.color;
  color.a = ZoomAlpha(165, scale, minZoom, maxZoom);
  CacheRef<Image> dot(AssetIds::Image::world_roadDot);
  const Flt half = scale * 0.0035f * dotSize;
  for (Int i = dots.count() - 1; i >= 0; --i) {
    Vec2 c = (dots[i] + offset) * scale;
    dot->draw(color, Color(0, 0, 0, 0), Rect(c.x - half, c.y - half, c.x + half, c.y + half));
  }
}

void MapPath::drawEditor(const Vec2 &offset, Flt scale, Bool highlighted, Bool selected, Int selectedPoint,
                         Int hoveredPoint) {
  // The countdown runs only here, so a flash does not run out while the editor is not drawing the
  // road.
  flash -= Flt(Time.step());
  const Color yellow(255, 255, 0, 255), grey(128, 128, 128, 255), blue(0, 0, 255, 255);
  const Color lineColor = highlighted ? yellow : (hidden ? grey : blue);
  const Flt width = (highlighted ? 0.0035f : 0.0025f) * scale;
  for (Int i = 1; i < smoothed.count(); ++i) {
    Vec2 a = (smoothed[i - 1] + offset) * scale, b = (smoothed[i] + offset) * scale;
    DrawLine(a, b, width, lineColor);
    if (flash > 0) DrawLine(a, b, 0.0035f * scale, grey);
  }
  if (!selected) return;
  const Color orange(255, 128, 0, 255), red(255, 0, 0, 255);
  for (Int i = 0; i < points.count(); ++i) DrawSquare((points[i] + offset) * scale, 0.007f * scale, orange);
  // As unsigned, a negative index becomes huge, so one comparison turns away both -1 and an index
  // past the end.
  if (UInt(selectedPoint) < UInt(points.count()))
    DrawSquare((points[selectedPoint] + offset) * scale, 0.0095f * scale, red);
  if (UInt(hoveredPoint) < UInt(points.count()))
    DrawSquare((points[hoveredPoint] + offset) * scale, 0.0095f * scale, orange);
}

void MapPath::buildKinds() {
  struct Row {
    const Char *name;
    Flt width;
    Color color;
  };
  static const Row rows[] = {{u"road", 1.25f, Color(0, 0, 0, 255)},
                             {u"tradeRoad", 1.5f, Color(177, 170, 114, 255)},
                             {u"seaRoad", 1.25f, Color(0, 0, 0, 255)}};
  for (const Row &row : rows) {
    RoadKind *k = roadKinds.mapGetOrAdd(String(row.name));
    k->width = row.width;
    k->speed = 75.0f;
    k->color = row.color;
  }
}

void MapPath::freeKinds() { roadKinds.freeAll(); }

Bool PathWeb::load(File &f) {
  Int version = Get<Int>(f);
  // Version 0 carries one more number, read only to get past it.
  if (version == 0) Get<Int>(f);
  Bool fits = true;
  // Any other version reads no texts and goes straight to the end tag.
  if (version == 0 || version == 1) {
    Int n = 0;
    fits = MapIo::GetCount(f, n, 1);
    texts.clear();
    if (fits) {
      texts.setNum(n);
      for (Int i = 0; i < n; ++i) f.getStr(texts[i]);
      if (!f.ok) texts.clear();
    }
  }
  // After a refused count the tag is not read at all, as the stream no longer stands at it.
  if (!fits || !f.getStrEqual(PathWebTag)) {
    LogWarning(String(u"Loading failed at data: ") + PathWebTag);
    return false;
  }
  return true;
}
