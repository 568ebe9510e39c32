/*
 * Reads "GSTL" panel streams of versions 0 to 6 into one common set of fields, then measures and
 * draws a panel from them. Loading starts from the defaults, decodes a fixed-size block whose
 * layout depends on the version, reads the image references and resolves them only once the whole
 * read has succeeded. Older layouts are converted while loading, so geometry and drawing don't
 * need to know the version. Drawing and the bounds calculation take their decoration rectangles
 * from the same routine, so a change to the placement reaches both.
 */
#include "engine/gui/panel.h"

#include <cmath>
#include <cstring>

#include "engine/core/path.h"
#include "engine/graphics/display.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
const Color Transparent(0, 0, 0, 0);

// Copied with memcpy because many offsets, such as 14 or 22, are not aligned for a float.
Flt F(const Byte *b, Int at) {
  Flt v;
  std::memcpy(&v, b + at, 4);
  return v;
}
Color RGBA(const Byte *b, Int at) { return Color(b[at], b[at + 1], b[at + 2], b[at + 3]); }
// For layouts that store blue first: bytes 10, 20, 30, 255 become Color(30, 20, 10, 255).
Color BGRA(const Byte *b, Int at) { return Color(b[at + 2], b[at + 1], b[at], b[at + 3]); }

void Grow(Rect &r, const Rect &o) {
  r.min.x = Min(r.min.x, o.min.x), r.min.y = Min(r.min.y, o.min.y);
  r.max.x = Max(r.max.x, o.max.x), r.max.y = Max(r.max.y, o.max.y);
}

// Width over height, so a 128 by 64 image gives 2. A missing image or one of zero height gives 1,
// which avoids dividing by zero.
Flt Aspect(const Image *img) { return img && img->h() ? Flt(img->w()) / img->h() : 1.0f; }

Rect Centred(Flt cx, Flt cy, Flt w, Flt h) { return Rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2); }
}  // namespace

// load starts from these values, so they are also what a field gets when an older layout doesn't
// store it; for example, sideSize stays 0.1 for version 3.
Panel &Panel::reset() {
  centerStretch = decorFrame = offsetShadow = 0;
  shadowOpacity = 170;
  centerColor = borderColor = decorColor = Color(255, 255, 255, 255);
  blurColor = Transparent;
  shadowSize = 0.035f;
  shadowOffset = borderWidth = 0;
  centerScale = 1;
  topSize = bottomSize = sideSize = topCornerSize = bottomCornerSize = 0.1f;
  topOffset = bottomOffset = 0;
  sideOffset = topCornerOffset = bottomCornerOffset = Vec2(0, 0);
  for (CacheRef<Image> *r : {&centerImage, &borderImage, &topImage, &bottomImage, &sideImage, &topCornerImage,
                             &bottomCornerImage})
    r->clear();
  panelImage.clear();
  return *this;
}

Bool Panel::load(const String &path) {
  File f;
  if (!f.read(path)) {
    reset();
    return false;
  }
  return load(f, PathFolder(path)());
}

Bool Panel::load(File &f, const Char *folder) {
  reset();
  Byte magic[4] = {};
  f.get(magic, 4);
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || std::memcmp(magic, "GSTL", 4) != 0 || version > 6) {
    reset();
    return false;
  }
  // Block size in bytes, indexed by version. The check above keeps the index within 0 to 6, and b
  // has room for the largest block. A new field means changing both the size here and the offsets
  // below.
  static constexpr Int kBlock[7] = {28, 32, 54, 54, 78, 88, 88};
  Byte b[88] = {};
  if (!f.get(b, kBlock[version])) {
    reset();
    return false;
  }
  // References are collected first and resolved after the last f.ok check, so a truncated stream
  // loads no images.
  CacheRef<Image> *order[8] = {};
  String names[8];
  UID ids[8];
  Int refs = 0;
  // Versions 5 and 6 share this block and differ only in how references are stored: tagged names
  // in 5, ids in 6.
  if (version >= 5) {
    centerStretch = b[0], decorFrame = b[1], offsetShadow = b[2], shadowOpacity = b[3];
    centerColor = RGBA(b, 4), borderColor = RGBA(b, 8), decorColor = RGBA(b, 12), blurColor = RGBA(b, 16);
    shadowSize = F(b, 20), shadowOffset = F(b, 24), borderWidth = F(b, 28), centerScale = F(b, 32);
    topSize = F(b, 36), bottomSize = F(b, 40), sideSize = F(b, 44), topCornerSize = F(b, 48);
    bottomCornerSize = F(b, 52), topOffset = F(b, 56), bottomOffset = F(b, 60);
    sideOffset = Vec2(F(b, 64), F(b, 68)), topCornerOffset = Vec2(F(b, 72), F(b, 76));
    bottomCornerOffset = Vec2(F(b, 80), F(b, 84));
    CacheRef<Image> *o[7] = {&centerImage, &borderImage, &topImage, &bottomImage, &sideImage, &topCornerImage,
                             &bottomCornerImage};
    for (Int i = 0; i < 7; ++i) order[i] = o[i];
    // Seven images plus the panel image. The eighth has no entry in order because its reference
    // has a different type, so it is handled separately below.
    refs = 8;
    for (Int i = 0; i < 8; ++i) {
      if (version == 6) ids[i] = f.getUID();
      else names[i] = f.getNameTagged();
    }
  } else {
    // Older layouts store the shadow offset as a multiple of the shadow size, so it is held here
    // until both are known.
    Flt stored_offset;
    if (version >= 2) {
      // Version 2 stores colours blue first; 3 and 4 store red first.
      const Bool bgr = version == 2;
      centerStretch = b[0] ? 1 : 0, shadowOpacity = b[1];
      centerColor = bgr ? BGRA(b, 2) : RGBA(b, 2), borderColor = bgr ? BGRA(b, 6) : RGBA(b, 6);
      blurColor = bgr ? BGRA(b, 10) : RGBA(b, 10);
      stored_offset = F(b, 14), shadowSize = F(b, 18), borderWidth = F(b, 22), centerScale = F(b, 26);
      topCornerSize = F(b, 30), topSize = F(b, 34);
      if (version == 4) {
        // Version 4 adds bottom and side values, which moves the later offsets. Bytes 54 to 57 and
        // 62 to 65 are not used.
        bottomSize = F(b, 38), sideSize = F(b, 42), topCornerOffset = Vec2(F(b, 46), F(b, 50));
        topOffset = F(b, 58), bottomOffset = F(b, 66), sideOffset = Vec2(F(b, 70), F(b, 74));
      } else {
        topCornerOffset = Vec2(F(b, 38), F(b, 42));
        topOffset = F(b, 50);
      }
    } else {
      shadowOpacity = b[0], centerStretch = b[1];
      centerColor = BGRA(b, 4), borderColor = BGRA(b, 8);
      // Version 1 inserts a blur colour at byte 12, which pushes the four floats from 12 to 16.
      const Int at = version == 1 ? 16 : 12;
      blurColor = version == 1 ? BGRA(b, 12) : Transparent;
      centerScale = F(b, at), borderWidth = F(b, at + 4), shadowSize = F(b, at + 8), stored_offset = F(b, at + 12);
      // These versions have no separate decoration sizes, so the border width serves for both.
      topSize = topCornerSize = borderWidth;
    }
    // The stored order differs from that of versions 5 and 6. Versions below 4 end after the top
    // corner image, hence four references instead of six.
    CacheRef<Image> *o[6] = {&topImage, &centerImage, &borderImage, &topCornerImage, &bottomImage, &sideImage};
    refs = version == 4 ? 6 : 4;
    for (Int i = 0; i < refs; ++i) {
      order[i] = o[i];
      // Three string encodings by version: one for 4, one for 2 and 3, one for 0 and 1. Using the
      // wrong one would misplace everything read after it.
      names[i] = version == 4 ? f.getStr() : version >= 2 ? f.getStr32() : String(f.getStr8Z()());
    }
    // Fills in what versions 0 to 4 don't store. It must follow the block decoding, since it uses
    // the border colour, shadow size and corner values read there.
    decorFrame = 0;
    decorColor = borderColor;
    // For example, a stored offset of 0.5 with a shadow size of 0.035 gives 0.0175.
    shadowOffset = stored_offset * shadowSize;
    bottomCornerSize = topCornerSize;
    // The bottom corners mirror the top ones, so only the vertical offset changes sign.
    bottomCornerOffset = Vec2(topCornerOffset.x, -topCornerOffset.y);
    // Offsets up to 1/32768 count as zero, so rounding noise doesn't switch the shifted shadow on.
    offsetShadow = std::fabs(shadowOffset) > 1.0f / 32768 ? 1 : 0;
  }
  if (!f.ok) {
    reset();
    return false;
  }
  for (Int i = 0; i < refs; ++i) {
    // Slot 7 must be caught before the code below, because order[7] is null.
    if (version >= 5 && i == 7) {
      if (version == 6 && ids[i].valid()) panelImage.set(ids[i], folder);
      else if (version == 5 && names[i].length()) panelImage.set(names[i](), folder);
      continue;
    }
    if (version == 6) {
      if (ids[i].valid()) order[i]->set(ids[i], folder);
    } else if (names[i].length()) {
      order[i]->set(names[i](), folder);
    }
  }
  // Sharing the same image is also what makes pieces() flip the bottom corners vertically.
  if (version <= 4) bottomCornerImage = topCornerImage;
  return f.ok;
}

// Geometry ----------------------------------------------------------------------------------------
Rect Panel::area(const Rect &rect) const {
  // With a frame, positive side and top offsets and a negative bottom offset grow the rectangle.
  // Offsets of 0.05, 0.05 and -0.05 turn (0, 0, 1, 1) into (-0.05, -0.05, 1.05, 1.05).
  if (!decorFrame) return rect;
  return Rect(rect.min.x - sideOffset.x, rect.min.y + bottomOffset, rect.max.x + sideOffset.x, rect.max.y + topOffset);
}

// Fills out with the decoration rectangles and returns their number, at most 8: one top, one
// bottom and two each for sides, top corners and bottom corners. It applies area() itself, so
// callers must pass the original rect.
Int Panel::pieces(const Rect &rect, Piece (&out)[10]) const {
  Int n = 0;
  auto add = [&](const Image *img, const Rect &r, Bool mirror, Bool flip) {
    if (img && n < 10) out[n++] = Piece{img, r, mirror, flip};
  };
  const Rect a = area(rect);
  const Flt cx = (rect.min.x + rect.max.x) / 2, cy = (rect.min.y + rect.max.y) / 2;
  // One image used for both top and bottom is turned upside down at the bottom; a separate bottom
  // image is drawn as it is.
  const Bool bottomFlip = bottomImage && bottomImage.get() == topImage.get();
  const Bool cornerFlip = bottomCornerImage && bottomCornerImage.get() == topCornerImage.get();
  // Without a frame, pieces are centred on the edges and corners and keep their image's
  // proportions. A 128 by 64 top image with size 0.1 is 0.2 wide and 0.1 high.
  if (!decorFrame) {
    if (topImage) add(topImage, Centred(cx, rect.max.y + topOffset, topSize * Aspect(topImage), topSize), false, false);
    if (bottomImage)
      add(bottomImage, Centred(cx, rect.min.y + bottomOffset, bottomSize * Aspect(bottomImage), bottomSize), false,
          bottomFlip);
    if (sideImage) {
      Flt w = sideSize * Aspect(sideImage), y = cy + sideOffset.y;
      add(sideImage, Centred(rect.max.x + sideOffset.x, y, w, sideSize), false, false);
      // Side and corner images are drawn unmirrored on the right, so the left copy is mirrored.
      add(sideImage, Centred(rect.min.x - sideOffset.x, y, w, sideSize), true, false);
    }
    if (topCornerImage) {
      Flt w = topCornerSize * Aspect(topCornerImage), y = rect.max.y + topCornerOffset.y;
      add(topCornerImage, Centred(rect.max.x + topCornerOffset.x, y, w, topCornerSize), false, false);
      add(topCornerImage, Centred(rect.min.x - topCornerOffset.x, y, w, topCornerSize), true, false);
    }
    if (bottomCornerImage) {
      Flt w = bottomCornerSize * Aspect(bottomCornerImage), y = rect.min.y + bottomCornerOffset.y;
      add(bottomCornerImage, Centred(rect.max.x + bottomCornerOffset.x, y, w, bottomCornerSize), false, cornerFlip);
      add(bottomCornerImage, Centred(rect.min.x - bottomCornerOffset.x, y, w, bottomCornerSize), true, cornerFlip);
    }
    return n;
  }
  // With a frame, pieces sit outside the area and touch it. The top and bottom strips stretch
  // between the corners, so their images don't keep their proportions.
  if (topImage)
    add(topImage, Rect(rect.min.x - topCornerOffset.x, a.max.y, rect.max.x + topCornerOffset.x, a.max.y + topSize),
        false, false);
  if (bottomImage)
    add(bottomImage,
        Rect(rect.min.x - bottomCornerOffset.x, a.min.y - bottomSize, rect.max.x + bottomCornerOffset.x, a.min.y),
        false, bottomFlip);
  if (sideImage) {
    // Here sideSize is the width and the height follows the area, unlike the unframed case, where
    // it is the height.
    add(sideImage, Rect(a.min.x - sideSize, a.min.y, a.min.x, a.max.y), true, false);
    add(sideImage, Rect(a.max.x, a.min.y, a.max.x + sideSize, a.max.y), false, false);
  }
  if (topCornerImage) {
    Flt w = topCornerSize * Aspect(topCornerImage);
    // The same x positions end the top strip, so strip and corners meet without a gap.
    Flt l = rect.min.x - topCornerOffset.x, r = rect.max.x + topCornerOffset.x;
    add(topCornerImage, Rect(r, a.max.y, r + w, a.max.y + topCornerSize), false, false);
    add(topCornerImage, Rect(l - w, a.max.y, l, a.max.y + topCornerSize), true, false);
  }
  if (bottomCornerImage) {
    Flt w = bottomCornerSize * Aspect(bottomCornerImage);
    Flt l = rect.min.x - bottomCornerOffset.x, r = rect.max.x + bottomCornerOffset.x;
    add(bottomCornerImage, Rect(r, a.min.y - bottomCornerSize, r + w, a.min.y), false, cornerFlip);
    add(bottomCornerImage, Rect(l - w, a.min.y - bottomCornerSize, l, a.min.y), true, cornerFlip);
  }
  return n;
}

Rect Panel::extendedRect(const Rect &rect) const {
  Rect r = rect;
  if (panelImage) panelImage->extendedRect(rect, r);
  if (shadowOpacity) {
    // A positive offset moves the shadow right and down. With offset 0.0175 and size 0.035 it
    // reaches 0.0175 past the left and top edges and 0.0525 past the right and bottom.
    Rect s(rect.min.x + shadowOffset - shadowSize, rect.min.y - shadowOffset - shadowSize,
           rect.max.x + shadowOffset + shadowSize, rect.max.y - shadowOffset + shadowSize);
    Grow(r, s);
  }
  // Only a negative width puts the border outside the rectangle; subtracting it from the maximum
  // moves that edge outwards.
  if (borderColor.a && borderWidth < 0)
    Grow(r, Rect(rect.min.x + borderWidth, rect.min.y + borderWidth, rect.max.x - borderWidth, rect.max.y - borderWidth));
  Piece p[10];
  for (Int i = 0, n = pieces(rect, p); i < n; ++i) Grow(r, p[i].rect);
  return r;
}

// Returns four inset widths in a Rect, not a position. Frame offsets count only where they point
// inwards: a topOffset of -0.02 needs 0.02 at the top, a positive one nothing. The larger of image
// and frame padding wins; they are not added.
Rect Panel::padding(const Rect &rect) const {
  Rect p(0, 0, 0, 0);
  if (panelImage) panelImage->paddingFor(rect, p);
  if (decorFrame) {
    if (topImage) p.max.y = Max(p.max.y, -topOffset);
    if (bottomImage) p.min.y = Max(p.min.y, bottomOffset);
    if (sideImage) p.min.x = Max(p.min.x, -sideOffset.x), p.max.x = Max(p.max.x, -sideOffset.x);
  }
  return p;
}

Vec2 Panel::paddingSize() const {
  Rect p(0, 0, 0, 0);
  // No rectangle is known here, so the image's stored padding is used directly. The frame rules
  // repeat those in padding() and must change with them.
  if (panelImage) p = Rect(panelImage->padding[0], panelImage->padding[1], panelImage->padding[2], panelImage->padding[3]);
  if (decorFrame) {
    if (topImage) p.max.y = Max(p.max.y, -topOffset);
    if (bottomImage) p.min.y = Max(p.min.y, bottomOffset);
    if (sideImage) p.min.x = Max(p.min.x, -sideOffset.x), p.max.x = Max(p.max.x, -sideOffset.x);
  }
  return Vec2(p.min.x + p.max.x, p.min.y + p.max.y);
}

Bool Panel::scale(const Rect &rect, Flt &factor) const {
  // Set first, so the caller has a neutral factor even when there is no panel image and the result
  // is false.
  factor = 1;
  return panelImage && panelImage->scale(rect, factor);
}

// Drawing -----------------------------------------------------------------------------------------
void Panel::draw(const Color &color, const Rect &rect) const {
  // The shadow fades with the alpha of the colour, and adding 128 rounds to nearest: alpha 127
  // with opacity 170 gives 85, where plain division would give 84.
  drawAll(color, rect, Byte((color.a * shadowOpacity + 128) / 255));
}

void Panel::draw(const Rect &rect) const { drawAll(Color(255, 255, 255, 255), rect, shadowOpacity); }

void Panel::drawAll(const Color &mul, const Rect &rect, Byte shadow) const {
  const Color centre = ColorMul(centerColor, mul), border = ColorMul(borderColor, mul),
              decor = ColorMul(decorColor, mul), blur = ColorMul(blurColor, mul);
  const Rect a = area(rect);
  // With a visible blur colour, centre and shadow are handed to drawBlurred and the plain versions
  // below are skipped. Border and decoration follow in both cases, on top.
  if (blur.a) {
    drawBlurred(centre, blur, a, rect, shadow);
  } else {
    if (shadow) {
      // The shadow is cast by the original rect, not by the area widened for the frame.
      Rect s = rect;
      if (offsetShadow) s = Rect(rect.min.x + shadowOffset, rect.min.y - shadowOffset, rect.max.x + shadowOffset,
                                 rect.max.y - shadowOffset);
      DrawShadow(shadow, s, shadowSize);
    }
    if (centre.a) {
      // The first match wins: panel image, stretched image, tiled image, then a plain fill.
      if (panelImage) panelImage->draw(centre, Transparent, a);
      else if (centerImage && centerStretch) centerImage->draw(centre, Transparent, a);
      else if (centerImage) centerImage->drawTiled(centre, Transparent, a, centerScale);
      else a.draw(centre);
    }
  }
  if (border.a) {
    // A border image takes precedence; otherwise the sign of the width decides. At -0.01 the
    // rectangle grows by 0.01 on each side and gets a border 0.01 wide, while zero draws the
    // rectangle with its fill argument off.
    if (borderImage) borderImage->drawBorder(border, Transparent, a, borderWidth);
    else if (borderWidth > 0) a.drawBorder(border, borderWidth);
    else if (borderWidth < 0)
      Rect(a.min.x + borderWidth, a.min.y + borderWidth, a.max.x - borderWidth, a.max.y - borderWidth)
          .drawBorder(border, -borderWidth);
    else a.draw(border, false);
  }
  if (decor.a) {
    Piece p[10];
    for (Int i = 0, n = pieces(rect, p); i < n; ++i) {
      const Piece &q = p[i];
      // Mirroring and flipping swap the ends of the texture range, not the rectangle: a mirrored
      // piece uses (1, 0, 0, 1) instead of (0, 0, 1, 1).
      q.image->drawPart(decor, Transparent, q.rect,
                        Rect(q.mirror ? 1.0f : 0.0f, q.flip ? 1.0f : 0.0f, q.mirror ? 0.0f : 1.0f, q.flip ? 0.0f : 1.0f));
    }
  }
}
}  // namespace Ko
