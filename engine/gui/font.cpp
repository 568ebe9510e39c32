/*
 * Loads bitmap fonts of format versions 0 to 6 and measures text with them. load() empties the
 * font, reads the body, converts the images of versions up to 5 and builds the character maps
 * last, because those hold indices into the finished glyph list. A failure on the way leaves the
 * font empty. The width queries all rest on the glyph advances, which pair() can tighten by the
 * margins of two neighbours.
 */
#include "engine/gui/font.h"

#include <cstring>

#include "engine/core/chars.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
// The least a stored image takes: a version and a header.
constexpr Int kMinEngineImage = 16;
constexpr Int kMinLegacyImage = 4 + 14;

// Saturates instead of wrapping: 250 + 4 + 4 gives 255, not 2.
Byte Capped(Int v) { return Byte(v > 255 ? 255 : v); }

Bool GetCount32(File &f, Long &count) {
  Int v = 0;
  f.get(&v, 4);
  count = v;
  return f.ok && v >= 0;
}
Bool GetCountV(File &f, Long &count) {
  UInt v = 0;
  f.getUInt(v);
  count = v;
  return f.ok;
}
// A count of elements of at least `unit` bytes that the rest of the file can hold.
Bool Fits(File &f, Long count, Int unit) { return count >= 0 && count <= f.left() / unit; }
}  // namespace

Font &Font::del() {
  glyphs.clear();
  glyphs.shrink_to_fit();
  images.reset();
  imageCount = 0;
  subPixel = height = paddingLeft = paddingTop = paddingRight = paddingBottom = 0;
  std::memset(charMap8, 0, sizeof(charMap8));
  std::memset(charMap16, 0, sizeof(charMap16));
  return *this;
}

Bool Font::load(const String &path) {
  File f;
  if (!f.read(path)) {
    del();
    return false;
  }
  return load(f);
}

Bool Font::load(File &f) {
  del();
  Byte magic[4] = {};
  f.get(magic, 4);
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || std::memcmp(magic, "FONT", 4) != 0 || version > 6 || !readBody(f, version) || !f.ok ||
      (version <= 5 && !prepareImages(version))) {
    del();
    return false;
  }
  buildMaps();
  return true;
}

// Reads header, images and glyphs. Images come before the glyphs from version 5 on and after them
// in older files, so the two readImages() calls exclude each other.
Bool Font::readBody(File &f, UInt version) {
  Byte h[6] = {};
  switch (version) {
    case 0:
      f.get(h, 3);
      height = h[0], paddingLeft = h[1], paddingRight = h[2];
      // Version 0 stores one padding pair, used for both directions.
      paddingTop = paddingLeft, paddingBottom = paddingRight;
      break;
    case 1:
      f.get(h, 5);
      height = h[0], paddingLeft = h[1], paddingRight = h[2], paddingTop = h[3], paddingBottom = h[4];
      break;
    case 2:
    case 3:
      f.get(h, 6);
      subPixel = h[0], height = h[1], paddingLeft = h[2], paddingRight = h[3], paddingTop = h[4], paddingBottom = h[5];
      break;
    default:
      f.get(h, 6);
      // From version 4 the order is left, top, right, bottom; versions 2 and 3 put right before
      // top.
      subPixel = h[0], height = h[1], paddingLeft = h[2], paddingTop = h[3], paddingRight = h[4], paddingBottom = h[5];
      break;
  }
  Long image_count = 0;
  if (!(version <= 2 ? GetCount32(f, image_count) : GetCountV(f, image_count))) return false;

  auto readImages = [&](Bool legacy) {
    if (!Fits(f, image_count, legacy ? kMinLegacyImage : kMinEngineImage)) return false;
    images.reset(image_count ? new Image[size_t(image_count)] : nullptr);
    imageCount = Int(image_count);
    for (Int i = 0; i < imageCount; ++i) {
      if (version <= 4) {
        Byte skipped[4];
        f.get(skipped, 4);
      }
      if (!f.ok || !(legacy ? images[i].loadOld(f, String()) : images[i].loadBody(f, String()))) return false;
    }
    return true;
  };
  auto fill = [&](Glyph &g) {
    g.drawWidth = Capped(g.advance + paddingLeft + paddingRight);
    g.drawHeight = Capped(g.glyphHeight + paddingTop + paddingBottom);
  };

  if (version >= 5 && !readImages(version == 5)) return false;

  Long glyph_count = 0;
  if (!(version <= 2 ? GetCount32(f, glyph_count) : GetCountV(f, glyph_count))) return false;
  // 36 bytes are 4 of fields, 16 of margins and 16 of texture coordinates; 40 are 6, 16, 2 that
  // are skipped, and 16.
  const Int record = version <= 2 ? 36 : 40;
  if (!Fits(f, glyph_count, record)) return false;
  glyphs.resize(size_t(glyph_count));
  for (Glyph &g : glyphs) {
    Byte r[40];
    if (!f.get(r, record)) return false;
    if (version >= 5) {
      // The record is copied over the Glyph as it lies, drawing size included, so the first 40
      // bytes of Glyph must keep the file's layout.
      std::memcpy(&g, r, 40);
      continue;
    }
    std::memcpy(&g.character, r, 2);
    Int at;
    if (version <= 2) {
      g.image = r[2], g.advance = r[3], g.top = 0, g.glyphHeight = height;
      at = 4;
    } else {
      g.image = r[2], g.top = r[3], g.advance = r[4], g.glyphHeight = r[5];
      at = 6;
    }
    // Margins are stored interleaved: left 0, right 0, left 1, right 1 and so on.
    for (Int k = 0; k < 8; ++k) g.leftMargin[k] = r[at + 2 * k], g.rightMargin[k] = r[at + 2 * k + 1];
    at += 16 + (version <= 2 ? 0 : 2);
    std::memcpy(g.tex, r + at, 16);
    fill(g);
  }

  if (version <= 4 && !readImages(true)) return false;
  return true;
}

// Brings older images to the form the font uses: linear colour for subpixel fonts, two channels
// (R8G8) for the others. Empty images are passed over.
Bool Font::prepareImages(UInt version) {
  for (Int i = imageCount - 1; i >= 0; --i) {
    Image &src = images[i];
    if (!src.is()) continue;
    if (subPixel) {
      ImageType linear = ImageTypeExcludeSRGB(src.type);
      if (linear != src.type && !src.copy(src, -1, -1, -1, linear, -1, -1)) return false;
      continue;
    }
    Image plain;
    Image *from = &src;
    // Pixels are read one by one below, so a compressed image is first unpacked into a software
    // copy.
    if (ImageTypeCompressed(src.hwType)) {
      if (!src.copy(plain, -1, -1, -1, ImageTypeUncompressed(src.hwType), IMAGE_SOFT, 1)) return false;
      from = &plain;
    }
    Image soft;
    if (!soft.create(src.w(), src.h(), 1, R8G8, IMAGE_SOFT, src.mips)) return false;
    if (!from->lockRead()) return false;
    if (!soft.lock(LOCK_WRITE)) {
      from->unlock();
      return false;
    }
    // Versions 4 and 5 keep the two channels in green and alpha, earlier ones in red and green.
    // The first goes to the low byte: green 0x20 with alpha 0xFF is written as 0xFF20.
    const Bool moved = version >= 4;
    for (Int y = 0; y < soft.h(); ++y)
      for (Int x = 0; x < soft.w(); ++x) {
        Color c = from->color(x, y);
        soft.pixel(x, y, moved ? UInt(c.g) | UInt(c.a) << 8 : UInt(c.r) | UInt(c.g) << 8);
      }
    soft.unlock();
    from->unlock();
    // Only the top level was written above, so the smaller levels are derived from it before any
    // upload.
    soft.updateMipMaps();
    if (ImageModeIsSoft(src.mode)) {
      src.swap(soft);
    } else {
      Image device;
      if (!device.create(soft.w(), soft.h(), 1, R8G8, src.mode, soft.mips, 1, &soft)) return false;
      src.swap(device);
    }
  }
  return true;
}

void Font::buildMaps() {
  for (UShort &m : charMap8) m = NO_GLYPH;
  for (UShort &m : charMap16) m = NO_GLYPH;
  constexpr Char kFallbacks[5] = {0xFFFD, u'?', u'*', u'#', u'.'};
  Int fallback[5] = {-1, -1, -1, -1, -1}, space = -1;
  // Runs backwards so that the lowest index wins for a repeated character: with glyphs 3 and 9
  // alike, 3 is written last and stays.
  for (Int i = Int(glyphs.size()) - 1; i >= 0; --i) {
    Char c = glyphs[i].character;
    if (!c) continue;
    charMap16[c] = UShort(i);
    Char8 a = CharToAnsi(c);
    // The round trip keeps out characters that the 8-bit set can only approximate.
    if (a && CharToWide(a) == c) charMap8[Byte(a)] = UShort(i);
    for (Int k = 0; k < 5; ++k)
      if (c == kFallbacks[k]) fallback[k] = i;
    if (c == u' ') space = i;
  }
  // The first fallback the font has, in the order of kFallbacks, fills every gap and ends the
  // search. Entry 0 stays NO_GLYPH, and without any fallback the gaps do too.
  for (Int k : fallback)
    if (k >= 0) {
      for (Int c = 1; c < 256; ++c)
        if (charMap8[c] == NO_GLYPH) charMap8[c] = UShort(k);
      for (Int c = 1; c < 65536; ++c)
        if (charMap16[c] == NO_GLYPH) charMap16[c] = UShort(k);
      break;
    }
  // The no-break space takes the glyph of the plain space, replacing whatever the wide map held
  // for it.
  if (space >= 0) charMap16[0xA0] = UShort(space);
}

Int Font::charWidth(Char c) const {
  const Glyph *g = glyph(c);
  return g ? g->advance : 0;
}

// Distance from one glyph to the next: 0 in mode 0, the plain advance in mode 1, otherwise the
// advance less the smallest gap over the eight margin pairs. With advance 10 and smallest gap 3
// the result is 7, or 9 when either character is flagged as not a letter, as only half the gap (3
// / 2 = 1) is taken.
Int Font::pair(const Glyph *g, const Glyph *n, UShort flags, Int mode) const {
  if (mode == 0 || !g) return 0;
  Int advance = g->advance;
  if (mode == 1 || !n) return advance;
  // 510 is above any sum of two usable margins (at most 254 + 254), so it still stands only if no
  // pair could be compared, 255 marking an unusable margin.
  Int gap = 510;
  for (Int k = 0; k < 8; ++k)
    if (g->rightMargin[k] != 255 && n->leftMargin[k] != 255) {
      Int sum = g->rightMargin[k] + n->leftMargin[k];
      if (sum < gap) gap = sum;
    }
  if (gap == 510) return advance;
  return flags & CHARF_NOT_LETTER ? advance - gap / 2 : advance - gap;
}

Int Font::pairWidth(Char c, Char next, Int mode) const {
  return pair(glyph(c), glyph(next), mode == 2 ? CharFlags(c) | CharFlags(next) : 0, mode);
}

Int Font::pairWidth8(Char8 c, Char8 next, Int mode) const {
  return pair(glyph8(c), glyph8(next), mode == 2 ? CharFlags(CharToWide(c)) | CharFlags(CharToWide(next)) : 0,
              mode);
}

namespace {
template <typename C> Char Wide(C c) {
  if constexpr (sizeof(C) == 1) return CharToWide(c);
  else return c;
}

// A negative length runs to the terminator; a positive one stops there too if it comes first.
// Combining marks are neither counted nor measured, and mode 0 only counts.
template <typename C> Int TextWidthOf(const Font &font, const C *text, Int length, Int mode, Int &count) {
  count = 0;
  if (!text || !length) return 0;
  auto inside = [&](Int i) { return (length < 0 || i < length) && text[i]; };
  auto combining = [&](Int i) { return (CharFlags(Wide(text[i])) & CHARF_COMBINING) != 0; };
  Int width = 0;
  for (Int i = 0; inside(i); ++i) {
    if (combining(i)) continue;
    ++count;
    if (mode == 0) continue;
    // Marks are stepped over to find the next base character, so an accented letter is paired with
    // the letter after its accent.
    Int j = i + 1;
    while (inside(j) && combining(j)) ++j;
    // The last character within the given length takes its full advance; text beyond the limit
    // must not be read or affect the width.
    if (length >= 0 && j >= length) {
      if constexpr (sizeof(C) == 1) {
        const Glyph *g = font.glyph8(text[i]);
        width += g ? g->advance : 0;
      } else {
        width += font.charWidth(text[i]);
      }
      break;
    }
    if constexpr (sizeof(C) == 1) width += font.pairWidth8(text[i], text[j], mode);
    else width += font.pairWidth(text[i], text[j], mode);
  }
  return width;
}
}  // namespace

Int Font::textWidth(const Char *text, Int length, Int mode, Int &count) const {
  return TextWidthOf(*this, text, length, mode, count);
}
Int Font::textWidth(const Char8 *text, Int length, Int mode, Int &count) const {
  return TextWidthOf(*this, text, length, mode, count);
}
}  // namespace Ko
