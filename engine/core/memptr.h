/*
 * Gives one interface to seven kinds of storage by keeping an untyped pointer and a mode tag. The
 * constructor picks the mode from the argument type, and the methods switch on it and forward to
 * the container, which keeps its own count; for a plain array count_ holds the length. The view
 * owns nothing, so the storage must outlive it. A plain array cannot change length: editing calls
 * that would need that end in MemPtrUnsupported, while those that leave the length as it is do
 * nothing.
 */
#pragma once
// A view of any element container (or of a plain array), so that one function fills or reads them all.
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/meml.h"

namespace Ko {
// The order matters: continuous() takes everything up to MEMPTR_MEMT as one block, so a container
// with scattered elements must come after it.
enum MemPtrMode : Int { MEMPTR_PTR, MEMPTR_MEMA, MEMPTR_MEMC, MEMPTR_MEMT, MEMPTR_MEMB, MEMPTR_MEMX, MEMPTR_MEML };

// Ends the program: the operation `op` cannot work on a view of this mode.
[[noreturn]] void MemPtrUnsupported(const char *op, Int mode);

template <typename T> class MemPtr {
 public:
  MemPtr() = default;
  MemPtr(T *data, Int count) : ptr_(data), count_(count) {}
  // ptr_ is the address of the container itself, not of its elements, so the view stays right when
  // the container moves its elements to another block.
  MemPtr(Mema<T> &c) : ptr_(&c), mode_(MEMPTR_MEMA) {}
  MemPtr(Memc<T> &c) : ptr_(&c), mode_(MEMPTR_MEMC) {}
  MemPtr(_Memt<T> &c) : ptr_(&c), mode_(MEMPTR_MEMT) {}
  MemPtr(Memb<T> &c) : ptr_(&c), mode_(MEMPTR_MEMB) {}
  MemPtr(Memx<T> &c) : ptr_(&c), mode_(MEMPTR_MEMX) {}
  MemPtr(Meml<T> &c) : ptr_(&c), mode_(MEMPTR_MEML) {}

  Int mode() const { return mode_; }
  // The elements lie in one block, reachable through `data`.
  Bool continuous() const { return mode_ <= MEMPTR_MEMT; }

  Int count() const {
    switch (mode_) {
      case MEMPTR_MEMA: return mema().count();
      case MEMPTR_MEMC: return memc().count();
      case MEMPTR_MEMT: return memt().count();
      case MEMPTR_MEMB: return memb().count();
      case MEMPTR_MEMX: return memx().count();
      case MEMPTR_MEML: return meml().count();
      default: return count_;
    }
  }

  // Unchecked.
  T &operator[](Int i) const {
    switch (mode_) {
      case MEMPTR_MEMA: return mema()[i];
      case MEMPTR_MEMC: return memc()[i];
      case MEMPTR_MEMT: return memt()[i];
      case MEMPTR_MEMB: return memb()[i];
      case MEMPTR_MEMX: return memx()[i];
      // A list gives null outside its range, so the index must be valid here. Each access also
      // walks links, up to 499 of them in a list of 1000 elements.
      case MEMPTR_MEML: return *meml()[i];
      default: return static_cast<T *>(ptr_)[i];
    }
  }

  T *data() const {
    switch (mode_) {
      case MEMPTR_MEMA: return mema().data();
      case MEMPTR_MEMC: return memc().data();
      case MEMPTR_MEMT: return memt().data();
      case MEMPTR_MEMB:
      case MEMPTR_MEMX:
      // These three modes have no single block to point to. The call does not return, so control
      // does not fall into the default case.
      case MEMPTR_MEML: MemPtrUnsupported("data", mode_);
      default: return static_cast<T *>(ptr_);
    }
  }

  T &New() const {
    switch (mode_) {
      case MEMPTR_MEMA: return mema().New();
      case MEMPTR_MEMC: return memc().New();
      case MEMPTR_MEMT: return memt().New();
      case MEMPTR_MEMB: return memb().New();
      case MEMPTR_MEMX: return memx().New();
      case MEMPTR_MEML: return meml().New();
      default: MemPtrUnsupported("New", mode_);
    }
  }

  void clear() const {
    switch (mode_) {
      case MEMPTR_MEMA: mema().del(); break;
      case MEMPTR_MEMC: memc().clear(); break;
      case MEMPTR_MEMT: memt().clear(); break;
      case MEMPTR_MEMB: memb().clear(); break;
      case MEMPTR_MEMX: memx().clear(); break;
      case MEMPTR_MEML: meml().clear(); break;
      default:
        // An empty array is already clear, so only a non-empty one is refused.
        if (count_) MemPtrUnsupported("clear", mode_);
    }
  }

  void setNum(Int n) const {
    switch (mode_) {
      case MEMPTR_MEMA: mema().setNum(n); break;
      case MEMPTR_MEMC: memc().setNum(n); break;
      case MEMPTR_MEMT: memt().setNum(n); break;
      case MEMPTR_MEMB: memb().setNum(n); break;
      case MEMPTR_MEMX: memx().setNum(n); break;
      case MEMPTR_MEML: meml().setNum(n); break;
      default:
        if (n != count_) MemPtrUnsupported("setNum", mode_);
    }
  }

  void remove(Int i, Bool keep_order = false) const {
    switch (mode_) {
      case MEMPTR_MEMA: mema().remove(i); break;  // an exact block always keeps the order
      case MEMPTR_MEMC: memc().remove(i, keep_order); break;
      case MEMPTR_MEMT: memt().remove(i, keep_order); break;
      case MEMPTR_MEMB: memb().remove(i, keep_order); break;
      case MEMPTR_MEMX: memx().remove(i, keep_order); break;
      // Unlinking a node leaves the others in order, so keep_order has nothing to decide.
      case MEMPTR_MEML: meml().removeAt(i); break;
      default:
        // The unsigned compare turns a negative index into a large one, so it is ignored like any
        // index past the end; a valid index ends the program.
        if (UInt(i) < UInt(count_)) MemPtrUnsupported("remove", mode_);
    }
  }

  void removeLast() const {
    switch (mode_) {
      case MEMPTR_MEMA: mema().removeLast(); break;
      case MEMPTR_MEMC: memc().removeLast(); break;
      case MEMPTR_MEMT: memt().removeLast(); break;
      case MEMPTR_MEMB: memb().removeLast(); break;
      case MEMPTR_MEMX: memx().removeLast(); break;
      // On an empty list last() is null, and remove does nothing with null.
      case MEMPTR_MEML: meml().remove(meml().last()); break;
      default:
        if (count_) MemPtrUnsupported("removeLast", mode_);
    }
  }

  // A plain array keeps its length: a stream count that differs from it fails the stream.
  template <typename F> Bool load(F &f) const {
    switch (mode_) {
      case MEMPTR_MEMA: return mema().load(f);
      case MEMPTR_MEMC: return memc().load(f);
      case MEMPTR_MEMT: return memt().load(f);
      case MEMPTR_MEMB: return memb().load(f);
      case MEMPTR_MEMX: return memx().load(f);
      case MEMPTR_MEML: return meml().load(f);
      default: {
        UInt n = 0;
        f.getUInt(n);
        if (!f.ok) return false;
        // With count_ 4, a stream count of 5 stops here before any element is read, leaving the
        // array untouched.
        if (n != UInt(count_)) {
          f.ok = false;
          return false;
        }
        if (n) f.get(ptr_, Long(n) * Long(sizeof(T)));
        return f.ok;
      }
    }
  }

 private:
  // Each cast is valid only under its own mode_: it must name the very type whose address the
  // constructor stored.
  Mema<T> &mema() const { return *static_cast<Mema<T> *>(ptr_); }
  Memc<T> &memc() const { return *static_cast<Memc<T> *>(ptr_); }
  _Memt<T> &memt() const { return *static_cast<_Memt<T> *>(ptr_); }
  Memb<T> &memb() const { return *static_cast<Memb<T> *>(ptr_); }
  Memx<T> &memx() const { return *static_cast<Memx<T> *>(ptr_); }
  Meml<T> &meml() const { return *static_cast<Meml<T> *>(ptr_); }

  void *ptr_ = nullptr;
  Int mode_ = MEMPTR_PTR;
  Int count_ = 0;
};

// Copies, packed into dst, the elements of src whose mask entry is not zero; the mask's count is
// the number of source elements. Masks are byte or Bool views.
template <typename M> void CopySelected(void *dst, const void *src, const MemPtr<M> &mask, Int size) {
  static_assert(sizeof(M) == 1, "a mask has one byte per element");
  if (!dst || !src) return;
  // One-byte mask entries in one block can be read as plain bytes; the other masks are asked
  // element by element below.
  if (mask.continuous()) {
    CopySelectedRaw(dst, src, reinterpret_cast<const Byte *>(mask.data()), mask.count(), size);
    return;
  }
  Byte *d = static_cast<Byte *>(dst);
  const Byte *s = static_cast<const Byte *>(src);
  for (Int i = 0, n = mask.count(); i < n; ++i, s += size) {
    if (!mask[i]) continue;
    CopyMem(d, s, size);
    // Advances for chosen elements only, which is what packs dst.
    d += size;
  }
}
}  // namespace Ko
