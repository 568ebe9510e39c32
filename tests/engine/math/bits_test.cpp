/*
 * Checks the integer helpers at the edges of their ranges: powers of two, highest bits, byte
 * counts, rounding up to multiples and scaled sizes.
 */
#include "engine/math/bits.h"

#include <gtest/gtest.h>

namespace Ko {
namespace {

TEST(Bits, CeilPow2) {
  // Above 0x80000000 the next power of two would be 2^32, which does not fit in 32 bits, so the
  // result stays at 0x80000000.
  const struct {
    UInt in, out;
  } cases[] = {
      {0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {8, 8}, {1000, 1024},
      {0x80000000u, 0x80000000u}, {0x80000001u, 0x80000000u}, {0xFFFFFFFFu, 0x80000000u},
  };
  for (const auto &c : cases) EXPECT_EQ(CeilPow2(c.in), c.out) << c.in;
}

TEST(Bits, BitHiAndByteNeeded) {
  // 0 and 1 both give 0, so a caller that must tell them apart has to test for zero itself.
  EXPECT_EQ(BitHi(0), 0);
  EXPECT_EQ(BitHi(1), 0);
  EXPECT_EQ(BitHi(6), 2);
  EXPECT_EQ(BitHi(0x80000000u), 31);
  const struct {
    ULong in;
    Int out;
  } bytes[] = {
      {0, 0}, {1, 1}, {255, 1}, {256, 2}, {65535, 2}, {65536, 3}, {0xFFFFFFull, 3},
      {0xFFFFFFFFull, 4}, {0x100000000ull, 5}, {0xFFFFFFFFFFFFFFull, 7}, {0x100000000000000ull, 8},
      {~0ull, 8},
  };
  for (const auto &c : bytes) EXPECT_EQ(ByteNeeded(c.in), c.out) << c.in;
}

TEST(Bits, CeilMultiplesWrap) {
  EXPECT_EQ(Ceil2(3), 4u);
  EXPECT_EQ(Ceil2(4), 4u);
  EXPECT_EQ(Ceil4(5), 8u);
  EXPECT_EQ(Ceil8(9), 16u);
  EXPECT_EQ(Ceil8(0), 0u);
  EXPECT_EQ(Ceil8(0xFFFFFFFFu), 0u);  // wraps
  EXPECT_EQ(Ceil4(0xFFFFFFFDu), 0u);
}

TEST(Bits, ScaleSize) {
  EXPECT_EQ(ScaleSize256(1, 0), 1u);  // never 0
  // The scale counts from 0, so 127 stands for 128/256: 1000 * 128 / 256 = 500.
  EXPECT_EQ(ScaleSize256(1000, 127), 500u);
  EXPECT_EQ(ScaleSize256(1000, 255), 1000u);
  EXPECT_EQ(ScaleSize256(3, 127), 2u);  // 1.5 rounds up
  EXPECT_EQ(ScaleSize128(1000, 127), 1000u);
  EXPECT_EQ(ScaleSize128(1000, 63), 500u);
  EXPECT_EQ(ScaleSize128(0, 255), 1u);
}

}  // namespace
}  // namespace Ko
