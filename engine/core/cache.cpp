/*
 * Keeps loaded assets unique by name, counts their users and removes them, at once or after a
 * delay, when the last user lets go. Each cache has a table of element pointers sorted by path for
 * binary search. acquire finds or loads an element, releaseRef destroys or queues it, and update
 * clears the queue of entries that are due. A global registry links the live caches, so that
 * CacheUpdateAll and CacheFree reach them by kind. Before waiting for a cache's lock a thread
 * gives up its holds on the display lock, and it takes them back afterwards.
 */
#include "engine/core/cache.h"

#include <cmath>
#include <cstring>

#include "engine/core/exit.h"
#include "engine/core/path.h"
#include "engine/core/program.h"
#include "engine/core/sort.h"
#include "engine/core/text.h"
#include "engine/core/timer.h"
#include "engine/io/filesystem.h"
#include "engine/math/bits.h"

namespace Ko {
// Live caches, so the frame and the shut-down reach them by kind. Built by the first cache's
// constructor, so it outlives every cache in static storage.
struct CacheRegistry {
  // Guards head and the next_ links of the listed caches.
  SyncLock lock;
  _Cache *head = nullptr;

  static CacheRegistry &Get() {
    static CacheRegistry registry;
    return registry;
  }
  void add(_Cache &cache) {
    SyncLocker l(lock);
    cache.next_ = head;
    head = &cache;
  }
  void remove(_Cache &cache) {
    SyncLocker l(lock);
    // p points at the link itself, so the first cache is unlinked in the same way as one in the
    // middle.
    for (_Cache **p = &head; *p; p = &(*p)->next_)
      if (*p == &cache) {
        *p = cache.next_;
        break;
      }
  }
  // The caches of one kind, taken out under the registry's lock so that none of their locks is
  // waited for while it is held (a load may build a cache of its own).
  Int collect(const Char8 *kind, _Cache **out, Int max) {
    // Newest cache first, and no more than max of them. The pointers are used after this lock is
    // released, so a collected cache must not be destroyed meanwhile.
    SyncLocker l(lock);
    Int n = 0;
    for (_Cache *c = head; c && n < max; c = c->next_)
      if (Compare(c->kind(), kind, true) == 0) out[n++] = c;
    return n;
  }
};

namespace {
// Lets one cache at a time process its delayed removals.
SyncLock &CacheUpdateLock() {
  static SyncLock lock;
  return lock;
}

// Gives up the calling thread's holds on the display lock; returns how many.
Int ReleaseDisplay() {
  // One thread can hold the lock several times, so each hold is left and counted; RetakeDisplay
  // must enter it equally often.
  SyncLock &display = DisplayLock();
  Int n = 0;
  while (display.owned()) {
    display.leave();
    ++n;
  }
  return n;
}
void RetakeDisplay(Int n) {
  if (n <= 0) return;
  SyncLock &display = DisplayLock();
  for (; n > 0; --n) display.enter();
}

Dbl Now() { return Time.appTime(); }

// A removal time as a Float that is never later than the time itself, so an element released
// with no delay is due at once.
Flt TimeDown(Dbl t) {
  // Near 100000 a 32-bit float moves in steps of 1/128: 100000.005 would round up to 100000.0078
  // and look not yet due, so it steps down to 100000.
  Flt f = Flt(t);
  if (Dbl(f) > t) f = std::nextafter(f, -INFINITY);
  return f;
}

const Char *DataFolder() { return DataPath(); }
}  // namespace

// The cache's lock under the display-lock release rule.
class _Cache::Locker {
 public:
  explicit Locker(_Cache &cache) : cache_(cache) { cache_.enter(released_); }
  ~Locker() { cache_.leave(released_); }
  Locker(const Locker &) = delete;
  Locker &operator=(const Locker &) = delete;

 private:
  _Cache &cache_;
  Int released_ = 0;
};

// Waiting for the cache with the display still held could deadlock with a thread that holds this
// cache and needs the display for its load. leave undoes the two steps in reverse order.
void _Cache::enter(Int &released) {
  released = ReleaseDisplay();
  lock_.enter();
}

void _Cache::leave(Int released) {
  lock_.leave();
  RetakeDisplay(released);
}

// load_ is the loader in use, while own_load_ keeps the one given here so that setLoadUser can
// return to it.
_Cache::_Cache(const Char8 *kind, Int block_elms, RawFunc load, LoadCall load_call)
    : kind_(kind ? kind : ""),
      store_(1, block_elms > 0 ? UInt(block_elms) : 1u, nullptr, nullptr),
      load_(load),
      load_call_(load_call),
      own_load_(load) {
  CacheUpdateLock();  // built before any cache, so destroyed after all of them
  CacheRegistry::Get().add(*this);
}

// Unregistered first, so that the frame's update can no longer collect a cache whose elements are
// being freed.
_Cache::~_Cache() {
  CacheRegistry::Get().remove(*this);
  freeAll();
}

void _Cache::setClass(UInt desc_offset, UInt elm_size, UInt align, ElmFunc ctor, ElmFunc dtor) {
  desc_offset_ = desc_offset;
  store_.replaceClass(elm_size, store_.blockElms(), ctor, dtor, align);
}

// The table

Bool _Cache::search(const Char *name, Int &index) const {
  Bool cs = case_sensitive_;
  auto compare = [cs, this](void *const &elm, const Char *const &key) -> Int {
    return ComparePaths(desc(elm).name(), key, cs);
  };
  // On a miss, index is the slot that keeps the table sorted, and insert relies on it.
  return BinarySearch(table_, count(), name, index, compare);
}

// Tries up to three spellings in order: the name under the extra path, the name as given, and the
// name with the data folder cut off. The first match wins, so an entry below the extra path hides
// a plain one of the same name. The caller holds the cache's lock.
void *_Cache::lookup(const Char *name, const Char *path) const {
  Int i;
  if (path && path[0] && !PathIsAbsolute(name)) {
    const Char *rel = SkipStartPath(path, DataFolder());
    if (rel && rel[0]) {
      PathBuffer merged;
      MergePath(merged, rel, name, PathBufferSize);
      if (search(merged, i)) return table_[i];
    }
  }
  if (search(name, i)) return table_[i];
  if (DataPath.is()) {
    const Char *below = PathAfterFolder(name, DataFolder());
    if (below && search(below, i)) return table_[i];
  }
  return nullptr;
}

void _Cache::insert(void *elm) {
  Int n = count();
  if (n >= table_capacity_) {
    // Capacities are powers of two from 16 up: the 17th element grows the table to 32.
    Int capacity = Int(CeilPow2(UInt(n + 1)));
    if (capacity < 16) capacity = 16;
    Realloc(table_, Long(capacity) * Long(sizeof(void *)), Long(table_capacity_) * Long(sizeof(void *)));
    table_capacity_ = capacity;
  }
  Int i;
  // The name decides the slot, so it must be set before insert and stay unchanged while the
  // element is listed.
  search(desc(elm).name(), i);
  std::memmove(table_ + i + 1, table_ + i, size_t(n - i) * sizeof(void *));
  table_[i] = elm;
  count_.store(n + 1, std::memory_order_relaxed);
}

void _Cache::unlist(void *elm) {
  Int n = count(), i;
  // The name search is the quick way. If it finds nothing, or a different element, the table is
  // scanned for the pointer itself; an element that is not listed is left alone.
  if (!search(desc(elm).name(), i) || table_[i] != elm) {
    for (i = 0; i < n && table_[i] != elm; ++i) {
    }
    if (i == n) return;
  }
  std::memmove(table_ + i, table_ + i + 1, size_t(n - 1 - i) * sizeof(void *));
  count_.store(n - 1, std::memory_order_relaxed);
}

// Removal

void _Cache::dropDelayed(void *elm) {
  CacheDesc &d = desc(elm);
  // The flag mirrors membership in delayed_, so an element that is not queued costs no scan.
  if (!(d.flags & CACHE_DELAYED)) return;
  d.flags &= ~CACHE_DELAYED;
  for (Int i = delayed_.count() - 1; i >= 0; --i)
    if (delayed_[i].elm == elm) {
      delayed_.remove(i);
      break;
    }
}

void _Cache::schedule(void *elm) {
  CacheDesc &d = desc(elm);
  Flt t = TimeDown(Now() + delay_);
  // An element has at most one entry, and a later release moves its time. With a delay of 5, a
  // release at 10 sets 15; taken again and released at 12, it waits until 17.
  if (d.flags & CACHE_DELAYED) {
    for (Delayed &r : delayed_)
      if (r.elm == elm) {
        r.time = t;
        return;
      }
  }
  d.flags |= CACHE_DELAYED;
  delayed_.add(Delayed{t, elm});
}

// The queue and the table are cleaned while the element still exists, because both steps read its
// descriptor.
void _Cache::removeNow(void *elm) {
  dropDelayed(elm);
  unlist(elm);
  store_.removeElement(elm);  // the asset's destructor runs, and may release other assets
}

Bool _Cache::load(void *elm) {
  const String &name = desc(elm).name;
  if (load_) return load_call_(load_, elm, name, nullptr);
  if (load_user_) return load_user_call_(load_user_, elm, name, user_);
  return false;
}

// Look-ups and loading

void *_Cache::find(const Char *name, const Char *path, Bool counted) {
  if (!name || !name[0]) return nullptr;
  Locker l(*this);
  void *elm = lookup(name, path);
  if (!elm) return nullptr;
  CacheDesc &d = desc(elm);
  if (d.flags & CACHE_LOADING) return nullptr;
  // An uncounted request makes the element permanent, so later releases do not remove it.
  if (counted) ++d.refs;
  else d.flags |= CACHE_PERMANENT;
  return elm;
}

void *_Cache::acquire(const Char *name, const Char *path, Bool counted) {
  if (!name || !name[0]) return nullptr;
  Locker l(*this);
  if (void *elm = lookup(name, path)) {
    CacheDesc &d = desc(elm);
    if (d.flags & CACHE_LOADING) return nullptr;  // asked for again from within its own load
    if (counted) ++d.refs;
    else d.flags |= CACHE_PERMANENT;
    return elm;
  }

  void *elm = store_.New();
  CacheDesc &d = desc(elm);
  d.refs = counted ? 1 : 0;
  // Marked as loading and listed before its loader runs, so a request for the same name from
  // inside the load gets null instead of starting a second load.
  d.flags = (counted ? 0 : CACHE_PERMANENT) | CACHE_LOADING;

  const Char *base = SkipStartPath(name, DataFolder());
  if (!base || !base[0]) base = name;  // the data folder itself

  if (path && path[0] && !PathIsAbsolute(base)) {
    const Char *rel = SkipStartPath(path, DataFolder());
    if (rel && rel[0]) {
      PathBuffer merged;
      MergePath(merged, rel, base, PathBufferSize);
      d.name = merged;
      insert(elm);
      if (load(elm)) {
        desc(elm).flags &= ~CACHE_LOADING;
        return elm;
      }
      // Taken out before the rename below, because the table is sorted by name.
      unlist(elm);
    }
  }

  // The same element object is tried again, as it is after the first attempt.
  desc(elm).name = base;
  insert(elm);
  if (load(elm)) {
    desc(elm).flags &= ~CACHE_LOADING;
    return elm;
  }
  unlist(elm);
  desc(elm).flags &= ~CACHE_LOADING;
  dropDelayed(elm);  // a release from within the failed load may have scheduled it
  store_.removeElement(elm);
  return nullptr;
}

void *_Cache::acquire(const UID &id, const Char *path, Bool counted) {
  if (!id.valid()) return nullptr;
  Char text[UIDTextLength + 1];
  return acquire(id.toText(text), path, counted);
}

// An empty name means no asset and returns null. Any null from acquire ends the program, which
// includes asking for an asset from within its own load.
void *_Cache::acquireOrExit(const Char *name, const Char *path, Bool counted) {
  if (!name || !name[0]) return nullptr;
  if (void *elm = acquire(name, path, counted)) return elm;
  loadFailedExit(name, path);
}

void *_Cache::acquireOrExit(const UID &id, const Char *path, Bool counted) {
  if (!id.valid()) return nullptr;
  Char text[UIDTextLength + 1];
  return acquireOrExit(id.toText(text), path, counted);
}

void _Cache::loadFailedExit(const Char *name, const Char *path) const {
  Bool polish = ProgramServices.language == 21;
  String text;
  if (polish) {
    text = String(u"Nie można wczytać \"") + name + u"\"";
  } else {
    text = String(u"Can't load ") + kind_ + u" \"" + name + u"\"";
  }
  if (path && path[0]) text += String(polish ? u"\nDodatkowa ścieżka \"" : u"\nAdditional path \"") + path + u"\"";
  Exit(text);
}

// References

void _Cache::addRef(const void *elm) {
  if (!elm || !count()) return;
  Locker l(*this);
  if (live(elm)) ++desc(elm).refs;
}

void _Cache::releaseRef(const void *elm) {
  // A count of 0 returns before any lock is taken.
  if (!elm || !count()) return;
  Locker l(*this);
  if (!live(elm)) return;
  CacheDesc &d = desc(elm);
  if (d.refs <= 0) return;  // an uncounted holder has nothing to give back
  if (--d.refs > 0 || (d.flags & CACHE_PERMANENT)) return;
  void *e = const_cast<void *>(elm);
  // Removal on the spot needs a finished load, no delay, no removal lock and no refusal from
  // can_remove_. Otherwise the element is queued, and a new reference before its turn keeps it.
  if (!(d.flags & CACHE_LOADING) && delay_ <= 0 && removal_lock_.load() <= 0 &&
      (!can_remove_ || can_remove_call_(can_remove_, e)))
    removeNow(e);
  else
    schedule(e);
}

Bool _Cache::contains(const void *elm) {
  if (!elm || !count()) return false;
  Locker l(*this);
  return live(elm) && !(desc(elm).flags & CACHE_LOADING);
}

const Char *_Cache::nameOf(const void *elm, const Char *folder) {
  if (!elm || !count()) return nullptr;
  Locker l(*this);
  if (!live(elm) || (desc(elm).flags & CACHE_LOADING)) return nullptr;
  // This points into the element's own descriptor, so the caller may use it only while the element
  // lives.
  const Char *name = desc(elm).name();
  if (folder && folder[0]) {
    const Char *rel = SkipStartPath(folder, DataFolder());
    if (rel && rel[0]) return SkipStartPath(name, rel);
  }
  return name;
}

UID _Cache::idOf(const void *elm) {
  if (!elm || !count()) return UID();
  Locker l(*this);
  if (!live(elm) || (desc(elm).flags & CACHE_LOADING)) return UID();
  return FileNameToUID(desc(elm).name);
}

Int _Cache::delayedCount() {
  Locker l(*this);
  return delayed_.count();
}

// -1 means no live element here, unlike 0, which is an element without counted users.
Int _Cache::references(const void *elm) {
  if (!elm || !count()) return -1;
  Locker l(*this);
  return live(elm) ? desc(elm).refs : -1;
}

Int _Cache::flags(const void *elm) {
  if (!elm || !count()) return -1;
  Locker l(*this);
  return live(elm) ? desc(elm).flags : -1;
}

// Delayed removals

void _Cache::lockRemoval() { removal_lock_.fetch_add(1); }

Bool _Cache::due() const {
  return delayed_.waiting() > 0 && removal_lock_.load() == 0 &&
         Now() >= next_check_.load(std::memory_order_relaxed);
}

void _Cache::unlockRemoval() {
  // fetch_sub returns the value before the subtraction, so 1 means that this call lifted the last
  // lock; the inner unlocks of nested pairs start no update.
  if (removal_lock_.fetch_sub(1) == 1 && due()) update(false);
}

void _Cache::updateIfDue() {
  if (due()) update(false);
}

// With all set the removal times are ignored, yet elements that are loading, referenced or
// permanent stay. The removal lock is tested by due, not here.
void _Cache::update(Bool all) {
  if (delayed_.waiting() <= 0) return;
  Int released = ReleaseDisplay();
  {
    // Destructors may release assets in other caches. Without this outer lock, two threads
    // updating different caches could each wait for the other's.
    SyncLocker update_lock(CacheUpdateLock());
    SyncLocker l(lock_);
    Dbl now = Now();
    // Checks are spaced at an eighth of the delay: with a delay of 8 seconds the next one comes
    // after 1 second, so a removal can be that much late.
    next_check_.store(now + Dbl(delay_) * 0.125, std::memory_order_relaxed);
    for (Int i = delayed_.count() - 1; i >= 0; --i) {
      if (i >= delayed_.count()) continue;  // a destructor below removed others
      Delayed r = delayed_[i];
      if (!all && now < Dbl(r.time)) continue;
      CacheDesc &d = desc(r.elm);
      if (d.flags & CACHE_LOADING) continue;  // still loading: its turn comes later
      delayed_.remove(i);
          d.flags &= ~CACHE_DELAYED;
      // Taken again since it was queued: only the entry goes, and the next release to zero decides
      // anew.
      if (d.refs > 0 || (d.flags & CACHE_PERMANENT)) continue;
      unlist(r.elm);
      store_.removeElement(r.elm);
    }
  }
  RetakeDisplay(released);
}

// Set-up

void _Cache::setLoadUser(RawFunc func, LoadCall call, void *user) {
  // load prefers load_, so it is cleared while a user's loader is set; a null func brings the
  // constructor's loader back.
  load_ = func ? nullptr : own_load_;
  load_user_ = func;
  load_user_call_ = call;
  user_ = user;
}

void _Cache::setCanRemove(RawFunc func, CanRemoveCall call) {
  Locker l(*this);
  can_remove_ = func;
  can_remove_call_ = call;
}

void _Cache::lock() {
  // Only the outermost lock gives up the display. With two display holds, lock, lock, unlock keeps
  // the count at 2, and the last unlock leaves the cache and then enters the display twice.
  Int n = lock_.owned() ? 0 : ReleaseDisplay();
  lock_.enter();
  if (n) display_count_ = Byte(n);
}

void _Cache::unlock() {
  if (!lock_.owned()) return;  // the count belongs to the holder
  Int n = display_count_;
  display_count_ = 0;
  lock_.leave();
  if (lock_.owned()) display_count_ = Byte(n);
  else RetakeDisplay(n);
}

// Destroys the elements whatever their reference counts, so pointers still held elsewhere are dead
// afterwards.
void _Cache::freeAll() {
  Locker l(*this);
  count_.store(0, std::memory_order_relaxed);  // releases from the destructors below do nothing
  store_.freeAll();
  delayed_.freeAll();
  Free(table_);
  table_capacity_ = 0;
}

// The frame and the shut-down

void CacheUpdateAll() {
  static const Char8 *const kinds[] = {"Environment", "Object", "Mesh",       "PhysBody",    "Water Material",
                                       "Material",    "Gui Skin", "Panel",    "Panel Image", "Text Style",
                                       "Font",        "ImageAtlas", "Image"};
  // The order matters when a destructor releases an asset of a later kind: that cache's turn is
  // still to come in the same pass.
  for (const Char8 *kind : kinds) {
    _Cache *caches[16];
    Int n = CacheRegistry::Get().collect(kind, caches, 16);
    for (Int i = 0; i < n; ++i) caches[i]->updateIfDue();
  }
}

void CacheFree(const Char8 *kind) {
  if (!kind) return;
  _Cache *caches[64];
  Int n = CacheRegistry::Get().collect(kind, caches, 64);
  for (Int i = 0; i < n; ++i) caches[i]->freeAll();
}

Int CachesOfKind(const Char8 *kind, _Cache **out, Int max) {
  return kind && out && max > 0 ? CacheRegistry::Get().collect(kind, out, max) : 0;
}
}  // namespace Ko
