#include "engine/core/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/math/random.h"

namespace Ko {
namespace {

Int CompareInt(const Int &a, const Int &b) { return a < b ? -1 : a > b ? 1 : 0; }

struct Keyed {
  Int key, seq;
};
Int CompareKey(const Keyed &a, const Keyed &b) { return CompareInt(a.key, b.key); }

Int calls = 0;
Int CountingCompare(const void *a, const void *b) {
  ++calls;
  return CompareInt(*static_cast<const Int *>(a), *static_cast<const Int *>(b));
}

std::vector<Int> Pattern(const char *kind, Int n) {
  std::vector<Int> v(static_cast<size_t>(n));
  RandomGenerator random;
  for (Int i = 0; i < n; ++i) {
    std::string k = kind;
    if (k == "random") v[size_t(i)] = Int(random(1000000u));
    else if (k == "few values") v[size_t(i)] = Int(random(4u));
    else if (k == "sorted") v[size_t(i)] = i;
    else if (k == "reversed") v[size_t(i)] = n - i;
    else if (k == "equal") v[size_t(i)] = 7;
    else v[size_t(i)] = (i % 2) ? i : n - i;  // organ pipe
  }
  return v;
}

TEST(Sort, NothingToSortCallsNoCompare) {
  Int one = 5;
  calls = 0;
  SortRaw(nullptr, 0, 4, CountingCompare);
  SortRaw(&one, 1, 4, CountingCompare);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(one, 5);
}

TEST(Sort, SeventeenElementsKeepEqualElementsInOrder) {
  Memc<Keyed> m;
  Int keys[17] = {3, 1, 2, 3, 1, 0, 2, 3, 1, 0, 2, 2, 3, 1, 0, 3, 1};
  for (Int i = 0; i < 17; ++i) m.New() = {keys[i], i};
  m.sort(CompareKey);
  for (Int i = 1; i < 17; ++i) {
    EXPECT_LE(m[i - 1].key, m[i].key) << i;
    if (m[i - 1].key == m[i].key) {
      EXPECT_LT(m[i - 1].seq, m[i].seq) << i;
    }
  }
}

TEST(Sort, SortsEveryPattern) {
  for (const char *kind : {"random", "few values", "sorted", "reversed", "equal", "organ pipe"}) {
    for (Int n : {2, 17, 18, 100, 5000}) {
      std::vector<Int> v = Pattern(kind, n), want = v;
      std::sort(want.begin(), want.end());
      SortRaw(v.data(), n, CompareInt);
      EXPECT_EQ(v, want) << kind << " " << n;
    }
  }
}

TEST(Sort, LambdaCompare) {
  Memc<Int> m;
  for (Int v : {3, 9, 1, 7}) m.New() = v;
  m.sort([](const Int &a, const Int &b) { return CompareInt(b, a); });  // descending
  EXPECT_EQ(std::vector<Int>(m.begin(), m.end()), (std::vector<Int>{9, 7, 3, 1}));
}

TEST(Sort, ElementsLargerThanThePivotBuffer) {
  struct Big {
    Int key;
    Byte fill[70000];
  };
  Int blocks = MemBlocks();
  {
    Memc<Big> m;
    std::vector<Int> keys = Pattern("random", 40);
    for (Int k : keys) {
      Big &b = m.New();
      b.key = k;
      b.fill[69999] = Byte(k);
    }
    m.sort([](const Big &a, const Big &b) { return CompareInt(a.key, b.key); });
    std::sort(keys.begin(), keys.end());
    for (Int i = 0; i < 40; ++i) {
      EXPECT_EQ(m[i].key, keys[size_t(i)]);
      EXPECT_EQ(m[i].fill[69999], Byte(keys[size_t(i)]));  // moved whole
    }
  }
  EXPECT_EQ(MemBlocks(), blocks);  // the heap pivot buffer was given back
}

TEST(Sort, Memb) {
  Memb<Int> m(4);
  std::vector<Int> v = Pattern("few values", 300), want = v;
  for (Int x : v) m.New() = x;
  m.sort(CompareInt);
  std::sort(want.begin(), want.end());
  for (Int i = 0; i < 300; ++i) EXPECT_EQ(m[i], want[size_t(i)]) << i;
}

TEST(Sort, MemxKeepsAddressesAndRenumbersHeaders) {
  Memx<Int> m(8);
  std::vector<Int> v = Pattern("random", 200);
  for (Int x : v) m.New() = x;
  m.remove(3);  // free slots in the middle must not matter
  m.remove(50, true);
  std::vector<const Int *> addresses;
  for (Int i = 0; i < m.count(); ++i) addresses.push_back(&m[i]);
  std::vector<Int> values;
  for (Int i = 0; i < m.count(); ++i) values.push_back(m[i]);
  m.sort(CompareInt);
  for (Int i = 0; i < m.count(); ++i) {
    EXPECT_EQ(Memx<Int>::Header(&m[i]), i);
    if (i) {
      EXPECT_LE(m[i - 1], m[i]);
    }
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), &m[i]), addresses.end());  // same element memory
  }
  for (size_t k = 0; k < addresses.size(); ++k) EXPECT_EQ(*addresses[k], values[k]);  // nothing moved
}

TEST(BinarySearch, FoundAndInsertionIndexes) {
  Int data[] = {1, 3, 3, 5, 9};
  struct Case {
    Int value;
    Bool found;
    Int index;
  };
  for (const Case &c : {Case{5, true, 3}, Case{1, true, 0}, Case{9, true, 4}, Case{0, false, 0}, Case{4, false, 3},
                        Case{10, false, 5}}) {
    Int index = -1;
    EXPECT_EQ(BinarySearch(data, 5, c.value, index, CompareInt), c.found) << c.value;
    EXPECT_EQ(index, c.index) << c.value;
  }
  Int index = -1;
  EXPECT_TRUE(BinarySearch(data, 5, 3, index, CompareInt));
  EXPECT_EQ(data[index], 3);
  EXPECT_FALSE(BinarySearch(static_cast<const Int *>(nullptr), 0, 3, index, CompareInt));
  EXPECT_EQ(index, 0);
}

TEST(BinarySearch, ContainersWithAnotherValueType) {
  auto by_key = [](const Keyed &e, const Int &key) { return CompareInt(e.key, key); };
  Memc<Keyed> c;
  Memx<Keyed> x;
  for (Int k : {2, 4, 6, 8}) c.New() = x.New() = {k, k * 10};
  x.swapOrder(0, 3);
  x.sort(CompareKey);
  Int index = -1;
  EXPECT_TRUE(c.binarySearch(6, index, by_key));
  EXPECT_EQ(c[index].seq, 60);
  EXPECT_FALSE(x.binarySearch(7, index, by_key));
  EXPECT_EQ(index, 3);
  EXPECT_TRUE(x.binarySearch(8, index, by_key));
  EXPECT_EQ(x[index].seq, 80);
}
}  // namespace
}  // namespace Ko
