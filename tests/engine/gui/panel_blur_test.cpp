// Panels over the blurred screen, and text inside a frame, on the renderer's targets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/display_states.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/gui/panel.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "tests/engine/graphics/renderer/renderer_fixtures.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Test {
using namespace Tool;
namespace {
// Does nothing when called; a render callback that is set is what makes the text code take itself
// to be inside a frame.
void NoFrame() {}

class BlurOnGl : public GlRenderer {
 protected:
  void SetUp() override { open(160, 90); }
};

TEST_F(BlurOnGl, TheScreenBehindIsBlurredAndTheTargetsComeBack) {
  Renderer.setMainTargets();
  D.clear(Color(0, 0, 0, 255));
  RenderTarget *screen = Renderer.boundColor[0];
  ASSERT_NE(screen, nullptr);
  // White right of the middle.
  Rect(0, -D.half.y, D.half.x, D.half.y).draw(Color(255, 255, 255, 255));
  // Taken after the scene is painted and just before the panel, so a difference afterwards comes
  // from the panel's draw.
  const RendererTargets before = Renderer.bound();

  Image red;
  ASSERT_TRUE(red.create(4, 4, 1, R8G8B8A8, IMAGE_2D, 1));
  std::vector<Byte> px(64);
  // Sixteen pixels of four bytes: red and alpha are full, green and blue stay 0. Pixel 1, for
  // example, sets bytes 4 and 7.
  for (Int i = 0; i < 16; ++i) px[i * 4] = 255, px[i * 4 + 3] = 255;
  ASSERT_TRUE(red.setMipData(px.data(), 16, 0));
  Panel p;
  p.blurColor = Color(0, 0, 0, 255);
  p.centerColor = Color(255, 255, 255, 255);
  // Shadow, border and decoration are switched off so that the blurred centre alone decides the
  // pixels read below.
  p.shadowOpacity = 0;
  p.borderColor.a = 0;
  p.decorColor.a = 0;
  *reinterpret_cast<Image **>(&p.centerImage) = &red;  // would show red if drawn
  p.draw(Rect(-0.5f, -0.5f, 0.5f, 0.5f));
  *reinterpret_cast<Image **>(&p.centerImage) = nullptr;

  const RendererTargets after = Renderer.bound();
  EXPECT_EQ(after.color[0], before.color[0]);
  EXPECT_EQ(after.depth, before.depth);
  EXPECT_EQ(after.viewport, before.viewport);
  EXPECT_EQ(Display::device->stats().placeholderDraws, 0);

  std::vector<Byte> rows = Read(*screen, 4);
  // Finds a pixel in the rows read back, four bytes each: on a target 160 wide, pixel (2, 2)
  // starts at byte (2 * 160 + 2) * 4 = 1288.
  auto at = [&](Int x, Int y) { return &rows[size_t(y * screen->hwSize.x + x) * 4]; };
  const Int mid = screen->hwSize.x / 2, y = screen->hwSize.y / 2;
  // Across the edge inside the panel the blur mixes black and white; far outside it stays sharp.
  const Byte *left = at(mid - 2, y), *right = at(mid + 1, y);
  // Left of the middle was black and right of it white, so each side must have taken in some of
  // the other.
  EXPECT_GT(left[0], 60);
  EXPECT_LT(right[0], 235);
  EXPECT_EQ(at(2, 2)[0], 0);
  EXPECT_EQ(at(screen->hwSize.x - 3, 2)[0], 255);
  // No red from the centre image.
  for (Int x = 0; x < screen->hwSize.x; x += 3) {
    const Byte *c = at(x, y);
    // Blurred black and white is grey, with red equal to green; a red pixel would differ by far
    // more than the 3 allowed for rounding.
    EXPECT_LE(Int(c[0]) - Int(c[1]), 3) << x;
  }
}

class FrameText : public NullRenderer {
 protected:
  void TearDown() override {
    // The callback is global, so it is cleared before the renderer goes down and cannot reach the
    // next test.
    Renderer.renderCallback = nullptr;
    NullRenderer::TearDown();
  }
};

TEST_F(FrameText, InsideAFrameTextBlendsForItsTarget) {
  Image texture;
  texture.create(4, 4, 1, R8G8, IMAGE_SOFT, 1);
  FontFixture fx;
  fx.height = 10;
  fx.images = {&texture};
  Glyph g;
  g.character = u'a';
  g.advance = 10, g.drawWidth = g.drawHeight = 12;
  g.tex[2] = g.tex[3] = 1;
  fx.glyphs = {g};
  AssetBytes b = FontFile(fx, 6);
  File f(b.data(), Int(b.size()));
  Font font;
  ASSERT_TRUE(font.load(f));
  TextStyle style;
  *reinterpret_cast<Font **>(&style.font) = &font;
  D.alpha(1);
  font.subPixel = 1;
  Renderer.renderCallback = NoFrame;
  style.drawText(0, 0, u"aa");
  EXPECT_EQ(null->lastDraw().blend, BlendStates[15]);
  // The text picks its own blend state for the draw and then puts back the one set before.
  EXPECT_EQ(D.blend, 1);
  font.subPixel = 0;
  style.drawText(0, 0, u"aa");
  EXPECT_EQ(null->lastDraw().blend, BlendStates[2]);
  Renderer.renderCallback = nullptr;
  D.alpha(1);
  style.drawText(0, 0, u"aa");
  // Outside a frame the text keeps the state that was set, 1, where the same font used 2 inside
  // it.
  EXPECT_EQ(null->lastDraw().blend, BlendStates[1]);
  *reinterpret_cast<Font **>(&style.font) = nullptr;
}
}  // namespace
}  // namespace Ko::Test
