#pragma once
// A stand-in for the mesh library behind the mesh-base hooks: meshes of positions, triangles and
// quads, and a body of its own: "MSHB", the three counts, then the arrays.
#include <cstring>
#include <vector>

#include "engine/io/file.h"
#include "engine/math/mesh_base_link.h"

namespace Ko::Fixture {
struct Mesh {
  std::vector<Vec> pos;
  std::vector<VecI> tri;
  std::vector<VecI4> quad;
};

inline Int &Created() {
  static Int created = 0;
  return created;
}
inline Mesh &Of(const MeshBase &base) { return *reinterpret_cast<Mesh *>(const_cast<MeshBase *>(&base)); }
inline MeshBase *Base(Mesh *mesh) { return reinterpret_cast<MeshBase *>(mesh); }

// A new mesh base the caller frees through the hooks.
inline MeshBase *New(const std::vector<Vec> &pos, const std::vector<VecI> &tri = {},
                     const std::vector<VecI4> &quad = {}) {
  ++Created();
  return Base(new Mesh{pos, tri, quad});
}

inline void Link() {
  MeshBaseServices.create = [](Int vtxs, Int tris, Int quads) -> MeshBase * {
    if (vtxs < 0 || tris < 0 || quads < 0) return nullptr;
    ++Created();
    auto *m = new Mesh;
    m->pos.resize(size_t(vtxs));
    m->tri.resize(size_t(tris));
    m->quad.resize(size_t(quads));
    return Base(m);
  };
  MeshBaseServices.copy = [](const MeshBase &src) {
    ++Created();
    return Base(new Mesh(Of(src)));
  };
  MeshBaseServices.free = [](MeshBase *mesh) {
    --Created();
    delete &Of(*mesh);
  };
  MeshBaseServices.arrays = [](const MeshBase &base) {
    Mesh &m = Of(base);
    MeshBaseArrays a;
    a.vtxs = Int(m.pos.size());
    a.tris = Int(m.tri.size());
    a.quads = Int(m.quad.size());
    a.pos = m.pos.empty() ? nullptr : m.pos.data();
    a.tri = m.tri.empty() ? nullptr : m.tri.data();
    a.quad = m.quad.empty() ? nullptr : m.quad.data();
    return a;
  };
  MeshBaseServices.box = [](const MeshBase &base, Box &box) {
    const Mesh &m = Of(base);
    if (MinMax(m.pos.data(), Int(m.pos.size()), box.min, box.max)) return true;
    box = Box();
    return false;
  };
  MeshBaseServices.saveBody = [](const MeshBase &base, File &f) {
    const Mesh &m = Of(base);
    f.put("MSHB", 4);
    UInt counts[3] = {UInt(m.pos.size()), UInt(m.tri.size()), UInt(m.quad.size())};
    f.put(counts, sizeof(counts));
    f.put(m.pos.data(), Long(m.pos.size() * sizeof(Vec)));
    f.put(m.tri.data(), Long(m.tri.size() * sizeof(VecI)));
    f.put(m.quad.data(), Long(m.quad.size() * sizeof(VecI4)));
    return f.ok;
  };
  MeshBaseServices.loadBody = [](MeshBase &base, File &f) {
    Mesh &m = Of(base);
    char magic[4];
    UInt counts[3];
    if (!f.get(magic, 4) || std::memcmp(magic, "MSHB", 4) || !f.get(counts, sizeof(counts))) return false;
    ULong bytes = ULong(counts[0]) * sizeof(Vec) + ULong(counts[1]) * sizeof(VecI) + ULong(counts[2]) * sizeof(VecI4);
    if (bytes > ULong(f.left())) return false;
    m.pos.resize(counts[0]);
    m.tri.resize(counts[1]);
    m.quad.resize(counts[2]);
    return f.get(m.pos.data(), Long(counts[0] * sizeof(Vec))) && f.get(m.tri.data(), Long(counts[1] * sizeof(VecI))) &&
           f.get(m.quad.data(), Long(counts[2] * sizeof(VecI4)));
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
