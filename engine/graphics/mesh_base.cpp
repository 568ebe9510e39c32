/*
 * Handles the storage of a mesh's four element groups, where a null array means an absent
 * component and each group has one element count. The create overloads here set the counts and
 * then go through include, which sizes arrays by them; del and keepOnly go through exclude, which
 * also resets the count of an emptied group.
 */
#include "engine/graphics/mesh_arrays.h"
#include "engine/graphics/mesh_data.h"

namespace Ko {
using namespace MeshArrays;

MeshBase::MeshBase(Int vtxs, Int edges, Int tris, Int quads, MeshComponent flags) {
  create(vtxs, edges, tris, quads, flags);
}
MeshBase::MeshBase(const MeshBase &src, MeshComponent flags) { create(src, flags); }
MeshBase::MeshBase(const MeshRender &src, MeshComponent flags) { create(src, flags); }
MeshBase::MeshBase(MeshBase &&src) noexcept { swap(src); }
MeshBase &MeshBase::operator=(MeshBase &&src) noexcept {
  if (this != &src) {
    // Emptying first leaves src empty after the swap instead of holding the old arrays.
    del();
    swap(src);
  }
  return *this;
}
MeshBase::~MeshBase() { del(); }

void MeshBase::swap(MeshBase &other) {
  std::swap(vtx, other.vtx);
  std::swap(edge, other.edge);
  std::swap(tri, other.tri);
  std::swap(quad, other.quad);
}

MeshBase &MeshBase::del() { return exclude(MESH_ALL); }

MeshBase &MeshBase::exclude(MeshComponent flags) {
  EachGroup(*this, [&](auto &g) { Exclude(g, flags); });
  // A group left without any array has no elements.
  EachGroup(*this, [&](auto &g) {
    if (!Flags(g)) g.num = 0;
  });
  return *this;
}

MeshBase &MeshBase::keepOnly(MeshComponent flags) { return exclude(~flags); }

MeshBase &MeshBase::include(MeshComponent flags) {
  EachGroup(*this, [&](auto &g) { Include(g, flags); });
  return *this;
}

MeshComponent MeshBase::flag() const {
  return Flags(vtx) | Flags(edge) | Flags(tri) | Flags(quad);
}

MeshBase &MeshBase::create(Int vtxs, Int edges, Int tris, Int quads, MeshComponent flags) {
  del();
  vtx.num = vtxs;
  edge.num = edges;
  tri.num = tris;
  quad.num = quads;
  return include(flags | BASE_ALWAYS);
}

MeshBase &MeshBase::create(const MeshBase &src, MeshComponent flags) {
  // The create below starts with del, which would free the source's own arrays.
  if (&src == this) return keepOnly(flags);
  // If src has pos and nrm and flags asks for nrm and tan, tan is not allocated. A BASE_ALWAYS
  // array that src lacks is allocated and zeroed.
  MeshComponent f = (src.flag() & flags) | BASE_ALWAYS;
  create(src.vtx.num, src.edge.num, src.tri.num, src.quad.num, f);
  CopyRange(vtx, 0, src.vtx, 0, vtx.num);
  CopyRange(edge, 0, src.edge, 0, edge.num);
  CopyRange(tri, 0, src.tri, 0, tri.num);
  CopyRange(quad, 0, src.quad, 0, quad.num);
  return *this;
}

// Nothing is allocated here: with 10 edges held and 6 in src, the first 6 are overwritten and the
// other 4 stay.
void MeshBase::copyEdges(const MeshBase &src) { CopyRange(edge, 0, src.edge, 0, Min(edge.num, src.edge.num)); }
void MeshBase::copyTris(const MeshBase &src) { CopyRange(tri, 0, src.tri, 0, Min(tri.num, src.tri.num)); }
void MeshBase::copyQuads(const MeshBase &src) { CopyRange(quad, 0, src.quad, 0, Min(quad.num, src.quad.num)); }
}  // namespace Ko
