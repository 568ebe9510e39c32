/*
 * Clamps points, fits rectangles to an aspect ratio, and measures point sets by axis-aligned
 * bounds or by the direction of their tightest rectangle. The functions share no mutable state.
 * The MinMax overloads hand member-pointer tables to one template, while MinAreaRectDir first
 * reduces its points to a convex hull.
 */
#include "engine/math/rect.h"

#include <cmath>
#include <utility>

#include "engine/core/memc.h"
#include "engine/math/polygon.h"

namespace Ko {
Vec2 &Vec2::clamp(const Rect &r) {
  if (!(x >= r.min.x)) x = r.min.x;  // NaN too
  else if (x > r.max.x) x = r.max.x;
  if (!(y >= r.min.y)) y = r.min.y;
  else if (y > r.max.y) y = r.max.y;
  return *this;
}

VecI2 &VecI2::clamp(const RectI &r) {
  if (x < r.min.x) x = r.min.x;
  else if (x > r.max.x) x = r.max.x;
  if (y < r.min.y) y = r.min.y;
  else if (y > r.max.y) y = r.max.y;
  return *this;
}

Rect Rect::fitAspect(const Rect &r, Flt aspect, Int mode) {
  Rect f = r;
  // Sorted corners keep w and h from going negative in the ratio; the swaps at the end restore the
  // inversion.
  Bool swap_x = f.min.x > f.max.x, swap_y = f.min.y > f.max.y;
  if (swap_x) std::swap(f.min.x, f.max.x);
  if (swap_y) std::swap(f.min.y, f.max.y);
  Flt w = f.w(), h = f.h(), cur = w / h;
  Bool keep_width;
  switch (mode) {
    case 0: keep_width = aspect > cur; break;  // fit inside
    case 1: keep_width = aspect < cur; break;  // cover
    case 2: keep_width = true; break;
    default: keep_width = false; break;
  }
  // Both sides move by t, negative when shrinking, so the centre stays. For 4 by 2, aspect 1, mode
  // 0: cur is 2, the height is kept, t = (2 - 4) / 2 = -1 and the width becomes 2.
  if (keep_width) {
    Flt t = (w / aspect - h) / 2;
    f.min.y -= t;
    f.max.y += t;
  } else {
    Flt t = (h * aspect - w) / 2;
    f.min.x -= t;
    f.max.x += t;
  }
  if (swap_x) std::swap(f.min.x, f.max.x);
  if (swap_y) std::swap(f.min.y, f.max.y);
  return f;
}

namespace {
// One pass over the points: a component below the minimum cannot also raise the maximum.
template <typename V, int N>
Bool Bounds(const V *points, Int n, V &min_out, V &max_out, Flt V::*const (&comp)[N]) {
  if (!points || n < 1) return false;
  V lo = points[0], hi = points[0];
  for (Int i = 1; i < n; ++i) {
    for (auto c : comp) {
      // NaN fails both tests and is skipped, except in points[0], where it stays in the result.
      Flt v = points[i].*c;
      if (v < lo.*c) lo.*c = v;
      else if (v > hi.*c) hi.*c = v;
    }
  }
  min_out = lo;  // written last, so the outputs may lie in the array
  max_out = hi;
  return true;
}
Flt Vec2::*const Comp2[] = {&Vec2::x, &Vec2::y};
Flt Vec::*const Comp3[] = {&Vec::x, &Vec::y, &Vec::z};
Flt Vec4::*const Comp4[] = {&Vec4::x, &Vec4::y, &Vec4::z, &Vec4::w};
}  // namespace

Bool MinMax(const Vec2 *points, Int n, Vec2 &min, Vec2 &max) { return Bounds(points, n, min, max, Comp2); }
Bool MinMax(const Vec *points, Int n, Vec &min, Vec &max) { return Bounds(points, n, min, max, Comp3); }
Bool MinMax(const Vec4 *points, Int n, Vec4 &min, Vec4 &max) { return Bounds(points, n, min, max, Comp4); }

Flt Dist2(const Vec2 &p, const VecI2 &c, Flt r) {
  Flt dx = Max(Abs(p.x - Flt(c.x)) - r, 0.0f), dy = Max(Abs(p.y - Flt(c.y)) - r, 0.0f);
  return dx * dx + dy * dy;
}

Bool MinAreaRectDir(const VecD2 *points, Int count, VecD2 &out) {
  Memc<VecD2> hull;
  ConvexHull2D(hull, points, count);
  Int n = hull.count();
  if (n < 2) return false;
  Dbl best = 1.7976931348623157e308;
  // A smallest enclosing rectangle has a side along some hull edge, so trying each edge suffices,
  // at a cost quadratic in the hull size.
  for (Int i = n - 1; i >= 0; --i) {
    VecD2 d = hull[(i + 1) % n] - hull[i];
    if (d.normalize() == 0) continue;
    VecD2 perp = Perp(d);
    Dbl lo_d = Dot(hull[n - 1], d), hi_d = lo_d, lo_p = Dot(hull[n - 1], perp), hi_p = lo_p;
    for (Int j = n - 2; j >= 0; --j) {
      Dbl a = Dot(hull[j], d), b = Dot(hull[j], perp);
      if (a < lo_d) lo_d = a;
      if (a > hi_d) hi_d = a;
      if (b < lo_p) lo_p = b;
      if (b > hi_p) hi_p = b;
    }
    Dbl area = (hi_p - lo_p) * (hi_d - lo_d);
    if (area < best) {
      best = area;
      out = d;
    }
  }
  // Still the starting value when no edge had a direction, as with equal points; out is then
  // untouched.
  return best < 1.7976931348623157e308;
}
}  // namespace Ko
