#pragma once
// Block arrays whose elements never move: Memb (blocks of equal size) and Memx (Memb with a free list
// and a valid order, constant-time removal anywhere).
#include <cstring>
#include <type_traits>

#include "engine/core/memc.h"

namespace Ko {
// Untyped block array: element i lies in block i >> shift at slot i & (block elements - 1).
class _Memb {
 public:
  _Memb(UInt elm_size, UInt block_elms, ElmFunc ctor, ElmFunc dtor);
  _Memb(const _Memb &) = delete;
  _Memb &operator=(const _Memb &) = delete;
  ~_Memb() { freeAll(); }

  void replaceClass(UInt elm_size, UInt block_elms, ElmFunc ctor, ElmFunc dtor);

  Int count() const { return count_; }
  UInt elmSize() const { return elm_size_; }
  UInt blockElms() const { return block_elms_; }
  Int blockCount() const { return block_count_; }

  void *operator[](Int i) { return blocks_[i >> shift_] + size_t(UInt(i) & (block_elms_ - 1)) * elm_size_; }
  const void *operator[](Int i) const {
    return blocks_[i >> shift_] + size_t(UInt(i) & (block_elms_ - 1)) * elm_size_;
  }

  void *New() { return (*this)[grow(1)]; }
  // The index of the element whose storage starts `offset` bytes before p, decided from the
  // blocks' addresses alone (p is never read); -1 when p is no such address of this array.
  Int indexAt(const void *p, UInt offset = 0) const;
  // Returns the index of the first new element.
  Int grow(Int n) {
    Int old = count_;
    if (!ctor_ && n > 0 && ULong(old) + ULong(n) <= (ULong(block_count_) << shift_)) {
      count_ = old + n;  // fits the blocks there are
      return old;
    }
    return growSlow(n);
  }
  void setNum(Int n);
  void reserve(Int n);
  void remove(Int i, Bool keep_order = false);
  void removeLast();
  void clear();
  void reset();  // clear and keep only the first block
  void freeAll();
  void copyFromRaw(const void *src);

  void sort(const ElmCompare &compare);
  void sort(CompareFunc compare) { sort(MakeCompare(compare)); }

  template <typename F> Bool save(F &f) const {
    f.putUInt(UInt(count_));
    for (Int i = 0; i < count_; i += Int(block_elms_)) f.put((*this)[i], runBytes(i));
    return f.ok;
  }
  template <typename F> Bool load(F &f) {
    UInt n = 0;
    f.getUInt(n);
    if (f.ok && CountFits(f, n, elm_size_)) {
      setNum(Int(n));
      for (Int i = 0; i < count_ && f.ok; i += Int(block_elms_)) f.get((*this)[i], runBytes(i));
      if (f.ok) return true;
    }
    clear();
    return false;
  }

 protected:
  // Bytes from element i (the start of a block) to the end of the live elements in that block.
  Long runBytes(Int i) const {
    Int n = count_ - i;
    if (n > Int(block_elms_)) n = Int(block_elms_);
    return Long(n) * elm_size_;
  }
  void init(UInt elm_size, UInt block_elms, ElmFunc ctor, ElmFunc dtor);
  Int growSlow(Int n);

  Int count_ = 0;
  UInt elm_size_ = 0;
  UInt block_elms_ = 1;
  Int block_count_ = 0;
  Byte shift_ = 0;
  Byte **blocks_ = nullptr;
  ElmFunc ctor_ = nullptr, dtor_ = nullptr;
};

template <typename T> class Memb : private _Memb {
 public:
  explicit Memb(UInt block_elms = 32) : _Memb(sizeof(T), block_elms, ElmConstructor<T>(), ElmDestructor<T>()) {}
  Memb(const Memb &src) : Memb(src.blockElms()) { *this = src; }
  Memb &operator=(const Memb &src) {
    if (this != &src) {
      setNum(src.count());
      for (Int i = 0; i < count_; ++i) (*this)[i] = src[i];
    }
    return *this;
  }

  using _Memb::blockCount;
  using _Memb::blockElms;
  using _Memb::clear;
  using _Memb::count;
  using _Memb::elmSize;
  using _Memb::freeAll;
  using _Memb::grow;
  using _Memb::load;
  using _Memb::remove;
  using _Memb::removeLast;
  using _Memb::reserve;
  using _Memb::reset;
  using _Memb::save;
  using _Memb::setNum;

  T &operator[](Int i) { return *static_cast<T *>(_Memb::operator[](i)); }
  const T &operator[](Int i) const { return *static_cast<const T *>(_Memb::operator[](i)); }
  T &first() { return (*this)[0]; }
  T &last() { return (*this)[count_ - 1]; }
  T &New() { return *static_cast<T *>(_Memb::New()); }
  void copyFromRaw(const T *src) { _Memb::copyFromRaw(src); }
  template <typename F> void sort(F compare) { _Memb::sort(MakeCompare<T, T>(compare)); }
};

// Untyped block array with stable addresses, a free list and a valid order. Every slot is a 4-byte
// header followed by the element: the element's valid index while it lives, its free-list position
// with the top bit set once removed.
class _Memx {
 public:
  // `align` is the element's alignment; above 4 the header is padded so that elements stay aligned.
  _Memx(UInt elm_size, UInt block_elms, ElmFunc ctor, ElmFunc dtor, UInt align = 4);
  _Memx(const _Memx &) = delete;
  _Memx &operator=(const _Memx &) = delete;
  ~_Memx() { freeAll(); }

  void replaceClass(UInt elm_size, UInt block_elms, ElmFunc ctor, ElmFunc dtor, UInt align = 4);

  Int count() const { return valid_.count(); }
  UInt elmSize() const { return elm_size_; }
  Int slotCount() const { return slots_.count(); }
  Int freeCount() const { return free_.count(); }
  UInt blockElms() const { return slots_.blockElms(); }

  void *operator[](Int i) { return elmOfSlot(valid_[i]); }
  const void *operator[](Int i) const { return elmOfSlot(valid_[i]); }

  void *New();
  void *insertNew(Int i);
  void remove(Int i, Bool keep_order = false);
  void removeLast() { remove(count() - 1); }
  void removeElement(const void *elm, Bool keep_order = false);
  void removeSlot(Int slot, Bool keep_order = false);
  void setNum(Int n);
  Int grow(Int n);  // returns the first new valid index
  void clear();
  void freeAll();

  // Any pointer may be asked about: ownership is decided from the container's blocks before the
  // element's header is read.
  Int validIndex(const void *elm) const;  // -1 unless elm is a live element of this container
  Int slotOf(const void *elm) const;      // slot of a live or a removed element, else -1
  Int validIndexOfSlot(Int slot) const;
  Int slotOfValid(Int i) const { return UInt(i) < UInt(count()) ? valid_[i] : -1; }

  void moveElement(Int from, Int to);
  void moveToEnd(Int i) { moveElement(i, count() - 1); }
  void swapOrder(Int i, Int j);
  void copyFromRaw(const void *src);

  // Reorders the valid list only: elements stay where they are.
  void sort(const ElmCompare &compare);
  void sort(CompareFunc compare) { sort(MakeCompare(compare)); }
  Bool binarySearch(const void *value, Int &index, const ElmCompare &compare) const;
  Bool binarySearch(const void *value, Int &index, CompareFunc compare) const {
    return binarySearch(value, index, MakeCompare(compare));
  }

  // Header of a live or removed element (the 4 bytes before it); only for elements known to be
  // the container's.
  static Int Header(const void *elm) {
    Int h;
    std::memcpy(&h, static_cast<const Byte *>(elm) - 4, 4);
    return h;
  }

  template <typename F> Bool save(F &f) const {
    f.putUInt(UInt(count()));
    for (Int i = 0; i < count(); ++i) f.put((*this)[i], elm_size_);
    return f.ok;
  }
  template <typename F> Bool load(F &f) {
    UInt n = 0;
    f.getUInt(n);
    if (f.ok && CountFits(f, n, elm_size_)) {
      setNum(Int(n));
      for (Int i = 0; i < count() && f.ok; ++i) f.get((*this)[i], elm_size_);
      if (f.ok) return true;
    }
    clear();
    return false;
  }

 protected:
  friend struct MemxSortAccess;

  void *elmOfSlot(Int slot) { return static_cast<Byte *>(slots_[slot]) + offset_; }
  const void *elmOfSlot(Int slot) const { return static_cast<const Byte *>(slots_[slot]) + offset_; }
  void setHeader(Int slot, Int value) { std::memcpy(static_cast<Byte *>(slots_[slot]) + offset_ - 4, &value, 4); }
  Int headerOfSlot(Int slot) const { return Header(elmOfSlot(slot)); }
  void renumber(Int from, Int to);  // headers of valid entries from..to-1
  void init(UInt elm_size, UInt align);

  _Memb slots_;
  Memc<Int> valid_;
  Memc<Int> free_;
  ElmFunc ctor_, dtor_;
  UInt elm_size_;
  UInt offset_;  // from a slot to its element
};

template <typename T> class Memx : private _Memx {
 public:
  explicit Memx(UInt block_elms = 32)
      : _Memx(sizeof(T), block_elms, ElmConstructor<T>(), ElmDestructor<T>(), alignof(T)) {}
  Memx(const Memx &src) : Memx(src.blockElms()) { *this = src; }
  Memx &operator=(const Memx &src) {
    if (this != &src) {
      setNum(src.count());
      for (Int i = 0; i < count(); ++i) (*this)[i] = src[i];
    }
    return *this;
  }

  using _Memx::blockElms;
  using _Memx::clear;
  using _Memx::count;
  using _Memx::elmSize;
  using _Memx::freeAll;
  using _Memx::freeCount;
  using _Memx::grow;
  using _Memx::Header;
  using _Memx::load;
  using _Memx::moveElement;
  using _Memx::moveToEnd;
  using _Memx::remove;
  using _Memx::removeLast;
  using _Memx::removeSlot;
  using _Memx::save;
  using _Memx::setNum;
  using _Memx::slotCount;
  using _Memx::slotOfValid;
  using _Memx::swapOrder;
  using _Memx::validIndexOfSlot;

  T &operator[](Int i) { return *static_cast<T *>(_Memx::operator[](i)); }
  const T &operator[](Int i) const { return *static_cast<const T *>(_Memx::operator[](i)); }
  T &first() { return (*this)[0]; }
  T &last() { return (*this)[count() - 1]; }
  T &New() { return *static_cast<T *>(_Memx::New()); }
  T &insertNew(Int i) { return *static_cast<T *>(_Memx::insertNew(i)); }
  // From now on the elements are made as D, a class derived from T with T at its start; the
  // current ones go first.
  template <typename D> void replaceClass() {
    static_assert(std::is_base_of_v<T, D>, "the element class must derive from the container's");
    _Memx::replaceClass(sizeof(D), blockElms(), ElmConstructor<D>(), ElmDestructor<D>(), alignof(D));
  }
  void removeElement(const T *elm, Bool keep_order = false) { _Memx::removeElement(elm, keep_order); }
  Int validIndex(const T *elm) const { return _Memx::validIndex(elm); }
  Int slotOf(const T *elm) const { return _Memx::slotOf(elm); }
  void copyFromRaw(const T *src) { _Memx::copyFromRaw(src); }

  template <typename F> void sort(F compare) { _Memx::sort(MakeCompare<T, T>(compare)); }
  template <typename V, typename F> Bool binarySearch(const V &value, Int &index, F compare) const {
    return _Memx::binarySearch(&value, index, MakeCompare<T, V>(compare));
  }
};
}  // namespace Ko
