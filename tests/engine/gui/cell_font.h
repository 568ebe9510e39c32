#pragma once
// Fonts whose characters all advance alike in a 10-pixel cell without ink margins (by default as
// wide as the cell, so text widths are counts times the size), and text styles on them without
// spacing: "cells" for the control tests, "units" at a chosen size and advance.
#include <cstring>
#include <string>

#include "engine/graphics/image.h"
#include "engine/gui/font.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Test {
using namespace Tool;
// A glyph for every character of `chars`, each advancing `advance` tenths of the size.
inline FontFixture CellFont(const std::u16string &chars, Image &texture, Int advance = 10) {
  texture.create(4, 4, 1, R8G8, IMAGE_SOFT, 1);
  FontFixture fx;
  fx.height = 10;
  fx.images = {&texture};
  for (char16_t c : chars) {
    Glyph g;
    g.character = c;
    g.advance = Byte(advance);
    g.glyphHeight = 10;
    g.drawWidth = g.drawHeight = 12;
    std::memset(g.leftMargin, 255, 8);
    std::memset(g.rightMargin, 255, 8);
    g.tex[2] = g.tex[3] = 1;
    fx.glyphs.push_back(g);
  }
  return fx;
}
inline Bool LoadCellGlyphs(Font &font, const std::u16string &chars, Int advance = 10) {
  Image texture;
  AssetBytes b = FontFile(CellFont(chars, texture, advance), 6);
  File f(b.data(), Int(b.size()));
  return font.load(f);
}

// The font of the control tests: lower case, digits and a few signs.
inline Bool LoadCellFont(Font &font, const String &, void *) {
  return LoadCellGlyphs(font, u"abcdefghijklmnopqrstuvwxyz 0123456789%.");
}
inline Bool LoadCellStyle(TextStyle &style, const String &, void *) {
  style.font = u"cells";
  style.spacing = 0;
  style.spacingMode = 1;
  return true;
}

// Tenths of the size each character of "units" advances; set before the font first loads.
inline Int UnitAdvance = 10;
inline Bool LoadUnitFont(Font &font, const String &, void *) {
  return LoadCellGlyphs(font, u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .-/\"", UnitAdvance);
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
