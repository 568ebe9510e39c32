#include "tools/kocontent/fonts.h"

#include <fstream>

#include "engine/gui/gui_skin.h"
#include "tools/writers/dejavu_font.h"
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
  s.shade = 230;
  s.color = Color(255, 255, 255, 255);
  s.selection = Color(51, 153, 255, 64);
  s.align = Vec2(0, 0);
  s.spacing = 0;
  s.lineSpacing = 1;
  switch (look) {
    case StyleLook::Title: s.size = Vec2(0.08f, 0.08f); s.color = Color(255, 236, 200, 255); break;
    case StyleLook::Small: s.size = Vec2(0.035f, 0.035f); break;
    default: s.size = Vec2(0.05f, 0.05f); break;
  }
  String name = font.toText();
  s.font.assign(name(), size_t(name.length()));
  return AsString(StyleFile(s, 4));
}

std::string BuildSkin(const SkinColours &colours, const UID &font, const UID &textStyle, const UID &listStyle) {
  GuiSkin skin;
  skin.baseColor = colours.base;
  skin.borderColor = colours.border;
  skin.mouseHighlightColor = colours.mouseHighlight;
  skin.keyboardHighlightColor = colours.keyboardHighlight;
  return AsString(SkinFile(skin, font, textStyle, listStyle));
}
}  // namespace Ko::Tool
