#pragma once
// A stand-in for the mesh library behind the mesh-base hooks: mesh base records of positions,
// triangles and quads, and a body of its own: "MSHB", the three counts, then the arrays.
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/memory.h"
#include "engine/io/file.h"
#include "engine/math/mesh_base_link.h"

namespace Ko::Fixture {
// Mesh bases made here, less those freed.
inline Int &Created() {
  static Int created = 0;
  return created;
}

template <typename T> T *Array(Int n) { return n > 0 ? static_cast<T *>(Alloc(Long(n) * Long(sizeof(T)))) : nullptr; }

// A mesh base record with positions and face indices, without the mesh library's code.
inline MeshBase *Make(Int vtxs, Int tris, Int quads) {
  ++Created();
  MeshBase *m = new (Alloc(sizeof(MeshBase))) MeshBase();
  m->vtx.num = vtxs;
  m->vtx.pos = Array<Vec>(vtxs);
  m->tri.num = tris;
  m->tri.ind = Array<VecI>(tris);
  m->quad.num = quads;
  m->quad.ind = Array<VecI4>(quads);
  return m;
}
inline void Release(MeshBase *m) {
  --Created();
  Free(m->vtx.pos);
  Free(m->tri.ind);
  Free(m->quad.ind);
  Free(m);  // the record holds nothing else
}

// A new mesh base the caller frees through the hooks.
inline MeshBase *New(const std::vector<Vec> &pos, const std::vector<VecI> &tri = {},
                     const std::vector<VecI4> &quad = {}) {
  MeshBase *m = Make(Int(pos.size()), Int(tri.size()), Int(quad.size()));
  std::copy(pos.begin(), pos.end(), m->vtx.pos);
  std::copy(tri.begin(), tri.end(), m->tri.ind);
  std::copy(quad.begin(), quad.end(), m->quad.ind);
  return m;
}
inline std::vector<Vec> Positions(const MeshBase &m) { return {m.vtx.pos, m.vtx.pos + m.vtx.num}; }

inline void Link() {
  MeshBaseServices.create = [](Int vtxs, Int tris, Int quads) -> MeshBase * {
    if (vtxs < 0 || tris < 0 || quads < 0) return nullptr;
    return Make(vtxs, tris, quads);
  };
  MeshBaseServices.copy = [](const MeshBase &src) {
    return New(Positions(src), {src.tri.ind, src.tri.ind + src.tri.num}, {src.quad.ind, src.quad.ind + src.quad.num});
  };
  MeshBaseServices.free = Release;
  MeshBaseServices.saveBody = [](const MeshBase &m, File &f) {
    f.put("MSHB", 4);
    UInt counts[3] = {UInt(m.vtx.num), UInt(m.tri.num), UInt(m.quad.num)};
    f.put(counts, sizeof(counts));
    f.put(m.vtx.pos, Long(m.vtx.num) * Long(sizeof(Vec)));
    f.put(m.tri.ind, Long(m.tri.num) * Long(sizeof(VecI)));
    f.put(m.quad.ind, Long(m.quad.num) * Long(sizeof(VecI4)));
    return f.ok;
  };
  MeshBaseServices.loadBody = [](MeshBase &m, File &f) {
    char magic[4];
    UInt counts[3];
    if (!f.get(magic, 4) || std::memcmp(magic, "MSHB", 4) || !f.get(counts, sizeof(counts))) return false;
    ULong bytes = ULong(counts[0]) * sizeof(Vec) + ULong(counts[1]) * sizeof(VecI) + ULong(counts[2]) * sizeof(VecI4);
    if (bytes > ULong(f.left()) || counts[0] > 0x7FFFFFFF / 48) return false;
    MeshBase *read = Make(Int(counts[0]), Int(counts[1]), Int(counts[2]));
    Bool ok = f.get(read->vtx.pos, Long(counts[0]) * Long(sizeof(Vec))) &&
              f.get(read->tri.ind, Long(counts[1]) * Long(sizeof(VecI))) &&
              f.get(read->quad.ind, Long(counts[2]) * Long(sizeof(VecI4)));
    if (ok) {
      std::swap(m.vtx, read->vtx);
      std::swap(m.tri, read->tri);
      std::swap(m.quad, read->quad);
    }
    Release(read);
    return ok;
  };
}

inline void Unlink() { MeshBaseServices = MeshBaseLink(); }

// A cube of side 2 about the origin: corners, then its six faces as quads wound outward.
inline MeshBase *Cube(Flt half = 1, Bool faces = true) {
  std::vector<Vec> pos;
  for (Int i = 0; i < 8; ++i) pos.push_back(Vec(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half));
  std::vector<VecI4> quad;
  if (faces)
    quad = {VecI4(0, 2, 3, 1), VecI4(4, 5, 7, 6), VecI4(0, 1, 5, 4), VecI4(2, 6, 7, 3), VecI4(0, 4, 6, 2),
            VecI4(1, 3, 7, 5)};
  return New(pos, {}, quad);
}
}  // namespace Ko::Fixture
