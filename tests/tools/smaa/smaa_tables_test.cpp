// The anti-aliasing lookup tables against the areas worked out by hand for the shapes they
// stand for, and the search image's decoding of a filtered pair of edges.
#include <gtest/gtest.h>

#include "tools/smaa/smaa_tables.h"

namespace Ko::Tool {
namespace {
constexpr int Near = 1, Far = 2, Both = 3;

TEST(SmaaArea, EachShapeCoversWhatItsSilhouetteCuts) {
  struct Case {
    const char *shape;
    int d1, d2, c1, c2;
    float nearSide, farSide;
  } cases[] = {
      // No step at either end, or a crossing on both sides: the edge stays as it is.
      {"flat", 2, 3, 0, 0, 0, 0},
      {"crossed both ways", 0, 3, Both, Both, 0, 0},
      // An L over 4 pixels: from half a pixel on the far side at the first end down to the edge
      // at the other; pixel i covers 0.5 (1 - (i + 0.5) / 4).
      {"L, first pixel", 0, 3, Far, 0, 0, 0.4375f},
      {"L, last pixel", 3, 0, Far, 0, 0, 0.0625f},
      {"L to the near side", 1, 2, 0, Near, 0.1875f, 0},
      // A Z over 2 pixels: from the far side to the near side through the middle.
      {"Z, first pixel", 0, 1, Far, Near, 0, 0.25f},
      {"Z, second pixel", 1, 0, Far, Near, 0.25f, 0},
      // A Z over 3 pixels: the middle pixel has an eighth of a triangle on each side.
      {"Z, middle pixel", 1, 1, Near, Far, 1.0f / 24, 1.0f / 24},
      // A U over 4 pixels: two lines meeting on the edge at the middle.
      {"U, first pixel", 0, 3, Far, Far, 0, 0.375f},
      {"U, second pixel", 1, 2, Far, Far, 0, 0.125f},
      {"U, third pixel", 2, 1, Far, Far, 0, 0.125f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shape);
    SmaaArea a = SmaaAreaOf(c.d1, c.d2, c.c1, c.c2);
    EXPECT_NEAR(a.nearSide, c.nearSide, 1.0f / 512);
    EXPECT_NEAR(a.farSide, c.farSide, 1.0f / 512);
  }
}

TEST(SmaaArea, AnLsAreasAddUpToItsTriangle) {
  // Half a pixel high over the run's length: the triangle holds length / 4.
  for (int length : {1, 5, 16}) {
    float sum = 0;
    for (int d1 = 0; d1 < length; ++d1) sum += SmaaAreaOf(d1, length - 1 - d1, 0, Far).farSide;
    EXPECT_NEAR(sum, length / 4.0f, 1e-3f) << length;
  }
}

TEST(SmaaArea, TheImageHoldsEachCaseAtItsTexelTwiceOver) {
  std::vector<std::uint8_t> t = SmaaAreaTexels();
  ASSERT_EQ(t.size(), size_t(SmaaAreaSide * SmaaAreaSide * 2));
  auto texel = [&](int d1, int d2, int c1, int c2) {
    return &t[(size_t(c2 * SmaaMaxDistance + d2) * SmaaAreaSide + size_t(c1 * SmaaMaxDistance + d1)) * 2];
  };
  EXPECT_EQ(texel(0, 3, Far, 0)[0], 0);
  EXPECT_EQ(texel(0, 3, Far, 0)[1], 223);  // 0.4375 x 2 x 255
  EXPECT_EQ(texel(1, 0, Far, Near)[0], 128);
  EXPECT_EQ(texel(1, 0, Far, Near)[1], 0);
  EXPECT_EQ(texel(5, 7, 0, 0)[0], 0);
  EXPECT_EQ(texel(5, 7, 0, 0)[1], 0);
}

TEST(SmaaSearch, AFilteredPairDecodesToThePixelsTheRunGoesOnInto) {
  // Near pixel weighted 3/4, far 1/4: neither, far only, near only, both.
  EXPECT_EQ(SmaaSearchCount(0.0f), 0);
  EXPECT_EQ(SmaaSearchCount(0.25f), 0);  // the run ended at the near pixel
  EXPECT_EQ(SmaaSearchCount(0.75f), 1);
  EXPECT_EQ(SmaaSearchCount(1.0f), 2);
  EXPECT_EQ(SmaaSearchCount(0.73f), 1);  // a fetch a little off still decodes
  std::vector<std::uint8_t> t = SmaaSearchTexels();
  ASSERT_EQ(t.size(), size_t(SmaaSearchSide));
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[8], 0);
  EXPECT_EQ(t[24], 128);
  EXPECT_EQ(t[32], 255);
}
}  // namespace
}  // namespace Ko::Tool
