#pragma once
// Walks over the arrays of a mesh base, typed, so that the editing code handles every component
// of a group with one loop. For the mesh code only.
#include <type_traits>

#include "engine/core/memory.h"
#include "engine/core/memptr.h"
#include "engine/graphics/color.h"
#include "engine/math/mesh_base.h"

#define KO_MESH_VTX_ARRAYS(X)                                                                              \
  X(VTX_POS, pos) X(VTX_NRM, nrm) X(VTX_TAN, tan) X(VTX_BIN, bin) X(VTX_POS2, pos2) X(VTX_TEX0, tex0)    \
  X(VTX_TEX1, tex1) X(VTX_TEX2, tex2) X(VTX_COLOR, color) X(VTX_MATERIAL, material)                       \
  X(VTX_BONE_INDEX, boneIndex) X(VTX_BONE_WEIGHT, boneWeight) X(VTX_SIZE, size) X(VTX_FLAG, flag)         \
  X(VTX_DUP, dup)
#define KO_MESH_EDGE_ARRAYS(X) \
  X(EDGE_IND, ind) X(EDGE_ADJ_FACE, adjFace) X(EDGE_NRM, nrm) X(EDGE_FLAG, flag) X(EDGE_ID, id)
#define KO_MESH_TRI_ARRAYS(X)                                                                           \
  X(TRI_IND, ind) X(TRI_ADJ_FACE, adjFace) X(TRI_ADJ_EDGE, adjEdge) X(TRI_NRM, nrm) X(TRI_FLAG, flag) \
  X(TRI_ID, id)
#define KO_MESH_QUAD_ARRAYS(X)                                                                                \
  X(QUAD_IND, ind) X(QUAD_ADJ_FACE, adjFace) X(QUAD_ADJ_EDGE, adjEdge) X(QUAD_NRM, nrm) X(QUAD_FLAG, flag) \
  X(QUAD_ID, id)

namespace Ko::MeshArrays {
template <typename G, typename T> constexpr Bool IsGroup = std::is_same_v<std::remove_const_t<G>, T>;

// The bits of a group's kind.
template <typename G> constexpr MeshComponent GroupBits() {
  if constexpr (IsGroup<G, MeshBase::Vtxs>) return VTX_ALL;
  else if constexpr (IsGroup<G, MeshBase::Edges>) return EDGE_ALL;
  else if constexpr (IsGroup<G, MeshBase::Tris>) return TRI_ALL;
  else return QUAD_ALL;
}

#define KO_MESH_CALL1(bit, name) f(bit, g.name);
#define KO_MESH_CALL2(bit, name) f(bit, a.name, b.name);
// f(bit, array) for every array of the group, present or not.
template <typename G, typename F> void Each(G &g, F &&f) {
  if constexpr (IsGroup<G, MeshBase::Vtxs>) { KO_MESH_VTX_ARRAYS(KO_MESH_CALL1) }
  else if constexpr (IsGroup<G, MeshBase::Edges>) { KO_MESH_EDGE_ARRAYS(KO_MESH_CALL1) }
  else if constexpr (IsGroup<G, MeshBase::Tris>) { KO_MESH_TRI_ARRAYS(KO_MESH_CALL1) }
  else { KO_MESH_QUAD_ARRAYS(KO_MESH_CALL1) }
}
// f(bit, array of a, array of b) for the same component of two groups of one kind.
template <typename A, typename B, typename F> void Each(A &a, B &b, F &&f) {
  static_assert(std::is_same_v<std::remove_const_t<A>, std::remove_const_t<B>>);
  if constexpr (IsGroup<A, MeshBase::Vtxs>) { KO_MESH_VTX_ARRAYS(KO_MESH_CALL2) }
  else if constexpr (IsGroup<A, MeshBase::Edges>) { KO_MESH_EDGE_ARRAYS(KO_MESH_CALL2) }
  else if constexpr (IsGroup<A, MeshBase::Tris>) { KO_MESH_TRI_ARRAYS(KO_MESH_CALL2) }
  else { KO_MESH_QUAD_ARRAYS(KO_MESH_CALL2) }
}
#undef KO_MESH_CALL1
#undef KO_MESH_CALL2

// f(group) for the four groups in record order.
template <typename M, typename F> void EachGroup(M &m, F &&f) {
  f(m.vtx);
  f(m.edge);
  f(m.tri);
  f(m.quad);
}

template <typename G> MeshComponent Flags(const G &g) {
  UInt flags = 0;
  Each(g, [&](MeshComponent bit, auto *p) {
    if (p) flags |= bit;
  });
  return MeshComponent(flags);
}

// Allocates the missing arrays of the group named in flags; nothing for a count of 0 or less.
template <typename G> void Include(G &g, MeshComponent flags) {
  if (!(flags & GroupBits<G>()) || g.num <= 0) return;
  Each(g, [&](MeshComponent bit, auto *&p) {
    if ((flags & bit) && !p) p = static_cast<std::remove_reference_t<decltype(*p)> *>(Alloc(Long(g.num) * Long(sizeof(*p))));
  });
}

template <typename G> void Exclude(G &g, MeshComponent flags) {
  if (!(flags & GroupBits<G>())) return;
  Each(g, [&](MeshComponent bit, auto *&p) {
    if (flags & bit) Free(p);
  });
}

// Elements [from, from + n) of src into dst at `to`, for every array dst has: copied where src
// has the component too, zeroed where it does not.
template <typename G> void CopyRange(G &dst, Int to, const G &src, Int from, Int n) {
  if (n <= 0) return;
  Each(dst, src, [&](MeshComponent, auto *&d, auto *s) {
    if (!d) return;
    Long size = Long(sizeof(*d));
    if (s) CopyMem(d + to, s + from, Long(n) * size);
    else ZeroMem(d + to, Long(n) * size);
  });
}

// Mask entries past an element count select nothing.
inline Int KeptCount(const MemPtr<Bool> &mask, Int num) {
  Int n = 0, count = Min(mask.count(), num);
  for (Int i = 0; i < count; ++i) n += mask[i];
  return n;
}

// The masked elements of src (those below num), packed, into dst's arrays from element 0.
template <typename G> void CopyMasked(G &dst, const G &src, const MemPtr<Bool> &mask, Int num) {
  Int count = Min(mask.count(), num);
  Each(dst, src, [&](MeshComponent, auto *&d, auto *s) {
    if (!d || !s) return;
    if (mask.continuous()) {
      CopySelected(d, s, MemPtr<Bool>(mask.data(), count), Int(sizeof(*d)));
      return;
    }
    for (Int i = 0, j = 0; i < count; ++i)
      if (mask[i]) d[j++] = s[i];
  });
}
}  // namespace Ko::MeshArrays
