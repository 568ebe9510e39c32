// Text drawn on the OpenGL device: the DejaVu fixture at one screen pixel per font pixel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/display.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tools/writers/dejavu_font.h"

namespace Ko::Test {
using namespace Tool;
namespace {
class TextOnGl : public GlDrawing {
 protected:
  void SetUp() override { open(160, 64); }
  Color at(const std::vector<Byte> &px, Int x, Int y) const {
    const Byte *p = &px[size_t(y * width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]);
  }
};

TEST_F(TextOnGl, HiInWhiteWithItsShadow) {
  constexpr Int kCell = 24;
  FontFixture fx;
  Image atlas;
  ASSERT_TRUE(RasteriseDejaVu(u"Hi?", kCell, fx, atlas));
  fx.imageMode = IMAGE_2D;
  AssetBytes bytes = FontFile(fx, 6);
  Font font;
  {
    File f(bytes.data(), Int(bytes.size()));
    ASSERT_TRUE(font.load(f));
  }
  ASSERT_FALSE(font.images[0].soft());
  TextStyle style;
  *reinterpret_cast<Font **>(&style.font) = &font;
  style.size = Vec2(kCell * D.unitsPerPixel.x, kCell * D.unitsPerPixel.y);
  style.spacingMode = 1;
  style.spacing = 0;
  style.shade = 0;
  style.align = Vec2(1, -1);
  style.color = Color(255, 255, 255, 255);

  const Color grey(128, 128, 128, 255);
  D.clear(grey);
  const Int left = 10, top = 10;
  style.drawText(-D.half.x + left * D.unitsPerPixel.x, D.half.y - top * D.unitsPerPixel.y, u"Hi");
  std::vector<Byte> px = pixels();
  *reinterpret_cast<Font **>(&style.font) = nullptr;
  EXPECT_EQ(Display::device->stats().placeholderDraws, 0);

  const Glyph &h = *font.glyph(u'H');
  const Int row = top + h.top + h.glyphHeight * 3 / 4;  // below the cross bar
  auto white = [&](Int x, Int y) {
    Color c = at(px, x, y);
    return c.r >= 240 && c.g >= 240 && c.b >= 240;
  };
  // The stems along a row of the lower half: H's two, then the i's.
  std::vector<std::pair<Int, Int>> stems;
  for (Int x = 0; x < width; ++x)
    if (white(x, row)) {
      Int end = x;
      while (end + 1 < width && white(end + 1, row)) ++end;
      stems.push_back({x, end});
      x = end;
    }
  ASSERT_EQ(stems.size(), 3u);
  // Glyph ink starts at the anchor: the left padding is drawn left of it.
  EXPECT_GE(stems[0].first, left);
  EXPECT_LE(stems[0].first, left + 4);
  for (auto [a, b] : stems) {
    while (at(px, b + 1, row).r > grey.r + 5) ++b;  // the stem's soft edge
    Color shadow = at(px, b + 1, row + 1);
    EXPECT_LT(shadow.r, grey.r - 20) << "right of the stem ending at " << b;
    EXPECT_EQ(shadow.r, shadow.g);
  }
  // Between the letters the clear colour shows.
  Color gap = at(px, stems[2].first - 1, row);
  EXPECT_NEAR(gap.r, grey.r, 3);
  EXPECT_NEAR(at(px, (stems[0].second + stems[1].first) / 2, row).r, grey.r, 3);
  EXPECT_GT(stems[2].first, stems[1].second + 1);
}
}  // namespace
}  // namespace Ko::Test

namespace Ko::Test {
namespace {
TEST_F(TextOnGl, SubPixelGlyphsTakeTheTextColour) {
  // One glyph whose left half is covered in all three channels, its right half in red only.
  Image coverage;
  ASSERT_TRUE(coverage.create(8, 8, 1, R8G8B8A8, IMAGE_SOFT, 1));
  ASSERT_TRUE(coverage.lock(LOCK_WRITE));
  for (Int y = 0; y < 8; ++y)
    for (Int x = 0; x < 8; ++x) coverage.color(x, y, x < 4 ? Color(255, 255, 255, 255) : Color(255, 0, 0, 255));
  coverage.unlock();
  FontFixture fx;
  fx.subPixel = 1;
  fx.height = 8;
  fx.paddingLeft = fx.paddingTop = fx.paddingRight = fx.paddingBottom = 0;
  fx.imageMode = IMAGE_2D;
  fx.images = {&coverage};
  Glyph g;
  g.character = u'x';
  g.advance = 8, g.glyphHeight = 8, g.drawWidth = 8, g.drawHeight = 8;
  g.tex[2] = g.tex[3] = 1;
  fx.glyphs = {g};
  AssetBytes bytes = FontFile(fx, 6);
  Font font;
  File f(bytes.data(), Int(bytes.size()));
  ASSERT_TRUE(font.load(f));
  TextStyle style;
  *reinterpret_cast<Font **>(&style.font) = &font;
  style.size = Vec2(32 * D.unitsPerPixel.x, 32 * D.unitsPerPixel.y);  // four pixels a texel
  style.spacingMode = 1, style.spacing = 0, style.align = Vec2(1, -1);
  style.color = Color(0, 255, 0, 255);
  D.clear(Color(0, 0, 255, 255));
  style.drawText(-D.half.x + 8 * D.unitsPerPixel.x, D.half.y - 8 * D.unitsPerPixel.y, u"x");
  std::vector<Byte> px = pixels();
  *reinterpret_cast<Font **>(&style.font) = nullptr;
  EXPECT_EQ(Display::device->stats().placeholderDraws, 0);
  Color full = at(px, 8 + 4, 8 + 16), red = at(px, 8 + 28, 8 + 16), outside = at(px, 60, 50);
  EXPECT_LE(full.r, 2);  // the text colour where every channel is covered
  EXPECT_GE(full.g, 253);
  EXPECT_LE(full.b, 2);
  EXPECT_LE(red.g, 2);   // only the red channel took the (zero) red of the text
  EXPECT_GE(red.b, 253); // blue kept what lay below
  EXPECT_GE(outside.b, 253);
}
}  // namespace
}  // namespace Ko::Test

namespace Ko::Test {
namespace {
// The glyph techniques of the first digit 1 place their quads at "FontDepth" for the depth test.
TEST_F(TextOnGl, DepthGlyphTechniquesDrawAtTheirDepth) {
  Image solid;  // full coverage, no shadow
  ASSERT_TRUE(solid.create(4, 4, 1, R8G8, IMAGE_SOFT, 1));
  ASSERT_TRUE(solid.lock(LOCK_WRITE));
  for (Int y = 0; y < 4; ++y)
    for (Int x = 0; x < 4; ++x) solid.pixel(x, y, 255);
  solid.unlock();
  FontFixture fx;
  fx.height = 4;
  fx.paddingLeft = fx.paddingTop = fx.paddingRight = fx.paddingBottom = 0;
  fx.imageMode = IMAGE_2D;
  fx.images = {&solid};
  Glyph g;
  g.character = u'x';
  g.advance = g.glyphHeight = g.drawWidth = g.drawHeight = 4;
  g.tex[2] = g.tex[3] = 1;
  fx.glyphs = {g};
  AssetBytes bytes = FontFile(fx, 6);
  Font font;
  {
    File f(bytes.data(), Int(bytes.size()));
    ASSERT_TRUE(font.load(f));
  }
  Image *glyphs = font.imageOf(*font.glyph(u'x'));
  ASSERT_NE(glyphs, nullptr);

  RenderTargetPtr colour, depth;
  colour.get(8, 8, 1, RT_RGBA);
  depth.getDepth(8, 8, 1, false);
  Renderer.set(colour.target(), nullptr, nullptr, nullptr, depth.target(), false);
  D.viewPixels(nullptr);
  D.clearDepth();
  colour->clearView(Vec4(0, 0, 0, 1));
  MainShaderClass &m = MainShaders;
  const Int lin = D.linearColorsOn ? 1 : 0;
  const Long placeholders = Display::device->stats().placeholderDraws;
  Byte blend = D.alpha(0);
  // A quad over the whole target in a colour at a depth; writes its depth where it shows.
  auto quad = [&](Shader *technique, const Color &c, Flt at) {
    Batcher.end();
    Batcher.shader(technique);
    Batcher.setType(VI_2D_FONT, VI_QUAD_IND);
    D.depth(true);
    D.depthWrite(true);
    D.depthFunc(5);  // greater: the nearer wins
    m.FontDepth->set(at);
    m.FontShadow->set(0);
    m.FontContrast->set(1);
    m.FontShade->set(0);
    m.FontLum->set(1);
    Batcher.color(c);
    Batcher.imageFlush(glyphs, m.Img);
    Batcher.addGlyph(Rect(-D.half.x, -D.half.y, D.half.x, D.half.y), Rect(0, 0, 1, 1));
    Batcher.end();
  };
  auto centre = [&] {
    EXPECT_TRUE(colour->lockRead());
    Color c = colour->color(4, 4);
    colour->unlock();
    return c;
  };
  const Color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
  quad(m.Font[1][lin], red, 0.5f);
  EXPECT_EQ(centre(), red);
  quad(m.Font[1][lin], green, 0.25f);
  EXPECT_EQ(centre(), red) << "behind what is there";
  quad(m.Font[1][lin], blue, 0.75f);
  EXPECT_EQ(centre(), blue) << "in front of it";
  // Sub-pixel glyphs give their coverage per channel, the red channel only here, by the same rule.
  quad(m.FontSP[1][lin], green, 0.6f);
  EXPECT_EQ(centre(), blue);
  quad(m.FontSP[1][lin], green, 0.9f);
  EXPECT_EQ(centre(), red);
  EXPECT_EQ(Display::device->stats().placeholderDraws, placeholders);

  D.alpha(blend);
  D.depth(false);
  Renderer.set(RendererBackBuffer(), nullptr, nullptr, nullptr, nullptr, false);
}
}  // namespace
}  // namespace Ko::Test
