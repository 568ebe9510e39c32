/*
 * Drives the asset cache with a fake loader, so that loads, references and removals can be counted
 * without a disk. LoadAsset succeeds for names in the existing set and records each name and
 * object it is given, while Asset counts its living instances. SetUp resets this shared state and
 * points ref_cache at the fixture's cache, which is how CacheRef finds it through CacheOf.
 * TearDown frees the cache and then expects no Asset to be left alive.
 */
#include "engine/core/cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/program.h"
#include "engine/io/filesystem.h"

namespace Ko {
namespace {
// The live count is atomic because the threaded test may construct an Asset on any of its threads.
struct Asset {
  static inline std::atomic<int> alive{0};
  int loads = 0;
  Asset() { ++alive; }
  ~Asset() { --alive; }
};

// What the fake disk holds, and what the load function saw.
std::set<std::u16string> existing;
// Neither this nor load_objects has a lock: the threaded test relies on just one of its threads
// reaching the loader.
std::vector<std::u16string> loaded;  // every name a load was asked for
std::vector<const Asset *> load_objects;
// Runs inside a load, and returning false makes the load fail. It is a plain function pointer, so
// the lambdas given to it capture nothing and pass results out through static variables.
Bool (*during_load)(Asset &elm, const String &name) = nullptr;
std::atomic<int> load_sleep_ms{0};

// A null name becomes visible text, since building a string from a null pointer is undefined.
std::u16string Text(const Char *t) { return t ? std::u16string(t) : std::u16string(u"(null)"); }

// The name is recorded before anything can fail, so refused loads count too. The lookup is
// case-sensitive although the cache's own is not: A.MESH finds a cached a.mesh, but would fail
// here if it were loaded first.
Bool LoadAsset(Asset &elm, const String &name) {
  loaded.push_back(Text(name()));
  load_objects.push_back(&elm);
  if (load_sleep_ms) std::this_thread::sleep_for(std::chrono::milliseconds(load_sleep_ms.load()));
  if (during_load && !during_load(elm, name)) return false;
  ++elm.loads;
  return existing.count(Text(name())) > 0;
}

Cache<Asset> *ref_cache = nullptr;
}  // namespace

// An explicit specialization has to stand in a namespace enclosing its template, hence the break
// in the unnamed namespace. It dereferences ref_cache, so CacheRef<Asset> may be used only between
// SetUp and TearDown.
template <> Cache<Asset> &CacheOf<Asset>() { return *ref_cache; }

namespace {
class CacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    existing = {u"a.mesh", u"b.mesh", u"B.mesh", u"c.mesh", u"Obj\\both.mesh", u"both.mesh"};
    loaded.clear();
    load_objects.clear();
    during_load = nullptr;
    load_sleep_ms = 0;
    saved_data_path_ = DataPath;
    DataPath.clear();
    ref_cache = &cache;
  }
  void TearDown() override {
    // Several tests leave elements in the cache; they must go before the live count is checked
    // below. Caches local to a test body are already destroyed by then.
    cache.freeAll();
    DataPath = saved_data_path_;
    ref_cache = nullptr;
    EXPECT_EQ(Asset::alive, 0);
  }

  Cache<Asset> cache{"Test Asset", 8, LoadAsset};
  String saved_data_path_;
};

TEST_F(CacheTest, CountedAcquiresShareTheElementUntilTheLastRelease) {
  Asset *a = cache.acquire(u"a.mesh");
  // Differs only in case, so it shares the element: two references, one load.
  Asset *b = cache.acquire(u"A.MESH");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(cache.references(a), 2);
  EXPECT_EQ(loaded.size(), 1u);

  cache.releaseRef(a);
  EXPECT_TRUE(cache.contains(a));
  cache.releaseRef(a);
  // The element is destroyed by now and the pointer serves only as an address to look up.
  EXPECT_FALSE(cache.contains(a));
  EXPECT_EQ(cache.count(), 0);
  EXPECT_EQ(Asset::alive, 0);

  Asset *c = cache.acquire(u"a.mesh");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(loaded.size(), 2u);
  EXPECT_EQ(cache.references(c), 1);
  cache.releaseRef(c);
}

TEST_F(CacheTest, FailedLoadLeavesNothingBehind) {
  EXPECT_EQ(cache.acquire(u"missing.mesh"), nullptr);
  EXPECT_EQ(cache.count(), 0);
  EXPECT_EQ(Asset::alive, 0);
  EXPECT_EQ(cache.acquire(u""), nullptr);
  // The cast gives the null a character pointer type, because acquire also accepts other kinds of
  // argument, such as a UID.
  EXPECT_EQ(cache.acquire(static_cast<const Char *>(nullptr)), nullptr);
  // Only the first of the three calls reached the loader.
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_EQ(cache.find(u"missing.mesh"), nullptr);
}

// A load user stands in for the cache's own loader until it is taken away again.
TEST_F(CacheTest, ALoadUserReplacesTheOwnLoaderAndNoneGivesItBack) {
  // The comma expression sets loads to 7 and then returns whether a user pointer arrived.
  // &existing is just a non-null pointer here; its contents are not read.
  cache.setLoadUser([](Asset &elm, const String &, void *user) { return elm.loads = 7, user != nullptr; }, &existing);
  Asset *made = cache.acquire(u"missing.mesh");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->loads, 7);
  EXPECT_TRUE(loaded.empty());
  cache.releaseRef(made);
  cache.setLoadUser(nullptr, nullptr);
  EXPECT_EQ(cache.acquire(u"missing.mesh"), nullptr);
  Asset *a = cache.acquire(u"a.mesh");
  ASSERT_NE(a, nullptr);
  // The first attempt at missing.mesh is absent from the list because the load user handled it;
  // this entry is from the second attempt.
  EXPECT_EQ(loaded, std::vector<std::u16string>({u"missing.mesh", u"a.mesh"}));
  cache.releaseRef(a);
}

TEST_F(CacheTest, UncountedAcquireMakesThePermanentElement) {
  // With false as the last argument no reference is taken: the count stays 0 and the permanent
  // flag keeps the element instead.
  Asset *a = cache.acquire(u"a.mesh", nullptr, false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache.references(a), 0);
  EXPECT_TRUE(cache.flags(a) & CACHE_PERMANENT);
  cache.releaseRef(a);  // nothing to give back
  EXPECT_TRUE(cache.contains(a));

  // Counted again and released, under the removal lock: it waits, then the update only clears
  // its delayed flag.
  cache.lockRemoval();
  EXPECT_EQ(cache.acquire(u"a.mesh"), a);
  cache.releaseRef(a);
  EXPECT_TRUE(cache.contains(a));
  cache.unlockRemoval();
  cache.update(true);
  EXPECT_TRUE(cache.contains(a));
  EXPECT_EQ(cache.flags(a), CACHE_PERMANENT);
  EXPECT_EQ(cache.delayedCount(), 0);
}

// The lock nests, so two locks need two unlocks. The last unlock carries out the waiting removal
// itself, without a call to update.
TEST_F(CacheTest, RemovalLockKeepsTheLastReleaseUntilTheUnlock) {
  Asset *a = cache.acquire(u"a.mesh");
  cache.lockRemoval();
  cache.lockRemoval();
  cache.releaseRef(a);
  EXPECT_TRUE(cache.contains(a));
  EXPECT_EQ(cache.flags(a), CACHE_DELAYED);
  EXPECT_EQ(cache.references(a), 0);
  cache.updateIfDue();  // removals are locked
  EXPECT_TRUE(cache.contains(a));

  cache.unlockRemoval();
  EXPECT_TRUE(cache.contains(a));  // still locked once
  cache.unlockRemoval();
  EXPECT_FALSE(cache.contains(a));
  EXPECT_EQ(Asset::alive, 0);
  EXPECT_EQ(cache.delayedCount(), 0);
}

// The release puts the element on the delayed list with 0 references and the second acquire brings
// it back to 1. The unlock then finds it in use, clears the flag and keeps it.
TEST_F(CacheTest, ElementAcquiredAgainWhileLockedOnlyLosesItsFlag) {
  Asset *a = cache.acquire(u"a.mesh");
  cache.lockRemoval();
  cache.releaseRef(a);
  EXPECT_EQ(cache.acquire(u"a.mesh"), a);
  EXPECT_EQ(cache.flags(a), CACHE_DELAYED);  // stays in the list until the next update
  cache.unlockRemoval();
  EXPECT_TRUE(cache.contains(a));
  EXPECT_EQ(cache.flags(a), 0);
  EXPECT_EQ(cache.references(a), 1);
  EXPECT_EQ(loaded.size(), 1u);
  cache.releaseRef(a);
  EXPECT_FALSE(cache.contains(a));
}

TEST_F(CacheTest, RefusedRemovalWaitsForTheNextUpdateWithoutAskingAgain) {
  static int asked = 0;
  // A static is initialized once per process, so it is reset here for repeated runs.
  asked = 0;
  cache.setCanRemove([](Asset &) {
    ++asked;
    return false;
  });
  Asset *a = cache.acquire(u"a.mesh");
  cache.releaseRef(a);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(cache.contains(a));
  EXPECT_EQ(cache.flags(a), CACHE_DELAYED);
  // The refusal only postponed the removal: this update deletes the element without calling the
  // callback, so asked stays at 1.
  cache.updateIfDue();
  EXPECT_FALSE(cache.contains(a));
  EXPECT_EQ(asked, 1);
}

TEST_F(CacheTest, NamesAreStoredBelowTheDataPath) {
  DataPath = u"/data/game";
  Asset *a = cache.acquire(u"/data/game/a.mesh");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Text(cache.nameOf(a)), u"a.mesh");
  EXPECT_EQ(loaded.back(), u"a.mesh");
  EXPECT_EQ(cache.acquire(u"a.mesh"), a);
  EXPECT_EQ(cache.find(u"/data/game\\A.mesh"), a);
  // Two acquires and one find: find takes a reference as well, so three have to be given back.
  EXPECT_EQ(cache.references(a), 3);
  EXPECT_EQ(loaded.size(), 1u);
  for (int i = 0; i < 3; ++i) cache.releaseRef(a);
}

TEST_F(CacheTest, ExtraPathIsTriedFirst) {
  // Only the plain name exists: the element is tried under Obj first, then stored as a.mesh,
  // the same element object both times.
  Asset *a = cache.acquire(u"a.mesh", u"Obj");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(loaded, (std::vector<std::u16string>{u"Obj\\a.mesh", u"a.mesh"}));
  EXPECT_EQ(load_objects[0], load_objects[1]);
  EXPECT_EQ(Text(cache.nameOf(a)), u"a.mesh");

  // Found under the extra path, it is stored that way and found again without a load.
  Asset *both = cache.acquire(u"both.mesh", u"Obj");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(Text(cache.nameOf(both)), u"Obj\\both.mesh");
  EXPECT_EQ(Text(cache.nameOf(both, u"Obj")), u"both.mesh");
  EXPECT_EQ(cache.acquire(u"both.mesh", u"Obj"), both);
  EXPECT_NE(cache.acquire(u"both.mesh"), both);  // the plain name is another element
  EXPECT_EQ(cache.count(), 3);
  // Obj\a.mesh, a.mesh, Obj\both.mesh and both.mesh. The repeated acquire under Obj added none.
  EXPECT_EQ(loaded.size(), 4u);
}

// The order ignores case: by character code B.mesh would come before a.mesh. The cache stays
// locked while it is indexed, so positions cannot shift between the reads.
TEST_F(CacheTest, TableIsSortedForVisitors) {
  for (const Char *n : {u"c.mesh", u"a.mesh", u"B.mesh"}) cache.acquire(n);
  cache.lock();
  ASSERT_EQ(cache.count(), 3);
  EXPECT_EQ(Text(cache.nameOf(cache[0])), u"a.mesh");
  EXPECT_EQ(Text(cache.nameOf(cache[1])), u"B.mesh");
  EXPECT_EQ(Text(cache.nameOf(cache[2])), u"c.mesh");
  cache.unlock();
}

TEST_F(CacheTest, IdsNameTheirFiles) {
  UID id(11u, 22u, 33u, 44u);
  // The loader sees an id as its text, so that text has to be among the existing names.
  existing.insert(std::u16string(id.toText()()));
  Asset *a = cache.acquire(id);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache.idOf(a), id);
  EXPECT_EQ(cache.acquire(id), a);
  EXPECT_FALSE(cache.idOf(cache.acquire(u"a.mesh")).valid());

  size_t loads = loaded.size();
  EXPECT_EQ(cache.acquire(UID()), nullptr);
  // A UID that is not valid gives null here instead of ending the program, and no load is tried.
  EXPECT_EQ(cache.acquireOrExit(UID()), nullptr);
  EXPECT_EQ(cache.acquireOrExit(u""), nullptr);
  EXPECT_EQ(loaded.size(), loads);
}

TEST_F(CacheTest, StaleElementsAfterFreeAllAreIgnored) {
  Asset *a = cache.acquire(u"a.mesh");
  cache.freeAll();
  EXPECT_EQ(Asset::alive, 0);
  // Checked before anything new is acquired: a later element could be given the same address, and
  // the old pointer would then match it.
  cache.addRef(a);
  cache.releaseRef(a);
  EXPECT_FALSE(cache.contains(a));
  EXPECT_EQ(cache.nameOf(a), nullptr);
  // The cache works again afterwards.
  Asset *b = cache.acquire(u"b.mesh");
  EXPECT_TRUE(cache.contains(b));
  cache.releaseRef(b);
}

TEST_F(CacheTest, DisplayLockIsGivenUpDuringTheLoadAndRetaken) {
  // Starts as true, so the test also fails if the hook never runs.
  static Bool held_in_load = true;
  during_load = [](Asset &, const String &) {
    held_in_load = DisplayLock().owned();
    return true;
  };
  SyncLock &display = DisplayLock();
  display.enter();
  display.enter();
  Asset *a = cache.acquire(u"a.mesh");
  EXPECT_NE(a, nullptr);
  EXPECT_FALSE(held_in_load);
  // The lock was entered twice, given up completely for the load and then taken again to the same
  // depth. cache.lock() below also gives it up, until cache.unlock().
  EXPECT_EQ(display.depth(), 2);
  cache.releaseRef(a);
  EXPECT_EQ(display.depth(), 2);
  cache.lock();
  EXPECT_FALSE(display.owned());
  cache.unlock();
  EXPECT_EQ(display.depth(), 2);
  display.leave();
  display.leave();
}

TEST_F(CacheTest, LoadAskingForItsOwnNameGetsNull) {
  static Cache<Asset> *self = nullptr;
  // A made-up non-null value that is never dereferenced; it shows that the null seen later came
  // from the nested acquire.
  static Asset *nested = reinterpret_cast<Asset *>(1);
  self = &cache;
  during_load = [](Asset &, const String &name) {
    nested = self->acquire(name);
    return true;
  };
  Asset *a = cache.acquire(u"a.mesh");
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(nested, nullptr);
  // The nested call took no reference, so only the outer acquire counts.
  EXPECT_EQ(cache.references(a), 1);
  cache.releaseRef(a);
}

TEST_F(CacheTest, ThreadsAskingForOneNameShareOneLoad) {
  // Stretches the load so that the other threads are likely to ask while it is still running. A
  // thread that comes later finds the finished element, so the expected counts hold either way.
  load_sleep_ms = 30;
  Asset *got[4] = {};
  std::vector<std::thread> threads;
  // Each thread writes its own slot, and the slots are read only after all the joins.
  for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { got[i] = cache.acquire(u"a.mesh"); });
  for (auto &t : threads) t.join();
  EXPECT_EQ(loaded.size(), 1u);
  for (Asset *g : got) EXPECT_EQ(g, got[0]);
  EXPECT_EQ(cache.references(got[0]), 4);
  for (Asset *g : got) cache.releaseRef(g);
  EXPECT_EQ(Asset::alive, 0);
}

TEST_F(CacheTest, ReferencesAcquireAndRelease) {
  {
    CacheRef<Asset> r = u"a.mesh";
    ASSERT_TRUE(r.is());
    // A plain pointer takes no reference, so the two counted below belong to r and copy.
    Asset *a = r;
    CacheRef<Asset> copy = r;
    EXPECT_EQ(cache.references(a), 2);
    copy = u"b.mesh";
    EXPECT_EQ(cache.references(a), 1);
    copy = r;  // back to a: b is gone
    EXPECT_EQ(cache.references(a), 2);
    EXPECT_EQ(cache.count(), 1);
    r = u"a.mesh";  // the same name: acquired before the release, so never reloaded
    EXPECT_EQ(loaded.size(), 2u);
    copy.clear();
    EXPECT_FALSE(copy.is());
    EXPECT_EQ(cache.references(a), 1);
    EXPECT_EQ(Text(r.name()), u"a.mesh");
  }
  EXPECT_EQ(cache.count(), 0);
}

TEST_F(CacheTest, FrameUpdatesTheFrameKindsOnly) {
  Cache<Asset> images("Image", 64, LoadAsset), sounds("Sound", 64, LoadAsset);
  // Refusing makes the last release leave both elements waiting, so what happens next depends on
  // which caches CacheUpdateAll visits: Image, but not Sound.
  images.setCanRemove([](Asset &) { return false; });
  sounds.setCanRemove([](Asset &) { return false; });
  Asset *i = images.acquire(u"a.mesh"), *s = sounds.acquire(u"a.mesh");
  images.releaseRef(i);
  sounds.releaseRef(s);
  CacheUpdateAll();
  EXPECT_FALSE(images.contains(i));
  EXPECT_TRUE(sounds.contains(s));
  CacheFree("Sound");
  EXPECT_EQ(sounds.count(), 0);
}

using CacheDeathTest = CacheTest;

// EXPECT_EXIT runs its statement in a child process, so changes to ProgramServices do not reach
// the next check. The pattern is matched against the child's error output.
TEST_F(CacheDeathTest, MissingMeshEndsTheProgram) {
  Cache<Asset> meshes("Mesh", 64, LoadAsset);
  EXPECT_EXIT(
      {
        ProgramServices.flags = 0;
        meshes.acquireOrExit(u"missing.mesh", u"Obj");
      },
      ::testing::ExitedWithCode(255), "Can't load Mesh \"missing.mesh\"\nAdditional path \"Obj\"");
  // The anchors require the message to end after the name: without an extra path there is no
  // second line.
  EXPECT_EXIT(
      {
        ProgramServices.flags = 0;
        meshes.acquireOrExit(u"missing.mesh");
      },
      ::testing::ExitedWithCode(255), "^Can't load Mesh \"missing.mesh\"\n$");
  EXPECT_EXIT(
      {
        ProgramServices.flags = 0;
        ProgramServices.language = 21;
        meshes.acquireOrExit(u"missing.mesh", u"Obj");
      },
      ::testing::ExitedWithCode(255), "Nie można wczytać \"missing.mesh\"\nDodatkowa ścieżka \"Obj\"");
}
}  // namespace
}  // namespace Ko
