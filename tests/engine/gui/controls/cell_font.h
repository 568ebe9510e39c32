#pragma once
// A font and text style for the control tests whose characters are all as wide as the cell.
#include <cstring>
#include <string>

#include "engine/graphics/image.h"
#include "engine/gui/font.h"
#include "engine/gui/text_style.h"
#include "engine/io/file.h"
#include "tests/engine/gui/gui_asset_writers.h"

namespace Ko::Test {
// A font whose characters are all as wide as its cell: at size s every character is s wide.
inline Bool LoadCellFont(Font &font, const String &, void *) {
  Image texture;
  texture.create(4, 4, 1, R8G8, IMAGE_SOFT, 1);
  FontFixture fx;
  fx.height = 10;
  fx.images = {&texture};
  for (char16_t c : std::u16string(u"abcdefghijklmnopqrstuvwxyz 0123456789%.")) {
    Glyph g;
    g.character = c;
    g.advance = 10;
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
inline Bool LoadCellStyle(TextStyle &style, const String &, void *) {
  style.font = u"cells";
  style.spacing = 0;
  style.spacingMode = 1;
  return true;
}
}  // namespace Ko::Test
