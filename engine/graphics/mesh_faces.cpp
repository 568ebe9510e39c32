// Quads split into triangle pairs, and neighbouring flat triangle pairs joined into convex quads.
// Vertices are never touched; the face arrays are rebuilt once in a temporary and swapped in.
#include "engine/core/memc.h"
#include "engine/graphics/mesh_arrays.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"

namespace Ko {
using namespace MeshArrays;

// Converts faces between quads and triangles while the vertices stay as they are. Splitting cuts a
// quad along its y–w corners, and joining puts the shared edge of two triangles at exactly those
// corners, so a joined pair splits again along the same edge. Both directions first decide what
// changes, count it, fill a temporary mesh of the exact size and swap its face arrays in.
// Adjacency is dropped on the way, because it refers to faces by number and the numbers change.
MeshBase &MeshBase::quadsToTris(Flt flatness) {
  if (quad.num <= 0 || flatness <= -1) return *this;
  if (tri.num > 0) {
    if (!tri.ind != !quad.ind) return *this;
    // Once merged, all triangles share one set of arrays, so the existing ones need normals before
    // flag() is read if the quads bring theirs.
    if (!tri.nrm && quad.nrm) setFaceNormals();
  }
  exclude(ADJ_ALL);
  const MeshComponent f = flag();
  MeshComponent tf = f & TRI_ALL;
  if (f & QUAD_NRM) tf |= TRI_NRM;
  if (f & QUAD_FLAG) tf |= TRI_FLAG;
  if (f & QUAD_ID) tf |= TRI_ID;
  if (f & QUAD_IND) tf |= TRI_IND;

  Memt<Bool, 65536> split;
  split.setNum(quad.num);
  // A dot product of unit normals can't exceed 1, so a flatness above 1 splits everything, as does
  // having no corners or positions to measure.
  const Bool all = flatness > 1 || !quad.ind || !vtx.pos;
  Int splits = 0;
  for (Int i = 0; i < quad.num; ++i) {
    Bool s = all;
    if (!s) {
      const VecI4 &q = quad.ind[i];
      const Vec *p = vtx.pos;
      // Written as a negated >= so that a NaN from a degenerate quad counts as bent and is split.
      s = !(Dot(GetNormal(p[q.y], p[q.z], p[q.w]), GetNormal(p[q.x], p[q.y], p[q.w])) >= flatness);
    }
    split[i] = s;
    splits += s;
  }

  MeshBase t;
  // With 10 triangles and 4 of 6 quads split, this gives 18 triangles and leaves 2 quads.
  t.tri.num = tri.num + 2 * splits;
  Include(t.tri, tf);
  CopyRange(t.tri, 0, tri, 0, tri.num);
  Int at = tri.num;
  for (Int i = 0; i < quad.num; ++i) {
    if (!split[i]) continue;
    for (Int h = 0; h < 2; ++h, ++at) {
      if (t.tri.ind) {
        const VecI4 &q = quad.ind[i];
        t.tri.ind[at] = h ? VecI(q.w, q.y, q.z) : VecI(q.x, q.y, q.w);
      }
      // Both halves inherit the quad's own normal, flag and id; what the quads lack is filled with
      // zero.
      if (t.tri.nrm) t.tri.nrm[at] = quad.nrm ? quad.nrm[i] : Vec();
      if (t.tri.flag) t.tri.flag[at] = quad.flag ? quad.flag[i] : 0;
      if (t.tri.id) t.tri.id[at] = quad.id ? quad.id[i] : 0;
    }
  }
  Memt<Bool, 65536> keep;
  keep.setNum(quad.num);
  for (Int i = 0; i < quad.num; ++i) keep[i] = !split[i];
  t.quad.num = quad.num - splits;
  Include(t.quad, f);
  CopyMasked(t.quad, quad, keep, quad.num);
  std::swap(tri, t.tri);
  std::swap(quad, t.quad);
  return *this;
}

MeshBase &MeshBase::trisToQuads(Flt flatness) {
  // Without positions or corners there is nothing to measure the pairs by.
  if (tri.num <= 0 || !tri.ind || !vtx.pos) return *this;
  setAdjacencies(true, false);
  setFaceNormals();
  const Vec *p = vtx.pos;
  struct Candidate {
    Int b, g;
    Flt length2;
  };
  Memc<Candidate> candidates;
  for (Int b = 0; b < tri.num; ++b) {
    const Int *cb = &tri.ind[b].x;
    for (Int s = 2; s >= 0; --s) {
      const Int g = (&tri.adjFace[b].x)[s];
      // g <= b skips the second sight of a pair, so each is judged from its lower-numbered
      // triangle.
      if (g < 0 || g <= b || !(Dot(tri.nrm[g], tri.nrm[b]) >= flatness)) continue;
      const Int A = cb[s], B = cb[(s + 1) % 3], Cb = cb[(s + 2) % 3];
      const Int *cg = &tri.ind[g].x;
      Int k = 2;
      for (; k >= 0; --k)
        if (cg[k] == B && cg[(k + 1) % 3] == A) break;
      if (k < 0) continue;
      const Int Cg = cg[(k + 2) % 3];
      // n is perpendicular to the other diagonal, Cb to Cg. The shared edge's ends must lie
      // strictly on opposite sides of it, otherwise the quad would be concave or have a straight
      // corner.
      const Vec n = Cross(tri.nrm[b], p[Cg] - p[Cb]);
      if (DistPointPlane(p[B], p[Cb], n) > Eps && DistPointPlane(p[A], p[Cb], n) < -Eps)
        candidates.add(Candidate{b, g, Dist2(p[A], p[B])});
    }
  }
  exclude(ADJ_ALL);
  // Longest shared edge first: in a grid of unit squares the diagonals (2) come before the sides
  // (1), so the squares are restored.
  candidates.sort([](const Candidate &x, const Candidate &y) -> Int { return (y.length2 > x.length2) - (y.length2 < x.length2); });

  Memt<Int, 16384> partner;
  partner.setNum(tri.num);
  for (Int i = 0; i < tri.num; ++i) partner[i] = -1;
  Int pairs = 0;
  for (const Candidate &c : candidates)
    if (partner[c.b] < 0 && partner[c.g] < 0) {
      partner[c.b] = c.g;
      partner[c.g] = c.b;
      ++pairs;
    }

  MeshBase t;
  t.tri.num = tri.num - 2 * pairs;
  t.quad.num = quad.num + pairs;
  // Only corners are carried over; face normals, flags and ids of triangles and quads are not.
  Include(t.tri, TRI_IND);
  Include(t.quad, quad.ind || pairs ? QUAD_IND : MESH_NONE);
  Int at = 0;
  for (Int i = 0; i < tri.num; ++i)
    if (partner[i] < 0) t.tri.ind[at++] = tri.ind[i];
  if (quad.ind) CopyMem(t.quad.ind, quad.ind, Long(quad.num) * Long(sizeof(VecI4)));
  at = quad.num;
  for (Int k = 0; k < tri.num; ++k) {
    const Int c = partner[k];
    // Skips unpaired triangles (-1) as well as the higher-numbered half of a pair, so each quad is
    // written once.
    if (c <= k) continue;
    const Int *ck = &tri.ind[k].x, *cc = &tri.ind[c].x;
    for (Int i = 2; i >= 0; --i) {
      const Int A = ck[i], B = ck[(i + 1) % 3];
      Int j = 2;
      for (; j >= 0; --j)
        if (cc[j] == B && cc[(j + 1) % 3] == A) break;
      if (j < 0) continue;
      // Triangles (0,1,2) and (0,2,3) meet with A = 2 and B = 0 and give (3,0,1,2), which keeps
      // their winding.
      t.quad.ind[at++] = VecI4(cc[(j + 2) % 3], B, ck[(i + 2) % 3], A);
      break;
    }
  }
  std::swap(tri, t.tri);
  std::swap(quad, t.quad);
  return *this;
}
}  // namespace Ko
