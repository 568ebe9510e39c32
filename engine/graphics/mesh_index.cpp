/*
 * Turns element masks into index tables, applies those tables, and moves index arrays between
 * memory, files and GPU lists. A mask becomes a remap table first, and that table then rewrites
 * the indices that refer to the elements, with -1 standing for a dropped one throughout. The
 * grouped lists work in two passes over shared memory: counts are gathered, set turns them into
 * slices of one block and zeroes them, and adding entries counts them up again. Point merging is
 * handed to the same grid search that the mesh's own duplicate table uses.
 */
#include "engine/graphics/mesh_index.h"

#include "engine/graphics/mesh_dup_grid.h"
#include "engine/io/file.h"

namespace Ko {
Int CountIs(const MemPtr<Bool> &mask) {
  Int n = 0, count = mask.count();
  if (mask.continuous()) {
    const Bool *m = mask.data();
    for (Int i = 0; i < count; ++i) n += m[i];
  } else {
    for (Int i = 0; i < count; ++i) n += mask[i];
  }
  return n;
}

void SetRemap(const MemPtr<Int> &remap, const MemPtr<Bool> &mask, Int n) {
  remap.setNum(n);
  Int count = remap.count(), masked = Min(count, mask.count()), next = 0, i = 0;
  // Mask {true, false, true} with n = 4 gives {0, -1, 1, -1}.
  for (; i < masked; ++i) remap[i] = mask[i] ? next++ : -1;
  for (; i < count; ++i) remap[i] = -1;
}

void IndRemap(const MemPtr<Int> &remap, Int *values, Int n) {
  if (!values) return;
  // An index that is already -1 fails the unsigned range test and stays -1.
  for (Int i = 0; i < n; ++i) values[i] = InRange(values[i], remap) ? remap[values[i]] : -1;
}

namespace {
Int IndexWidth(Int bound) {
  if (bound <= 0) return 4;
  // The bound is exclusive: 256 still fits one byte because the largest value is 255, while 257
  // needs two.
  if (bound <= 0x100) return 1;
  if (bound <= 0x10000) return 2;
  if (bound <= 0x1000000) return 3;
  return 4;
}
}  // namespace

Bool PutIndArray(File &f, const Int *values, Int n, Int bound) {
  Int w = IndexWidth(bound);
  Byte bits = Byte(w * 8);
  // The width is written even for an empty array, since GetIndArray reads it before looking at the
  // count. Values that may be -1 need bound <= 0, because narrower widths read back as unsigned.
  f.put(&bits, 1);
  if (n <= 0 || !values) return f.ok;
  if (w == 4) {
    f.put(values, Long(n) * 4);
    return f.ok;
  }
  // Narrowed a run at a time through a buffer on the stack.
  constexpr Int kRun = 4096;
  Byte buffer[kRun * 3];
  for (Int i = 0; i < n; i += kRun) {
    Int run = Min(kRun, n - i);
    if (w == 1) Copy8From32(buffer, values + i, run);
    else if (w == 2) Copy16From32(buffer, values + i, run);
    else Copy24From32(buffer, values + i, run);
    f.put(buffer, Long(run) * w);
  }
  return f.ok;
}

Bool GetIndArray(File &f, Int *values, Int n) {
  Byte bits = 0;
  f.getFast(&bits, 1);
  if (!f.ok) return false;
  Int w = bits / 8;
  if (n <= 0) return f.ok && w >= 1 && w <= 4;
  if (w < 1 || w > 4) {
    // Consumed as stored, as far as the stream goes.
    Long skip = Long(n) * w, left = f.left();
    // Skipping the stored bytes leaves the stream just after the array, so a caller can carry on
    // past an unsupported width. If fewer bytes remain, the rest is consumed and the file is
    // marked as failed.
    if (skip > left) {
      f.getRaw(nullptr, left);
      f.ok = false;
    } else {
      f.getRaw(nullptr, skip);
    }
    return false;
  }
  if (!CountFits(f, ULong(n), ULong(w))) return false;
  if (w == 4) return f.getFast(values, Long(n) * 4);
  // Widened a run at a time through a buffer on the stack.
  constexpr Int kBuffer = 65536;
  Byte buffer[kBuffer];
  // Whole indices per run: three-byte values give 21845, using 65535 bytes of the buffer. A
  // failure in a later run leaves the earlier values already written.
  const Int per = kBuffer / w;
  for (Int i = 0; i < n; i += per) {
    Int run = Min(per, n - i);
    if (!f.getFast(buffer, Long(run) * w)) return false;
    if (w == 1) Copy32From8(values + i, buffer, run);
    else if (w == 2) Copy32From16(values + i, buffer, run);
    else Copy32From24(values + i, buffer, run);
  }
  return f.ok;
}

void SetFaceIndex(void *dest, const VecI *tris, Int triNum, const VecI4 *quads, Int quadNum, Bool index16) {
  if (!dest) return;
  // One body serves both widths. Quad (0, 1, 2, 3) comes out as 0, 1, 3, 3, 1, 2; with 16 bits,
  // indices must stay below 65536.
  auto write = [&](auto *d) {
    using T = std::remove_reference_t<decltype(*d)>;
    for (Int i = 0; i < triNum; ++i) {
      const VecI &t = tris[i];
      *d++ = T(t.x);
      *d++ = T(t.y);
      *d++ = T(t.z);
    }
    for (Int i = 0; i < quadNum; ++i) {
      const VecI4 &q = quads[i];
      *d++ = T(q.x);
      *d++ = T(q.y);
      *d++ = T(q.w);
      *d++ = T(q.w);
      *d++ = T(q.y);
      *d++ = T(q.z);
    }
  };
  if (index16) write(static_cast<UShort *>(dest));
  else write(static_cast<UInt *>(dest));
}

// Groups

void IndexGroup::removeAt(Int i) {
  if (UInt(i) >= UInt(num)) return;
  ind[i] = ind[--num];
}

void IndexGroup::removeValue(Int v) {
  for (Int i = 0; i < num; ++i)
    if (ind[i] == v) {
      removeAt(i);
      return;
    }
}

void IndexGroup::removePointer(const void *p) {
  // Removes a single entry, so a polygon listed twice under a vertex keeps its other entry;
  // replacePointer changes them all.
  for (Int i = 0; i < num; ++i)
    if (ptr[i] == p) {
      ptr[i] = ptr[--num];
      return;
    }
}

void IndexGroup::replacePointer(const void *from, void *to) {
  for (Int i = 0; i < num; ++i)
    if (ptr[i] == from) ptr[i] = to;
}

IndexLists &IndexLists::create(Int groupNum, Int itemNum) {
  del();
  groups = Max(groupNum, 0);
  items = Max(itemNum, 0);
  // Counts start at zero, ready for counting, but the owner entries have to be filled by the
  // caller.
  group = static_cast<IndexGroup *>(AllocZero(Long(groups) * Long(sizeof(IndexGroup))));
  block = static_cast<Int *>(Alloc(Long(items) * 4));
  owner = static_cast<Int *>(Alloc(Long(items) * 4));
  capacity_ = items;
  return *this;
}

IndexLists &IndexLists::set(const Int *owners) {
  Long sum = 0;
  for (Int g = 0; g < groups; ++g) sum += group[g].num;
  if (!block || sum > capacity_) {
    Free(block);
    block = static_cast<Int *>(Alloc(sum * 4));
    capacity_ = Int(sum);
  }
  total = largest = 0;
  for (Int g = 0; g < groups; ++g) {
    IndexGroup &grp = group[g];
    largest = Max(largest, grp.num);
    grp.ind = block + total;
    total += grp.num;
    grp.num = 0;
  }
  if (!owners) owners = owner;
  if (!owners) return *this;
  // Items are added in ascending order. Counts {2, 0, 1} with owners {2, 0, 0} start the slices at
  // 0, 2 and 2; group 0 gets items 1 and 2, group 2 gets item 0. The owners must match the counts,
  // or a slice runs into the next.
  for (Int i = 0; i < total; ++i) group[owners[i]].add(i);
  return *this;
}

IndexLists &IndexLists::del() {
  Free(owner);
  Free(block);
  Free(group);
  groups = total = largest = items = capacity_ = 0;
  return *this;
}

PointerLists &PointerLists::create(Int groupNum) {
  del();
  groups = Max(groupNum, 0);
  group = static_cast<IndexGroup *>(AllocZero(Long(groups) * Long(sizeof(IndexGroup))));
  return *this;
}

PointerLists &PointerLists::set() {
  Long sum = 0;
  for (Int g = 0; g < groups; ++g) sum += group[g].num;
  if (!block || sum > capacity_) {
    Free(block);
    block = static_cast<void **>(Alloc(sum * Long(sizeof(void *))));
    capacity_ = Int(sum);
  }
  total = largest = 0;
  for (Int g = 0; g < groups; ++g) {
    IndexGroup &grp = group[g];
    largest = Max(largest, grp.num);
    grp.ptr = block + total;
    total += grp.num;
    // The count restarts as the write position for addPointer, which must not add more than was
    // counted.
    grp.num = 0;
  }
  return *this;
}

PointerLists &PointerLists::del() {
  Free(block);
  Free(group);
  groups = total = largest = capacity_ = 0;
  return *this;
}

Int SetVtxDup(const MemPtr<VtxDup> &points, const Box &box, Flt tolerance) {
  Int n = points.count();
  // A continuous container is read through a plain pointer; otherwise each access goes through its
  // index operator. The search is the same.
  if (points.continuous()) {
    VtxDup *p = points.data();
    return MeshArrays::FindDuplicates(
        n, box, tolerance, [p](Int i) -> const Vec & { return p[i].pos; }, [p](Int i) -> Int & { return p[i].dup; },
        [](Int, Int) { return true; });
  }
  return MeshArrays::FindDuplicates(
      n, box, tolerance, [&](Int i) -> const Vec & { return points[i].pos; },
      [&](Int i) -> Int & { return points[i].dup; }, [](Int, Int) { return true; });
}
}  // namespace Ko
