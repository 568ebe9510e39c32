// Splitting polygons by a plane and building mesh data from the pieces.
#include "engine/graphics/mesh_cut.h"

#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"

namespace Ko {
namespace {
struct Crossing {
  Flt from, to;  // distances of the edge's start and end
  Vec pos;
};

// Newell's normal of the polygon's positions (not normalised).
Vec NewellNormal(const Memc<MeshVtx> &poly) {
  Vec n;
  for (Int i = 0, c = poly.count(); i < c; ++i) {
    const Vec &p = poly[i].pos, &q = poly[(i + 1) % c].pos;
    n += Vec((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
  }
  return n;
}
}  // namespace

void SplitPoly(const Memc<MeshVtx> &poly, const Plane &plane, Memc<MeshVtx> &front, Memc<MeshVtx> &back,
               Memc<CutSegment> *segments) {
  front.clear();
  back.clear();
  const Int n = poly.count();
  if (!n) return;
  if (n == 1) {
    (DistPointPlane(poly[0].pos, plane.pos, plane.normal) >= 0 ? front : back).add(poly[0]);
    return;
  }
  Memt<Crossing, 16> crossings;
  const MeshVtx *prev = &poly[n - 1];
  Flt dp = DistPointPlane(prev->pos, plane.pos, plane.normal);
  for (Int i = 0; i < n; ++i) {
    const MeshVtx &cur = poly[i];
    Flt dc = DistPointPlane(cur.pos, plane.pos, plane.normal);
    MeshVtx x;
    Bool made = false;
    auto crossing = [&]() -> const MeshVtx & {
      if (!made) {
        x.lerp(*prev, cur, dp / (dp - dc));
        made = true;
      }
      return x;
    };
    if (dp < 0) {
      back.add(*prev);
      if (dc >= 0) back.add(crossing());
    } else if (dc < 0) {
      back.add(crossing());
    }
    if (dp > 0) {
      front.add(*prev);
      if (dc <= 0) front.add(crossing());
    } else if (dc > 0) {
      front.add(crossing());
    }
    if (segments && made) crossings.New() = Crossing{dp, dc, x.pos};
    prev = &cur;
    dp = dc;
  }
  if (!segments || !crossings.count()) return;

  // Along the cut line: the crossings start where the line leaves the polygon's last crossing.
  const Vec d = Cross(plane.normal, NewellNormal(poly));
  Int c = crossings.count();
  for (Int turns = 0; c >= 2 && turns < c && Dot(d, crossings[0].pos) < Dot(d, crossings[c - 1].pos); ++turns) {
    Crossing last = crossings[c - 1];
    for (Int j = c - 1; j > 0; --j) crossings[j] = crossings[j - 1];
    crossings[0] = last;
  }
  for (Int j = 0; j + 1 < c; ++j) {
    const Crossing &in = crossings[j], &out = crossings[j + 1];
    if (in.from <= 0 && in.to >= 0 && out.from >= 0 && out.to <= 0) segments->add(CutSegment{in.pos, out.pos});
  }
}

MeshBase &MeshBase::createPolys(const Memc<Memc<MeshVtx>> &polys, MeshBase &dest, MeshComponent flags,
                                Flt weldDistance) {
  Long v = 0, t = 0;
  for (const Memc<MeshVtx> &p : polys)
    if (p.count() >= 3) v += p.count(), t += p.count() - 2;
  dest.create(Int(v), 0, Int(t), 0, flags & MeshComponent(0xB80001FFu));
  dest.tri.num = 0;
  Int base = 0;
  for (const Memc<MeshVtx> &p : polys) {
    const Int c = p.count();
    if (c < 3) continue;
    for (Int i = 0; i < c; ++i) dest.setVtx(p[i], base + i);
    // A fan round the last corner: (k-2, k-1, k) first, (0, 1, k) last.
    const Int k = base + c - 1;
    for (Int i = c - 3; i >= 0; --i) dest.tri.ind[dest.tri.num++] = VecI(base + i, base + i + 1, k);
    base += c;
  }
  return dest.weldVtx(VTX_ALL, weldDistance, 0.99951172f, Eps);
}
}  // namespace Ko
