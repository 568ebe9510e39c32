#pragma once
// The small shared pieces of the mesh code: element masks and the remap tables made from them,
// index arrays in their compact stored form, the one GPU index list of triangles and quads,
// per-group element lists laid out by counting, and the search for coinciding points.
#include "engine/core/memptr.h"
#include "engine/math/mesh_base.h"

namespace Ko {
class File;

// Masks hold one Bool per element (true: keep or selected); remap tables one Int per old
// element: its new index, or -1 when it is dropped.
Int CountIs(const MemPtr<Bool> &mask);
template <typename T> inline Bool InRange(Int i, const MemPtr<T> &elms) { return UInt(i) < UInt(elms.count()); }
inline Bool IsTrue(const MemPtr<Bool> &mask, Int i) { return InRange(i, mask) && mask[i]; }
// remap gets n entries: consecutive new indices for the kept elements, -1 for the others and for
// those past the mask's end.
void SetRemap(const MemPtr<Int> &remap, const MemPtr<Bool> &mask, Int n);
// Each value v becomes remap[v], or -1 when v (unsigned) is not below the remap's count.
void IndRemap(const MemPtr<Int> &remap, Int *values, Int n);

// Stored index arrays: a byte of bits per index (8, 16, 24 or 32), then the values, each unsigned
// in that width. The width is the narrowest for values below `bound`; bound <= 0 means 32 bits.
Bool PutIndArray(File &f, const Int *values, Int n, Int bound);
// False on a short read or an unsupported width.
Bool GetIndArray(File &f, Int *values, Int n);

// The GPU index list: the triangles, then each quad (q0, q1, q2, q3) as (q0, q1, q3) and
// (q3, q1, q2); 16-bit or 32-bit indices; dest holds 3 * (tris + 2 * quads) of them.
void SetFaceIndex(void *dest, const VecI *tris, Int triNum, const VecI4 *quads, Int quadNum, Bool index16);

// A slice of a shared block: Int entries in index lists, pointers in pointer lists.
struct IndexGroup {
  Int num = 0;
  union {
    Int *ind = nullptr;
    void **ptr;
  };

  Int &operator[](Int i) const { return ind[i]; }
  void add(Int v) { ind[num++] = v; }
  void addPointer(void *p) { ptr[num++] = p; }
  // These keep the other entries but not their order: the last entry fills the hole.
  void removeAt(Int i);
  void removeValue(Int v);
  void removePointer(const void *p);
  void replacePointer(const void *from, void *to);
};

// Lists by counting: create, count each item into its group (group[g].num++, owner[item] = g),
// then set lays the groups out in one shared block and lists the owners' items in order.
struct IndexLists {
  Int groups = 0;
  Int total = 0;    // entries laid out by the last set
  Int largest = 0;  // the largest group's count at the last set
  Int items = 0;
  Int *owner = nullptr;
  Int *block = nullptr;
  IndexGroup *group = nullptr;

  IndexLists() = default;
  IndexLists(const IndexLists &) = delete;
  IndexLists &operator=(const IndexLists &) = delete;
  ~IndexLists() { del(); }

  IndexGroup &operator[](Int i) const { return group[i]; }

  IndexLists &create(Int groupNum, Int itemNum);
  // owners: one group per item, or null for the record's own owner array (none: layout only).
  IndexLists &set(const Int *owners = nullptr);
  IndexLists &del();

 private:
  Int capacity_ = 0;  // entries the shared block has room for
};

struct PointerLists {
  Int groups = 0;
  Int total = 0;
  Int largest = 0;
  void **block = nullptr;
  IndexGroup *group = nullptr;

  PointerLists() = default;
  PointerLists(const PointerLists &) = delete;
  PointerLists &operator=(const PointerLists &) = delete;
  ~PointerLists() { del(); }

  IndexGroup &operator[](Int i) const { return group[i]; }

  PointerLists &create(Int groupNum);
  // Lays the slices out by their counts and resets the counts; the caller then adds the pointers.
  PointerLists &set();
  PointerLists &del();

 private:
  Int capacity_ = 0;
};

// A point and the index of the point it is merged into (itself for a distinct point).
struct VtxDup {
  Vec pos;
  Int dup = 0;
};
// Merges each point into the first earlier distinct point within the tolerance on every axis,
// searched through a grid over the box; returns the number of distinct points.
Int SetVtxDup(const MemPtr<VtxDup> &points, const Box &box, Flt tolerance);
}  // namespace Ko
