// Removing elements in place: the kept ones go into a temporary mesh base, which then exchanges
// the affected groups (or the whole record) with this one.
#include "engine/core/memc.h"
#include "engine/graphics/mesh_arrays.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"

namespace Ko {
using namespace MeshArrays;

namespace {
using Mask = Memt<Bool, 65536>;
using Remap = Memt<Int, 4096>;

template <typename G> void KeepGroup(MeshBase &mesh, G &group, G &temp_group, const MemPtr<Bool> &mask) {
  Int n = KeptCount(mask, group.num);
  if (n == group.num) return;
  mesh.exclude(ADJ_ALL);
  temp_group.num = n;
  Include(temp_group, mesh.flag());
  CopyMasked(temp_group, group, mask, group.num);
  std::swap(group, temp_group);
}

// Rewrites n vectors of k indices each through the remap table.
void RemapIndices(const Remap &remap, Int *values, Long n) {
  Int count = remap.count();
  const Int *r = remap.data();
  for (Long i = 0; i < n; ++i) values[i] = UInt(values[i]) < UInt(count) ? r[values[i]] : -1;
}
}  // namespace

MeshBase &MeshBase::keepEdges(const MemPtr<Bool> &mask) {
  MeshBase temp;
  KeepGroup(*this, edge, temp.edge, mask);
  return *this;
}
MeshBase &MeshBase::keepTris(const MemPtr<Bool> &mask) {
  MeshBase temp;
  KeepGroup(*this, tri, temp.tri, mask);
  return *this;
}
MeshBase &MeshBase::keepQuads(const MemPtr<Bool> &mask) {
  MeshBase temp;
  KeepGroup(*this, quad, temp.quad, mask);
  return *this;
}

MeshBase &MeshBase::keepVtxs(const MemPtr<Bool> &mask) {
  exclude(ADJ_ALL);
  Remap remap;
  SetRemap(remap, mask, vtx.num);
  MeshComponent f = flag();
  MeshBase temp;
  temp.vtx.num = KeptCount(mask, vtx.num);
  Include(temp.vtx, f & ~VTX_DUP);
  CopyMasked(temp.vtx, vtx, mask, vtx.num);

  // An element survives when all its corners do.
  Mask keep;
  auto keep_elms = [&](auto &src, auto &dst, Int corners) {
    using V = std::remove_reference_t<decltype(*src.ind)>;
    keep.setNum(src.num);
    for (Int i = 0; i < src.num; ++i) {
      const Int *c = reinterpret_cast<const Int *>(&src.ind[i]);
      Bool k = true;
      for (Int j = 0; j < corners; ++j) k &= IsTrue(mask, c[j]);
      keep[i] = k;
    }
    dst.num = KeptCount(keep, src.num);
    Include(dst, f);
    CopyMasked(dst, src, keep, src.num);
    if (dst.ind) RemapIndices(remap, reinterpret_cast<Int *>(dst.ind), Long(dst.num) * Long(sizeof(V) / 4));
  };
  keep_elms(edge, temp.edge, 2);
  keep_elms(tri, temp.tri, 3);
  keep_elms(quad, temp.quad, 4);
  swap(temp);
  return *this;
}

Bool MeshBase::removeUnusedVtxs(Bool keepEdgeVtxs) {
  Mask used;
  used.setNumZero(vtx.num);
  auto mark = [&](const Int *c, Long n) {
    for (Long i = 0; i < n; ++i)
      if (UInt(c[i]) < UInt(vtx.num)) used[c[i]] = true;
  };
  if (keepEdgeVtxs && edge.ind) mark(&edge.ind[0].x, Long(edge.num) * 2);
  if (tri.ind) mark(&tri.ind[0].x, Long(tri.num) * 3);
  if (quad.ind) mark(&quad.ind[0].x, Long(quad.num) * 4);
  Int n = KeptCount(used, vtx.num);
  if (n == vtx.num) return false;

  // Removing vertices drops the adjacency; without edge vertices kept, the edges go too, since
  // they may end at removed vertices.
  exclude(ADJ_ALL);
  if (!keepEdgeVtxs) exclude(EDGE_ALL);
  MeshBase temp;
  temp.vtx.num = n;
  Include(temp.vtx, flag() & ~VTX_DUP);
  CopyMasked(temp.vtx, vtx, used, vtx.num);

  Remap remap;
  SetRemap(remap, used, vtx.num);
  if (edge.ind) RemapIndices(remap, &edge.ind[0].x, Long(edge.num) * 2);
  if (tri.ind) RemapIndices(remap, &tri.ind[0].x, Long(tri.num) * 3);
  if (quad.ind) RemapIndices(remap, &quad.ind[0].x, Long(quad.num) * 4);
  std::swap(vtx, temp.vtx);
  return true;
}

MeshBase &MeshBase::removeDoubleEdges() {
  if (!edge.flag) return *this;
  Mask keep;
  keep.setNum(edge.num);
  for (Int i = 0; i < edge.num; ++i) keep[i] = (edge.flag[i] & 3) != 3;
  MeshBase temp;
  KeepGroup(*this, edge, temp.edge, keep);
  removeUnusedVtxs(true);
  return *this;
}

MeshBase &MeshBase::removeDegenerateFaces(Flt tolerance) {
  if (!vtx.pos) return *this;
  const Vec *p = vtx.pos;
  auto valid = [&](Int a, Int b, Int c) { return Tri(p[a], p[b], p[c], Vec()).valid(tolerance); };

  Mask keep_tri, keep_quad;
  keep_tri.setNum(tri.num);
  Int kept_tris = 0;
  for (Int i = tri.num - 1; i >= 0; --i) {
    const VecI &t = tri.ind[i];
    Bool k = t.x != t.y && t.y != t.z && t.z != t.x && valid(t.x, t.y, t.z);
    keep_tri[i] = k;
    kept_tris += k;
  }

  // A bad quad keeps what it can of its area as triangles, remembered with their quad.
  struct Made {
    VecI ind;
    Int quad;
  };
  Memc<Made> made;
  keep_quad.setNum(quad.num);
  Int kept_quads = 0;
  for (Int i = quad.num - 1; i >= 0; --i) {
    const VecI4 &q = quad.ind[i];
    if (Quad(p[q.x], p[q.y], p[q.z], p[q.w], Vec()).valid(tolerance)) {
      keep_quad[i] = true;
      ++kept_quads;
      continue;
    }
    keep_quad[i] = false;
    auto add = [&](Int a, Int b, Int c) { made.add(Made{VecI(a, b, c), i}); };
    if (valid(q.x, q.y, q.w)) {
      add(q.x, q.y, q.w);
      if (valid(q.y, q.z, q.w)) add(q.y, q.z, q.w);
    } else if (valid(q.x, q.y, q.z)) {
      add(q.x, q.y, q.z);
      if (valid(q.z, q.w, q.x)) add(q.z, q.w, q.x);
    } else if (valid(q.y, q.z, q.w)) {
      add(q.y, q.z, q.w);
    } else if (valid(q.z, q.w, q.x)) {
      add(q.z, q.w, q.x);
    }
  }
  if (kept_tris == tri.num && kept_quads == quad.num) return *this;

  exclude(ADJ_ALL);
  MeshComponent f = flag();
  if (made.count()) {
    if (f & QUAD_FLAG) f |= TRI_FLAG;
    if (f & QUAD_ID) f |= TRI_ID;
    if (f & QUAD_NRM) f |= TRI_NRM;
  }
  MeshBase temp;
  temp.tri.num = kept_tris + made.count();
  temp.quad.num = kept_quads;
  Include(temp.tri, f | TRI_IND);
  Include(temp.quad, f | QUAD_IND);
  CopyMasked(temp.tri, tri, keep_tri, tri.num);
  CopyMasked(temp.quad, quad, keep_quad, quad.num);

  MeshBase::Tris &t = temp.tri;
  // Components the kept triangles did not have.
  for (Int i = 0; i < kept_tris; ++i) {
    if (t.flag && !tri.flag) t.flag[i] = 0;
    if (t.id && !tri.id) t.id[i] = 0;
    if (t.nrm && !tri.nrm) t.nrm[i] = GetNormal(p[t.ind[i].x], p[t.ind[i].y], p[t.ind[i].z]);
  }
  for (Int k = 0; k < made.count(); ++k) {
    Int i = kept_tris + k;
    const Made &m = made[k];
    t.ind[i] = m.ind;
    if (t.flag) t.flag[i] = quad.flag ? quad.flag[m.quad] : 0;
    if (t.id) t.id[i] = quad.id ? quad.id[m.quad] : 0;
    if (t.nrm) t.nrm[i] = quad.nrm ? quad.nrm[m.quad] : GetNormal(p[m.ind.x], p[m.ind.y], p[m.ind.z]);
  }
  std::swap(tri, temp.tri);
  std::swap(quad, temp.quad);
  return *this;
}
}  // namespace Ko
