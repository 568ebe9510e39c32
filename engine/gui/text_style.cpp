/*
 * Text styles: loading them from "TXDS" files, measuring and wrapping text, parsing bracketed
 * colour and shadow codes, and drawing lines with their caret and selection. Measuring and drawing
 * both take the font from usedFont, which falls back to the default skin, and both count spacing
 * in the same way, so wrapping agrees with what appears. drawWrapped splits the text into spans,
 * drawLines keeps those within the clip, and drawChars emits the glyphs. Codes are matched to
 * characters by address, so the string that is drawn must be the very one the codes were parsed
 * into.
 */
#include "engine/gui/text_style.h"

#include <cmath>
#include <cstring>

#include "engine/app/application.h"
#include "engine/app/keyboard.h"
#include "engine/core/chars.h"
#include "engine/core/path.h"
#include "engine/core/text.h"
#include "engine/graphics/display.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_skin.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
// The list drawWrapped splits into; text drawing is not reentrant.
Memc<TextSpan> SharedSpans;

const GuiSkin *Skin() { return GUI.defaultSkin.get(); }

Bool Combining(Char c) { return (CharFlags(c) & CHARF_COMBINING) != 0; }
// Returns i itself when no combining mark stands there, so callers pass the index after a base
// character to step over its marks.
Int NextBase(const Char *text, Int i) {
  while (text[i] && Combining(text[i])) ++i;
  return i;
}
Int TextLength(const Char *text) {
  Int n = 0;
  if (text)
    while (text[n]) ++n;
  return n;
}
UInt PackColor(const Color &c) { return UInt(c.r) | UInt(c.g) << 8 | UInt(c.b) << 16 | UInt(c.a) << 24; }
}  // namespace

// Styles ------------------------------------------------------------------------------------------
void TextStyle::copyParams(const TextStyle &src) {
  // Everything except the font is copied here. The edit pointer is copied as it is, so both styles
  // then refer to the same edit state.
  spacingMode = src.spacingMode;
  pixelAlign = src.pixelAlign;
  shadow = src.shadow;
  shade = src.shade;
  color = src.color;
  selectionColor = src.selectionColor;
  align = src.align;
  size = src.size;
  spacing = src.spacing;
  lineSpacing = src.lineSpacing;
  edit = src.edit;
}

TextStyle &TextStyle::operator=(const TextStyle &src) {
  if (this == &src) return *this;
  copyParams(src);
  font.set(src.font.get());
  return *this;
}

TextStyle::TextStyle() { reset(0); }

TextStyle &TextStyle::reset(Int variant) {
  const GuiSkin *skin = Skin();
  const TextStyle *from = nullptr;
  // Variant 1 prefers the style in the skin's text section and falls back to the skin's general
  // one when that is not set.
  if (skin) from = variant == 1 && skin->text.textStyle ? skin->text.textStyle.get() : skin->textStyle.get();
  // The skin's own style can be the one being reset; copying it onto itself would change nothing,
  // so it takes the built-in values below.
  if (from && from != this) return *this = *from;
  static const struct Defaults {
    Byte spacingMode = 2, pixelAlign = 1, shadow = 255, shade = 230;
  } d;
  spacingMode = d.spacingMode, pixelAlign = d.pixelAlign, shadow = d.shadow, shade = d.shade;
  color = Color(255, 255, 255, 255);
  selectionColor = Color(51, 153, 255, 64);
  align = Vec2(0, 0);
  size = Vec2(0.08f, 0.08f);
  spacing = 0.06f;
  lineSpacing = 1;
  edit = nullptr;
  font.clear();
  return *this;
}

Bool TextStyle::load(const String &path) {
  File f;
  if (!f.read(path)) {
    reset(0);
    return false;
  }
  return load(f, PathFolder(path)());
}

Bool TextStyle::load(File &f, const Char *folder) {
  // Neither value is stored in the file, so a loaded style does not keep what it had before.
  pixelAlign = 1;
  edit = nullptr;
  Byte magic[4] = {};
  f.get(magic, 4);
  UInt version = 0;
  f.getUInt(version);
  // Every failed read ends in a full reset, so a style never stays half loaded.
  auto fail = [&] {
    reset(0);
    return false;
  };
  if (!f.ok || std::memcmp(magic, "TXDS", 4) != 0 || version > 4) return fail();
  Byte b[35] = {};
  // The colour at bytes 3 to 6 and six floats make 31 bytes in version 3; version 4 adds a
  // four-byte selection colour, making 35.
  const Int block = version <= 2 ? 32 : version == 3 ? 31 : 35;
  if (!f.get(b, block)) return fail();
  auto flt = [&](Int at) {
    // The newer layouts place floats at odd offsets such as 7 and 11, so they are copied bytewise
    // instead of being read through a pointer.
    Flt v;
    std::memcpy(&v, b + at, 4);
    return v;
  };
  spacingMode = b[0];
  shadow = b[1];
  if (version <= 2) {
    shade = version == 0 ? 230 : b[2];
    // Versions 0 and 1 store blue first, so red is taken from byte 6 and blue from byte 4.
    color = version <= 1 ? Color(b[6], b[5], b[4], b[7]) : Color(b[4], b[5], b[6], b[7]);
    align = Vec2(flt(8), flt(12));
    size = Vec2(flt(16), flt(20));
    spacing = flt(24);
    lineSpacing = flt(28);
  } else {
    shade = b[2];
    color = Color(b[3], b[4], b[5], b[6]);
    Int at = 7;
    if (version == 4) {
      selectionColor = Color(b[7], b[8], b[9], b[10]);
      at = 11;
    }
    align = Vec2(flt(at), flt(at + 4));
    size = Vec2(flt(at + 8), flt(at + 12));
    spacing = flt(at + 16);
    lineSpacing = flt(at + 20);
  }
  if (version <= 3) selectionColor = Color(51, 153, 255, 64);
  // The way the font's name is stored depends on the version, and reading it the wrong way would
  // misplace the end of the string.
  String name = version == 0 ? String(f.getStr8Z()()) : version <= 3 ? f.getStr32() : f.getNameTagged();
  if (!f.ok) return fail();
  // A file without a font name leaves font empty, which makes usedFont take the skin's font.
  if (name.length())
    font.set(name(), folder);
  else
    font.clear();
  return f.ok;
}

Font *TextStyle::usedFont() const {
  if (font) return font.get();
  const GuiSkin *skin = Skin();
  return skin ? skin->font.get() : nullptr;
}

// Measuring ---------------------------------------------------------------------------------------
namespace {
// Spacing is added between characters when spacingMode is set, and once per character when it is
// 0. With size.x 0.08, spacing 0.06, a font height of 32, five characters and 80 pixels, a spaced
// line measures 0.0048 * 4 + 0.0025 * 80 = 0.2192. A negative limit means the whole text, and a
// missing font measures 0.
template <typename C> Flt Width(const TextStyle &s, const C *text, Int limit) {
  if (!text || !*text || !limit) return 0;
  const Font *f = s.usedFont();
  if (!f || !f->height) return 0;
  Int count = 0;
  Int pixels = f->textWidth(text, limit, s.spacingMode, count);
  Int cells = s.spacingMode ? (count > 0 ? count - 1 : 0) : count;
  return s.size.x * s.spacing * cells + s.size.x / f->height * pixels;
}
}  // namespace

Flt TextStyle::textWidth(const Char *text, Int limit) const { return Width(*this, text, limit); }
Flt TextStyle::textWidth(const Char8 *text, Int limit) const { return Width(*this, text, limit); }

// Returns the index reached after covering width, stepping from base to base so a mark is never
// parted from its character. With round, a character counts once more than half of it is covered:
// for characters 0.05 wide without spacing, a width of 0.13 gives 2, or 3 when rounded.
Int TextStyle::textPos(const Char *text, Flt width, Bool round) const {
  const Font *f = usedFont();
  if (!text || !*text || !f || !f->height) return 0;
  const Flt sx = size.x / f->height, cell = size.x * spacing;
  Int i = 0;
  if (spacingMode) {
    while (text[i]) {
      Int n = NextBase(text, i + 1);
      // The advance depends on the following base character, so the pair is looked up past any
      // marks.
      Flt g = sx * f->pairWidth(text[i], text[n], spacingMode);
      if (width <= (round ? g / 2 : g)) break;
      i = n;
      width -= g + cell;
    }
    return i;
  }
  Long k;
  // Cells without width can never fill a line, so the count is set high enough to reach the end of
  // the text.
  if (cell <= 0) k = 0x7FFFFFFF;
  else k = Long(round ? std::floor(width / cell + 0.5f) : std::trunc(width / cell));
  while (k-- > 0 && text[i]) i = NextBase(text, i + 1);
  return i;
}

Int TextWrapPoint(const Char *text, Int wrap, Int fit) {
  // At least one character is taken, so a width too narrow for any still moves split forward.
  const Int i = fit > 1 ? fit : 1;
  Int space = -1;
  // The character just past the fitting ones is examined too, because a space or newline there
  // ends the line without needing room.
  for (Int j = 0; j <= i; ++j) {
    Char c = text[j];
    if (!c || c == u'\n') return j;
    if (c == u' ' && wrap != 3) space = j;
  }
  // The space stays with the line it ends: "ab cd" with four fitting breaks after 3 characters.
  // With two fitting, the space sits right at the limit and is left to the caller.
  if (space >= 0) return space < i ? space + 1 : i;
  // Mode 1 keeps a word whole even if it overflows the width, mode 2 cuts it at the limit, and
  // mode 3 never looked for spaces.
  if (wrap == 1) {
    Int j = i;
    while (text[j] && text[j] != u' ' && text[j] != u'\n') ++j;
    return j;
  }
  return i;
}

// Spans point into text, so text has to stay in place while they are used. There is at least one
// span even for null or empty text, and a trailing newline yields a last empty line.
void TextStyle::split(const Char *text, Flt width, Int wrap, Memc<TextSpan> &spans) const {
  spans.clear();
  if (!text) {
    spans.add(TextSpan{});
    return;
  }
  if (wrap < 1 || wrap > 3) {
    Int start = 0;
    for (Int i = 0; text[i]; ++i)
      if (text[i] == u'\n') {
        spans.add(TextSpan{text + start, i - start, start});
        start = i + 1;
      }
    // A length of -1 means up to the terminator, which saves counting the last line here.
    spans.add(TextSpan{text + start, -1, start});
    return;
  }
  Int rest = 0;
  for (;;) {
    // textPos does not count a character that ends exactly at the width, so a tiny surplus lets a
    // line that fits precisely keep its last character.
    Int fit = textPos(text + rest, width + 1.0f / 32768, false);
    Int len = TextWrapPoint(text + rest, wrap, fit);
    spans.add(TextSpan{text + rest, len, rest});
    rest += len;
    if (!text[rest]) break;
    // The character that caused the break is dropped once, so the next line does not begin with
    // it; with spacingMode 0 a space keeps its cell and is not skipped.
    if (text[rest] == u'\n' || (spacingMode && text[rest] == u' ')) ++rest;
  }
}

Int TextStyle::lineCount(const Char *text, Flt width, Int wrap, Flt *maxWidth) const {
  Memc<TextSpan> spans;
  split(text, width, wrap, spans);
  if (maxWidth) {
    *maxWidth = 0;
    for (const TextSpan &s : spans) {
      Flt w = textWidth(s.start, s.length);
      if (w > *maxWidth) *maxWidth = w;
    }
  }
  return spans.count();
}

// Gives the offset of a character index from the start of the text: the width before it on its
// line, and the height of the lines above.
Vec2 TextStyle::textSize(const Char *text, Int index, Flt width, Int wrap) const {
  if (!text || index <= 0) return Vec2(0, 0);
  Memc<TextSpan> spans;
  split(text, width, wrap, spans);
  for (Int n = 0; n < spans.count(); ++n) {
    const TextSpan &s = spans[n];
    Int len = s.length < 0 ? TextLength(s.start) : s.length;
    Bool lf = s.start[len] == u'\n';
    Bool last = n == spans.count() - 1;
    // A newline belongs to the line it ends: in "ab\ncd" index 2 falls at the end of the first
    // line and index 3 starts the second. The last line takes whatever index remains.
    if (s.offset + len - 1 >= index || (lf && s.offset + len >= index) || last)
      return Vec2(textWidth(s.start, index - s.offset), lineHeight() * n);
  }
  return Vec2(0, 0);
}

// The reverse of textSize, with y measured downwards. past is set when the point lies beyond a
// line's last character or below the last line.
Int TextStyle::textIndex(const Char *text, Flt x, Flt y, Bool round, Flt width, Int wrap, Bool &past) const {
  past = false;
  Flt lh = lineHeight();
  if (!text || y < 0 || lh <= 0) return 0;
  Flt line = std::trunc(y / lh);
  Memc<TextSpan> spans;
  split(text, width, wrap, spans);
  // The comparison is made in floating point, so a very large y is ruled out before it is
  // converted to an integer.
  if (line < spans.count()) {
    const TextSpan &s = spans[Int(line)];
    Int len = s.length < 0 ? TextLength(s.start) : s.length;
    Int h = textPos(s.start, x, round);
    if (h < len) return s.offset + h;
    past = true;
    return s.offset + len;
  }
  past = true;
  return TextLength(text);
}

// Repeats the vertical part of the pen position in drawChars, before pixel snapping, so the two
// formulas have to change together.
Flt TextStyle::textTop(Flt y) const {
  const Font *f = usedFont();
  if (!f || !f->height) return y;
  return y + size.y / f->height * f->paddingTop + (align.y * 0.5f + 0.5f) * size.y;
}

// Codes -------------------------------------------------------------------------------------------
namespace {
Bool Prefix(const Char *text, const Char8 *prefix) { return TextStartsWith(text, prefix, false); }

const Char *ValueStart(const Char *text) {
  while (*text && *text != u'=') ++text;
  if (*text) ++text;
  while (*text && (CharFlags(*text) & CHARF_SPACE)) ++text;
  return text;
}

// Stops at the first character that is not a hex digit; with at most eight digits the value fits
// in 32 bits.
Int ReadHex(const Char *text, Int max, UInt &value) {
  Int n = 0;
  value = 0;
  while (n < max && HexValue(text[n]) >= 0) value = value << 4 | UInt(HexValue(text[n++]));
  return n;
}
}  // namespace

// Copies source to visible without its codes and records what each code puts in force. Open
// colours and shadows are kept on stacks, so a closing code returns to the enclosing one.
void ParseTextCodes(const Char *source, String &visible, Memc<TextCode> &codes) {
  visible.clear();
  codes.clear();
  Memc<Color> colors;
  Memc<Byte> shadows;
  Memc<Int> positions;
  Bool enabled = true;
  auto add = [&]() -> TextCode & {
    TextCode &c = codes.New();
    if (codes.count() > 1) {
      // A record starts from the one before it, so a colour code also carries the current shadow
      // and one record describes the whole state. Modes other than 3 are cleared to 0 to show that
      // this record did not change them.
      c = codes[codes.count() - 2];
      if (c.shadowMode != 3) c.shadowMode = 0;
      if (c.colorMode != 3) c.colorMode = 0;
      if (c.nocodeMode != 3) c.nocodeMode = 0;
    } else {
      c = TextCode();
      c.nocodeMode = 3;
    }
    // Kept as an index, because visible may move in memory while it grows; addresses are filled in
    // at the end.
    positions.add(visible.length());
    return c;
  };
  if (source)
    for (Int i = 0; source[i];) {
      if (source[i] != u'[') {
        visible += source[i++];
        continue;
      }
      const Char *t = source + i + 1;
      Bool code = true;
      if (enabled && (Prefix(t, "col=") || Prefix(t, "color="))) {
        UInt v;
        Int n = ReadHex(ValueStart(t), 8, v);
        Color c(255, 255, 255, 255);
        // Short forms repeat each digit, which is a multiplication by 17: "f80" gives 255, 136, 0.
        // Eight digits end with alpha, and any other digit count leaves white.
        if (n == 3) c = Color(Byte((v >> 8 & 15) * 17), Byte((v >> 4 & 15) * 17), Byte((v & 15) * 17), 255);
        else if (n == 4)
          c = Color(Byte((v >> 12 & 15) * 17), Byte((v >> 8 & 15) * 17), Byte((v >> 4 & 15) * 17), Byte((v & 15) * 17));
        else if (n == 6) c = Color(Byte(v >> 16), Byte(v >> 8), Byte(v), 255);
        else if (n == 8) c = Color(Byte(v >> 24), Byte(v >> 16), Byte(v >> 8), Byte(v));
        TextCode &r = add();
        r.colorMode = 1;
        r.color = c;
        colors.add(c);
      } else if (enabled && (Prefix(t, "shd=") || Prefix(t, "shadow="))) {
        UInt v;
        Int n = ReadHex(ValueStart(t), 2, v);
        Byte s = n == 1 ? Byte(v * 17) : n == 2 ? Byte(v) : 255;
        TextCode &r = add();
        r.shadowMode = 1;
        r.shadow = s;
        shadows.add(s);
      } else if (enabled && Prefix(t, "/col")) {
        TextCode &r = add();
        // The innermost colour is removed first; if another is still open it returns as mode 2,
        // otherwise mode 3 hands the choice back to the style. A closing code without an opening
        // one also ends in mode 3.
        if (colors.count()) colors.removeLast();
        if (colors.count()) r.colorMode = 2, r.color = colors.last();
        else r.colorMode = 3, r.color = Color(255, 255, 255, 255);
      } else if (enabled && Prefix(t, "/sh")) {
        TextCode &r = add();
        if (shadows.count()) shadows.removeLast();
        if (shadows.count()) r.shadowMode = 2, r.shadow = shadows.last();
        else r.shadowMode = 3, r.shadow = 255;
      } else if (Prefix(t, "/nocode")) {
        enabled = true;
        add().nocodeMode = 3;
      } else if (Prefix(t, "nocode")) {
        enabled = false;
        add().nocodeMode = 1;
      } else {
        code = false;
      }
      // A bracket that starts no known code is ordinary text, and parsing goes on right after it.
      if (!code) {
        visible += u'[';
        ++i;
        continue;
      }
      Int close = i + 1;
      while (source[close] && source[close] != u']') ++close;
      // A code that is never closed swallows the rest of the text, though its record has already
      // been added.
      if (!source[close]) break;
      i = close + 1;
    }
  // visible no longer changes, so its characters now have lasting addresses; any later change to
  // it would make every position invalid.
  const Char *base = visible();
  for (Int k = 0; k < codes.count(); ++k) codes[k].position = base + positions[k];
}

// Finds the record in force at a character by binary search, which needs positions in ascending
// order. Among several records at the same address it returns the first, and drawChars applies the
// others as it starts.
const TextCode *TextCodeAt(const TextCode *codes, Int count, const Char *at) {
  if (!codes || count <= 0) return nullptr;
  Int lo = 0, hi = count;  // the first record at or after `at`
  while (lo < hi) {
    Int mid = (lo + hi) / 2;
    if (codes[mid].position < at) lo = mid + 1;
    else hi = mid;
  }
  if (lo < count && codes[lo].position == at) return &codes[lo];
  return lo > 0 ? &codes[lo - 1] : nullptr;
}

CodedText &CodedText::set(const Char *source) {
  ParseTextCodes(source, text, codes);
  return *this;
}

// Draws the stored string itself, since the codes hold addresses inside it; an equal copy would
// not match them.
void CodedText::draw(const TextStyle &style, const Rect &rect, Int wrap) const {
  style.drawWrapped(rect, text(), wrap, codes.data(), codes.count());
}

// Drawing -----------------------------------------------------------------------------------------
void TextStyle::setColors(const TextCode *code) const {
  // Glyphs already queued must go out with the old colour and shader values before these change.
  Batcher.flush();
  const Color c = code && code->colorMode != 3 ? code->color : color;
  Batcher.color(c);
  const Font *f = usedFont();
  MainShaderClass &m = MainShaders;
  // Subpixel fonts receive the text colour through the blend factor, and no shadow value is set
  // for them.
  if (f && f->subPixel) {
    Byte top = Max(c.r, Max(c.g, c.b));
    // The brightest channel sets the value, which levels off at 128: 64 gives 0.5, while 128 and
    // 200 both give 1.
    m.FontLum->set(Min(Int(top), 128) / 128.0f);
    D.alphaFactor(PackColor(c));
  } else {
    Byte s = code && code->shadowMode != 3 ? code->shadow : shadow;
    m.FontShadow->set(s / 255.0f);
    m.FontLum->set(Min(Int(Max(c.r, Max(c.g, c.b))), 128) / 128.0f);
  }
}

namespace {
// What a line's drawing needs of a character of either width.
const Glyph *GlyphOf(const Font &f, Char c) { return f.glyph(c); }
const Glyph *GlyphOf(const Font &f, Char8 c) { return f.glyph8(c); }
Char WideOf(Char c) { return c; }
Char WideOf(Char8 c) { return CharToWide(c); }
Int PairOf(const Font &f, Char c, Char next, Int mode) { return f.pairWidth(c, next, mode); }
Int PairOf(const Font &f, Char8 c, Char8 next, Int mode) { return f.pairWidth8(c, next, mode); }
// Codes name the characters they take effect at by address, in texts of either width.
template <typename C> const Char *CodeAddress(const C *at) { return reinterpret_cast<const Char *>(at); }
}  // namespace

void TextStyle::drawLine(Flt x, Flt y, const Char *text, Int count, const TextCode *codes, Int codeCount,
                         Int offset) const {
  drawChars(x, y, text, count, codes, codeCount, offset);
}

void TextStyle::drawLine(Flt x, Flt y, const Char8 *text, Int count, const TextCode *codes, Int codeCount,
                         Int offset) const {
  drawChars(x, y, text, count, codes, codeCount, offset);
}

// Draws one line in three steps: glyphs with their marks, then the selection bar, then the caret.
// The glyph loop notes the pen position at the caret and at both ends of the selection, so the
// later steps need no measuring of their own.
template <typename C>
void TextStyle::drawChars(Flt x, Flt y, const C *text, Int count, const TextCode *codes, Int codeCount,
                          Int offset) const {
  Int cursor = -1, selection = -1;
  Bool hasCursor = false, hasSelection = false;
  if (edit && MainApp.active) {
    // Edit positions count from the start of the whole text; subtracting offset makes them
    // relative to this line, where a negative value lies on an earlier one.
    if (edit->cursor >= 0) hasCursor = true, cursor = edit->cursor - offset;
    if (edit->selection >= 0) hasSelection = true, selection = edit->selection - offset;
  }
  const Bool empty = !text || !*text || count == 0;
  if (empty && !hasCursor && !hasSelection) return;
  const Font *f = usedFont();
  // Nothing to draw on before the display exists (its shaders are made with it).
  if (!f || !f->height || !D.created()) return;
  // Gives a null text a terminator to read, as the caret step looks at text[drawn] even when
  // nothing was drawn.
  static const C none[1] = {};
  if (!text) text = none;

  const Flt sx = size.x / f->height, sy = size.y / f->height, cell = size.x * spacing;
  // align.x 1 starts the text at x, 0 centres it there and -1 ends it there, so only the first can
  // do without the width.
  Flt w = align.x == 1 ? 0 : textWidth(text, count);
  Vec2 pen(x + w * (align.x * 0.5f - 0.5f) - f->paddingLeft * sx + (spacingMode ? 0 : cell / 2),
           y + f->paddingTop * sy + (align.y + 1) * 0.5f * size.y);
  if (pixelAlign) pen = D.snap(pen);
  const Flt x0 = pen.x;

  Byte previousBlend = D.blend;
  const Bool frame = RendererInsideFrame();
  MainShaderClass &m = MainShaders;
  Int drawn = 0;
  Flt caretX = 0, loX = x0, hiX = x0;
  Bool caretReached = false;
  C under = 0;
  // With only one of the two set, lo is -1 or lower; the selection step therefore checks both
  // flags before using these.
  const Int lo = Min(cursor, selection), hi = Max(cursor, selection);
  if (!empty) {
    Batcher.end();
    const Int lin = D.linearColorsOn ? 1 : 0;
    if (f->subPixel) {
      previousBlend = D.alpha(frame ? 15 : 14);
      Batcher.shader(m.FontSP[0][lin]);
    } else {
      if (frame) D.alpha(2);
      Batcher.shader(m.Font[0][lin]);
    }
    Batcher.setType(VI_2D_FONT, VI_QUAD_IND);
    Batcher.image(nullptr);
    Byte top = Max(color.r, Max(color.g, color.b));
    Vec2 px = ScreenToPixelSize(size);
    Flt p = Min(px.x, px.y);
    // Small text gets more contrast, scaled by its brightness: white at 8 pixels gives (sqrt(32 /
    // 8) - 1) * 255 / 255 + 1 = 2, while black text or text of 32 pixels and more stays at 1.
    Flt contrast = top == 0 || p >= 32 ? 1 : (Max(std::sqrt(32 / Max(p, 1e-6f)), 1.0f) - 1) * top / 255 + 1;
    m.FontContrast->set(contrast);
    m.FontShade->set(ColorTable()[shade]);
    // A line may begin inside a coloured stretch, so the record in force at its first character is
    // applied before the loop walks through the following ones.
    const TextCode *current = TextCodeAt(codes, codeCount, CodeAddress(text));
    setColors(current);
    Int nextCode = current ? Int(current - codes) + 1 : 0;

    for (Int i = 0; (count < 0 || i < count) && text[i];) {
      const C c = text[i];
      while (nextCode < codeCount && codes[nextCode].position <= CodeAddress(text + i)) setColors(&codes[nextCode++]);
      const Glyph *g = GlyphOf(*f, c);
      Flt qx = pen.x;
      if (c != u' ' && g) {
        // With spacingMode 0 the pen stands in the middle of a cell, so the glyph moves back by
        // half its advance.
        if (!spacingMode) qx -= g->advance * sx / 2;
        if (pixelAlign) qx = D.snapX(qx);
        if (Image *img = f->imageOf(*g)) {
          Flt qy = pen.y - g->top * sy;
          Batcher.imageFlush(img, m.Img);
          Batcher.addGlyph(Rect(qx, qy - g->drawHeight * sy, qx + g->drawWidth * sx, qy),
                           Rect(g->tex[0], g->tex[1], g->tex[2], g->tex[3]));
        }
      }
      // The caret stands before this character, which is remembered because a block caret takes
      // its width.
      if (i == cursor) caretX = pen.x, caretReached = true, under = c;
      if (i == lo) loX = pen.x;
      if (i == hi) hiX = pen.x;
      Int j = i + 1;
      // Marks are centred on the base glyph. Those above are stacked: the first is raised by the
      // font's bottom padding, and each one lifts the next by its own height.
      Vec2 mark(qx + (g ? g->advance : 0) * sx / 2, pen.y);
      Bool raised = false;
      for (; (count < 0 || j < count) && text[j] && Combining(WideOf(text[j])); ++j) {
        const Glyph *mg = GlyphOf(*f, text[j]);
        Image *img = mg ? f->imageOf(*mg) : nullptr;
        if (!img) continue;
        Bool above = (CharFlags(WideOf(text[j])) & CHARF_COMBINING_ABOVE) != 0;
        if (above && !raised) mark.y += f->paddingBottom * sy, raised = true;
        Flt mx = mark.x - mg->advance * sx / 2;
        if (pixelAlign) mx = D.snapX(mx);
        Flt my = mark.y - mg->top * sy;
        Batcher.imageFlush(img, m.Img);
        Batcher.addGlyph(Rect(mx, my - mg->drawHeight * sy, mx + mg->drawWidth * sx, my),
                         Rect(mg->tex[0], mg->tex[1], mg->tex[2], mg->tex[3]));
        if (above) mark.y += mg->drawHeight * sy;
      }
      // text[j] is the next base character, so marks add nothing to the pen's advance.
      pen.x += PairOf(*f, c, text[j], spacingMode) * sx + cell;
      i = j;
      drawn = i;
    }
    Batcher.end();
    if (f->subPixel) D.alpha(previousBlend);
  }

  const Flt lh = lineHeight();
  // The selection meets this line if it ends at or after the start and begins before the end. In a
  // line of five characters, -3 to 2 runs from the line's start to the third character.
  if (hasCursor && hasSelection && hi >= 0 && lo < drawn) {
    Flt left = lo <= 0 ? x0 : loX, right = hi >= drawn ? pen.x : hiX;
    // Pen positions are cell centres when spacingMode is 0, so both edges move back to the cell
    // boundary.
    if (!spacingMode) left -= cell / 2, right -= cell / 2;
    Flt bottom = D.snapY(pen.y - lh) + (lh - size.y) / 2, top = pen.y + (lh - size.y) / 2;
    Rect(left, bottom, right, top).draw(selectionColor);
  }
  if (hasCursor && !Keyboard.caretHidden) {
    C next = text[drawn];
    // The position after the last character counts as this line's only when the text ends there or
    // a newline or skipped space follows. At any other wrap the same index opens the next line,
    // and the caret would otherwise appear twice.
    if (!caretReached && cursor == drawn && (!next || next == u'\n' || (spacingMode && next == u' ')))
      caretX = pen.x, caretReached = true, under = 0;
    if (caretReached) {
      if (!spacingMode) caretX -= cell / 2;
      Rect r;
      if (edit->overwrite) {
        const Glyph *ug = under ? GlyphOf(*f, under) : nullptr;
        Flt bw = !spacingMode ? cell : under ? sx * (ug ? ug->advance : 0) : size.y * 0.5f;
        // A block caret is widened evenly to at least a fifth of the text height: with size.y 0.1
        // and a character 0.01 wide, 0.005 is added on each side.
        Flt grow = Max((0.2f * size.y - bw) / 2, 0.0f);
        r = Rect(caretX - grow, pen.y - size.y, caretX + bw + grow, pen.y);
      } else {
        r = Rect(caretX - size.y / 22, pen.y - size.y, caretX + size.y / 22, pen.y);
      }
      Byte was = D.alpha(13);
      r.draw(Color(255, 255, 255, 255));
      D.alpha(was);
    }
  }
}

// Narrows n lines to those that can meet the clip rectangle, and returns false when none do or no
// font is available. Without clipping the full range is kept.
Bool TextStyle::visibleLines(const Rect &rect, Int n, Int &first, Int &last) const {
  first = 0, last = n - 1;
  const Font *f = usedFont();
  if (!f || !f->height || n <= 0) return false;
  Flt lh = lineHeight();
  Flt b = rect.min.y + (n - 1) * lh;
  Flt y0 = b + (0.5f - align.y * 0.5f) * (rect.max.y - b);
  if (pixelAlign) y0 = D.snapY(y0);
  if (!D.clipOn || lh <= 0) return true;
  Flt sy = size.y / f->height;
  Flt t = y0 + (align.y + 1) * 0.5f * size.y;
  Flt top = t + f->paddingTop * sy, bottom = t - size.y - f->paddingBottom * sy;
  // Line i lies i * lh below the first. If the first line's top is at 0.95, the clip's at 0.7 and
  // lh is 0.1, the result is floor(2.5) = 2, the line crossing the clip's upper edge.
  Flt a = std::floor((top - D.clipRect.max.y) / lh), z = std::ceil((bottom - D.clipRect.min.y) / lh);
  // A display without pixels maps every position to NaN, which no line meets.
  if (!std::isfinite(a) || !std::isfinite(z)) return false;
  // Limits are applied before the conversion to Int, so distant clip positions cannot overflow; n
  // or -1 as a result makes the range empty.
  first = a < 0 ? 0 : a > n ? n : Int(a);
  last = z > n - 1 ? n - 1 : z < -1 ? -1 : Int(z);
  return first <= last;
}

void TextStyle::drawLines(const Rect &rect, const TextSpan *spans, Int n, const TextCode *codes, Int codeCount) const {
  Int first, last;
  if (!visibleLines(rect, n, first, last)) return;
  Flt lh = lineHeight();
  Flt ax = rect.min.x + (0.5f - align.x * 0.5f) * rect.w();
  Flt b = rect.min.y + (n - 1) * lh;
  // The same placement as in visibleLines; if the two differed, lines near the clip's edges would
  // be dropped wrongly.
  Vec2 anchor(ax, b + (0.5f - align.y * 0.5f) * (rect.max.y - b));
  if (pixelAlign) anchor = D.snap(anchor);
  for (Int i = first; i <= last; ++i)
    drawLine(anchor.x, anchor.y - i * lh, spans[i].start, spans[i].length, codes, codeCount, spans[i].offset);
}

void TextStyle::drawWrapped(const Rect &rect, const Char *text, Int wrap, const TextCode *codes, Int codeCount) const {
  // The spans refer to text, so it must stay unchanged until drawLines returns.
  split(text, rect.w(), wrap, SharedSpans);
  drawLines(rect, SharedSpans.data(), SharedSpans.count(), codes, codeCount);
}

void drawText(Flt x, Flt y, const Char *text) {
  // Without a default skin or its text style, nothing is drawn.
  const GuiSkin *skin = Skin();
  if (skin && skin->textStyle) skin->textStyle->drawText(x, y, text);
}

void drawTextWrapped(const Rect &rect, const Char *text, Int wrap) {
  const GuiSkin *skin = Skin();
  if (skin && skin->textStyle) skin->textStyle->drawWrapped(rect, text, wrap);
}

void TextSpansDel() { SharedSpans.freeAll(); }

// drawChars chooses its blend modes by this, taking a set render callback as the sign that a frame
// is being drawn.
Bool RendererInsideFrame() { return Renderer.renderCallback != nullptr; }
}  // namespace Ko
