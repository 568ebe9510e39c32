/*
 * Keeps an array of element pointers sorted by key, while the elements themselves stay put in a
 * _Memx store, so inserting and removing shifts pointers only. Lookups bisect the array through
 * the compare callback, and getOrCreate enters a new element in the table before its create
 * function runs. Removal takes the entry out of the table first and then destroys the element, so
 * the entries refer to live elements of the store. MapLock and MapUnlock are separate helpers that
 * order a map's lock against the display lock.
 */
#include "engine/core/map.h"

#include <cstring>

#include "engine/core/exit.h"
#include "engine/core/sort.h"
#include "engine/core/string.h"

namespace Ko {
_Map::_Map(UInt key_offset, UInt flags_offset, UInt elm_size, UInt align, Int block_elms, ElmFunc ctor, ElmFunc dtor,
           CompareCall compare, Func compare_typed, CreateCall create, Func create_typed, void *user,
           CopyKeyCall copy_key, Func copy_key_typed)
    : key_offset_(Int(key_offset)),
      flags_offset_(Int(flags_offset)),
      data_size_(Int(key_offset)),
      store_(elm_size, UInt(block_elms > 0 ? block_elms : 1), ctor, dtor, align),
      user_(user),
      compare_(compare),
      create_(create),
      copy_key_(copy_key),
      compare_typed_(compare_typed),
      create_typed_(create_typed),
      copy_key_typed_(copy_key_typed) {}

void _Map::freeTable() {
  // table_ lies table_front_ slots inside the allocation, so the address to free is that far
  // before it.
  if (table_) FreeRaw(table_ - table_front_);
  table_ = nullptr;
  table_capacity_ = table_front_ = 0;
}

void _Map::reserveTable(Int n) {
  if (n <= table_capacity_) return;
  Int capacity = table_capacity_ + table_capacity_ / 2;
  if (capacity < n) capacity = n;
  if (capacity < 16) capacity = 16;
  void **fresh = static_cast<void **>(Alloc(Long(capacity) * Long(sizeof(void *))));
  if (count_) std::memcpy(fresh, table_, size_t(count_) * sizeof(void *));
  freeTable();
  table_ = fresh;
  table_capacity_ = capacity;
}

// Example with 16 entries filling 16 slots: size becomes 24. Growing at the front gives before =
// 24 - 16 - 0 = 8 free slots ahead of the entries; growing at the back leaves before at 0 and the
// capacity at 24.
void _Map::growTable(Bool front) {
  Int total = table_front_ + table_capacity_;
  Int size = total + total / 2;
  if (size < count_ + 1) size = count_ + 1;
  if (size < 16) size = 16;
  // The side that ran out takes all the new room; the other keeps what it had.
  Int back = table_capacity_ - count_;
  Int before = front ? size - count_ - back : table_front_;
  void **fresh = static_cast<void **>(Alloc(Long(size) * Long(sizeof(void *))));
  if (count_) std::memcpy(fresh + before, table_, size_t(count_) * sizeof(void *));
  freeTable();
  table_ = fresh + before;
  table_front_ = before;
  table_capacity_ = size - before;
}

// With 10 entries and index 2, the two leading pointers move down one slot and table_ moves with
// them, which leaves table_[2] free. With index 8 the last two move up instead. Keys arriving in
// ascending or descending order therefore move no more than a single pointer.
void _Map::insertEntry(Int index, void *elm) {
  // The shorter side of the table moves.
  if (index < count_ - index) {
    if (!table_front_) growTable(true);
    std::memmove(table_ - 1, table_, size_t(index) * sizeof(void *));
    --table_;
    --table_front_;
    ++table_capacity_;
  } else {
    if (count_ >= table_capacity_) growTable(false);
    std::memmove(table_ + index + 1, table_ + index, size_t(count_ - index) * sizeof(void *));
  }
  table_[index] = elm;
  ++count_;
}

void _Map::removeEntry(Int index) {
  // Lowered first, so that count_ - index is the number of entries behind the gap.
  --count_;
  std::memmove(table_ + index, table_ + index + 1, size_t(count_ - index) * sizeof(void *));
}

void *_Map::searchToInsert(const void *key, Int &index) const {
  if (count_ > 1) {
    // Both end tests are strict: a key equal to the first or last one falls through to the
    // bisection, which reports it as found.
    if (compare_(key, keyOfElm(table_[count_ - 1]), compare_typed_) > 0) {
      index = count_;
      return nullptr;
    }
    if (compare_(key, keyOfElm(table_[0]), compare_typed_) < 0) {
      index = 0;
      return nullptr;
    }
  }
  return search(key, index);
}

void *_Map::search(const void *key, Int &index) const {
  // The compare takes the key first: its sign is the element's the other way round.
  Bool found = Bisect(count_, index, [&](UInt i) {
    Int c = compare_(key, keyOfElm(table_[i]), compare_typed_);
    return c < 0 ? 1 : c > 0 ? -1 : 0;
  });
  return found ? table_[index] : nullptr;
}

Int _Map::entryOf(void *elm) const {
  Int index;
  // The address is compared as well, because a changed key may now lead to a different element.
  if (search(keyOfElm(elm), index) == elm) return index;
  // Its key no longer leads to it (changed while it was being created): look it up by address.
  for (Int i = 0; i < count_; ++i)
    if (table_[i] == elm) return i;
  return -1;
}

void *_Map::find(const void *key) const {
  Int index;
  void *e = search(key, index);
  // Only the creating flag hides an element; one marked MAP_ELM_UNCREATED is returned.
  return e && !(flagsOfElm(static_cast<const void *>(e)) & MAP_ELM_CREATING) ? e : nullptr;
}

void *_Map::findIndex(const void *key, Int &index) const {
  void *e = search(key, index);
  return e && !(flagsOfElm(static_cast<const void *>(e)) & MAP_ELM_CREATING) ? e : nullptr;
}

void *_Map::getOrCreate(const void *key) {
  Int index;
  // A create function that asks for the key it is just creating gets null here instead of
  // recursing without end.
  if (void *e = searchToInsert(key, index)) return (flagsOfElm(e) & MAP_ELM_CREATING) ? nullptr : e;
  if (mode_ == MAP_FIND) return nullptr;

  void *e = store_.New();
  // The store may hand back the slot of a removed element, and constructing value and key does not
  // touch the flags word.
  flagsOfElm(e) = 0;
  if (mode_ == MAP_ADD_UNCREATED) {
    flagsOfElm(e) = MAP_ELM_UNCREATED;
    copy_key_(keyOfElm(e), key, copy_key_typed_);
    insertEntry(index, e);
    return e;
  }

  flagsOfElm(e) = MAP_ELM_CREATING;
  copy_key_(keyOfElm(e), key, copy_key_typed_);
  insertEntry(index, e);
  Bool created = !create_ || create_(e, keyOfElm(e), user_, create_typed_);
  // The create function may have used the map, even removed this very element: only a live
  // element still marked as being created is ours.
  if (!owns(e) || !(flagsOfElm(e) & MAP_ELM_CREATING)) return nullptr;
  if (created) {
    flagsOfElm(e) &= ~MAP_ELM_CREATING;
    return e;
  }

  // The index found earlier may be stale, since the create function can have added or removed
  // other entries.
  Int at = entryOf(e);
  if (at >= 0) removeEntry(at);
  flagsOfElm(e) &= ~MAP_ELM_CREATING;
  if (mode_ == MAP_CREATE_KEEP) {
    // The create function may have altered the element's key, so the requested one is restored
    // before the new search for its place.
    copy_key_(keyOfElm(e), key, copy_key_typed_);
    if (!search(keyOfElm(e), index)) {
      flagsOfElm(e) |= MAP_ELM_UNCREATED;
      insertEntry(index, e);
      return e;
    }
    // The create function added the key on its own way: keep one element per key.
  }
  store_.removeElement(e);
  return nullptr;
}

void *_Map::get(const void *key) {
  void *e = getOrCreate(key);
  // Null also comes back for a key whose creation is still running, so asking for it this way in
  // MAP_CREATE_EXIT ends the program too.
  if (!e && mode_ == MAP_CREATE_EXIT) Exit(u"Can't create object in 'Map' from key");
  return e;
}

void _Map::removeAt(Int i) {
  if (UInt(i) >= UInt(count_)) return;
  void *e = table_[i];
  removeEntry(i);
  store_.removeElement(e);
}

void _Map::removeKey(const void *key) {
  Int index;
  // Uses search rather than find, so an element still being created can be removed as well;
  // getOrCreate notices that through owns.
  if (search(key, index)) removeAt(index);
}

void _Map::removeData(const void *data) {
  // Must come before entryOf, which reads the key behind the pointer.
  if (!owns(data)) return;
  Int at = entryOf(const_cast<void *>(data));
  if (at >= 0) removeAt(at);
}

Bool _Map::swapKeys(const void *a, const void *b) {
  Int ia, ib;
  void *ea = search(a, ia);
  void *eb = search(b, ib);
  if (ea && eb) {
    if (ea != eb) {
      // Swaps the raw bytes from the key up to the flags word, without calling the copy function.
      // If key 3 leads to X and key 7 to Y, X then holds 7 and Y holds 3; exchanging the two table
      // pointers restores the key order.
      SwapMem(keyOfElm(ea), keyOfElm(eb), flags_offset_ - key_offset_);
      table_[ia] = eb;
      table_[ib] = ea;
    }
    return true;
  }
  void *e = ea ? ea : eb;
  if (!e) return false;
  removeEntry(ea ? ia : ib);
  copy_key_(keyOfElm(e), ea ? b : a, copy_key_typed_);
  Int index;
  // The other key is known to be absent here, so only the insertion index matters. It has to be
  // searched after removeEntry, which shifts the entries behind the gap.
  search(keyOfElm(e), index);
  insertEntry(index, e);
  return true;
}

// Rebuilds the source's layout: each element gets the same store index and the same table position
// as its counterpart. The two differ in general: if the first stored element has the larger of two
// keys, table_[1] points to store_[0]. The mode is taken over, while the callbacks and the user
// pointer stay this map's own.
void _Map::copyFrom(const _Map &src) {
  store_.freeAll();
  freeTable();
  count_ = 0;
  mode_ = src.mode_;
  store_.setNum(src.store_.count());
  reserveTable(store_.count() > src.count_ ? store_.count() : src.count_);
  for (Int i = src.count_ - 1; i >= 0; --i) {
    const void *s = src.table_[i];
    // The table holds the store's own elements, so their headers may be read.
    Int v = _Memx::Header(s);
    if (UInt(v) >= UInt(store_.count()) || src.store_[v] != s)
      Exit(String(u"Invalid element index in Map.operator=(C Map &src)\nFile: \"") + __FILE__ + "\"\nLine: " + Int(__LINE__));
    void *e = store_[v];
    table_[i] = e;
    flagsOfElm(e) = src.flagsOfElm(s);
    copy_key_(keyOfElm(e), src.keyOfElm(s), copy_key_typed_);
  }
  count_ = src.count_;
}

void _Map::clear() {
  store_.clear();
  count_ = 0;
}

void _Map::freeAll() {
  store_.freeAll();
  freeTable();
  count_ = 0;
}

void MapLock(SyncLock &lock, Byte &released) {
  // A nested lock only deepens the hold; the count noted by the outermost lock stays as it is.
  if (lock.owned()) {
    lock.enter();
    return;
  }
  SyncLock &display = DisplayLock();
  Int n = 0;
  while (display.owned()) {
    display.leave();
    ++n;
  }
  lock.enter();
  // Written only once the lock is held, because the count is shared by all threads using this map.
  if (n) released = Byte(n);
}

void MapUnlock(SyncLock &lock, Byte &released) {
  // The count belongs to the holder: another thread's unlock must not touch it.
  if (!lock.owned()) return;
  Int n = released;
  // Cleared before leaving, since after the last leave another thread may store its own count. If
  // display was held twice and the map locked twice, the first unlock puts the 2 back and the
  // second enters display twice, after the map's lock is free.
  released = 0;
  lock.leave();
  if (lock.owned()) {
    released = Byte(n);
  } else {
    SyncLock &display = DisplayLock();
    for (; n > 0; --n) display.enter();
  }
}
}  // namespace Ko
