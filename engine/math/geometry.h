#pragma once
// Segments, triangles and quads, and the measures between points, planes, lines, segments and
// triangles: signed distances, projections, closest features, containment and weights. Float
// forms use the 2^-15 tolerance, double forms 2^-28 where they need one. The plane records
// themselves live with the other solids (solids.h, which includes this header).
#include "engine/math/rect.h"

namespace Ko {
struct Color;
struct Plane;
struct PlaneM;

// Tolerance of the double-precision segment-plane test.
constexpr Dbl EpsD = 3.725290298461914e-9;  // 2^-28

// Which feature of a segment or a triangle was closest to a point. Callers test the values.
enum ClosestFeature : Int {
  CLOSEST_P0 = 1,      // first end, or first corner
  CLOSEST_P1 = 2,      // second end, or second corner
  CLOSEST_P2 = 3,      // third corner
  CLOSEST_EDGE = 5,    // inside a segment; for a triangle inside the edge p0-p1
  CLOSEST_EDGE12 = 6,  // inside the edge p1-p2
  CLOSEST_EDGE20 = 7,  // inside the edge p2-p0
  CLOSEST_FACE = 9,
};

struct Edge {
  Vec p0, p1;
  constexpr Edge() = default;
  constexpr Edge(const Vec &p0, const Vec &p1) : p0(p0), p1(p1) {}
};

struct EdgeD {
  VecD p0, p1;
  constexpr EdgeD() = default;
  constexpr EdgeD(const VecD &p0, const VecD &p1) : p0(p0), p1(p1) {}
};

struct Edge2 {
  Vec2 p0, p1;
  constexpr Edge2() = default;
  constexpr Edge2(const Vec2 &p0, const Vec2 &p1) : p0(p0), p1(p1) {}

  // A one-pixel line, and a band of half width r.
  void draw(const Color &color) const;
  void draw(const Color &color, Flt r) const;
  // The band's four corners in batch order: p0 - n, p1 - n, p0 + n, p1 + n.
  void band(Vec2 (&out)[4], Flt r) const;
};

// Normal of the corners in counter-clockwise order: normalised, and not normalised.
inline Vec GetNormal(const Vec &p0, const Vec &p1, const Vec &p2) { return CrossN(p1 - p0, p2 - p0); }
inline Vec GetNormalU(const Vec &p0, const Vec &p1, const Vec &p2) { return Cross(p1 - p0, p2 - p0); }
// cross(a, b) through a second entry point.
Vec CrossCopy(const Vec &a, const Vec &b);
// What the polygon edge a->b adds to Newell's normal; sum it over all edges.
inline Vec NewellNormalTerm(const Vec &a, const Vec &b) {
  return Vec((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
}

struct Tri {
  Vec p0, p1, p2;
  Vec n;  // unit normal

  constexpr Tri() = default;
  constexpr Tri(const Vec &p0, const Vec &p1, const Vec &p2, const Vec &n) : p0(p0), p1(p1), p2(p2), n(n) {}
  Tri(const Vec &p0, const Vec &p1, const Vec &p2) : p0(p0), p1(p1), p2(p2), n(GetNormal(p0, p1, p2)) {}

  explicit operator Box() const;
  Flt area() const { return Cross(p1 - p0, p2 - p0).length() * 0.5f; }
  // Every corner farther than eps from the line through the other two.
  Bool valid(Flt eps = Eps) const;
  // Weights of the corners that give p (not clamped); unless p is known to lie in the plane it
  // is projected onto it first. (0, 0, 1) for a triangle without area.
  Vec barycentric(const Vec &p, Bool inPlane = false) const;

  // The normal stays.
  Tri &operator+=(const Vec &v) {
    p0 += v;
    p1 += v;
    p2 += v;
    return *this;
  }
  Tri &operator-=(const Vec &v) {
    p0 -= v;
    p1 -= v;
    p2 -= v;
    return *this;
  }
};

struct Tri2 {
  Vec2 p0, p1, p2;
  constexpr Tri2() = default;
  constexpr Tri2(const Vec2 &p0, const Vec2 &p1, const Vec2 &p2) : p0(p0), p1(p1), p2(p2) {}

  explicit operator Rect() const;
  Bool valid(Flt eps = Eps) const;
  // More than eps inside every side (either winding), so also away from the corners; nothing
  // is strictly inside a triangle without area.
  Bool insideStrict(const Vec2 &p, Flt eps = Eps) const;
};

struct Quad {
  Vec p0, p1, p2, p3;
  Vec n;  // unit normal

  constexpr Quad() = default;
  constexpr Quad(const Vec &p0, const Vec &p1, const Vec &p2, const Vec &p3, const Vec &n)
      : p0(p0), p1(p1), p2(p2), p3(p3), n(n) {}
  Quad(const Vec &p0, const Vec &p1, const Vec &p2, const Vec &p3)
      : p0(p0), p1(p1), p2(p2), p3(p3), n(GetNormal(p0, p1, p3)) {}

  // Split along the diagonal p1-p3: (p0, p1, p3) plus (p1, p2, p3).
  Flt area() const { return Tri(p0, p1, p3, n).area() + Tri(p1, p2, p3, n).area(); }
  // Every corner farther than eps from the diagonal through its two neighbours.
  Bool valid(Flt eps = Eps) const;
};

struct Quad2 {
  Vec2 p0, p1, p2, p3;
  constexpr Quad2() = default;
  constexpr Quad2(const Vec2 &p0, const Vec2 &p1, const Vec2 &p2, const Vec2 &p3) : p0(p0), p1(p1), p2(p2), p3(p3) {}
};

// A solid truncated cone placed in double precision.
struct ConeM {
  Flt r_low = 0;   // at pos
  Flt r_high = 0;  // at pos + up*h
  Flt h = 0;
  VecD pos;  // base centre
  Vec up;    // unit

  constexpr ConeM() = default;
  constexpr ConeM(Flt r_low, Flt r_high, Flt h, const VecD &pos, const Vec &up)
      : r_low(r_low), r_high(r_high), h(h), pos(pos), up(up) {}
};

// Signed distance of p from the plane through pos with unit normal n, positive on the side n
// points to.
inline Flt DistPointPlane(const Vec &p, const Vec &pos, const Vec &n) { return Dot(p - pos, n); }
inline Flt DistPointPlane(const Vec2 &p, const Vec2 &pos, const Vec2 &n) { return Dot(p - pos, n); }
inline Dbl DistPointPlane(const Vec &p, const VecD &pos, const Vec &n) { return Dot(VecD(p) - pos, VecD(n)); }
inline Dbl DistPointPlane(const VecD &p, const VecD &pos, const Vec &n) { return Dot(p - pos, VecD(n)); }
inline Dbl DistPointPlane(const VecD &p, const VecD &pos, const VecD &n) { return Dot(p - pos, n); }
inline Dbl DistPointPlane(const VecD2 &p, const VecD2 &pos, const VecD2 &n) { return Dot(p - pos, n); }

// Projections onto planes: straight along the normal, and along a direction (which must not be
// parallel to the plane).
inline Vec PointOnPlane(const Vec &v, const Vec &n) { return v - n * Dot(v, n); }
inline Vec PointOnPlane(const Vec &p, const Vec &pos, const Vec &n) { return p - n * Dot(p - pos, n); }
inline VecD PointOnPlane(const VecD &p, const VecD &pos, const VecD &n) { return p - n * Dot(p - pos, n); }
inline VecD PointOnPlane(const VecD &p, const VecD &pos, const Vec &n) {
  VecD nd(n);
  return p - nd * Dot(p - pos, nd);
}
inline Vec PointOnPlaneRay(const Vec &p, const Vec &pos, const Vec &n, const Vec &dir) {
  return p - dir * (Dot(p - pos, n) / Dot(dir, n));
}
inline Vec PointOnPlaneRay(const Vec &p, const Vec &n, const Vec &dir) { return p - dir * (Dot(p, n) / Dot(dir, n)); }
inline VecD PointOnPlaneRay(const VecD &p, const VecD &pos, const Vec &n, const Vec &dir) {
  VecD nd(n), dd(dir);
  return p - dd * (Dot(p - pos, nd) / Dot(dd, nd));
}
// Where the signed distance, da at a and db at b and linear between, reaches zero.
inline Vec PointOnEdgeCut(const Vec &a, const Vec &b, Flt da, Flt db) { return a + (b - a) * (da / (da - db)); }
inline VecD PointOnEdgeCut(const VecD &a, const VecD &b, Dbl da, Dbl db) { return a + (b - a) * (da / (da - db)); }

// Whether the segment reaches the plane; an end within the tolerance touches it. The contact
// point, when asked for, is that end or the crossing.
Bool Cuts(const Edge &edge, const Plane &plane, Vec *contact = nullptr);
Bool Cuts(const EdgeD &edge, const PlaneM &plane, VecD *contact = nullptr);

// Point to segment p0-p1; code receives a ClosestFeature (p0, p1 or the inside).
Flt Dist2PointEdge(const Vec &p, const Vec &p0, const Vec &p1, Int *code = nullptr);
Flt DistPointEdge(const Vec &p, const Vec &p0, const Vec &p1, Int *code = nullptr);
Flt DistPointEdge(const Vec2 &p, const Vec2 &p0, const Vec2 &p1, Int *code = nullptr);
Dbl DistPointEdge(const VecD &p, const VecD &p0, const VecD &p1, Int *code = nullptr);
// Point to the infinite line through q along the unit direction dir.
Flt DistPointLine(const Vec &p, const Vec &q, const Vec &dir);
inline Flt DistPointLine(const Vec2 &p, const Vec2 &q, const Vec2 &dir) { return Abs(Dot(p - q, Perp(dir))); }
// Squared distance between two segments.
Flt Dist2EdgeEdge(const Edge &a, const Edge &b);

// Points on the edges and corners are inside; either winding works.
Bool Cuts(const Vec2 &p, const Tri2 &tri);
Bool Cuts(const Vec2 &p, const Quad2 &quad);
// The triangle widened by 2^-15 along its edges, but not beyond its corners.
Bool CutsEps(const Vec2 &p, const Tri2 &tri);
// Inside the infinite prism over the triangle (the distance from its plane is not tested).
Bool Cuts(const Vec &p, const Tri &tri);
// The same with the outward edge-plane normals given, edge i starting at corner i.
Bool Cuts(const Vec &p, const Tri &tri, const Vec (&edge_normals)[3]);

// Weights (w0, w1, w2) of the corners, summing to 1, that give p; a degenerate triangle gives
// (0, 0, 1). Unless on_plane the point is first projected onto the triangle's plane.
Vec TriBlend(const Vec &p, const Tri &tri, Bool on_plane);
Vec TriBlend(const Vec2 &p, const Tri2 &tri);

// Squared distance from a point to the triangle; code receives a ClosestFeature.
Flt Dist2PointTri(const Vec &p, const Tri &tri, Int *code = nullptr);
// Squared distance from a segment to a triangle, 0 when it pierces it.
Flt Dist2EdgeTri(const Edge &edge, const Tri &tri);
// Distance (not squared) between two triangles.
Flt DistTriTri(const Tri &a, const Tri &b);
// Distance from a point to the solid cone, 0 inside.
Dbl Dist(const VecD &p, const ConeM &cone);
}  // namespace Ko
