/*
 * Grows, walks and shrinks the list behind the typed wrapper. New() appends and remove() unlinks,
 * and the other changes of length here go through these two, so the links and count_ stay in step.
 * The element size and hooks given to replaceClass serve every later node.
 */
#include "engine/core/meml.h"

namespace Ko {
void _Meml::replaceClass(UInt elm_size, ElmFunc ctor, ElmFunc dtor) {
  // Must come first: the old nodes need the old dtor_.
  clear();
  elm_size_ = elm_size;
  ctor_ = ctor;
  dtor_ = dtor;
}

void *_Meml::New() {
  MemlNode *n = static_cast<MemlNode *>(Alloc(Long(sizeof(MemlNode)) + elm_size_));
  n->prev = last_;
  n->next = nullptr;
  if (last_) last_->next = n;
  else first_ = n;
  last_ = n;
  ++count_;
  if (ctor_) ctor_(n->data());
  return n->data();
}

MemlNode *_Meml::node(Int i) {
  if (UInt(i) >= UInt(count_)) return nullptr;
  MemlNode *n;
  if (i < count_ / 2) {
    for (n = first_; i > 0; --i) n = n->next;
  } else {
    // Counts back from the tail: with 10 elements, index 7 becomes i = 2, two prev steps from
    // last_.
    for (n = last_, i = count_ - 1 - i; i > 0; --i) n = n->prev;
  }
  return n;
}

void _Meml::remove(MemlNode *node) {
  if (!node) return;
  if (dtor_) dtor_(node->data());
  --count_;
  if (node->prev) node->prev->next = node->next;
  else first_ = node->next;
  if (node->next) node->next->prev = node->prev;
  else last_ = node->prev;
  Free(node);
}

void _Meml::removeAt(Int i) { remove(node(i)); }

void _Meml::setNum(Int n) {
  if (n < 0) n = 0;
  while (count_ > n) remove(last_);
  while (count_ < n) New();
}

void _Meml::clear() {
  // Destructors run from the last element to the first, as in every container.
  while (last_) remove(last_);
}

void _Meml::copyFromRaw(const void *src) {
  const Byte *s = static_cast<const Byte *>(src);
  for (MemlNode *n = first_; n; n = n->next) {
    CopyMem(n->data(), s, elm_size_);
    // A null src stays null, so CopyMem zeroes each element.
    if (s) s += elm_size_;
  }
}
}  // namespace Ko
