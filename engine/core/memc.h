#pragma once
// Arrays whose elements lie in one continuous block: Memc (growable), Mema (exact), Memt (inline buffer).
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/memory.h"
#include "engine/core/sort.h"
#include "engine/core/types.h"
#include "engine/math/bits.h"

namespace Ko {
// Element callbacks of a typed container; null where T's constructor or destructor does nothing.
template <typename T> void ConstructElm(void *elm) { ::new (elm) T; }
template <typename T> void DestructElm(void *elm) { static_cast<T *>(elm)->~T(); }
template <typename T> constexpr Bool kElmHasCtor = !std::is_trivially_default_constructible_v<T>;
template <typename T> constexpr Bool kElmHasDtor = !std::is_trivially_destructible_v<T>;
template <typename T> constexpr ElmFunc ElmConstructor() { return kElmHasCtor<T> ? &ConstructElm<T> : nullptr; }
template <typename T> constexpr ElmFunc ElmDestructor() { return kElmHasDtor<T> ? &DestructElm<T> : nullptr; }

// A count read from a stream is trusted only when that many elements fit in the bytes left;
// otherwise the stream's ok flag is cleared. Zero-size elements are counted as one byte.
template <typename F> Bool CountFits(F &f, ULong count, ULong elm_size) {
  Long left = f.left();
  ULong room = left > 0 ? ULong(left) : 0;
  if (elm_size == 0) elm_size = 1;
  if (count <= 0x7FFFFFFFull && count <= room / elm_size) return true;
  f.ok = false;
  return false;
}

// Untyped growable array: one compiled core for every element type.
class _Memc {
 public:
  _Memc(UInt elm_size, ElmFunc ctor, ElmFunc dtor) : elm_size_(elm_size), ctor_(ctor), dtor_(dtor) {}
  _Memc(const _Memc &) = delete;
  _Memc &operator=(const _Memc &) = delete;
  _Memc(_Memc &&src) noexcept;
  _Memc &operator=(_Memc &&src) noexcept;
  ~_Memc() { freeAll(); }

  void replaceClass(UInt elm_size, ElmFunc ctor, ElmFunc dtor);

  Int count() const { return count_; }
  UInt elmSize() const { return elm_size_; }
  UInt capacity() const { return capacity_; }
  void *data() { return data_; }
  const void *data() const { return data_; }

  void *operator[](Int i) { return data_ + size_t(i) * elm_size_; }
  const void *operator[](Int i) const { return data_ + size_t(i) * elm_size_; }
  void *operator()(Int i);  // grows (zero-filled) to reach i; i < 0 is fatal

  // The count is read unsigned: a sign-extending reload of the just-stored count is slower to forward.
  void *New() {
    UInt c = UInt(count_);
    if (c < capacity_) {
      count_ = Int(c + 1);
      void *elm = data_ + size_t(c) * elm_size_;
      if (ctor_) ctor_(elm);
      return elm;
    }
    return newSlow();
  }
  Int grow(Int n);  // returns the index of the first new element
  void *insertNew(Int i);
  void setNum(Int n);
  void setNumZero(Int n);
  void reserve(Int n);
  void clear();
  void freeAll();

  void remove(Int i, Bool keep_order = false);
  void removeElement(const void *elm, Bool keep_order = false);
  void removeLast() {
    if (count_ <= 0) return;
    --count_;
    if (dtor_) dtor_((*this)[count_]);
  }
  void removeRange(Int i, Int n, Bool keep_order = false);
  Int index(const void *elm) const;

  void copyFromRaw(const void *src);
  void moveElement(Int from, Int to);
  void swapOrder(Int i, Int j);
  void reverse();
  void rotate(Int offset);
  void shuffle();

  void sort(const ElmCompare &compare);
  void sort(CompareFunc compare) { sort(MakeCompare(compare)); }
  Bool binarySearch(const void *value, Int &index, const ElmCompare &compare) const;
  Bool binarySearch(const void *value, Int &index, CompareFunc compare) const {
    return binarySearch(value, index, MakeCompare(compare));
  }

  // Unsigned variable-length count, then the raw elements; pairs with `load`.
  template <typename F> Bool save(F &f) const {
    f.putUInt(UInt(count_));
    if (count_) f.put(data_, byteSize());
    return f.ok;
  }
  // 32-bit count, then the raw elements; pairs with `loadRaw`.
  template <typename F> Bool saveRaw(F &f) const {
    Int n = count_;
    f.put(&n, 4);
    if (count_) f.put(data_, byteSize());
    return f.ok;
  }
  template <typename F> Bool load(F &f) {
    UInt n = 0;
    f.getUInt(n);
    return loadElms(f, n);
  }
  template <typename F> Bool loadRaw(F &f) {
    Int n = 0;
    if (f.get(&n, 4) && n < 0) f.ok = false;  // a negative count is damage
    return loadElms(f, UInt(n));
  }

 protected:
  void *newSlow();
  Long byteSize() const { return Long(count_) * elm_size_; }
  void growTo(UInt capacity);
  void construct(Int from, Int to);
  void destruct(Int from, Int to);  // last to first

  template <typename F> Bool loadElms(F &f, UInt n) {
    if (f.ok && CountFits(f, n, elm_size_)) {
      setNum(Int(n));
      if (!n || f.get(data_, byteSize())) return true;
    }
    clear();
    return false;
  }

  Int count_ = 0;
  UInt elm_size_;
  UInt capacity_ = 0;
  Byte *data_ = nullptr;
  ElmFunc ctor_, dtor_;
};

// Typed front of _Memc.
template <typename T> class Memc : private _Memc {
 public:
  Memc() : _Memc(sizeof(T), ElmConstructor<T>(), ElmDestructor<T>()) {}
  Memc(const Memc &src) : Memc() { *this = src; }
  Memc(Memc &&src) noexcept : _Memc(std::move(src)) {}
  Memc &operator=(const Memc &src) {
    if (this != &src) {
      setNum(src.count());
      for (Int i = 0; i < count_; ++i) (*this)[i] = src[i];
    }
    return *this;
  }
  Memc &operator=(Memc &&src) noexcept {
    _Memc::operator=(std::move(src));
    return *this;
  }

  using _Memc::capacity;
  using _Memc::clear;
  using _Memc::count;
  using _Memc::elmSize;
  using _Memc::freeAll;
  using _Memc::grow;
  using _Memc::load;
  using _Memc::loadRaw;
  using _Memc::moveElement;
  using _Memc::remove;
  using _Memc::removeLast;
  using _Memc::removeRange;
  using _Memc::reserve;
  using _Memc::reverse;
  using _Memc::rotate;
  using _Memc::save;
  using _Memc::saveRaw;
  using _Memc::setNum;
  using _Memc::setNumZero;
  using _Memc::shuffle;
  using _Memc::swapOrder;

  T *data() { return reinterpret_cast<T *>(data_); }
  const T *data() const { return reinterpret_cast<const T *>(data_); }
  T &operator[](Int i) { return data()[i]; }
  const T &operator[](Int i) const { return data()[i]; }
  T &operator()(Int i) { return *static_cast<T *>(_Memc::operator()(i)); }
  T &first() { return data()[0]; }
  T &last() { return data()[count_ - 1]; }
  T *begin() { return data(); }
  T *end() { return data() + count_; }
  const T *begin() const { return data(); }
  const T *end() const { return data() + count_; }

  T &New() {
    UInt c = UInt(count_);
    if (c < capacity_) {
      count_ = Int(c + 1);
      T *elm = data() + c;
      if constexpr (kElmHasCtor<T>) ::new (elm) T;
      return *elm;
    }
    return *static_cast<T *>(newSlow());
  }
  // Appends a copy; `value` may be an element of this array.
  T &add(const T &value) {
    if (UInt(count_) < capacity_) return New() = value;
    T copy(value);
    return New() = std::move(copy);
  }
  T &insertNew(Int i) { return *static_cast<T *>(_Memc::insertNew(i)); }
  void removeElement(const T *elm, Bool keep_order = false) { _Memc::removeElement(elm, keep_order); }
  Int index(const T *elm) const { return _Memc::index(elm); }
  void copyFromRaw(const T *src) { _Memc::copyFromRaw(src); }

  template <typename F> void sort(F compare) { _Memc::sort(MakeCompare<T, T>(compare)); }
  // Bisection with compare(element, value) called directly, so that it inlines.
  template <typename V, typename F> Bool binarySearch(const V &value, Int &index, F compare) const {
    return BinarySearch(data(), count_, value, index, compare);
  }
};

// An array whose block holds exactly its elements, no spare capacity.
template <typename T> class Mema {
 public:
  Mema() = default;
  Mema(const Mema &src) { *this = src; }
  Mema(Mema &&src) noexcept : data_(src.data_), count_(src.count_) {
    src.data_ = nullptr;
    src.count_ = 0;
  }
  Mema &operator=(const Mema &src) {
    if (this != &src) {
      setNum(src.count_);
      for (Int i = 0; i < count_; ++i) data_[i] = src.data_[i];
    }
    return *this;
  }
  Mema &operator=(Mema &&src) noexcept {
    if (this != &src) {
      del();
      std::swap(data_, src.data_);
      std::swap(count_, src.count_);
    }
    return *this;
  }
  ~Mema() { del(); }

  Int count() const { return count_; }
  T *data() { return data_; }
  const T *data() const { return data_; }
  T &operator[](Int i) { return data_[i]; }
  const T &operator[](Int i) const { return data_[i]; }
  T &first() { return data_[0]; }
  T &last() { return data_[count_ - 1]; }
  T *begin() { return data_; }
  T *end() { return data_ + count_; }
  const T *begin() const { return data_; }
  const T *end() const { return data_ + count_; }

  void setNum(Int n) {
    if (n < 0) n = 0;
    if (n == count_) return;
    if constexpr (kElmHasDtor<T>)
      for (Int i = count_ - 1; i >= n; --i) data_[i].~T();
    T *block = static_cast<T *>(Alloc(Long(n) * Long(sizeof(T))));
    CopyMem(block, data_, Long(n < count_ ? n : count_) * Long(sizeof(T)));
    Free(data_);
    Int old = count_;
    data_ = block;
    count_ = n;
    if constexpr (kElmHasCtor<T>)
      for (Int i = old; i < n; ++i) ::new (data_ + i) T;
  }
  T &New() {
    setNum(count_ + 1);
    return last();
  }
  // Destroys element i and takes a block without it, keeping the order.
  void remove(Int i) {
    if (UInt(i) >= UInt(count_)) return;
    if constexpr (kElmHasDtor<T>) data_[i].~T();
    T *block = static_cast<T *>(Alloc(Long(count_ - 1) * Long(sizeof(T))));
    CopyMem(block, data_, Long(i) * Long(sizeof(T)));
    CopyMem(block + i, data_ + i + 1, Long(count_ - 1 - i) * Long(sizeof(T)));
    Free(data_);
    data_ = block;
    --count_;
  }
  void removeLast() { setNum(count_ - 1); }
  void clear() { del(); }
  void del() {
    if constexpr (kElmHasDtor<T>)
      for (Int i = count_ - 1; i >= 0; --i) data_[i].~T();
    Free(data_);
    count_ = 0;
  }

  template <typename F> Bool save(F &f) const {
    f.putUInt(UInt(count_));
    if (count_) f.put(data_, Long(count_) * Long(sizeof(T)));
    return f.ok;
  }
  // On a stream error the block is given back.
  template <typename F> Bool load(F &f) {
    UInt n = 0;
    f.getUInt(n);
    if (f.ok && CountFits(f, n, sizeof(T))) {
      setNum(Int(n));
      if (!n || f.get(data_, Long(n) * Long(sizeof(T)))) return true;
    }
    del();
    return false;
  }

 private:
  T *data_ = nullptr;
  Int count_ = 0;
};

[[noreturn]] void MemtNegativeIndexExit();

// The part of Memt that does not depend on the inline capacity, so that views reach any Memt<T, N>.
template <typename T> class _Memt {
 public:
  _Memt(const _Memt &) = delete;
  _Memt &operator=(const _Memt &) = delete;
  ~_Memt() { del(); }

  Int count() const { return count_; }
  UInt capacity() const { return capacity_; }
  Bool onHeap() const { return heap_ != nullptr; }
  T *data() { return heap_ ? heap_ : inline_; }
  const T *data() const { return heap_ ? heap_ : inline_; }
  T &operator[](Int i) { return data()[i]; }
  const T &operator[](Int i) const { return data()[i]; }
  T &first() { return data()[0]; }
  T &last() { return data()[count_ - 1]; }
  T *begin() { return data(); }
  T *end() { return data() + count_; }

  T &operator()(Int i) {
    if (i < 0) MemtNegativeIndexExit();
    if (i >= count_) setNumZero(i + 1);
    return data()[i];
  }
  void setNum(Int n) { resize(n, false); }
  void setNumZero(Int n) { resize(n, true); }
  T &New() {
    setNum(count_ + 1);
    return last();
  }
  void remove(Int i, Bool keep_order = false) {
    if (UInt(i) >= UInt(count_)) return;
    T *d = data();
    if constexpr (kElmHasDtor<T>) d[i].~T();
    if (keep_order) CopyMem(d + i, d + i + 1, Long(count_ - 1 - i) * Long(sizeof(T)));
    else if (i != count_ - 1) CopyMem(d + i, d + count_ - 1, Long(sizeof(T)));
    --count_;
  }
  void removeLast() { setNum(count_ - 1); }
  void clear() {
    if constexpr (kElmHasDtor<T>)
      for (Int i = count_ - 1; i >= 0; --i) data()[i].~T();
    count_ = 0;
  }
  // Back to the inline buffer.
  void del() {
    clear();
    Free(heap_);
    capacity_ = inline_capacity_;
  }

  template <typename F> Bool save(F &f) const {
    f.putUInt(UInt(count_));
    if (count_) f.put(data(), Long(count_) * Long(sizeof(T)));
    return f.ok;
  }
  // On a stream error the array is left empty.
  template <typename F> Bool load(F &f) {
    UInt n = 0;
    f.getUInt(n);
    if (f.ok && CountFits(f, n, sizeof(T))) {
      setNum(Int(n));
      if (!n || f.get(data(), Long(n) * Long(sizeof(T)))) return true;
    }
    clear();
    return false;
  }

 protected:
  _Memt(UInt inline_capacity, T *inline_buffer)
      : capacity_(inline_capacity), inline_capacity_(inline_capacity), inline_(inline_buffer) {}

  void resize(Int n, Bool zero) {
    if (n < 0) n = 0;
    if (UInt(n) > capacity_) {
      UInt capacity = CeilPow2(UInt(n));
      T *block = static_cast<T *>(Alloc(Long(capacity) * Long(sizeof(T))));
      CopyMem(block, data(), Long(count_) * Long(sizeof(T)));
      Free(heap_);
      heap_ = block;
      capacity_ = capacity;
    }
    T *d = data();
    if (n > count_) {
      if (zero) ZeroMem(d + count_, Long(n - count_) * Long(sizeof(T)));
      if constexpr (kElmHasCtor<T>)
        for (Int i = count_; i < n; ++i) ::new (d + i) T;
    } else if constexpr (kElmHasDtor<T>) {
      for (Int i = count_ - 1; i >= n; --i) d[i].~T();
    }
    count_ = n;
  }

  T *heap_ = nullptr;  // null while the inline buffer is in use
  Int count_ = 0;
  UInt capacity_;
  UInt inline_capacity_;
  T *inline_;
};

// An array with room for N elements inside the object; it moves to the heap only when it outgrows them.
template <typename T, Int N> class Memt : public _Memt<T> {
  static_assert(N > 0, "Memt needs an inline capacity");

 public:
  Memt() : _Memt<T>(UInt(N), reinterpret_cast<T *>(buffer_)) {}

 private:
  alignas(T) Byte buffer_[size_t(N) * sizeof(T)];
};
}  // namespace Ko
