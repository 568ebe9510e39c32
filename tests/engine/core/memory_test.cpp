/*
 * Checks the raw memory layer: counted allocation, byte area helpers, copies between element
 * widths, and reordering of elements known only by their size. The allocation tests read MemBlocks
 * before and after, since the counter covers the whole program and only differences mean
 * something. The reordering tests use short strings with one byte per element, then larger or odd
 * sizes to reach other element widths. The last test shows that a block's owner is settled when it
 * is allocated, not when it is freed.
 */
#include "engine/core/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/math/random.h"

namespace Ko {
namespace {

std::string Letters(const char *data, int n) { return std::string(data, size_t(n)); }

// The compiler may fold a new/delete pair away; a pointer that escapes keeps the block real.
int *Kept(int *p) {
  static int *volatile sink;
  // Storing to and reading from a volatile object can't be optimised out, so the compiler has to
  // treat the returned pointer as unknown.
  sink = p;
  return sink;
}

TEST(Memory, AllocOfNothingIsNullAndUncounted) {
  Int before = MemBlocks();
  // Zero and negative sizes give null without touching the counter, and freeing that null must not
  // lower it either.
  for (Long size : {Long(0), Long(-1), Long(-1000000)}) {
    void *p = Alloc(size);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(MemBlocks(), before);
    Free(p);
    EXPECT_EQ(MemBlocks(), before);
  }
}

TEST(Memory, AllocFreePairsKeepTheCount) {
  Int before = MemBlocks();
  void *blocks[10];
  for (auto &b : blocks) b = Alloc(33);
  EXPECT_EQ(MemBlocks(), before + 10);
  // Free takes the pointer by reference and sets it to null, so the loop needs references to the
  // array's own entries.
  for (auto &b : blocks) {
    Free(b);
    EXPECT_EQ(b, nullptr);
  }
  EXPECT_EQ(MemBlocks(), before);
  // Plain new and delete go through the same counter as Alloc and Free.
  int *object = Kept(new int(5));
  EXPECT_EQ(MemBlocks(), before + 1);
  delete object;
  EXPECT_EQ(MemBlocks(), before);
}

TEST(Memory, AllocZeroClears) {
  Byte *p = static_cast<Byte *>(AllocZero(64));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(p[i], 0);
  Free(p);
}

TEST(Memory, Realloc) {
  Int before = MemBlocks();
  Byte *p = nullptr;
  // The new size comes before the old one. Swapping the two would turn a growth into a shrink.
  Realloc(p, 100, 0);  // from nothing to 100 bytes
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MemBlocks(), before + 1);
  for (int i = 0; i < 100; ++i) p[i] = Byte(i);
  Realloc(p, 40, 100);  // keeps the first 40
  for (int i = 0; i < 40; ++i) EXPECT_EQ(p[i], i);
  Byte *same = p;
  Realloc(p, 40, 40);  // equal sizes do nothing
  EXPECT_EQ(p, same);
  // A new size of 0 frees the block and sets the holder to null.
  Realloc(p, 0, 40);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(MemBlocks(), before);

  Byte *fresh = nullptr;
  Realloc(fresh, 32, 16);  // a null holder with an old size gives zeros for that size
  // The check stops at 16 because nothing is promised about the bytes beyond the old size.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(fresh[i], 0);
  Free(fresh);
  Byte *none = nullptr;
  // Equal sizes return at once, even for a null holder, so nothing is allocated here. Negative
  // sizes count as nothing.
  Realloc(none, 16, 16);
  EXPECT_EQ(none, nullptr);
  Realloc(none, -5, -9);
  EXPECT_EQ(none, nullptr);
}

TEST(Memory, ByteAreas) {
  Byte area[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // A null source writes zeros instead of copying.
  CopyMem(area, nullptr, 4);
  EXPECT_TRUE(EqualMem(area, (const Byte[]){0, 0, 0, 0, 5, 6, 7, 8}, 8));
  CopyMem(area + 1, area + 4, 4);  // overlapping is fine
  EXPECT_TRUE(EqualMem(area, (const Byte[]){0, 5, 6, 7, 8, 6, 7, 8}, 8));
  Byte other[8] = {};
  // Null equals nothing as long as there are bytes to compare; with a size of 0 the pointers don't
  // matter.
  EXPECT_FALSE(EqualMem(nullptr, other, 1));
  EXPECT_FALSE(EqualMem(other, nullptr, 1));
  EXPECT_TRUE(EqualMem(nullptr, other, 0));
  EXPECT_TRUE(EqualMem(other, other, 8));

  char a[] = "abcdefg", b[] = "1234567";
  SwapMem(a, b, 7);
  EXPECT_STREQ(a, "1234567");
  EXPECT_STREQ(b, "abcdefg");
  // The checked form accepts a null pointer or the same area twice and leaves the data alone.
  SwapMemChecked(a, nullptr, 7);
  SwapMemChecked(a, a, 7);
  EXPECT_STREQ(a, "1234567");
  SetMem(a, 'x', 3);
  EXPECT_STREQ(a, "xxx4567");
  ZeroMem(a, 0);
  EXPECT_STREQ(a, "xxx4567");
}

TEST(Memory, ElementWidths) {
  const UInt wide[3] = {0x11223344, 0x55667788, 0x99AABBCC};
  Byte narrow[3 * 3 + 1];
  // The marker value fills one byte more than the nine needed, so a copy that wrote four bytes for
  // its last element would show.
  std::memset(narrow, 0xEE, sizeof narrow);
  // In little-endian order 0x11223344 is stored as 44 33 22 11, and the copy drops the fourth
  // byte, the highest.
  Copy24From32(narrow, wide, 3);
  const Byte expected[] = {0x44, 0x33, 0x22, 0x88, 0x77, 0x66, 0xCC, 0xBB, 0xAA, 0xEE};
  EXPECT_TRUE(EqualMem(narrow, expected, sizeof expected));  // the byte after the end is untouched
  Byte one[4] = {0, 0, 0, 0xEE};
  Copy24From32(one, wide, 1);
  EXPECT_EQ(one[3], 0xEE);

  UInt back[3];
  Copy32From24(back, narrow, 3);
  // The dropped byte comes back as zero: 0x11223344 went in and 0x223344 comes out.
  EXPECT_EQ(back[0], 0x223344u);
  EXPECT_EQ(back[2], 0xAABBCCu);

  UShort halves[3];
  Copy16From32(halves, wide, 3);
  EXPECT_EQ(halves[1], 0x7788);
  UInt from16[3];
  Copy32From16(from16, halves, 3);
  // 0xBBCC has its top bit set, so a sign-extending copy would give 0xFFFFBBCC here.
  EXPECT_EQ(from16[2], 0xBBCCu);
  Byte bytes[3];
  Copy8From32(bytes, wide, 3);
  UInt from8[3];
  Copy32From8(from8, bytes, 3);
  EXPECT_EQ(from8[0], 0x44u);
}

TEST(Memory, RotateOrder) {
  struct Case {
    int offset;
    const char *result;
  } cases[] = {{2, "deabc"}, {-1, "bcdea"}, {5, "abcde"}, {0, "abcde"}, {7, "deabc"}, {-6, "bcdea"}, {4, "bcdea"}};
  // The element at i goes to i + offset, wrapped into 0..4. So 7 acts like 2, while -6 and 4 both
  // act like -1, and 5 changes nothing.
  for (const Case &c : cases) {
    char data[] = "abcde";
    RotateOrder(data, 5, 1, c.offset);
    EXPECT_EQ(Letters(data, 5), c.result) << "offset " << c.offset;
  }
  // Large elements take a heap block for the lifted run.
  const int size = 40000;
  Byte *big = static_cast<Byte *>(Alloc(5 * size));
  for (int i = 0; i < 5; ++i) SetMem(big + i * size, Byte('a' + i), size);
  RotateOrder(big, 5, size, 2);
  // Looking at the last byte of each element shows that whole elements were moved, not just their
  // beginnings.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(big[i * size + size - 1], "deabc"[i]);
  Free(big);
}

TEST(Memory, MoveAndReverse) {
  struct Case {
    int from, to;
    const char *result;
  } cases[] = {{0, 9, "bcda"}, {3, 0, "dabc"}, {1, 2, "acbd"}, {2, -4, "cabd"}, {4, 0, "abcd"}, {-1, 2, "abcd"}};
  // The target is clamped, 9 to 3 and -4 to 0, but a source outside the array, 4 or -1, makes the
  // call do nothing.
  for (const Case &c : cases) {
    char data[] = "abcd";
    MoveElm(data, 4, 1, c.from, c.to);
    EXPECT_EQ(Letters(data, 4), c.result) << c.from << "->" << c.to;
  }
  char text[] = "abcdefg";
  ReverseOrder(text, 7, 1);
  EXPECT_STREQ(text, "gfedcba");
  UInt words[] = {1, 2, 3, 4};
  ReverseOrder(words, 4, 4);
  EXPECT_EQ(words[0], 4u);
  EXPECT_EQ(words[3], 1u);
  ULong longs[] = {1, 2, 3};
  ReverseOrder(longs, 3, 8);
  EXPECT_EQ(longs[0], 3u);
  char triples[] = "abcdefghi";
  // With three bytes per element the groups change places while the letters inside a group keep
  // their order.
  ReverseOrder(triples, 3, 3);
  EXPECT_STREQ(triples, "ghidefabc");
}

TEST(Memory, RandomizeOrderKeepsTheElements) {
  RandomGenerator random;
  Byte seed[16] = {};
  // A fixed seed gives the same order on each run, so the limit on moved elements below can't fail
  // now and then.
  random.seed(seed);
  Int data[50];
  for (Int i = 0; i < 50; ++i) data[i] = i;
  RandomizeOrder(data, 50, sizeof(Int), random);
  bool seen[50] = {};
  Int moved = 0;
  for (Int i = 0; i < 50; ++i) {
    // Fifty values must mark fifty places, so a doubled value would leave some other entry false.
    seen[data[i]] = true;
    moved += data[i] != i;
  }
  for (bool s : seen) EXPECT_TRUE(s);
  EXPECT_GT(moved, 25);
}

TEST(Memory, CopySelected) {
  const char source[] = "abcdef";
  const Byte mask[] = {1, 0, 0, 1, 1, 0};
  char dest[4] = {};
  // The chosen elements are packed together: mask positions 0, 3 and 4 give "ade". The fourth byte
  // of dest stays zero and ends the string.
  CopySelectedRaw(dest, source, mask, 6, 1);
  EXPECT_STREQ(dest, "ade");
}

TEST(MemoryDeathTest, OutOfMemoryReportsTheGroupedSize) {
  // 1 << 62 is 4611686018427387904, printed in groups of three digits. The memory figures depend
  // on the machine, so the pattern accepts digits and spaces there.
  EXPECT_EXIT(Alloc(Long(1) << 62), ::testing::ExitedWithCode(255),
              "Can't allocate 4 611 686 018 427 387 904 bytes of memory\\.\nApplication Type: 64-bit\n"
              "Physical Available: [0-9 ]+ / [0-9 ]+\nVirtual Available: [0-9 ]+ / [0-9 ]+");
}

}  // namespace
}  // namespace Ko

namespace Ko {
namespace {
TEST(Memory, LibraryBlocksAreNotTheProgramsBlocks) {
  Int before = MemBlocks();
  int *library_block;
  {
    // While this scope lives, new blocks are left out of the program's count. The pointer is
    // declared outside it so that the block can be freed after the scope has ended.
    ForeignHeapScope driver;
    library_block = Kept(new int(1));  // as a driver would, inside a call the engine made
  }
  EXPECT_EQ(MemBlocks(), before);
  int *program_block = Kept(new int(2));
  EXPECT_EQ(MemBlocks(), before + 1);
  delete library_block;  // freed later, outside the call: still not the program's
  EXPECT_EQ(MemBlocks(), before + 1);
  {
    ForeignHeapScope driver;
    delete program_block;  // the program's block stays the program's wherever it is freed
  }
  EXPECT_EQ(MemBlocks(), before);
}
}  // namespace
}  // namespace Ko
