// The post chain on the OpenGL device: bloom spreads a bright patch into its neighbourhood,
// through the real techniques only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/renderer/post.h"
#include "engine/platform/gpu/gpu.h"
#include "renderer_fixtures.h"
#include "support/png_file.h"

namespace Ko {
namespace {
class PostGl : public Ko::Test::GlRenderer {
 protected:
  void SetUp() override { open(128, 72); }
  void TearDown() override {
    D.setBloomScale(0.5f);
    D.dither = true;
    Ko::Test::GlRenderer::TearDown();
  }
  // A frame that fills a white patch over the black clear; the back buffer as stored.
  std::vector<Byte> frame(const std::string &name) {
    Renderer.clearColour = VecB(0, 0, 0);
    Renderer([] {
      if (Renderer.stage != 0) return;
      D.alpha(0);
      Bool depth = D.depthWrite(false);
      D.depth(false);
      DrawColorRect(Vec4(1, 1, 1, 1), &Patch);
      D.depth(true);
      D.depthWrite(depth);
    });
    std::vector<Byte> px = pixels();
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_TRUE(Ko::Test::WritePng(std::string(info->test_suite_name()) + "." + info->name() + "." + name + ".png",
                                   px.data(), width, height));
    return px;
  }
  Int grey(const std::vector<Byte> &px, Int x, Int y) const {
    const Byte *p = &px[size_t(y * width + x) * 4];
    return (Int(p[0]) + p[1] + p[2]) / 3;
  }
  static inline Rect Patch = Rect(-0.25f, -0.25f, 0.25f, 0.25f);
};

TEST_F(PostGl, BloomBrightensTheNeighbourOfABrightPatch) {
  // Dithering adds noise of its own: off, so the two frames differ by the bloom alone.
  D.dither = false;
  D.setBloomScale(0);
  ASSERT_FALSE(D.bloomActive());
  std::vector<Byte> off = frame("off");

  D.setBloomScale(0.5f);
  ASSERT_TRUE(D.bloomActive());
  const Long placeholders = Display::device->stats().placeholderDraws;
  std::vector<Byte> on = frame("on");
  EXPECT_EQ(Display::device->stats().placeholderDraws - placeholders, 0);

  Int cx = width / 2, cy = height / 2;
  // The patch is white either way.
  EXPECT_GE(grey(off, cx, cy), 250);
  EXPECT_GE(grey(on, cx, cy), 250);
  // Beside it: black without bloom, lit with it; far away both stay dark.
  Int side = cx + 12;  // the patch reaches 9 pixels each side of the centre
  ASSERT_GE(grey(off, cx + 7, cy), 250);
  for (Int x : {side, side + 3}) {
    SCOPED_TRACE(x);
    EXPECT_LE(grey(off, x, cy), 2);
    EXPECT_GT(grey(on, x, cy), grey(off, x, cy) + 8);
  }
  EXPECT_LE(grey(on, 1, 1), 2);
  EXPECT_LE(grey(off, 1, 1), 2);
}
}  // namespace
}  // namespace Ko
