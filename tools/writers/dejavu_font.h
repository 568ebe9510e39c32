#pragma once
// A font rasterised with FreeType from DejaVu Sans (or another face): one texture of glyph cells
// holding the coverage in the first channel and the coverage moved one pixel right and down
// (the shadow) in the second, with the band margins measured on the bitmaps.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/gui/font.h"
#include "tools/writers/gui_asset_writers.h"

namespace Ko::Tool {
inline const char *const DejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Glyphs for the characters of `chars` at a cell of `height` pixels, characters the face lacks
// left out; false when FreeType or the face is missing. Ink may reach left of the pen, past the
// advance or above the cell: the paddings grow to hold all of it, with a pixel more right and
// down for the shadow. The cells fill rows of at most `rowWidth` pixels (0: one row). The image
// stays owned by the caller.
inline Bool RasteriseDejaVu(const std::u16string &chars, Int height, FontFixture &fx, Image &atlas, Int rowWidth = 0,
                            const char *facePath = DejaVuSansPath) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return false;
  FT_Face face;
  if (FT_New_Face(lib, facePath, 0, &face)) {
    FT_Done_FreeType(lib);
    return false;
  }
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(height));
  const Int ascender = Int(face->size->metrics.ascender >> 6);
  // The bitmaps first, with where their ink lies from the pen and the cell's top.
  struct Ink {
    char16_t c;
    Int advance, left, top, width, rows;  // top: cell rows above the bitmap, negative above the cell
    std::vector<Byte> coverage;
  };
  std::vector<Ink> inks;
  Int overLeft = 0, overRight = 0, overTop = 0;
  for (char16_t c : chars) {
    if (!FT_Get_Char_Index(face, c) || FT_Load_Char(face, c, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot s = face->glyph;
    Ink ink{c, Int(std::min<long>(s->advance.x >> 6, 200)), s->bitmap_left, ascender - s->bitmap_top,
            Int(s->bitmap.width), Int(s->bitmap.rows), {}};
    ink.coverage.resize(size_t(ink.width) * ink.rows);
    for (Int y = 0; y < ink.rows; ++y)
      for (Int x = 0; x < ink.width; ++x) {
        Byte v = s->bitmap.buffer[y * s->bitmap.pitch + x];
        ink.coverage[size_t(y) * ink.width + x] = v;
        if (!v) continue;
        overLeft = std::max(overLeft, -(ink.left + x));
        overRight = std::max(overRight, ink.left + x + 1 - ink.advance);
        overTop = std::max(overTop, -(ink.top + y));
      }
    inks.push_back(std::move(ink));
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  fx.height = Byte(height);
  fx.paddingLeft = Byte(std::max(1, overLeft));
  fx.paddingTop = Byte(1 + overTop);
  fx.paddingRight = Byte(1 + std::max(1, overRight));  // and the shadow
  fx.paddingBottom = 2;
  struct Cell {
    std::vector<Byte> coverage;  // drawWidth x drawHeight
    Glyph g;
  };
  std::vector<Cell> cells;
  for (const Ink &ink : inks) {
    Cell cell;
    Glyph &g = cell.g;
    g.character = ink.c;
    g.advance = Byte(ink.advance);
    g.top = Byte(std::max(0, ink.top));
    g.glyphHeight = Byte(std::max(1, ink.rows));
    g.drawWidth = Byte(g.advance + fx.paddingLeft + fx.paddingRight);
    g.drawHeight = Byte(g.glyphHeight + fx.paddingTop + fx.paddingBottom);
    std::fill(std::begin(g.leftMargin), std::end(g.leftMargin), 255);
    std::fill(std::begin(g.rightMargin), std::end(g.rightMargin), 255);
    cell.coverage.assign(size_t(g.drawWidth) * g.drawHeight, 0);
    for (Int y = 0; y < ink.rows; ++y)
      for (Int x = 0; x < ink.width; ++x) {
        Byte v = ink.coverage[size_t(y) * ink.width + x];
        if (!v) continue;
        Int px = ink.left + x, row = ink.top + y;  // from the pen and the cell's top
        cell.coverage[size_t(row - g.top + fx.paddingTop) * g.drawWidth + px + fx.paddingLeft] = v;
        Int band = std::clamp(row * 8 / height, 0, 7);
        g.leftMargin[band] = Byte(std::clamp<Int>(px, 0, g.leftMargin[band]));
        g.rightMargin[band] = Byte(std::clamp<Int>(g.advance - 1 - px, 0, g.rightMargin[band]));
      }
    cells.push_back(cell);
  }

  // Rows of cells, each as high as its highest cell.
  std::vector<VecI2> places;  // left and top of each cell
  Int w = 0, h = 0, pen = 0, rowHeight = 0;
  for (const Cell &c : cells) {
    if (rowWidth > 0 && pen > 0 && pen + c.g.drawWidth > rowWidth) h += rowHeight, pen = 0, rowHeight = 0;
    places.push_back(VecI2(pen, h));
    pen += c.g.drawWidth;
    w = std::max(w, pen), rowHeight = std::max<Int>(rowHeight, c.g.drawHeight);
  }
  h += rowHeight;
  if (!atlas.create(std::max(1, w), std::max(1, h), 1, R8G8, IMAGE_SOFT, 1) || !atlas.lock(LOCK_WRITE)) return false;
  for (Int y = 0; y < atlas.h(); ++y)
    for (Int x = 0; x < atlas.w(); ++x) atlas.pixel(x, y, 0);
  fx.glyphs.clear();
  for (size_t i = 0; i < cells.size(); ++i) {
    Cell &c = cells[i];
    const Int at = places[i].x, top = places[i].y;
    Glyph &g = c.g;
    auto cov = [&](Int x, Int y) -> Byte {
      return x >= 0 && y >= 0 && x < g.drawWidth && y < g.drawHeight ? c.coverage[size_t(y) * g.drawWidth + x] : 0;
    };
    for (Int y = 0; y < g.drawHeight; ++y)
      for (Int x = 0; x < g.drawWidth; ++x) atlas.pixel(at + x, top + y, UInt(cov(x, y)) | UInt(cov(x - 1, y - 1)) << 8);
    g.image = 0;
    g.tex[0] = Flt(at) / atlas.w(), g.tex[1] = Flt(top) / atlas.h();
    g.tex[2] = Flt(at + g.drawWidth) / atlas.w(), g.tex[3] = Flt(top + g.drawHeight) / atlas.h();
    fx.glyphs.push_back(g);
  }
  atlas.unlock();
  fx.images = {&atlas};
  return true;
}
}  // namespace Ko::Tool
