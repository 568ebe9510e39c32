#include "engine/math/half.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace Ko {
namespace {

TEST(Half, FromFloat) {
  const struct {
    Flt in;
    UShort bits;
  } cases[] = {
      {1.0f, 0x3C00},
      {-2.0f, 0xC000},
      {0.5f, 0x3800},
      {65504.0f, 0x7BFF},        // the largest half
      {65535.0f, 0x7BFF},        // truncated, not rounded up
      {65536.0f, 0x7C00},        // beyond the range: infinity
      {70000.0f, 0x7C00},        // also infinity, never a NaN
      {-1e30f, 0xFC00},
      {1e-5f, 0x0000},           // below 2^-14: zero, no denormals
      {-1e-5f, 0x8000},          // keeps its sign
      {6.103515625e-05f, 0x0400},  // 2^-14, the smallest normal half
      {0.0f, 0x0000},
      {-0.0f, 0x8000},
      {1.00048828125f, 0x3C00},  // half a step above 1 is dropped
      {1.0009765625f, 0x3C01},   // a whole step is kept
      {std::numeric_limits<Flt>::infinity(), 0x7C00},
      {-std::numeric_limits<Flt>::infinity(), 0xFC00},
      {std::numeric_limits<Flt>::quiet_NaN(), 0x7E00},
      {std::bit_cast<Flt>(0x7F800001u), 0x7E00},  // a NaN whose kept bits are zero stays a NaN
  };
  for (const auto &c : cases) EXPECT_EQ(Half(c.in).data, c.bits) << c.in;
}

TEST(Half, ToFloat) {
  const struct {
    UShort bits;
    UInt flt;
  } cases[] = {
      {0x3C00, 0x3F800000u},  // 1
      {0xC000, 0xC0000000u},  // -2
      {0x7BFF, 0x477FE000u},  // 65504
      {0x0400, 0x38800000u},  // 2^-14
      {0x0001, 0x00000000u},  // denormals read as zero
      {0x83FF, 0x80000000u},  // with their sign
      {0x7C00, 0x7F800000u},  // infinity
      {0xFC00, 0xFF800000u},
      {0x7E00, 0x7FC00000u},  // NaN, mantissa moved up
  };
  for (const auto &c : cases) EXPECT_EQ(std::bit_cast<UInt>(Flt(Half::Bits(c.bits))), c.flt) << std::hex << c.bits;
  // Every finite normal half survives the round trip.
  for (UInt h = 0x0400; h < 0x7C00; ++h) {
    EXPECT_EQ(Half(Flt(Half::Bits(UShort(h)))).data, h);
    EXPECT_EQ(Half(Flt(Half::Bits(UShort(h | 0x8000)))).data, h | 0x8000);
  }
}

TEST(Half, VectorsAndOrder) {
  VecH v(Vec(1, -2, 0.5f));
  EXPECT_EQ(v.x.data, 0x3C00);
  EXPECT_EQ(v.y.data, 0xC000);
  EXPECT_EQ(Vec(v), Vec(1, -2, 0.5f));
  VecH4 w(Vec4(1, 2, 3, 4));
  EXPECT_EQ(Vec4(w), Vec4(1, 2, 3, 4));
  // Ordered as floats, not as bit patterns: the sign bit makes -2 the larger word.
  EXPECT_EQ(Compare(Half(-2.0f), Half(1.0f)), -1);
  EXPECT_EQ(Compare(Half(0.0f), Half(-0.0f)), 0);
  EXPECT_EQ(Compare(VecH2(Vec2(1, 3)), VecH2(Vec2(1, 2))), 1);
  EXPECT_EQ(Compare(VecH4(Vec4(1, 2, 3, 4)), VecH4(Vec4(1, 2, 3, 4))), 0);
}

}  // namespace
}  // namespace Ko
