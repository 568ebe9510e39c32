/*
 * Turns boxes, 2D segments, rectangles and circles into vertices for the immediate-mode batcher
 * that the graphics device installs. A draw sets the colour or stores one per vertex, opens a
 * batch of a vertex type, asks for room, writes the corners and closes the batch. Closing matters
 * because the batcher is shared and setType requires the previous batch to be ended. Shapes drawn
 * through a fixed index list flush it themselves and then close with reset, the others close with
 * end.
 */
#include "engine/math/draw_shapes.h"

#include <initializer_list>

namespace Ko {
void Draw(const Box &box, const Color &color, Bool fill) {
  ImmediateBatcher *b = ImmediateDraw;
  if (!b) return;
  Vec c[BoxCorners];
  Corners(box, c);  // bit 0 picks max x, bit 1 max y, bit 2 max z
  // No setType is needed here, since quad and line open a 3D batch themselves when none is open.
  b->color(color);
  if (fill) {
    // Each face seen from outside, counter-clockwise.
    b->quad(c[0], c[2], c[3], c[1]);  // -z
    b->quad(c[4], c[5], c[7], c[6]);  // +z
    b->quad(c[0], c[4], c[6], c[2]);  // -x
    b->quad(c[1], c[3], c[7], c[5]);  // +x
    b->quad(c[0], c[1], c[5], c[4]);  // -y
    b->quad(c[2], c[6], c[7], c[3]);  // +y
  } else {
    // Each list holds the corners whose bit for that axis is clear, so adding 1, 2 or 4 gives the
    // other end of the edge and no edge is drawn twice.
    for (Int i : {0, 2, 4, 6}) b->line(c[i], c[i + 1]);  // along x
    for (Int i : {0, 1, 4, 5}) b->line(c[i], c[i + 2]);  // along y
    for (Int i : {0, 1, 2, 3}) b->line(c[i], c[i + 4]);  // along z
  }
  b->end();
}

void Edge2::band(Vec2 (&out)[4], Flt r) const {
  // n is square to the segment and r long, so the band is 2r wide: from (0, 0) to (10, 0) with r =
  // 2 it covers y from -2 to 2.
  Vec2 n = Perp(p1 - p0);
  n.setLength(r);  // a zero-length segment keeps n zero: no band
  out[0] = p0 - n;
  out[1] = p1 - n;
  out[2] = p0 + n;
  out[3] = p1 + n;
}

void Edge2::draw(const Color &color) const {
  ImmediateBatcher *b = ImmediateDraw;
  if (!b) return;
  b->color(color);
  b->setType(1, 1);
  if (Vec2 *v = static_cast<Vec2 *>(b->addVtx(2))) {
    v[0] = p0;
    v[1] = p1;
  }
  b->end();
}

void Edge2::draw(const Color &color, Flt r) const {
  ImmediateBatcher *b = ImmediateDraw;
  if (!b) return;
  Vec2 q[4];
  band(q, r);
  b->color(color);
  // Flat 2D vertices as a triangle strip, which is why band puts both -n corners before the +n
  // ones.
  b->setType(1, 2);
  if (Vec2 *v = static_cast<Vec2 *>(b->addVtx(4)))
    for (Int i = 0; i < 4; ++i) v[i] = q[i];
  b->end();
}

// Rectangles and circles in screen units -------------------------------------------------------
namespace {
struct FlatCol {
  Vec2 pos;
  Byte color[4];
};
// addVtx returns raw memory that is cast to this record, so it must stay 8 bytes of position and 4
// of colour without padding.
static_assert(sizeof(FlatCol) == 12);
void Put(FlatCol &v, const Vec2 &pos, const Color &color) {
  v.pos = pos;
  PutColor(v.color, color);
}
}  // namespace

void Rect::draw(const Color &color, Bool fill) const {
  ImmediateBatcher *b = ImmediateDraw;
  if (!b) return;
  b->color(color);
  if (fill) {
    b->setType(VI_2D_FLAT, VI_STRIP);
    if (Vec2 *v = static_cast<Vec2 *>(b->addVtx(4))) {
      v[0] = Vec2(min.x, max.y);
      v[1] = Vec2(max.x, max.y);
      v[2] = Vec2(min.x, min.y);
      v[3] = Vec2(max.x, min.y);
    }
  } else {
    // Through the centres of the edge pixels.
    Vec2 h = b->halfPixel();
    b->setType(VI_2D_FLAT, VI_LINE | VI_STRIP);
    if (Vec2 *v = static_cast<Vec2 *>(b->addVtx(5))) {
      v[0] = Vec2(min.x + h.x, min.y + h.y);
      v[1] = Vec2(min.x + h.x, max.y - h.y);
      v[2] = Vec2(max.x - h.x, max.y - h.y);
      v[3] = Vec2(max.x - h.x, min.y + h.y);
      // A line strip does not close itself, so the first corner is repeated.
      v[4] = v[0];
    }
  }
  b->end();
}

namespace {
// The outer corners, then the same moved inward by d.
void FrameCorners(const Rect &r, const Vec2 &d, Vec2 (&c)[8]) {
  // Corner i and its inner partner i + 4 share a position in the order, which the fixed frame
  // index lists rely on. For (0, 0) to (10, 6) and d = (1, 1), c[2] is (10, 6) and c[6] is (9, 5).
  c[0] = Vec2(r.min.x, r.min.y);
  c[1] = Vec2(r.min.x, r.max.y);
  c[2] = Vec2(r.max.x, r.max.y);
  c[3] = Vec2(r.max.x, r.min.y);
  c[4] = Vec2(r.min.x + d.x, r.min.y + d.y);
  c[5] = Vec2(r.min.x + d.x, r.max.y - d.y);
  c[6] = Vec2(r.max.x - d.x, r.max.y - d.y);
  c[7] = Vec2(r.max.x - d.x, r.min.y + d.y);
}
}  // namespace

void Rect::drawBorder(const Color &color, const Vec2 &d) const {
  ImmediateBatcher *b = ImmediateDraw;
  if (!b) return;
  b->color(color);
  b->setType(VI_2D_FLAT, 0);
  if (Vec2 *v = static_cast<Vec2 *>(b->addVtx(8))) {
    Vec2 c[8];
    FrameCorners(*this, d, c);
    for (Int i = 0; i < 8; ++i) v[i] = c[i];
    b->flushShape(SHAPE_FRAME, 24);
  }
  // The frame has already been drawn by flushShape, so the batch is closed without another draw.
  b->reset();
}

void Rect::drawShaded(const Color &inner, const Color &outer, Flt width) const {
  ImmediateBatcher *b = ImmediateDraw;
  if (!b) return;
  b->setType(VI_2D_COL, 0);
  if (FlatCol *v = static_cast<FlatCol *>(b->addVtx(8))) {
    Vec2 c[8];
    FrameCorners(*this, Vec2(width, width), c);
    // The first four are the outer corners, so the colour blends across the border and the inside
    // is plain inner.
    for (Int i = 0; i < 8; ++i) Put(v[i], c[i], i < 4 ? outer : inner);
    b->flushShape(SHAPE_FRAME_FILL, 30);
  }
  b->reset();
}

void Rect::drawGradientY(const Color &top, const Color &bottom) const {
  ImmediateBatcher *b = ImmediateDraw;
  if (!b) return;
  b->setType(VI_2D_COL, VI_STRIP);
  if (FlatCol *v = static_cast<FlatCol *>(b->addVtx(4))) {
    Put(v[0], Vec2(min.x, max.y), top);
    Put(v[1], Vec2(max.x, max.y), top);
    Put(v[2], Vec2(min.x, min.y), bottom);
    Put(v[3], Vec2(max.x, min.y), bottom);
  }
  b->end();
}

void Circle::draw(const Color &color, Bool fill, Int segments) const {
  ImmediateBatcher *b = ImmediateDraw;
  if (!b) return;
  // A negative count selects 96 segments, and 0 to 2 become 3, the fewest that enclose an area.
  Int n = segments < 0 ? 96 : Max(segments, 3);
  b->color(color);
  Vec2 prev(pos.x + r, pos.y);
  Flt step = 1.0f / n;
  // Starts from the point at angle 0 and steps backwards, ending at i = 0 on that same point,
  // which closes the circle. With n = 4 the points are at 270, 180, 90 and 0 degrees.
  for (Int i = n - 1; i >= 0; --i) {
    Flt c, s;
    CosSin(c, s, (Flt(i) * 6.2831855f) * step);
    Vec2 point(r * c + pos.x, r * s + pos.y);
    if (fill) {
      b->setTypeIfNone(VI_2D_FLAT, 0);
      if (Vec2 *v = static_cast<Vec2 *>(b->addVtx(3))) v[0] = pos, v[1] = point, v[2] = prev;
    } else {
      b->setTypeIfNone(VI_2D_FLAT, VI_LINE);
      if (Vec2 *v = static_cast<Vec2 *>(b->addVtx(2))) v[0] = prev, v[1] = point;
    }
    prev = point;
  }
  b->end();
}
}  // namespace Ko
