/*
 * Checks the containers whose elements don't move when they grow, Memb, Memx and Meml, and the
 * view MemPtr that forwards to them and to the array kinds. Memb fills blocks in order, Memx adds
 * an order table over slots it reuses, and Meml is a list indexed by pointer. In Memx each valid
 * element has a header equal to its place in the order, so the reordering tests compare headers as
 * well as contents. Tracked, MemBlocks and TestStream supply lifetimes, block counts and input,
 * and a guarded page shows that foreign pointers are judged by address alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "containers_util.h"
#include "support/guard_page.h"
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/meml.h"
#include "engine/core/memptr.h"

namespace Ko {
namespace {

template <typename C> std::string Letters(const C &c) {
  std::string s;
  for (Int i = 0; i < c.count(); ++i) s += c[i];
  return s;
}
template <typename C> std::vector<Int> Headers(C &c) {
  std::vector<Int> h;
  // The header is read from the element's address, so this is meant for elements that the
  // container owns.
  for (Int i = 0; i < c.count(); ++i) h.push_back(C::Header(&c[i]));
  return h;
}
std::vector<Int> Order(const Memx<Int> &m) {
  std::vector<Int> v;
  for (Int i = 0; i < m.count(); ++i) v.push_back(m[i]);
  return v;
}

TEST(Memb, BlockSizeIsAPowerOfTwo) {
  struct Case {
    UInt asked, used;
  };
  // The requested block size is rounded up to a power of two, and 0 becomes 1.
  for (const Case &c : {Case{5, 8}, Case{0, 1}, Case{1, 1}, Case{64, 64}, Case{65, 128}}) {
    Memb<Int> m(c.asked);
    EXPECT_EQ(m.blockElms(), c.used) << c.asked;
    EXPECT_EQ(m.blockCount(), 0);  // nothing allocated yet
  }
  struct Growth {
    Int count, blocks;
  };
  // The number of blocks grows in powers of two as well: 129 elements need three blocks of 64 and
  // get four, and 257 need five and get eight.
  for (const Growth &g : {Growth{1, 1}, Growth{64, 1}, Growth{65, 2}, Growth{129, 4}, Growth{257, 8}}) {
    Memb<Int> m(64);
    m.setNum(g.count);
    EXPECT_EQ(m.blockCount(), g.blocks) << g.count;
  }
}

TEST(Memb, AddressesStayWhileItGrowsAndShrinks) {
  Memb<Int> m(4);
  std::vector<Int *> addresses;
  for (Int i = 0; i < 10; ++i) {
    Int &e = m.New();
    e = i;
    addresses.push_back(&e);
  }
  // Growing far beyond the first blocks and back must not touch the ten elements, so their saved
  // addresses are compared afterwards.
  m.setNum(100);
  m.setNum(10);
  for (Int i = 0; i < 10; ++i) {
    EXPECT_EQ(&m[i], addresses[size_t(i)]);
    EXPECT_EQ(m[i], i);
  }
  // Addresses belong to places here, not to values: a removal copies other elements into the gap,
  // so a kept pointer then shows a different value.
  m.remove(2, true);  // later elements copied down one place
  EXPECT_EQ(m[2], 3);
  EXPECT_EQ(m[8], 9);
  m.remove(0);  // the last element moves into the hole
  EXPECT_EQ(m[0], 9);
  EXPECT_EQ(m.count(), 8);
  m.remove(8);  // outside
  EXPECT_EQ(m.count(), 8);

  Int blocks = MemBlocks();
  Int before = m.blockCount();
  m.reset();
  EXPECT_EQ(m.count(), 0);
  EXPECT_EQ(m.blockCount(), 1);
  // All blocks but the first are freed, which is before - 1 of them.
  EXPECT_EQ(MemBlocks(), blocks - (before - 1));
  EXPECT_EQ(&m.New(), addresses[0]);  // the first block is kept
}

TEST(Memb, ElementLifetimes) {
  Tracked::live = 0;
  Int blocks = MemBlocks();
  {
    Memb<Tracked> m(2);
    m.setNum(5);
    for (Int i = 0; i < 5; ++i) m[i].value = i;
    Tracked::ResetLog();
    m.setNum(3);
    // Elements 0, 1, 2 are left. Removing 0 moves 2 into its place, so clear, working from the
    // end, destroys 1 and then 2.
    m.remove(0);
    EXPECT_EQ(m[0].value, 2);
    m.clear();
    EXPECT_EQ(Tracked::Log(), (std::vector<Int>{4, 3, 0, 1, 2}));
    m.setNum(3);
    Memb<Tracked> copy(m);
    EXPECT_EQ(copy.count(), 3);
  }
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(MemBlocks(), blocks);
}

TEST(MembDeath, ZeroSizeEndsTheProgramOnFirstGrowth) {
  EXPECT_EXIT(
      {
        _Memb m(0, 8, nullptr, nullptr);
        m.New();
      },
      ::testing::ExitedWithCode(255), "Attempting to create an object of zero size in 'Memb' container\\.\n");
}

TEST(Memx, RemoveKeepingOrderAndReuseOfTheSlot) {
  Memx<char> m;
  // The declarators are evaluated from left to right, so the three elements take the slots 0, 1
  // and 2.
  char *a = &m.New(), *b = &m.New(), *c = &m.New();
  *a = 'A', *b = 'B', *c = 'C';
  m.remove(1, true);
  EXPECT_EQ(Letters(m), "AC");
  // Element c stays in slot 2, but its header follows its place in the order, which is now 1.
  EXPECT_EQ(Memx<char>::Header(c), 1);
  EXPECT_EQ(m.validIndex(c), 1);
  EXPECT_EQ(m.validIndex(b), -1);
  EXPECT_EQ(m.slotOf(b), 1);  // a removed element still knows its slot
  EXPECT_EQ(m.validIndexOfSlot(1), -1);
  // A freed slot is used before a new one, so the address of b comes back and slotCount stays 3.
  // In the order the new element still goes to the end.
  char *n = &m.New();
  EXPECT_EQ(n, b);
  EXPECT_EQ(m.validIndex(n), 2);
  EXPECT_EQ(m.slotCount(), 3);
}

// Asking about an object that is not the container's never reads in front of it: here nothing
// in front of it can be read at all.
TEST(Memx, ForeignPointersAreJudgedWithoutReadingThem) {
  Ko::Test::GuardedPage page;
  // If the page couldn't be set up, the rest of the test would write through a null pointer, so it
  // stops here.
  ASSERT_NE(page.start(), nullptr);
  Int *foreign = static_cast<Int *>(page.start());
  *foreign = 7;

  Memx<Int> m(4);
  for (Int i = 0; i < 9; ++i) m.New() = i;  // three blocks
  Memx<Int> other(4);
  Int *elsewhere = &other.New();
  // This address lies within the container's memory, so a range check alone would accept it; the
  // offset must also fall on the start of an element.
  const Byte *inside = reinterpret_cast<const Byte *>(&m[2]) + 1;  // within a block, off an element
  for (const void *p : {static_cast<const void *>(foreign), static_cast<const void *>(elsewhere),
                        static_cast<const void *>(inside)}) {
    EXPECT_EQ(m.validIndex(static_cast<const Int *>(p)), -1);
    EXPECT_EQ(m.slotOf(static_cast<const Int *>(p)), -1);
    m.removeElement(static_cast<const Int *>(p));
    EXPECT_EQ(m.count(), 9);
  }
  // Real elements from the first and the last block must still be recognised after the refusals.
  EXPECT_EQ(m.validIndex(&m[8]), 8);
  EXPECT_EQ(m.validIndex(&m[0]), 0);

  Map<Int, Int> map(4);
  for (Int k = 0; k < 9; ++k) *map.getOrCreate(k) = k;
  EXPECT_FALSE(map.owns(foreign));
  // Map applies the same ownership test to data addresses, so a foreign one removes nothing.
  map.removeData(foreign);
  EXPECT_EQ(map.count(), 9);
  EXPECT_TRUE(map.owns(map.find(3)));
  map.removeData(map.find(3));
  EXPECT_EQ(map.count(), 8);
  EXPECT_EQ(*foreign, 7);
}

TEST(Memx, RemoveWithoutOrderMovesTheLastEntry) {
  Memx<char> m;
  char *a = &m.New();
  m.New() = 'B';
  m.New() = 'C';
  *a = 'A';
  // The last entry of the order takes the free place, giving "CB". The elements themselves stay in
  // their slots and only the headers are brought up to date.
  m.remove(0);
  EXPECT_EQ(Letters(m), "CB");
  EXPECT_EQ(Headers(m), (std::vector<Int>{0, 1}));
  EXPECT_EQ(&m.New(), a);
  m.removeLast();
  m.removeLast();
  EXPECT_EQ(Letters(m), "C");
  // Three slots were made and one is still in use; the other two wait for reuse.
  EXPECT_EQ(m.freeCount(), 2);
  EXPECT_EQ(m.count(), 1);
}

TEST(Memx, RemovalByAddressAndSlot) {
  Memx<Int> m;
  for (Int i = 0; i < 4; ++i) m.New() = i;
  Int *two = &m[2];
  Int foreign[2] = {1, 1};  // header-like bytes in front of it
  // The Int in front of this address reads 1, which would pass for a valid header, so the pointer
  // has to be refused by its address.
  m.removeElement(&foreign[1]);
  m.removeElement(nullptr);
  EXPECT_EQ(m.count(), 4);
  m.removeElement(two, true);
  EXPECT_EQ(Order(m), (std::vector<Int>{0, 1, 3}));
  m.removeElement(two);  // stale: nothing
  EXPECT_EQ(m.count(), 3);
  // Removing slot 2 left the slots 0, 1 and 3 in order, so place 2 leads to slot 3, and place 3 no
  // longer exists.
  EXPECT_EQ(m.slotOfValid(2), 3);
  EXPECT_EQ(m.slotOfValid(3), -1);
  m.removeSlot(3);
  // A slot that is already free and one that was never made are both ignored.
  m.removeSlot(3);
  m.removeSlot(99);
  EXPECT_EQ(Order(m), (std::vector<Int>{0, 1}));
}

TEST(Memx, ReorderingKeepsHeadersEqualToValidIndexes) {
  Memx<char> m;
  m.New() = 'A';
  m.New() = 'B';
  m.insertNew(0) = 'N';
  EXPECT_EQ(Letters(m), "NAB");
  EXPECT_EQ(Headers(m), (std::vector<Int>{0, 1, 2}));
  m.remove(0, true);

  m.insertNew(9) = 'C';  // clamped to the end
  EXPECT_EQ(Letters(m), "ABC");
  char *a = &m[0];
  // The target is clamped to the last place. The entries in between shift by one, so their headers
  // have to be renumbered along with the moved one.
  m.moveElement(0, 5);
  EXPECT_EQ(Letters(m), "BCA");
  EXPECT_EQ(Headers(m), (std::vector<Int>{0, 1, 2}));
  EXPECT_EQ(&m[2], a);  // the element itself did not move
  m.moveElement(2, 0);
  EXPECT_EQ(Letters(m), "ABC");
  m.swapOrder(0, 2);
  EXPECT_EQ(Letters(m), "CBA");
  EXPECT_EQ(Headers(m), (std::vector<Int>{0, 1, 2}));
  // Unlike a swap with the last entry, this keeps the order of the others: "CBA" becomes "BAC".
  m.moveToEnd(0);
  EXPECT_EQ(Letters(m), "BAC");
  EXPECT_EQ(Headers(m), (std::vector<Int>{0, 1, 2}));
}

TEST(Memx, ElementLifetimes) {
  Tracked::live = 0;
  Int blocks = MemBlocks();
  {
    Memx<Tracked> m(4);
    m.setNum(6);
    for (Int i = 0; i < 6; ++i) m[i].value = i;
    Tracked::ResetLog();
    // 5 takes the place of 1, giving 0, 5, 2, 3, 4. Cutting to three then destroys 4 and 3.
    m.remove(1);
    m.setNum(3);  // removes from the end
    EXPECT_EQ(Tracked::Log(), (std::vector<Int>{1, 4, 3}));
    EXPECT_EQ(Tracked::live, 3);
    Tracked &fresh = m.New();  // reuses a slot: the constructor runs again
    EXPECT_EQ(fresh.value, -1);
    fresh.value = 7;
    Memx<Tracked> copy(m);
    EXPECT_EQ(copy.count(), 4);
    EXPECT_EQ(copy[3].value, 7);
    Tracked::ResetLog();
    m.clear();
    // The order before clear is 0, 5, 2, 7, destroyed from the end. The slots are forgotten too,
    // including those that were free.
    EXPECT_EQ(Tracked::Log(), (std::vector<Int>{7, 2, 5, 0}));
    EXPECT_EQ(m.slotCount(), 0);
  }
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(MemBlocks(), blocks);
}

TEST(Memx, ElementsKeepTheirAlignment) {
  struct alignas(16) Wide {
    double v[2];
  };
  Memx<Wide> wide;
  Memx<double> narrow;
  for (Int i = 0; i < 9; ++i) {
    // The header in front of an element must not push the element off its alignment, so the space
    // for it has to be padded where the type needs that.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&wide.New()) % 16, 0u) << i;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&narrow.New()) % 8, 0u) << i;
  }
  // The padding also enters the way from an address back to an index, so that way is checked for
  // both types.
  EXPECT_EQ(wide.validIndex(&wide[5]), 5);
  EXPECT_EQ(narrow.validIndex(&narrow[8]), 8);
}

// Elements of a derived class: each gets the derived class's size, and a replacement destroys
// the elements made so far.
struct Plain {
  // Destroying a Wider runs this destructor as well, so gone counts elements of both classes.
  virtual ~Plain() { ++gone; }
  virtual Int kind() const { return 0; }
  Int value = 0;
  static inline Int gone = 0;
};
struct Wider : Plain {
  Int kind() const override { return 1; }
  Long tail[4] = {};
};

TEST(Memx, ReplacedClassMakesDerivedElements) {
  Memx<Plain> m(2);
  m.New();
  // Reset after the first element is made, so the 1 below is the element destroyed by
  // replaceClass.
  Plain::gone = 0;
  m.replaceClass<Wider>();
  EXPECT_EQ(Plain::gone, 1);
  EXPECT_EQ(m.count(), 0);
  // The container is typed for Plain, but the distance between elements has to fit Wider;
  // otherwise a tail would reach into the next element.
  EXPECT_EQ(m.elmSize(), Memx<Wider>().elmSize());
  for (Int i = 0; i < 5; ++i) m.New().value = i;
  for (Int i = 0; i < 5; ++i)
    for (Long &t : static_cast<Wider &>(m[i]).tail) t = -1;
  for (Int i = 0; i < 5; ++i) {
    EXPECT_EQ(m[i].kind(), 1);
    EXPECT_EQ(m[i].value, i);  // no neighbour's tail wrote over it
  }
  m.replaceClass<Plain>();
  // One Plain from the first replacement and five Wider from this one make 6.
  EXPECT_EQ(Plain::gone, 6);
  EXPECT_EQ(m.New().kind(), 0);
}

TEST(Memx, ZeroSize) {
  // A size of 0 is accepted when a constructor is given. With neither a size nor a constructor,
  // the container counts as uninitialized and ends the program on the first New.
  _Memx with_ctor(0, 8, [](void *) {}, nullptr);
  with_ctor.New();
  with_ctor.New();
  EXPECT_EQ(with_ctor.count(), 2);
  EXPECT_EXIT(
      {
        _Memx m(0, 8, nullptr, nullptr);
        m.New();
      },
      ::testing::ExitedWithCode(255),
      "Attempting to create an object of zero size in 'Memx' container\\.\n"
      "The container is not initialized or it is abstract and 'replaceClass' hasn't been called\\.");
}

TEST(Meml, IndexingAndRemoval) {
  Meml<Int> l;
  // Indexing a Meml gives a pointer, and null for an index outside the list, so callers have to
  // check or know the range.
  EXPECT_EQ(l[0], nullptr);
  std::vector<Int *> addresses;
  for (Int i = 0; i < 10; ++i) {
    Int &e = l.New();
    e = i;
    addresses.push_back(&e);
  }
  EXPECT_EQ(l[-1], nullptr);
  EXPECT_EQ(l[10], nullptr);
  for (Int i = 0; i < 10; ++i) EXPECT_EQ(l[i], addresses[size_t(i)]) << i;  // from either end
  l.removeAt(4);
  l.removeAt(10);
  EXPECT_EQ(l.count(), 9);
  EXPECT_EQ(*l[4], 5);
  EXPECT_EQ(l[8], addresses[9]);  // the others did not move
  l.remove(l.first());
  EXPECT_EQ(*l[0], 1);
  // One element is left, so the next removal takes a node that is both first and last and must
  // clear both ends.
  l.setNum(1);
  l.remove(l.last());
  EXPECT_EQ(l.count(), 0);
  EXPECT_EQ(l.first(), nullptr);
  EXPECT_EQ(l.last(), nullptr);
  l.New() = 3;
  EXPECT_EQ(l.first(), l.last());
}

TEST(Meml, ElementLifetimes) {
  Tracked::live = 0;
  Int blocks = MemBlocks();
  {
    Meml<Tracked> l;
    l.setNum(5);
    for (Int i = 0; i < 5; ++i) l[i]->value = i;
    Tracked::ResetLog();
    l.setNum(2);
    EXPECT_EQ(Tracked::Log(), (std::vector<Int>{4, 3, 2}));
    // The list is now 0, 1, 5, which explains the log of the clear below.
    l.New().value = 5;
    Meml<Tracked> copy(l);
    EXPECT_EQ(copy[2]->value, 5);
    Tracked::ResetLog();
    l.clear();
    EXPECT_EQ(Tracked::Log(), (std::vector<Int>{5, 1, 0}));
  }
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(MemBlocks(), blocks);
}

// Round trips through save and load, and truncated streams, for the block and list kinds.
TEST(BlockContainers, SaveAndLoad) {
  Memb<Int> b(4);
  Memx<Int> x(4);
  Meml<Int> l;
  for (Int i = 0; i < 11; ++i) b.New() = x.New() = l.New() = i * 3;
  // After this removal the order no longer matches the slots from 0 on. Save has to follow the
  // order, so the loaded values run from 3 to 30.
  x.remove(0, true);
  TestStream fb, fx, fl;
  EXPECT_TRUE(b.save(fb));
  EXPECT_TRUE(x.save(fx));
  EXPECT_TRUE(l.save(fl));
  // A different block size from the saved container's shows that the stream holds nothing about
  // blocks.
  Memb<Int> b2(2);
  Memx<Int> x2;
  Meml<Int> l2;
  EXPECT_TRUE(b2.load(fb));
  EXPECT_TRUE(x2.load(fx));
  EXPECT_TRUE(l2.load(fl));
  ASSERT_EQ(b2.count(), 11);
  ASSERT_EQ(x2.count(), 10);
  ASSERT_EQ(l2.count(), 11);
  for (Int i = 0; i < 11; ++i) {
    EXPECT_EQ(b2[i], i * 3);
    EXPECT_EQ(*l2[i], i * 3);
  }
  for (Int i = 0; i < 10; ++i) EXPECT_EQ(x2[i], (i + 1) * 3);

  for (TestStream *f : {&fb, &fx, &fl}) {
    // The cut falls inside the last element. The stream also has to be rewound, because the loads
    // above have read it to its end.
    f->truncate(Long(f->bytes().size()) - 2);
    f->rewind();
  }
  EXPECT_FALSE(b2.load(fb));
  EXPECT_FALSE(x2.load(fx));
  EXPECT_FALSE(l2.load(fl));
  // Counts can't be negative, so a sum of 0 means that all three containers dropped their old
  // elements.
  EXPECT_EQ(b2.count() + x2.count() + l2.count(), 0);
}

// Every kind of container, reached through a view, refuses a count that the stream cannot hold
// before it allocates anything.
TEST(Containers, LoadRefusesACountLargerThanTheStream) {
  Mema<Int> mema;
  Memc<Int> memc;
  Memt<Int, 4> memt;
  Memb<Int> memb;
  Memx<Int> memx;
  Meml<Int> meml;
  Int plain[4] = {5, 6, 7, 8};
  struct Case {
    const char *name;
    MemPtr<Int> view;
    std::function<Bool(TestStream &)> direct;
  };
  // The views and the lambdas refer to the containers above instead of copying them, so a load
  // through either path shows in the same object.
  Case cases[] = {
      {"MEMA", mema, [&](TestStream &f) { return mema.load(f); }},
      {"MEMC", memc, [&](TestStream &f) { return memc.load(f); }},
      {"MEMT", memt, [&](TestStream &f) { return memt.load(f); }},
      {"MEMB", memb, [&](TestStream &f) { return memb.load(f); }},
      {"MEMX", memx, [&](TestStream &f) { return memx.load(f); }},
      {"MEML", meml, [&](TestStream &f) { return meml.load(f); }},
      {"PTR", MemPtr<Int>(plain, 4), nullptr},
  };
  // The payload holds four elements: 5 is one too many, and the other two would need gigabytes if
  // they were believed.
  for (UInt count : {5u, 1000000000u, 0xFFFFFFFFu}) {
    for (Case &c : cases) {
      for (Bool through_view : {true, false}) {
        // The plain array has no load of its own and is reached only through its view.
        if (!through_view && !c.direct) continue;
        TestStream f;
        f.putUInt(count);
        Int payload[4] = {1, 2, 3, 4};
        f.put(payload, sizeof payload);
        Long after_count = f.left() - Long(sizeof payload);
        Int blocks = MemBlocks();
        Bool loaded = through_view ? c.view.load(f) : c.direct(f);
        EXPECT_EQ(MemBlocks(), blocks) << c.name << " " << count;
        EXPECT_FALSE(loaded) << c.name << " " << count;
        EXPECT_FALSE(f.ok) << c.name << " " << count;
        // A view of a plain array can't change its length, so it keeps 4 where the others end up
        // empty.
        EXPECT_EQ(c.view.count(), c.view.mode() == MEMPTR_PTR ? 4 : 0) << c.name;
        if (c.view.mode() == MEMPTR_PTR) {
          // The position stays just behind the count, so the refusal came before the first element
          // was touched.
          EXPECT_EQ(f.pos(), after_count);  // no element was read
          EXPECT_EQ(plain[0], 5);
        }
      }
    }
  }
  EXPECT_FALSE(memt.onHeap());
  EXPECT_EQ(memb.blockCount(), 0);
  EXPECT_EQ(memx.slotCount(), 0);
}

// A function that fills a container it knows only through a view.
void FillSquares(const MemPtr<Int> &out, Int n) {
  out.clear();
  // The view is const but the container behind it isn't, so elements can be added through it. For
  // n = 6 this makes 0, 1, 4, 9, 16, 25, and the two removals leave 1, 4, 9, 16.
  for (Int i = 0; i < n; ++i) out.New() = i * i;
  out.remove(0, true);
  out.removeLast();
}

TEST(MemPtr, ForwardsToEveryKind) {
  Mema<Int> mema;
  Memc<Int> memc;
  // The small sizes here make six elements leave the built-in storage of memt and span several
  // blocks in memb and memx.
  Memt<Int, 2> memt;
  Memb<Int> memb(2);
  Memx<Int> memx(2);
  Meml<Int> meml;
  for (MemPtr<Int> view : {MemPtr<Int>(mema), MemPtr<Int>(memc), MemPtr<Int>(memt), MemPtr<Int>(memb),
                           MemPtr<Int>(memx), MemPtr<Int>(meml)}) {
    FillSquares(view, 6);
    ASSERT_EQ(view.count(), 4) << view.mode();
    for (Int i = 0; i < 4; ++i) EXPECT_EQ(view[i], (i + 1) * (i + 1)) << view.mode();
    view.setNum(2);
    EXPECT_EQ(view.count(), 2) << view.mode();
    // The block and list kinds have no single run of memory, and asking them for data() would end
    // the program.
    if (view.continuous()) {
      EXPECT_EQ(view.data()[1], 4) << view.mode();
    }

    TestStream f;
    f.putUInt(3);
    Int values[3] = {7, 8, 9};
    f.put(values, sizeof values);
    // Three elements replace the two that were left, so load has to set the count itself.
    EXPECT_TRUE(view.load(f)) << view.mode();
    ASSERT_EQ(view.count(), 3) << view.mode();
    EXPECT_EQ(view[2], 9) << view.mode();
  }
  // Reading the containers directly shows that the views worked on them and not on copies.
  EXPECT_EQ(mema.count(), 3);
  EXPECT_EQ(memx[1], 8);
}

TEST(MemPtr, MemaGrowsExactly) {
  Mema<Int> a;
  a.setNum(2);
  a[0] = 1, a[1] = 2;
  MemPtr<Int> view(a);
  view.New() = 3;
  EXPECT_EQ(a.count(), 3);  // the count of a Mema is its block size
  EXPECT_EQ(a[2], 3);
  EXPECT_EQ(a[0], 1);
  // The remaining elements shift down, so 2 comes to the front and not the last element 3.
  view.remove(0);
  EXPECT_EQ(a.count(), 2);
  EXPECT_EQ(a[0], 2);
}

TEST(MemPtr, PlainArrayViewAcceptsWhatDoesNotChangeIt) {
  Int plain[3] = {1, 2, 3};
  MemPtr<Int> view(plain, 3);
  // A length equal to the present one changes nothing and is accepted, as are removals at indexes
  // outside the array.
  view.setNum(3);
  view.remove(5);
  view.remove(-1);
  EXPECT_EQ(view.count(), 3);
  EXPECT_EQ(view.data(), plain);
  EXPECT_EQ(&view[2], &plain[2]);
  MemPtr<Int> empty(nullptr, 0);
  // An empty view has nothing to remove, so even the calls that are refused for a filled array
  // pass here.
  empty.clear();
  empty.removeLast();
  empty.setNum(0);
  EXPECT_EQ(empty.count(), 0);

  TestStream f;
  f.putUInt(3);
  Int values[3] = {7, 8, 9};
  f.put(values, sizeof values);
  // The count in the stream equals the array's length, so the elements are read straight into
  // plain.
  EXPECT_TRUE(view.load(f));
  EXPECT_EQ(plain[2], 9);
}

TEST(MemPtrDeath, PlainArrayViewCannotChangeLength) {
  Int plain[3] = {1, 2, 3};
  MemPtr<Int> view(plain, 3);
  // Each statement runs in its own child process, so the view still has three elements for the
  // next one.
  EXPECT_EXIT(view.setNum(4), ::testing::ExitedWithCode(255), "'MemPtr\\.setNum' does not support PTR mode");
  EXPECT_EXIT(view.remove(1), ::testing::ExitedWithCode(255), "'MemPtr\\.remove' does not support PTR mode");
  EXPECT_EXIT(view.New(), ::testing::ExitedWithCode(255), "'MemPtr\\.New' does not support PTR mode");
  EXPECT_EXIT(view.clear(), ::testing::ExitedWithCode(255), "'MemPtr\\.clear' does not support PTR mode");
  EXPECT_EXIT(view.removeLast(), ::testing::ExitedWithCode(255),
              "'MemPtr\\.removeLast' does not support PTR mode");
}

TEST(MemPtrDeath, BlockKindsHaveNoData) {
  Memb<Int> memb;
  Memx<Int> memx;
  Meml<Int> meml;
  EXPECT_EXIT(MemPtr<Int>(memb).data(), ::testing::ExitedWithCode(255), "'MemPtr\\.data' does not support MEMB mode");
  EXPECT_EXIT(MemPtr<Int>(memx).data(), ::testing::ExitedWithCode(255), "'MemPtr\\.data' does not support MEMX mode");
  EXPECT_EXIT(MemPtr<Int>(meml).data(), ::testing::ExitedWithCode(255), "'MemPtr\\.data' does not support MEML mode");
}

TEST(MemPtr, CopySelected) {
  const char src[] = "abcdef";
  Byte flags[6] = {1, 0, 1, 1, 0, 1};
  Memc<Byte> continuous;
  Memb<Byte> blocks(2);
  for (Byte b : flags) continuous.New() = blocks.New() = b;
  // The same mask is given as a plain array, as one run of memory and in blocks of two, since the
  // copy has to read flags across block borders as well.
  for (MemPtr<Byte> mask : {MemPtr<Byte>(flags, 6), MemPtr<Byte>(continuous), MemPtr<Byte>(blocks)}) {
    char dst[7] = "------";
    CopySelected(dst, src, mask, 1);
    // The chosen letters are packed at the front, and the dashes behind them show that nothing
    // more was written.
    EXPECT_EQ(std::string(dst), "acdf--") << mask.mode();
  }
  Int wide[3] = {10, 20, 30}, out[3] = {0, 0, 0};
  Byte pick[3] = {0, 1, 1};
  // The last argument is the element size in bytes, so a flag here chooses a whole Int.
  CopySelected(out, wide, MemPtr<Byte>(pick, 3), 4);
  EXPECT_EQ(out[0], 20);
  EXPECT_EQ(out[1], 30);
  CopySelected(nullptr, wide, MemPtr<Byte>(pick, 3), 4);  // nothing
}
}  // namespace
}  // namespace Ko
