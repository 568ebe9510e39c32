/*
 * Implements the untyped core of the growable array: elements are runs of elm_size_ bytes in one
 * heap block, relocated as raw bytes, with ctor_ and dtor_ run only where an element begins or
 * ends its life. Growth allocates a larger block in growTo or insertNew, so element pointers do
 * not survive it. count_ changes only once the storage is ready, because growTo sizes its copy
 * from the old count. Fatal-error helpers for Memt and MemPtr also live here.
 */
#include "engine/core/memc.h"

#include <cstdint>

#include "engine/core/exit.h"
#include "engine/core/memptr.h"
#include "engine/math/random.h"

namespace Ko {
namespace {
[[noreturn]] void ZeroSizeExit() {
  Exit(u"Attempting to create an object of zero size in 'Memc' container.\n"
       u"The container is not initialized or it is abstract and 'replaceClass' hasn't been called.");
}
}  // namespace

void MemtNegativeIndexExit() { Exit(u"i<0 inside 'Memt.operator()(Int i)'"); }

void MemPtrUnsupported(const char *op, Int mode) {
  static const char *const kModes[] = {"PTR", "MEMA", "MEMC", "MEMT", "MEMB", "MEMX", "MEML"};
  // The unsigned compare also sends negative modes to "unknown".
  const char *name = UInt(mode) < 7 ? kModes[mode] : "unknown";
  Char text[128];
  Int n = 0;
  // Stops at 127 characters so the terminator still fits; the Byte cast keeps characters above 127
  // from sign-extending.
  auto append = [&](const char *s) {
    while (*s && n < 127) text[n++] = Char(Byte(*s++));
  };
  append("'MemPtr.");
  append(op);
  append("' does not support ");
  append(name);
  append(" mode");
  text[n] = 0;
  Exit(text);
}

_Memc::_Memc(_Memc &&src) noexcept
    : count_(src.count_), elm_size_(src.elm_size_), capacity_(src.capacity_), data_(src.data_), ctor_(src.ctor_),
      dtor_(src.dtor_) {
  // The source keeps its element size and callbacks, so it stays usable as an empty array and its
  // destructor has no elements to destroy.
  src.count_ = 0;
  src.capacity_ = 0;
  src.data_ = nullptr;
}

_Memc &_Memc::operator=(_Memc &&src) noexcept {
  if (this != &src) {
    // Must run before the fields are overwritten: the old elements need the old dtor_ and count_.
    freeAll();
    count_ = src.count_;
    elm_size_ = src.elm_size_;
    capacity_ = src.capacity_;
    data_ = src.data_;
    ctor_ = src.ctor_;
    dtor_ = src.dtor_;
    src.count_ = 0;
    src.capacity_ = 0;
    src.data_ = nullptr;
  }
  return *this;
}

void _Memc::replaceClass(UInt elm_size, ElmFunc ctor, ElmFunc dtor) {
  // Existing elements are destroyed with the old callbacks, not converted.
  freeAll();
  elm_size_ = elm_size;
  ctor_ = ctor;
  dtor_ = dtor;
}

void *_Memc::operator()(Int i) {
  if (i < 0) Exit(u"i<0 inside _Memc.operator()(Int i)");
  if (i >= count_) setNumZero(i + 1);
  return (*this)[i];
}

// Capacity becomes a power of two, so wanting 5 elements allocates 8. Only the count_ live
// elements are copied.
void _Memc::growTo(UInt wanted) {
  if (!elm_size_) ZeroSizeExit();
  UInt capacity = CeilPow2(wanted);
  Byte *block = static_cast<Byte *>(Alloc(Long(capacity) * elm_size_));
  CopyMem(block, data_, byteSize());
  Free(data_);
  data_ = block;
  capacity_ = capacity;
}

void *_Memc::newSlow() {
  growTo(UInt(count_) + 1);
  void *elm = (*this)[count_++];
  if (ctor_) ctor_(elm);
  return elm;
}

void _Memc::construct(Int from, Int to) {
  if (ctor_)
    for (Int i = from; i < to; ++i) ctor_((*this)[i]);
}

void _Memc::destruct(Int from, Int to) {
  if (dtor_)
    for (Int i = to - 1; i >= from; --i) dtor_((*this)[i]);
}

void _Memc::reserve(Int n) {
  if (n > 0 && UInt(n) > capacity_) growTo(UInt(n));
}

Int _Memc::grow(Int n) {
  Int old = count_;
  setNum(count_ + n);
  return old;
}

void _Memc::setNum(Int n) {
  if (n < 0) n = 0;
  if (n > count_) {
    reserve(n);
    construct(count_, n);
  } else {
    destruct(n, count_);
  }
  // Set last, since reserve and destruct above work from the old count.
  count_ = n;
}

void _Memc::setNumZero(Int n) {
  if (n < 0) n = 0;
  if (n > count_) {
    reserve(n);
    // Zeroing comes before construction, so values set by the constructor are not wiped.
    ZeroMem((*this)[count_], Long(n - count_) * elm_size_);
    construct(count_, n);
  } else {
    destruct(n, count_);
  }
  count_ = n;
}

// Clamps i to 0..count_, so a large index appends.
void *_Memc::insertNew(Int i) {
  if (i < 0) i = 0;
  if (i > count_) i = count_;
  Long head = Long(i) * elm_size_, tail = Long(count_ - i) * elm_size_;
  if (UInt(count_) < capacity_) {
    // The ranges overlap when more than one element follows i, so this depends on CopyMem
    // accepting overlap.
    CopyMem(data_ + head + elm_size_, data_ + head, tail);
  } else {
    // Both parts go straight to their final places in the new block.
    if (!elm_size_) ZeroSizeExit();
    UInt capacity = CeilPow2(UInt(count_) + 1);
    Byte *block = static_cast<Byte *>(Alloc(Long(capacity) * elm_size_));
    CopyMem(block, data_, head);
    CopyMem(block + head + elm_size_, data_ + head, tail);
    Free(data_);
    data_ = block;
    capacity_ = capacity;
  }
  ++count_;
  void *elm = (*this)[i];
  if (ctor_) ctor_(elm);
  return elm;
}

void _Memc::clear() {
  destruct(0, count_);
  count_ = 0;
}

void _Memc::freeAll() {
  clear();
  Free(data_);
  capacity_ = 0;
}

void _Memc::remove(Int i, Bool keep_order) {
  if (UInt(i) >= UInt(count_)) return;
  if (dtor_) dtor_((*this)[i]);
  // Without keep_order the last element fills the hole: removing 1 from A B C D leaves A D C.
  if (keep_order) CopyMem((*this)[i], (*this)[i + 1], Long(count_ - 1 - i) * elm_size_);
  else if (i != count_ - 1) CopyMem((*this)[i], (*this)[count_ - 1], elm_size_);
  --count_;
}

void _Memc::removeElement(const void *elm, Bool keep_order) {
  Int i = index(elm);
  if (i >= 0) remove(i, keep_order);
}

void _Memc::removeRange(Int i, Int n, Bool keep_order) {
  // A negative start trims the range: i = -2, n = 5 removes elements 0 to 2.
  if (i < 0) {
    n += i;
    i = 0;
  }
  if (n <= 0 || i >= count_) return;
  if (n > count_ - i) n = count_ - i;
  destruct(i, i + n);
  Int following = count_ - (i + n);
  if (keep_order) {
    CopyMem((*this)[i], (*this)[i + n], Long(following) * elm_size_);
  } else {
    // Fills the gap from the end with the fewest elements: with count 10, i = 2, n = 3, elements 7
    // to 9 move to 2 to 4. Source and gap never overlap.
    Int moved = following < n ? following : n;
    CopyMem((*this)[i], (*this)[count_ - moved], Long(moved) * elm_size_);
  }
  count_ -= n;
}

// A pointer inside an element counts as that element: with 12-byte elements, offset 30 gives 2.
// Spare capacity is outside the range.
Int _Memc::index(const void *elm) const {
  if (!elm || !data_ || !elm_size_) return -1;
  std::uintptr_t p = reinterpret_cast<std::uintptr_t>(elm), begin = reinterpret_cast<std::uintptr_t>(data_);
  if (p < begin || p - begin >= ULong(byteSize())) return -1;
  return Int((p - begin) / elm_size_);
}

// Set the count first, since it decides how many bytes are read from src; no constructor or
// destructor runs.
void _Memc::copyFromRaw(const void *src) { CopyMem(data_, src, byteSize()); }

void _Memc::moveElement(Int from, Int to) { MoveElm(data_, count_, Int(elm_size_), from, to); }

void _Memc::swapOrder(Int i, Int j) {
  if (UInt(i) < UInt(count_) && UInt(j) < UInt(count_) && i != j) SwapMem((*this)[i], (*this)[j], elm_size_);
}

void _Memc::reverse() { ReverseOrder(data_, count_, Int(elm_size_)); }

void _Memc::rotate(Int offset) { RotateOrder(data_, count_, Int(elm_size_), offset); }

void _Memc::shuffle() { RandomizeOrder(data_, count_, Int(elm_size_), Random); }

void _Memc::sort(const ElmCompare &compare) { SortRaw(data_, count_, Int(elm_size_), compare); }

Bool _Memc::binarySearch(const void *value, Int &index, const ElmCompare &compare) const {
  return BinarySearch(data_, count_, Int(elm_size_), value, index, compare);
}
}  // namespace Ko
