/*
 * Sorts element arrays in place and bisects sorted ones, with one algorithm written against a
 * small accessor object that names elements by index. The entry points build the accessor for
 * their kind of array and pass it to Sort or Search with a compare function that sees only element
 * addresses. Sort keeps pending ranges on its own stack instead of recursing, partitions long ones
 * around a pivot and finishes short ones by insertion.
 */
#include "engine/core/sort.h"

#include "engine/core/memb.h"
#include "engine/core/memc.h"

namespace Ko {
// The result holds the address of the function pointer variable, so that variable must outlive the
// result.
ElmCompare MakeCompare(const CompareFunc &compare) {
  return {[](const void *context, const void *a, const void *b) -> Int {
            return (*static_cast<const CompareFunc *>(context))(a, b);
          },
          &compare};
}

// How the one sort reaches the elements of each kind of array.
namespace {
struct RawSortAccess {
  static constexpr Bool kCopyPivot = true;  // elements move while partitioning
  Byte *data;
  UInt size;
  const void *elm(Int i) const { return data + size_t(i) * size; }
  void swap(Int i, Int j) const { SwapMem(data + size_t(i) * size, data + size_t(j) * size, size); }
  void moveLeft(Int from, Int to, void *buffer) const { MoveElmLeft(data, Int(size), from, to, buffer); }
};

// Elements are reached by index alone, with no assumption that neighbours adjoin in memory, so
// moveLeft shifts them one by one.
struct MembSortAccess {
  static constexpr Bool kCopyPivot = true;
  _Memb &memb;
  UInt size;
  const void *elm(Int i) const { return memb[i]; }
  void swap(Int i, Int j) const { SwapMem(memb[i], memb[j], size); }
  void moveLeft(Int from, Int to, void *buffer) const {
    CopyMem(buffer, memb[from], size);
    for (Int k = from; k > to; --k) CopyMem(memb[k], memb[k - 1], size);
    CopyMem(memb[to], buffer, size);
  }
};
}  // namespace

// Elements stay in place: only valid entries and their headers move, so the pivot is used in place.
struct MemxSortAccess {
  static constexpr Bool kCopyPivot = false;
  _Memx &memx;
  const void *elm(Int i) const { return memx[i]; }
  void swap(Int i, Int j) const { memx.swapOrder(i, j); }
  void moveLeft(Int from, Int to, void *) const {
    Int entry;
    MoveElmLeft(memx.valid_.data(), Int(sizeof(Int)), from, to, &entry);
    memx.renumber(to, from + 1);
  }
};

namespace {
struct SortRange {
  Int low, high;
};

// Not stable as a whole: partitioning may reorder equal elements.
template <typename A> void Sort(const A &a, Int count, UInt elm_size, const ElmCompare &compare) {
  if (count <= 1) return;
  Memt<Byte, 65536> buffer;
  if constexpr (A::kCopyPivot) buffer.setNum(Int(elm_size));
  Memt<SortRange, 8192> ranges;
  ranges.New() = {0, count - 1};
  while (ranges.count()) {
    SortRange r = ranges.last();
    ranges.removeLast();
    Int low = r.low, high = r.high;
    if (high - low <= 16) {
      // Insertion: equal elements keep their order.
      for (Int j = low + 1; j <= high; ++j) {
        Int k = j;
        while (k > low && compare(a.elm(k - 1), a.elm(j)) > 0) --k;
        // With 3 5 4 and j = 2, k stops at 1 and the 4 moves there, giving 3 4 5.
        if (k != j) a.moveLeft(j, k, buffer.data());
      }
      continue;
    }
    Int mid = Int((UInt(low) + UInt(high)) / 2);
    // After these three swaps low <= mid <= high in value, so both scans below meet an element
    // that stops them inside the range.
    if (compare(a.elm(low), a.elm(high)) > 0) a.swap(low, high);
    if (compare(a.elm(low), a.elm(mid)) > 0) a.swap(low, mid);
    if (compare(a.elm(mid), a.elm(high)) > 0) a.swap(mid, high);
    const void *pivot = a.elm(mid);
    // A swap can move the pivot's element, so where elements themselves move the scans compare
    // with a copy.
    if constexpr (A::kCopyPivot) {
      CopyMem(buffer.data(), pivot, elm_size);
      pivot = buffer.data();
    }
    Int i = low, j = high;
    do {
      while (compare(a.elm(i), pivot) < 0) ++i;
      while (compare(a.elm(j), pivot) > 0) --j;
      // When i meets j, that element equals the pivot; both step past it and it joins neither
      // remaining range.
      if (j >= i) {
        if (i != j) a.swap(i, j);
        ++i;
        --j;
      }
    } while (j >= i);
    if (low < j) ranges.New() = {low, j};
    if (i < high) ranges.New() = {i, high};
  }
}

// Among equal elements the index is the one the bisection hits first, not necessarily the lowest:
// 5 5 5 gives 1.
template <typename A> Bool Search(const A &a, Int count, const void *value, Int &index, const ElmCompare &compare) {
  return Bisect(count, index, [&](UInt i) { return compare(a.elm(Int(i)), value); });
}
}  // namespace

void SortRaw(void *data, Int count, Int elm_size, const ElmCompare &compare) {
  Sort(RawSortAccess{static_cast<Byte *>(data), UInt(elm_size)}, count, UInt(elm_size), compare);
}

Bool BinarySearch(const void *data, Int count, Int elm_size, const void *value, Int &index,
                  const ElmCompare &compare) {
  RawSortAccess a{static_cast<Byte *>(const_cast<void *>(data)), UInt(elm_size)};
  return Search(a, count, value, index, compare);
}

void _Memb::sort(const ElmCompare &compare) { Sort(MembSortAccess{*this, elm_size_}, count_, elm_size_, compare); }

void _Memx::sort(const ElmCompare &compare) { Sort(MemxSortAccess{*this}, count(), elm_size_, compare); }

Bool _Memx::binarySearch(const void *value, Int &index, const ElmCompare &compare) const {
  return Search(MemxSortAccess{const_cast<_Memx &>(*this)}, count(), value, index, compare);
}
}  // namespace Ko
