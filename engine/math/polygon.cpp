#include "engine/math/polygon.h"

#include <algorithm>
#include <cmath>

namespace Ko {
namespace {
struct HullPoint {
  VecD2 p;
  Dbl key, dist;
};
}  // namespace

void ConvexHull2D(const MemPtr<VecD2> &out, const VecD2 *points, Int count) {
  out.clear();
  if (!points || count <= 0) return;
  if (count == 1) {
    out.New() = points[0];
    return;
  }
  // The pivot: lowest x, then lowest y; of exact duplicates the last one.
  Int pivot = count - 1;
  for (Int i = count - 2; i >= 0; --i) {
    const VecD2 &p = points[i], &q = points[pivot];
    if (p.x < q.x || (p.x == q.x && p.y < q.y)) pivot = i;
  }
  const VecD2 origin = points[pivot];
  Memc<HullPoint> work;
  work.setNum(count);
  for (Int i = 0; i < count; ++i) {
    Dbl du = points[i].x - origin.x, dv = points[i].y - origin.y;
    // Points straight above the pivot, and the pivot itself, come first with an infinite slope.
    work[i] = HullPoint{points[i], du != 0 || dv != 0 ? dv / du : 1 / du, std::fabs(du) + std::fabs(dv)};
  }
  std::sort(work.data(), work.data() + count, [](const HullPoint &a, const HullPoint &b) {
    return a.key != b.key ? a.key > b.key : a.dist < b.dist;
  });
  out.New() = work[0].p;
  out.New() = work[1].p;
  for (Int i = 2; i < count; ++i) {
    const VecD2 &p = work[i].p;
    while (out.count() > 1) {
      const VecD2 &a = out[out.count() - 2], &b = out[out.count() - 1];
      if ((a.y - p.y) * (b.x - p.x) - (b.y - p.y) * (a.x - p.x) > 0) break;
      out.removeLast();
    }
    out.New() = p;
  }
}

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
    if ((dp < 0) != (dc < 0)) out.New() = prev + (cur - prev) * (dp / (dp - dc));
    prev = cur;
    dp = dc;
  }
}
}  // namespace Ko
