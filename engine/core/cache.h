#pragma once
// Shared assets: a Cache per asset kind maps file names to loaded objects, loads each object the
// first time it is asked for, counts the references holders keep and unloads an object once the
// last one is dropped. CacheRef is the holder's pointer-sized handle.
#include <atomic>

#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

namespace Ko {
// Flags of a cache element.
enum CACHE_ELM_FLAG : Int {
  CACHE_LOADING = 2,    // its load runs now
  CACHE_PERMANENT = 4,  // acquired uncounted: never removed until the cache is freed
  CACHE_DELAYED = 8,    // waits in the delayed-removal list
};

// What follows the asset in every element of a cache's store.
struct CacheDesc {
  String name;  // relative to the data path, joined with the extra path when it loaded that way
  Int flags = 0;
  Int refs = 0;
};

class _Cache {
 public:
  // The typed front keeps the caller's function and calls it through these.
  using RawFunc = void (*)();
  using LoadCall = Bool (*)(RawFunc func, void *elm, const String &name, void *user);
  using CanRemoveCall = Bool (*)(RawFunc func, void *elm);

  _Cache(const Char8 *kind, Int block_elms, RawFunc load, LoadCall load_call);
  _Cache(const _Cache &) = delete;
  _Cache &operator=(const _Cache &) = delete;
  ~_Cache();

  // Names are wide texts; `path` is an extra folder tried first. counted: the caller takes a
  // counted reference; otherwise the element becomes permanent.
  void *find(const Char *name, const Char *path, Bool counted);
  void *acquire(const Char *name, const Char *path, Bool counted);
  void *acquire(const UID &id, const Char *path, Bool counted);
  // A failed load of a non-empty name ends the program.
  void *acquireOrExit(const Char *name, const Char *path, Bool counted);
  void *acquireOrExit(const UID &id, const Char *path, Bool counted);

  void addRef(const void *elm);
  void releaseRef(const void *elm);
  // Live in this store and loaded.
  Bool contains(const void *elm);
  // The stored name (with a folder given: the part below that folder), null when not live.
  // Points into the element's name, valid while it lives.
  const Char *nameOf(const void *elm, const Char *folder = nullptr);
  // The id named by the stored name's last component; the zero id otherwise.
  UID idOf(const void *elm);

  // Entries of the sorted table; 0 for an emptied cache.
  Int count() const { return count_.load(std::memory_order_relaxed); }
  // Element i of the sorted table, unlocked: callers hold `lock`.
  void *operator[](Int i) const { return table_[i]; }

  // While the removal lock is above 0 nothing is removed; released elements wait.
  void lockRemoval();
  void unlockRemoval();
  // The delayed removals, when some wait, removals are not locked and their check is due.
  void updateIfDue();
  // Processes the delayed-removal list; with `all` every waiting element is due.
  void update(Bool all = false);

  // A load user takes the place of the cache's own loader; none gives the cache its own back.
  void setLoadUser(RawFunc func, LoadCall call, void *user);
  void setCanRemove(RawFunc func, CanRemoveCall call);
  // Holds the cache's lock across several calls (display lock given up meanwhile).
  void lock();
  void unlock();
  // Destroys every element and gives back the memory; releases made meanwhile do nothing.
  void freeAll();

  const Char8 *kind() const { return kind_; }
  Flt delay() const { return delay_; }
  Int removalLocks() const { return removal_lock_.load(std::memory_order_relaxed); }
  // Elements waiting in the delayed-removal list.
  Int delayedCount();
  // Counted references and flags of a live element; -1 when it is not live here.
  Int references(const void *elm);
  Int flags(const void *elm);

 protected:
  // Gives the store its element type; the descriptor follows the asset at desc_offset.
  void setClass(UInt desc_offset, UInt elm_size, UInt align, ElmFunc ctor, ElmFunc dtor);

 private:
  struct Delayed {
    Flt time;
    void *elm;
  };
  // The removals waiting for their time, changed under the lock. The frame's check reads how
  // many there are without it, while the loading thread schedules more.
  class DelayedList {
   public:
    Int count() const { return list_.count(); }
    Int waiting() const { return waiting_.load(std::memory_order_relaxed); }
    Delayed &operator[](Int i) { return list_[i]; }
    auto begin() { return list_.begin(); }
    auto end() { return list_.end(); }
    void add(const Delayed &d) {
      list_.add(d);
      counted();
    }
    void remove(Int i) {
      list_.remove(i);
      counted();
    }
    void freeAll() {
      list_.freeAll();
      counted();
    }

   private:
    void counted() { waiting_.store(list_.count(), std::memory_order_relaxed); }
    Memc<Delayed> list_;
    std::atomic<Int> waiting_{0};
  };
  class Locker;
  friend class Locker;
  friend struct CacheRegistry;

  CacheDesc &desc(const void *elm) const {
    return *reinterpret_cast<CacheDesc *>(static_cast<Byte *>(const_cast<void *>(elm)) + desc_offset_);
  }
  Bool live(const void *elm) const { return store_.validIndex(elm) >= 0; }
  Bool search(const Char *name, Int &index) const;
  void *lookup(const Char *name, const Char *path) const;
  void insert(void *elm);
  void unlist(void *elm);
  void dropDelayed(void *elm);
  void schedule(void *elm);
  void removeNow(void *elm);
  Bool due() const;
  Bool load(void *elm);
  void enter(Int &released);
  void leave(Int released);
  [[noreturn]] void loadFailedExit(const Char *name, const Char *path) const;

  Byte display_count_ = 0;
  Byte case_sensitive_ = 0;
  std::atomic<Int> count_{0};
  UInt desc_offset_ = 0;
  std::atomic<Int> removal_lock_{0};
  Flt delay_ = 0;
  // Read without the lock by the frame's check: the loading thread schedules removals meanwhile.
  std::atomic<Dbl> next_check_{0};
  const Char8 *kind_;
  void **table_ = nullptr;
  Int table_capacity_ = 0;
  _Memx store_;
  DelayedList delayed_;
  SyncLock lock_;
  void *user_ = nullptr;
  RawFunc load_ = nullptr, load_user_ = nullptr, can_remove_ = nullptr;
  LoadCall load_call_ = nullptr, load_user_call_ = nullptr;
  const RawFunc own_load_ = nullptr;  // the loader the cache was built with
  CanRemoveCall can_remove_call_ = nullptr;
  _Cache *next_ = nullptr;  // registry of live caches
};

template <typename T> class Cache : public _Cache {
 public:
  using Load = Bool (*)(T &elm, const String &name);
  using LoadUser = Bool (*)(T &elm, const String &name, void *user);
  using CanRemove = Bool (*)(T &elm);

  Cache(const Char8 *kind, Int block_elms, Load load)
      : _Cache(kind, block_elms, reinterpret_cast<RawFunc>(load), CallLoad) {
    lock();
    freeAll();
    setClass(DescOffset, DescOffset + UInt(sizeof(CacheDesc)), Align, Construct, Destruct);
    unlock();
  }

  T *find(const Char *name, const Char *path = nullptr, Bool counted = true) {
    return static_cast<T *>(_Cache::find(name, path, counted));
  }
  T *find(const String &name, const String &path = String(), Bool counted = true) {
    return find(name(), path(), counted);
  }
  T *acquire(const Char *name, const Char *path = nullptr, Bool counted = true) {
    return static_cast<T *>(_Cache::acquire(name, path, counted));
  }
  T *acquire(const String &name, const String &path = String(), Bool counted = true) {
    return acquire(name(), path(), counted);
  }
  T *acquire(const UID &id, const Char *path = nullptr, Bool counted = true) {
    return static_cast<T *>(_Cache::acquire(id, path, counted));
  }
  T *acquireOrExit(const Char *name, const Char *path = nullptr, Bool counted = true) {
    return static_cast<T *>(_Cache::acquireOrExit(name, path, counted));
  }
  T *acquireOrExit(const String &name, const String &path = String(), Bool counted = true) {
    return acquireOrExit(name(), path(), counted);
  }
  T *acquireOrExit(const UID &id, const Char *path = nullptr, Bool counted = true) {
    return static_cast<T *>(_Cache::acquireOrExit(id, path, counted));
  }
  T *operator[](Int i) const { return static_cast<T *>(_Cache::operator[](i)); }

  void setLoadUser(LoadUser func, void *user) {
    _Cache::setLoadUser(reinterpret_cast<RawFunc>(func), CallLoadUser, user);
  }
  void setCanRemove(CanRemove func) { _Cache::setCanRemove(reinterpret_cast<RawFunc>(func), CallCanRemove); }

 private:
  static constexpr UInt Align = alignof(T) > alignof(CacheDesc) ? UInt(alignof(T)) : UInt(alignof(CacheDesc));
  static constexpr UInt DescOffset = (UInt(sizeof(T)) + alignof(CacheDesc) - 1) / alignof(CacheDesc) *
                                     alignof(CacheDesc);

  static void Construct(void *elm) {
    ::new (elm) T;
    ::new (static_cast<Byte *>(elm) + DescOffset) CacheDesc;
  }
  static void Destruct(void *elm) {
    static_cast<T *>(elm)->~T();  // the asset may release other assets here
    reinterpret_cast<CacheDesc *>(static_cast<Byte *>(elm) + DescOffset)->~CacheDesc();
  }
  static Bool CallLoad(RawFunc func, void *elm, const String &name, void *) {
    return reinterpret_cast<Load>(func)(*static_cast<T *>(elm), name);
  }
  static Bool CallLoadUser(RawFunc func, void *elm, const String &name, void *user) {
    return reinterpret_cast<LoadUser>(func)(*static_cast<T *>(elm), name, user);
  }
  static Bool CallCanRemove(RawFunc func, void *elm) {
    return reinterpret_cast<CanRemove>(func)(*static_cast<T *>(elm));
  }
};

// The cache that holds the assets of type T; each asset kind defines it next to its cache.
template <typename T> Cache<T> &CacheOf();

// A counted reference into the cache of T: acquires on assignment, releases on clearing.
template <typename T> class CacheRef {
 public:
  CacheRef() = default;
  CacheRef(const Char *name) { set(name); }
  CacheRef(const String &name) { set(name); }
  CacheRef(const UID &id) { set(id); }
  CacheRef(const CacheRef &src) : data_(src.data_) { CacheOf<T>().addRef(data_); }
  ~CacheRef() { clear(); }

  CacheRef &operator=(const CacheRef &src) { return set(src.data_); }
  CacheRef &operator=(const Char *name) { return set(name); }
  CacheRef &operator=(const String &name) { return set(name); }
  CacheRef &operator=(const UID &id) { return set(id); }

  // The new element is acquired before the old one is released, so the same name never reloads.
  CacheRef &set(const Char *name, const Char *path = nullptr) {
    return take(CacheOf<T>().acquireOrExit(name, path, true));
  }
  CacheRef &set(const String &name, const String &path = String()) { return set(name(), path()); }
  CacheRef &set(const UID &id, const Char *path = nullptr) { return take(CacheOf<T>().acquireOrExit(id, path, true)); }
  // Another holder's element: one more reference on it.
  CacheRef &set(T *elm) {
    if (elm != data_) {
      CacheOf<T>().addRef(elm);
      take(elm);
    }
    return *this;
  }
  CacheRef &clear() {
    T *old = data_;
    data_ = nullptr;
    if (old) CacheOf<T>().releaseRef(old);
    return *this;
  }

  T *get() const { return data_; }
  T *operator->() const { return data_; }
  T &operator*() const { return *data_; }
  operator T *() const { return data_; }
  Bool is() const { return data_ != nullptr; }
  const Char *name(const Char *folder = nullptr) const { return CacheOf<T>().nameOf(data_, folder); }
  UID id() const { return CacheOf<T>().idOf(data_); }

 private:
  CacheRef &take(T *elm) {
    T *old = data_;
    data_ = elm;
    if (old) CacheOf<T>().releaseRef(old);
    return *this;
  }

  T *data_ = nullptr;
};

// The frame's pass over the caches, once a frame from the state update: updateIfDue of every
// cache of the kinds "Environment", "Object", "Mesh", "PhysBody", "Water Material", "Material",
// "Gui Skin", "Panel", "Panel Image", "Text Style", "Font", "ImageAtlas" and "Image", in this
// order. Caches of these kinds must outlive the frame.
void CacheUpdateAll();
// freeAll of every live cache of that kind name (the shut-down's frees).
void CacheFree(const Char8 *kind);
// The live caches of that kind name, at most max of them; returns how many were found.
Int CachesOfKind(const Char8 *kind, _Cache **out, Int max);
}  // namespace Ko
