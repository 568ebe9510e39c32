// The convex hull of a point set, built incrementally: a tetrahedron of extreme points, then
// each point that lies outside removes the faces it sees and closes the hole with a fan.
#include <cfloat>

#include "engine/core/memc.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"

namespace Ko {
namespace {
struct HullFace {
  Int a, b, c;  // wound so that the normal points out
  Vec pos, normal;
};

// The faces form a closed surface in which each edge is used by two faces in opposite directions;
// add relies on this to find the border of a hole. horizon is scratch space, empty between calls.
struct ConvexHull {
  Memc<Vec> points;  // an added point keeps its index, also once later points enclose it
  Memc<HullFace> faces;
  Memc<VecI2> horizon;

  void addFace(Int a, Int b, Int c, const Vec &pos) {
    faces.add(HullFace{a, b, c, pos, GetNormal(points[a], points[b], points[c])});
  }
  // Greatest distance of p in front of a face plane, 0 for a point inside or on the hull.
  Flt height(const Vec &p) const {
    Flt best = 0;
    for (Int f = faces.count() - 1; f >= 0; --f) best = Max(best, DistPointPlane(p, faces[f].pos, faces[f].normal));
    return best;
  }
  Bool outside(const Vec &p) const {
    for (Int f = faces.count() - 1; f >= 0; --f)
      if (DistPointPlane(p, faces[f].pos, faces[f].normal) > Eps) return true;
    return false;
  }

  void add(const Vec &p) {
    Int a = -1;
    // Walking down means that remove(f) can only move faces already tested.
    for (Int f = faces.count() - 1; f >= 0; --f) {
      const HullFace face = faces[f];
      if (!(DistPointPlane(p, face.pos, face.normal) > Eps)) continue;
      // The point is stored only once a face sees it, so an enclosed or duplicate point changes
      // nothing.
      if (a < 0) {
        a = points.count();
        points.add(p);
      }
      const Int corner[3] = {face.a, face.b, face.c};
      for (Int k = 0; k < 3; ++k) {
        const Int x = corner[k], y = corner[(k + 1) % 3];
        Int found = -1;
        // Edges are stored reversed. Removing face (0, 1, 2) stores (1, 0) for its edge 0 to 1; if
        // the neighbour with edge 1 to 0 goes too, it finds that entry and cancels it. What
        // remains borders exactly one removed face.
        for (Int h = 0; h < horizon.count(); ++h)
          if (horizon[h].x == x && horizon[h].y == y) {
            found = h;
            break;
          }
        if (found >= 0) horizon.remove(found);
        else horizon.add(VecI2(y, x));
      }
      faces.remove(f);
    }
    if (a < 0) return;
    for (Int h = horizon.count() - 1; h >= 0; --h) {
      // Undoes the reversal, so the new face runs along the edge in the removed face's direction
      // and its normal points out as well.
      const Int x = horizon[h].y, y = horizon[h].x;
      faces.add(HullFace{a, x, y, p, GetNormal(p, points[x], points[y])});
    }
    horizon.clear();
  }
};
}  // namespace

MeshBase &MeshBase::createConvex(const Vec *src, Int n, Int vtxLimit) {
  // Too few points or a null source leave the mesh empty.
  if (n <= 3 || !src) return del();
  Vec sum;
  for (Int i = 0; i < n; ++i) sum += src[i];
  const Vec c = sum * (1 / Flt(n));

  // The point farthest along each of the eight diagonal directions; ties keep the highest index.
  Int best[8];
  Flt best_value[8];
  for (Int k = 0; k < 8; ++k) best[k] = -1, best_value[k] = -FLT_MAX;
  for (Int i = n - 1; i >= 0; --i) {
    const Vec d = src[i] - c;
    for (Int k = 0; k < 8; ++k) {
      // The bits of k flip the signs of x, y and z: k = 5 measures -x + y - z, so d = (1, 2, 3)
      // gives -2.
      const Flt v = (k & 4 ? -d.x : d.x) + (k & 2 ? -d.y : d.y) + (k & 1 ? -d.z : d.z);
      if (best[k] < 0 || v > best_value[k]) best[k] = i, best_value[k] = v;
    }
  }
  Int extreme[8], extremes = 0;
  for (Int k = 0; k < 8; ++k) {
    Bool seen = false;
    for (Int j = 0; j < extremes; ++j) seen |= extreme[j] == best[k];
    if (!seen) extreme[extremes++] = best[k];
  }

  ConvexHull hull;
  // One point may win several directions. With fewer than four distinct winners no hull is started
  // and the result is an empty mesh.
  if (extremes >= 4) {
    const Tri base(src[extreme[0]], src[extreme[1]], src[extreme[2]]);
    Int chosen = 3;
    Flt s = DistPointPlane(src[extreme[3]], base.p0, base.n);
    for (Int j = 4; j < extremes; ++j) {
      const Flt d = DistPointPlane(src[extreme[j]], base.p0, base.n);
      if (Abs(d) > Abs(s)) chosen = j, s = d;
    }
    Int fourth = extreme[chosen];
    if (!(s > Eps))
      for (Int i = n - 1; i >= 0; --i) {
        const Flt d = DistPointPlane(src[i], base.p0, base.n);
        if (Abs(d) > Abs(s)) fourth = i, s = d;
      }
    // Into slot 3: swapped with its own slot when it is an extreme, else replacing slot 3's point.
    for (Int j = 4; j < extremes; ++j)
      if (extreme[j] == fourth) extreme[j] = extreme[3];
    extreme[3] = fourth;

    const Int order_pos[4] = {2, 1, 0, 3}, order_neg[4] = {0, 1, 2, 3};
    // The first face must look away from the fourth point: when that point lies in front of the
    // base triangle (s > 0), the triangle's corners are taken in reverse.
    const Int *order = s > 0 ? order_pos : order_neg;
    for (Int k = 0; k < 4; ++k) hull.points.add(src[extreme[order[k]]]);
    hull.addFace(0, 1, 2, hull.points[0]);
    hull.addFace(1, 0, 3, hull.points[1]);
    hull.addFace(2, 1, 3, hull.points[2]);
    hull.addFace(0, 2, 3, hull.points[0]);
    for (Int j = 4; j < extremes; ++j) hull.add(src[extreme[j]]);
  }

  MeshBase t;
  if (hull.points.count()) {
    Memc<Vec> rest;
    for (Int i = n - 1; i >= 0; --i) {
      Bool is_extreme = false;
      for (Int j = 0; j < extremes; ++j) is_extreme |= extreme[j] == i;
      if (!is_extreme) rest.add(src[i]);
    }
    if (vtxLimit > 0) {
      // The farthest point goes in first, so a small limit still catches the main shape. The
      // extremes are in already and are not limited: up to eight vertices can result from a limit
      // of 4.
      while (rest.count() && hull.points.count() < vtxLimit) {
        Int kept = -1;
        Flt kept_height = 0;
        for (Int i = 0; i < rest.count();) {
          const Flt h = hull.height(rest[i]);
          // The hull only grows, so a point enclosed now can be dropped for good.
          if (!(h > Eps)) {
            rest.remove(i);  // the last point moves in and is examined next
            continue;
          }
          if (kept < 0 || h > kept_height) kept = i, kept_height = h;
          ++i;
        }
        if (kept < 0) break;
        hull.add(rest[kept]);
        rest.remove(kept);
      }
    } else {
      for (Int i = rest.count() - 1; i >= 0; --i)
        if (!hull.outside(rest[i])) rest.remove(i, true);
      for (Int i = rest.count() - 1; i >= 0; --i) hull.add(rest[i]);
    }
    // MESH_NONE still brings the BASE_ALWAYS arrays, which the two loops below fill. Points
    // enclosed later remain as vertices that no triangle uses, since face indices refer to their
    // slots.
    t.create(hull.points.count(), 0, hull.faces.count(), 0, MESH_NONE);
    for (Int i = 0; i < t.vtx.num; ++i) t.vtx.pos[i] = hull.points[i];
    for (Int i = 0; i < t.tri.num; ++i) t.tri.ind[i] = VecI(hull.faces[i].a, hull.faces[i].b, hull.faces[i].c);
  }
  // The old arrays live until this swap, so src may point into this mesh's own positions.
  swap(t);
  return *this;
}
}  // namespace Ko
