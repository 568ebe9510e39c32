/*
 * Checks the growing arrays Memc, Mema and Memt by comparing contents, capacities and side
 * counters with expected values. Order cases go through Letters and Text, so an expected order is
 * a plain string. Lifetime cases share the static state of Tracked: live counts the elements that
 * exist and the log lists destroyed values in order, so a test resets them before relying on them.
 * MemBlocks is compared with a number taken earlier in the same test, since other blocks may
 * exist. Death tests run their statement in a child process, so a container can end the program
 * without ending the test run.
 */
#include "engine/core/memc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "containers_util.h"

namespace Ko {
namespace {

// Letters as one char per element, so that orders read at a glance.
Memc<char> Letters(const std::string &text) {
  Memc<char> m;
  // New() appends an element and returns a reference to it, so the assignment fills the new place.
  for (char c : text) m.New() = c;
  return m;
}
// Built from the iterator range, not from a C string, so zero bytes inside the array count as
// letters too.
std::string Text(const Memc<char> &m) { return std::string(m.begin(), m.end()); }

TEST(Memc, CapacityGrowsByPowersOfTwoAndNeverShrinks) {
  Memc<Int> m;
  std::vector<UInt> capacities;
  for (Int i = 0; i < 5; ++i) {
    m.New() = i * 10;
    capacities.push_back(m.capacity());
  }
  EXPECT_EQ(capacities, (std::vector<UInt>{1, 2, 4, 4, 8}));
  EXPECT_EQ(m.count(), 5);
  for (Int i = 0; i < 5; ++i) EXPECT_EQ(m[i], i * 10);  // growth kept the elements
  // Shrinking changes the count and leaves the block of 8 alone; freeAll is the call that gives
  // the block back.
  m.setNum(3);
  EXPECT_EQ(m.capacity(), 8u);
  EXPECT_EQ(m.count(), 3);
  m.freeAll();
  EXPECT_EQ(m.capacity(), 0u);
  EXPECT_EQ(m.count(), 0);
  EXPECT_EQ(m.data(), nullptr);
}

TEST(Memc, ParenthesisIndexGrowsZeroFilled) {
  Memc<Int> m;
  m.setNum(8);
  for (Int &v : m) v = -1;  // leave garbage in the block
  // The count drops to 0 but the block with the -1 values stays, so m(5) has to clear the bytes
  // itself for the zeros below to appear.
  m.setNum(0);
  Int &e = m(5);
  EXPECT_EQ(m.count(), 6);
  EXPECT_EQ(&e, &m[5]);
  for (Int i = 0; i < 6; ++i) EXPECT_EQ(m[i], 0) << i;
  m(2) = 7;  // inside: no growth
  EXPECT_EQ(m.count(), 6);
  EXPECT_EQ(m[2], 7);

  Tracked::live = 0;
  {
    Memc<Tracked> t;
    // Index 3 on an empty array creates elements 0 to 3, so four constructors run. The value -1
    // comes from the constructor and shows that it ran after the zero fill.
    t(3);
    EXPECT_EQ(Tracked::live, 4);  // zero-filled, then constructed
    EXPECT_EQ(t[3].value, -1);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(Memc, InsertNew) {
  struct Case {
    std::string start;
    Int at;
    std::string want;
  };
  // The index is clamped to 0..count: 99 appends and -4 inserts in front. "abcd" fills its block
  // of 4, so that case has to grow, while "abc" still has a spare place.
  for (const Case &c : {Case{"abc", 99, "abcN"}, Case{"abc", -4, "Nabc"}, Case{"abc", 1, "aNbc"},
                        Case{"abcd", 2, "abNcd"}, Case{"", 0, "N"}}) {
    Memc<char> m = Letters(c.start);
    m.insertNew(c.at) = 'N';
    EXPECT_EQ(Text(m), c.want) << c.start << " at " << c.at;
  }
  // Without growth the tail moves up in place.
  Memc<char> m = Letters("abc");
  // Reserving comes before the address is taken, because reserve may itself move the block.
  m.reserve(8);
  const char *block = m.data();
  m.insertNew(0) = 'N';
  EXPECT_EQ(Text(m), "Nabc");
  EXPECT_EQ(m.data(), block);
}

TEST(Memc, Remove) {
  struct Case {
    Int i;
    Bool keep;
    std::string want;
  };
  // Without keep the last element fills the hole, so removing 0 from "abcd" gives "dbc"; with keep
  // the tail shifts down to "bcd". Removing the last element moves nothing, and the indexes 4 and
  // -1 are ignored.
  for (const Case &c : {Case{0, false, "dbc"}, Case{0, true, "bcd"}, Case{3, false, "abc"}, Case{1, true, "acd"},
                        Case{4, false, "abcd"}, Case{-1, true, "abcd"}}) {
    Memc<char> m = Letters("abcd");
    m.remove(c.i, c.keep);
    EXPECT_EQ(Text(m), c.want) << c.i << " keep " << c.keep;
  }
  Memc<char> m = Letters("abcd");
  m.removeLast();
  EXPECT_EQ(Text(m), "abc");
  m.removeElement(&m[1], true);
  EXPECT_EQ(Text(m), "ac");
  char outside = 'x';
  // An address outside the array and a null pointer both match no element, so the calls leave the
  // array as it is.
  m.removeElement(&outside);
  m.removeElement(nullptr);
  EXPECT_EQ(Text(m), "ac");
  Memc<char> empty;
  // On an empty array the call does nothing, so the count can't drop below 0.
  empty.removeLast();
  EXPECT_EQ(empty.count(), 0);
}

TEST(Memc, RemoveRange) {
  struct Case {
    std::string start;
    Int i, n;
    Bool keep;
    std::string want;
  };
  // The range is first cut to the array: (-1, 2) removes just element 0, and (2, 10) removes two.
  // Without keep, elements from the end fill the hole in their own order: "abcdef" without "bc"
  // takes "ef" and becomes "aefd". If the range reaches the end, as (1, 2) does in "abc", there is
  // nothing to move.
  for (const Case &c : {Case{"abcdef", 1, 2, false, "aefd"}, Case{"abcdef", 1, 2, true, "adef"},
                        Case{"abc", -1, 2, false, "cb"}, Case{"abc", -1, 2, true, "bc"}, Case{"abc", 1, 2, false, "a"},
                        Case{"abcde", 0, 2, false, "dec"}, Case{"abcd", 2, 10, true, "ab"},
                        Case{"abcd", 4, 1, false, "abcd"}, Case{"abcd", -3, 2, false, "abcd"},
                        Case{"abcd", 1, 0, false, "abcd"}}) {
    Memc<char> m = Letters(c.start);
    m.removeRange(c.i, c.n, c.keep);
    EXPECT_EQ(Text(m), c.want) << c.start << " (" << c.i << ", " << c.n << ") keep " << c.keep;
  }
}

TEST(Memc, IndexOfAddresses) {
  Memc<Int> m;
  m.setNum(4);
  EXPECT_EQ(m.index(&m[2]), 2);
  EXPECT_EQ(m.index(&m[0]), 0);
  EXPECT_EQ(m.index(m.end()), -1);  // spare capacity is not an element
  Int other = 0;
  EXPECT_EQ(m.index(&other), -1);
  EXPECT_EQ(m.index(nullptr), -1);
}

TEST(Memc, OrderOperations) {
  Memc<char> m = Letters("abcde");
  // The target 9 is clamped to the last place, so 'a' goes to the end and the others move down by
  // one.
  m.moveElement(0, 9);
  EXPECT_EQ(Text(m), "bcdea");
  m.swapOrder(0, 4);
  EXPECT_EQ(Text(m), "acdeb");
  m.swapOrder(0, 5);  // outside: nothing
  EXPECT_EQ(Text(m), "acdeb");
  m.reverse();
  EXPECT_EQ(Text(m), "bedca");
  // A positive offset moves elements towards the end and wraps: the index i becomes (i + 2) % 5,
  // so the last two letters of "bedca" come to the front.
  m.rotate(2);
  EXPECT_EQ(Text(m), "cabed");
  m.shuffle();
  std::string shuffled = Text(m);
  // The shuffled order is random, so the check sorts it and proves only that no letter was lost or
  // doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, "abcde");
  // The number of elements copied is the array's own count. A null source fills them with zeros
  // and keeps the count at 5.
  m.copyFromRaw(nullptr);
  EXPECT_EQ(Text(m), std::string(5, '\0'));
  m.copyFromRaw("vwxyz");
  EXPECT_EQ(Text(m), "vwxyz");
}

TEST(Memc, ElementLifetimes) {
  Tracked::live = 0;
  Int blocks = MemBlocks();
  {
    Memc<Tracked> m;
    m.setNum(5);
    // Distinct values let the log tell which elements were destroyed and in what order.
    for (Int i = 0; i < 5; ++i) m[i].value = i;
    EXPECT_EQ(Tracked::live, 5);
    Tracked::ResetLog();
    // Shrinking destroys from the end, hence 4, 3, 2.
    m.setNum(2);
    EXPECT_EQ(Tracked::Log(), (std::vector<Int>{4, 3, 2}));

    m.setNum(5);  // grows over the old bytes: the constructor gives fresh elements
    for (Int i = 2; i < 5; ++i) EXPECT_EQ(m[i].value, -1);
    for (Int i = 0; i < 5; ++i) m[i].value = i;
    Tracked::ResetLog();
    m.remove(1);  // destroys 1, moves 4 into the hole
    // After remove(1) the order is 0, 4, 2, 3. The range then covers 0 and 4 and is destroyed from
    // its end, so the log continues with 4, 0.
    m.removeRange(0, 2, true);
    EXPECT_EQ(Tracked::Log(), (std::vector<Int>{1, 4, 0}));
    EXPECT_EQ(m.count(), 2);
    EXPECT_EQ(m[0].value, 2);
    EXPECT_EQ(m[1].value, 3);

    Memc<Tracked> copy(m);
    EXPECT_EQ(copy.count(), 2);
    EXPECT_EQ(copy[1].value, 3);
    // Each copied element owns a block of its own. A bytewise copy would share the pointer, and
    // both destructors would free it.
    EXPECT_NE(copy[1].block, m[1].block);
    // Moving hands the elements over and leaves the source with a count of 0.
    Memc<Tracked> moved(std::move(copy));
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(moved[0].value, 2);

    Tracked::ResetLog();
    m.insertNew(1).value = 9;
    // The order is 2, 9, 3 here, and clear destroys from the end.
    m.clear();
    EXPECT_EQ(Tracked::Log(), (std::vector<Int>{3, 9, 2}));
    EXPECT_EQ(Tracked::live, 2);  // the moved copy
  }
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(MemBlocks(), blocks);
}

TEST(Memc, AddKeepsASourceInsideTheArray) {
  Tracked::live = 0;
  {
    Memc<Tracked> m;
    Tracked &first = m.New();
    first.value = 42;
    *first.block = 7;
    // The block is full at counts 1, 2, 4 and 8, so four of these ten calls have to grow while
    // their argument refers into the old block.
    for (Int i = 0; i < 10; ++i) m.add(m[0]);  // each growth moves the block the source lies in
    EXPECT_EQ(m.count(), 11);
    for (const Tracked &t : m) {
      EXPECT_EQ(t.value, 42);
      EXPECT_EQ(*t.block, 7);
    }
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(Memc, SaveAndLoad) {
  Memc<Int> m;
  for (Int i = 0; i < 300; ++i) m.New() = i * 7;

  TestStream varint;
  EXPECT_TRUE(m.save(varint));
  EXPECT_EQ(varint.bytes().size(), 2u + 300u * 4u);  // 300 is two varint bytes
  Memc<Int> back;
  // A leftover element shows that load replaces the contents instead of appending to them.
  back.New() = 99;
  EXPECT_TRUE(back.load(varint));
  EXPECT_EQ(back.count(), 300);
  for (Int i = 0; i < 300; ++i) EXPECT_EQ(back[i], i * 7);

  TestStream raw;
  EXPECT_TRUE(m.saveRaw(raw));
  // The raw form stores the count in a fixed four bytes, whatever its value.
  EXPECT_EQ(raw.bytes().size(), 4u + 300u * 4u);
  Memc<Int> rawBack;
  EXPECT_TRUE(rawBack.loadRaw(raw));
  EXPECT_EQ(rawBack.count(), 300);
  EXPECT_EQ(rawBack[299], 299 * 7);
}

TEST(Memc, LoadOfAFileThatEndsEarlyLeavesTheArrayEmpty) {
  Memc<Int> saved;
  saved.setNum(10);
  for (Int &v : saved) v = 3;
  TestStream f;
  saved.save(f);
  // One byte less leaves 39 bytes for ten elements of four bytes.
  f.truncate(Long(f.bytes().size()) - 1);
  Memc<Int> m;
  m.setNum(20);
  UInt capacity = m.capacity();
  EXPECT_FALSE(m.load(f));
  EXPECT_FALSE(f.ok);
  EXPECT_EQ(m.count(), 0);
  EXPECT_EQ(m.capacity(), capacity);  // the block is kept

  // Elements that were there are destroyed.
  Tracked::live = 0;
  Memc<Tracked> t;
  t.setNum(3);
  TestStream g;
  // The stream holds a count of 3 and no elements, so load fails after the three old elements are
  // gone.
  g.putUInt(3);
  EXPECT_FALSE(t.load(g));
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(Tracked::live, 0);
  TestStream empty;
  EXPECT_FALSE(t.loadRaw(empty));
}

TEST(Memc, LoadRefusesACountLargerThanTheStream) {
  struct Case {
    const char *name;
    bool raw;
    UInt count;
  };
  // The 8 payload bytes hold two elements, so even a count of 3 is refused. 0xFFFFFFFF doesn't fit
  // a positive Int and reads as -1 in the int32 form.
  for (const Case &c : {Case{"varint", false, 1000000000u}, Case{"varint above Int", false, 0xFFFFFFFFu},
                        Case{"int32", true, 1000000000u}, Case{"negative int32", true, 0xFFFFFFFFu},
                        Case{"one too many", false, 3u}}) {
    TestStream f;
    if (c.raw) f.put(&c.count, 4);
    else f.putUInt(c.count);
    Int payload[2] = {1, 2};
    f.put(payload, sizeof payload);
    Memc<Int> m;
    // Counted after the stream is filled, so that the stream's own storage isn't mistaken for an
    // allocation by load.
    Int blocks = MemBlocks();
    Bool loaded = c.raw ? m.loadRaw(f) : m.load(f);
    EXPECT_EQ(MemBlocks(), blocks) << c.name;
    EXPECT_FALSE(loaded) << c.name;
    EXPECT_FALSE(f.ok) << c.name;
    EXPECT_EQ(m.count(), 0) << c.name;
    EXPECT_EQ(m.capacity(), 0u) << c.name;
  }
}

TEST(Memc, ReplaceClassGivesATypeToAnUntypedArray) {
  _Memc m(0, nullptr, nullptr);
  // The untyped New returns a void pointer, so the element size set here must match the type that
  // the caller casts to.
  m.replaceClass(sizeof(Long), nullptr, nullptr);
  *static_cast<Long *>(m.New()) = 5;
  EXPECT_EQ(m.elmSize(), sizeof(Long));
  EXPECT_EQ(*static_cast<Long *>(m[0]), 5);
  m.replaceClass(2, nullptr, nullptr);  // frees the old elements
  EXPECT_EQ(m.count(), 0);
  EXPECT_EQ(m.capacity(), 0u);
}

TEST(MemcDeath, NegativeIndexEndsTheProgram) {
  // The message is a regular expression, which is why the dots and parentheses are escaped.
  EXPECT_EXIT(
      {
        Memc<Int> m;
        m(-1);
      },
      ::testing::ExitedWithCode(255), "i<0 inside _Memc\\.operator\\(\\)\\(Int i\\)");
}

TEST(MemcDeath, ZeroSizeArrayEndsTheProgramOnFirstGrowth) {
  const char *message =
      "Attempting to create an object of zero size in 'Memc' container\\.\n"
      "The container is not initialized or it is abstract and 'replaceClass' hasn't been called\\.";
  EXPECT_EXIT(
      {
        _Memc m(0, nullptr, nullptr);
        m.New();
      },
      ::testing::ExitedWithCode(255), message);
  EXPECT_EXIT(
      {
        _Memc m(0, nullptr, nullptr);
        m.insertNew(0);
      },
      ::testing::ExitedWithCode(255), message);
  // These calls ask for no storage, so the check for a zero element size is never reached and the
  // test process lives on.
  _Memc quiet(0, nullptr, nullptr);
  quiet.setNum(0);  // no growth, no message
  quiet.reserve(0);
  EXPECT_EQ(quiet.count(), 0);
}

TEST(Mema, ExactBlocks) {
  Int blocks = MemBlocks();
  Tracked::live = 0;
  {
    Mema<Tracked> a;
    a.setNum(3);
    for (Int i = 0; i < 3; ++i) a[i].value = i;
    EXPECT_EQ(MemBlocks(), blocks + 1 + 3);  // one block plus each element's own
    // The block holds exactly three elements, so this call has to reallocate and carry the old
    // values over.
    a.New().value = 3;
    EXPECT_EQ(a.count(), 4);
    EXPECT_EQ(a[2].value, 2);
    Tracked::ResetLog();
    // Here remove closes the gap by shifting: 0, 1, 2, 3 becomes 0, 2, 3. Then setNum(1) destroys
    // 3 and 2 from the end.
    a.remove(1);
    a.setNum(1);
    EXPECT_EQ(Tracked::Log(), (std::vector<Int>{1, 3, 2}));
    EXPECT_EQ(a[0].value, 0);
    a.New().value = 5;
    Mema<Tracked> copy(a);
    EXPECT_EQ(copy.count(), 2);
    EXPECT_EQ(copy[1].value, 5);
    Tracked::ResetLog();
    a.del();
    EXPECT_EQ(Tracked::Log(), (std::vector<Int>{5, 0}));
    EXPECT_EQ(a.data(), nullptr);
  }
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(MemBlocks(), blocks);
}

TEST(Memt, MovesToTheHeapWhenOutgrown) {
  Int blocks = MemBlocks();
  Memt<Int, 4> t;
  EXPECT_EQ(t.capacity(), 4u);
  for (Int i = 0; i < 4; ++i) t.New() = i;
  EXPECT_FALSE(t.onHeap());
  // Up to four elements live inside the object itself, so no heap block has been taken yet.
  EXPECT_EQ(MemBlocks(), blocks);
  t.New() = 4;
  EXPECT_TRUE(t.onHeap());
  EXPECT_EQ(t.capacity(), 8u);
  for (Int i = 0; i < 5; ++i) EXPECT_EQ(t[i], i);
  t.clear();
  EXPECT_TRUE(t.onHeap());  // clear keeps the heap block
  // Unlike clear, del gives the heap block back and returns to the built-in storage with its
  // capacity of 4.
  t.del();
  EXPECT_FALSE(t.onHeap());
  EXPECT_EQ(t.capacity(), 4u);
  EXPECT_EQ(MemBlocks(), blocks);

  t.setNum(2);
  t[0] = t[1] = 9;
  // The nines stay behind in the built-in storage, so the zeros below show that t(2) clears what
  // it grows over.
  t.setNum(0);
  t(2);
  EXPECT_EQ(t.count(), 3);
  EXPECT_EQ(t[0], 0);  // zero-filled
  EXPECT_EQ(t[1], 0);
}

TEST(Memt, ElementLifetimes) {
  Tracked::live = 0;
  Int blocks = MemBlocks();
  {
    Memt<Tracked, 2> t;
    // Three elements exceed the built-in two, so the removals below work on the heap block.
    t.setNum(3);
    for (Int i = 0; i < 3; ++i) t[i].value = i;
    Tracked::ResetLog();
    t.remove(0);  // the last element moves into the hole
    EXPECT_EQ(t[0].value, 2);
    t.removeLast();
    EXPECT_EQ(Tracked::Log(), (std::vector<Int>{0, 1}));
    EXPECT_EQ(Tracked::live, 1);
  }
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(MemBlocks(), blocks);
}

// The alias keeps the comma of Memt<Int, 4> out of EXPECT_EXIT, where the preprocessor would take
// it for an argument separator.
TEST(MemtDeath, NegativeIndexEndsTheProgram) {
  using Small = Memt<Int, 4>;
  EXPECT_EXIT(
      {
        Small t;
        t(-1);
      },
      ::testing::ExitedWithCode(255), "i<0 inside 'Memt\\.operator\\(\\)\\(Int i\\)'");
}
}  // namespace
}  // namespace Ko
