// The post chain on the OpenGL device: bloom spreads a bright patch into its neighbourhood,
// through the real techniques only.
#include <gtest/gtest.h>

#include <cctype>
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
    D.eyeAdapt = false;
    D.motionMode = D.dofMode = 0;
    D.upscaleFilter = 2;
    D.setDensityByte(127);
    D.setBloomMaximum(false);
    D.setBloomBlurQuality(1);
    Ko::Test::GlRenderer::TearDown();
  }
  // A frame that fills a white patch over the black clear; the back buffer as stored.
  std::vector<Byte> frame(const std::string &name) {
    Renderer.clearColour = VecB(0, 0, 0);
    // Deferred, the light apply multiplies by the ambient light: at full strength the patch
    // stays as drawn.
    Vec ambient = D.ambientColor;
    D.setAmbientColor(Vec(1, 1, 1));
    Renderer([] {
      if (Renderer.stage != 0) return;
      D.alpha(0);
      Bool depth = D.depthWrite(false);
      D.depth(false);
      DrawColorRect(Vec4(1, 1, 1, 1), &Patch);
      D.depth(true);
      D.depthWrite(depth);
    });
    D.setAmbientColor(ambient);
    std::vector<Byte> px = pixels();
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string file = std::string(info->test_suite_name()) + "." + info->name() + "." + name;
    for (char &ch : file)
      if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.') ch = '_';
    EXPECT_TRUE(Ko::Test::WritePng(file + ".png", px.data(), width, height));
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
  // Texture views give the output its twin: bloom adds in stored values.
  EXPECT_TRUE(Renderer.defaultColor->hasSecondView());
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
TEST_F(PostGl, EveryEffectAndFilterDrawsThroughRealTechniques) {
  struct Case {
    const char *what;
    Bool eye;
    Byte motion, dof, density, filter;
    Bool maximum = false;
  } cases[] = {
      {"eye adaptation", true, 0, 0, 127, 2},
      {"motion blur", false, 1, 0, 127, 2},
      {"depth of field", false, 0, 1, 127, 2},
      {"all of them, bloom through its maximum filter", true, 1, 1, 127, 2, true},
      {"point upscale", false, 0, 0, 63, 0},
      {"fast cubic", false, 0, 0, 63, 3},
      {"cubic", false, 0, 0, 63, 5},
      {"cubic, opaque", false, 0, 0, 63, 7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    D.eyeAdapt = c.eye;
    D.motionMode = c.motion;
    D.dofMode = c.dof;
    ASSERT_TRUE(D.setDensityByte(c.density) || D.density == c.density);
    D.upscaleFilter = c.filter;
    D.setBloomMaximum(c.maximum);
    D.setBloomBlurQuality(c.maximum ? 0 : 1);
    const Long placeholders = Display::device->stats().placeholderDraws;
    std::vector<Byte> px = frame(c.what);
    EXPECT_EQ(Display::device->stats().placeholderDraws - placeholders, 0);
    // Neither lost nor spread over the picture: the patch stays lit, the corners dark.
    EXPECT_GT(grey(px, width / 2, height / 2), 60);
    for (VecI2 p : {VecI2(1, 1), VecI2(width - 2, height - 2)}) EXPECT_LE(grey(px, p.x, p.y), 6) << p.x;
  }
  EXPECT_TRUE(HdrFx.file && MotionBlurFx.file && DofFx.file);
}
TEST_F(PostGl, TheDitheredCopySpreadsAHalfStepOverBothNeighbouringBytes) {
  // Linear 0.5 is 187.5 once encoded: a plain copy gives one byte everywhere, dithering both.
  RenderTarget half;
  ASSERT_TRUE(half.create(VecI2(width, height), F16_4, IMAGE_RT, 1));
  half.clearView(Vec4(0.5f, 0.5f, 0.5f, 1));
  Renderer.set(Renderer.defaultColor, nullptr, nullptr, nullptr, nullptr, false);
  D.alpha(0);
  MainShaders.Dither->draw(&half, nullptr);
  std::vector<Byte> px = pixels();
  Int counts[256] = {};
  for (size_t i = 0; i < px.size(); i += 4) ++counts[px[i]];
  EXPECT_EQ(counts[187] + counts[188], width * height);
  EXPECT_GT(counts[187], width * height / 4);
  EXPECT_GT(counts[188], width * height / 4);
}
}  // namespace
}  // namespace Ko
