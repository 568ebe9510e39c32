#pragma once
// Bitmap fonts: glyph textures, one record per character, the two tables from character codes
// to glyphs with their fallback glyph, and measuring in font pixels with pair spacing.
#include <memory>
#include <vector>

#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;

// One glyph, stored exactly like this by the newest files.
struct Glyph {
  UShort character = 0;  // 0: maps no character
  Byte image = 0;        // index into the font's images
  Byte top = 0;          // pixels from the cell's top to the image's top
  Byte advance = 0;
  Byte glyphHeight = 0;
  Byte drawWidth = 0;    // min(advance + left and right padding, 255)
  Byte drawHeight = 0;   // min(glyphHeight + top and bottom padding, 255)
  Byte leftMargin[8] = {};   // per band of the cell, empty pixels before the ink; 255 none
  Byte rightMargin[8] = {};  // the same from the right edge
  Flt tex[4] = {};           // left, top, right, bottom in texture coordinates
};
static_assert(sizeof(Glyph) == 40);

constexpr UShort NO_GLYPH = 0xFFFF;

class Font {
 public:
  Byte subPixel = 0;  // 1: separate red, green and blue coverage, no shadow
  Byte height = 0;
  Byte paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
  UShort charMap8[256] = {};
  UShort charMap16[65536] = {};
  std::vector<Glyph> glyphs;
  std::unique_ptr<Image[]> images;
  Int imageCount = 0;

  Font() = default;
  Font(const Font &) = delete;
  Font &operator=(const Font &) = delete;

  Font &del();
  // A "FONT" stream; any failure empties the font.
  Bool load(File &f);
  Bool load(const String &path);

  // The glyph of a character, null when it has none.
  const Glyph *glyph(Char c) const { return at(charMap16[c]); }
  const Glyph *glyph8(Char8 c) const { return at(charMap8[Byte(c)]); }
  // The glyph's texture; null for a glyph whose image the font lacks.
  Image *imageOf(const Glyph &g) const { return g.image < imageCount ? &images[g.image] : nullptr; }

  Int charWidth(Char c) const;
  // Pixels the pen moves after c when next follows, in a text style's spacing mode (0 fixed
  // cells, 1 advances, 2 advances with pair spacing).
  Int pairWidth(Char c, Char next, Int mode) const;
  Int pairWidth8(Char8 c, Char8 next, Int mode) const;
  // Pixels of the text (length < 0: to the terminator) and the characters counted (combining
  // marks are not).
  Int textWidth(const Char *text, Int length, Int mode, Int &count) const;
  Int textWidth(const Char8 *text, Int length, Int mode, Int &count) const;

 private:
  const Glyph *at(UShort index) const { return index < glyphs.size() ? &glyphs[index] : nullptr; }
  Int pair(const Glyph *g, const Glyph *n, UShort flags, Int mode) const;
  Bool readBody(File &f, UInt version);
  Bool prepareImages(UInt version);
  void buildMaps();
};

extern Cache<Font> Fonts;
template <> Cache<Font> &CacheOf<Font>();

// Empties the "Text Style" and "Font" caches, so that no glyph texture outlives the device.
void ShutTextCaches();
}  // namespace Ko
