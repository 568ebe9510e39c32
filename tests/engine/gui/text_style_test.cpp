// Text styles: the "TXDS" reader, measuring and wrapping, inline codes, and the drawing of lines
// on the null device (batches, blend modes, clipping, the selection).
#include "engine/gui/text_style.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/keyboard.h"
#include "engine/graphics/display.h"
#include "engine/graphics/display_states.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vertex_formats.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/io/file.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "tests/engine/gui/cell_font.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Test {
using namespace Tool;
namespace {
std::u16string Line(const TextSpan &s) {
  if (!s.start) return std::u16string();
  return s.length < 0 ? std::u16string(s.start) : std::u16string(s.start, size_t(s.length));
}

class TextMeasure : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadCellGlyphs(font, u"abcdefghijklmnopqrstuvwxyz .?"));
    style.font.clear();
    style.size = Vec2(0.1f, 0.1f);  // a character is 0.1 wide
    style.spacing = 0;
    style.spacingMode = 1;
  }
  // The style points at a font outside the cache: measuring reads it through the reference.
  Flt width(const Char *text) { return style.textWidth(text); }
  std::vector<std::u16string> split(const Char *text, Flt w, Int wrap) {
    Memc<TextSpan> spans;
    style.split(text, w, wrap, spans);
    std::vector<std::u16string> out;
    for (const TextSpan &s : spans) out.push_back(Line(s));
    return out;
  }
  Font font;
  TextStyle style;
};

// A style with this font: the cache reference is set by hand to the loose font.
struct LooseFont {
  LooseFont(TextStyle &s, Font &f) : style(s) { *reinterpret_cast<Font **>(&s.font) = &f; }
  ~LooseFont() { *reinterpret_cast<Font **>(&style.font) = nullptr; }
  TextStyle &style;
};

TEST_F(TextMeasure, WidthsAndWhatFits) {
  LooseFont loose(style, font);
  EXPECT_NEAR(width(u"abc"), 0.3f, 1e-5f);
  style.spacing = 0.5f;  // between characters, not after the last
  EXPECT_NEAR(width(u"abc"), 0.3f + 2 * 0.05f, 1e-5f);
  style.spacingMode = 0;  // fixed cells of size x times spacing
  EXPECT_NEAR(width(u"abc"), 3 * 0.05f, 1e-5f);
  style.spacingMode = 1, style.spacing = 0;
  EXPECT_EQ(style.textPos(u"abcdef", 0.25f, false), 2);
  EXPECT_EQ(style.textPos(u"abcdef", 0.25f, true), 3);
  EXPECT_EQ(width(nullptr), 0);
  EXPECT_EQ(style.textWidth(u"abc", 0), 0);
}

TEST_F(TextMeasure, WrapModesSplitLines) {
  LooseFont loose(style, font);
  using L = std::vector<std::u16string>;
  struct Case {
    const Char *text;
    Flt width;
    Int wrap;
    L lines;
  } cases[] = {
      {u"one two", 0.5f, 1, L{u"one ", u"two"}},
      {u"abcdefgh ij", 0.3f, 1, L{u"abcdefgh", u"ij"}},  // the long word overflows
      {u"abcdefgh ij", 0.3f, 2, L{u"abc", u"def", u"gh ", u"ij"}},
      {u"ab cd", 0.4f, 2, L{u"ab ", u"cd"}},
      {u"ab cd", 0.4f, 3, L{u"ab c", u"d"}},  // spaces are no wrap points
      {u"abc", 0, 2, L{u"a", u"b", u"c"}},     // one character a line at least
      {u"ab\ncd", 5, 0, L{u"ab", u"cd"}},
      {u"abc def", 0.3f, 1, L{u"abc", u"def"}},  // the space at the wrap point goes
  };
  for (const Case &c : cases) EXPECT_EQ(split(c.text, c.width, c.wrap), c.lines) << std::string(c.text, c.text + 3);
  // In fixed cells the space at a wrap point begins the next line (where it is a wrap point
  // of its own).
  style.spacingMode = 0, style.spacing = 1;
  EXPECT_EQ(split(u"abc def", 0.3f, 1), (L{u"abc", u" ", u"def"}));
  Memc<TextSpan> spans;
  style.split(nullptr, 1, 1, spans);
  ASSERT_EQ(spans.count(), 1);
  EXPECT_EQ(spans[0].start, nullptr);
}

TEST_F(TextMeasure, CaretsAndPoints) {
  LooseFont loose(style, font);
  // The caret after a word cut at the line's end stands at the start of the next line.
  Vec2 p = style.textSize(u"abcdef", 3, 0.3f, 2);
  EXPECT_NEAR(p.x, 0, 1e-5f);
  EXPECT_NEAR(p.y, 0.1f, 1e-5f);
  p = style.textSize(u"ab\ncd", 2, 5, 0);  // at a line feed it stays on its line
  EXPECT_NEAR(p.x, 0.2f, 1e-5f);
  EXPECT_NEAR(p.y, 0, 1e-5f);
  Bool past;
  EXPECT_EQ(style.textIndex(u"abc def", 0.15f, 0.15f, false, 0.3f, 1, past), 5);
  EXPECT_FALSE(past);
  EXPECT_EQ(style.textIndex(u"abc def", 2, 0.05f, false, 0.3f, 1, past), 3);
  EXPECT_TRUE(past);
  EXPECT_EQ(style.textIndex(u"abc", 0, 5, false, 1, 1, past), 3);
  EXPECT_TRUE(past);
  EXPECT_EQ(style.textIndex(u"abc", 0, -1, false, 1, 1, past), 0);
}

TEST(TextCodes, ColoursShadowsAndWhatStaysText) {
  struct Run {
    const Char *source, *visible;
    Int at;  // a character of the visible text
    Byte colorMode;
    Color color;
    Byte shadow;
  } runs[] = {
      {u"[col=f00]red[/col] plain", u"red plain", 0, 1, Color(255, 0, 0, 255), 255},
      {u"[col=f00]red[/col] plain", u"red plain", 4, 3, Color(255, 255, 255, 255), 255},
      {u"[col=80ff0080]x", u"x", 0, 1, Color(128, 255, 0, 128), 255},
      {u"[col=12345]x", u"x", 0, 1, Color(255, 255, 255, 255), 255},
      {u"[shd=8]x", u"x", 0, 3, Color(255, 255, 255, 255), 136},
      {u"[shd=]x", u"x", 0, 3, Color(255, 255, 255, 255), 255},
      {u"[COLOR=00ff00]x", u"x", 0, 1, Color(0, 255, 0, 255), 255},
      {u"[color= 0f0]x", u"x", 0, 1, Color(0, 255, 0, 255), 255},
      {u"[b]x", u"[b]x", 0, 3, Color(255, 255, 255, 255), 255},
      {u"[nocode][col=f00]x[/nocode]", u"[col=f00]x", 0, 3, Color(255, 255, 255, 255), 255},
      {u"[col=f00]a[col=0f0]b[/col]c[/col]d", u"abcd", 1, 1, Color(0, 255, 0, 255), 255},
      {u"[col=f00]a[col=0f0]b[/col]c[/col]d", u"abcd", 2, 2, Color(255, 0, 0, 255), 255},
      {u"[col=f00]a[col=0f0]b[/col]c[/col]d", u"abcd", 3, 3, Color(255, 255, 255, 255), 255},
      {u"ab[col=ff0000", u"ab", 1, 3, Color(255, 255, 255, 255), 255},  // unterminated: the rest goes
  };
  for (const Run &r : runs) {
    String visible;
    Memc<TextCode> codes;
    ParseTextCodes(r.source, visible, codes);
    std::u16string what(r.source);
    EXPECT_EQ(std::u16string(visible()), std::u16string(r.visible)) << std::string(what.begin(), what.end());
    const TextCode *c = TextCodeAt(codes.data(), codes.count(), visible() + r.at);
    Byte mode = c ? c->colorMode : 3;
    Color color = c && c->colorMode != 3 ? c->color : Color(255, 255, 255, 255);
    Byte shadow = c && c->shadowMode != 3 ? c->shadow : 255;
    if (c && c->shadowMode == 1) shadow = c->shadow;
    EXPECT_EQ(mode == 0 ? 1 : mode, r.colorMode) << std::string(what.begin(), what.end());
    EXPECT_EQ(color, r.color) << std::string(what.begin(), what.end());
    EXPECT_EQ(c && c->shadowMode == 1 ? c->shadow : shadow, r.shadow) << std::string(what.begin(), what.end());
  }
}

TEST(TextStyleFiles, EveryVersionReadsItsBlock) {
  for (UInt v = 0; v <= 4; ++v) {
    StyleFixture sf;  // no font name: the style keeps none
    AssetBytes b = StyleFile(sf, v);
    File f(b.data(), Int(b.size()));
    TextStyle s;
    s.pixelAlign = 0;
    ASSERT_TRUE(s.load(f, nullptr)) << v;
    EXPECT_EQ(s.pixelAlign, 1);
    EXPECT_EQ(s.spacingMode, 1);
    EXPECT_EQ(s.shadow, 200);
    EXPECT_EQ(s.shade, v == 0 ? 230 : 100) << v;
    EXPECT_EQ(s.color, sf.color) << v;
    EXPECT_EQ(s.selectionColor, v == 4 ? sf.selection : Color(51, 153, 255, 64)) << v;
    EXPECT_EQ(s.align.x, 1.0f);
    EXPECT_EQ(s.size.y, 0.06f) << v;
    EXPECT_EQ(s.lineSpacing, 1.5f) << v;
    EXPECT_EQ(s.font.get(), nullptr);
  }
  AssetBytes b = StyleFile(StyleFixture(), 5);
  File f(b.data(), Int(b.size()));
  TextStyle s;
  s.size = Vec2(1, 1);
  EXPECT_FALSE(s.load(f, nullptr));
  EXPECT_EQ(s.size.x, 0.08f);  // reset
  AssetBytes cut = StyleFile(StyleFixture(), 4);
  cut.resize(20);
  File g(cut.data(), Int(cut.size()));
  EXPECT_FALSE(s.load(g, nullptr));
}

// Drawing on the null device.
class TextDrawing : public NullDrawing {
 protected:
  void SetUp() override {
    NullDrawing::SetUp();
    ASSERT_TRUE(LoadCellGlyphs(font, u"abcdefghijklmnopqrstuvwxyz .?"));
    style.size = Vec2(0.1f, 0.1f);
    style.spacing = 0;
    style.spacingMode = 1;
    style.pixelAlign = 0;
    style.align = Vec2(1, -1);
    Keyboard.caretHidden = true;
    MainApp.active = true;
  }
  void TearDown() override {
    MainApp.active = false;
    Keyboard.caretHidden = false;
    NullDrawing::TearDown();
  }
  Font font;
  TextStyle style;
};

TEST_F(TextDrawing, ASelectionOnALaterLineCoversItsStart) {
  LooseFont loose(style, font);
  TextEdit edit;
  edit.cursor = 2, edit.selection = 5;
  style.edit = &edit;
  style.drawLine(0, 0, u"abcdef", 6, nullptr, 0, 4);
  // The last batch is the selection: from the line's start to the pen after its first character.
  std::vector<Vec2> v = drawn<Vec2>(4);
  ASSERT_EQ(v.size(), 4u);
  Flt lo = 10, hi = -10;
  for (const Vec2 &p : v) lo = Min(lo, p.x), hi = Max(hi, p.x);
  const Flt pen = -1 * 0.01f;  // the left padding before the first glyph
  EXPECT_NEAR(lo, pen, 1e-4f);
  EXPECT_NEAR(hi, pen + 0.1f, 1e-4f);
}

TEST_F(TextDrawing, OnlyLinesThatMeetTheClipAreDrawn) {
  LooseFont loose(style, font);
  std::u16string text;
  for (Int i = 0; i < 1000; ++i) text += u"ab\n";
  Memc<TextSpan> spans;
  style.split(text.c_str(), 10, 0, spans);
  ASSERT_EQ(spans.count(), 1001);
  Rect area(-1, -100, 1, 0.5f);
  Rect clip(-1, 0.2f, 1, 0.5f);  // three line pitches under the top
  D.clip(&clip);
  Int first, last;
  ASSERT_TRUE(style.visibleLines(area, spans.count(), first, last));
  null->resetCalls();
  style.drawLines(area, spans.data(), spans.count());
  D.clip(nullptr);
  // Line 0's glyph area (with the padding) runs from 0.51 down to 0.39: lines 0 to 2 meet the
  // clip, line 3 lies below it.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2);
  EXPECT_EQ(null->calls("drawIndexed"), 3);
  // Scrolled down by ten pitches the same three lines further on are drawn.
  area = Rect(-1, -99, 1, 1.5f);
  D.clip(&clip);
  ASSERT_TRUE(style.visibleLines(area, spans.count(), first, last));
  D.clip(nullptr);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 12);
}

// A display of no pixels makes every snapped position NaN; no line meets such a clip, so
// nothing is drawn and no line index comes from a NaN.
TEST_F(TextDrawing, AClipOfNoNumberShowsNoLine) {
  LooseFont loose(style, font);
  Memc<TextSpan> spans;
  style.split(u"ab\nab\nab", 10, 0, spans);
  ASSERT_EQ(spans.count(), 3);
  const Flt nan = std::numeric_limits<Flt>::quiet_NaN();
  Rect area(-1, -1, 1, 0.5f), clip(nan, nan, nan, nan);
  D.clip(&clip);
  Int first = 7, last = 7;
  EXPECT_FALSE(style.visibleLines(area, spans.count(), first, last));
  null->resetCalls();
  style.drawLines(area, spans.data(), spans.count());
  D.clip(nullptr);
  EXPECT_EQ(null->calls("drawIndexed"), 0);
}

TEST_F(TextDrawing, GlyphsDrawInOneBatchPerTexture) {
  LooseFont loose(style, font);
  null->resetCalls();
  style.drawText(0, 0, u"ab c");
  EXPECT_EQ(null->calls("drawIndexed"), 1);
  EXPECT_EQ(null->lastDraw().count, 3 * 6);  // the space draws nothing
  Int before = Display::device->stats().placeholderDraws;
  style.drawText(0, 0, u"abc");
  EXPECT_EQ(Display::device->stats().placeholderDraws, before);
}

TEST_F(TextDrawing, AGlyphPastTheImagesDrawsNothing) {
  Glyph *b = nullptr;
  for (Glyph &g : font.glyphs)
    if (g.character == u'b') b = &g;
  ASSERT_NE(b, nullptr);
  b->image = Byte(font.imageCount + 2);
  LooseFont loose(style, font);
  null->resetCalls();
  style.drawText(0, 0, u"abc");
  EXPECT_EQ(null->calls("drawIndexed"), 1);
  EXPECT_EQ(null->lastDraw().count, 2 * 6);  // "a" and "c" only
}

TEST_F(TextDrawing, SubPixelFontsBlendWithTheTextColour) {
  font.subPixel = 1;
  LooseFont loose(style, font);
  Byte was = D.alpha(1);
  style.drawText(0, 0, u"ab");
  EXPECT_EQ(null->lastDraw().blend, BlendStates[14]);
  EXPECT_EQ(D.blend, 1);  // given back
  font.subPixel = 0;
  style.drawText(0, 0, u"ab");
  EXPECT_EQ(null->lastDraw().blend, BlendStates[1]);
  D.alpha(was);
}
TEST_F(TextDrawing, EightBitTextsDrawAsTheirWideForms) {
  // "é" is 0xE9 in the 8-bit code page; the selection shows the pen positions as well.
  Font f;
  ASSERT_TRUE(LoadCellGlyphs(f, u"abc \u00E9"));
  LooseFont loose(style, f);
  TextEdit edit;
  edit.cursor = 1, edit.selection = 3;
  style.edit = &edit;
  style.align = Vec2(0, 0);
  // The positions and texture places of every vertex drawn, in order.
  auto drawLine = [&](auto text, Int count) {
    null->resetCalls();
    style.drawLine(0.1f, 0.2f, text, count);
    Batcher.end();
    std::vector<Flt> out;
    for (const auto &d : null->draws()) {
      if (d.indexed) {
        for (Int i = 0; i < d.count / 6 * 4; ++i) {
          Vtx2DFont v = vertex<Vtx2DFont>(d.baseVertex + i);
          out.insert(out.end(), {v.pos.x, v.pos.y, v.tex.x, v.tex.y});
        }
      } else {
        for (Int i = 0; i < d.count; ++i) {
          Vec2 v = vertex<Vec2>(d.baseVertex + d.start + i);
          out.insert(out.end(), {v.x, v.y});
        }
      }
    }
    return out;
  };
  const struct {
    const char *eight;
    const Char *wide;
    Int count;
  } cases[] = {{"ab\xE9" "c", u"ab\u00E9c", -1}, {"a b", u"a b", -1}, {"abcab", u"abcab", 3}};
  for (const auto &k : cases) {
    SCOPED_TRACE(k.eight);
    std::vector<Flt> wide = drawLine(k.wide, k.count);
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(drawLine(k.eight, k.count), wide);
  }
  // Without its glyph in the 8-bit table a character draws nothing.
  style.edit = nullptr;
  null->resetCalls();
  style.drawText(0, 0, "\xE8");
  EXPECT_EQ(null->calls("drawIndexed"), 0);
}
}  // namespace
}  // namespace Ko::Test
