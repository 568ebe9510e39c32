/*
 * Implements two block-based containers. _Memb places elements in equally sized blocks and grows
 * by adding blocks, so growth never moves an element. _Memx builds on it with slots that carry a
 * header: valid_ lists the live slots in order, free_ the removed ones, and the header holds the
 * slot's position in whichever list it is in. The two directions must agree, so a change to either
 * list has to rewrite the headers it affects; the lookups check one against the other.
 */
#include "engine/core/memb.h"

#include <cstdint>

#include "engine/core/exit.h"

namespace Ko {
namespace {
// Marks a header as a position in free_: 0x80000003 stands for free_[3]. Read as Int such a header
// is negative, which is how slotOf tells the two kinds apart.
constexpr UInt kFreeBit = 0x80000000u;

Byte Log2(UInt pow2) {
  Byte shift = 0;
  while ((1u << shift) < pow2) ++shift;
  return shift;
}
}  // namespace

// Memb

_Memb::_Memb(UInt elm_size, UInt block_elms, ElmFunc ctor, ElmFunc dtor) { init(elm_size, block_elms, ctor, dtor); }

void _Memb::init(UInt elm_size, UInt block_elms, ElmFunc ctor, ElmFunc dtor) {
  elm_size_ = elm_size;
  // A power of two lets a shift take the place of a division: with 64 per block the shift is 6,
  // and element 133 is number 5 of block 2.
  block_elms_ = CeilPow2(block_elms);
  shift_ = Log2(block_elms_);
  ctor_ = ctor;
  dtor_ = dtor;
}

void _Memb::replaceClass(UInt elm_size, UInt block_elms, ElmFunc ctor, ElmFunc dtor) {
  // Comes first, because destroying the old elements needs the old size and destructor.
  freeAll();
  init(elm_size, block_elms, ctor, dtor);
}

void _Memb::reserve(Int n) {
  if (n <= 0) return;
  ULong needed = (ULong(n) + block_elms_ - 1) >> shift_;
  if (needed <= ULong(block_count_)) return;
  if (!elm_size_)
    Exit(u"Attempting to create an object of zero size in 'Memb' container.\n"
         u"The container is not initialized or it is abstract and 'replaceClass' hasn't been called.");
  // The number of blocks is also rounded up to a power of two: 300 elements at 64 per block need 5
  // blocks and get 8.
  Int blocks = Int(CeilPow2(UInt(needed)));
  // Only the array of block pointers may move here; the blocks stay where they are, and so do the
  // elements.
  Realloc(blocks_, Long(blocks) * Long(sizeof(Byte *)), Long(block_count_) * Long(sizeof(Byte *)));
  for (Int b = block_count_; b < blocks; ++b) blocks_[b] = static_cast<Byte *>(Alloc(Long(block_elms_) * elm_size_));
  block_count_ = blocks;
}

Int _Memb::growSlow(Int n) {
  Int old = count_;
  setNum(count_ + n);
  return old;
}

// Grows by constructing upwards and shrinks by destroying from the last element down. A negative
// count is taken as 0, and shrinking keeps the blocks for later use.
void _Memb::setNum(Int n) {
  if (n < 0) n = 0;
  if (n > count_) {
    reserve(n);
    Int old = count_;
    count_ = n;
    if (ctor_)
      for (Int i = old; i < n; ++i) ctor_((*this)[i]);
  } else {
    if (dtor_)
      for (Int i = count_ - 1; i >= n; --i) dtor_((*this)[i]);
    count_ = n;
  }
}

// The gap is closed by copying raw bytes, so the moved elements change address without a
// constructor or destructor call. Without keep_order the last one fills the gap: removing index 1
// from A B C D leaves A D C.
void _Memb::remove(Int i, Bool keep_order) {
  if (UInt(i) >= UInt(count_)) return;
  if (dtor_) dtor_((*this)[i]);
  if (keep_order) {
    for (Int k = i; k < count_ - 1; ++k) CopyMem((*this)[k], (*this)[k + 1], elm_size_);
  } else if (i != count_ - 1) {
    CopyMem((*this)[i], (*this)[count_ - 1], elm_size_);
  }
  --count_;
}

void _Memb::removeLast() {
  if (count_ <= 0) return;
  if (dtor_) dtor_((*this)[count_ - 1]);
  --count_;
}

// Turns an address back into an index. The offset is the distance from the start of an element to
// the address asked about; _Memx passes the space its header takes. Addresses inside an element,
// outside the blocks or at or beyond count_ give -1.
Int _Memb::indexAt(const void *p, UInt offset) const {
  uintptr_t at = reinterpret_cast<uintptr_t>(p);
  uintptr_t block_bytes = uintptr_t(block_elms_) * elm_size_;
  if (!elm_size_) return -1;
  // From the last block: new elements, the ones most often asked about, lie there.
  for (Int b = block_count_ - 1; b >= 0; --b) {
    uintptr_t d = at - reinterpret_cast<uintptr_t>(blocks_[b]) - offset;  // wraps for addresses before the block
    if (d >= block_bytes || d % elm_size_) continue;
    Int i = Int((ULong(b) << shift_) + d / elm_size_);
    return i < count_ ? i : -1;
  }
  return -1;
}

void _Memb::clear() { setNum(0); }

void _Memb::reset() {
  clear();
  if (block_count_ < 2) return;
  for (Int b = 1; b < block_count_; ++b) Free(blocks_[b]);
  Realloc(blocks_, Long(sizeof(Byte *)), Long(block_count_) * Long(sizeof(Byte *)));
  block_count_ = 1;
}

void _Memb::freeAll() {
  // The destructors need the elements' memory, so they run before any block is released.
  clear();
  for (Int b = 0; b < block_count_; ++b) Free(blocks_[b]);
  Free(blocks_);
  block_count_ = 0;
}

void _Memb::copyFromRaw(const void *src) {
  const Byte *s = static_cast<const Byte *>(src);
  // Elements are contiguous only within a block, so the flat source is copied block by block.
  for (Int i = 0; i < count_; i += Int(block_elms_))
    CopyMem((*this)[i], s ? s + size_t(i) * elm_size_ : nullptr, runBytes(i));
}

// Memx

_Memx::_Memx(UInt elm_size, UInt block_elms, ElmFunc ctor, ElmFunc dtor, UInt align)
    : slots_(4, block_elms, nullptr, nullptr), ctor_(ctor), dtor_(dtor) {
  init(elm_size, align);
}

void _Memx::init(UInt elm_size, UInt align) {
  if (!align) align = 1;
  elm_size_ = elm_size;
  offset_ = align > 4 ? align : 4;
  // The slot is rounded up to the alignment, so that the next one starts aligned too: size 20 with
  // alignment 8 gives offset 8 and a slot of (8 + 20 + 7) / 8 * 8 = 32 bytes.
  UInt slot = (offset_ + elm_size + align - 1) / align * align;
  slots_.replaceClass(slot, slots_.blockElms(), nullptr, nullptr);
}

void _Memx::replaceClass(UInt elm_size, UInt block_elms, ElmFunc ctor, ElmFunc dtor, UInt align) {
  freeAll();
  // The size 4 is only provisional: this call sets the new block size, which init reads back when
  // it sets the real slot size.
  slots_.replaceClass(4, block_elms, nullptr, nullptr);
  ctor_ = ctor;
  dtor_ = dtor;
  init(elm_size, align);
}

void *_Memx::New() {
  if (!ctor_ && !elm_size_)
    Exit(u"Attempting to create an object of zero size in 'Memx' container.\n"
         u"The container is not initialized or it is abstract and 'replaceClass' hasn't been called.");
  Int slot;
  if (free_.count()) {
    // The slot freed last is reused first. Its memory is not cleared here, so any fresh state has
    // to come from the constructor.
    slot = free_.last();
    free_.removeLast();
  } else {
    slot = slots_.grow(1);
  }
  Int index = valid_.count();
  valid_.New() = slot;
  setHeader(slot, index);
  void *elm = elmOfSlot(slot);
  if (ctor_) ctor_(elm);
  return elm;
}

void *_Memx::insertNew(Int i) {
  if (i < 0) i = 0;
  if (i > count()) i = count();
  void *elm = New();
  // Only the order list changes, so the pointer from New stays good.
  moveElement(count() - 1, i);
  return elm;
}

void _Memx::renumber(Int from, Int to) {
  for (Int k = from; k < to; ++k) setHeader(valid_[k], k);
}

void _Memx::remove(Int i, Bool keep_order) {
  if (UInt(i) >= UInt(count())) return;
  Int slot = valid_[i];
  // The count before the append is the position the slot is about to get in free_.
  setHeader(slot, Int(UInt(free_.count()) | kFreeBit));
  free_.New() = slot;
  if (keep_order) {
    valid_.remove(i, true);
    renumber(i, count());
  } else {
    Int last = count() - 1;
    if (i != last) {
      valid_[i] = valid_[last];
      setHeader(valid_[i], i);
    }
    valid_.removeLast();
  }
  // The element's memory stays in place for the next New.
  if (dtor_) dtor_(elmOfSlot(slot));
}

void _Memx::removeElement(const void *elm, Bool keep_order) {
  Int i = validIndex(elm);
  if (i >= 0) remove(i, keep_order);
}

void _Memx::removeSlot(Int slot, Bool keep_order) {
  Int i = validIndexOfSlot(slot);
  if (i >= 0) remove(i, keep_order);
}

void _Memx::setNum(Int n) {
  if (n < 0) n = 0;
  if (n > count()) {
    // Free slots are used up before new ones: going from 60 to 100 with 10 free reserves 30.
    Int fresh = n - count() - free_.count();
    if (fresh > 0) slots_.reserve(slots_.count() + fresh);
    valid_.reserve(n);
    while (count() < n) New();
  } else {
    while (count() > n) removeLast();
  }
}

Int _Memx::grow(Int n) {
  Int old = count();
  setNum(count() + n);
  return old;
}

void _Memx::clear() {
  // Walks valid_ rather than the slots, because the removed ones have already been destroyed.
  if (dtor_)
    for (Int i = count() - 1; i >= 0; --i) dtor_(elmOfSlot(valid_[i]));
  slots_.clear();
  valid_.clear();
  free_.clear();
}

void _Memx::freeAll() {
  clear();
  slots_.freeAll();
  valid_.freeAll();
  free_.freeAll();
}

Int _Memx::validIndex(const void *elm) const {
  Int slot = elm ? slots_.indexAt(elm, offset_) : -1;
  return slot < 0 ? -1 : validIndexOfSlot(slot);
}

// Unlike validIndex, this also accepts the address of a removed element, as long as free_ still
// lists its slot.
Int _Memx::slotOf(const void *elm) const {
  Int slot = elm ? slots_.indexAt(elm, offset_) : -1;
  if (slot < 0) return -1;
  Int h = headerOfSlot(slot);
  if (h >= 0) return UInt(h) < UInt(count()) && valid_[h] == slot ? slot : -1;
  Int pos = Int(UInt(h) & ~kFreeBit);
  return pos < free_.count() && free_[pos] == slot ? slot : -1;
}

Int _Memx::validIndexOfSlot(Int slot) const {
  if (UInt(slot) >= UInt(slots_.count())) return -1;
  Int h = headerOfSlot(slot);
  // A free header read as unsigned is at least 0x80000000, so it fails the range test before
  // valid_ is read.
  return UInt(h) < UInt(count()) && valid_[h] == slot ? h : -1;
}

void _Memx::moveElement(Int from, Int to) {
  if (UInt(from) >= UInt(count())) return;
  if (to < 0) to = 0;
  if (to > count() - 1) to = count() - 1;
  if (from == to) return;
  valid_.moveElement(from, to);
  // Only positions between the two ends have shifted: moving 2 to 5 rewrites the headers of 2, 3,
  // 4 and 5.
  if (from < to) renumber(from, to + 1);
  else renumber(to, from + 1);
}

void _Memx::swapOrder(Int i, Int j) {
  if (UInt(i) >= UInt(count()) || UInt(j) >= UInt(count()) || i == j) return;
  Int a = valid_[i];
  valid_[i] = valid_[j];
  valid_[j] = a;
  setHeader(valid_[i], i);
  setHeader(valid_[j], j);
}

void _Memx::copyFromRaw(const void *src) {
  const Byte *s = static_cast<const Byte *>(src);
  // Copied one by one, since headers lie between the elements and the order may differ from that
  // of the slots.
  for (Int i = 0; i < count(); ++i) CopyMem((*this)[i], s ? s + size_t(i) * elm_size_ : nullptr, elm_size_);
}
}  // namespace Ko
