#pragma once
// Nine-part images: a texture with the borders and texture splits that let it cover a rectangle
// of any size (corners keep their size, edges stretch along one axis, the centre along both),
// read from "PIMG" files and drawn whole, without the centre, cut at a fraction, or turned.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace Ko {
class File;

class PanelImage {
 public:
  Image image;
  Byte uniformColumns = 0;  // every row uses the top row's column splits
  Byte extend = 0;          // the drawn area reaches beyond the rectangle by `extension`
  Byte extendRelativeX = 0, extendRelativeY = 0;
  // Left and right border widths of the top, middle and bottom rows.
  Flt columnBorders[6] = {};
  Flt rowBorders[2] = {};  // top, bottom
  Flt columnTex[6] = {};   // u of the inner column edges, as columnBorders
  Flt rowTex[2] = {};      // v of the inner top and bottom edges
  Vec2 minSize, extension;
  Flt reserved[4] = {};
  Flt padding[4] = {};  // content insets: left, bottom, right, top

  PanelImage &reset();
  Bool load(File &f);
  Bool load(const String &path);

  // The shrink factor for a rectangle smaller than minSize; false when none applies.
  Bool scale(const Rect &rect, Flt &factor) const;
  void paddingFor(const Rect &rect, Rect &out) const;
  void extendedRect(const Rect &rect, Rect &out) const;

  void draw(const Color &color, const Color &colorAdd, const Rect &rect) const;
  void drawBorders(const Color &color, const Color &colorAdd, const Rect &rect) const;
  // Cut at a fraction of the width (of the extended width with ofExtended).
  void drawPart(const Color &color, const Color &colorAdd, const Rect &rect, Flt fraction, Bool ofExtended) const;
  // Turned a quarter counter-clockwise; the part form fills from the bottom.
  void drawVertical(const Color &color, const Color &colorAdd, const Rect &rect) const;
  void drawVerticalPart(const Color &color, const Color &colorAdd, const Rect &rect, Flt fraction,
                        Bool ofExtended) const;

  // The grid a draw sends: 16 or 20 vertices of screen position and texture coordinates. cut:
  // columns right of x (or, vertical, rows above y) collapse onto it.
  struct Grid {
    Vec2 pos[20], tex[20];
    Int count = 0;
  };
  void grid(const Rect &rect, Bool vertical, const Flt *cut, Grid &out) const;

 private:
  void send(const Color &color, const Color &colorAdd, const Grid &g, Int indexes) const;
};

extern Cache<PanelImage> PanelImages;
template <> Cache<PanelImage> &CacheOf<PanelImage>();
}  // namespace Ko
