// One mesh base from several (a level's parts, with the part numbers as element ids), the copy of
// a selection of elements, and the split of a mesh base back into parts by id.
#include "engine/core/memc.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_arrays.h"

namespace Ko {
using namespace MeshArrays;

namespace {
// What merged meshes never carry: adjacency and duplicate links.
constexpr UInt kMergeKeep = 0xff3cf5ffu;
constexpr UInt kIds = EDGE_ID | TRI_ID | QUAD_ID;
constexpr UInt kInds = EDGE_IND | TRI_IND | QUAD_IND;
using Mask = Memt<Bool, 65536>;
using Remap = Memt<Int, 16384>;

Bool HasElements(const MeshBase &b) { return b.vtx.num > 0 || b.edge.num > 0 || b.tri.num > 0 || b.quad.num > 0; }
Bool RenderHasData(const MeshRender &r) { return r.vtxs() > 0 || r.ib.indNum > 0; }

// The 4-byte value a vertex takes for a component its source lacks.
UInt VertexDefault(MeshComponent bit) {
  if (bit == VTX_COLOR) return 0xFFFFFFFFu;
  if (bit == VTX_MATERIAL || bit == VTX_BONE_WEIGHT) return 0xFFu;  // bytes 255, 0, 0, 0
  return 0;
}

// src's elements appended at `at` to every array of dst; indices offset, ids set or copied.
template <typename G> void Append(G &dst, Int at, const G &src, Int offset, Bool setIds, Int id) {
  Int n = src.num;
  if (n <= 0) return;
  Each(dst, src, [&](MeshComponent bit, auto *&d, auto *s) {
    if (!d) return;
    using T = std::remove_reference_t<decltype(*d)>;
    T *out = d + at;
    if (bit & kIds) {
      Int *o = reinterpret_cast<Int *>(out);
      for (Int i = 0; i < n; ++i) o[i] = setIds ? id : s ? reinterpret_cast<const Int *>(s)[i] : 0;
      return;
    }
    if (!s) {
      UInt value = VertexDefault(bit);
      if (value && sizeof(T) == 4)
        for (Int i = 0; i < n; ++i) CopyMem(out + i, &value, 4);
      else
        ZeroMem(out, Long(n) * Long(sizeof(T)));
      return;
    }
    CopyMem(out, s, Long(n) * Long(sizeof(T)));
    if ((bit & kInds) && offset) {
      Int *o = reinterpret_cast<Int *>(out);
      for (Long i = 0, k = Long(n) * Long(sizeof(T) / 4); i < k; ++i) o[i] += offset;
    }
  });
}
}  // namespace

MeshBase &MeshBase::merge(MeshBase &dest, const MeshBase *const *sources, Int count, MeshComponent flags, Bool setIds) {
  if (!sources) count = 0;
  Long sums[4] = {};
  UInt present = 0;
  for (Int i = 0; i < count; ++i)
    if (const MeshBase *s = sources[i]) {
      sums[0] += s->vtx.num, sums[1] += s->edge.num, sums[2] += s->tri.num, sums[3] += s->quad.num;
      present |= s->flag();
    }
  MeshBase temp;
  temp.create(Int(sums[0]), Int(sums[1]), Int(sums[2]), Int(sums[3]),
              MeshComponent((UInt(flags) & present & kMergeKeep) | (setIds ? kIds : 0) | BASE_ALWAYS));
  Int v = 0, e = 0, t = 0, q = 0;
  for (Int p = 0; p < count; ++p) {
    const MeshBase *s = sources[p];
    if (!s) continue;
    Append(temp.vtx, v, s->vtx, 0, false, 0);
    Append(temp.edge, e, s->edge, v, setIds, p);
    Append(temp.tri, t, s->tri, v, setIds, p);
    Append(temp.quad, q, s->quad, v, setIds, p);
    v += Max(s->vtx.num, 0), e += Max(s->edge.num, 0), t += Max(s->tri.num, 0), q += Max(s->quad.num, 0);
  }
  dest.swap(temp);
  return dest;
}

MeshBase &MeshBase::merge(MeshBase &dest, const MeshBase *sources, Int count, MeshComponent flags, Bool setIds) {
  Memt<const MeshBase *, 128> list;
  for (Int i = 0; sources && i < count; ++i) list.New() = &sources[i];
  return merge(dest, list.data(), list.count(), flags, setIds);
}

MeshBase &MeshBase::add(const MeshBase &other, MeshComponent flags) {
  if (!HasElements(other)) return *this;
  const MeshBase *list[2] = {this, &other};
  return merge(*this, list, 2, flags, false);
}

MeshBase &MeshBase::create(const MeshLod &lod, MeshComponent flags, Bool setIds) {
  Int n = lod.parts.count();
  Mema<MeshBase> temporaries;
  temporaries.setNum(n);
  Memt<const MeshBase *, 128> list;
  for (Int i = 0; i < n; ++i) {
    const MeshPart &p = lod.parts[i];
    if (!RenderHasData(p.render) || HasElements(p.base)) {
      list.New() = &p.base;
    } else {
      temporaries[i].create(p.render, flags);
      list.New() = &temporaries[i];
    }
  }
  return merge(*this, list.data(), list.count(), flags, setIds);
}

MeshBase &MeshBase::createFromLod(const MeshLod &lod, MeshComponent flags, Bool setIds, Bool excludeMore) {
  Byte selector = excludeMore ? 3 : 1;
  Bool any = false;
  for (const MeshPart &p : lod.parts) any |= (p.flags & selector) != 0;
  if (!any) return create(lod, flags, setIds);
  Mema<MeshBase> temporaries;
  Int kept = 0;
  for (const MeshPart &p : lod.parts) kept += !(p.flags & selector);
  temporaries.setNum(kept);
  Int at = 0;
  for (Int i = lod.parts.count() - 1; i >= 0; --i) {
    const MeshPart &p = lod.parts[i];
    if (p.flags & selector) continue;
    MeshBase &t = temporaries[at++];
    if (HasElements(p.base)) t.create(p.base, flags);
    else if (RenderHasData(p.render)) t.create(p.render, flags);
    if (setIds) {
      t.include(TRI_ID | QUAD_ID);
      for (Int k = 0; k < t.tri.num; ++k) t.tri.id[k] = i;
      for (Int k = 0; k < t.quad.num; ++k) t.quad.id[k] = i;
    }
  }
  return merge(*this, temporaries.data(), temporaries.count(), MESH_ALL, false);
}

const MeshBase &MeshBase::copyElms(MeshBase &dest, const MemPtr<Bool> &edges, const MemPtr<Bool> &tris,
                                   const MemPtr<Bool> &quads, MeshComponent flags) const {
  Mask used;
  used.setNum(Max(vtx.num, 0));
  for (Int i = 0; i < used.count(); ++i) used[i] = false;
  UInt n = UInt(Max(vtx.num, 0));
  auto mark = [&](const Int *ind, Int elms, Int corners, const MemPtr<Bool> &mask) {
    if (!ind) return;
    Int count = Min(mask.count(), elms);
    for (Int i = 0; i < count; ++i)
      if (mask[i])
        for (Int k = 0; k < corners; ++k) {
          UInt c = UInt(ind[Long(i) * corners + k]);
          if (c < n) used[Int(c)] = true;  // an index past the vertices selects none
        }
  };
  mark(edge.ind ? &edge.ind->x : nullptr, edge.num, 2, edges);
  mark(tri.ind ? &tri.ind->x : nullptr, tri.num, 3, tris);
  mark(quad.ind ? &quad.ind->x : nullptr, quad.num, 4, quads);
  MemPtr<Bool> vmask(used);
  MeshBase temp(KeptCount(vmask, vtx.num), KeptCount(edges, edge.num), KeptCount(tris, tri.num),
                KeptCount(quads, quad.num), MeshComponent((UInt(flags) & UInt(flag()) & kMergeKeep) | BASE_ALWAYS));
  CopyMasked(temp.vtx, vtx, vmask, vtx.num);
  CopyMasked(temp.edge, edge, edges, edge.num);
  CopyMasked(temp.tri, tri, tris, tri.num);
  CopyMasked(temp.quad, quad, quads, quad.num);
  Remap remap;
  SetRemap(MemPtr<Int>(remap), vmask, vtx.num);
  MemPtr<Int> r(remap);
  if (temp.edge.ind) IndRemap(r, &temp.edge.ind->x, temp.edge.num * 2);
  if (temp.tri.ind) IndRemap(r, &temp.tri.ind->x, temp.tri.num * 3);
  if (temp.quad.ind) IndRemap(r, &temp.quad.ind->x, temp.quad.num * 4);
  dest.swap(temp);
  return *this;
}

void MeshBase::copyId(MeshBase &dest, const MeshBase &src, Int id, MeshComponent flags) {
  Mask e, t, q;
  auto fill = [&](Mask &m, const Int *ids, Int n) {
    m.setNum(Max(n, 0));
    for (Int i = 0; i < m.count(); ++i) m[i] = ids && ids[i] == id;
  };
  fill(e, src.edge.id, src.edge.num);
  fill(t, src.tri.id, src.tri.num);
  fill(q, src.quad.id, src.quad.num);
  src.copyElms(dest, MemPtr<Bool>(e), MemPtr<Bool>(t), MemPtr<Bool>(q), flags);
}

void MeshBase::splitParts(MeshLod &lod, MeshComponent flags) const {
  Int top = maxId();
  lod.setParts(top + 1);
  for (Int n = top; n >= 0; --n) copyId(lod.parts[n].base, *this, n, flags);
}

void MeshBase::toMesh(Mesh &mesh, MeshComponent flags) const {
  mesh.del();
  splitParts(mesh.lod0, flags);
  mesh.setBox(true);
}
}  // namespace Ko
