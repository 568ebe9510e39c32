#pragma once
// A font "units" whose characters all advance alike (by default as wide as the cell, so text
// widths are counts times the size), and a text style on it without spacing, at a chosen size.
#include <cstring>
#include <string>

#include "engine/graphics/image.h"
#include "engine/gui/font.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "tests/engine/gui/gui_asset_writers.h"

namespace Ko::Test {
// Tenths of the size each character advances; set before the font first loads.
inline Int UnitAdvance = 10;
inline Bool LoadUnitFont(Font &font, const String &, void *) {
  Image texture;
  texture.create(4, 4, 1, R8G8, IMAGE_SOFT, 1);
  FontFixture fx;
  fx.height = 10;
  fx.images = {&texture};
  for (char16_t c : std::u16string(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-/\"")) {
    Glyph g;
    g.character = c;
    g.advance = Byte(UnitAdvance);
    g.glyphHeight = 10;
    g.drawWidth = g.drawHeight = 12;
    std::memset(g.leftMargin, 255, 8);
    std::memset(g.rightMargin, 255, 8);
    g.tex[2] = g.tex[3] = 1;
    fx.glyphs.push_back(g);
  }
  AssetBytes b = FontFile(fx, 6);
  File f(b.data(), Int(b.size()));
  return font.load(f);
}

// Every style name loads as this style, at size `UnitStyleSize`.
inline Flt UnitStyleSize = 0.05f;
inline Bool LoadUnitStyle(TextStyle &style, const String &, void *) {
  style.font = u"units";
  style.spacing = 0;
  style.spacingMode = 1;
  style.size = Vec2(UnitStyleSize, UnitStyleSize);
  return true;
}
}  // namespace Ko::Test
