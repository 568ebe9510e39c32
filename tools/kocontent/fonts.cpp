#include "tools/kocontent/fonts.h"

#include <fstream>

#include "engine/gui/gui_skin.h"
#include "tools/writers/dejavu_font.h"
#include "tools/kocontent/skin_art.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Tool {
namespace {
// Glyph rows of the font's texture.
constexpr int AtlasWidth = 1024;
}  // namespace

std::u16string FontCharacters() {
  std::u16string chars;
  for (char16_t c = 0x20; c <= 0x17F; ++c) chars += c;
  // Dashes, quotes, daggers, the bullet and the ellipsis; "?" is among the first ones already.
  chars += u"\u2013\u2014\u2018\u2019\u201A\u201C\u201D\u201E\u2020\u2021\u2022\u2026";
  chars += u'\uFFFD';
  return chars;
}

bool BuildFont(const std::string &face, int cellHeight, std::string &out, std::string &reason) {
  if (!std::ifstream(face, std::ios::binary)) {
    reason = "the face " + face + " cannot be read";
    return false;
  }
  FontFixture fx;
  Image atlas;
  if (!RasteriseDejaVu(FontCharacters(), cellHeight, fx, atlas, AtlasWidth, face.c_str()) || fx.glyphs.empty()) {
    reason = "the face " + face + " cannot be rasterised";
    return false;
  }
  fx.imageMode = IMAGE_2D;
  out = AsString(FontFile(fx, 6));
  return true;
}

std::string BuildStyle(StyleLook look, const UID &font) {
  StyleFixture s;
  s.spacingMode = 2;
  s.shadow = 160;
  s.shade = 90;
  s.color = Color(255, 255, 255, 255);
  s.selection = Color(51, 153, 255, 64);
  s.align = Vec2(0, 0);
  // Pair spacing brings facing ink together; the spacing keeps a little air between them, so that
  // "ll" reads as two letters at small sizes too.
  s.spacing = 0.05f;
  s.lineSpacing = 1;
  switch (look) {
    case StyleLook::Title: s.size = Vec2(0.07f, 0.07f); s.color = Color(255, 236, 200, 255); break;
    case StyleLook::Small: s.size = Vec2(0.035f, 0.035f); break;
    default: s.size = Vec2(0.05f, 0.05f); break;
  }
  String name = font.toText();
  s.font.assign(name(), size_t(name.length()));
  return AsString(StyleFile(s, 4));
}

namespace {
// The skin record with its pieces named: panel images and panels by their ids, in the name form
// where a section stores names and the compact form where it stores ids.
AssetBytes SkinWithPanels(const GuiSkin &s, const UID &font, const SkinStyles &styles, const SkinPanels &p) {
  auto orText = [&](const UID &id) { return id.valid() ? id : styles.text; };
  const UID text = styles.text, list = orText(styles.list), title = orText(styles.title), tip = orText(styles.tip);
  AssetBytes out;
  PutMagic(out, "GSKN", 1);
  auto name = [&](const UID &id) {
    if (!id.valid()) return PutName(out, u"");
    String t = id.toText();
    PutName(out, std::u16string(t(), size_t(t.length())));
  };
  auto button = [&](const GuiSkin::Button &b, const UID (&images)[4]) {
    PutVarint(out, 0);
    for (const Color &c : {b.normalColor, b.pushedColor, b.disabledColor, b.pushedDisabledColor}) PutColor(out, c);
    PutF(out, b.textSize), PutF(out, b.textMargin);
    for (const UID &id : images) name(id);
    name(text);
  };
  auto buttonImage = [&](const GuiSkin::ButtonImage &b, const UID (&images)[4]) {
    PutVarint(out, 0);
    button(b, images);
    PutColor(out, b.imageColor);
    name(UID());
  };
  const UID none[4];
  // Buttons keep their colours white: the panel images carry the states. Their words stand about
  // half the button's height, as the menus' labels do, so that a word of a narrow button fits.
  GuiSkin::Button plain = s.button;
  plain.normalColor = plain.pushedColor = plain.disabledColor = plain.pushedDisabledColor = Color(255, 255, 255, 255);
  plain.textSize = 0.55f;
  GuiSkin::ButtonImage plainImage;
  static_cast<GuiSkin::Button &>(plainImage) = plain;
  const UID scrollKnob[4] = {p.slideKnob, p.slideKnob, p.slideKnob, p.slideKnob};
  const UID scrollArrow[4] = {p.slideArrow, p.slideArrow, p.slideArrow, p.slideArrow};
  for (const Color &c : {s.baseColor, s.borderColor, s.mouseHighlightColor, s.keyboardHighlightColor}) PutColor(out, c);
  PutId(out, font), PutId(out, text);
  button(plain, p.button);
  PutVarint(out, 0), PutColor(out, s.checkbox.normalColor), PutColor(out, s.checkbox.disabledColor);
  name(p.check[0]), name(p.check[1]), name(p.check[2]);
  PutVarint(out, 0), buttonImage(plainImage, p.button);  // combo box
  for (const GuiSkin::Desc *d : {&s.desc, &s.imm}) {
    PutVarint(out, 0), PutColor(out, d->color), PutF(out, d->margin);
    name(d == &s.desc ? tip : text);  // the text style, then the panel
    name(d == &s.desc ? p.desc : UID());
  }
  PutVarint(out, 1);
  for (const Color &c : {Color(255, 255, 255, 255), Color(255, 255, 255, 255), Color(255, 255, 255, 255)}) PutColor(out, c);
  PutId(out, p.list[0]), PutId(out, p.list[1]), PutId(out, p.list[2]);
  PutId(out, list);
  PutId(out, UID());  // the image
  button(plain, p.button);
  PutVarint(out, 1);
  for (const Color &c : {s.menu.normalColor, s.menu.color1, s.menu.color2}) PutColor(out, c);
  PutF(out, s.menu.size0), PutF(out, s.menu.size1);
  PutId(out, UID()), PutId(out, UID()), PutId(out, UID());
  PutVarint(out, 0), PutColor(out, s.menubar.color), PutColor(out, s.menubar.highlightColor);
  PutF(out, s.menubar.barHeight), PutF(out, s.menubar.factor0), PutF(out, s.menubar.factor1);
  name(p.button[0]), name(UID()), name(text);
  PutVarint(out, 0), PutByte(out, s.progress.mode), PutColor(out, s.progress.color0), PutColor(out, s.progress.color1);
  PutF(out, s.progress.factor), name(p.progress[0]), name(p.progress[1]), name(text);
  PutVarint(out, 0), buttonImage(plainImage, p.button);  // property
  // A region is a dark wash over the window's wood, under which light words read.
  PutVarint(out, 0), PutColor(out, Color(30, 20, 12, 150)), name(UID()), buttonImage(plainImage, none);
  PutVarint(out, 0), PutColor(out, s.slidebar.color), name(p.slideBack);
  buttonImage(plainImage, scrollArrow), buttonImage(plainImage, scrollKnob), buttonImage(plainImage, scrollArrow);
  PutVarint(out, 0), PutByte(out, s.slider.mode);
  for (const Color &c : {s.slider.color0, s.slider.color1, s.slider.color2}) PutColor(out, c);
  PutF(out, s.slider.value), name(p.slider[0]), name(p.slider[1]), name(p.slider[2]);
  PutVarint(out, 0);
  for (int k = 0; k < 10; ++k) button(plain, p.tab);
  PutVarint(out, 0), name(text);  // the labels' section
  PutVarint(out, 3);
  for (const Color &c : s.textline.colors) PutColor(out, c);
  PutF(out, s.textline.factor);
  PutId(out, p.textline[0]), PutId(out, p.textline[1]), PutId(out, text), PutId(out, UID());
  buttonImage(plainImage, p.button);
  PutVarint(out, 1), PutColor(out, s.window.normalColor), PutColor(out, s.window.activeColor);
  PutF(out, s.window.textSize), PutF(out, s.window.textMargin);
  PutF(out, s.window.buttonOffset.x), PutF(out, s.window.buttonOffset.y);
  for (const UID &id : p.window) PutId(out, id);
  PutId(out, title), PutId(out, title);
  for (int k = 0; k < 3; ++k) buttonImage(plainImage, p.button);
  return out;
}
}  // namespace

std::string BuildSkin(const SkinColours &colours, const UID &font, const SkinStyles &styles, const SkinPanels *panels) {
  GuiSkin skin;
  skin.baseColor = colours.base;
  skin.borderColor = colours.border;
  skin.mouseHighlightColor = colours.mouseHighlight;
  skin.keyboardHighlightColor = colours.keyboardHighlight;
  if (panels) return AsString(SkinWithPanels(skin, font, styles, *panels));
  return AsString(SkinFile(skin, font, styles.text, styles.list));
}
}  // namespace Ko::Tool
