#pragma once
// Skin panels: how a rectangular GUI surface is painted (a soft shadow, a background from a
// panel image, an image or a colour, or the blurred screen behind it, a border and decoration
// pieces around the edges), read from "GSTL" files.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/gui/panel_image.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace Ko {
class File;

class Panel {
 public:
  Byte centerStretch = 0;  // stretched, else tiled at centerScale
  Byte decorFrame = 0;     // decorations frame the panel instead of standing at the edges
  Byte offsetShadow = 0;
  Byte shadowOpacity = 170;
  Color centerColor = Color(255, 255, 255, 255);
  Color borderColor = Color(255, 255, 255, 255);
  Color decorColor = Color(255, 255, 255, 255);
  Color blurColor = Color(0, 0, 0, 0);  // alpha above 0: the screen behind is blurred
  Flt shadowSize = 0.035f;
  Flt shadowOffset = 0;
  Flt borderWidth = 0;  // 0 a one-pixel outline, negative outside the rectangle
  Flt centerScale = 1;
  Flt topSize = 0.1f, bottomSize = 0.1f, sideSize = 0.1f, topCornerSize = 0.1f, bottomCornerSize = 0.1f;
  Flt topOffset = 0, bottomOffset = 0;
  Vec2 sideOffset, topCornerOffset, bottomCornerOffset;
  CacheRef<Image> centerImage, borderImage, topImage, bottomImage, sideImage, topCornerImage, bottomCornerImage;
  CacheRef<PanelImage> panelImage;

  Panel() = default;
  Panel(const Panel &) = delete;
  Panel &operator=(const Panel &) = delete;
  virtual ~Panel() = default;

  virtual void draw(const Color &color, const Rect &rect) const;
  virtual void draw(const Rect &rect) const;

  Panel &reset();
  Bool load(File &f, const Char *folder);
  Bool load(const String &path);

  Rect extendedRect(const Rect &rect) const;
  Rect padding(const Rect &rect) const;
  Vec2 paddingSize() const;
  Bool scale(const Rect &rect, Flt &factor) const;
  Bool pixelBorder() const { return borderColor.a && !borderImage && borderWidth == 0; }

  // A decoration image placed for a rectangle: where it goes and how it is turned.
  struct Piece {
    const Image *image = nullptr;
    Rect rect;
    Bool mirror = false, flip = false;
  };
  // The decorations drawing places for rect, at most ten.
  Int pieces(const Rect &rect, Piece (&out)[10]) const;

 private:
  void drawAll(const Color &mul, const Rect &rect, Byte shadow) const;
  void drawBlurred(const Color &centre, const Color &blur, const Rect &area, const Rect &rect, Byte shadow) const;
  Rect area(const Rect &rect) const;
};

extern Cache<Panel> Panels;
template <> Cache<Panel> &CacheOf<Panel>();
}  // namespace Ko
