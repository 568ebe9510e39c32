#pragma once
// Planar polygon routines the geometry code shares.
#include "engine/core/memptr.h"
#include "engine/math/vec.h"

namespace Ko {
// The convex hull of the points into out (replacing what it held): clockwise with x right and
// y up, starting at the lowest-x point (lowest y among those), collinear points dropped. One
// point gives itself, none an empty hull.
void ConvexHull2D(const MemPtr<VecD2> &out, const VecD2 *points, Int count);

// A line of the plane: the points p with Dot(p - pos, normal) = 0; the negative side is inside.
struct PlaneD2 {
  VecD2 pos, normal;

  constexpr PlaneD2() = default;
  constexpr PlaneD2(const VecD2 &pos, const VecD2 &normal) : pos(pos), normal(normal) {}
  Dbl distance(const VecD2 &p) const { return Dot(p - pos, normal); }
};

// The part of the polygon on the negative side of the line into out (replacing what it held).
// Points at distance exactly 0 count as outside: they come out only as crossing points. A
// lone point is kept when it lies inside.
void ClipPoly(const MemPtr<VecD2> &in, const PlaneD2 &plane, const MemPtr<VecD2> &out);
}  // namespace Ko
