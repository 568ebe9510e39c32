#pragma once
// Axis-aligned rectangles and boxes, and the bounds of point sets. Nothing here keeps
// min <= max: an intersection of disjoint rectangles comes out inverted, and callers that
// need a valid one test it.
#include "engine/math/vec_int.h"

namespace Ko {
struct Color;

// The tolerance of the containment tests: 2^-15.
constexpr Flt RECT_EPS = 0.000030517578f;

struct Rect {
  Vec2 min, max;

  constexpr Rect() = default;
  constexpr Rect(const Vec2 &min, const Vec2 &max) : min(min), max(max) {}
  constexpr Rect(Flt min_x, Flt min_y, Flt max_x, Flt max_y) : min(min_x, min_y), max(max_x, max_y) {}

  Flt w() const { return max.x - min.x; }
  Flt h() const { return max.y - min.y; }
  Vec2 size() const { return max - min; }
  Vec2 center() const { return Vec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f); }
  Bool valid() const { return min.x <= max.x && min.y <= max.y; }
  // Borders included.
  Bool includes(const Vec2 &p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

  Rect &operator&=(const Rect &o) {
    min.x = Max(min.x, o.min.x);
    min.y = Max(min.y, o.min.y);
    max.x = Min(max.x, o.max.x);
    max.y = Min(max.y, o.max.y);
    return *this;
  }
  Rect &operator|=(const Rect &o) {
    min.x = Min(min.x, o.min.x);
    min.y = Min(min.y, o.min.y);
    max.x = Max(max.x, o.max.x);
    max.y = Max(max.y, o.max.y);
    return *this;
  }
  Rect &operator+=(const Vec2 &d) { min += d; max += d; return *this; }
  Rect &operator-=(const Vec2 &d) { min -= d; max -= d; return *this; }

  Rect &extend(const Vec2 &d) { min -= d; max += d; return *this; }
  Rect &extend(Flt e) { return extend(Vec2(e, e)); }
  Rect &extend(Flt x, Flt y) { return extend(Vec2(x, y)); }
  Rect &extendX(Flt e) { min.x -= e; max.x += e; return *this; }
  Rect &extendY(Flt e) { min.y -= e; max.y += e; return *this; }

  // Both tests always run, so an empty rectangle (min above max) takes the point on both sides;
  // NaN coordinates land in min.
  Rect &include(const Vec2 &p) {
    if (!(p.x >= min.x)) min.x = p.x;
    if (p.x > max.x) max.x = p.x;
    if (!(p.y >= min.y)) min.y = p.y;
    if (p.y > max.y) max.y = p.y;
    return *this;
  }
  Rect &includeX(Flt a, Flt b) {
    if (!(a >= min.x)) min.x = a;
    if (b > max.x) max.x = b;
    return *this;
  }
  Rect &includeY(Flt a, Flt b) {
    if (!(a >= min.y)) min.y = a;
    if (b > max.y) max.y = b;
    return *this;
  }
  // For valid rectangles: the max test runs only when the min test did not move min.
  Rect &validInclude(const Vec2 &p) {
    if (!(p.x >= min.x)) min.x = p.x;
    else if (p.x > max.x) max.x = p.x;
    if (!(p.y >= min.y)) min.y = p.y;
    else if (p.y > max.y) max.y = p.y;
    return *this;
  }
  Rect &validIncludeY(Flt y) {
    if (!(y >= min.y)) min.y = y;
    else if (y > max.y) max.y = y;
    return *this;
  }
  Rect &moveX(Flt x) { min.x += x; max.x += x; return *this; }
  Rect &moveY(Flt y) { min.y += y; max.y += y; return *this; }
  Rect &swapY() {
    Flt t = min.y;
    min.y = max.y;
    max.y = t;
    return *this;
  }

  // Drawn through the immediate-mode batcher, in screen units; nothing without one. These open
  // their own batch, so no other batch may be open.
  // Filled, or the outline through the centres of the edge pixels.
  void draw(const Color &color, Bool fill = true) const;
  // A band of width b along the inside of the edges.
  void drawBorder(const Color &color, const Vec2 &b) const;
  void drawBorder(const Color &color, Flt width) const { drawBorder(color, Vec2(width, width)); }
  // The band fading from the outer colour at the edges to the inner one, the inside filled with it.
  void drawShaded(const Color &inner, const Color &outer, Flt width) const;
  // From the top colour at max.y to the bottom colour at min.y.
  void drawGradientY(const Color &top, const Color &bottom) const;

  // A rectangle of width / height = aspect about the centre of r. mode 0 fits inside r,
  // 1 covers r, 2 keeps the width, 3 (and any other) keeps the height. Inverted corners
  // come back inverted.
  static Rect fitAspect(const Rect &r, Flt aspect, Int mode);

  Bool operator==(const Rect &o) const { return min == o.min && max == o.max; }
};

struct RectI {
  VecI2 min, max;

  constexpr RectI() = default;
  constexpr RectI(const VecI2 &min, const VecI2 &max) : min(min), max(max) {}
  constexpr RectI(Int min_x, Int min_y, Int max_x, Int max_y) : min(min_x, min_y), max(max_x, max_y) {}

  Int w() const { return max.x - min.x; }
  Int h() const { return max.y - min.y; }
  VecI2 size() const { return max - min; }
  Bool valid() const { return min.x <= max.x && min.y <= max.y; }
  Bool includes(const VecI2 &p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

  RectI &operator&=(const RectI &o) {
    min.x = Max(min.x, o.min.x);
    min.y = Max(min.y, o.min.y);
    max.x = Min(max.x, o.max.x);
    max.y = Min(max.y, o.max.y);
    return *this;
  }
  RectI &operator|=(const RectI &o) {
    min.x = Min(min.x, o.min.x);
    min.y = Min(min.y, o.min.y);
    max.x = Max(max.x, o.max.x);
    max.y = Max(max.y, o.max.y);
    return *this;
  }
  RectI &extend(Int e) {
    min -= VecI2(e, e);
    max += VecI2(e, e);
    return *this;
  }
  RectI &clampX(Int a, Int b) {
    if (a > min.x) min.x = a;
    if (b < max.x) max.x = b;
    return *this;
  }
  RectI &clampY(Int a, Int b) {
    if (a > min.y) min.y = a;
    if (b < max.y) max.y = b;
    return *this;
  }
  RectI &includeX(Int a, Int b) {
    if (a < min.x) min.x = a;
    if (b > max.x) max.x = b;
    return *this;
  }
  RectI &includeY(Int y) {
    if (y < min.y) min.y = y;
    if (y > max.y) max.y = y;
    return *this;
  }
  RectI &validInclude(const VecI2 &p) {
    if (p.x < min.x) min.x = p.x;
    else if (p.x > max.x) max.x = p.x;
    if (p.y < min.y) min.y = p.y;
    else if (p.y > max.y) max.y = p.y;
    return *this;
  }

  constexpr Bool operator==(const RectI &o) const { return min == o.min && max == o.max; }
};

struct Box {
  Vec min, max;

  constexpr Box() = default;
  constexpr Box(const Vec &min, const Vec &max) : min(min), max(max) {}

  Vec size() const { return max - min; }
  Vec center() const { return Vec((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f); }
  Bool valid() const { return min.x <= max.x && min.y <= max.y && min.z <= max.z; }
  Bool includes(const Vec &p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }

  Box &operator&=(const Box &o) {
    min.x = Max(min.x, o.min.x);
    min.y = Max(min.y, o.min.y);
    min.z = Max(min.z, o.min.z);
    max.x = Min(max.x, o.max.x);
    max.y = Min(max.y, o.max.y);
    max.z = Min(max.z, o.max.z);
    return *this;
  }
  Box &operator|=(const Box &o) {
    min.x = Min(min.x, o.min.x);
    min.y = Min(min.y, o.min.y);
    min.z = Min(min.z, o.min.z);
    max.x = Max(max.x, o.max.x);
    max.y = Max(max.y, o.max.y);
    max.z = Max(max.z, o.max.z);
    return *this;
  }
  Box &extend(Flt e) {
    min -= Vec(e);
    max += Vec(e);
    return *this;
  }
  // Grows a valid box to hold p: per axis min moves when p is not at or above it, else max
  // when p is above it.
  Box &validInclude(const Vec &p) {
    if (!(p.x >= min.x)) min.x = p.x;
    else if (p.x > max.x) max.x = p.x;
    if (!(p.y >= min.y)) min.y = p.y;
    else if (p.y > max.y) max.y = p.y;
    if (!(p.z >= min.z)) min.z = p.z;
    else if (p.z > max.z) max.z = p.z;
    return *this;
  }

  Bool operator==(const Box &o) const { return min == o.min && max == o.max; }
};

// Overlap with touching edges counting; a point within RECT_EPS of the rectangle.
inline Bool Cuts(const Rect &a, const Rect &b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y;
}
inline Bool Cuts(const RectI &a, const RectI &b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y;
}
inline Bool Cuts(const Vec2 &p, const Rect &r) {
  return p.x >= r.min.x - RECT_EPS && p.x <= r.max.x + RECT_EPS && p.y >= r.min.y - RECT_EPS && p.y <= r.max.y + RECT_EPS;
}
// a lies inside b, within RECT_EPS.
inline Bool Inside(const Rect &a, const Rect &b) {
  return a.min.x >= b.min.x - RECT_EPS && a.min.y >= b.min.y - RECT_EPS && a.max.x <= b.max.x + RECT_EPS &&
         a.max.y <= b.max.y + RECT_EPS;
}
// Squared distance from p to the square of half size r about the integer point c.
Flt Dist2(const Vec2 &p, const VecI2 &c, Flt r);

// The direction of the smallest-area rectangle bounding the points (along one of its sides);
// false for fewer than two distinct hull points.
Bool MinAreaRectDir(const VecD2 *points, Int count, VecD2 &out);

// Bounds of n points into min and max (pass a Rect's or a Box's corners). False, and nothing
// written, for a null array or n < 1.
Bool MinMax(const Vec2 *points, Int n, Vec2 &min, Vec2 &max);
Bool MinMax(const Vec *points, Int n, Vec &min, Vec &max);
Bool MinMax(const Vec4 *points, Int n, Vec4 &min, Vec4 &max);
}  // namespace Ko
