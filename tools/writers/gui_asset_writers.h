/*
 * Builds complete asset files in memory as byte vectors, for any of several stored versions of
 * each format. Small Put helpers append to the vector, and the file functions call them in exactly
 * the order the format needs, since nothing is patched in later except a few bytes of an image
 * body. Encodings that belong to the engine, such as references and image bodies, are produced by
 * its own File and Image code through FileBytes and then appended. The fixture structs hold the
 * values to store, and the version argument decides which of them are written, in what order and
 * in which encoding.
 */
#pragma once
// Writers of the toolkit's asset files: fonts ("FONT", every version), text styles ("TXDS"),
// panel images ("PIMG"), skin panels ("GSTL") and skins ("GSKN").
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/gui/font.h"
#include "engine/gui/gui_skin.h"
#include "engine/io/file.h"
#include "engine/math/vec.h"

namespace Ko::Tool {
using AssetBytes = std::vector<Byte>;

// Appends raw memory, so numbers keep the byte order of the machine that runs the writer.
inline void Put(AssetBytes &out, const void *src, size_t n) {
  const Byte *p = static_cast<const Byte *>(src);
  out.insert(out.end(), p, p + n);
}
// `more` must be a different vector from `out`, because inserting a vector's own range into itself
// is not allowed.
inline void Put(AssetBytes &out, const AssetBytes &more) { out.insert(out.end(), more.begin(), more.end()); }
inline void PutByte(AssetBytes &out, Byte b) { out.push_back(b); }
// The bytes as the archive writer takes a file's content.
inline std::string AsString(const AssetBytes &b) { return std::string(reinterpret_cast<const char *>(b.data()), b.size()); }
inline void PutI32(AssetBytes &out, Int v) { Put(out, &v, 4); }
inline void PutF(AssetBytes &out, Flt v) { Put(out, &v, 4); }
// Writes the four channels as they lie in memory. Versions that store blue first don't use this
// but list the channels one by one.
inline void PutColor(AssetBytes &out, const Color &c) { Put(out, &c, 4); }
// Seven bits go into each byte, lowest first, and the top bit says that another byte follows: 300
// becomes 0xAC 0x02. The test comes after the write so that 0 still produces one byte.
inline void PutVarint(AssetBytes &out, UInt v) {
  do {
    Byte b = Byte(v & 0x7F);
    v >>= 7;
    out.push_back(Byte(b | (v ? 0x80 : 0)));
  } while (v);
}
// Takes exactly four bytes from `magic`, so a four-letter text is stored without its terminator.
inline void PutMagic(AssetBytes &out, const char *magic, UInt version) {
  Put(out, magic, 4);
  PutVarint(out, version);
}
// What the engine's own writers put into a File.
template <typename F> AssetBytes FileBytes(F &&write) {
  File f;
  f.writeMem();
  write(f);
  AssetBytes out(size_t(f.size()));
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Long(out.size()));
  return out;
}
// The reference forms: by name (a kind byte and a text) and the compact id.
inline void PutName(AssetBytes &out, const std::u16string &name) {
  std::u16string s = name;
  Put(out, FileBytes([&](File &f) { f.putNameTagged(s.c_str()); }));
}
inline void PutId(AssetBytes &out, const UID &id) {
  Put(out, FileBytes([&](File &f) { f.putUID(id); }));
}
// The count is in 16-bit units with its top bit set, which PutStr8Z leaves clear, and no
// terminator follows. "ab" gives 0x80000002 and four bytes; an empty text gives 0x80000000 alone.
inline void PutStr32(AssetBytes &out, const std::u16string &s) {
  PutI32(out, Int(s.size()) | Int(0x80000000u));
  Put(out, s.data(), s.size() * 2);
}
// The count leaves out the closing zero byte, so "ab" gives 2 and then three bytes.
inline void PutStr8Z(AssetBytes &out, const std::string &s) {
  PutI32(out, Int(s.size()));
  Put(out, s.data(), s.size());
  out.push_back(0);
}
inline void PutStrV(AssetBytes &out, const std::u16string &s) {
  std::u16string t = s;
  Put(out, FileBytes([&](File &f) { f.putStr(t.c_str()); }));
}

// An image's body as the engine writes it (after the magic), stored in `mode`.
inline AssetBytes EngineImageBody(Image &image, Byte mode) {
  AssetBytes b = FileBytes([&](File &f) { image.saveData(f); });
  if (b.size() > 14) b[14] = mode;
  return b;
}
// The same as the older container's version 4 body: its own type codes.
inline AssetBytes LegacyImageBody(Image &image, Byte mode) {
  AssetBytes b = EngineImageBody(image, mode);
  auto code = [](ImageType t) -> Byte {
    switch (t) {
      case B8G8R8A8_SRGB: return 1;
      case R8G8B8A8_SRGB: return 2;
      case R8G8B8_SRGB: return 3;
      case R8G8: return 4;
      case R8: return 5;
      default: return 0;
    }
  };
  b[0] = 4;
  b[13] = code(ImageType(b[13]));
  return b;
}
inline AssetBytes ImageFile(Image &image, Byte mode) {
  AssetBytes out;
  // The literal's terminator serves as the fourth magic byte.
  Put(out, "IMG", 4);
  Put(out, EngineImageBody(image, mode));
  return out;
}

// A font: its header, glyphs and images (software images, stored in `imageMode`).
struct FontFixture {
  Byte subPixel = 0, height = 16, paddingLeft = 1, paddingTop = 1, paddingRight = 1, paddingBottom = 1;
  std::vector<Glyph> glyphs;
  std::vector<Image *> images;
  Byte imageMode = IMAGE_SOFT;
};

// The image count comes straight after the header in every version, but what follows depends on
// it. From version 5 the images come next and then the glyph count and glyphs; before that the
// glyphs stand between the image count and the images.
inline AssetBytes FontFile(const FontFixture &fx, UInt version) {
  AssetBytes out;
  PutMagic(out, "FONT", version);
  const Byte pl = fx.paddingLeft, pt = fx.paddingTop, pr = fx.paddingRight, pb = fx.paddingBottom;
  switch (version) {
    // The padding order changes with the version: left, right, top, bottom up to version 3, then
    // left, top, right, bottom. Version 0 has no vertical paddings, and the sub-pixel byte begins
    // with version 2.
    case 0: out.insert(out.end(), {fx.height, pl, pr}); break;
    case 1: out.insert(out.end(), {fx.height, pl, pr, pt, pb}); break;
    case 2:
    case 3: out.insert(out.end(), {fx.subPixel, fx.height, pl, pr, pt, pb}); break;
    default: out.insert(out.end(), {fx.subPixel, fx.height, pl, pt, pr, pb}); break;
  }
  // Counts are four bytes up to version 2 and varints after it, for images and glyphs alike.
  auto count = [&](size_t n) {
    if (version <= 2) PutI32(out, Int(n));
    else PutVarint(out, UInt(n));
  };
  auto images = [&] {
    for (Image *img : fx.images) {
      // Up to version 4 each image carries its own magic, again with the terminator as fourth
      // byte; later versions store the bare body. Only version 6 uses the engine's body, the
      // others the legacy one.
      if (version <= 4) Put(out, "GFX", 4);
      Put(out, version == 6 ? EngineImageBody(*img, fx.imageMode) : LegacyImageBody(*img, fx.imageMode));
    }
  };
  auto glyphs = [&] {
    count(fx.glyphs.size());
    for (const Glyph &g : fx.glyphs) {
      if (version >= 5) {
        // From version 5 a glyph is copied straight from memory, so the first 40 bytes of Glyph
        // are part of the file format, and reordering its fields would change the files.
        Put(out, &g, 40);
        continue;
      }
      Put(out, &g.character, 2);
      // Versions 0 to 2 leave out the glyph's top and height, which makes a record of 36 bytes.
      // Versions 3 and 4 add them and two zero bytes after the margins, which makes 40.
      if (version <= 2) out.insert(out.end(), {g.image, g.advance});
      else out.insert(out.end(), {g.image, g.top, g.advance, g.glyphHeight});
      // The margins are stored as left and right pairs for each of the eight bands, not as two
      // separate arrays.
      for (Int k = 0; k < 8; ++k) out.insert(out.end(), {g.leftMargin[k], g.rightMargin[k]});
      if (version >= 3) out.insert(out.end(), {0, 0});
      Put(out, g.tex, 16);
    }
  };
  count(fx.images.size());
  if (version >= 5) {
    images();
    glyphs();
  } else {
    glyphs();
    images();
  }
  return out;
}

// A text style record of version 0 to 4 with its font name.
struct StyleFixture {
  Byte spacingMode = 1, shadow = 200, shade = 100;
  Color color = Color(10, 20, 30, 40), selection = Color(1, 2, 3, 4);
  Vec2 align = Vec2(1, -1), size = Vec2(0.05f, 0.06f);
  Flt spacing = 0.1f, lineSpacing = 1.5f;
  std::u16string font;
};
// Handles versions 0 to 4; the selection colour reaches the file only in version 4.
inline AssetBytes StyleFile(const StyleFixture &s, UInt version) {
  AssetBytes out;
  PutMagic(out, "TXDS", version);
  out.push_back(s.spacingMode);
  out.push_back(s.shadow);
  // Versions 0 to 2 have a zero byte after the shade, and version 0 stores 0 for the shade too.
  // The colour is blue first in versions 0 and 1 and in memory order from version 2.
  if (version <= 2) {
    out.push_back(version == 0 ? 0 : s.shade);
    out.push_back(0);
    if (version <= 1) out.insert(out.end(), {s.color.b, s.color.g, s.color.r, s.color.a});
    else PutColor(out, s.color);
  } else {
    out.push_back(s.shade);
    PutColor(out, s.color);
    if (version == 4) PutColor(out, s.selection);
  }
  PutF(out, s.align.x), PutF(out, s.align.y), PutF(out, s.size.x), PutF(out, s.size.y);
  PutF(out, s.spacing), PutF(out, s.lineSpacing);
  // Version 0 narrows each UTF-16 unit to one byte, so a font name with characters above 0xFF
  // would not survive it.
  if (version == 0) PutStr8Z(out, std::string(s.font.begin(), s.font.end()));
  else if (version <= 3) PutStr32(out, s.font);
  else PutName(out, s.font);
  return out;
}

// A panel image record; version 1 stores its padding.
struct PanelImageFixture {
  Byte uniformColumns = 1, extend = 0, relX = 0, relY = 0;
  Flt columnBorders[6] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
  Flt rowBorders[2] = {0.1f, 0.1f};
  Flt columnTex[6] = {0.25f, 0.75f, 0.25f, 0.75f, 0.25f, 0.75f};
  Flt rowTex[2] = {0.25f, 0.75f};
  Vec2 minSize = Vec2(0.4f, 0.4f), extension = Vec2(0, 0);
  Flt reserved[4] = {};
  Flt padding[4] = {0.01f, 0.02f, 0.03f, 0.04f};
};
// The record is 100 bytes after the magic and version, or 116 with the padding. A whole image file
// follows, with its own magic.
inline AssetBytes PanelImageFile(const PanelImageFixture &p, UInt version, Image &image) {
  AssetBytes out;
  PutMagic(out, "PIMG", version);
  out.insert(out.end(), {p.uniformColumns, p.extend, p.relX, p.relY});
  Put(out, p.columnBorders, 24), Put(out, p.rowBorders, 8), Put(out, p.columnTex, 24), Put(out, p.rowTex, 8);
  PutF(out, p.minSize.x), PutF(out, p.minSize.y), PutF(out, p.extension.x), PutF(out, p.extension.y);
  Put(out, p.reserved, 16);
  if (version >= 1) Put(out, p.padding, 16);
  Put(out, ImageFile(image, IMAGE_SOFT));
  return out;
}

// The stored forms of a skin panel; names of versions 0 to 5, ids of version 6.
struct PanelFixture {
  Byte centerStretch = 1, decorFrame = 0, offsetShadow = 0, shadowOpacity = 170;
  Color center = Color(200, 100, 50, 255), border = Color(1, 2, 3, 255), decor = Color(9, 8, 7, 255),
        blur = Color(0, 0, 0, 0);
  Flt shadowSize = 0.04f, shadowOffset = 0, borderWidth = 0.01f, centerScale = 1;
  Flt topSize = 0.1f, bottomSize = 0.1f, sideSize = 0.1f, topCornerSize = 0.05f, bottomCornerSize = 0.05f;
  Flt topOffset = 0, bottomOffset = 0;
  Vec2 sideOffset, topCornerOffset = Vec2(0.01f, 0.02f), bottomCornerOffset;
  // centre, border, top, bottom, side, top corner, bottom corner, panel image
  std::u16string names[8];
  UID ids[8];
};
// Three layouts share this function: versions 5 and up return early with the full record, versions
// 2 to 4 store a part of it, and versions 0 and 1 a smaller part. The last two groups end in the
// same loop over the names.
inline AssetBytes PanelFile(const PanelFixture &p, UInt version) {
  AssetBytes out;
  PutMagic(out, "GSTL", version);
  auto rgba = [&](const Color &c) { PutColor(out, c); };
  auto bgra = [&](const Color &c) { out.insert(out.end(), {c.b, c.g, c.r, c.a}); };
  if (version >= 5) {
    out.insert(out.end(), {p.centerStretch, p.decorFrame, p.offsetShadow, p.shadowOpacity});
    rgba(p.center), rgba(p.border), rgba(p.decor), rgba(p.blur);
    // These 17 floats take 68 bytes. The shadow's size comes before its offset here, while
    // versions 2 to 4 store the offset first, so the lists can't be merged.
    for (Flt v : {p.shadowSize, p.shadowOffset, p.borderWidth, p.centerScale, p.topSize, p.bottomSize, p.sideSize,
                  p.topCornerSize, p.bottomCornerSize, p.topOffset, p.bottomOffset, p.sideOffset.x, p.sideOffset.y,
                  p.topCornerOffset.x, p.topCornerOffset.y, p.bottomCornerOffset.x, p.bottomCornerOffset.y})
      PutF(out, v);
    for (Int i = 0; i < 8; ++i) {
      // All eight references are written in the order of the fixture's arrays; empty ones still
      // take their place.
      if (version == 6) PutId(out, p.ids[i]);
      else PutName(out, p.names[i]);
    }
    return out;
  }
  if (version >= 2) {
    // Version 2 still stores blue first, versions 3 and 4 the memory order.
    auto col = [&](const Color &c) { version == 2 ? bgra(c) : rgba(c); };
    out.insert(out.end(), {p.centerStretch, p.shadowOpacity});
    col(p.center), col(p.border), col(p.blur);
    for (Flt v : {p.shadowOffset, p.shadowSize, p.borderWidth, p.centerScale, p.topCornerSize, p.topSize}) PutF(out, v);
    if (version == 4) {
      for (Flt v : {p.bottomSize, p.sideSize, p.topCornerOffset.x, p.topCornerOffset.y, 0.0f, p.topOffset, 0.0f,
                    p.bottomOffset, p.sideOffset.x, p.sideOffset.y})
        PutF(out, v);
    } else {
      for (Flt v : {p.topCornerOffset.x, p.topCornerOffset.y, 0.0f, p.topOffset}) PutF(out, v);
    }
  } else {
    // Opacity comes before the stretch byte here, the reverse of versions 2 to 4, and two zero
    // bytes follow.
    out.insert(out.end(), {p.shadowOpacity, p.centerStretch, 0, 0});
    bgra(p.center), bgra(p.border);
    if (version == 1) bgra(p.blur);
    for (Flt v : {p.centerScale, p.borderWidth, p.shadowSize, p.shadowOffset}) PutF(out, v);
  }
  // top, centre, border, top corner, then bottom and side in version 4
  const Int order[6] = {2, 0, 1, 5, 3, 4};
  // Each entry of `order` is an index into `names`: i = 3 gives 5, the top corner. Versions below
  // 4 stop after it, and no version here stores names 6 and 7, the bottom corner and the panel
  // image.
  for (Int i = 0; i < (version == 4 ? 6 : 4); ++i) {
    const std::u16string &n = p.names[order[i]];
    if (version == 4) PutStrV(out, n);
    else if (version >= 2) PutStr32(out, n);
    else PutStr8Z(out, std::string(n.begin(), n.end()));
  }
  return out;
}
// A skin of version 1 with every colour, size and mode of the record, its font and text style
// by id, and no panels, panel images, images or section text styles: every control draws flat.
// `listStyle` is the text style of the lists' cells; zero: the skin's own.
inline AssetBytes SkinFile(const GuiSkin &s, const UID &font, const UID &textStyle, const UID &listStyle = UID()) {
  AssetBytes out;
  PutMagic(out, "GSKN", 1);
  auto none = [&] { PutName(out, u""); };
  auto noId = [&] { PutId(out, UID()); };
  auto button = [&](const GuiSkin::Button &b) {
    PutVarint(out, 0);
    for (const Color &c : {b.normalColor, b.pushedColor, b.disabledColor, b.pushedDisabledColor}) PutColor(out, c);
    PutF(out, b.textSize), PutF(out, b.textMargin);
    for (Int i = 0; i < 5; ++i) none();  // four panel images, the text style
  };
  // The nested button writes a version of its own, so two zero varints stand in a row before its
  // colours.
  auto buttonImage = [&](const GuiSkin::ButtonImage &b) {
    PutVarint(out, 0);
    button(b);
    PutColor(out, b.imageColor);
    none();
  };
  for (const Color &c : {s.baseColor, s.borderColor, s.mouseHighlightColor, s.keyboardHighlightColor}) PutColor(out, c);
  PutId(out, font), PutId(out, textStyle);
  button(s.button);
  PutVarint(out, 0), PutColor(out, s.checkbox.normalColor), PutColor(out, s.checkbox.disabledColor);
  none(), none(), none();
  PutVarint(out, 0), buttonImage(s.combobox.button);
  for (const GuiSkin::Desc *d : {&s.desc, &s.imm}) PutVarint(out, 0), PutColor(out, d->color), PutF(out, d->margin), none(), none();
  PutVarint(out, 1);
  for (const Color &c : {s.list.color0, s.list.color1, s.list.color2}) PutColor(out, c);
  noId(), noId(), noId();  // three panel images
  PutId(out, listStyle);
  noId();  // the image
  // The column button keeps the shared button layout with its empty names, although the list
  // around it uses ids.
  button(s.list.column);
  PutVarint(out, 1);
  for (const Color &c : {s.menu.normalColor, s.menu.color1, s.menu.color2}) PutColor(out, c);
  PutF(out, s.menu.size0), PutF(out, s.menu.size1);
  noId(), noId(), noId();
  PutVarint(out, 0), PutColor(out, s.menubar.color), PutColor(out, s.menubar.highlightColor);
  PutF(out, s.menubar.barHeight), PutF(out, s.menubar.factor0), PutF(out, s.menubar.factor1);
  none(), none(), none();
  PutVarint(out, 0), PutByte(out, s.progress.mode), PutColor(out, s.progress.color0), PutColor(out, s.progress.color1);
  PutF(out, s.progress.factor), none(), none(), none();
  PutVarint(out, 0), buttonImage(s.property.button);
  PutVarint(out, 0), PutColor(out, s.region.color), none(), buttonImage(s.region.button);
  PutVarint(out, 0), PutColor(out, s.slidebar.color), none();
  buttonImage(s.slidebar.left), buttonImage(s.slidebar.center), buttonImage(s.slidebar.right);
  PutVarint(out, 0), PutByte(out, s.slider.mode);
  for (const Color &c : {s.slider.color0, s.slider.color1, s.slider.color2}) PutColor(out, c);
  PutF(out, s.slider.value), none(), none(), none();
  PutVarint(out, 0);
  // No count is stored, so the length of the array is part of the format; the SkinFixture overload
  // writes ten buttons here.
  for (const GuiSkin::Button &b : s.tabs.buttons) button(b);
  PutVarint(out, 0), none();  // text
  PutVarint(out, 3);
  for (const Color &c : s.textline.colors) PutColor(out, c);
  PutF(out, s.textline.factor);
  for (Int i = 0; i < 4; ++i) noId();  // two panel images, the text style, the image
  buttonImage(s.textline.button);
  PutVarint(out, 1), PutColor(out, s.window.normalColor), PutColor(out, s.window.activeColor);
  PutF(out, s.window.textSize), PutF(out, s.window.textMargin);
  PutF(out, s.window.buttonOffset.x), PutF(out, s.window.buttonOffset.y);
  for (Int i = 0; i < 6; ++i) noId();  // four panels, two text styles
  for (const GuiSkin::ButtonImage &b : s.window.buttons) buttonImage(b);
  return out;
}
// A skin file with every reference empty; the colours and sizes are set where a case asks.
struct SkinFixture {
  UInt version = 1;
  UInt textLineVersion = 3;
  UInt checkBoxVersion = 0;
  UInt menuVersion = 1;
  Color buttonNormal = Color(1, 2, 3, 4);
  Color textLine[5] = {Color(10, 0, 0, 255), Color(20, 0, 0, 255), Color(30, 0, 0, 255), Color(40, 0, 0, 255),
                       Color(50, 0, 0, 255)};
  Vec2 windowOffset = Vec2(0.1f, 0.2f);
};

// Must keep the same section order as the GuiSkin overload. White and fixed sizes fill whatever
// the fixture doesn't set.
inline AssetBytes SkinFile(const SkinFixture &s) {
  AssetBytes out;
  PutMagic(out, "GSKN", s.version);
  const Color c(255, 255, 255, 255);
  const Bool byId = s.version == 1;
  auto name = [&] { PutName(out, u""); };
  auto id = [&] { PutId(out, UID()); };
  // Picks the reference form at each call, as the font, menu, text line and window references
  // change from names to ids with their versions.
  auto ref = [&](Bool i) { i ? id() : name(); };
  for (Int i = 0; i < 4; ++i) PutColor(out, c);
  ref(byId), ref(byId);  // font, text style
  auto button = [&](const Color &normal) {
    PutVarint(out, 0);
    PutColor(out, normal);
    for (Int i = 0; i < 3; ++i) PutColor(out, c);
    PutF(out, 0.7f), PutF(out, 0.2f);
    for (Int i = 0; i < 5; ++i) name();
  };
  auto buttonImage = [&] {
    PutVarint(out, 0);
    button(c);
    PutColor(out, c);
    name();
  };
  button(s.buttonNormal);
  PutVarint(out, s.checkBoxVersion), PutColor(out, c), PutColor(out, c), name(), name(), name();
  PutVarint(out, 0), buttonImage();  // combo box
  for (Int k = 0; k < 2; ++k) PutVarint(out, 0), PutColor(out, c), PutF(out, 0.02f), name(), name();  // desc, imm
  PutVarint(out, 1);  // list
  for (Int i = 0; i < 3; ++i) PutColor(out, c);
  // Three panel images, the cells' text style and the image. The list is always written as version
  // 1, so these are ids even in a version 0 skin.
  for (Int i = 0; i < 5; ++i) id();
  button(c);
  PutVarint(out, s.menuVersion);
  for (Int i = 0; i < 3; ++i) PutColor(out, c);
  PutF(out, 0.03f);
  // Version 1 of the menu adds the second size and turns its three references from names into ids.
  if (s.menuVersion == 1) PutF(out, 0.05f);
  for (Int i = 0; i < 3; ++i) ref(s.menuVersion == 1);
  PutVarint(out, 0), PutColor(out, c), PutColor(out, c), PutF(out, 0.1f), PutF(out, 0.5f), PutF(out, 0.5f);
  name(), name(), name();  // menu bar
  PutVarint(out, 0), PutByte(out, 1), PutColor(out, c), PutColor(out, c), PutF(out, 0.5f), name(), name(), name();
  // Version 0 has no property section at all, not even a section version.
  if (s.version == 1) PutVarint(out, 0), buttonImage();  // property
  PutVarint(out, 0), PutColor(out, c), name(), buttonImage();  // region
  PutVarint(out, 0), PutColor(out, c), name(), buttonImage(), buttonImage(), buttonImage();
  PutVarint(out, 0), PutByte(out, 1), PutColor(out, c), PutColor(out, c), PutColor(out, c), PutF(out, 0.5f);
  name(), name(), name();  // slider
  PutVarint(out, 0);
  for (Int i = 0; i < 10; ++i) button(c);
  PutVarint(out, 0), name();  // text
  PutVarint(out, s.textLineVersion);
  // Version 0 stores only the first three of the five colours.
  if (s.textLineVersion == 0) PutColor(out, s.textLine[0]), PutColor(out, s.textLine[1]), PutColor(out, s.textLine[2]);
  else
    for (const Color &t : s.textLine) PutColor(out, t);
  // The factor exists only in version 3, while the references below become ids from version 1 and
  // the button appears from version 2.
  if (s.textLineVersion == 3) PutF(out, 0.6f);
  for (Int i = 0; i < 4; ++i) ref(s.textLineVersion >= 1);
  if (s.textLineVersion >= 2) buttonImage();
  // The window's section version follows the file's: version 1 stores the button offset and ids,
  // version 0 has no offset and uses names.
  PutVarint(out, byId ? 1 : 0), PutColor(out, c), PutColor(out, c), PutF(out, 0.9f), PutF(out, 0.1f);
  if (byId) PutF(out, s.windowOffset.x), PutF(out, s.windowOffset.y);
  for (Int i = 0; i < 6; ++i) ref(byId);
  buttonImage(), buttonImage(), buttonImage();
  return out;
}
}  // namespace Ko::Tool
