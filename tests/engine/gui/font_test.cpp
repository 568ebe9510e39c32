// Fonts: the reader of every version, the character tables with their fallback, pair spacing
// and measuring, the conversion of older glyph textures, and damaged files.
#include "engine/gui/font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/chars.h"
#include "engine/io/file.h"
#include "tools/writers/dejavu_font.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Test {
using namespace Tool;
namespace {
Glyph Letter(Char c, Byte advance, Byte image = 0) {
  Glyph g;
  g.character = c;
  g.image = image;
  g.advance = advance;
  g.glyphHeight = 10;
  g.drawWidth = Byte(advance + 2);
  g.drawHeight = 12;
  std::memset(g.leftMargin, 10, 8);
  std::memset(g.rightMargin, 10, 8);
  g.tex[2] = g.tex[3] = 1;
  return g;
}

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(texture.create(4, 4, 1, R8G8, IMAGE_SOFT, 1));
    texture.clear();
    fx.height = 10;
    fx.images = {&texture};
  }
  Bool load(Font &font, UInt version = 6) {
    AssetBytes b = FontFile(fx, version);
    File f(b.data(), Int(b.size()));
    return font.load(f);
  }
  Image texture;
  FontFixture fx;
};

TEST_F(Fonts, FallbackDuplicatesAndTheNoBreakSpace) {
  fx.glyphs = {Letter(u'?', 7), Letter(u'A', 5), Letter(u' ', 4), Letter(u'A', 9), Letter(0xA0, 11)};
  Font font;
  ASSERT_TRUE(load(font));
  // Unknown characters take "?", but never code 0.
  EXPECT_EQ(font.charMap16[u'z'], 0);
  EXPECT_EQ(font.charMap16[0x4E00], 0);
  EXPECT_EQ(font.charMap8[Byte('z')], 0);
  EXPECT_EQ(font.charMap16[0], NO_GLYPH);
  EXPECT_EQ(font.charMap8[0], NO_GLYPH);
  // Of two glyphs for "A" the lower index wins; U+00A0 is the space whatever the font holds.
  EXPECT_EQ(font.charWidth(u'A'), 5);
  EXPECT_EQ(font.charWidth(0xA0), 4);
  Int count;
  EXPECT_EQ(font.textWidth(u"A\u00A0A", -1, 1, count), 14);

  // Without any of the fallback characters an unknown character has no glyph and measures 0.
  fx.glyphs = {Letter(u'A', 5)};
  ASSERT_TRUE(load(font));
  EXPECT_EQ(font.glyph(u'z'), nullptr);
  EXPECT_EQ(font.textWidth(u"zz", -1, 2, count), 0);
  EXPECT_EQ(count, 2);
}

TEST_F(Fonts, FacingMarginsBringGlyphsCloser) {
  Glyph a = Letter(u'A', 20), b = Letter(u'B', 20), dot = Letter(u'.', 6), far = Letter(u'C', 20);
  a.rightMargin[3] = 3;
  b.leftMargin[3] = 4;
  dot.leftMargin[3] = 4;
  std::memset(far.leftMargin, 255, 8);  // no ink on its left in any band
  fx.glyphs = {a, b, dot, far};
  Font font;
  ASSERT_TRUE(load(font));
  EXPECT_EQ(font.pairWidth(u'A', u'B', 2), 13);  // 7 closer
  EXPECT_EQ(font.pairWidth(u'A', u'.', 2), 17);  // a full stop is no letter: 7 halved
  EXPECT_EQ(font.pairWidth(u'A', u'C', 2), 20);
  EXPECT_EQ(font.pairWidth(u'A', u'B', 1), 20);
  EXPECT_EQ(font.pairWidth(u'A', u'B', 0), 0);
  EXPECT_EQ(font.pairWidth8('A', 'B', 2), 13);
  Int count;
  // The last character adds its plain advance; a limit ends the text there.
  EXPECT_EQ(font.textWidth(u"AB", -1, 2, count), 33);
  EXPECT_EQ(font.textWidth(u"ABA", 2, 2, count), 33);
  EXPECT_EQ(count, 2);
  // B then "." meet at 10 + 4 in one band: 14 halved.
  EXPECT_EQ(font.textWidth("AB.", -1, 2, count), 13 + 13 + 6);
}

TEST_F(Fonts, CombiningMarksAreNeitherCountedNorPaired) {
  Glyph a = Letter(u'A', 20), b = Letter(u'B', 20);
  a.rightMargin[0] = 1;
  b.leftMargin[0] = 1;
  fx.glyphs = {a, b, Letter(0x0E34, 8)};
  Font font;
  ASSERT_TRUE(load(font));
  ASSERT_TRUE(CharFlags(0x0E34) & CHARF_COMBINING);
  Int count;
  EXPECT_EQ(font.textWidth(u"A\u0E34B", -1, 2, count), 18 + 20);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(font.textWidth(u"A\u0E34B", -1, 0, count), 0);
  EXPECT_EQ(count, 2);
}

TEST_F(Fonts, OlderVersionsFillTheirRecords) {
  fx.paddingLeft = 3, fx.paddingRight = 4, fx.paddingTop = 5, fx.paddingBottom = 6;
  Glyph wide = Letter(u'W', 250);
  wide.top = 2, wide.glyphHeight = 7;
  fx.glyphs = {wide};
  Font font;
  ASSERT_TRUE(load(font, 4));
  ASSERT_EQ(font.glyphs.size(), 1u);
  EXPECT_EQ(font.glyphs[0].drawWidth, 255);  // 257 capped
  EXPECT_EQ(font.glyphs[0].drawHeight, 18);
  EXPECT_EQ(font.glyphs[0].top, 2);
  EXPECT_EQ(font.glyphs[0].tex[2], 1.0f);
  EXPECT_EQ(font.paddingTop, 5);

  // Version 0 keeps three header bytes: top and bottom follow left and right.
  ASSERT_TRUE(load(font, 0));
  EXPECT_EQ(font.paddingTop, 3);
  EXPECT_EQ(font.paddingBottom, 4);
  EXPECT_EQ(font.glyphs[0].top, 0);
  EXPECT_EQ(font.glyphs[0].glyphHeight, 10);  // the font's height
  EXPECT_EQ(font.glyphs[0].drawHeight, 17);
  EXPECT_EQ(font.glyphs[0].leftMargin[0], 10);
}

TEST_F(Fonts, GlyphTexturesOfOlderVersionsBecomeCoverageAndShadow) {
  Image rgba;
  ASSERT_TRUE(rgba.create(2, 2, 1, R8G8B8A8_SRGB, IMAGE_SOFT, 1));
  ASSERT_TRUE(rgba.lock(LOCK_WRITE));
  for (Int y = 0; y < 2; ++y)
    for (Int x = 0; x < 2; ++x) rgba.color(x, y, Color(10, 20, 30, 40));
  rgba.unlock();
  fx.images = {&rgba};
  fx.glyphs = {Letter(u'A', 5)};
  struct Case {
    UInt version;
    ImageType type;
    Byte first, second;
  } cases[] = {{0, R8G8, 10, 20}, {3, R8G8, 10, 20}, {4, R8G8, 20, 40}, {5, R8G8, 20, 40}, {6, R8G8B8A8_SRGB, 10, 20}};
  for (const Case &c : cases) {
    Font font;
    ASSERT_TRUE(load(font, c.version)) << c.version;
    ASSERT_EQ(font.imageCount, 1);
    Image &img = font.images[0];
    EXPECT_EQ(img.type, c.type) << c.version;
    ASSERT_TRUE(img.lockRead());
    Color px = img.color(1, 1);
    img.unlock();
    EXPECT_EQ(px.r, c.first) << c.version;
    EXPECT_EQ(px.g, c.second) << c.version;
  }
}

TEST_F(Fonts, DamagedFilesLeaveTheFontEmpty) {
  fx.glyphs = {Letter(u'A', 5)};
  AssetBytes good = FontFile(fx, 6);
  auto fails = [](AssetBytes b) {
    Font font;
    File f(b.data(), Int(b.size()));
    Bool ok = font.load(f);
    return !ok && font.glyphs.empty() && font.imageCount == 0 && font.charMap16[u'A'] == 0 && font.height == 0;
  };
  AssetBytes magic = good;
  magic[0] = 'X';
  EXPECT_TRUE(fails(magic));
  AssetBytes version = good;
  version[4] = 7;
  EXPECT_TRUE(fails(version));
  EXPECT_TRUE(fails(AssetBytes(good.begin(), good.end() - 3)));
  // Counts the rest of the file cannot hold fail before anything is allocated.
  AssetBytes images = good;
  images[11] = 0xFF, images.insert(images.begin() + 12, {0xFF, 0xFF, 0x7F});
  EXPECT_TRUE(fails(images));
  AssetBytes old = FontFile(fx, 2);
  const Int huge = 0x7FFFFFF0;
  std::memcpy(&old[4 + 1 + 6 + 4], &huge, 4);  // the glyph count
  EXPECT_TRUE(fails(old));
}

TEST_F(Fonts, AGlyphPastTheImagesHasNoTexture) {
  fx.glyphs = {Letter(u'A', 5, 0), Letter(u'B', 5, 3)};
  Font font;
  ASSERT_TRUE(load(font));
  ASSERT_NE(font.glyph(u'B'), nullptr);
  EXPECT_EQ(font.imageOf(*font.glyph(u'B')), nullptr);
  EXPECT_EQ(font.imageOf(*font.glyph(u'A')), &font.images[0]);
}
// The DejaVu fixture keeps the ink FreeType puts left of the pen or past the advance: every inked
// pixel is in the glyph's texture, as far from the pen and the cell's top as FreeType has it.
TEST(DejaVuFixture, KeepsInkBeyondTheAdvance) {
  const std::u16string chars = u"/J_";
  const Int height = 24;
  FontFixture fx;
  Image atlas;
  ASSERT_TRUE(RasteriseDejaVu(chars, height, fx, atlas));
  ASSERT_EQ(fx.glyphs.size(), chars.size());
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, DejaVuSansPath, 0, &face), 0);
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(height));
  const Int ascender = Int(face->size->metrics.ascender >> 6);
  ASSERT_TRUE(atlas.lockRead());
  Int beyond = 0, wrong = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    ASSERT_EQ(FT_Load_Char(face, chars[i], FT_LOAD_RENDER), 0);
    const FT_GlyphSlot slot = face->glyph;
    const Glyph &g = fx.glyphs[i];
    const Int cellX = Int(std::lround(g.tex[0] * atlas.w()));
    for (Int y = 0; y < Int(slot->bitmap.rows); ++y)
      for (Int x = 0; x < Int(slot->bitmap.width); ++x) {
        Byte v = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        if (!v) continue;
        Int px = slot->bitmap_left + x, row = ascender - slot->bitmap_top + y;
        beyond += px < 0 || px >= g.advance;
        Int ax = cellX + fx.paddingLeft + px, ay = row - g.top + fx.paddingTop;
        Bool inCell = ax >= cellX && ax < cellX + g.drawWidth && ay >= 0 && ay < g.drawHeight;
        wrong += !inCell || (atlas.pixel(ax, ay) & 0xFF) != v;
      }
  }
  atlas.unlock();
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  EXPECT_GT(beyond, 0) << "these glyphs ink outside their advance at this size";
  EXPECT_EQ(wrong, 0);
}
}  // namespace
}  // namespace Ko::Test
