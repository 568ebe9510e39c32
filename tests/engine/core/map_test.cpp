/*
 * Exercises Map, an ordered table whose values keep their addresses, and ThreadSafeMap, which adds
 * a lock. Calling a map with a key, or getOrCreate, finds the value or makes one through the
 * create function, and the mode decides what becomes of a missing key or a failed creation.
 * Tracked counts live values to show leaks, while CreateLog, Nested and TextProbe reach the create
 * functions through the user pointer and carry results back. The later tests run threads against
 * one map and look at how its lock deals with the display lock.
 */
#include "engine/core/map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/string.h"
#include "engine/platform/os/system_linux.h"

namespace Ko {
namespace {
// A value that counts the live instances, so that leaks and double destruction show.
struct Tracked {
  // Shared by the tests of the process, so a test that counts sets it to 0 before making its map.
  static inline int alive = 0;
  Int value = 0;
  Tracked() { ++alive; }
  Tracked(const Tracked &o) : value(o.value) { ++alive; }
  // Assignment copies the value and leaves the count alone, as no object begins or ends.
  Tracked &operator=(const Tracked &) = default;
  ~Tracked() { --alive; }
};

struct CreateLog {
  // Calls made so far; tests set it back to 0 to count from a chosen moment.
  int calls = 0;
  Bool result = true;
};

// Writes the value before returning the result, so a creation that fails but is kept still holds
// key * 10.
Bool CreateTracked(Tracked &data, const Int &key, void *user) {
  auto *log = static_cast<CreateLog *>(user);
  ++log->calls;
  data.value = key * 10;
  return log->result;
}

std::vector<Int> Keys(const Map<Int, Tracked> &map) {
  std::vector<Int> keys;
  for (Int i = 0; i < map.count(); ++i) keys.push_back(map.key(i));
  return keys;
}

std::vector<Int> Keys2(const Map<Int, Int> &map) {
  std::vector<Int> keys;
  for (Int i = 0; i < map.count(); ++i) keys.push_back(map.key(i));
  return keys;
}

TEST(MapTest, KeepsKeyOrderAndStableAddresses) {
  Map<Int, Int> map;
  std::vector<Int> keys(500);
  std::iota(keys.begin(), keys.end(), -250);
  // The fixed seed makes the order mixed but the same on every run.
  std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
  std::vector<Int *> addresses;
  for (Int k : keys) {
    Int *v = map(k);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(*v, 0) << "new values start zeroed";
    *v = k * 3;
    // Position i here belongs to keys[i], which lets the checks after the removals pair each key
    // with its address.
    addresses.push_back(v);
  }
  ASSERT_EQ(map.count(), 500);
  for (Int i = 0; i < map.count(); ++i) {
    EXPECT_EQ(map.key(i), i - 250);
    EXPECT_EQ(map[i], (i - 250) * 3);
  }
  // Removing every other key moves no value.
  for (size_t i = 0; i < keys.size(); i += 2) map.removeKey(keys[i]);
  EXPECT_EQ(map.count(), 250);
  for (size_t i = 1; i < keys.size(); i += 2) {
    // The keys at odd positions were kept, and their values must still lie where they were first
    // created.
    EXPECT_EQ(map.find(keys[i]), addresses[i]);
    EXPECT_EQ(*addresses[i], keys[i] * 3);
  }
  for (size_t i = 0; i < keys.size(); i += 2) EXPECT_FALSE(map.contains(keys[i]));
  for (Int i = 1; i < map.count(); ++i) EXPECT_LT(map.key(i - 1), map.key(i));
  // Freed slots are reused and the order holds.
  map(1000);
  map(-1000);
  EXPECT_EQ(map.key(0), -1000);
  EXPECT_EQ(map.key(map.count() - 1), 1000);
}

// Keys that come sorted either way, or to both ends in turn, go in at the ends of the table;
// whatever order they came in, the table holds each once, in key order, and so does a copy.
TEST(MapTest, KeysArrivingAtEitherEndKeepTheOrder) {
  std::vector<Int> up(700), down(700), ends;
  std::iota(up.begin(), up.end(), 0);
  std::reverse_copy(up.begin(), up.end(), down.begin());
  // Goes 0, -1, 1, -2, 2 and so on, so each key is a new largest or a new smallest.
  for (Int i = 0; i < 350; ++i) {
    ends.push_back(i);
    ends.push_back(-1 - i);
  }
  std::vector<Int> middle_out;  // each key next to the middle of what is there
  // Gives 0, 999, 2, 997, 4 and so on: each key lands between the low ones and the high ones
  // already there.
  for (Int i = 0; i < 200; ++i) middle_out.push_back(i % 2 ? 1000 - i : i);
  for (const std::vector<Int> *keys : {&up, &down, &ends, &middle_out}) {
    Map<Int, Int> map;
    // Twice: the second fill reuses the table the first one grew.
    for (Int round = 0; round < 2; ++round) {
      map.clear();
      for (Int k : *keys) *map(k) = k * 2;
      std::vector<Int> sorted = *keys;
      std::sort(sorted.begin(), sorted.end());
      Map<Int, Int> copy;
      copy = map;
      for (const Map<Int, Int> *m : {&map, &copy}) {
        ASSERT_EQ(m->count(), Int(sorted.size()));
        for (Int i = 0; i < m->count(); ++i) {
          ASSERT_EQ(m->key(i), sorted[size_t(i)]) << i;
          ASSERT_EQ((*m)[i], sorted[size_t(i)] * 2) << i;
        }
      }
      // Removals from the front and the back, then new keys before and after all.
      map.removeKey(sorted.front());
      map.removeKey(sorted.back());
      *map(-5000) = 1;
      *map(5000) = 2;
      // Two keys went and two came, so the count is back where it was, with the old second key
      // still at index 1.
      EXPECT_EQ(map.count(), Int(sorted.size()));
      EXPECT_EQ(map.key(0), -5000);
      EXPECT_EQ(map.key(1), sorted[1]);
      EXPECT_EQ(map.key(map.count() - 1), 5000);
      EXPECT_EQ(map.key(map.count() - 2), sorted[sorted.size() - 2]);
      for (size_t i = 1; i + 1 < sorted.size(); ++i) ASSERT_EQ(*map.find(sorted[i]), sorted[i] * 2);
    }
    // After freeAll the map must work again from nothing, even with the keys coming in descending
    // order.
    map.freeAll();
    *map(3) = 3;
    *map(1) = 1;
    EXPECT_EQ(Keys2(map), (std::vector<Int>{1, 3}));
  }
}

TEST(MapTest, FindIndexGivesTheInsertionPlace) {
  Map<Int, Int> map;
  for (Int k : {10, 20, 30}) map(k);
  Int index = -1;
  EXPECT_NE(map.findIndex(20, index), nullptr);
  EXPECT_EQ(index, 1);
  // For an absent key the index is that of the first larger key: 25 belongs before 30, at 2. Past
  // the last key it equals the count, as 99 shows with 3.
  EXPECT_EQ(map.findIndex(25, index), nullptr);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(map.findIndex(99, index), nullptr);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(map.findIndex(1, index), nullptr);
  EXPECT_EQ(index, 0);
}

struct ModeCase {
  Byte mode;
  Bool create_result;
  Bool returns_value;   // getOrCreate of a missing key gives a value
  int create_calls;     // calls of the create function
  UInt flags;           // flags of the element afterwards
};

class MapModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(MapModeTest, MissingKey) {
  const ModeCase c = GetParam();
  // Starts the count afresh; the inner block then destroys the map before the final check that
  // nothing is left alive.
  Tracked::alive = 0;
  {
    CreateLog log{0, c.create_result};
    // CreateTracked and its log go in at construction; the mode is set separately and applies to
    // the calls after it.
    Map<Int, Tracked> map(64, &MapCompare<Int>, &CreateTracked, &log);
    map.mode(c.mode);
    map(1);  // another key first, so the new one lands among others
    // Read and not assumed to be 1, because with some modes key 1 is not added either.
    Int before = map.count();
    // Forgets the call that key 1 may have caused.
    log.calls = 0;
    Tracked *t = map.getOrCreate(7);
    EXPECT_EQ(log.calls, c.create_calls);
    if (!c.returns_value) {
      EXPECT_EQ(t, nullptr);
      EXPECT_EQ(map.count(), before);
      EXPECT_EQ(map.find(7), nullptr);
      // Each element holds one live value, so an equal count means the failed one was destroyed
      // and not just unlinked.
      EXPECT_EQ(Tracked::alive, before) << "the failed value was destroyed";
    } else {
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(map.count(), before + 1);
      EXPECT_EQ(map.find(7), t);
      EXPECT_EQ(map.dataFlags(t), c.flags);
      EXPECT_EQ(map.dataKey(t), 7);
      // Found again later, without a second creation.
      log.calls = 0;
      EXPECT_EQ(map.getOrCreate(7), t);
      // Holds for elements marked as uncreated too: finding one again does not try the creation
      // once more.
      EXPECT_EQ(log.calls, 0);
    }
  }
  EXPECT_EQ(Tracked::alive, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MapModeTest,
    ::testing::Values(ModeCase{MAP_CREATE_EXIT, true, true, 1, 0},   // created
                      ModeCase{MAP_CREATE_NULL, true, true, 1, 0},   // created
                      ModeCase{MAP_CREATE_NULL, false, false, 1, 0}, // failure removed
                      ModeCase{MAP_CREATE_KEEP, false, true, 1, MAP_ELM_UNCREATED},
                      ModeCase{MAP_CREATE_KEEP, true, true, 1, 0},
                      ModeCase{MAP_FIND, true, false, 0, 0},
                      ModeCase{MAP_ADD_UNCREATED, true, true, 0, MAP_ELM_UNCREATED}));

TEST(MapTest, KeptFailureHoldsWhatTheCreateFunctionWrote) {
  CreateLog log{0, false};
  Map<Int, Tracked> map(64, &MapCompare<Int>, &CreateTracked, &log);
  map.mode(MAP_CREATE_KEEP);
  // Each creation fails, yet the three elements stay in the map in key order.
  for (Int k : {5, 1, 9}) map(k);
  EXPECT_EQ(Keys(map), (std::vector<Int>{1, 5, 9}));
  for (Int i = 0; i < map.count(); ++i) {
    EXPECT_EQ(map.flags(i), UInt(MAP_ELM_UNCREATED));
    EXPECT_EQ(map[i].value, map.key(i) * 10);
  }
}

TEST(MapDeathTest, FailedCreationEndsTheProgramInTheExitMode) {
  CreateLog log{0, false};
  // No mode is set, so the default applies: a failed creation ends the program when the map is
  // called with the key.
  Map<Int, Tracked> map(64, &MapCompare<Int>, &CreateTracked, &log);
  EXPECT_EQ(map.getOrCreate(3), nullptr) << "getOrCreate itself only reports the failure";
  EXPECT_EQ(map.count(), 0);
  // The call runs in a child process, so the test program itself goes on; the text is looked for
  // in the child's error output.
  EXPECT_EXIT(map(3), ::testing::ExitedWithCode(255), "Can't create object in 'Map' from key");
}

// A create function that uses the map it fills.
struct Nested {
  Map<Int, Int> *map = nullptr;
  // Both start as true, so a false proves that the create function ran and found nothing.
  Bool own_found = true;
  Bool own_created = true;
  Bool remove_self = false;
};

Bool CreateNested(Int &data, const Int &key, void *user) {
  auto *n = static_cast<Nested *>(user);
  data = key;
  // Ends the recursion: creating key + 100 below comes back into this function, which must not add
  // yet another key or overwrite the flags of the outer call.
  if (key >= 100) return true;
  n->own_found = n->map->find(key) != nullptr;
  n->own_created = n->map->getOrCreate(key) != nullptr;
  // Removes the element under construction and still reports success, so the map has to notice for
  // itself that it is gone.
  if (n->remove_self) {
    n->map->removeKey(key);
    return true;
  }
  *n->map->getOrCreate(key + 100) = 1;  // another key inserted meanwhile
  return true;
}

TEST(MapTest, CreateFunctionSeesItsOwnKeyAsAbsent) {
  Nested n;
  Map<Int, Int> map(64, &MapCompare<Int>, &CreateNested, &n);
  // The map takes the address of n and n needs the address of the map, so this link is made after
  // both exist and before the first creation.
  n.map = &map;
  map(50);
  map(10);
  Int *v = map(5);
  EXPECT_FALSE(n.own_found);
  EXPECT_FALSE(n.own_created);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(*v, 5);
  // Three calls give six elements: 5, 10 and 50, each with its partner 100 higher.
  EXPECT_EQ(map.count(), 6);
  std::vector<Int> keys;
  for (Int i = 0; i < map.count(); ++i) keys.push_back(map.key(i));
  EXPECT_EQ(keys, (std::vector<Int>{5, 10, 50, 105, 110, 150}));
  // Key 105 went in while 5 was still being created, and the value of 5 did not move.
  EXPECT_EQ(map.find(5), v);
}

TEST(MapTest, CreateFunctionThatRemovesItsOwnElementGivesNull) {
  Nested n;
  n.remove_self = true;
  Map<Int, Int> map(64, &MapCompare<Int>, &CreateNested, &n);
  n.map = &map;
  map.mode(MAP_CREATE_NULL);
  // The create function returned true, but its element no longer exists, so there is no value to
  // give.
  EXPECT_EQ(map.getOrCreate(4), nullptr);
  EXPECT_EQ(map.count(), 0);
  EXPECT_EQ(map.find(4), nullptr);
}

// A text looks up a String key without a String made: the same entry as find, the usual compare's
// case blindness and a map's own compare function kept.
Int CaseSensitive(const String &a, const String &b) { return Compare(a, b, true); }

TEST(MapTest, FindByTextGivesWhatFindGives) {
  Map<String, Int> blind;
  Map<String, Int> exact(64, &CaseSensitive);
  // No two of these differ in case alone, so both maps hold all seven, the empty key included.
  for (const Char *k : {u"onFire", u"Broken", u"dirt", u"a", u"zeta", u"Dirt2", u""}) {
    *blind(String(k)) = Int(blind.count());
    *exact(String(k)) = Int(exact.count());
  }
  // Besides the keys themselves come other spellings in case, a key cut short or made longer, and
  // texts that sort before and after the rest.
  for (const Char *k : {u"onFire", u"OnFire", u"ONFIRE", u"broken", u"dirt", u"Dirt", u"dirt2", u"a", u"A", u"zeta",
                        u"", u"absent", u"onFir", u"onFireX", u"0", u"zz"}) {
    SCOPED_TRACE(Platform::ToUtf8(k));
    // The addresses are compared, so the two lookups must reach the same element or both give
    // null.
    EXPECT_EQ(blind.findAs(k), blind.find(String(k)));
    EXPECT_EQ(exact.findAs(k), exact.find(String(k)));
  }
  EXPECT_NE(blind.findAs(u"ONFIRE"), nullptr);
  EXPECT_EQ(exact.findAs(u"ONFIRE"), nullptr);
}

struct TextProbe {
  Map<String, Int> *map = nullptr;
  Bool sawOwn = true;
};
Bool CreateProbing(Int &data, const String &key, void *user) {
  auto *p = static_cast<TextProbe *>(user);
  // Looks the key up by its text while its own element is still being made.
  p->sawOwn = p->map->findAs(key()) != nullptr;
  data = 1;
  return true;
}

TEST(MapTest, FindByTextSeesAKeyBeingCreatedAsAbsent) {
  TextProbe probe;
  Map<String, Int> map(64, &MapCompare<String>, &CreateProbing, &probe);
  probe.map = &map;
  ASSERT_NE(map(String(u"key")), nullptr);
  EXPECT_FALSE(probe.sawOwn);
  // Once created, the key is found by text, here in another case.
  EXPECT_NE(map.findAs(u"KEY"), nullptr);
}

TEST(MapTest, SwapKeys) {
  Map<Int, Int> map;
  for (Int k : {1, 2, 3, 4}) *map(k) = k * 100;
  // The addresses are taken before the swap to tell a change of keys from a copying of values.
  Int *v1 = map.find(1), *v3 = map.find(3);

  // Both exist: each key leads to the other's value.
  EXPECT_TRUE(map.swapKeys(1, 3));
  EXPECT_EQ(map.find(1), v3);
  EXPECT_EQ(map.find(3), v1);
  EXPECT_EQ(map.count(), 4);
  for (Int i = 0; i < map.count(); ++i) EXPECT_EQ(map.key(i), i + 1);
  // The value that was under 1 kept its address and now answers to key 3.
  EXPECT_EQ(map.dataKey(v1), 3);

  // Only a exists: the element moves to b's place in key order.
  Int *v4 = map.find(4);
  // Key 4 exists and 0 does not, so the element is renamed to 0 and goes to the front; the count
  // stays the same.
  EXPECT_TRUE(map.swapKeys(4, 0));
  EXPECT_EQ(map.count(), 4);
  EXPECT_EQ(map.find(4), nullptr);
  EXPECT_EQ(map.find(0), v4);
  EXPECT_EQ(map.key(0), 0);
  // Only b exists.
  EXPECT_TRUE(map.swapKeys(9, 0));
  // The same with the arguments turned round: the absent key 9 comes first and takes over the
  // element of 0.
  EXPECT_EQ(map.find(9), v4);
  EXPECT_EQ(map.key(map.count() - 1), 9);

  // With neither key present nothing is swapped and the result is false; a present key swapped
  // with itself succeeds and changes nothing.
  EXPECT_FALSE(map.swapKeys(20, 21));
  EXPECT_TRUE(map.swapKeys(2, 2));
  EXPECT_EQ(*map.find(2), 200);
  for (Int i = 1; i < map.count(); ++i) EXPECT_LT(map.key(i - 1), map.key(i));
}

TEST(MapTest, RemovalIgnoresWhatIsNotInTheMap) {
  Tracked::alive = 0;
  Map<Int, Tracked> map;
  for (Int k : {1, 2, 3}) map(k);
  // Has the right type but belongs to no map, so removeData must leave it alone; it also adds one
  // to the live count below.
  Tracked outside;
  map.removeData(&outside);
  map.removeAt(-1);
  // With three elements the last index is 2, so 3 is just past the end.
  map.removeAt(3);
  map.removeKey(42);
  EXPECT_EQ(map.count(), 3);
  Tracked *two = map.find(2);
  map.removeData(two);
  EXPECT_EQ(map.count(), 2);
  EXPECT_EQ(map.find(2), nullptr);
  // The element is already gone, so its old address must not take another one with it.
  map.removeData(two);  // stale now
  EXPECT_EQ(map.count(), 2);
  map.removeAt(0);
  EXPECT_EQ(Keys(map), (std::vector<Int>{3}));
  EXPECT_EQ(Tracked::alive, 2);  // the one left and `outside`
  map.clear();
  EXPECT_EQ(map.count(), 0);
  // Only the object outside the map is still alive.
  EXPECT_EQ(Tracked::alive, 1);
}

TEST(MapTest, CopyKeepsOrderKeysFlagsAndValues) {
  Tracked::alive = 0;
  {
    CreateLog log{0, true};
    Map<Int, Tracked> src(64, &MapCompare<Int>, &CreateTracked, &log);
    src(30);
    src(10);
    // From here a new key gets no call of the create function, so 20 carries the uncreated flag
    // and the value set by hand, while 10 and 30 came from CreateTracked.
    src.mode(MAP_ADD_UNCREATED);
    src(20)->value = 7;
    src.removeKey(99);
    Map<Int, Tracked> copy;
    copy(5);  // replaced
    copy = src;
    // Three and not four: the assignment drops key 5, which the target held before.
    ASSERT_EQ(copy.count(), 3);
    EXPECT_EQ(copy.mode(), MAP_ADD_UNCREATED);
    for (Int i = 0; i < 3; ++i) {
      EXPECT_EQ(copy.key(i), src.key(i));
      EXPECT_EQ(copy.flags(i), src.flags(i));
      EXPECT_EQ(copy[i].value, src[i].value);
      EXPECT_NE(&copy[i], &src[i]);
    }
    EXPECT_EQ(copy.flags(1), UInt(MAP_ELM_UNCREATED));
    copy.find(10)->value = -1;
    // Changing the copy leaves the source at 10 * 10 = 100, since each map has its own values.
    EXPECT_EQ(src.find(10)->value, 100);
    Map<Int, Tracked> constructed(src);
    EXPECT_EQ(constructed.count(), 3);
    EXPECT_EQ(constructed.find(30)->value, 300);
  }
  // Source, assigned copy and constructed copy are all gone here, so a value copied without being
  // destroyed, or destroyed twice, shows in the count.
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(MapTest, StringKeysIgnoreCase) {
  struct Entry {
    String name;
    Int uses = 0;
  };
  Map<String, Entry> map;
  map.mapGetOrAdd(u"Kitchen")->uses++;
  // Finds the entry made for "Kitchen" and adds nothing, which brings its uses to 2.
  map.mapGetOrAdd(u"kitchen")->uses++;
  map.mapGetOrAdd(u"Bar")->uses++;
  ASSERT_EQ(map.count(), 2);
  EXPECT_TRUE(Equal(map.key(0), u"Bar"));
  EXPECT_EQ(map.find(u"KITCHEN")->uses, 2);
  // The test never sets the name: mapGetOrAdd filled it with the key, and the comparison here
  // minds the case.
  EXPECT_TRUE(Equal(map.find(u"bar")->name, u"Bar", true));
}

TEST(MapTest, ElementsOfWideAlignmentStayAligned) {
  struct alignas(16) Wide {
    double v[4];
  };
  // A key of one byte has no alignment of its own to lend, so the map must place each value on a
  // multiple of 16 itself.
  Map<Byte, Wide> map(4);
  for (Int k = 0; k < 40; ++k) {
    Wide *w = map(Byte(k));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 16, 0u);
    w->v[3] = k;
  }
  EXPECT_EQ(map.find(Byte(39))->v[3], 39);
}

TEST(ThreadSafeMapTest, EightThreadsLoseNothing) {
  // Eight threads each ask for all of these keys, 800000 calls in all, of which only 100000 may
  // create something.
  constexpr Int kKeys = 100000;
  std::atomic<int> creations{0};
  ThreadSafeMap<Int, Int> map(
      64, &MapCompare<Int>,
      [](Int &data, const Int &key, void *user) {
        // The lambda captures nothing, so that it can serve as a plain function pointer; the
        // counter comes in through the user pointer.
        static_cast<std::atomic<int> *>(user)->fetch_add(1);
        data = key * 2;
        return true;
      },
      &creations);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      std::vector<Int> keys(kKeys);
      std::iota(keys.begin(), keys.end(), 0);
      // A different seed for each thread makes them meet at different keys, some already present
      // and some being created.
      std::shuffle(keys.begin(), keys.end(), std::mt19937(t));
      std::mt19937 random(100 + t);
      for (Int k : keys) {
        Int *v = map(k);
        if (!v || *v != k * 2) wrong.fetch_add(1);
        Int probe = Int(random() % kKeys);
        // The probed key may not have been created yet, so null is no error; a value that is found
        // must be complete.
        if (Int *f = map.find(probe))
          if (*f != probe * 2) wrong.fetch_add(1);
      }
    });
  }
  for (std::thread &t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(creations.load(), kKeys) << "every key created exactly once";
  // ASSERT, because the loop below reads by index and must not run past a shorter map.
  ASSERT_EQ(map.count(), kKeys);
  for (Int i = 0; i < kKeys; ++i) {
    ASSERT_EQ(map.key(i), i);
    ASSERT_EQ(map[i], i * 2);
  }
}

TEST(ThreadSafeMapTest, GivesUpTheDisplayLockWhileWaiting) {
  SyncLock &display = DisplayLock();
  // Static, so that the lambda can write to it without a capture and still pass as a function
  // pointer.
  static Int depth_inside;
  // -1 stands for a create function that never ran, as the depth expected from inside is 0.
  depth_inside = -1;
  ThreadSafeMap<Int, Int> map(64, &MapCompare<Int>, [](Int &, const Int &, void *) {
    depth_inside = DisplayLock().depth();
    return true;
  });
  display.enter();
  // Entered twice, to show that the map gives up the whole depth and afterwards restores both
  // levels, not just one.
  display.enter();
  map(1);
  EXPECT_EQ(depth_inside, 0) << "creation runs without the display lock";
  EXPECT_EQ(display.depth(), 2);

  // Nested use: the outer lock keeps the count, the inner calls leave the display lock alone.
  map.lock();
  // An explicit lock keeps the display lock given up until the matching unlock, not just for the
  // length of a call.
  EXPECT_EQ(display.depth(), 0);
  map(2);
  EXPECT_EQ(map.find(2) != nullptr, true);
  EXPECT_EQ(display.depth(), 0);
  map.unlock();
  EXPECT_EQ(display.depth(), 2);

  // The map's holder may wait for the display lock without a deadlock: this thread gives the
  // display lock up while it waits for the map.
  std::atomic<Bool> holding{false};
  std::thread other([&] {
    map.lock();
    holding = true;
    // Waits for the display lock while holding the map. It can go on only once the main thread,
    // which waits for the map in find, has let the display lock go.
    display.enter();
    display.leave();
    map.unlock();
  });
  while (!holding) std::this_thread::yield();
  EXPECT_NE(map.find(1), nullptr);
  // The wait is over and the display lock is back at its former depth.
  EXPECT_EQ(display.depth(), 2);
  other.join();
  // Two leaves for the two enters at the start, so the shared display lock is free for whatever
  // runs next.
  display.leave();
  display.leave();

  // Unlock from a thread that does not hold the map changes nothing for the holder.
  map.lock();
  std::thread stranger([&] { map.unlock(); });
  // The join makes sure that the foreign unlock has already happened when the holder goes on using
  // the map.
  stranger.join();
  EXPECT_TRUE(map.contains(1));
  map.unlock();
}
}  // namespace
}  // namespace Ko
