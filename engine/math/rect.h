#pragma once
// Axis-aligned rectangles and boxes, and the bounds of point sets. Nothing here keeps
// min <= max: an intersection of disjoint rectangles comes out inverted, and callers that
// need a valid one test it.
#include "engine/math/vec_int.h"

namespace Ko {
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
  Rect &extendX(Flt e) { min.x -= e; max.x += e; return *this; }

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

  Bool operator==(const Box &o) const { return min == o.min && max == o.max; }
};

// Bounds of n points into min and max (pass a Rect's or a Box's corners). False, and nothing
// written, for a null array or n < 1.
Bool MinMax(const Vec2 *points, Int n, Vec2 &min, Vec2 &max);
Bool MinMax(const Vec *points, Int n, Vec &min, Vec &max);
Bool MinMax(const Vec4 *points, Int n, Vec4 &min, Vec4 &max);
}  // namespace Ko
