/*
 * Finds 2D convex hulls, clips polygons by a plane, and keeps rings of vertex numbers with their
 * corner angles and winding. The hull overloads share one template that sorts around a pivot, then
 * drops corners in a single pass. A Poly only refers to the caller's points, which must outlive
 * its use; once angles are computed, bridging and removing nodes keep them current.
 */
#include "engine/math/polygon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/memc.h"

namespace Ko {
namespace {
template <typename T> struct HullPoint {
  T u, v, key, dist;
};

// The hull in the precision T of points read as (u, v) by `uv`, written through `put`.
template <typename T, typename Out, typename P, typename UV>
void Hull(const MemPtr<Out> &out, const P *points, Int count, UV uv) {
  out.clear();
  if (!points || count <= 0) return;
  if (count == 1) {
    T u, v;
    uv(points[0], u, v);
    out.New() = Out(u, v);
    return;
  }
  using Rec = HullPoint<T>;
  Memt<Rec, 65536 / sizeof(Rec)> work;
  work.setNum(count);
  Rec *w = work.data();
  for (Int i = 0; i < count; ++i) uv(points[i], w[i].u, w[i].v);
  // The pivot: lowest u, then lowest v; of exact duplicates the last one.
  Int pivot = count - 1;
  for (Int i = count - 2; i >= 0; --i)
    if (w[i].u < w[pivot].u || (w[i].u == w[pivot].u && w[i].v < w[pivot].v)) pivot = i;
  const T pu = w[pivot].u, pv = w[pivot].v;
  // No point lies left of the pivot, so du is never negative and the slope alone orders the points
  // by angle. The pivot itself gets 1 / 0 = infinity and distance 0, which sorts it to the front.
  for (Int i = 0; i < count; ++i) {
    T du = w[i].u - pu, dv = w[i].v - pv;
    // The pivot and the points straight above it come first with an infinite slope.
    w[i].key = du != 0 || dv != 0 ? dv / du : 1 / du;
    w[i].dist = std::fabs(du) + std::fabs(dv);
  }
  // Steepest first, nearest first among equal slopes.
  std::sort(w, w + count, [](const Rec &a, const Rec &b) { return a.key > b.key || (a.key == b.key && a.dist < b.dist); });
  // The kept points stay in the work array's front, so the output is written once.
  Int n = 2;
  for (Int i = 2; i < count; ++i) {
    const Rec p = w[i];
    while (n > 1) {
      const Rec &a = w[n - 2], &b = w[n - 1];
      // b stays only on a strict turn; a straight run gives 0 and loses its middle point. The unit
      // square comes out as (0, 0), (0, 1), (1, 1), (1, 0).
      if ((a.v - p.v) * (b.u - p.u) - (b.v - p.v) * (a.u - p.u) > 0) break;
      --n;
    }
    w[n++] = p;
  }
  for (Int i = 0; i < n; ++i) out.New() = Out(w[i].u, w[i].v);
}
}  // namespace

void ConvexHull2D(const MemPtr<VecD2> &out, const VecD2 *points, Int count) {
  Hull<Dbl>(out, points, count, [](const VecD2 &p, Dbl &u, Dbl &v) { u = p.x, v = p.y; });
}

void ConvexHull2D(const MemPtr<Vec2> &out, const Vec *points, Int count) {
  Hull<Flt>(out, points, count, [](const Vec &p, Flt &u, Flt &v) { u = p.x, v = p.z; });
}

void ConvexHull2D(const MemPtr<VecD2> &out, const VecD *points, Int count) {
  Hull<Dbl>(out, points, count, [](const VecD &p, Dbl &u, Dbl &v) { u = p.x, v = p.z; });
}

// Keeps the side with negative distance, starting at the edge from the last point to the first.
// out is emptied before in is read, so the two must be different containers.
void ClipPoly(const MemPtr<VecD2> &in, const PlaneD2 &plane, const MemPtr<VecD2> &out) {
  out.clear();
  Int n = in.count();
  if (n <= 0) return;
  if (n == 1) {
    if (plane.distance(in[0]) < 0) out.New() = in[0];
    return;
  }
  VecD2 prev = in[n - 1];
  Dbl dp = plane.distance(prev);
  for (Int i = 0; i < n; ++i) {
    VecD2 cur = in[i];
    Dbl dc = plane.distance(cur);
    if (dp < 0) out.New() = prev;
    // The signs differ, so dp - dc is not 0: distances -1 and 3 cut a quarter of the way along. A
    // corner exactly on the plane counts as outside and is written only as such a cut.
    if ((dp < 0) != (dc < 0)) out.New() = prev + (cur - prev) * (dp / (dp - dc));
    prev = cur;
    dp = dc;
  }
}

Flt AngleXY(const Vec &a, const Vec &b, const Vec &c) { return AngleDelta(a.xy() - b.xy(), c.xy() - b.xy()); }

namespace {
// Into [0, 2pi).
Flt FullTurn(Flt angle) {
  // For -pi/2, t is -0.25 and its floor -1, which gives 3pi/2.
  Flt t = angle / Pi2;
  return Pi2 * (t - std::floor(t));
}
}  // namespace

Poly &Poly::create(const Vec *pts, Int polyId) {
  clear();
  points = pts;
  id = polyId;
  return *this;
}

Poly &Poly::clear() {
  nodes.clear();
  points = nullptr;
  id = 0;
  anglesValid = false;
  orientation = 0;
  return *this;
}

Poly &Poly::setAngles() {
  MemlNode *head = nodes.first();
  if (!head) return *this;
  // From the node after the head round to the head.
  for (MemlNode *n = next(head);; n = next(n)) {
    PolyNode &p = Data(n);
    p.angle = FullTurn(AngleXY(points[Data(prev(n)).vertex], points[p.vertex], points[Data(next(n)).vertex]));
    if (n == head) break;
  }
  anglesValid = true;
  return *this;
}

Bool Poly::reversed() {
  if (orientation) return orientation == 2;
  if (!nodes.count()) return false;
  if (!anglesValid) setAngles();
  Dbl sum = 0;
  Int count = 0;
  for (MemlNode *n = nodes.first(); n; n = n->next) {
    Flt a = Data(n).angle;
    if (a > Eps && a < 6.283155f) {
      sum += a;
      ++count;
    }
  }
  // The angles of a simple ring of n corners sum to (n - 2) pi or, seen from the other side, (n +
  // 2) pi, so n pi parts the two: a square gives 2pi or 6pi against 4pi. The answer is kept until
  // clear(), or until removeNode() empties the ring.
  orientation = sum > count * PiD ? 2 : 1;
  return orientation == 2;
}

// Joining A B C at B to X Y Z at Y gives A B Y Z X Y B C: n and m appear twice, as the two ends of
// the cut. Only vertex numbers are copied, so both rings must index the same points.
Poly &Poly::bridge(MemlNode *n, const Poly &other, const MemlNode *m) {
  Meml<PolyNode> merged;
  auto add = [&](const MemlNode *from) { merged.New().vertex = Meml<PolyNode>::Data(from).vertex; };
  for (MemlNode *p = nodes.first(); p; p = p->next) {
    add(p);
    if (p == n) break;
  }
  for (const MemlNode *p = m; p; p = p->next) add(p);
  for (const MemlNode *p = other.nodes.first(); p; p = p->next) {
    add(p);
    if (p == m) break;
  }
  for (const MemlNode *p = n; p; p = p->next) add(p);
  // The old nodes go away with merged, so n and other node pointers into this ring must not be
  // used afterwards.
  nodes.swap(merged);
  if (anglesValid || other.anglesValid) setAngles();
  return *this;
}

Poly &Poly::removeNode(MemlNode *node) {
  MemlNode *before = prev(node), *after = next(node);
  nodes.remove(node);
  if (!nodes.count()) {
    anglesValid = false;
    orientation = 0;
    return *this;
  }
  // Only the two neighbours have a changed corner, so the other angles stay valid.
  if (anglesValid) {
    PolyNode &b = Data(before), &a = Data(after);
    b.angle = FullTurn(AngleXY(points[Data(prev(before)).vertex], points[b.vertex], points[a.vertex]));
    a.angle = FullTurn(AngleXY(points[b.vertex], points[a.vertex], points[Data(next(after)).vertex]));
  }
  return *this;
}
}  // namespace Ko
