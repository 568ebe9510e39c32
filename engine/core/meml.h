/*
 * Stores elements of one run-time size in separately allocated, linked nodes, with a typed layer
 * on top. _Meml owns the nodes and handles elements as raw bytes plus optional constructor and
 * destructor hooks; Meml<T> supplies the size and hooks of T and casts the results. Because nodes
 * stay put, a pointer to an element holds until that element is removed, even across New() or a
 * swap.
 */
#pragma once
// Doubly linked list: every element lives in its own heap node and never moves.
#include "engine/core/memc.h"

namespace Ko {
// A node block: this header, then the element.
struct MemlNode {
  MemlNode *prev, *next;
  void *data() { return this + 1; }
  const void *data() const { return this + 1; }
};
// The element starts 16 bytes into the block, so it keeps the 16-byte alignment of the block
// itself.
static_assert(sizeof(MemlNode) == 16);

class _Meml {
 public:
  _Meml(UInt elm_size, ElmFunc ctor, ElmFunc dtor) : elm_size_(elm_size), ctor_(ctor), dtor_(dtor) {}
  // A member-wise copy would leave two lists freeing the same nodes.
  _Meml(const _Meml &) = delete;
  _Meml &operator=(const _Meml &) = delete;
  ~_Meml() { clear(); }

  void replaceClass(UInt elm_size, ElmFunc ctor, ElmFunc dtor);

  Int count() const { return count_; }
  UInt elmSize() const { return elm_size_; }
  MemlNode *first() { return first_; }
  MemlNode *last() { return last_; }
  const MemlNode *first() const { return first_; }
  const MemlNode *last() const { return last_; }

  void *New();
  void *operator[](Int i) {
    MemlNode *n = node(i);
    return n ? n->data() : nullptr;
  }
  const void *operator[](Int i) const { return const_cast<_Meml &>(*this)[i]; }
  MemlNode *node(Int i);  // null outside 0..count-1, walked from the nearer end
  void remove(MemlNode *node);
  void removeAt(Int i);
  void setNum(Int n);
  void clear();
  void copyFromRaw(const void *src);
  // Exchanges the nodes of two lists of the same element class; no element moves.
  void swapNodes(_Meml &other) {
    MemlNode *f = first_, *l = last_;
    Int c = count_;
    first_ = other.first_, last_ = other.last_, count_ = other.count_;
    other.first_ = f, other.last_ = l, other.count_ = c;
  }

  // Writes the count, then the raw bytes of each element from first to last, so a pointer inside
  // an element would be saved as a mere address.
  template <typename F> Bool save(F &f) const {
    f.putUInt(UInt(count_));
    for (const MemlNode *n = first_; n; n = n->next) f.put(n->data(), elm_size_);
    return f.ok;
  }
  // On a stream error every node is given back.
  template <typename F> Bool load(F &f) {
    UInt n = 0;
    f.getUInt(n);
    if (f.ok && CountFits(f, n, elm_size_)) {
      // Nodes already present are reused and only the difference is built or destroyed; the loop
      // then overwrites the bytes of the elements.
      setNum(Int(n));
      for (MemlNode *node = first_; node && f.ok; node = node->next) f.get(node->data(), elm_size_);
      if (f.ok) return true;
    }
    clear();
    return false;
  }

 protected:
  // Both are null exactly when count_ is 0.
  MemlNode *first_ = nullptr, *last_ = nullptr;
  Int count_ = 0;
  UInt elm_size_;
  ElmFunc ctor_, dtor_;
};

template <typename T> class Meml : private _Meml {
 public:
  Meml() : _Meml(sizeof(T), ElmConstructor<T>(), ElmDestructor<T>()) {}
  Meml(const Meml &src) : Meml() { *this = src; }
  Meml &operator=(const Meml &src) {
    if (this != &src) {
      // Equal lengths let d and s advance together without a null test on s; kept elements are
      // assigned to, not rebuilt.
      setNum(src.count());
      const MemlNode *s = src.first();
      for (MemlNode *d = first_; d; d = d->next, s = s->next) Data(d) = Data(s);
    }
    return *this;
  }

  using _Meml::clear;
  using _Meml::count;
  using _Meml::elmSize;
  using _Meml::first;
  using _Meml::last;
  using _Meml::load;
  using _Meml::node;
  using _Meml::remove;
  using _Meml::removeAt;
  using _Meml::save;
  using _Meml::setNum;

  static T &Data(MemlNode *node) { return *static_cast<T *>(node->data()); }
  static const T &Data(const MemlNode *node) { return *static_cast<const T *>(node->data()); }

  T &New() { return *static_cast<T *>(_Meml::New()); }
  void swap(Meml &other) { swapNodes(other); }
  T *operator[](Int i) { return static_cast<T *>(_Meml::operator[](i)); }
  const T *operator[](Int i) const { return static_cast<const T *>(_Meml::operator[](i)); }
  void copyFromRaw(const T *src) { _Meml::copyFromRaw(src); }
};
}  // namespace Ko
