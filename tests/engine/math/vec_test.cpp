/*
 * Checks vector arithmetic for float, double and integer vectors: lengths, comparisons, products,
 * distances, signs and index helpers. Much of it pins edge behaviour that callers could come to
 * rely on, such as zero vectors, NaN components, minus zero, and integers at the ends of their
 * range. Each test builds its own values; the only thing they share is the NaN constant.
 */
#include "engine/math/vec.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <limits>

#include "engine/math/bits.h"
#include "engine/math/vec_int.h"

namespace Ko {
namespace {
const Flt NaN = std::numeric_limits<Flt>::quiet_NaN();

TEST(Vec, NormalizeReturnsTheFormerLength) {
  // A zero vector has no direction: it stays zero and returns 0 instead of being divided by its
  // length.
  Vec2 zero;
  EXPECT_EQ(zero.normalize(), 0);
  EXPECT_EQ(zero, Vec2(0, 0));
  Vec2 v(3, 4);
  EXPECT_EQ(v.normalize(), 5);
  EXPECT_TRUE(Equal(v, Vec2(0.6f, 0.8f)));

  Vec z3;
  EXPECT_EQ(z3.normalize(), 0);
  VecD4 d(0, 3, 0, 4);
  EXPECT_EQ(d.normalize(), 5);
  EXPECT_EQ(d, VecD4(0, 0.6, 0, 0.8));

  Vec s(0, 3, 4);
  // Returns the length before the change, like `normalize`. Here 5 becomes 10, so the components
  // double.
  EXPECT_EQ(s.setLength(10), 5);
  EXPECT_TRUE(Equal(s, Vec(0, 6, 8)));
  Vec c(0, 3, 4);
  // Clipping only shortens: at length 5 a limit of 10 changes nothing, while 2.5 halves the
  // vector.
  c.clipLength(10);
  EXPECT_EQ(c, Vec(0, 3, 4));
  c.clipLength(2.5f);
  EXPECT_TRUE(Equal(c, Vec(0, 1.5f, 2)));

  Vec arr[3] = {Vec(2, 0, 0), Vec(), Vec(0, 0, -3)};
  Normalize(arr, 3);
  EXPECT_EQ(arr[0], Vec(1, 0, 0));
  EXPECT_EQ(arr[1], Vec());
  EXPECT_EQ(arr[2], Vec(0, 0, -1));
  // A null array or a negative count must be a no-op.
  Normalize(nullptr, 3);
  Normalize(arr, -1);
}

TEST(Vec, TolerantEquality) {
  // The offsets are 2^-15 and 2^-14, which add to 1.0f without rounding, so the default tolerance
  // is pinned between these two values.
  EXPECT_TRUE(Equal(1.0f, 1.0f + 0.000030517578125f));
  EXPECT_FALSE(Equal(1.0f, 1.0f + 0.00006103515625f));
  // A NaN difference passes the default and vector forms and fails the explicit-tolerance ones.
  EXPECT_TRUE(Equal(NaN, 1.0f));
  EXPECT_TRUE(Equal(Vec(NaN, 0, 0), Vec(1, 0, 0)));
  EXPECT_FALSE(Equal(NaN, 1.0f, 0.5f));
  EXPECT_FALSE(Equal(std::numeric_limits<Dbl>::quiet_NaN(), 1.0, 0.5));
  EXPECT_TRUE(Equal(1.0f, 1.4f, 0.5f));
  EXPECT_FALSE(Equal(Vec2(0, 0), Vec2(0, 0.6f), 0.5f));
  EXPECT_TRUE(Equal(Vec4(1, 2, 3, 4), Vec4(1, 2, 3, 4.00001f)));
}

TEST(Vec, EqualWrapIgnoresWholeRepeats) {
  // The x values differ by 1 and the y values by 5, both whole numbers, so they name the same
  // place in a repeating texture.
  EXPECT_TRUE(EqualWrap(Vec2(0.25f, 3.0f), Vec2(1.25f, -2.0f)));
  EXPECT_TRUE(EqualWrap(Vec2(0.5f, 0), Vec2(-0.5f, 0)));
  EXPECT_TRUE(EqualWrap(Vec2(0.00001f, 0), Vec2(0.99999f, 0)));  // just across a repeat
  EXPECT_FALSE(EqualWrap(Vec2(0.25f, 0), Vec2(0.5f, 0)));
  // -1.75 lies 0.25 above a whole number, so it does not match 0.
  EXPECT_FALSE(EqualWrap(Vec2(0, -1.75f), Vec2(0, 0)));
  EXPECT_TRUE(EqualWrap(Vec2(1e20f, 0), Vec2(0.3f, 0)));  // no 32-bit floor: the fraction is 0
  EXPECT_TRUE(EqualWrap(Vec2(NaN, 0), Vec2(0.3f, 0)));
}

TEST(Vec, ExactComparisonTreatsNaNAsEqual) {
  EXPECT_TRUE(Vec(1, 2, 3) == Vec(1, 2, 3));
  EXPECT_TRUE(Vec(1, 2, 3) != Vec(1, 2, 4));
  EXPECT_TRUE(Vec(NaN, 2, 3) == Vec(1, 2, 3));
  // `!=` stays the opposite of `==` even with a NaN, so comparing a vector with itself cannot be
  // used to detect one.
  EXPECT_FALSE(Vec2(NaN, 0) != Vec2(5, 0));
  // Comparing with a number tests each component against it: y is 2, so the vector differs from 1.
  EXPECT_TRUE(Vec2(1, 2) != 1.0f);
  EXPECT_FALSE(Vec(2, 2, 2) != 2.0f);
  EXPECT_TRUE(VecD(0, 0, 1) != VecD(0, 0, 0));
}

TEST(Vec, CompareOrdersLexicographically) {
  EXPECT_EQ(Compare(Vec2(1, 5), Vec2(1, 2)), 1);
  // The first differing component decides, so the larger y does not matter here.
  EXPECT_EQ(Compare(Vec2(0, 9), Vec2(1, 0)), -1);
  EXPECT_EQ(Compare(Vec2(3, 3), Vec2(3, 3)), 0);
  // Swapping the arguments does not swap the sign when a NaN is involved, so sorting data that
  // contains NaNs has no consistent order.
  EXPECT_EQ(Compare(Vec(NaN, 0, 0), Vec(0, 0, 0)), -1);  // a NaN on either side gives -1
  EXPECT_EQ(Compare(Vec(0, 0, 0), Vec(NaN, 0, 0)), -1);
  EXPECT_EQ(Compare(Vec4(1, 2, 3, 5), Vec4(1, 2, 3, 4)), 1);
  EXPECT_EQ(Compare(VecD(1, 2, 3), VecD(1, 2, 3)), 0);
  EXPECT_EQ(Compare(VecI2(-1, 0), VecI2(0, -5)), -1);
  // Subtracting would overflow here: INT_MIN - 1 wraps to a positive number and gives the wrong
  // sign, so the components have to be compared directly.
  EXPECT_EQ(Compare(VecI4(0, 0, 0, INT_MIN), VecI4(0, 0, 0, 1)), -1);
  // Each integer width compares with its own signedness.
  EXPECT_EQ(Compare(VecB2(200, 0), VecB2(100, 0)), 1);
  // -56 has the same bits as the 200 above, 0xC8, yet must sort below 100 when signed.
  EXPECT_EQ(Compare(VecSB2(-56, 0), VecSB2(100, 0)), -1);
  EXPECT_EQ(Compare(VecUS(1, 2, 60000), VecUS(1, 2, 3)), 1);
}

TEST(Vec, ProductsAndPerpendiculars) {
  EXPECT_EQ(Cross(Vec(1, 0, 0), Vec(0, 1, 0)), Vec(0, 0, 1));
  EXPECT_EQ(Cross(VecD(0, 1, 0), VecD(0, 0, 1)), VecD(1, 0, 0));
  EXPECT_EQ(Cross(Vec2(1, 0), Vec2(0, 1)), 1);
  EXPECT_EQ(CrossN(Vec(2, 0, 0), Vec(0, 3, 0)), Vec(0, 0, 1));
  EXPECT_EQ(CrossN(Vec(1, 1, 0), Vec(2, 2, 0)), Vec());  // parallel
  // In two dimensions the result is (y, -x), a clockwise quarter turn.
  EXPECT_EQ(Perp(Vec2(1, 2)), Vec2(2, -1));
  EXPECT_EQ(Perp(VecI2(1, 2)), VecI2(2, -1));
  EXPECT_EQ(PerpN(Vec2(0, 5)), Vec2(1, 0));
  // Many directions are perpendicular to a given vector, so these lines pin the exact choice. The
  // loop below checks just that the dot product vanishes.
  EXPECT_EQ(PerpN(Vec(0, 0, 1)), Vec(0, 1, 0));
  EXPECT_EQ(PerpN(Vec(1, 0, 0)), Vec(0, 1, 0));
  EXPECT_EQ(PerpN(Vec(0, 1, 0)), Vec(-1, 0, 0));
  EXPECT_EQ(PerpN(Vec()), Vec());
  // (0, z, -y) is perpendicular because 2 * 3 - 3 * 2 = 0. It would be zero for a vector along x,
  // where `PerpN` above gives (0, 1, 0).
  EXPECT_EQ(Perp(VecD(1, 2, 3)), VecD(0, 3, -2));
  for (Vec v : {Vec(1, 2, 3), Vec(-3, 1, 0.5f), Vec(0.1f, 7, 0)}) EXPECT_NEAR(Dot(PerpN(v), v), 0, 1e-5f);

  Vec n(0, 1, 0);
  // v - 2 * dot * n: the dot product is -1, so 2 is added to y. Mirroring below is the negated
  // reflection, which keeps the part along the axis and flips the rest.
  EXPECT_EQ(Reflect(Vec(1, -1, 0), n), Vec(1, 1, 0));
  EXPECT_EQ(Reflect(VecD(1, -1, 0), n), VecD(1, 1, 0));
  EXPECT_EQ(MirrorAroundAxis(Vec(1, 1, 0), n), Vec(-1, 1, 0));
}

TEST(Vec, DistancesAndRoots) {
  EXPECT_EQ(Dist(Vec2(0, 0), Vec2(3, 4)), 5);
  EXPECT_EQ(Dist2(Vec(1, 1, 1), Vec(2, 3, 4)), 14);
  EXPECT_EQ(Dist(VecD(0, 0, 0), Vec(0, 3, 4)), 5.0);
  EXPECT_EQ(Dist2(Vec(0, 0, 1), VecD(0, 0, 3)), 4.0);
  // Whole-number arguments still give a floating-point distance.
  EXPECT_EQ(Dist(3, 4), 5.0f);
  EXPECT_EQ(Dist(3.0f, 4.0f), 5.0f);
  EXPECT_EQ(Dist2(VecI2(0, 0), VecI2(3, 4)), 25);
  // Wrapping 32-bit arithmetic, never undefined: 65536^2 wraps to 0.
  EXPECT_EQ(Dist2(VecI2(65536, 0), VecI2(0, 0)), 0);
  // INT_MIN - INT_MAX is -2^32 + 1, which wraps to 1.
  EXPECT_EQ(Dist2(VecI2(INT_MIN, 0), VecI2(INT_MAX, 0)), 1);
  EXPECT_EQ(SqrtS(-4), 0);
  EXPECT_EQ(SqrtS(9), 3);
  EXPECT_EQ(SqrtS(NaN), 0);
  EXPECT_EQ(SqrtS(-1.0), 0);
}

TEST(Vec, SignsAndRanges) {
  Vec v(-0.0f, -2, 3);
  v.abs();
  // Compared as bits, because minus zero and plus zero are equal as floats.
  EXPECT_EQ(std::bit_cast<UInt>(v.x), 0u);  // minus zero becomes plus zero
  EXPECT_EQ(v, Vec(0, 2, 3));
  v.chs();
  EXPECT_EQ(std::bit_cast<UInt>(v.x), 0x80000000u);
  EXPECT_EQ(v, Vec(0, -2, -3));

  VecI2 i(INT_MIN, -5);
  i.abs();
  // The positive counterpart of INT_MIN does not fit in 32 bits, so both `abs` and `chs` hand it
  // back unchanged.
  EXPECT_EQ(i, VecI2(INT_MIN, 5));  // the smallest Int stays
  i.chs();
  EXPECT_EQ(i, VecI2(INT_MIN, -5));

  VecD4 s(-1, 0.5, 7, std::numeric_limits<Dbl>::quiet_NaN());
  s.sat();
  EXPECT_EQ(s, VecD4(0, 0.5, 1, 0));

  Vec normals[2] = {Vec(1, -1, 0), Vec(0, 0, 1)};
  Chs(normals, 2);
  EXPECT_EQ(normals[0], Vec(-1, 1, 0));
  EXPECT_EQ(normals[1], Vec(0, 0, -1));
  Chs(nullptr, 2);
}

TEST(Vec, RotateY) {
  Vec v(1.5f, 2, -3);
  Vec r = v;
  // A zero angle, even a negative one, must leave x and z bit for bit as they were.
  r.rotateY(-0.0f);
  EXPECT_EQ(std::bit_cast<UInt>(r.x), std::bit_cast<UInt>(v.x));
  EXPECT_EQ(std::bit_cast<UInt>(r.z), std::bit_cast<UInt>(v.z));
  // A quarter turn takes +z to +x (x' = x c + z s).
  Vec q(0, 1, 1);
  q.rotateY(PiHalf);
  EXPECT_TRUE(Equal(q, Vec(1, 1, 0)));
}

TEST(Vec, Selectors) {
  // On a tie the lowest index wins, for the maximum and the minimum alike.
  EXPECT_EQ(MaxIndex(7, 7, 1, 1), 0);
  EXPECT_EQ(MaxIndex(0, 5, 5, 1), 1);
  EXPECT_EQ(MaxIndex(0, 1, 2, 3), 3);
  EXPECT_EQ(MinIndex(3.0f, 1.0f, 1.0f), 1);
  EXPECT_EQ(MinIndex(3.0, 2.0, -1.0), 2);
  EXPECT_EQ(MinIndex(0.0f, 0.0f, 0.0f), 0);
  EXPECT_EQ(Less(1, 2), 1);
  EXPECT_EQ(Less(2, 2), 0);
}

TEST(Vec, WindingSwaps) {
  VecI2 edges[2] = {VecI2(1, 2), VecI2(3, 4)};
  SwapXY(edges, 2);
  EXPECT_EQ(edges[0], VecI2(2, 1));
  EXPECT_EQ(edges[1], VecI2(4, 3));
  // Exchanging the first and third index reverses the winding. For a quad, 3, 2, 1, 4 walks the
  // loop 1, 2, 3, 4 backwards, so the fourth index can stay put.
  VecI tri(1, 2, 3);
  SwapXZ(&tri, 1);
  EXPECT_EQ(tri, VecI(3, 2, 1));
  VecI4 quad(1, 2, 3, 4);
  SwapXZ(&quad, 1);
  EXPECT_EQ(quad, VecI4(3, 2, 1, 4));
  SwapXZ(&quad, 0);
  SwapXZ(static_cast<VecI4 *>(nullptr), 5);
  EXPECT_EQ(quad, VecI4(3, 2, 1, 4));
}

TEST(Vec, PointQuadCornersInBatchOrder) {
  Vec2 corners[4];
  Vec2(10, 20).pointQuad(corners, 2);
  // Two rows of two, larger y first and left to right, not a loop round the edge.
  EXPECT_EQ(corners[0], Vec2(8, 22));
  EXPECT_EQ(corners[1], Vec2(12, 22));
  EXPECT_EQ(corners[2], Vec2(8, 18));
  EXPECT_EQ(corners[3], Vec2(12, 18));
}

TEST(Vec, ScaleSizeNeverZero) {
  // The factor counts from 0, so 127 means 128 / 256, a half: 1000 becomes 500. Half of 1 would be
  // cut to 0 and is raised to 1, as is a size of 0 below.
  EXPECT_EQ(ScaleSize256(VecI2(1000, 1), 127), VecI2(500, 1));
  EXPECT_EQ(ScaleSize128(VecI2(1000, 0), 63), VecI2(500, 1));
}

}  // namespace
}  // namespace Ko
