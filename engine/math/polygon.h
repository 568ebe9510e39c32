#pragma once
// Planar polygon routines the geometry code shares: convex hulls of 2D points, the clipping of a
// polygon by a line, and linked polygons over a shared point array that the mesh code walks,
// bridges and cuts ears from.
#include "engine/core/memptr.h"
#include "engine/math/vec.h"

namespace Ko {
// The convex hull of the points into out (replacing what it held): clockwise with u right and
// v up, starting at the lowest-u point (lowest v among those), collinear points dropped. No
// tolerance is applied: two equal points give both. One point gives itself, none an empty hull.
// (u, v) is (x, y) of 2D points and (x, z) of the ground-plane forms.
void ConvexHull2D(const MemPtr<VecD2> &out, const VecD2 *points, Int count);
void ConvexHull2D(const MemPtr<Vec2> &out, const Vec *points, Int count);
void ConvexHull2D(const MemPtr<VecD2> &out, const VecD *points, Int count);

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

// The signed angle at b from a - b to c - b in the x/y plane, in (-pi, pi].
Flt AngleXY(const Vec &a, const Vec &b, const Vec &c);

struct PolyNode {
  Int vertex = 0;  // into the polygon's points
  Int edge = 0;    // the source edge the walk came along; no meaning after a bridge
  Flt angle = 0;   // the turn at the vertex in [0, 2pi): interior angles of a clockwise outline
};

// A polygon as a cyclic list of point indices; only x and y of the points are used.
struct Poly {
  Bool anglesValid = false;
  Int id = 0;
  const Vec *points = nullptr;
  Meml<PolyNode> nodes;
  Byte orientation = 0;  // 0 not known yet, 1 normal, 2 reversed

  Poly() = default;
  Poly(const Poly &) = default;
  Poly &operator=(const Poly &) = default;

  Poly &create(const Vec *points, Int id);
  Poly &clear();

  static PolyNode &Data(MemlNode *node) { return Meml<PolyNode>::Data(node); }
  // The neighbours in the cyclic order.
  MemlNode *next(MemlNode *node) { return node->next ? node->next : nodes.first(); }
  MemlNode *prev(MemlNode *node) { return node->prev ? node->prev : nodes.last(); }

  Poly &setAngles();
  // The outline runs counter-clockwise in x/y (a hole); cached.
  Bool reversed();
  // This polygon up to and including n, the other from m round to m, then this from n on: n
  // and m come twice. The other polygon is left as it was.
  Poly &bridge(MemlNode *n, const Poly &other, const MemlNode *m);
  // Unlinks the node; the neighbours' angles follow when the angles are valid.
  Poly &removeNode(MemlNode *node);
};
}  // namespace Ko
