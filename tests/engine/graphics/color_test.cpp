#include "engine/graphics/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/shared.h"

namespace Ko {
namespace {
TEST(Color, BytesOfFloats) {
  struct Case {
    Flt in;
    Byte out;
  };
  const Case cases[] = {{0.5f, 128}, {-0.2f, 0}, {1.3f, 255}, {1.0f, 255}, {0.0f, 0},
                        {0.9981f, 255}, {0.998f, 254}, {std::numeric_limits<Flt>::quiet_NaN(), 0}};
  for (const Case &c : cases) EXPECT_EQ(FltToByteRounded(c.in), c.out) << c.in;
  EXPECT_EQ(Color(Vec4(0.5f, -0.2f, 1.3f, 1)), Color(128, 0, 255, 255));
  EXPECT_EQ(Color(Vec(0.5f, 0.25f, 0)), Color(128, 64, 0, 255));
  EXPECT_EQ(Color(Color(1, 2, 3, 200), 0.5f), Color(1, 2, 3, 100));
}

TEST(Color, SrgbTablesAndLookUps) {
  EXPECT_EQ(SRGBToLinearFltTable[0], 0.0f);
  EXPECT_EQ(SRGBToLinearFltTable[255], 1.0f);
  EXPECT_EQ(LinearToSRGBByteTable[3138], 255);
  EXPECT_EQ(LinearToSRGBByte(0.5f), 188);
  EXPECT_EQ(GammaToLinearByte(0.5f), 55);
  // Out-of-range inputs land on the table's ends.
  EXPECT_EQ(LinearToSRGBByte(-1), 0);
  EXPECT_EQ(LinearToSRGBByte(7), 255);
  EXPECT_EQ(GammaToLinearByte(std::numeric_limits<Flt>::quiet_NaN()), 0);
  EXPECT_EQ(GammaToLinearByte(2), 255);
  EXPECT_EQ(ColorFromLinear(Vec(0.5f, 0, 1)), Color(188, 0, 255, 255));
  // The byte tables agree with the float curves they sample.
  for (Int i = 0; i <= 255; ++i) {
    Flt x = i / 255.0f;
    EXPECT_NEAR(SRGBToLinearFltTable[i], GammaToLinear(x), 1e-6f) << i;
    EXPECT_NEAR(LinearToSRGBByte(GammaToLinear(x)), i, 1) << i;
  }
  EXPECT_NEAR(LinearToGamma(GammaToLinear(0.7f)), 0.7f, 1e-5f);
  Vec4 v = GammaToLinear(Vec4(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(v.w, 0.5f);
}

TEST(Color, LinearFormFollowsTheCurrentTable) {
  Color c(128, 0, 255, 51);
  SetColorTable(true);
  Vec4 linear = c.asLinearVec4();
  EXPECT_NEAR(linear.x, 0.2158f, 1e-4f);
  EXPECT_EQ(linear.z, 1.0f);
  EXPECT_FLOAT_EQ(linear.w, 0.2f);
  EXPECT_EQ(SRGBToLinear(c).x, linear.x);
  SetColorTable(false);
  EXPECT_FLOAT_EQ(c.asLinearVec4().x, 128 / 255.0f);
  EXPECT_EQ(SRGBToLinear(c).x, linear.x);  // always decoded
  EXPECT_FLOAT_EQ(c.asVec4().x, 128 / 255.0f);
  SetColorTable(true);
}
}  // namespace
}  // namespace Ko
