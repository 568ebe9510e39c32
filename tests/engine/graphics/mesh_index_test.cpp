/*
 * Checks the index helpers of meshes: packing index arrays at the narrowest width, renumbering
 * after a mask, turning faces into plain triangle lists, slicing shared storage into groups, and
 * merging near-equal points. Packed arrays make a round trip through an in-memory file, so writer
 * and reader are tested against each other. The two kinds of list share one order of calls:
 * create, count into each group, set, and only then read or fill the slices. Expected results are
 * small hand-made arrays, except for the larger merge, which compares with a plain search.
 */
#include "engine/graphics/mesh_index.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/memc.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
TEST(IndexArray, WidthFollowsTheBound) {
  struct Case {
    // The bound is exclusive: 256 still fits 8 bits because the largest index is 255, while 257
    // needs 16. A bound of 0 or less gives the full 32 bits, the one width here that brings -1
    // back.
    Int bound;
    Byte bits;
    Int largest;  // the largest value that width keeps
  };
  const Case cases[] = {
      {256, 8, 255},           {257, 16, 256},      {65536, 16, 65535},   {65537, 24, 65536},
      {16777216, 24, 16777215}, {16777217, 32, -1}, {0, 32, -1},          {-1, 32, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bound);
    const Int values[3] = {0, c.largest, 1};
    File f;
    f.writeMem();
    ASSERT_TRUE(PutIndArray(f, values, 3, c.bound));
    // One leading byte holds the width and the values follow tightly packed: at 24 bits, 1 + 3 * 3
    // = 10 bytes.
    EXPECT_EQ(f.size(), 1 + 3 * (c.bits / 8));
    f.pos(0);
    Byte bits = 0;
    f.get(&bits, 1);
    EXPECT_EQ(bits, c.bits);
    f.pos(0);
    // Filled with 7, which is in no case's values, so an entry the reader leaves alone shows up.
    Int back[3] = {7, 7, 7};
    EXPECT_TRUE(GetIndArray(f, back, 3));
    EXPECT_EQ(back[0], 0);
    EXPECT_EQ(back[1], c.largest);  // -1 survives only in 4 bytes
    EXPECT_EQ(back[2], 1);
  }
}

TEST(IndexArray, ReadingFailsOnBadWidthsAndShortData) {
  for (Byte bits : {Byte(0), Byte(40), Byte(7)}) {
    SCOPED_TRACE(bits);
    // 41 bytes, more than the 1 + 4 * 5 = 21 that a width of 40 would take, so the failure comes
    // from the width and not from running out of data.
    Byte data[1 + 4 * 5 * 2] = {bits};
    File f(data, sizeof(data));
    Int out[4];
    EXPECT_FALSE(GetIndArray(f, out, 4));
  }
  // Fewer bytes than the count needs.
  const Byte short_data[] = {16, 1, 0, 2};
  // Five 16-bit values need 10 bytes after the width, and only 3 are there.
  File f(short_data, sizeof(short_data));
  Int out[5];
  EXPECT_FALSE(GetIndArray(f, out, 5));
  EXPECT_FALSE(f.ok);

  // A long 3-byte array goes through the buffer in several runs.
  std::vector<Int> big(70000);
  // The largest value is 69999 * 211 = 14769789, so the modulo changes nothing, and values above
  // 65535 make the third byte matter.
  for (size_t i = 0; i < big.size(); ++i) big[i] = Int(i * 211 % 16777216);
  File g;
  g.writeMem();
  PutIndArray(g, big.data(), Int(big.size()), 16777216);
  g.pos(0);
  std::vector<Int> back(big.size());
  ASSERT_TRUE(GetIndArray(g, back.data(), Int(back.size())));
  EXPECT_EQ(back, big);
}

TEST(Remap, MasksGiveNewIndices) {
  Bool mask[3] = {true, false, true};
  Memc<Int> remap;
  // Kept entries are numbered in order and dropped ones get -1. The count of 4 exceeds the mask's
  // 3, and the entry past the mask is -1 too.
  SetRemap(remap, MemPtr<Bool>(mask, 3), 4);
  ASSERT_EQ(remap.count(), 4);
  EXPECT_EQ(std::vector<Int>(remap.begin(), remap.end()), (std::vector<Int>{0, -1, 1, -1}));

  Int values[5] = {0, 2, -1, 4, 3};
  // Rewrites the values in place: 2 becomes 1 through the table, -1 stays, 4 lies past the table's
  // end and gives -1, and 3 hits an entry that is -1.
  IndRemap(remap, values, 5);
  EXPECT_EQ(std::vector<Int>(values, values + 5), (std::vector<Int>{0, 1, -1, -1, -1}));

  EXPECT_EQ(CountIs(MemPtr<Bool>(mask, 3)), 2);
  EXPECT_TRUE(IsTrue(MemPtr<Bool>(mask, 3), 2));
  EXPECT_FALSE(IsTrue(MemPtr<Bool>(mask, 3), 3));
  EXPECT_FALSE(IsTrue(MemPtr<Bool>(mask, 3), -1));
}

TEST(Remap, PlainArrayOfAnotherCountIsFatal) {
  Int storage[2];
  Bool mask[1] = {true};
  // The call ends the process, so the death test runs it in a child and checks its exit code and
  // message. A pointer wrapped around 2 entries cannot be resized to 3.
  EXPECT_EXIT(SetRemap(MemPtr<Int>(storage, 2), MemPtr<Bool>(mask, 1), 3), ::testing::ExitedWithCode(255),
              "'MemPtr.setNum' does not support PTR mode");
}

TEST(FaceIndex, QuadsSplitAlongTheirSecondDiagonal) {
  const VecI tris[1] = {VecI(1, 2, 3)};
  const VecI4 quads[1] = {VecI4(10, 11, 12, 13)};
  UInt wide[9];
  SetFaceIndex(wide, tris, 1, quads, 1, false);
  // Triangles come first, then two per quad. The cut joins corners 11 and 13, giving (10, 11, 13)
  // and (13, 11, 12), hence 3 + 6 = 9 indices.
  EXPECT_EQ(std::vector<UInt>(wide, wide + 9), (std::vector<UInt>{1, 2, 3, 10, 11, 13, 13, 11, 12}));
  UShort narrow[6];
  // In 16-bit output only the low half of an index remains, so 0x10010 is stored as 0x10.
  const VecI4 big[1] = {VecI4(0x10010, 11, 12, 13)};
  SetFaceIndex(narrow, nullptr, 0, big, 1, true);
  EXPECT_EQ(std::vector<UShort>(narrow, narrow + 6), (std::vector<UShort>{0x10, 11, 13, 13, 11, 12}));
}

TEST(IndexLists, CountingLaysOutGroupsInItemOrder) {
  IndexLists lists;
  lists.create(3, 5);
  const Int owner[5] = {2, 0, 2, 2, 0};
  for (Int i = 0; i < 5; ++i) {
    // Both the owner of each item and the group's count must be in place before set, which derives
    // the slices from them.
    lists.owner[i] = owner[i];
    ++lists[owner[i]].num;
  }
  lists.set();
  EXPECT_EQ(lists.total, 5);
  EXPECT_EQ(lists.largest, 3);
  ASSERT_EQ(lists[0].num, 2);
  EXPECT_EQ(lists[0][0], 1);
  EXPECT_EQ(lists[0][1], 4);
  EXPECT_EQ(lists[1].num, 0);
  EXPECT_EQ(std::vector<Int>(lists[2].ind, lists[2].ind + 3), (std::vector<Int>{0, 2, 3}));

  IndexGroup &g = lists[2];
  g.removeAt(5);  // past the count: nothing
  EXPECT_EQ(g.num, 3);
  // Removal does not keep the order: the last entry fills the hole, so {0, 2, 3} becomes {3, 2}.
  g.removeAt(0);
  EXPECT_EQ(std::vector<Int>(g.ind, g.ind + g.num), (std::vector<Int>{3, 2}));
  g.removeValue(9);
  g.removeValue(3);
  EXPECT_EQ(std::vector<Int>(g.ind, g.ind + g.num), (std::vector<Int>{2}));
}

TEST(PointerLists, SlicesForTheCallersPointers) {
  Int a = 0, b = 0, c = 0;
  PointerLists lists;
  lists.create(2);
  lists[0].num = 1;
  lists[1].num = 3;
  // Here num first holds the planned size of each group; set reserves slices of that size and
  // restarts num at 0, so that addPointer fills from the front.
  lists.set();
  EXPECT_EQ(lists.total, 4);
  lists[1].addPointer(&a);
  lists[1].addPointer(&b);
  lists[1].addPointer(&a);
  lists[0].addPointer(&c);
  // Replaces each match, turning {a, b, a} into {c, b, c}, whereas removePointer below takes out
  // just one.
  lists[1].replacePointer(&a, &c);
  EXPECT_EQ(lists[1].ptr[0], &c);
  EXPECT_EQ(lists[1].ptr[2], &c);
  lists[1].removePointer(&c);
  ASSERT_EQ(lists[1].num, 2);
  EXPECT_EQ(lists[1].ptr[0], &c);  // the last one moved into the hole
  EXPECT_EQ(lists[1].ptr[1], &b);
  EXPECT_EQ(lists[0].ptr[0], &c);
}

// Returns, for each point, the index of the point it merges into, which is its own index if it
// stays distinct. The list must not be empty, since the box starts from the first point and grows
// to hold the rest.
std::vector<Int> Dups(const std::vector<Vec> &points, Flt tolerance, Int *distinct) {
  Memc<VtxDup> dups;
  Box box(points[0], points[0]);
  for (const Vec &p : points) {
    dups.New().pos = p;
    box |= Box(p, p);
  }
  *distinct = SetVtxDup(dups, box, tolerance);
  std::vector<Int> out;
  for (const VtxDup &d : dups) out.push_back(d.dup);
  return out;
}

TEST(VtxDup, MergesOnlyIntoDistinctPoints) {
  Int distinct = 0;
  // B is near A and C near B, but C is not near A: B is no representative, so C stays apart.
  EXPECT_EQ(Dups({Vec(0, 0, 0), Vec(0.6f, 0, 0), Vec(1.2f, 0, 0)}, 0.7f, &distinct), (std::vector<Int>{0, 0, 2}));
  EXPECT_EQ(distinct, 2);

  // Tolerance 0 merges exactly equal positions only, wherever they lie in the grid.
  std::vector<Vec> pts;
  for (Int i = 0; i < 200; ++i) pts.push_back(Vec(Flt(i % 10), Flt(i / 10 % 5), Flt(i % 3)));  // repeats after 150
  // The literal rounds to the next float above 1, so this point is one step away from point 73 at
  // (3, 2, 1) and must not merge with it.
  pts.push_back(Vec(3, 2, 1.0000001f));
  std::vector<Int> r = Dups(pts, 0, &distinct);
  Int expected_distinct = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    // Reference answer by linear search for the first equal point; it stops at i at the latest,
    // where the point meets itself.
    size_t first = 0;
    while (pts[first] != pts[i]) ++first;
    EXPECT_EQ(r[i], Int(first)) << i;
    expected_distinct += first == i;
  }
  EXPECT_EQ(distinct, expected_distinct);
}
}  // namespace
}  // namespace Ko
