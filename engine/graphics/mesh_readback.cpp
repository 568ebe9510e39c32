// Software meshes rebuilt from what else holds the geometry: a part's GPU buffers, a physical
// part's shape, or the cooked convex or triangle mesh of its physical mesh. The results hold
// vertices and triangles only.
#include <cstring>

#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_arrays.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/math/physics_link.h"

namespace Ko {
namespace {
template <typename T> void At(T &v, const Byte *vertex, Int ofs) { std::memcpy(&v, vertex + ofs, sizeof(T)); }
}  // namespace

MeshBase &MeshBase::create(const MeshRender &src, MeshComponent flags) {
  del();
  if (createVtxs(src, src.flags, src.compression(), flags)) createInd(src);
  return *this;
}

Bool MeshBase::createVtxs(const MeshRender &src, UInt gpu, UInt compression, MeshComponent wanted) {
  exclude(VTX_ALL);
  if (src.vtxs() <= 0) return true;
  // Offsets hold only for buffers of their format's vertex size.
  if (src.vtxSize() != MeshVtxSize(gpu, compression)) return false;
  VtxBuf &vb = const_cast<VtxBuf &>(src.vb);
  const Byte *p = vb.lockRead();
  if (!p) return false;
  vtx.num = src.vtxs();
  include(MeshComponent(gpu & UInt(wanted) & VTX_ALL));
  Bool packed = compression & 1;
  auto ofs = [&](UInt c) { return MeshVtxOfs(gpu, compression, c); };
  Int o_pos = ofs(VTX_POS), o_nrm = ofs(VTX_NRM), o_tan = ofs(VTX_TAN), o_bin = ofs(VTX_BIN),
      o_pos2 = ofs(VTX_POS2), o_t0 = ofs(VTX_TEX0), o_t1 = ofs(VTX_TEX1), o_t2 = ofs(VTX_TEX2),
      o_bi = ofs(VTX_BONE_INDEX), o_bw = ofs(VTX_BONE_WEIGHT), o_size = ofs(VTX_SIZE), o_mat = ofs(VTX_MATERIAL),
      o_col = ofs(VTX_COLOR), o_frame = ofs(VTX_TAN | VTX_BIN);
  Int stride = src.vtxSize();
  for (Int i = 0; i < vtx.num; ++i) {
    const Byte *v = p + size_t(i) * stride;
    Vec n;
    Bool hasN = o_nrm >= 0;
    if (hasN) {
      if (packed) {
        VecSB4 b;
        At(b, v, o_nrm);
        n = UnpackNormal(b);
      } else {
        At(n, v, o_nrm);
      }
      if (vtx.nrm) vtx.nrm[i] = n;
    }
    if (o_pos >= 0 && vtx.pos) At(vtx.pos[i], v, o_pos);
    if (packed) {
      if (o_frame >= 0 && (vtx.tan || vtx.bin)) {
        VecSB4 b;
        At(b, v, o_frame);
        Vec t, bn;
        UnpackTangent(b, &t, &bn, hasN ? &n : nullptr);
        if (vtx.tan) vtx.tan[i] = t;
        if (vtx.bin) vtx.bin[i] = bn;
      }
    } else {
      if (o_tan >= 0 && vtx.tan) At(vtx.tan[i], v, o_tan);
      if (o_bin >= 0 && vtx.bin) At(vtx.bin[i], v, o_bin);
    }
    if (o_pos2 >= 0 && vtx.pos2) At(vtx.pos2[i], v, o_pos2);
    if (o_t0 >= 0 && vtx.tex0) At(vtx.tex0[i], v, o_t0);
    if (o_t1 >= 0 && vtx.tex1) At(vtx.tex1[i], v, o_t1);
    if (o_t2 >= 0 && vtx.tex2) At(vtx.tex2[i], v, o_t2);
    if (o_bi >= 0 && vtx.boneIndex) At(vtx.boneIndex[i], v, o_bi);
    if (o_bw >= 0 && vtx.boneWeight) At(vtx.boneWeight[i], v, o_bw);
    if (o_size >= 0 && vtx.size) At(vtx.size[i], v, o_size);
    if (o_mat >= 0 && vtx.material) At(vtx.material[i], v, o_mat);
    if (o_col >= 0 && vtx.color) At(vtx.color[i], v, o_col);
  }
  vb.unlock();
  return true;
}

Bool MeshBase::createInd(const MeshRender &src) {
  // The vertices keep their count even without arrays.
  MeshArrays::Exclude(edge, EDGE_ADJ_FACE);
  MeshArrays::Exclude(tri, TRI_ALL);
  MeshArrays::Exclude(quad, QUAD_ALL);
  if (!MeshArrays::Flags(edge)) edge.num = 0;
  tri.num = quad.num = 0;
  IndBuf &ib = const_cast<IndBuf &>(src.ib);
  Int n = ib.indNum / 3;
  if (n <= 0) return true;
  const Byte *p = ib.lockRead();
  if (!p) return false;
  tri.num = n;
  include(TRI_IND);
  Int *d = &tri.ind->x;
  if (ib.bit16) {
    for (Long i = 0; i < Long(n) * 3; ++i) {
      UShort s;
      std::memcpy(&s, p + i * 2, 2);
      d[i] = s;
    }
  } else {
    std::memcpy(d, p, size_t(n) * 12);
  }
  ib.unlock();
  return true;
}

MeshBase &MeshBase::create(const PhysPart &part) {
  del();
  const PhysPartLink &l = PhysPartServices;
  Byte type = l.type ? l.type(part) : 0;
  if (type == 1) {
    const Shape *s = l.shape ? l.shape(part) : nullptr;
    if (s) {
      Int kind = s->kind;
      Int resolution = kind == SHAPE_BALL ? 16 : kind >= SHAPE_CIRCLE && kind <= SHAPE_CONE ? 32 : -1;
      create(*s, 0, resolution, -1);
    }
  } else if ((type == 2 || type == 3) && l.hasMesh && l.hasMesh(part)) {
    PhysHullData hull;
    PhysTrianglesData tris;
    if (const MeshBase *b = l.base ? l.base(part) : nullptr) create(*b, MESH_ALL);
    else if (l.hull && l.hull(part, hull)) create(hull);
    else if (l.triangles && l.triangles(part, tris)) create(tris);
  }
  return *this;
}

Bool MeshBase::create(const PhysHullData &hull) {
  Long tris = 0;
  for (Int i = 0; i < hull.polygons; ++i) {
    Int v = 0, b = 0;
    if (hull.polygon && hull.polygon(hull.hull, i, v, b) && v >= 2) tris += v - 2;
  }
  create(hull.vtxs, 0, Int(tris), 0, MESH_NONE);
  if (hull.vtxs > 0 && hull.pos) std::memcpy(static_cast<void *>(vtx.pos), hull.pos, size_t(hull.vtxs) * sizeof(Vec));
  Int t = 0;
  for (Int i = 0; i < hull.polygons; ++i) {
    Int v = 0, b = 0;
    if (!hull.polygon || !hull.polygon(hull.hull, i, v, b)) continue;
    for (Int j = 0; j + 2 < v; ++j)
      tri.ind[t++] = VecI(hull.indices[b], hull.indices[b + j + 1], hull.indices[b + j + 2]);
  }
  return true;
}

Bool MeshBase::create(const PhysTrianglesData &m) {
  create(m.vtxs, 0, m.tris, 0, MESH_NONE);
  if (m.vtxs > 0 && m.pos) std::memcpy(static_cast<void *>(vtx.pos), m.pos, size_t(m.vtxs) * sizeof(Vec));
  if (m.tris > 0 && m.indices) {
    Int *d = &tri.ind->x;
    Long n = Long(m.tris) * 3;
    if (m.index16) {
      const UShort *s = static_cast<const UShort *>(m.indices);
      for (Long i = 0; i < n; ++i) d[i] = s[i];
    } else {
      std::memcpy(d, m.indices, size_t(n) * 4);
    }
  }
  return true;
}
}  // namespace Ko
