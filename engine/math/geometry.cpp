#include "engine/math/geometry.h"

#include <limits>

#include "engine/math/solids.h"

namespace Ko {
namespace {
// Segment against plane from the signed distances of its ends; eps is the touching tolerance.
template <typename S> inline Int SignOf(S x) { return (x > 0) - (x < 0); }

template <typename V, typename S> Bool CutsByDist(const V &p0, const V &p1, S da, S db, S eps, V *contact) {
  if (SignOf(da) == SignOf(db)) {
    if (Abs(da) > eps && Abs(db) > eps) return false;  // both ends clearly on one side
    if (contact) *contact = Abs(da) <= eps ? p0 : p1;
    return true;
  }
  if (contact) *contact = PointOnEdgeCut(p0, p1, da, db);
  return true;
}

// Point against segment: the closest feature and the two points whose distance is the answer.
// For the inside the point is projected onto the plane through p0 across the segment, which
// leaves its distance from the line.
template <typename V> struct PointPair {
  V a, b;
};
template <typename V> PointPair<V> ClosestOnEdge(const V &p, const V &p0, const V &p1, Int *code) {
  V d = p1 - p0;
  if (!(Dot(p - p0, d) > 0)) {  // a NaN counts as before p0
    if (code) *code = CLOSEST_P0;
    return {p, p0};
  }
  if (Dot(p - p1, d) >= 0) {
    if (code) *code = CLOSEST_P1;
    return {p, p1};
  }
  if (code) *code = CLOSEST_EDGE;
  V n = d;
  n.normalize();
  return {PointOnPlane(p, p0, n), p0};
}

// The edge-plane normal of edge a->b of a triangle with normal n points out of the triangle.
inline Bool OutsideEdge(const Vec &p, const Vec &a, const Vec &b, const Vec &n) {
  return Dot(p - a, Cross(n, a - b)) > 0;
}

// A 2D edge test of the containment tests: the signed distance of p from the edge direction
// a - b, measured from ref and flipped for a counter-clockwise winding.
inline Flt EdgeSide(const Vec2 &p, const Vec2 &ref, const Vec2 &a, const Vec2 &b, Bool flip) {
  Flt s = Dot(p - ref, Perp(a - b));
  return flip ? -s : s;
}
inline Flt EdgeSideN(const Vec2 &p, const Vec2 &ref, const Vec2 &a, const Vec2 &b, Bool flip) {
  Vec2 d = a - b;
  d.normalize();
  Flt s = Dot(p - ref, Perp(d));
  return flip ? -s : s;
}
// How far p lies beyond corner c along its outward bisector; in and out are the directions of
// the edges arriving at and leaving the corner.
inline Flt BeyondCorner(const Vec2 &p, const Vec2 &c, Vec2 in, Vec2 out) {
  in.normalize();
  out.normalize();
  Vec2 bisector = in - out;
  bisector.normalize();
  return Dot(p - c, bisector);
}

inline Vec LineDir(const Vec &from, const Vec &to) {
  Vec d = to - from;
  d.normalize();
  return d;
}
inline Vec2 LineDir(const Vec2 &from, const Vec2 &to) {
  Vec2 d = to - from;
  d.normalize();
  return d;
}
}  // namespace

Vec CrossCopy(const Vec &a, const Vec &b) { return Cross(a, b); }

// Planes and segments.
Bool Cuts(const Edge &edge, const Plane &plane, Vec *contact) {
  Flt da = DistPointPlane(edge.p0, plane.pos, plane.normal);
  Flt db = DistPointPlane(edge.p1, plane.pos, plane.normal);
  return CutsByDist(edge.p0, edge.p1, da, db, Eps, contact);
}

Bool Cuts(const EdgeD &edge, const PlaneM &plane, VecD *contact) {
  Dbl da = DistPointPlane(edge.p0, plane.pos, plane.normal);
  Dbl db = DistPointPlane(edge.p1, plane.pos, plane.normal);
  return CutsByDist(edge.p0, edge.p1, da, db, EpsD, contact);
}

Flt Dist2PointEdge(const Vec &p, const Vec &p0, const Vec &p1, Int *code) {
  PointPair<Vec> s = ClosestOnEdge(p, p0, p1, code);
  return Dist2(s.a, s.b);
}

Flt DistPointEdge(const Vec &p, const Vec &p0, const Vec &p1, Int *code) {
  PointPair<Vec> s = ClosestOnEdge(p, p0, p1, code);
  return Dist(s.a, s.b);
}

Dbl DistPointEdge(const VecD &p, const VecD &p0, const VecD &p1, Int *code) {
  PointPair<VecD> s = ClosestOnEdge(p, p0, p1, code);
  return Dist(s.a, s.b);
}

Flt DistPointEdge(const Vec2 &p, const Vec2 &p0, const Vec2 &p1, Int *code) {
  Vec2 d = p1 - p0;
  if (!(Dot(p - p0, d) > 0)) {
    if (code) *code = CLOSEST_P0;
    return Dist(p, p0);
  }
  if (Dot(p - p1, d) >= 0) {
    if (code) *code = CLOSEST_P1;
    return Dist(p, p1);
  }
  if (code) *code = CLOSEST_EDGE;
  d.normalize();
  return Abs(Dot(p - p0, Perp(d)));
}

Flt DistPointLine(const Vec &p, const Vec &q, const Vec &dir) { return Dist(PointOnPlane(p, q, dir), q); }

Flt Dist2EdgeEdge(const Edge &a, const Edge &b) {
  Vec da = LineDir(a.p0, a.p1), db = LineDir(b.p0, b.p1);
  Vec v = Cross(da, db);
  if (v.normalize() != 0) {
    // The closest points of the two lines, each where its line meets the plane that holds the
    // other line and the common perpendicular.
    Vec qa = PointOnPlaneRay(a.p0, b.p0, CrossN(v, db), da);
    Vec qb = PointOnPlaneRay(b.p0, a.p0, CrossN(v, da), db);
    if (Dot(qa - a.p0, da) >= 0 && Dot(qa - a.p1, da) <= 0 && Dot(qb - b.p0, db) >= 0 && Dot(qb - b.p1, db) <= 0)
      return Dist2(qa, qb);
  }
  Flt d = Dist2PointEdge(b.p1, a.p0, a.p1);
  d = Min(d, Dist2PointEdge(b.p0, a.p0, a.p1));
  d = Min(d, Dist2PointEdge(a.p1, b.p0, b.p1));
  return Min(d, Dist2PointEdge(a.p0, b.p0, b.p1));
}

// Validity.
Bool Tri2::valid(Flt eps) const {
  return eps < DistPointLine(p0, p1, LineDir(p1, p2)) && eps < DistPointLine(p1, p2, LineDir(p2, p0)) &&
         eps < DistPointLine(p2, p0, LineDir(p0, p1));
}

Bool Tri2::insideStrict(const Vec2 &p, Flt eps) const {
  Flt area2 = Cross(p1 - p0, p2 - p0);
  if (area2 == 0) return false;
  Flt sign = area2 > 0 ? 1.0f : -1.0f;
  // Signed distances to the sides, positive inside.
  auto inside = [&](const Vec2 &a, const Vec2 &b) {
    Vec2 d = b - a;
    Flt len = d.length();
    return len > 0 && sign * Cross(d, p - a) > eps * len;
  };
  return inside(p0, p1) && inside(p1, p2) && inside(p2, p0);
}

Bool Tri::valid(Flt eps) const {
  return eps < DistPointLine(p0, p1, LineDir(p1, p2)) && eps < DistPointLine(p1, p2, LineDir(p2, p0)) &&
         eps < DistPointLine(p2, p0, LineDir(p0, p1));
}

// Solved in the coordinate plane that drops the normal's largest component.
Vec Tri::barycentric(const Vec &point, Bool inPlane) const {
  Vec p = point;
  if (!inPlane) p -= n * Dot(p - p0, n);
  const Vec a = p0 - p2, b = p1 - p2, r = p - p2;
  const Flt ax = Abs(n.x), ay = Abs(n.y), az = Abs(n.z);
  Vec2 u, v, w;
  if (ax >= ay && ax >= az) u = Vec2(a.y, a.z), v = Vec2(b.y, b.z), w = Vec2(r.y, r.z);
  else if (ay >= az) u = Vec2(a.x, a.z), v = Vec2(b.x, b.z), w = Vec2(r.x, r.z);
  else u = Vec2(a.x, a.y), v = Vec2(b.x, b.y), w = Vec2(r.x, r.y);
  const Flt det = u.x * v.y - u.y * v.x;
  if (det == 0) return Vec(0, 0, 1);
  const Flt w0 = (w.x * v.y - w.y * v.x) / det, w1 = (u.x * w.y - u.y * w.x) / det;
  return Vec(w0, w1, 1 - w0 - w1);
}

Bool Quad::valid(Flt eps) const {
  return eps < DistPointLine(p0, p1, LineDir(p1, p3)) && eps < DistPointLine(p1, p2, LineDir(p2, p0)) &&
         eps < DistPointLine(p2, p3, LineDir(p3, p1)) && eps < DistPointLine(p3, p0, LineDir(p0, p2));
}

// Containment.
Bool Cuts(const Vec2 &p, const Tri2 &tri) {
  Bool flip = Cross(tri.p1 - tri.p0, tri.p2 - tri.p0) >= 0;
  if (EdgeSide(p, tri.p1, tri.p0, tri.p1, flip) > 0) return false;
  if (EdgeSide(p, tri.p1, tri.p1, tri.p2, flip) > 0) return false;
  return !(EdgeSide(p, tri.p2, tri.p2, tri.p0, flip) > 0);
}

Bool Cuts(const Vec2 &p, const Quad2 &quad) {
  Bool flip = Cross(quad.p1 - quad.p0, quad.p3 - quad.p0) >= 0;
  if (EdgeSide(p, quad.p1, quad.p0, quad.p1, flip) > 0) return false;
  if (EdgeSide(p, quad.p2, quad.p1, quad.p2, flip) > 0) return false;
  if (EdgeSide(p, quad.p3, quad.p2, quad.p3, flip) > 0) return false;
  return !(EdgeSide(p, quad.p0, quad.p3, quad.p0, flip) > 0);
}

Bool CutsEps(const Vec2 &p, const Tri2 &tri) {
  Bool flip = Cross(tri.p1 - tri.p0, tri.p2 - tri.p0) >= 0;
  if (EdgeSideN(p, tri.p1, tri.p0, tri.p1, flip) > Eps) return false;
  if (EdgeSideN(p, tri.p1, tri.p1, tri.p2, flip) > Eps) return false;
  if (EdgeSideN(p, tri.p2, tri.p2, tri.p0, flip) > Eps) return false;
  // The widened edges would reach past the corners; the bisectors cut them off there.
  if (BeyondCorner(p, tri.p0, tri.p0 - tri.p1, tri.p2 - tri.p0) > Eps) return false;
  if (BeyondCorner(p, tri.p1, tri.p1 - tri.p2, tri.p0 - tri.p1) > Eps) return false;
  return !(BeyondCorner(p, tri.p2, tri.p2 - tri.p0, tri.p1 - tri.p2) > Eps);
}

Bool Cuts(const Vec &p, const Tri &tri) {
  return !OutsideEdge(p, tri.p0, tri.p1, tri.n) && !OutsideEdge(p, tri.p1, tri.p2, tri.n) &&
         !OutsideEdge(p, tri.p2, tri.p0, tri.n);
}

Bool Cuts(const Vec &p, const Tri &tri, const Vec (&edge_normals)[3]) {
  return !(Dot(p - tri.p0, edge_normals[0]) > 0) && !(Dot(p - tri.p1, edge_normals[1]) > 0) &&
         !(Dot(p - tri.p2, edge_normals[2]) > 0);
}

// Weights.
Vec TriBlend(const Vec2 &p, const Tri2 &tri) {
  Vec2 a = tri.p0 - tri.p2, b = tri.p1 - tri.p2, c = p - tri.p2;
  Flt u, v;
  if (Solve2x2(a.x, a.y, b.x, b.y, c.x, c.y, u, v) != 1) return Vec(0, 0, 1);
  return Vec(u, v, 1 - u - v);
}

Vec TriBlend(const Vec &p, const Tri &tri, Bool on_plane) {
  Vec q = on_plane ? p : PointOnPlane(p, tri.p0, tri.n);
  Vec e = static_cast<Box>(tri).size();
  // Solve in the two axes along which the triangle is widest.
  auto xy = [](const Vec &v) { return Vec2(v.x, v.y); };
  auto yz = [](const Vec &v) { return Vec2(v.y, v.z); };
  auto xz = [](const Vec &v) { return Vec2(v.x, v.z); };
  if (e.z <= e.x && e.z <= e.y) return TriBlend(xy(q), Tri2(xy(tri.p0), xy(tri.p1), xy(tri.p2)));
  if (e.x < e.y || e.z < e.y) return TriBlend(yz(q), Tri2(yz(tri.p0), yz(tri.p1), yz(tri.p2)));
  return TriBlend(xz(q), Tri2(xz(tri.p0), xz(tri.p1), xz(tri.p2)));
}

// Distances to triangles.
Flt Dist2PointTri(const Vec &p, const Tri &tri, Int *code) {
  // Corner and edge codes of the segment results, per edge.
  static constexpr Int kCodes[3][3] = {{CLOSEST_P0, CLOSEST_P1, CLOSEST_EDGE},
                                       {CLOSEST_P1, CLOSEST_P2, CLOSEST_EDGE12},
                                       {CLOSEST_P2, CLOSEST_P0, CLOSEST_EDGE20}};
  const Vec *corner[4] = {&tri.p0, &tri.p1, &tri.p2, &tri.p0};
  Flt best = std::numeric_limits<Flt>::quiet_NaN();
  Int best_code = 0;
  Bool outside = false;
  for (Int i = 0; i < 3; ++i) {
    const Vec &a = *corner[i], &b = *corner[i + 1];
    if (!OutsideEdge(p, a, b, tri.n)) continue;
    outside = true;
    Int c;
    Flt d = Dist2PointEdge(p, a, b, &c);
    if (d < best || IsNaN(best)) {
      best = d;
      best_code = kCodes[i][c == CLOSEST_P0 ? 0 : (c == CLOSEST_P1 ? 1 : 2)];
    }
  }
  if (outside) {
    if (code) *code = best_code;
    return best;
  }
  if (code) *code = CLOSEST_FACE;
  return Sqr(Dot(p - tri.p0, tri.n));
}

Flt Dist2EdgeTri(const Edge &edge, const Tri &tri) {
  Vec contact;
  if (Cuts(edge, Plane(tri.p0, tri.n), &contact) && Cuts(contact, tri)) return 0;
  Flt d = Dist2PointTri(edge.p1, tri);
  d = Min(d, Dist2PointTri(edge.p0, tri));
  d = Min(d, Dist2EdgeEdge(edge, Edge(tri.p2, tri.p0)));
  d = Min(d, Dist2EdgeEdge(edge, Edge(tri.p1, tri.p2)));
  return Min(d, Dist2EdgeEdge(edge, Edge(tri.p0, tri.p1)));
}

Flt DistTriTri(const Tri &a, const Tri &b) {
  Flt d = Dist2EdgeTri(Edge(a.p0, a.p1), b);
  d = Min(d, Dist2EdgeTri(Edge(a.p1, a.p2), b));
  d = Min(d, Dist2EdgeTri(Edge(a.p2, a.p0), b));
  d = Min(d, Dist2EdgeTri(Edge(b.p0, b.p1), a));
  d = Min(d, Dist2EdgeTri(Edge(b.p1, b.p2), a));
  d = Min(d, Dist2EdgeTri(Edge(b.p2, b.p0), a));
  return SqrtS(d);
}

Dbl Dist(const VecD &p, const ConeM &cone) {
  VecD up(cone.up);
  Dbl e = DistPointPlane(p, cone.pos, cone.up);
  VecD w = p - (cone.pos + up * e);  // the radial offset
  Dbl rho = w.length();
  if (e > 0) {
    if (e >= cone.h) {
      if (rho <= cone.r_high) return e - cone.h;  // above the top cap
    } else {
      Flt r = cone.h > 0 ? cone.r_low + Flt(e / cone.h) * (cone.r_high - cone.r_low) : Max(cone.r_low, cone.r_high);
      if (rho <= r) return 0;
    }
  } else if (rho <= cone.r_low) {
    return -e;  // below the base
  }
  // The side: the nearest slant line is the one in the half plane of the point. A point on the
  // axis (reached only with a negative radius) takes any radial direction.
  if (!(rho > 0)) {
    w = VecD(PerpN(cone.up));
    rho = 1;
  }
  VecD lo = cone.pos + w * (cone.r_low / rho), hi = cone.pos + up * Dbl(cone.h) + w * (cone.r_high / rho);
  return DistPointEdge(p, lo, hi);
}
}  // namespace Ko
