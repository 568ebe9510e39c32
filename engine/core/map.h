#pragma once
// Sorted map: values live in a Memx, so their addresses never change while they stay in the map,
// and a table of element pointers kept in key order is searched by bisection. Missing values can
// be created on demand through a user function.
#include <concepts>
#include <type_traits>
#include <utility>

#include "engine/core/memb.h"
#include "engine/core/sync.h"
#include "engine/core/types.h"

namespace Ko {
// What getting a missing key does.
enum MAP_MODE : Byte {
  MAP_CREATE_EXIT = 0,    // creates; a failed creation ends the program through operator()
  MAP_CREATE_NULL = 1,    // creates; a failed creation is removed and null returned
  MAP_CREATE_KEEP = 2,    // creates; a failed creation is kept, marked MAP_ELM_UNCREATED
  MAP_FIND = 3,           // never creates
  MAP_ADD_UNCREATED = 4,  // adds without calling the create function, marked MAP_ELM_UNCREATED
};

// Flags word of an element.
enum MAP_ELM_FLAG : UInt {
  MAP_ELM_UNCREATED = 1,  // exists without a successful creation
  MAP_ELM_CREATING = 2,   // its creation is running; lookups treat it as absent
};

// Untyped core. An element of the store holds the value at offset 0, the key at the key offset
// and a 32-bit flags word at the flags offset. The typed functions are kept as generic pointers
// and reached through typed thunks, so the core is compiled once for every map.
class _Map {
 public:
  using Func = void (*)();
  using CompareCall = Int (*)(const void *key, const void *elm_key, Func typed);
  using CreateCall = Bool (*)(void *data, const void *key, void *user, Func typed);
  using CopyKeyCall = void (*)(void *dest, const void *src, Func typed);

  _Map(const _Map &) = delete;
  _Map &operator=(const _Map &) = delete;
  ~_Map() { freeAll(); }

  Int count() const { return count_; }
  Byte mode() const { return mode_; }
  void mode(Byte mode) { mode_ = mode; }
  void *user() const { return user_; }
  void user(void *user) { user_ = user; }

  void clear();
  void freeAll();

 protected:
  _Map(UInt key_offset, UInt flags_offset, UInt elm_size, UInt align, Int block_elms, ElmFunc ctor, ElmFunc dtor,
       CompareCall compare, Func compare_typed, CreateCall create, Func create_typed, void *user, CopyKeyCall copy_key,
       Func copy_key_typed);

  void *elm(Int i) const { return table_[i]; }
  const void *keyOfElm(const void *elm) const { return static_cast<const Byte *>(elm) + key_offset_; }
  void *keyOfElm(void *elm) const { return static_cast<Byte *>(elm) + key_offset_; }
  UInt &flagsOfElm(void *elm) const { return *reinterpret_cast<UInt *>(static_cast<Byte *>(elm) + flags_offset_); }
  UInt flagsOfElm(const void *elm) const {
    return *reinterpret_cast<const UInt *>(static_cast<const Byte *>(elm) + flags_offset_);
  }

  // Bisection. The element with that key (whatever its flags) or null; index is the entry found
  // or the insertion index.
  void *search(const void *key, Int &index) const;
  void *find(const void *key) const;
  void *findIndex(const void *key, Int &index) const;
  void *getOrCreate(const void *key);
  void *get(const void *key);  // getOrCreate; a null result in MAP_CREATE_EXIT ends the program
  void removeAt(Int i);
  void removeKey(const void *key);
  void removeData(const void *data);
  Bool swapKeys(const void *a, const void *b);
  // Keys, flags and table of the source; the typed front then assigns the values.
  void copyFrom(const _Map &src);
  // Live element of this map's store.
  Bool owns(const void *data) const { return store_.validIndex(data) >= 0; }

  Byte mode_ = MAP_CREATE_EXIT;
  Int count_ = 0;
  Int key_offset_, flags_offset_;
  Int data_size_;  // equal to the key offset; kept for the typed front
  // Entries in key order; table_front_ free slots lie before them in the allocation and
  // table_capacity_ counts the slots from table_ on, so keys read in either order insert at an
  // end without moving the others.
  void **table_ = nullptr;
  Int table_capacity_ = 0;
  Int table_front_ = 0;
  _Memx store_;
  void *user_;
  CompareCall compare_;
  CreateCall create_;
  CopyKeyCall copy_key_;
  Func compare_typed_, create_typed_, copy_key_typed_;

 private:
  void insertEntry(Int index, void *elm);
  void removeEntry(Int index);
  // search for an insertion: a key past either end is placed without the bisection.
  void *searchToInsert(const void *key, Int &index) const;
  // A larger table with the new room before the entries (front) or after them.
  void growTable(Bool front);
  void freeTable();
  // Entry index of an element, by its key and then by a scan; -1 when it is not in the table.
  Int entryOf(void *elm) const;
  void reserveTable(Int n);
};

// Keys that compare without a compare function of their own: numbers, enums and pointers by
// value, other types through their Compare (a, b).
template <typename K>
concept MapComparable = std::is_arithmetic_v<K> || std::is_enum_v<K> || std::is_pointer_v<K> ||
                        requires(const K &a, const K &b) {
                          { Compare(a, b) } -> std::convertible_to<Int>;
                        };

template <MapComparable K> Int MapCompare(const K &a, const K &b) {
  if constexpr (std::is_arithmetic_v<K> || std::is_enum_v<K> || std::is_pointer_v<K>)
    return a < b ? -1 : (b < a ? 1 : 0);
  else
    return Compare(a, b);
}
template <typename K> void MapCopyKey(K &dest, const K &src) { dest = src; }

template <typename KEY, typename DATA> class Map : protected _Map {
 public:
  using CompareFunc = Int (*)(const KEY &a, const KEY &b);
  using CreateFunc = Bool (*)(DATA &data, const KEY &key, void *user);
  using CopyKeyFunc = void (*)(KEY &dest, const KEY &src);

  explicit Map(Int block_elms = 64, CompareFunc compare = &MapCompare<KEY>, CreateFunc create = nullptr,
               void *user = nullptr, CopyKeyFunc copy_key = &MapCopyKey<KEY>)
      : _Map(KeyOffset, FlagsOffset, ElmSize, Align, block_elms, &Construct, ElmDestruct(), &CompareThunk,
             reinterpret_cast<Func>(compare), create ? &CreateThunk : nullptr, reinterpret_cast<Func>(create), user,
             &CopyKeyThunk, reinterpret_cast<Func>(copy_key)) {}
  Map(const Map &src)
      : Map(Int(src.store_.blockElms()), src.compareFunc(), src.createFunc(), src.user_, src.copyKeyFunc()) {
    *this = src;
  }
  Map &operator=(const Map &src) {
    if (this != &src) {
      copyFrom(src);
      for (Int i = 0; i < count_; ++i) (*this)[i] = src[i];
    }
    return *this;
  }

  using _Map::clear;
  using _Map::count;
  using _Map::freeAll;
  using _Map::mode;
  using _Map::user;

  // The value, or null when absent or still being created.
  DATA *find(const KEY &key) const {
    CompareFunc compare = compareFunc();
    if constexpr (MapComparable<KEY>) {
      // The usual compare function is inlined into the bisection.
      if (compare == &MapCompare<KEY>) return bisect(key, [](const KEY &a, const KEY &b) { return MapCompare(a, b); });
    }
    return bisect(key, compare);
  }
  // As find, for a key of another type that compares with the keys under the usual compare
  // function (a text for String keys): no key object is made for the look-up.
  template <typename K2>
    requires requires(const KEY &k, const K2 &o) {
      { Compare(k, o) } -> std::convertible_to<Int>;
      KEY(o);
    }
  DATA *findAs(const K2 &key) const {
    if (compareFunc() != &MapCompare<KEY>) return find(KEY(key));
    void *const *table = table_;
    Int lo = 0, hi = count_;
    while (lo < hi) {
      Int mid = Int((UInt(lo) + UInt(hi)) >> 1);
      void *e = table[mid];
      Int c = Compare(*static_cast<const KEY *>(keyOfElm(e)), key);
      if (c > 0) hi = mid;
      else if (c < 0) lo = mid + 1;
      else return (flagsOfElm(static_cast<const void *>(e)) & MAP_ELM_CREATING) ? nullptr : static_cast<DATA *>(e);
    }
    return nullptr;
  }
  // As find; index receives the entry found or the insertion index.
  DATA *findIndex(const KEY &key, Int &index) const { return static_cast<DATA *>(_Map::findIndex(&key, index)); }
  Bool contains(const KEY &key) const { return find(key) != nullptr; }
  DATA *getOrCreate(const KEY &key) { return static_cast<DATA *>(_Map::getOrCreate(&key)); }
  // getOrCreate; in MAP_CREATE_EXIT a value that cannot be made ends the program.
  DATA *operator()(const KEY &key) { return static_cast<DATA *>(_Map::get(&key)); }
  // getOrCreate, then the key copied into the value's name, so that the value carries its key.
  DATA *mapGetOrAdd(const KEY &key)
    requires requires(DATA &d, const KEY &k) { d.name = k; }
  {
    DATA *data = getOrCreate(key);
    if (data) data->name = key;
    return data;
  }

  // Entry i in key order, unchecked.
  DATA &operator[](Int i) { return *static_cast<DATA *>(elm(i)); }
  const DATA &operator[](Int i) const { return *static_cast<const DATA *>(elm(i)); }
  const KEY &key(Int i) const { return *static_cast<const KEY *>(keyOfElm(elm(i))); }
  UInt flags(Int i) const { return flagsOfElm(static_cast<const void *>(elm(i))); }
  // Key and flags of a value of this map.
  const KEY &dataKey(const DATA *data) const { return *static_cast<const KEY *>(keyOfElm(data)); }
  UInt dataFlags(const DATA *data) const { return flagsOfElm(static_cast<const void *>(data)); }
  // The address is a live value of this map.
  Bool owns(const DATA *data) const { return _Map::owns(data); }

  void removeAt(Int i) { _Map::removeAt(i); }
  void removeKey(const KEY &key) { _Map::removeKey(&key); }
  void removeData(const DATA *data) { _Map::removeData(data); }
  // Each key then leads to the other's value; a key alone is moved to the other key.
  Bool swapKeys(const KEY &a, const KEY &b) { return _Map::swapKeys(&a, &b); }

 protected:
  template <typename F> DATA *bisect(const KEY &key, F compare) const {
    void *const *table = table_;
    Int lo = 0, hi = count_;
    while (lo < hi) {
      Int mid = Int((UInt(lo) + UInt(hi)) >> 1);
      void *e = table[mid];
      // Both possible next table entries load while this element's key does.
      __builtin_prefetch(table + ((UInt(lo) + UInt(mid)) >> 1));
      __builtin_prefetch(table + ((UInt(mid) + 1 + UInt(hi)) >> 1));
      Int c = compare(key, *static_cast<const KEY *>(keyOfElm(e)));
      if (c < 0) hi = mid;
      else if (c > 0) lo = mid + 1;
      else return (flagsOfElm(static_cast<const void *>(e)) & MAP_ELM_CREATING) ? nullptr : static_cast<DATA *>(e);
    }
    return nullptr;
  }

  static constexpr UInt RoundUp(UInt n, UInt a) { return (n + a - 1) / a * a; }
  static constexpr UInt Align = alignof(DATA) > alignof(KEY) ? (alignof(DATA) > 4 ? alignof(DATA) : 4)
                                                             : (alignof(KEY) > 4 ? alignof(KEY) : 4);
  static constexpr UInt KeyOffset = RoundUp(sizeof(DATA), alignof(KEY));
  static constexpr UInt FlagsOffset = RoundUp(KeyOffset + sizeof(KEY), 4);
  static constexpr UInt ElmSize = RoundUp(FlagsOffset + 4, Align);

  // Value and key are made (plain numbers zeroed) and destroyed together.
  static void Construct(void *elm) {
    ::new (elm) DATA();
    ::new (static_cast<Byte *>(elm) + KeyOffset) KEY();
  }
  static void Destruct(void *elm) {
    static_cast<KEY *>(static_cast<void *>(static_cast<Byte *>(elm) + KeyOffset))->~KEY();
    static_cast<DATA *>(elm)->~DATA();
  }
  static constexpr ElmFunc ElmDestruct() {
    return std::is_trivially_destructible_v<DATA> && std::is_trivially_destructible_v<KEY> ? nullptr : &Destruct;
  }
  static Int CompareThunk(const void *key, const void *elm_key, Func typed) {
    return reinterpret_cast<CompareFunc>(typed)(*static_cast<const KEY *>(key), *static_cast<const KEY *>(elm_key));
  }
  static Bool CreateThunk(void *data, const void *key, void *user, Func typed) {
    return reinterpret_cast<CreateFunc>(typed)(*static_cast<DATA *>(data), *static_cast<const KEY *>(key), user);
  }
  static void CopyKeyThunk(void *dest, const void *src, Func typed) {
    reinterpret_cast<CopyKeyFunc>(typed)(*static_cast<KEY *>(dest), *static_cast<const KEY *>(src));
  }
  CompareFunc compareFunc() const { return reinterpret_cast<CompareFunc>(compare_typed_); }
  CreateFunc createFunc() const { return reinterpret_cast<CreateFunc>(create_typed_); }
  CopyKeyFunc copyKeyFunc() const { return reinterpret_cast<CopyKeyFunc>(copy_key_typed_); }
};

// The lock rule of the thread-safe map: a thread that holds the display lock gives it up
// completely before waiting for the map's lock and takes it back as often once it leaves.
void MapLock(SyncLock &lock, Byte &released);
void MapUnlock(SyncLock &lock, Byte &released);

// A map with its own recursive lock. Single calls lock themselves; lock and unlock hold the lock
// across several calls (needed around operator[], key and count while other threads write). The
// create function runs under the lock, so it may use the same map again.
template <typename KEY, typename DATA> class ThreadSafeMap : public Map<KEY, DATA> {
  using Base = Map<KEY, DATA>;

 public:
  using typename Base::CompareFunc;
  using typename Base::CopyKeyFunc;
  using typename Base::CreateFunc;

  explicit ThreadSafeMap(Int block_elms = 64, CompareFunc compare = &MapCompare<KEY>, CreateFunc create = nullptr,
                         void *user = nullptr, CopyKeyFunc copy_key = &MapCopyKey<KEY>)
      : Base(block_elms, compare, create, user, copy_key) {}
  ThreadSafeMap(const ThreadSafeMap &) = delete;
  ThreadSafeMap &operator=(const ThreadSafeMap &) = delete;
  // Destruction needs no lock (nobody else may use the map by then), so a map in static
  // storage never touches a display lock that is already gone.
  ~ThreadSafeMap() = default;

  void lock() const { MapLock(lock_, released_); }
  void unlock() const { MapUnlock(lock_, released_); }

  DATA *find(const KEY &key) const {
    Locked hold(*this);
    return Base::find(key);
  }
  DATA *findIndex(const KEY &key, Int &index) const {
    Locked hold(*this);
    return Base::findIndex(key, index);
  }
  Bool contains(const KEY &key) const { return find(key) != nullptr; }
  DATA *getOrCreate(const KEY &key) {
    Locked hold(*this);
    return Base::getOrCreate(key);
  }
  DATA *operator()(const KEY &key) {
    Locked hold(*this);
    return Base::operator()(key);
  }
  void removeAt(Int i) {
    Locked hold(*this);
    Base::removeAt(i);
  }
  void removeKey(const KEY &key) {
    Locked hold(*this);
    Base::removeKey(key);
  }
  void removeData(const DATA *data) {
    Locked hold(*this);
    Base::removeData(data);
  }
  Bool swapKeys(const KEY &a, const KEY &b) {
    Locked hold(*this);
    return Base::swapKeys(a, b);
  }
  void clear() {
    Locked hold(*this);
    Base::clear();
  }
  void freeAll() {
    Locked hold(*this);
    Base::freeAll();
  }

 private:
  struct Locked {
    explicit Locked(const ThreadSafeMap &map) : map_(map) { map_.lock(); }
    ~Locked() { map_.unlock(); }
    const ThreadSafeMap &map_;
  };

  mutable Byte released_ = 0;  // display-lock holds given up by the locking thread
  mutable SyncLock lock_;
};
}  // namespace Ko
