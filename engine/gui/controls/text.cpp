/*
 * Holds the label and the picture, two controls that draw what they hold and take no input. A
 * label's codes carry pointers into the label's own string, so a text and its codes are replaced
 * together and the pointers are moved onto the new buffer. Drawing shifts the rectangle by the
 * context's offset, sets the clip and hands the rest to the text style or the image. Saving writes
 * the newest record; loading starts from a cleared object, branches on the stored version, and
 * clears again when the version is unknown or the read fails.
 */
#include "engine/gui/controls/text.h"

#include <cstring>

#include "engine/gui/controls/control_call.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui.h"

namespace Ko {
namespace {
// Exchanges red and blue and keeps green and alpha: (10, 20, 30, 40) becomes (30, 20, 10, 40).
Color SwapRB(Color c) { return Color(c.b, c.g, c.r, c.a); }

// Codes of 12 bytes each (or 17 in the oldest coded form); the count is checked against the
// bytes left before anything is allocated.
Bool ReadCodes(File &f, Memc<TextCode> &codes, ULong n, Int each, const String &text) {
  // Dividing the bytes left, rather than multiplying the count, cannot overflow: with 100 bytes
  // left and 12 per code at most 8 codes pass.
  if (!f.ok || n > ULong(f.left()) / ULong(each)) return false;
  codes.setNum(Int(n));
  for (TextCode &c : codes) {
    Byte raw[17] = {};
    UInt pos = 0;
    // The long form spreads the three modes over offsets 0, 4 and 8 and has no nocodeMode, so that
    // gets a fixed value; colour and position follow unaligned, hence the memcpy.
    if (each == 17) {
      f.get(raw, 17);
      c.shadowMode = raw[0];
      c.colorMode = raw[4];
      c.nocodeMode = 3;
      c.shadow = raw[8];
      std::memcpy(&c.color, raw + 9, 4);
      std::memcpy(&pos, raw + 13, 4);
    } else {
      f.get(raw, 12);
      c.shadowMode = raw[0];
      c.colorMode = raw[1];
      c.nocodeMode = raw[2];
      c.shadow = raw[3];
      std::memcpy(&c.color, raw + 4, 4);
      std::memcpy(&pos, raw + 8, 4);
    }
    // The file holds an index, the memory a pointer. An index beyond the text is pulled to its
    // end, so a damaged record cannot point outside the string; the text must therefore be read
    // before its codes.
    c.position = text() + (pos > UInt(text.length()) ? text.length() : Int(pos));
  }
  return f.ok;
}

// The codes of `from` moved onto the same characters of `to` (an equal text).
void Rebase(Memc<TextCode> &codes, const Char *from, const String &to) {
  for (TextCode &c : codes) {
    // The distance from the old start is the character index: a code at from + 5 lands at to + 5.
    // A null position counts as index 0.
    Long i = c.position && from ? c.position - from : 0;
    if (i < 0 || i > to.length()) i = to.length();
    c.position = to() + i;
  }
}
}  // namespace

// Text.
Text::~Text() { Text::clear(); }

Text &Text::clear() {
  GuiObj::clear();
  textStyle.clear();
  skin.clear();
  wrapMode = 0;
  text.clear();
  codes.freeAll();
  return *this;
}

Text &Text::create(const String &t) {
  clear();
  kind = GO_TEXT;
  visible = 1;
  text = t;
  return *this;
}

// The codes are dropped before the text is replaced because they point into the old string.
Text &Text::set(const String &t) {
  if (!is()) return *this;
  codes.freeAll();
  text = t;
  return *this;
}

// The codes must point into the very string passed as `visible`, since their indices are measured
// from its first character. The parameter hides the member of the same name here.
Text &Text::setCoded(const String &visible, const Memc<TextCode> &src) {
  if (!is()) return *this;
  text = visible;
  codes = src;
  Rebase(codes, visible(), text);
  return *this;
}

Text &Text::code(const String &source) {
  if (!is()) return *this;
  String visible;
  Memc<TextCode> parsed;
  // The parsed codes point into the local string, which lives until setCoded has moved them onto
  // the member text.
  ParseTextCodes(source(), visible, parsed);
  return setCoded(visible, parsed);
}

const TextStyle *Text::style() const {
  if (textStyle.is()) return textStyle.get();
  const GuiSkin *s = SkinOf(skin);
  return s ? s->text.textStyle.get() : nullptr;
}

void Text::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible || !text.is()) return;
  const TextStyle *ts = style();
  if (!ts) return;
  Rect r = rect_;
  r += ctx.offset;
  D.clip(&ctx.clip);
  ts->drawWrapped(r, text(), wrapMode, codes.data(), codes.count());
}

// Positions are written as character indices, 0 for a null one, in the 12-byte layout ReadCodes
// expects. The text goes out ahead of the codes so that loading can check each index against its
// length.
Bool Text::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  Byte head[2] = {6, wrapMode};
  f.put(head, 2);
  f.putStr(text);
  PutRefId(f, textStyle);
  PutRefId(f, skin);
  f.putUInt(UInt(codes.count()));
  for (const TextCode &c : codes) {
    Byte raw[12] = {c.shadowMode, c.colorMode, c.nocodeMode, c.shadow};
    std::memcpy(raw + 4, &c.color, 4);
    UInt pos = c.position ? UInt(c.position - text()) : 0;
    std::memcpy(raw + 8, &pos, 4);
    f.put(raw, 12);
  }
  return f.ok;
}

Bool Text::load(File &f, const Char *path) {
  clear();
  if (GuiObj::load(f, path)) {
    UInt version = 0;
    f.getUInt(version);
    kind = GO_TEXT;
    Bool ok = true;
    String style;  // the older records name only the text style, by its full name
    switch (version) {
      // Versions 0 to 4 store three strings: the text, the style's name and one that is read past
      // to keep the stream in step.
      case 0:
        text = f.getStr8Z();
        style = f.getStr8Z();
        f.getStr8Z();
        break;
      case 1:
        text = f.getStrZ();
        style = f.getStrZ();
        f.getStrZ();
        break;
      case 2: case 3: case 4:
        f.get(&wrapMode, 1);
        f.getStr32(text);
        f.getStr32(style);
        f.getStr32();
        if (version >= 3) {
          UInt n = 0;
          f.get(&n, 4);
          ok = ReadCodes(f, codes, n, version == 3 ? 17 : 12, text);
        }
        break;
      case 5: case 6: {
        f.get(&wrapMode, 1);
        f.getStr(text);
        // Versions 5 and 6 differ just in how the two references are stored, by name or by id.
        if (version == 5) GetRefName(f, textStyle, path), GetRefName(f, skin, path);
        else GetRefId(f, textStyle, path), GetRefId(f, skin, path);
        UInt n = 0;
        f.getUInt(n);
        ok = ReadCodes(f, codes, n, 12, text);
        break;
      }
      default: ok = false;
    }
    if (ok && f.ok) {
      // The named style is looked up after the whole record has been read, so a broken record is
      // dropped without that lookup.
      if (version <= 4) SetRefByName(textStyle, style, path);
      return true;
    }
  }
  clear();
  return false;
}

// Image.
GuiImage::~GuiImage() { GuiImage::clear(); }

void GuiImage::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  Rect r = rect_;
  r += ctx.offset;
  if (!Cuts(r, ctx.clip)) return;
  D.snapRect(r);
  D.clip(&ctx.clip);
  if (Image *img = image.get()) {
    // The blend mode is display state shared with other drawing, so the old one is put back before
    // the outline is drawn.
    Byte old = D.alpha(blendMode);
    // A 200 by 100 image gives the ratio 2 and is fitted inside r; an image of height 0 skips the
    // division and fills r.
    Rect to = keepAspect && img->h() ? Rect::fitAspect(r, Flt(img->w()) / img->h(), 0) : r;
    img->draw(color, colorAdd, to);
    D.alpha(old);
  }
  // The outline follows the whole rectangle, not the fitted picture, and shows even without an
  // image.
  if (frameColor.a) r.draw(frameColor, false);
}

GuiImage &GuiImage::clear() {
  GuiObj::clear();
  keepAspect = 0;
  blendMode = 1;
  frameColor = Color();
  color = Color(255, 255, 255, 255);
  colorAdd = Color();
  image.clear();
  return *this;
}

GuiImage &GuiImage::create(Image *img) {
  clear();
  kind = GO_IMAGE;
  visible = 1;
  rect_ = Rect(0, -0.3f, 0.3f, 0);
  image.set(img);
  frameColor = GUI.borderColor();
  return *this;
}

// One version byte, two flags and three colours of four bytes make the 15 bytes; the image follows
// as its id.
Bool GuiImage::save(File &f) const {
  if (!GuiObj::save(f)) return false;
  Byte b[15];
  b[0] = 5;
  b[1] = keepAspect;
  b[2] = blendMode;
  std::memcpy(b + 3, &frameColor, 4);
  std::memcpy(b + 7, &color, 4);
  std::memcpy(b + 11, &colorAdd, 4);
  f.put(b, 15);
  f.putUID(image.id());
  return f.ok;
}

Bool GuiImage::load(File &f, const Char *path) {
  clear();
  if (GuiObj::load(f, path)) {
    UInt version = 0;
    f.getUInt(version);
    kind = GO_IMAGE;
    Bool known = true;
    String name;
    UID id;
    switch (version) {
      case 0:
        f.get(&blendMode, 1);
        f.get(&frameColor, 4);
        frameColor = SwapRB(frameColor);
        name = f.getStr8Z();
        break;
      case 1: case 2: case 3:
        f.get(&blendMode, 1);
        f.get(&frameColor, 4);
        f.get(&color, 4);
        f.get(&colorAdd, 4);
        // Records before version 3 hold red and blue the other way round; version 0 swaps its
        // single colour in its own case.
        if (version < 3) {
          frameColor = SwapRB(frameColor);
          color = SwapRB(color);
          colorAdd = SwapRB(colorAdd);
        }
        if (version == 1) name = f.getStr8Z();
        else f.getStr32(name);
        break;
      case 4:
        // Version 4 has the blend mode before the aspect flag, version 5 the reverse, so the two
        // cases cannot share their reads.
        f.get(&blendMode, 1);
        f.get(&keepAspect, 1);
        f.get(&frameColor, 4);
        f.get(&color, 4);
        f.get(&colorAdd, 4);
        f.getStr32(name);
        break;
      case 5:
        f.get(&keepAspect, 1);
        f.get(&blendMode, 1);
        f.get(&frameColor, 4);
        f.get(&color, 4);
        f.get(&colorAdd, 4);
        id = f.getUID();
        break;
      default: known = false;
    }
    if (known && f.ok) {
      // Versions up to 4 fill the name and version 5 the id. With neither, the picture loads
      // successfully and stays without an image.
      if (name.is()) image.set(name(), path);
      else if (id.valid()) image.set(id, path);
      return true;
    }
  }
  clear();
  return false;
}
}  // namespace Ko
