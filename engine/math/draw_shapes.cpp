#include "engine/math/draw_shapes.h"

#include <initializer_list>

namespace Ko {
void Draw(const Box &box, const Color &color, Bool fill) {
  ImmediateBatcher *b = VtxInd;
  if (!b) return;
  Vec c[BoxCorners];
  Corners(box, c);  // bit 0 picks max x, bit 1 max y, bit 2 max z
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
    for (Int i : {0, 2, 4, 6}) b->line(c[i], c[i + 1]);  // along x
    for (Int i : {0, 1, 4, 5}) b->line(c[i], c[i + 2]);  // along y
    for (Int i : {0, 1, 2, 3}) b->line(c[i], c[i + 4]);  // along z
  }
  b->end();
}

void Edge2::band(Vec2 (&out)[4], Flt r) const {
  Vec2 n = Perp(p1 - p0);
  n.setLength(r);  // a zero-length segment keeps n zero: no band
  out[0] = p0 - n;
  out[1] = p1 - n;
  out[2] = p0 + n;
  out[3] = p1 + n;
}

void Edge2::draw(const Color &color) const {
  ImmediateBatcher *b = VtxInd;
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
  ImmediateBatcher *b = VtxInd;
  if (!b) return;
  Vec2 q[4];
  band(q, r);
  b->color(color);
  b->setType(1, 2);
  if (Vec2 *v = static_cast<Vec2 *>(b->addVtx(4)))
    for (Int i = 0; i < 4; ++i) v[i] = q[i];
  b->end();
}
}  // namespace Ko
