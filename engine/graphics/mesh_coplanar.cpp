// Neighbouring faces in one plane become one face wherever a shared corner lies on the outline
// of their union. One pass per face kind; the adjacency is kept up to date as faces merge, so
// chains of collinear corners collapse within the pass.
#include "engine/core/memc.h"
#include "engine/graphics/mesh_arrays.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"

namespace Ko {
// Works by letting one face swallow its neighbours: first triangles take in triangles, then quads
// take in triangles and quads. Both passes read the neighbours and normals built at the start,
// rewrite the surviving face's corners and links in place, and clear the swallowed face's entry in
// tri_alive or quad_alive. The arrays are compacted only at the end, so face references stay
// usable throughout. A negative reference is a quad with its index in the low 31 bits, except -1,
// which means no face and has to be ruled out first.
MeshBase &MeshBase::mergeCoplanarFaces(Flt faceLimit, Flt vtxLimit, Bool outlineOnly, Flt maxLength) {
  // Faces without positions have no planes to compare.
  if (!vtx.pos || (tri.num > 0 && !tri.ind) || (quad.num > 0 && !quad.ind)) return *this;
  setAdjacencies(true, false);
  setFaceNormals();
  // The passes keep only the face-to-face links up to date, so these others would go stale with
  // the first merge.
  exclude(EDGE_ADJ_FACE | TRI_ADJ_EDGE | QUAD_ADJ_EDGE);
  const Bool attr = vtx.tex0 || vtx.tex1 || vtx.tex2 || vtx.material || vtx.color;
  // A dot product of unit normals cannot go below -1, so a limit of -1 or less switches this test
  // off, as a negative maxLength does for lengths.
  const Bool vtx_test = vtxLimit > -1 && vtx.nrm;
  const Bool length_test = maxLength >= 0;
  const Flt length2 = maxLength * maxLength;
  const Vec *p = vtx.pos;
  auto too_long = [&](Int a, Int b) { return length_test && Dist2(p[a], p[b]) > length2; };
  auto on_segment = [&](Int s, Int a, Int b) { return DistPointEdge(p[s], p[a], p[b]) <= Eps; };
  auto nrm_ok = [&](Int a, Int b) { return Dot(vtx.nrm[a], vtx.nrm[b]) >= vtxLimit; };

  Memt<Bool, 65536> tri_alive, quad_alive;
  tri_alive.setNum(tri.num);
  quad_alive.setNum(quad.num);
  for (Int i = 0; i < tri.num; ++i) tri_alive[i] = true;
  for (Int i = 0; i < quad.num; ++i) quad_alive[i] = true;

  auto is_quad = [](Int ref) { return ref < 0; };
  auto index = [](Int ref) { return ref & 0x7FFFFFFF; };
  auto sides = [&](Int ref) { return is_quad(ref) ? 4 : 3; };
  auto corners = [&](Int ref) -> Int * { return is_quad(ref) ? &quad.ind[index(ref)].x : &tri.ind[ref].x; };
  auto adj = [&](Int ref) -> Int * { return is_quad(ref) ? &quad.adjFace[index(ref)].x : &tri.adjFace[ref].x; };
  auto normal = [&](Int ref) -> const Vec & { return is_quad(ref) ? quad.nrm[index(ref)] : tri.nrm[ref]; };
  // F's neighbours refer to `into` from now on.
  auto redirect = [&](Int F, Int into) {
    const Int *fa = adj(F);
    for (Int j = sides(F) - 1; j >= 0; --j) {
      const Int N = fa[j];
      if (N == -1 || N == F) continue;
      Int *na = adj(N);
      for (Int m = sides(N) - 1; m >= 0; --m)
        if (na[m] == F) na[m] = into;
    }
  };

  for (Int T = 0; T < tri.num; ++T) {
    if (!tri_alive[T]) continue;
    for (Int k = 2; k >= 0;) {
      Int *tc = corners(T), *ta = adj(T);
      const Int F = ta[k];
      Bool merged = false;
      if (F >= 0 && F != T && Dot(normal(F), normal(T)) >= faceLimit) {
        // Side k of T runs from X to S, and F holds it the other way round. With X (1,1), S (1,0),
        // A (0,0) and B (2,0), S lies on A-B, so (X, S, A) becomes (X, B, A).
        const Int X = tc[k], S = tc[(k + 1) % 3], A = tc[(k + 2) % 3];
        const Int *fc = corners(F), *fa = adj(F);
        Int i = 2;
        for (; i >= 0; --i)
          if (fa[i] == T && fc[(i + 1) % 3] == X && fc[i] == S) break;
        if (i >= 0) {
          const Int B = fc[(i + 2) % 3];
          // With outlineOnly both halves of the joined side A-B must be open, or a third face
          // would keep S as a corner in the middle of it.
          if ((!vtx_test || nrm_ok(B, A)) && (!outlineOnly || (ta[(k + 1) % 3] == -1 && fa[(i + 2) % 3] == -1)) &&
              on_segment(S, A, B) && !too_long(X, B) && !too_long(A, B) && !(attr && vtxAttrDiffers(S, A, B))) {
            tc[(k + 1) % 3] = B;
            const Int across = fa[(i + 1) % 3];
            redirect(F, T);
            // redirect has just turned this entry from F into T itself; it now gets the face
            // beyond X-B, the new side k.
            ta[k] = across;
            tri_alive[F] = false;
            merged = true;
          }
        }
      }
      // The merged face has new sides, so all are tried again. Each merge uses up a face, which
      // ends the loop.
      k = merged ? 2 : k - 1;
    }
  }

  for (Int q = 0; q < quad.num; ++q) {
    if (!quad_alive[q]) continue;
    const Int Q = QuadRef(q);
    for (Int k = 3; k >= 0;) {
      Int *qc = corners(Q), *qa = adj(Q);
      const Int F = qa[k];
      Bool merged = false;
      if (F != -1 && F != Q && Dot(normal(F), normal(Q)) >= faceLimit) {
        const Int n = sides(F);
        const Int Qa = qc[k], Qb = qc[(k + 1) % 4], Qc = qc[(k + 2) % 4], Qd = qc[(k + 3) % 4];
        Int *fc = corners(F);
        const Int *fa = adj(F);
        Int i = n - 1;
        for (; i >= 0; --i)
          if (fa[i] == Q && fc[(i + 1) % n] == Qa && fc[i] == Qb) break;
        if (i >= 0) {
          const Int Fc = fc[(i + 2) % n], Fd = n == 4 ? fc[(i + 3) % n] : -1;
          Bool ok = !vtx_test || (nrm_ok(Fc, Qc) && nrm_ok(Fc, Qd) && (n == 3 || (nrm_ok(Fd, Qc) && nrm_ok(Fd, Qd))));
          if (ok && outlineOnly)
            ok = qa[(k + 1) % 4] == -1 && qa[(k + 3) % 4] == -1 &&
                 (n == 3 || (fa[(i + 1) % n] == -1 && fa[(i + 3) % n] == -1));
          if (ok)
            ok = !too_long(Qc, Fc) && !too_long(Qd, Fc) && (n == 3 || (!too_long(Qc, Fd) && !too_long(Qd, Fd)));
          Int across = -1;
          if (ok && n == 4) {
            // F runs Qb, Qa, Fc, Fd, and both shared corners must vanish at once. Unit squares
            // sharing (1,0)-(1,1), with Fc (2,0) and Fd (2,1), give one quad two units wide.
            if (on_segment(Qa, Qd, Fc) && on_segment(Qb, Qc, Fd) &&
                !(attr && (vtxAttrDiffers(Qa, Qd, Fc) || vtxAttrDiffers(Qb, Qc, Fd)))) {
              qc[k] = Fc;
              qc[(k + 1) % 4] = Fd;
              across = fa[(i + 2) % n];
              merged = true;
            }
          } else if (ok) {
            const Vec &nq = normal(Q);
            // A triangle can replace only one shared corner. Qa goes if it lies on Qd-Fc, while
            // the plane through Qc-Qb keeps the new quad from bending inwards at Qb, which stays.
            // The other branch mirrors this.
            if (on_segment(Qa, Qd, Fc) && DistPointPlane(p[Fc], p[Qb], CrossN(nq, p[Qb] - p[Qc])) <= Eps) {
              if (!outlineOnly || fa[(i + 1) % n] == -1) {
                qc[k] = Fc;
                across = fa[(i + 2) % n];
                merged = true;
              }
            } else if (on_segment(Qb, Qc, Fc) && DistPointPlane(p[Fc], p[Qa], CrossN(nq, p[Qd] - p[Qa])) <= Eps &&
                       (!outlineOnly || fa[(i + 2) % n] == -1)) {
              qc[(k + 1) % 4] = Fc;
              across = fa[(i + 1) % n];
              merged = true;
            }
          }
          if (merged) {
            redirect(F, Q);
            qa[k] = across;
            if (is_quad(F)) quad_alive[index(F)] = false;
            else tri_alive[F] = false;
          }
        }
      }
      k = merged ? 3 : k - 1;
    }
  }

  // The remaining links and edges still describe the faces from before the merges.
  exclude(ADJ_ALL | EDGE_ALL);
  if (CountIs(tri_alive) != tri.num) keepTris(tri_alive);
  if (CountIs(quad_alive) != quad.num) keepQuads(quad_alive);
  removeUnusedVtxs(true);
  return *this;
}
}  // namespace Ko
