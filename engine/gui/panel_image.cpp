/*
 * Loads nine-part images and turns a rectangle into the vertex grid that paints them. Every draw
 * form goes through grid, which computes positions and texture coordinates, and then send, which
 * hands them to the shared Batcher. The forms differ in the cut position, the quarter turn and the
 * number of indices sent. Sizes taken from the file shrink by the factor from scale when the
 * rectangle is smaller than minSize, and padding, extension and grid all use that same factor so
 * they stay in step.
 */
#include "engine/gui/panel_image.h"

#include <cstring>

#include "engine/graphics/vertex_formats.h"
#include "engine/graphics/vtx_ind.h"
#include "engine/io/file.h"

namespace Ko {
// The image is left alone here; the load paths delete it themselves before calling this.
PanelImage &PanelImage::reset() {
  uniformColumns = extend = extendRelativeX = extendRelativeY = 0;
  for (Flt &v : columnBorders) v = 0;
  for (Flt &v : columnTex) v = 0;
  rowBorders[0] = rowBorders[1] = rowTex[0] = rowTex[1] = 0;
  minSize = extension = Vec2(0, 0);
  for (Flt &v : reserved) v = 0;
  for (Flt &v : padding) v = 0;
  return *this;
}

Bool PanelImage::load(const String &path) {
  File f;
  if (f.read(path)) return load(f);
  image.del();
  reset();
  return false;
}

Bool PanelImage::load(File &f) {
  Byte magic[4] = {};
  f.get(magic, 4);
  UInt version = 0;
  f.getUInt(version);
  Byte flags[4] = {};
  Flt v[32] = {};
  // The zeroed magic makes a file too short to hold it fail this comparison as well.
  Bool ok = f.ok && std::memcmp(magic, "PIMG", 4) == 0 && version <= 1;
  if (ok) {
    f.get(flags, 4);
    // Version 0 stores 24 floats (96 bytes) and version 1 stores 28 (112 bytes), the last four
    // being the padding.
    f.get(v, (6 + 2 + 6 + 10 + (version ? 4 : 0)) * 4);
    ok = f.ok;
  }
  if (ok) {
    // Members change only once the whole header has been read; the offsets into v follow the order
    // of the file.
    uniformColumns = flags[0], extend = flags[1], extendRelativeX = flags[2], extendRelativeY = flags[3];
    std::memcpy(columnBorders, v, 24);
    std::memcpy(rowBorders, v + 6, 8);
    std::memcpy(columnTex, v + 8, 24);
    std::memcpy(rowTex, v + 14, 8);
    minSize = Vec2(v[16], v[17]);
    extension = Vec2(v[18], v[19]);
    std::memcpy(reserved, v + 20, 16);
    if (version) {
      std::memcpy(padding, v + 24, 16);
    } else {
      // Version 0 has no padding, so the middle row's side borders and the bottom and top borders
      // serve as the insets.
      padding[0] = columnBorders[2], padding[1] = rowBorders[1], padding[2] = columnBorders[3],
      padding[3] = rowBorders[0];
    }
    ok = image.load(f) && f.ok;
  }
  // A failure at any stage, including the image that follows the header, leaves an empty panel
  // instead of a half-filled one.
  if (!ok) {
    image.del();
    reset();
  }
  return ok;
}

// One factor serves both axes, so the borders keep their proportions. With minSize 0.4 x 0.2, a
// 0.2 x 0.05 rectangle first gets 0.5 from its width; the height would still need 0.1, so the
// factor drops to 0.05 / 0.2 = 0.25.
Bool PanelImage::scale(const Rect &rect, Flt &g) const {
  const Flt w = rect.w(), h = rect.h();
  g = 1;
  if (w < minSize.x) {
    g = w / minSize.x;
    if (h < minSize.y * g) g = h / minSize.y;
    return true;
  }
  if (h < minSize.y) {
    g = h / minSize.y;
    return true;
  }
  return false;
}

void PanelImage::paddingFor(const Rect &rect, Rect &out) const {
  Flt g;
  if (!scale(rect, g)) g = 1;
  out = Rect(padding[0] * g, padding[1] * g, padding[2] * g, padding[3] * g);
}

void PanelImage::extendedRect(const Rect &rect, Rect &out) const {
  out = rect;
  if (!extend) return;
  Flt g;
  if (!scale(rect, g)) g = 1;
  // A relative extension is a fraction of the rectangle's own side; otherwise it is a length that
  // shrinks with the borders.
  const Flt ex = extension.x * (extendRelativeX ? rect.w() : g), ey = extension.y * (extendRelativeY ? rect.h() : g);
  out = Rect(rect.min.x - ex, rect.min.y - ey, rect.max.x + ex, rect.max.y + ey);
}

void PanelImage::grid(const Rect &rect, Bool vertical, const Flt *cut, Grid &out) const {
  // A vertical image is laid out on the rectangle turned a quarter clockwise: its x runs up the
  // screen and its y (down) runs right.
  const Rect r = vertical ? Rect(rect.min.y, -rect.max.x, rect.max.y, -rect.min.x) : rect;
  Flt g;
  if (!scale(r, g)) g = 1;
  Rect outer = r;
  if (extend) {
    const Flt ex = extension.x * (extendRelativeX ? r.w() : g), ey = extension.y * (extendRelativeY ? r.h() : g);
    outer = Rect(r.min.x - ex, r.min.y - ey, r.max.x + ex, r.max.y + ey);
  }
  Vec2 uv(1, 1);
  // When the picture fills only part of its texture, the 0 to 1 coordinates are scaled down to
  // that part.
  if (image.partial) uv = Vec2(image.partFraction.x, image.partFraction.y);

  // Per band (top, middle, bottom) the four column edges and their u.
  Flt x[3][4], u[3][4];
  for (Int b = 0; b < 3; ++b) {
    const Int s = uniformColumns ? 0 : b;
    x[b][0] = outer.min.x, x[b][1] = r.min.x + columnBorders[2 * s] * g, x[b][2] = r.max.x - columnBorders[2 * s + 1] * g,
    x[b][3] = outer.max.x;
    u[b][0] = 0, u[b][1] = columnTex[2 * s], u[b][2] = columnTex[2 * s + 1], u[b][3] = 1;
    if (cut) {
      Flt e = *cut;
      // A cut left of the drawn area is moved to its left edge, so columns become empty but never
      // negative in width.
      if (e < x[b][0]) e = x[b][0];
      for (Int k = 1; k < 4; ++k) {
        if (x[b][k] <= e) continue;
        if (x[b][k - 1] < e) {
          Flt span = x[b][k] - x[b][k - 1];
          // The column holding the cut loses texture in proportion to its width: edges 0.2 to 0.6
          // with u 0.25 to 0.75, cut at 0.3, end at u 0.375. Later columns find their left edge
          // already on the cut and repeat its u, which leaves them with no width.
          u[b][k] = u[b][k - 1] + (u[b][k] - u[b][k - 1]) * (span > 0 ? (e - x[b][k - 1]) / span : 0);
        } else {
          u[b][k] = u[b][k - 1];
        }
        x[b][k] = e;
      }
    }
  }
  // Screen y grows upwards and v grows downwards, so rows are listed from the top edge to match v
  // running from 0 to 1.
  const Flt ys[4] = {outer.max.y, r.max.y - rowBorders[0] * g, r.min.y + rowBorders[1] * g, outer.min.y};
  const Flt vs[4] = {0, rowTex[0], rowTex[1], 1};
  out.count = 0;
  auto put = [&](Int band, Int col, Int row) {
    out.pos[out.count] = Vec2(x[band][col], ys[row]);
    out.tex[out.count] = Vec2(u[band][col] * uv.x, vs[row] * uv.y);
    ++out.count;
  };
  if (uniformColumns) {
    for (Int row = 0; row < 4; ++row)
      for (Int col = 0; col < 4; ++col) put(0, col, row);
  } else {
    for (Int col = 0; col < 4; ++col) put(0, col, 0);
    for (Int col = 0; col < 4; ++col) put(0, col, 1);
    // Rows 1 and 2 need inner vertices from both bands that meet there, as the bands may split at
    // different columns; the outer edges share one x and are put once. That makes 20 vertices, in
    // the order the split shape's indices rely on.
    put(1, 1, 1), put(1, 2, 1);
    put(1, 0, 2), put(1, 1, 2), put(1, 2, 2), put(1, 3, 2), put(2, 1, 2), put(2, 2, 2);
    put(2, 0, 3), put(2, 1, 3), put(2, 2, 3), put(2, 3, 3);
  }
  if (vertical)
    for (Int i = 0; i < out.count; ++i) out.pos[i] = Vec2(-out.pos[i].y, out.pos[i].x);
}

// Nine quads take 54 indices; 48 stops one quad short, which is how drawBorders leaves out the
// centre. The batch is ended before and after, so these colours and this image touch no other
// geometry.
void PanelImage::send(const Color &color, const Color &colorAdd, const Grid &g, Int indexes) const {
  Batcher.end();
  Batcher.color(color);
  Batcher.color1(colorAdd);
  Batcher.image(const_cast<Image *>(&image));
  Batcher.setType(VI_2D_TEX, VI_COLOR_ADD);
  if (Vtx2DTex *v = static_cast<Vtx2DTex *>(Batcher.addVtx(g.count))) {
    for (Int i = 0; i < g.count; ++i) v[i] = {g.pos[i], g.tex[i]};
    Batcher.flushShape(uniformColumns ? SHAPE_9GRID : SHAPE_9GRID_SPLIT, indexes);
  }
  Batcher.end();
}

void PanelImage::draw(const Color &color, const Color &colorAdd, const Rect &rect) const {
  Grid g;
  grid(rect, false, nullptr, g);
  send(color, colorAdd, g, 54);
}

void PanelImage::drawBorders(const Color &color, const Color &colorAdd, const Rect &rect) const {
  Grid g;
  grid(rect, false, nullptr, g);
  send(color, colorAdd, g, 48);
}

void PanelImage::drawPart(const Color &color, const Color &colorAdd, const Rect &rect, Flt fraction,
                          Bool ofExtended) const {
  Rect e;
  if (ofExtended) extendedRect(rect, e);
  else e = rect;
  // The cut is a screen position, so a fraction of 0.5 on an area from 0.2 to 0.6 cuts at 0.4,
  // whatever the column borders are.
  Flt cut = e.min.x + fraction * e.w();
  Grid g;
  grid(rect, false, &cut, g);
  send(color, colorAdd, g, 54);
}

void PanelImage::drawVertical(const Color &color, const Color &colorAdd, const Rect &rect) const {
  Grid g;
  grid(rect, true, nullptr, g);
  send(color, colorAdd, g, 54);
}

void PanelImage::drawVerticalPart(const Color &color, const Color &colorAdd, const Rect &rect, Flt fraction,
                                  Bool ofExtended) const {
  // In the turned layout the screen's y is the image's x.
  const Rect turned(rect.min.y, -rect.max.x, rect.max.y, -rect.min.x);
  Rect e;
  // Extension is worked out on the turned rectangle, so extension.x follows the image's own x,
  // just as grid applies it.
  if (ofExtended) extendedRect(turned, e);
  else e = turned;
  Flt cut = e.min.x + fraction * e.w();
  Grid g;
  grid(rect, true, &cut, g);
  send(color, colorAdd, g, 54);
}
}  // namespace Ko
